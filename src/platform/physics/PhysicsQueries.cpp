/*
 * Runs rays, convex sweeps and contact tests against the two Bullet worlds, one that is stepped
 * and one that holds query-only proxies, and merges what both report. Each search first places the
 * stale query proxies it could meet, then passes one callback through both worlds; the callback
 * asks the filter about each candidate and gathers results per collider. Results are keyed by
 * creation index, which keeps their order repeatable. Poses are taken as last synced, so callers
 * run SyncColliders first. Without a world, every search returns an empty result.
 */
#include "platform/physics/PhysicsWorldInternal.h"

#include <algorithm>
#include <functional>
#include <map>

#include "platform/object/GameObject.h"
#include "platform/physics/Collider.h"

namespace fw {
namespace physics {
namespace {

// An object counts as being under itself, so ignoring a hierarchy leaves out its root's colliders
// too.
bool IsUnder(const GameObject& object, const GameObject& ancestor) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (o == &ancestor) return true;
    return false;
}

// Returns zero for a vector too short to have a direction, where dividing would give NaN or a
// meaningless normal.
glm::vec3 SafeNormal(const glm::vec3& v) {
    const float length = glm::length(v);
    return length > 1e-6f ? v / length : glm::vec3(0.0f);
}

// Collects, per collider, the deepest contact of a shape (`probe`) against the world.
struct ContactCollector : btCollisionWorld::ContactResultCallback {
    // Borrowed: the probe lives on the stack of Penetrations, as does this collector.
    const btCollisionObject* probe;
    std::function<bool(const ColliderEntry&)> accept;
    std::map<uint64_t, Penetration> deepest;  // by creation index

    ContactCollector(const btCollisionObject* probeObject, std::function<bool(const ColliderEntry&)> filter)
        : probe(probeObject), accept(std::move(filter)) {}

    // Replaces Bullet's own group and mask test, so the filter alone decides between colliders.
    // Objects without an entry, such as the body of a Rigidbody, must be turned down here if
    // EntryOf finds none for them.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const ColliderEntry* e = EntryOf(object);
        return e && e->group && object != probe && accept(*e);
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int,
                             const btCollisionObjectWrapper* wrap1, int, int) override {
        // Touching is not overlapping: the contact must go below zero distance.
        if (point.getDistance() >= 0.0f) return 0.0f;
        // Bullet may hand over the pair in either order. The stored normal has to point out of the
        // other collider towards the probe, so it is kept when the probe is A and negated when the
        // probe is B.
        const bool probeIsA = wrap0->getCollisionObject() == probe;
        const ColliderEntry* other = EntryOf(probeIsA ? wrap1->getCollisionObject() : wrap0->getCollisionObject());
        if (!other) return 0.0f;
        // The normal points from B to A.
        const glm::vec3 out = ToGlm(point.m_normalWorldOnB) * (probeIsA ? 1.0f : -1.0f);
        const float depth = -point.getDistance();
        // One entry per collider: contacts at distances -0.1 and then -0.3 leave a depth of 0.3,
        // with the normal of that deeper contact.
        auto [it, added] = deepest.try_emplace(other->index, Penetration{other->collider, out, depth});
        if (!added && depth > it->second.depth) it->second = {other->collider, out, depth};
        return 0.0f;
    }
};

// Group 0 means that the entry is in neither Bullet world. Triggers pass when the query asks for
// them.
bool Accepts(const QueryFilter& filter, const ColliderEntry& e) {
    if (e.group == 0 || (e.group == GroupTrigger && !filter.hitTriggers)) return false;
    const int32_t layer = e.collider->gameObject().layer;
    // The range check guards the shift. With mask 8, layer 3 gives 8 >> 3 = 1 and passes, while
    // layer 2 gives 2, whose lowest bit is 0, and is left out.
    if (layer < 0 || layer >= Layers::Count || ((uint32_t(filter.layerMask) >> layer) & 1u) == 0) return false;
    return !filter.ignoreHierarchy || !IsUnder(e.collider->gameObject(), *filter.ignoreHierarchy);
}

// Query-only proxies moved since they were last placed go into the query broadphase when a query can
// meet them: one whose box reaches the query's box and that the filter lets through. A crowd moves
// hundreds of them each step, while a character's casts around itself meet only its neighbours. The
// others keep their old places, which only ever add candidates that the exact tests, run on the
// current poses, turn down; so all of them take their current poses.
void PlaceStaleQueryProxies(World& w, const btVector3& min, const btVector3& max, const QueryFilter& filter) {
    for (ColliderEntry* e : w.staleQueryProxies) PoseObject(*e);
    // Entries that stay in the list keep their stale flag and wait for a later query that reaches
    // them.
    std::erase_if(w.staleQueryProxies, [&](ColliderEntry* e) {
        if (!TestAabbAgainstAabb2(e->boundsMin, e->boundsMax, min, max) || !Accepts(filter, *e)) return false;
        if (ForQueriesOnly(e->group)) w.queries.updateSingleAabb(e->object.get());
        // The flag must change together with the list: removing a collider searches the list only
        // when the flag is set, so a cleared flag on a listed entry would leave a dangling
        // pointer.
        e->queryBoundsStale = false;
        return true;
    });
}

// Keeps the nearest hit per collider (a mesh reports one per triangle), or only the nearest of all.
struct HitCollector {
    bool closestOnly;
    std::map<uint64_t, QueryHit> hits;

