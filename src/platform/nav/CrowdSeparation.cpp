#include "platform/nav/CrowdSeparation.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>

#include <algorithm>
#include <bit>
#include <cmath>

namespace fw::nav {
namespace {

// Rounds of pushes in a frame at most; a round that pushes no pair leaves nothing for the next: the crowd
// is apart.
constexpr int SeparationRounds = 4;

glm::vec3 ToVec(const float* p) { return {p[0], p[1], p[2]}; }

uint32_t HashOf(glm::ivec2 cell) { return (uint32_t(cell.x) * 73856093u) ^ (uint32_t(cell.y) * 19349663u); }

// Agents closer on the ground than their radii together, and overlapping in height, are pushed apart in
// the ground plane; two at one spot part along a direction picked from their indexes, the same every run.
// Returns whether they were pushed.
bool PushApart(PlacedAgent& a, PlacedAgent& b) {
    if (std::abs(a.position.y - b.position.y) > (a.height + b.height) * 0.5f) return false;
    glm::vec2 between(b.position.x - a.position.x, b.position.z - a.position.z);
    const float reach = a.radius + b.radius;
    const float distanceSq = glm::dot(between, between);
    if (distanceSq >= reach * reach) return false;
    float distance = std::sqrt(distanceSq);
    if (distance < 1e-4f) {
        const float angle = float((a.index * 7919 + b.index * 104729) % 6283) * 0.001f;
        between = {std::cos(angle), std::sin(angle)};
        distance = 0.0f;
    } else {
        between /= distance;
    }
    const glm::vec2 push = between * ((reach - distance) * 0.5f);
    a.position.x -= push.x;
    a.position.z -= push.y;
    b.position.x += push.x;
    b.position.z += push.y;
    return true;
}

}  // namespace

void CrowdSeparation::KeepAgentsApart(dtCrowd& crowd, dtNavMeshQuery& query, const dtQueryFilter& filter) {
    _placed.clear();
    float largest = 0.0f;
    for (int i = 0; i < crowd.getAgentCount(); ++i) {
        const dtCrowdAgent* agent = crowd.getAgent(i);
        if (!agent->active || agent->state != DT_CROWDAGENT_STATE_WALKING) continue;
        _placed.push_back({i, ToVec(agent->npos), agent->params.radius, agent->params.height});
        largest = std::max(largest, agent->params.radius);
    }
    if (_placed.size() < 2) return;

    // Cells as wide as the largest pair can reach: an agent's overlaps lie in its own cell and the eight
    // around it. The pushes of a frame are small against a cell, so the neighbours are found once.
    FindNeighbours(2.0f * largest);

    bool pushed = true;
    for (int round = 0; round < SeparationRounds && pushed; ++round) {
        pushed = false;
        for (size_t i = 0; i < _placed.size(); ++i) {
            for (uint32_t k = _first[i]; k < _first[i + 1]; ++k) pushed = PushApart(_placed[i], _placed[_neighbours[k]]) || pushed;
        }
    }

    for (const PlacedAgent& p : _placed) {
        dtCrowdAgent* agent = crowd.getEditableAgent(p.index);
        if (ToVec(agent->npos) == p.position) continue;
        agent->corridor.movePosition(&p.position.x, &query, &filter);
        dtVcopy(agent->npos, agent->corridor.getPos());
    }
}

// Each agent's later neighbours in index order: those in the 3 x 3 cells around its own, no further than a
// cell and a half (further apart, one frame's pushes cannot bring them within reach of each other). The
// cells are hashed into buckets, about two per agent, so a level of any size costs only its crowd.
void CrowdSeparation::FindNeighbours(float cell) {
    const size_t count = _placed.size();
    const uint32_t buckets = std::bit_ceil(uint32_t(count) * 2u);
    const uint32_t mask = buckets - 1;
    _cells.resize(count);
    _bucketStarts.assign(size_t(buckets) + 1, 0);
    for (size_t i = 0; i < count; ++i) {
        const glm::vec3& p = _placed[i].position;
        _cells[i] = {int(std::floor(p.x / cell)), int(std::floor(p.z / cell))};
        ++_bucketStarts[(HashOf(_cells[i]) & mask) + 1];
    }
    for (uint32_t b = 0; b < buckets; ++b) _bucketStarts[b + 1] += _bucketStarts[b];
    _byBucket.resize(count);
    // Each bucket's agents in index order.
    _fill.assign(_bucketStarts.begin(), _bucketStarts.end() - 1);
    for (size_t i = 0; i < count; ++i) _byBucket[_fill[HashOf(_cells[i]) & mask]++] = uint32_t(i);

    const float reach = 1.5f * cell;
    _neighbours.clear();
    _first.assign(count + 1, 0);
    for (size_t i = 0; i < count; ++i) {
        _first[i] = uint32_t(_neighbours.size());
        const glm::ivec2 home = _cells[i];
        const glm::vec3& at = _placed[i].position;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dz = -1; dz <= 1; ++dz) {
                const glm::ivec2 near = home + glm::ivec2(dx, dz);
                const uint32_t bucket = HashOf(near) & mask;
                for (uint32_t k = _bucketStarts[bucket]; k < _bucketStarts[bucket + 1]; ++k) {
                    const uint32_t j = _byBucket[k];
                    if (j <= i || _cells[j] != near) continue;
                    const glm::vec3 between = _placed[j].position - at;
                    if (between.x * between.x + between.z * between.z < reach * reach) _neighbours.push_back(j);
                }
            }
        std::sort(_neighbours.begin() + _first[i], _neighbours.end());
    }
    _first[count] = uint32_t(_neighbours.size());
}

}  // namespace fw::nav
