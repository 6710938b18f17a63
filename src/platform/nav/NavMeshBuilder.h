#pragma once
// Bakes a navigation mesh from world-space triangles with Recast, then packs it for Detour.
//
// The bake is one solo tile: enough for a level of about 120 x 120 units at the default cell size. A
// failed bake names the step that failed and why, so a level designer can tell "no floor" from "floor
// wound the wrong way" from "level too large".
//
// Recast voxelises surfaces, not volumes: on its own it reads a closed box as six walls with air
// inside, and the floor under a box taller than an agent as a walkable room with a ceiling. So every box
// is filled solid right after its faces are rasterised, from its bottom up to (not above) its top face:
// nothing under a box's top is floor, and the top itself stays walkable, whether the box is a wall, a
// step or a ramp. Meshes are left as surfaces, since nothing says they are closed.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

class dtNavMesh;

namespace fw {

// A box as a volume in world space: one corner and the three edges leaving it (any transform the
// engine allows keeps a box a parallelepiped, so this is exact under rotation, scale and shear).
struct NavMeshSolidBox {
    glm::vec3 corner{0.0f};
    std::array<glm::vec3, 3> edges{};
};

// Triangles in world space. The outward face normal of each triangle is cross(v1 - v0, v2 - v0), the
// winding of the engine's meshes; Recast only walks on triangles whose normal points up.
struct NavMeshInput {
    std::vector<glm::vec3> vertices;
    std::vector<int32_t> indices;  // three per triangle
    std::vector<NavMeshSolidBox> solidBoxes;  // filled solid after the triangles are rasterised

    // A box of full size `size` centred at `center` in the space of `localToWorld`: its six faces (the
    // top is floor, the sides are walls) and its volume, so its inside is never floor.
    void AddBox(const glm::mat4& localToWorld, const glm::vec3& center, const glm::vec3& size);
    // Indexed triangles in the space of `localToWorld`. Triangles with an index out of range are skipped.
    void AddMesh(const glm::mat4& localToWorld, const std::vector<glm::vec3>& meshVertices,
                 const std::vector<int32_t>& meshIndices);
    int32_t TriangleCount() const { return int32_t(indices.size() / 3); }
};

// Sizes in world units, angles in degrees. The agent values shape the mesh: it is shrunk by agentRadius
// from every wall, needs agentHeight of clearance, and steps up ledges of at most agentMaxClimb.
struct NavMeshSettings {
    float cellSize = 0.2f;        // horizontal voxel size
    float cellHeight = 0.1f;      // vertical voxel size
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;
    float boundsMargin = 1.0f;    // added around the input's bounds on every side
};

enum class NavMeshBakeStep : int32_t {
    None = 0,
    Rasterise = 1,
    Filter = 2,
    Regions = 3,
    Contours = 4,
    PolyMesh = 5,
    DetailMesh = 6,
    DetourNavMesh = 7,
};

const char* NavMeshBakeStepName(NavMeshBakeStep step);

struct DetourNavMeshDeleter {
    void operator()(dtNavMesh* mesh) const;
};
using DetourNavMeshPtr = std::unique_ptr<dtNavMesh, DetourNavMeshDeleter>;

// The outcome of a bake: the mesh, or the step that failed and why.
struct NavMeshBakeResult {
    NavMeshBakeStep failedStep = NavMeshBakeStep::None;
    std::string error;  // "step 1 (rasterise): ..." when the bake failed
    int32_t polygonCount = 0;
    DetourNavMeshPtr navMesh;

    bool succeeded() const { return failedStep == NavMeshBakeStep::None; }
};

class NavMeshBuilder {
public:
    static NavMeshBakeResult Bake(const NavMeshInput& input, const NavMeshSettings& settings);
};

}  // namespace fw
