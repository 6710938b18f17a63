/*
 * Answers ray, sphere-cast and sphere-overlap queries: checks the input, brings the world up to
 * date and leaves the search to PhysicsWorld. The casts first turn direction and distance into a
 * segment, and input that can find nothing returns before the world is touched. The sync has to
 * come before the search, because PhysicsWorld's searches do not sync by themselves. Both sphere
 * casts share one helper that tells colliders overlapped at the start from those met on the way.
 */
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace fw {
namespace {

// Bullet works in single precision: an endless ray stops this far out.
constexpr float MaxQueryDistance = 100'000.0f;

struct Segment {
    glm::vec3 direction{0.0f};  // unit
    float distance = 0.0f;
};

// False when the query cannot find anything (a zero direction, no distance, NaN).
bool MakeSegment(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, Segment& out) {
    const float length = glm::length(direction);
    // The comparisons are negated so that NaN fails too, as any comparison with NaN is false. The
    // dot product folds NaN or infinity in any component of the origin into one non-finite sum.
    if (!(length > 1e-6f) || !(maxDistance > 0.0f) || !std::isfinite(glm::dot(origin, origin))) return false;
    out.direction = direction / length;
    // Keeps the end point finite: direction (0, 0, 4) with an infinite maxDistance becomes (0, 0,
    // 1) and 100000.
    out.distance = std::min(maxDistance, MaxQueryDistance);
    return true;
}

QueryFilter FilterOf(int32_t layerMask, QueryTriggerInteraction queryTriggers) {
    QueryFilter filter;
    filter.layerMask = layerMask;
    // UseGlobal falls on the same side as Ignore, matching the global default.
    filter.hitTriggers = queryTriggers == QueryTriggerInteraction::Collide;
    return filter;
}

// The values are matched by position, so a change to the field order of RaycastHit has to be
// repeated here.
RaycastHit ToRaycastHit(const QueryHit& hit) { return {hit.point, hit.normal, hit.distance, hit.collider}; }

WorldShape Ball(const glm::vec3& center, float radius) {
    WorldShape s;
    s.kind = WorldShape::Kind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

// Initial overlaps first (distance 0), then the colliders the sphere runs into, nearest first.
std::vector<RaycastHit> CastSphere(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                   float maxDistance, const QueryFilter& filter, bool withInitialOverlaps) {
    Segment segment;
    if (!MakeSegment(origin, direction, maxDistance, segment) || !(radius > 0.0f)) return {};
    PhysicsWorld::SyncColliders();
    const WorldShape ball = Ball(origin, radius);
    // Needed even when the overlaps are not reported: the sweep below can hit these colliders as
    // well, and this list is what filters them out.
    const std::vector<Collider*> overlapping = PhysicsWorld::Overlap(ball, filter);
    std::vector<RaycastHit> out;
    if (withInitialOverlaps)
        for (Collider* c : overlapping) out.push_back({glm::vec3(0.0f), -segment.direction, 0.0f, c});
    // Asks for all hits, not the nearest: that one may be a collider overlapped at the start, and
    // would hide the first one really run into.
    for (const QueryHit& hit : PhysicsWorld::Sweep(ball, origin + segment.direction * segment.distance, filter, false))
        if (std::find(overlapping.begin(), overlapping.end(), hit.collider) == overlapping.end())
            out.push_back(ToRaycastHit(hit));
    return out;
}

}  // namespace

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                      int32_t layerMask, QueryTriggerInteraction queryTriggers) {
    Segment segment;
    if (!MakeSegment(origin, direction, maxDistance, segment)) return false;
    PhysicsWorld::SyncColliders();
    const auto hits = PhysicsWorld::Raycast(origin, origin + segment.direction * segment.distance,
                                            FilterOf(layerMask, queryTriggers), true);
    if (hits.empty()) return false;
    // Written on success alone; after a miss the caller's hit keeps its old value.
    hit = ToRaycastHit(hits.front());
    return true;
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                            int32_t layerMask, QueryTriggerInteraction queryTriggers) {
    Segment segment;
    if (!MakeSegment(origin, direction, maxDistance, segment)) return {};
    PhysicsWorld::SyncColliders();
    std::vector<RaycastHit> out;
    for (const QueryHit& hit : PhysicsWorld::Raycast(origin, origin + segment.direction * segment.distance,
                                                     FilterOf(layerMask, queryTriggers), false))
        out.push_back(ToRaycastHit(hit));
    return out;
}

bool Physics::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                         RaycastHit& hit, int32_t layerMask, QueryTriggerInteraction queryTriggers) {
    const auto hits = CastSphere(origin, radius, direction, maxDistance, FilterOf(layerMask, queryTriggers), false);
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

std::vector<RaycastHit> Physics::SphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                               float maxDistance, int32_t layerMask,
                                               QueryTriggerInteraction queryTriggers) {
    return CastSphere(origin, radius, direction, maxDistance, FilterOf(layerMask, queryTriggers), true);
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, int32_t layerMask,
                                              QueryTriggerInteraction queryTriggers) {
    if (!(radius > 0.0f) || !std::isfinite(glm::dot(center, center))) return {};
    PhysicsWorld::SyncColliders();
    return PhysicsWorld::Overlap(Ball(center, radius), FilterOf(layerMask, queryTriggers));
}

void Physics::SyncTransforms() { PhysicsWorld::SyncColliders(); }

// Colliders and bodies stay in the world; of its state, the trigger pair table alone is cleared.
void Physics::Reset() {
    gravity = DefaultGravity;
    Layers::ResetCollisions();
    PhysicsWorld::ResetTriggers();
}

}  // namespace fw