    // Returns the fraction Bullet may still look below: everything, unless only the nearest is wanted.
    float Add(const ColliderEntry& e, float fraction, float length, const glm::vec3& point, const glm::vec3& normal) {
        // Bullet reports hits as a fraction of the path: 0.25 of a length of 40 is a distance of
        // 10.
        QueryHit hit{e.collider, fraction * length, point, normal};
        if (closestOnly) {
            // Clearing without comparing relies on Bullet reporting nothing beyond the fraction
            // returned before, so a new hit is nearer than the stored one.
            hits.clear();
            hits[e.index] = hit;
            return fraction;
        }
        auto [it, added] = hits.try_emplace(e.index, hit);
        if (!added && hit.distance < it->second.distance) it->second = hit;
        // Leaves the whole path open, so that colliders behind this one are still reported.
        return 1.0f;
    }
    std::vector<QueryHit> Sorted() const {
        std::vector<QueryHit> out;
        for (const auto& [index, hit] : hits) out.push_back(hit);
        // The map is walked in creation order and the sort is stable, so hits at equal distance
        // stay in creation order.
        std::stable_sort(out.begin(), out.end(), [](const QueryHit& a, const QueryHit& b) { return a.distance < b.distance; });
        return out;
    }
};

}  // namespace
}  // namespace physics

using namespace physics;

// queries

void PhysicsWorld::SyncColliders() {
    // The qualified name picks the free function; unqualified, the call would look up this member
    // instead.
    if (World* w = Existing()) physics::SyncColliders(*w);
}

std::vector<QueryHit> PhysicsWorld::Raycast(const glm::vec3& from, const glm::vec3& to, const QueryFilter& filter,
                                            bool closestOnly) {
    World* w = Existing();
    if (!w) return {};
    struct Callback : btCollisionWorld::RayResultCallback {
        const QueryFilter& filter;
        HitCollector collector;
        glm::vec3 from, to;
        Callback(const QueryFilter& f, bool closest, glm::vec3 a, glm::vec3 b) : filter(f), collector{closest, {}}, from(a), to(b) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const ColliderEntry* e = EntryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            return e && Accepts(filter, *e);
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            m_collisionObject = r.m_collisionObject;
            // Depending on the shape, Bullet gives the normal in world space or in the object's
            // own space; the latter still needs the object's rotation.
            const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                                   : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            const float fraction = r.m_hitFraction;
            const float kept = collector.Add(*EntryOf(r.m_collisionObject), fraction, glm::length(to - from),
                                             from + (to - from) * fraction, SafeNormal(ToGlm(n)));
            // Bullet reads this member to cut the search short, so it has to follow the value
            // returned.
            m_closestHitFraction = kept;
            return kept;
        }
    } callback(filter, closestOnly, from, to);
    PlaceStaleQueryProxies(*w, ToBt(glm::min(from, to)), ToBt(glm::max(from, to)), filter);
    // The callback carries the nearest hit so far from one world into the other.
    w->dynamics.rayTest(ToBt(from), ToBt(to), callback);
    w->queries.rayTest(ToBt(from), ToBt(to), callback);
    return callback.collector.Sorted();
}

