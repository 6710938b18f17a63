#pragma once
// Engine-internal, for NavMesh.cpp: the pass that pushes overlapping crowd agents apart after each crowd
// update.
//
// Detour pushes an overlapping agent away from its six nearest neighbours only, and by the average of
// those pushes, so a crowd that all heads for one point (a chase) packs tighter every frame until the
// agents stand inside each other. This pass pushes every overlapping pair apart in full, each agent half
// the overlap, then keeps each agent on the mesh along its corridor, as the crowd's own moves do.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

class dtCrowd;
class dtNavMeshQuery;
class dtQueryFilter;

namespace fw::nav {

// An agent as the pass moves it: its crowd index, where it stands, and its size.
struct PlacedAgent {
    int index;
    glm::vec3 position;
    float radius;
    float height;
};

class CrowdSeparation {
public:
    void KeepAgentsApart(dtCrowd& crowd, dtNavMeshQuery& query, const dtQueryFilter& filter);

private:
    void FindNeighbours(float cell);

    // Kept from frame to frame: a crowd of thousands would otherwise allocate them anew each frame.
    std::vector<PlacedAgent> _placed;
    std::vector<glm::ivec2> _cells;       // each placed agent's cell
    std::vector<uint32_t> _bucketStarts;  // the placed agents by bucket of their cell, counting-sorted
    std::vector<uint32_t> _byBucket;
    std::vector<uint32_t> _fill;
    std::vector<uint32_t> _neighbours;    // agent i's later neighbours: _neighbours[_first[i], _first[i + 1])
    std::vector<uint32_t> _first;
};

}  // namespace fw::nav
