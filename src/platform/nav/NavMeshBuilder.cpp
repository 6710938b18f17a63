#include "platform/nav/NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace fw {

// NavMeshInput

void NavMeshInput::AddBox(const glm::mat4& localToWorld, const glm::vec3& center, const glm::vec3& size) {
    const glm::vec3 half = size * 0.5f;
    const auto base = int32_t(vertices.size());
    // Corner i has bit 0 for +x, bit 1 for +y, bit 2 for +z.
    for (int32_t i = 0; i < 8; ++i) {
        const glm::vec3 sign{(i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f};
        vertices.push_back(glm::vec3(localToWorld * glm::vec4(center + sign * half, 1.0f)));
    }
    const glm::vec3& corner = vertices[size_t(base)];
    solidBoxes.push_back({corner, {vertices[size_t(base) + 1] - corner, vertices[size_t(base) + 2] - corner,
                                   vertices[size_t(base) + 4] - corner}});
    const glm::mat3 linear(localToWorld);
    for (int32_t axis = 0; axis < 3; ++axis) {
        const int32_t u = (axis + 1) % 3;
        const int32_t v = (axis + 2) % 3;
        for (int32_t side = 0; side < 2; ++side) {
            // The face's corners in order around it.
            std::array<int32_t, 4> quad{};
            const std::array<std::array<int32_t, 2>, 4> around{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
            for (size_t k = 0; k < 4; ++k)
                quad[k] = base + (side << axis) + (around[k][0] << u) + (around[k][1] << v);
            // The image of the local face direction lies on the outer side of the face under any
            // invertible transform, mirrored ones included, so it settles the winding.
            glm::vec3 localOutward{0.0f};
            localOutward[axis] = side ? 1.0f : -1.0f;
            const glm::vec3 outward = linear * localOutward;
            for (const auto& tri : {std::array<int32_t, 3>{quad[0], quad[1], quad[2]},
                                    std::array<int32_t, 3>{quad[0], quad[2], quad[3]}}) {
                const glm::vec3& a = vertices[size_t(tri[0])];
                const glm::vec3 normal = glm::cross(vertices[size_t(tri[1])] - a, vertices[size_t(tri[2])] - a);
                const bool flip = glm::dot(normal, outward) < 0.0f;
                indices.insert(indices.end(), {tri[0], flip ? tri[2] : tri[1], flip ? tri[1] : tri[2]});
            }
        }
    }
}

void NavMeshInput::AddMesh(const glm::mat4& localToWorld, const std::vector<glm::vec3>& meshVertices,
                           const std::vector<int32_t>& meshIndices) {
    const auto base = int32_t(vertices.size());
    for (const glm::vec3& p : meshVertices) vertices.push_back(glm::vec3(localToWorld * glm::vec4(p, 1.0f)));
    // A mirroring transform turns every triangle inside out; swapping two corners turns it back.
    const bool mirrored = glm::determinant(glm::mat3(localToWorld)) < 0.0f;
    const auto count = int32_t(meshVertices.size());
    for (size_t i = 0; i + 2 < meshIndices.size(); i += 3) {
        const int32_t a = meshIndices[i], b = meshIndices[i + 1], c = meshIndices[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
        indices.insert(indices.end(), {base + a, base + (mirrored ? c : b), base + (mirrored ? b : c)});
    }
}

// Bake

const char* NavMeshBakeStepName(NavMeshBakeStep step) {
    switch (step) {
        case NavMeshBakeStep::None: return "none";
        case NavMeshBakeStep::Rasterise: return "rasterise";
        case NavMeshBakeStep::Filter: return "filter";
        case NavMeshBakeStep::Regions: return "regions";
        case NavMeshBakeStep::Contours: return "contours";
        case NavMeshBakeStep::PolyMesh: return "poly mesh";
        case NavMeshBakeStep::DetailMesh: return "detail mesh";
        case NavMeshBakeStep::DetourNavMesh: return "Detour nav mesh";
    }
    return "unknown";
}

void DetourNavMeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

namespace {

// Every polygon gets this flag: Detour's default query filter skips polygons without one.
constexpr unsigned short WalkableFlag = 1;
constexpr unsigned char GroundArea = 0;

// One solo tile: Detour stores vertices as 16-bit cell coordinates, and memory grows with the square of
// the side. 1024 cells is about 200 units at the default cell size.
constexpr int MaxCellsPerSide = 1024;

// Region and outline tuning, in cells, as Recast's own samples use them.
constexpr int MinRegionCells = 8 * 8;       // islands smaller than this are dropped
constexpr int MergeRegionCells = 20 * 20;   // regions smaller than this merge into a neighbour
constexpr float MaxEdgeLength = 12.0f;      // world units; long edges are split for better corners
constexpr float MaxSimplificationError = 1.3f;  // cells of deviation allowed when simplifying outlines

template <class T, void (*Free)(T*)>
struct RecastDeleter {
    void operator()(T* p) const { Free(p); }
};
using HeightfieldPtr = std::unique_ptr<rcHeightfield, RecastDeleter<rcHeightfield, rcFreeHeightField>>;
using CompactPtr = std::unique_ptr<rcCompactHeightfield, RecastDeleter<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSetPtr = std::unique_ptr<rcContourSet, RecastDeleter<rcContourSet, rcFreeContourSet>>;
using PolyMeshPtr = std::unique_ptr<rcPolyMesh, RecastDeleter<rcPolyMesh, rcFreePolyMesh>>;
using DetailMeshPtr = std::unique_ptr<rcPolyMeshDetail, RecastDeleter<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// Keeps Recast's last error line, so a failure can say what Recast itself complained about.
class BakeContext final : public rcContext {
public:
    BakeContext() : rcContext(true) {}
    const std::string& lastError() const { return _lastError; }

protected:
    void doLog(const rcLogCategory category, const char* message, const int length) override {
        if (category == RC_LOG_ERROR) _lastError.assign(message, size_t(std::max(length, 0)));
    }

private:
    std::string _lastError;
};

// The stretch of the line at + t * direction inside the cube [0, 1]^3, as t from `enter` to `leave`.
bool LineInUnitCube(const glm::vec3& at, const glm::vec3& direction, float& enter, float& leave) {
    constexpr float Infinity = std::numeric_limits<float>::infinity();
    enter = -Infinity;
    leave = Infinity;
    for (int32_t axis = 0; axis < 3; ++axis) {
        if (direction[axis] == 0.0f) {
            if (at[axis] < 0.0f || at[axis] > 1.0f) return false;
            continue;
        }
        const float t0 = -at[axis] / direction[axis], t1 = (1.0f - at[axis]) / direction[axis];
        enter = std::max(enter, std::min(t0, t1));
        leave = std::min(leave, std::max(t0, t1));
    }
    return enter < leave;
}

class BakePipeline {
public:
    BakePipeline(const NavMeshInput& input, const NavMeshSettings& settings) : _input(input), _settings(settings) {}

    NavMeshBakeResult Run() {
        if (!Rasterise() || !Filter() || !Regions() || !Contours() || !PolyMesh() || !DetailMesh() ||
            !DetourNavMesh())
            return std::move(_result);
        _result.polygonCount = _polyMesh->npolys;
        return std::move(_result);
    }

private:
    bool Fail(NavMeshBakeStep step, const std::string& why) {
        _result.failedStep = step;
        _result.error = fmt::format("step {} ({}): {}", int32_t(step), NavMeshBakeStepName(step), why);
        if (!_context.lastError().empty()) _result.error += fmt::format(" [Recast: {}]", _context.lastError());
        return false;
    }

    std::optional<std::string> CheckSettings() const {
        const NavMeshSettings& s = _settings;
        for (const float value : {s.cellSize, s.cellHeight, s.agentRadius, s.agentHeight, s.agentMaxClimb,
                                  s.agentMaxSlope, s.boundsMargin})
            if (!std::isfinite(value)) return "a setting is not a finite number";
        if (s.cellSize <= 0.0f || s.cellHeight <= 0.0f) return "cellSize and cellHeight must be above 0";
        if (s.agentRadius < 0.0f || s.agentMaxClimb < 0.0f || s.boundsMargin < 0.0f)
            return "agentRadius, agentMaxClimb and boundsMargin must not be negative";
        if (s.agentHeight < 3.0f * s.cellHeight) return "agentHeight must span at least 3 cells of cellHeight";
        if (s.agentMaxSlope < 0.0f || s.agentMaxSlope >= 90.0f) return "agentMaxSlope must be in [0, 90)";
        return std::nullopt;
    }

    std::optional<std::string> CheckInput() const {
        if (_input.indices.size() < 3) return "the input has no triangles (no floor or obstacle was collected)";
        if (_input.indices.size() % 3 != 0) return "the index count is not a multiple of 3";
        for (size_t i = 0; i < _input.vertices.size(); ++i) {
            const glm::vec3& v = _input.vertices[i];
            if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
                return fmt::format("vertex {} is not a finite point", i);
        }
        for (size_t i = 0; i < _input.solidBoxes.size(); ++i) {
            const NavMeshSolidBox& box = _input.solidBoxes[i];
            for (const glm::vec3& v : {box.corner, box.edges[0], box.edges[1], box.edges[2]})
                if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
                    return fmt::format("solid box {} is not finite", i);
        }
        const auto count = int32_t(_input.vertices.size());
        for (size_t i = 0; i < _input.indices.size(); ++i)
            if (_input.indices[i] < 0 || _input.indices[i] >= count)
                return fmt::format("triangle {} has a vertex index out of range", i / 3);
        return std::nullopt;
    }

    // Step 1: voxelise the triangles into a heightfield, then fill the boxes solid. Walkability is
    // decided per triangle by slope here; climbing between spans is settled later.
    bool Rasterise() {
        if (auto why = CheckSettings()) return Fail(NavMeshBakeStep::Rasterise, *why);
        if (auto why = CheckInput()) return Fail(NavMeshBakeStep::Rasterise, *why);

        const NavMeshSettings& s = _settings;
        _config.cs = s.cellSize;
        _config.ch = s.cellHeight;
        _config.walkableSlopeAngle = s.agentMaxSlope;
        // Height and clearance round up (never squeeze an agent), climb rounds down (never overclimb).
        _config.walkableHeight = int(std::ceil(s.agentHeight / s.cellHeight));
        _config.walkableClimb = int(std::floor(s.agentMaxClimb / s.cellHeight));
        _config.walkableRadius = int(std::ceil(s.agentRadius / s.cellSize));
        _config.maxEdgeLen = int(MaxEdgeLength / s.cellSize);
        _config.maxSimplificationError = MaxSimplificationError;
        _config.minRegionArea = MinRegionCells;
        _config.mergeRegionArea = MergeRegionCells;
        _config.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
        // The detail mesh follows the ground's height to within one cell, sampled every six cells.
        _config.detailSampleDist = s.cellSize * 6.0f;
        _config.detailSampleMaxError = s.cellHeight;

        const auto* verts = &_input.vertices[0].x;
        const auto vertexCount = int(_input.vertices.size());
        rcCalcBounds(verts, vertexCount, _config.bmin, _config.bmax);
        for (int axis = 0; axis < 3; ++axis) {
            _config.bmin[axis] -= s.boundsMargin;
            _config.bmax[axis] += s.boundsMargin;
        }
        rcCalcGridSize(_config.bmin, _config.bmax, _config.cs, &_config.width, &_config.height);
        if (_config.width > MaxCellsPerSide || _config.height > MaxCellsPerSide)
            return Fail(NavMeshBakeStep::Rasterise,
                        fmt::format("the level is {} x {} cells; one tile holds at most {} per side "
                                    "(raise cellSize or shrink the level)",
                                    _config.width, _config.height, MaxCellsPerSide));
        if ((_config.bmax[1] - _config.bmin[1]) / _config.ch >= float(RC_SPAN_MAX_HEIGHT))
            return Fail(NavMeshBakeStep::Rasterise, "the level is too tall for cellHeight (raise cellHeight)");

        _heightfield.reset(rcAllocHeightfield());
        if (!_heightfield || !rcCreateHeightfield(&_context, *_heightfield, _config.width, _config.height,
                                                  _config.bmin, _config.bmax, _config.cs, _config.ch))
            return Fail(NavMeshBakeStep::Rasterise, "could not allocate the heightfield");

        const int triangleCount = _input.TriangleCount();
        std::vector<unsigned char> areas(size_t(triangleCount), RC_NULL_AREA);
        rcMarkWalkableTriangles(&_context, _config.walkableSlopeAngle, verts, vertexCount, _input.indices.data(),
                                triangleCount, areas.data());
        if (std::find(areas.begin(), areas.end(), RC_WALKABLE_AREA) == areas.end())
            return Fail(NavMeshBakeStep::Rasterise,
                        "no triangle faces up within agentMaxSlope (is the floor wound so its normal points down?)");
        if (!rcRasterizeTriangles(&_context, verts, vertexCount, _input.indices.data(), areas.data(), triangleCount,
                                  *_heightfield, _config.walkableClimb))
            return Fail(NavMeshBakeStep::Rasterise, "Recast could not rasterise the triangles");
        for (const NavMeshSolidBox& box : _input.solidBoxes)
            if (!FillSolid(box)) return Fail(NavMeshBakeStep::Rasterise, "Recast could not fill a box solid");
        return true;
    }

    // Adds one unwalkable span per cell of the box's footprint, where the vertical line through the
    // cell's centre runs inside the box. It must come after the faces: a merged span is walkable only if
    // a walkable span merged into it has its top within agentMaxClimb of the merged top, so the floor the
    // box stands on loses its flag while the box's own top face keeps its own. Both ends round down: the
    // bottom reaches into the bottom face's span and the top never rises above the top face's; a gap of
    // a cell left under the top has less head room than an agent needs, so it cannot become floor.
    bool FillSolid(const NavMeshSolidBox& box) {
        const glm::mat3 edges(box.edges[0], box.edges[1], box.edges[2]);
        const float volumeScale =
            glm::length(box.edges[0]) * glm::length(box.edges[1]) * glm::length(box.edges[2]);
        // A flat box is a surface; its faces are all there is of it.
        if (!(std::abs(glm::determinant(edges)) > 1e-6f * volumeScale)) return true;
        // Box coordinates in [0, 1] from a world offset to the corner; `up` is what one unit of height adds.
        const glm::mat3 toBox = glm::inverse(edges);
        const glm::vec3 up = toBox[1];

        glm::vec2 low{box.corner.x, box.corner.z};
        glm::vec2 high = low;
        for (int32_t i = 1; i < 8; ++i) {
            glm::vec3 p = box.corner;
            for (int32_t axis = 0; axis < 3; ++axis)
                if (i & (1 << axis)) p += box.edges[size_t(axis)];
            low = glm::min(low, glm::vec2(p.x, p.z));
            high = glm::max(high, glm::vec2(p.x, p.z));
        }
        const rcHeightfield& hf = *_heightfield;
        // The cells whose centres lie within the footprint's bounds.
        const auto firstCell = [&](float world, float origin, int count) {
            return int(std::clamp(std::ceil((world - origin) / hf.cs - 0.5f), 0.0f, float(count)));
        };
        const auto endCell = [&](float world, float origin, int count) {
            return int(std::clamp(std::floor((world - origin) / hf.cs - 0.5f) + 1.0f, 0.0f, float(count)));
        };
        const int xBegin = firstCell(low.x, hf.bmin[0], hf.width), xEnd = endCell(high.x, hf.bmin[0], hf.width);
        const int zBegin = firstCell(low.y, hf.bmin[2], hf.height), zEnd = endCell(high.y, hf.bmin[2], hf.height);
        for (int z = zBegin; z < zEnd; ++z) {
            for (int x = xBegin; x < xEnd; ++x) {
                // Heights along the line are measured from the heightfield's floor, as spans are.
                const glm::vec3 base{hf.bmin[0] + (float(x) + 0.5f) * hf.cs, hf.bmin[1],
                                     hf.bmin[2] + (float(z) + 0.5f) * hf.cs};
                float enter = 0.0f, leave = 0.0f;
                if (!LineInUnitCube(toBox * (base - box.corner), up, enter, leave)) continue;
                const auto toCell = [&](float height) {
                    return std::clamp(std::floor(height / hf.ch), 0.0f, float(RC_SPAN_MAX_HEIGHT));
                };
                const auto bottom = static_cast<unsigned short>(toCell(enter));
                const auto top = static_cast<unsigned short>(toCell(leave));
                if (bottom >= top) continue;
                if (!rcAddSpan(&_context, *_heightfield, x, z, bottom, top, RC_NULL_AREA, _config.walkableClimb))
                    return false;
            }
        }
        return true;
    }

    // Step 2: keep only the spans an agent can stand in. Low obstacles (curbs, steps) become walkable,
    // ledges and spans without head room do not, and everything within agentRadius of a wall goes, so
    // an agent's centre may stand anywhere on what is left.
    bool Filter() {
        rcFilterLowHangingWalkableObstacles(&_context, _config.walkableClimb, *_heightfield);
        rcFilterLedgeSpans(&_context, _config.walkableHeight, _config.walkableClimb, *_heightfield);
        rcFilterWalkableLowHeightSpans(&_context, _config.walkableHeight, *_heightfield);

        _compact.reset(rcAllocCompactHeightfield());
        if (!_compact || !rcBuildCompactHeightfield(&_context, _config.walkableHeight, _config.walkableClimb,
                                                    *_heightfield, *_compact))
            return Fail(NavMeshBakeStep::Filter, "could not build the compact heightfield");
        _heightfield.reset();
        if (_compact->spanCount == 0)
            return Fail(NavMeshBakeStep::Filter, "no walkable surface has agentHeight of clearance above it");
        if (!rcErodeWalkableArea(&_context, _config.walkableRadius, *_compact))
            return Fail(NavMeshBakeStep::Filter, "could not shrink the walkable area by agentRadius");
        const unsigned char* areas = _compact->areas;
        if (std::none_of(areas, areas + _compact->spanCount, [](unsigned char a) { return a != RC_NULL_AREA; }))
            return Fail(NavMeshBakeStep::Filter, "every walkable surface is narrower than the agent (2 x agentRadius)");
        return true;
    }

    // Step 3: split the walkable area into regions without holes (watershed: the best regions for open
    // levels, slower than the monotone split but a level bakes once, when it loads).
    bool Regions() {
        if (!rcBuildDistanceField(&_context, *_compact))
            return Fail(NavMeshBakeStep::Regions, "could not build the distance field");
        if (!rcBuildRegions(&_context, *_compact, 0, _config.minRegionArea, _config.mergeRegionArea))
            return Fail(NavMeshBakeStep::Regions, "could not build the regions");
        // Regions too small to keep leave their spans without a region id.
        const rcCompactSpan* spans = _compact->spans;
        if (std::none_of(spans, spans + _compact->spanCount, [](const rcCompactSpan& span) { return span.reg != 0; }))
            return Fail(NavMeshBakeStep::Regions,
                        fmt::format("every walkable area is smaller than the smallest region ({} cells)",
                                    _config.minRegionArea));
        return true;
    }

    // Step 4: trace and simplify the outline of each region.
    bool Contours() {
        _contours.reset(rcAllocContourSet());
        if (!_contours || !rcBuildContours(&_context, *_compact, _config.maxSimplificationError, _config.maxEdgeLen,
                                           *_contours))
            return Fail(NavMeshBakeStep::Contours, "could not trace the region outlines");
        if (_contours->nconts == 0) return Fail(NavMeshBakeStep::Contours, "no region outline was left");
        return true;
    }

    // Step 5: convex polygons from the outlines; these are what paths are searched over.
    bool PolyMesh() {
        _polyMesh.reset(rcAllocPolyMesh());
        if (!_polyMesh || !rcBuildPolyMesh(&_context, *_contours, _config.maxVertsPerPoly, *_polyMesh))
            return Fail(NavMeshBakeStep::PolyMesh, "could not build polygons from the outlines");
        if (_polyMesh->npolys == 0) return Fail(NavMeshBakeStep::PolyMesh, "no polygon was built");
        if (_polyMesh->nverts >= 0xffff)
            return Fail(NavMeshBakeStep::PolyMesh, "too many vertices for one tile (raise cellSize)");
        for (int i = 0; i < _polyMesh->npolys; ++i) {
            _polyMesh->flags[i] = WalkableFlag;
            _polyMesh->areas[i] = GroundArea;
        }
        return true;
    }

    // Step 6: height detail, so agents follow slopes and steps instead of the flat polygons.
    bool DetailMesh() {
        _detailMesh.reset(rcAllocPolyMeshDetail());
        if (!_detailMesh || !rcBuildPolyMeshDetail(&_context, *_polyMesh, *_compact, _config.detailSampleDist,
                                                   _config.detailSampleMaxError, *_detailMesh))
            return Fail(NavMeshBakeStep::DetailMesh, "could not build the height detail");
        return true;
    }

    // Step 7: pack polygons and detail into Detour's tile format and load it as a single-tile mesh.
    bool DetourNavMesh() {
        dtNavMeshCreateParams params{};
        params.verts = _polyMesh->verts;
        params.vertCount = _polyMesh->nverts;
        params.polys = _polyMesh->polys;
        params.polyAreas = _polyMesh->areas;
        params.polyFlags = _polyMesh->flags;
        params.polyCount = _polyMesh->npolys;
        params.nvp = _polyMesh->nvp;
        params.detailMeshes = _detailMesh->meshes;
        params.detailVerts = _detailMesh->verts;
        params.detailVertsCount = _detailMesh->nverts;
        params.detailTris = _detailMesh->tris;
        params.detailTriCount = _detailMesh->ntris;
        params.walkableHeight = _settings.agentHeight;
        params.walkableRadius = _settings.agentRadius;
        params.walkableClimb = _settings.agentMaxClimb;
        rcVcopy(params.bmin, _polyMesh->bmin);
        rcVcopy(params.bmax, _polyMesh->bmax);
        params.cs = _config.cs;
        params.ch = _config.ch;
        params.buildBvTree = true;

        unsigned char* data = nullptr;
        int dataSize = 0;
        if (!dtCreateNavMeshData(&params, &data, &dataSize))
            return Fail(NavMeshBakeStep::DetourNavMesh, "Detour could not pack the polygons into a tile");
        DetourNavMeshPtr mesh(dtAllocNavMesh());
        if (!mesh) {
            dtFree(data);
            return Fail(NavMeshBakeStep::DetourNavMesh, "could not allocate the Detour mesh");
        }
        // With DT_TILE_FREE_DATA the mesh takes the tile data, but only once init succeeds.
        const dtStatus status = mesh->init(data, dataSize, DT_TILE_FREE_DATA);
        if (dtStatusFailed(status)) {
            dtFree(data);
            return Fail(NavMeshBakeStep::DetourNavMesh, fmt::format("Detour rejected the tile (status {:#x})", status));
        }
        _result.navMesh = std::move(mesh);
        return true;
    }

    const NavMeshInput& _input;
    const NavMeshSettings& _settings;
    BakeContext _context;
    rcConfig _config{};
    HeightfieldPtr _heightfield;
    CompactPtr _compact;
    ContourSetPtr _contours;
    PolyMeshPtr _polyMesh;
    DetailMeshPtr _detailMesh;
    NavMeshBakeResult _result;
};

}  // namespace

NavMeshBakeResult NavMeshBuilder::Bake(const NavMeshInput& input, const NavMeshSettings& settings) {
    return BakePipeline(input, settings).Run();
}

}  // namespace fw