// Moves the shape from its centre to `to` without turning it. Colliders already touched at the
// start are not treated apart here; the caller sorts them out if it has to.
std::vector<QueryHit> PhysicsWorld::Sweep(const WorldShape& shape, const glm::vec3& to, const QueryFilter& filter,
                                          bool closestOnly) {
    World* w = Existing();
    if (!w) return {};
    const std::unique_ptr<btConvexShape> cast = MakeConvex(shape);
    if (!cast) return {};
    const glm::vec3 from = shape.center;
    struct Callback : btCollisionWorld::ConvexResultCallback {
        const QueryFilter& filter;
        HitCollector collector;
        glm::vec3 direction;
        float length;
        Callback(const QueryFilter& f, bool closest, glm::vec3 d, float l) : filter(f), collector{closest, {}}, direction(d), length(l) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const ColliderEntry* e = EntryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            return e && Accepts(filter, *e);
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                                   : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            glm::vec3 normal = ToGlm(n);
            const float size = glm::length(normal);
            normal = size > 1e-6f ? normal / size : -direction;
            // Makes the normal face against the motion, whichever side of a surface Bullet
            // reports.
            if (glm::dot(normal, direction) > 0.0f) normal = -normal;
            // Despite its name, Bullet fills m_hitPointLocal in world space for sweeps, so it is
            // used without a transform.
            const float kept = collector.Add(*EntryOf(r.m_hitCollisionObject), r.m_hitFraction, length,
                                             ToGlm(r.m_hitPointLocal), normal);
            m_closestHitFraction = kept;
            return kept;
        }
    };
    const float length = glm::length(to - from);
    // Must come before the division below: a sweep that goes nowhere has no direction, and finds
    // nothing.
    if (length < 1e-6f) return {};
    Callback callback(filter, closestOnly, (to - from) / length, length);
    btVector3 min, max, endMin, endMax;
    cast->getAabb(PoseOf(from, shape.rotation), min, max);
    cast->getAabb(PoseOf(to, shape.rotation), endMin, endMax);
    // Joins the boxes at both ends. As the rotation is constant, this covers the whole path: a
    // sphere of radius 1 going from x = 0 to x = 10 needs about -1 to 11.
    min.setMin(endMin);
    max.setMax(endMax);
    PlaceStaleQueryProxies(*w, min, max, filter);
    w->dynamics.convexSweepTest(cast.get(), PoseOf(from, shape.rotation), PoseOf(to, shape.rotation), callback, 0.0f);
    w->queries.convexSweepTest(cast.get(), PoseOf(from, shape.rotation), PoseOf(to, shape.rotation), callback, 0.0f);
    return callback.collector.Sorted();
}

// Returns one entry per collider, its deepest contact, in creation order. The probe is never added
// to a world; it borrows the shape in `cast`, which therefore has to outlive both contact tests.
std::vector<Penetration> PhysicsWorld::Penetrations(const WorldShape& shape, const QueryFilter& filter) {
    World* w = Existing();
    if (!w) return {};
    const std::unique_ptr<btConvexShape> cast = MakeConvex(shape);
    if (!cast) return {};
    btCollisionObject probe;
    probe.setCollisionShape(cast.get());
    probe.setWorldTransform(PoseOf(shape.center, shape.rotation));
    ContactCollector contacts(&probe, [&filter](const ColliderEntry& e) { return Accepts(filter, e); });
    btVector3 min, max;
    cast->getAabb(probe.getWorldTransform(), min, max);
    PlaceStaleQueryProxies(*w, min, max, filter);
    w->dynamics.contactTest(&probe, contacts);
    w->queries.contactTest(&probe, contacts);
    std::vector<Penetration> out;
    for (const auto& [index, penetration] : contacts.deepest) out.push_back(penetration);
    return out;
}

// Shares the contact test, so a collider that merely touches the shape is not listed.
std::vector<Collider*> PhysicsWorld::Overlap(const WorldShape& shape, const QueryFilter& filter) {
    std::vector<Collider*> out;
    for (const Penetration& p : Penetrations(shape, filter)) out.push_back(p.collider);
    return out;
}

}  // namespace fw
