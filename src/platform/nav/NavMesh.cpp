#include "platform/nav/NavMesh.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "platform/nav/CrowdOrder.h"
#include "platform/nav/CrowdSeparation.h"

namespace fw {
namespace {

// Search nodes of the query that answers the game's questions; a 120 x 120 level needs far fewer.
constexpr int QueryNodes = 4096;
constexpr int MaxPathPolygons = 256;
constexpr int MaxPathCorners = 256;
// Sizes the crowd's proximity grid and its placement search; agents may be larger, at some cost.
constexpr float CrowdMaxAgentRadius = 1.0f;
// How far around a point an agent or a destination looks for the mesh: two units sideways, four up or
// down, so a point on a box top or a little under the floor still finds it.
constexpr float ReachExtents[3] = {2.0f, 4.0f, 2.0f};

struct QueryDeleter {
    void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
};
struct CrowdDeleter {
    void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
};

struct NavState {
    // Destroyed in reverse order: the crowd and the query point into the mesh.
    DetourNavMeshPtr mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
    nav::CrowdOrder order;  // handles hold ids; the agents' slots move
    nav::CrowdSeparation separation;
    dtQueryFilter filter;  // every polygon carries the walkable flag, so the default filter takes them all
    uint32_t generation = 1;  // 0 is the generation of an empty handle
    int32_t polygonCount = 0;
};

NavState& state() {
    static NavState s;
    return s;
}

glm::vec3 ToVec(const float* p) { return {p[0], p[1], p[2]}; }

bool FindNearest(const glm::vec3& position, const float* extents, dtPolyRef& ref, glm::vec3& nearest) {
    NavState& s = state();
    ref = 0;
    if (!s.query) return false;
    float point[3];
    if (dtStatusFailed(s.query->findNearestPoly(&position.x, extents, &s.filter, &ref, point)) || !ref) return false;
    nearest = ToVec(point);
    return true;
}

int SlotOf(const NavAgentHandle& handle) { return state().order.SlotOf(handle.index); }

const dtCrowdAgent* Agent(const NavAgentHandle& handle) {
    if (!NavMesh::IsValid(handle)) return nullptr;
    return state().crowd->getAgent(SlotOf(handle));
}

dtCrowdAgentParams ToDetour(const NavAgentParams& params) {
    dtCrowdAgentParams p{};
    // The crowd slows down within two radii of the goal and divides by that distance.
    p.radius = std::max(params.radius, 0.05f);
    p.height = std::max(params.height, 0.01f);
    p.maxAcceleration = std::max(params.acceleration, 0.0f);
    p.maxSpeed = std::max(params.speed, 0.0f);
    // Neighbours within a dozen radii steer around each other, within half that for the cheaper
    // qualities (the neighbour search is most of their cost); shortcuts are looked for over thirty.
    constexpr float reachInRadii[] = {6.0f, 6.0f, 8.0f, 10.0f, 12.0f};
    p.collisionQueryRange = p.radius * reachInRadii[std::clamp(int32_t(params.avoidance), 0, 4)];
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
    if (params.avoidance != ObstacleAvoidanceType::NoObstacleAvoidance) {
        p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        p.obstacleAvoidanceType = uint8_t(int32_t(params.avoidance) - 1);
    }
    return p;
}

// The sampling of each quality, by the crowd's slot (quality - 1): divisions and rings of the adaptive
// pattern and how often it is refined. High is Detour's own default.
void SetAvoidanceQualities(dtCrowd& crowd) {
    struct Sampling {
        unsigned char divisions, rings, depth;
    };
    constexpr Sampling qualities[] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 2, 5}};
    for (int i = 0; i < 4; ++i) {
        dtObstacleAvoidanceParams params = *crowd.getObstacleAvoidanceParams(i);
        params.adaptiveDivs = qualities[i].divisions;
        params.adaptiveRings = qualities[i].rings;
        params.adaptiveDepth = qualities[i].depth;
        crowd.setObstacleAvoidanceParams(i, &params);
    }
}

}  // namespace

// mesh

bool NavMesh::Load(DetourNavMeshPtr mesh) {
    Clear();
    if (!mesh) return false;
    NavState& s = state();
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query(dtAllocNavMeshQuery());
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd(dtAllocCrowd());
    if (!query || dtStatusFailed(query->init(mesh.get(), QueryNodes)) || !crowd ||
        !crowd->init(MaxAgents, CrowdMaxAgentRadius, mesh.get()))
        return false;
    SetAvoidanceQualities(*crowd);
    s.order.Reset(MaxAgents);
    int32_t polygons = 0;
    const dtNavMesh& constMesh = *mesh;
    for (int i = 0; i < constMesh.getMaxTiles(); ++i)
        if (const dtMeshTile* tile = constMesh.getTile(i); tile && tile->header) polygons += tile->header->polyCount;
    s.mesh = std::move(mesh);
    s.query = std::move(query);
    s.crowd = std::move(crowd);
    s.polygonCount = polygons;
    return true;
}

bool NavMesh::IsBaked() { return state().crowd != nullptr; }

void NavMesh::Clear() {
    NavState& s = state();
    s.crowd.reset();
    s.query.reset();
    s.mesh.reset();
    s.polygonCount = 0;
    ++s.generation;
}

int32_t NavMesh::PolygonCount() { return state().polygonCount; }

uint32_t NavMesh::Generation() { return state().generation; }

// queries

bool NavMesh::SamplePosition(const glm::vec3& position, float maxDistance, glm::vec3& out) {
    if (!std::isfinite(maxDistance) || maxDistance < 0.0f) return false;
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    glm::vec3 nearest;
    // The search is a box; the answer must lie within the sphere.
    if (!FindNearest(position, extents, ref, nearest) || glm::distance(nearest, position) > maxDistance) return false;
    out = nearest;
    return true;
}

bool NavMesh::CalculatePath(const glm::vec3& from, const glm::vec3& to, NavMeshPath& path) {
    path.corners.clear();
    path.status = NavMeshPathStatus::PathInvalid;
    NavState& s = state();
    dtPolyRef startRef = 0, endRef = 0;
    glm::vec3 start, end;
    if (!FindNearest(from, ReachExtents, startRef, start) || !FindNearest(to, ReachExtents, endRef, end)) return false;

    std::array<dtPolyRef, MaxPathPolygons> polys{};
    int polyCount = 0;
    const dtStatus status =
        s.query->findPath(startRef, endRef, &start.x, &end.x, &s.filter, polys.data(), &polyCount, MaxPathPolygons);
    if (dtStatusFailed(status) || polyCount == 0) return false;
    const bool partial = polys[size_t(polyCount - 1)] != endRef || dtStatusDetail(status, DT_PARTIAL_RESULT);
    if (polys[size_t(polyCount - 1)] != endRef) {
        // The search stopped short: end at the reachable point nearest the target.
        float clamped[3];
        if (dtStatusFailed(s.query->closestPointOnPoly(polys[size_t(polyCount - 1)], &end.x, clamped, nullptr)))
            return false;
        end = ToVec(clamped);
    }

    std::array<float, MaxPathCorners * 3> corners{};
    int cornerCount = 0;
    if (dtStatusFailed(s.query->findStraightPath(&start.x, &end.x, polys.data(), polyCount, corners.data(), nullptr,
                                                 nullptr, &cornerCount, MaxPathCorners)))
        return false;
    for (int i = 0; i < cornerCount; ++i) path.corners.push_back(ToVec(&corners[size_t(i) * 3]));
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

bool NavMesh::Raycast(const glm::vec3& from, const glm::vec3& to, NavMeshHit& hit) {
    hit = NavMeshHit{};
    NavState& s = state();
    dtPolyRef startRef = 0;
    glm::vec3 start;
    if (!FindNearest(from, ReachExtents, startRef, start)) {
        // Off the mesh there is nowhere to walk: the ray stops where it starts.
        hit.position = from;
        hit.hit = true;
        return true;
    }
    float t = 0.0f;
    float normal[3] = {0.0f, 0.0f, 0.0f};
    std::array<dtPolyRef, MaxPathPolygons> polys{};
    int polyCount = 0;
    if (dtStatusFailed(s.query->raycast(startRef, &start.x, &to.x, &s.filter, &t, normal, polys.data(), &polyCount,
                                        MaxPathPolygons))) {
        hit.position = start;
        hit.hit = true;
        return true;
    }
    // Detour reports t = FLT_MAX when nothing stops the ray.
    hit.hit = t <= 1.0f;
    hit.position = hit.hit ? start + (to - start) * t : to;
    // The ray runs in the ground plane; the height comes from the polygon it ended on.
    float height = 0.0f;
    if (polyCount > 0 &&
        dtStatusSucceed(s.query->getPolyHeight(polys[size_t(polyCount - 1)], &hit.position.x, &height)))
        hit.position.y = height;
    hit.normal = hit.hit ? ToVec(normal) : glm::vec3(0.0f);
    hit.distance = glm::distance(start, hit.position);
    return hit.hit;
}

// crowd

NavAgentHandle NavMesh::AddAgent(const glm::vec3& position, const NavAgentParams& params) {
    NavState& s = state();
    dtPolyRef ref = 0;
    glm::vec3 nearest;
    if (!s.crowd || !FindNearest(position, ReachExtents, ref, nearest)) return {};
    const dtCrowdAgentParams detourParams = ToDetour(params);
    const int slot = s.crowd->addAgent(&nearest.x, &detourParams);
    if (slot < 0) return {};
    return {s.order.Joined(slot), s.generation};
}

bool NavMesh::IsValid(const NavAgentHandle& handle) {
    const NavState& s = state();
    return s.crowd && handle.generation == s.generation && s.order.SlotOf(handle.index) >= 0;
}

void NavMesh::RemoveAgent(NavAgentHandle& handle) {
    if (IsValid(handle)) {
        state().crowd->removeAgent(SlotOf(handle));
        state().order.Left(handle.index);
    }
    handle = {};
}

void NavMesh::SetAgentParams(const NavAgentHandle& handle, const NavAgentParams& params) {
    if (!IsValid(handle)) return;
    const dtCrowdAgentParams detourParams = ToDetour(params);
    state().crowd->updateAgentParameters(SlotOf(handle), &detourParams);
}

bool NavMesh::SnapTarget(const glm::vec3& target, glm::vec3& out) {
    dtPolyRef ref = 0;
    return FindNearest(target, ReachExtents, ref, out);
}

bool NavMesh::RequestMove(const NavAgentHandle& handle, const glm::vec3& target) {
    dtPolyRef ref = 0;
    glm::vec3 nearest;
    if (!IsValid(handle) || !FindNearest(target, ReachExtents, ref, nearest)) return false;
    return state().crowd->requestMoveTarget(SlotOf(handle), ref, &nearest.x);
}

void NavMesh::ResetMove(const NavAgentHandle& handle) {
    // A request for zero velocity brakes for certain; a reset of the target only stops the crowd
    // steering the agent, without clearing the velocity it last wanted.
    const float zero[3] = {0.0f, 0.0f, 0.0f};
    if (IsValid(handle)) state().crowd->requestMoveVelocity(SlotOf(handle), zero);
}

glm::vec3 NavMesh::AgentPosition(const NavAgentHandle& handle) {
    const dtCrowdAgent* agent = Agent(handle);
    return agent ? ToVec(agent->npos) : glm::vec3(0.0f);
}

glm::vec3 NavMesh::AgentVelocity(const NavAgentHandle& handle) {
    const dtCrowdAgent* agent = Agent(handle);
    return agent ? ToVec(agent->vel) : glm::vec3(0.0f);
}

bool NavMesh::AgentHasPath(const NavAgentHandle& handle) {
    const dtCrowdAgent* agent = Agent(handle);
    return agent && agent->targetState == DT_CROWDAGENT_TARGET_VALID;
}

float NavMesh::AgentRemainingDistance(const NavAgentHandle& handle) {
    const dtCrowdAgent* agent = Agent(handle);
    if (!agent || !AgentHasPath(handle)) return 0.0f;
    const dtPathCorridor& corridor = agent->corridor;
    std::array<float, MaxPathCorners * 3> corners{};
    int cornerCount = 0;
    if (dtStatusFailed(state().query->findStraightPath(corridor.getPos(), corridor.getTarget(), corridor.getPath(),
                                                       corridor.getPathCount(), corners.data(), nullptr, nullptr,
                                                       &cornerCount, MaxPathCorners)))
        return glm::distance(ToVec(corridor.getPos()), ToVec(corridor.getTarget()));
    float length = 0.0f;
    glm::vec3 previous = ToVec(corridor.getPos());
    for (int i = 0; i < cornerCount; ++i) {
        const glm::vec3 corner = ToVec(&corners[size_t(i) * 3]);
        length += glm::distance(previous, corner);
        previous = corner;
    }
    return length;
}

bool NavMesh::AgentNearPathEnd(const NavAgentHandle& handle, float distance) {
    const dtCrowdAgent* agent = Agent(handle);
    if (!agent || agent->targetState != DT_CROWDAGENT_TARGET_VALID) return false;
    // The crowd drops corners it stands on, so no corners left means it is at the end.
    if (agent->ncorners == 0) return true;
    if (!(agent->cornerFlags[agent->ncorners - 1] & DT_STRAIGHTPATH_END)) return false;
    float length = 0.0f;
    glm::vec3 previous = ToVec(agent->npos);
    for (int i = 0; i < agent->ncorners; ++i) {
        const glm::vec3 corner = ToVec(&agent->cornerVerts[i * 3]);
        length += glm::distance(previous, corner);
        previous = corner;
    }
    return length <= distance;
}

void NavMesh::UpdateCrowd(float deltaTime) {
    NavState& s = state();
    if (!s.crowd || deltaTime <= 0.0f) return;
    s.order.Arrange(*s.crowd);
    s.crowd->update(deltaTime, nullptr);
    s.separation.KeepAgentsApart(*s.crowd, *s.query, s.filter);
}

int32_t NavMesh::AgentCount() {
    NavState& s = state();
    if (!s.crowd) return 0;
    int32_t count = 0;
    for (int i = 0; i < s.crowd->getAgentCount(); ++i)
        if (s.crowd->getAgent(i)->active) ++count;
    return count;
}

}  // namespace fw
