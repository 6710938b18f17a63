#include "platform/physics/PhysicsWorldInternal.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/Lifecycle.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/time/Time.h"

namespace fw::physics {
namespace {

// Transforms drift by rounding when written and read back through a hierarchy; a difference below this
// is not a move.
bool SamePose(const glm::vec3& p0, const glm::quat& r0, const glm::vec3& p1, const glm::quat& r1) {
    return glm::all(glm::lessThan(glm::abs(p0 - p1), glm::vec3(1e-4f))) && std::abs(glm::dot(r0, r1)) > 1.0f - 1e-6f;
}
bool SameTransform(const btTransform& a, const btTransform& b) {
    return SamePose(ToGlm(a.getOrigin()), ToGlm(a.getRotation()), ToGlm(b.getOrigin()), ToGlm(b.getRotation()));
}

// Per-step velocity loss `drag × dt` expressed as Bullet's damping, which scales by (1 - damping)^dt.
float DampingOf(float drag) {
    const float dt = Time::fixedDeltaTime();
    const float keep = std::clamp(1.0f - std::max(drag, 0.0f) * dt, 0.0f, 1.0f);
    return 1.0f - std::pow(keep, 1.0f / dt);
}

// The cache line of the phones' cores, as of this machine's.
constexpr size_t CacheLine = 64;

// Asks for the cache lines that hold `size` bytes from `p`, to be written (a hint: nothing waits for them).
// The prefetches must be inlined into the loop: GCC counts a function that only prefetches as free of
// effects and drops the call.
[[gnu::always_inline]] inline void PrefetchForWriting(const void* p, size_t size) {
    const char* at = static_cast<const char*>(p);
    for (size_t offset = 0; offset < size; offset += CacheLine) __builtin_prefetch(at + offset, 1);
}

// A body's sync reads its entry, its colliders' entries and components, its Rigidbody and writes its
// Bullet body. A crowd's thousands of these lie apart in the heap, so each body would wait on memory
// several times over, one fetch after another. Asked for a few bodies ahead, in the order the pointers
// lead (an entry a little before what it points to), the fetches overlap with the work on the bodies
// before it.
[[gnu::always_inline]] inline void PrefetchBody(const World& w, size_t i) {
    const size_t count = w.bodies.size();
    if (i + 8 < count) PrefetchForWriting(w.bodies[i + 8].get(), sizeof(BodyEntry));
    if (i + 4 < count) {
        const BodyEntry& b = *w.bodies[i + 4];
        __builtin_prefetch(b.members.data());
        __builtin_prefetch(b.children.data());
        __builtin_prefetch(b.rigidbody);
        PrefetchForWriting(b.body.get(), 2 * CacheLine);  // its pose
    }
    if (i + 2 < count)
        for (const ColliderEntry* e : w.bodies[i + 2]->members) {
            PrefetchForWriting(e, sizeof(ColliderEntry));
            __builtin_prefetch(e->collider);
        }
}

}  // namespace

// Bodies resting on a collider that moves or leaves would otherwise sleep on in the air.
void WakeBodiesAround(World& w, const btCollisionObject& object) {
    struct Waker : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            auto* body = btRigidBody::upcast(static_cast<btCollisionObject*>(proxy->m_clientObject));
            if (body && !body->isStaticOrKinematicObject()) body->activate(true);
            return true;
        }
    } waker;
    btVector3 min, max;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
    const btVector3 slack(0.05f, 0.05f, 0.05f);
    w.broadphase.aabbTest(min - slack, max + slack, waker);
}

BodyEntry* BodyOf(const Collider& collider) {
    Rigidbody* rb = collider.attachedRigidbody();
    return rb ? PhysicsWorld::EntrySlot(*rb) : nullptr;
}

void PlaceMover(ColliderEntry& e) {
    e.moving = e.body || e.isController;
    if (e.body) {
        e.mover = e.body;
        return;
    }
    auto* controller = e.collider->GetComponentInParent<CharacterController>();
    e.mover = controller && controller->isActiveAndEnabled() ? controller : nullptr;
}

void PoseObject(ColliderEntry& e) {
    if (!e.poseStale) return;
    e.object->setWorldTransform(PoseOf(e.center, e.rotation));
    e.poseStale = false;
}

// Bullet's own box of the shape, worked out from the extent kept with the entry in the same way, so that
// a step need not read the crowd's thousands of Bullet shapes.
void PlaceBounds(ColliderEntry& e, const btTransform& pose) {
    switch (e.kind) {
        case WorldShape::Kind::Sphere:
            e.boundsMin = pose.getOrigin() - e.extent;
            e.boundsMax = pose.getOrigin() + e.extent;
            break;
        case WorldShape::Kind::Box:
        case WorldShape::Kind::Capsule: {
            const btMatrix3x3 turned = pose.getBasis().absolute();
            const btVector3 extent = e.extent.dot3(turned[0], turned[1], turned[2]);
            e.boundsMin = pose.getOrigin() - extent;
            e.boundsMax = pose.getOrigin() + extent;
            break;
        }
        case WorldShape::Kind::Mesh: e.shape->getAabb(pose, e.boundsMin, e.boundsMax); break;
    }
    const btVector3 slack(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    e.boundsMin -= slack;
    e.boundsMax += slack;
}

// 1. Colliders: shape, group and pose from the component and its transform.
void SyncCollider(World& w, ColliderEntry& e) {
    const WorldShape s = e.collider->Shape();
    btCollisionObject& object = *e.object;
    bool rebuilt = false;
    if (!e.shape || !e.key.Matches(s)) {
        e.shape = MakeShape(s, *e.collider);
        e.key = ShapeKey::Of(s);
        e.kind = s.kind;
        e.breakingThreshold = e.shape->getContactBreakingThreshold(gContactBreakingThreshold);
        btVector3 unturnedMin;
        e.shape->getAabb(btTransform::getIdentity(), unturnedMin, e.extent);
        object.setCollisionShape(e.shape.get());
        rebuilt = true;
    }
    const bool trigger = !e.isController && e.collider->isTrigger;
    const bool retriggered = trigger != e.trigger;
    e.trigger = trigger;
    const int group = e.isController ? GroupController : e.trigger ? GroupTrigger : e.body ? GroupAttached : GroupStatic;
    const int32_t layer = e.collider->gameObject().layer;
    const uint32_t layers = layer >= 0 && layer < Layers::Count ? uint32_t(1) << layer : 0;
    const uint32_t meets = uint32_t(Layers::CollisionMask(layer));
    // The dynamics judge a pair when it is first found: a collider that changes what it meets joins again.
    const bool relayered = layers != e.layers || meets != e.meets;
    if (relayered || rebuilt) {
        e.layers = layers;
        e.meets = meets;
        object.setUserIndex(int(layers));
        object.setUserIndex2(int(meets));
        e.shape->setUserIndex(int(layers));
        e.shape->setUserIndex2(int(meets));
    }
    // Most colliders stand still; comparing the plain pose first spares them the conversion.
    const bool moved = !e.posed || s.center != e.center || s.rotation != e.rotation;
    const bool rejoins = group != e.group || rebuilt || (relayered && !ForQueriesOnly(group));
    if (moved) {
        if (e.group == GroupStatic) WakeBodiesAround(w, object);
        e.center = s.center;
        e.rotation = s.rotation;
        e.posed = true;
        e.poseStale = true;
    }
    if (moved || rejoins) {
        // A proxy that only queries and trigger tests see is posed when one of them looks (PoseObject): a
        // crowd moves thousands of them a step, and few are looked at.
        if (rejoins || !ForQueriesOnly(e.group)) PoseObject(e);
        if (rejoins) {
            if (e.group) w.WorldOf(e.group).removeCollisionObject(&object);
            int flags = btCollisionObject::CF_STATIC_OBJECT;
            if (group == GroupTrigger || group == GroupAttached) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            object.setCollisionFlags(flags);
            w.WorldOf(group).addCollisionObject(&object, group, MaskOf(group));
            e.group = group;
        } else if (!ForQueriesOnly(e.group)) {
            w.WorldOf(e.group).updateSingleAabb(&object);
        } else if (!e.queryBoundsStale) {
            e.queryBoundsStale = true;
            w.staleQueryProxies.push_back(&e);
        }
        PlaceBounds(e, PoseOf(e.center, e.rotation));
    }
    if (moved && e.group == GroupStatic) WakeBodiesAround(w, object);
    if (moved || rebuilt || retriggered) e.changedStep = w.steps + 1;
}

void SyncColliders(World& w) {
    for (auto& e : w.colliders) SyncCollider(w, *e);
}

// 2. Bodies: the compound of their solid colliders, mass and flags, then the per-step settings.
void RebuildBody(World& w, BodyEntry& b, std::vector<BodyEntry::Child> children,
                 std::vector<std::shared_ptr<btCollisionShape>> shapes, bool kinematic, float mass, uint32_t layers,
                 uint32_t meets) {
    btRigidBody& body = *b.body;
    w.dynamics.removeRigidBody(&body);

    b.layers = layers;
    b.meets = meets;
    body.setUserIndex(int(layers));
    body.setUserIndex2(int(meets));
    auto compound = std::make_unique<btCompoundShape>(true, int(children.size()));
    compound->setUserIndex(int(layers));
    compound->setUserIndex2(int(meets));
    for (const auto& child : children) compound->addChildShape(child.local, child.shape);
    body.setCollisionShape(compound.get());
    b.compound = std::move(compound);
    b.shapes = std::move(shapes);
    b.children = std::move(children);
    b.kinematic = kinematic;
    b.mass = mass;
    // Gravity in Bullet is a force worked out from the mass.
    b.settingsApplied = false;

    if (kinematic) {
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        btVector3 inertia(0.1f * mass, 0.1f * mass, 0.1f * mass);  // a ball of radius 0.5 when shapeless
        if (!b.children.empty()) b.compound->calculateLocalInertia(mass, inertia);
        body.setMassProps(mass, inertia);
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0.0f);
    }
    body.updateInertiaTensor();
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    int mask = kinematic ? GroupBody : (GroupStatic | GroupBody | GroupController | GroupKinematic);
    if (b.children.empty()) mask = 0;
    w.dynamics.addRigidBody(&body, kinematic ? GroupKinematic : GroupBody, mask);
}

// Whether the collider is one of the shapes of its body's compound.
bool IsSolidChild(ColliderEntry& e, bool kinematic) {
    if (e.trigger || e.isController) return false;
    if (!kinematic && e.kind == WorldShape::Kind::Mesh) {
        if (!e.warnedMesh)
            Log::Warning("mesh collider on '{}' is left out of its dynamic rigid body", e.collider->gameObject().name);
        e.warnedMesh = true;
        return false;
    }
    return true;
}

// Which colliders make up each body, and which belong to none, found once for all bodies rather than
// once per body.
void GroupMembers(World& w) {
    for (auto& b : w.bodies) b->members.clear();
    w.bodiless.clear();
    for (auto& e : w.colliders) {
        if (e->body) e->body->members.push_back(e.get());
        else w.bodiless.push_back(e.get());
    }
}

void SyncBody(World& w, BodyEntry& b) {
    Rigidbody& rb = *b.rigidbody;
    Transform& transform = rb.transform();
    const glm::vec3 position = transform.position();
    const glm::quat rotation = transform.rotation();
    const btTransform pose = PoseOf(position, rotation);
    const bool kinematic = rb.isKinematic;
    const float mass = std::max(rb.mass, 1e-3f);

    // Most steps leave the compound as it is: compare in place, and make the new lists only to rebuild.
    const btTransform toBody = pose.inverse();
    bool same = kinematic == b.kinematic && mass == b.mass;
    size_t count = 0;
    uint32_t layers = 0, meets = 0;
    for (ColliderEntry* e : b.members) {
        if (!IsSolidChild(*e, kinematic)) continue;
        layers |= e->layers;
        meets |= e->meets;
        if (same && count < b.children.size()) {
            const BodyEntry::Child& child = b.children[count];
            same = child.index == e->index && child.shape == e->shape.get() &&
                   SameTransform(child.local, toBody * PoseOf(e->center, e->rotation));
        }
        ++count;
    }
    if (!same || count != b.children.size() || layers != b.layers || meets != b.meets) {
        std::vector<BodyEntry::Child> children;
        std::vector<std::shared_ptr<btCollisionShape>> shapes;
        for (ColliderEntry* e : b.members) {
            if (!IsSolidChild(*e, kinematic)) continue;
            children.push_back({e->index, e->shape.get(), toBody * PoseOf(e->center, e->rotation)});
            shapes.push_back(e->shape);
        }
        RebuildBody(w, b, std::move(children), std::move(shapes), kinematic, mass, layers, meets);
    }

    // The settings seldom change: a body is given them again only when they do, or after a rebuild.
    btRigidBody& body = *b.body;
    const glm::vec3 gravity = rb.useGravity && !kinematic ? Physics::gravity : glm::vec3(0.0f);
    if (!b.settingsApplied || gravity != b.gravity) body.setGravity(ToBt(gravity));
    b.gravity = gravity;
    if (!b.settingsApplied || rb.drag != b.dampedDrag || rb.angularDrag != b.dampedAngularDrag) {
        b.dampedDrag = rb.drag;
        b.dampedAngularDrag = rb.angularDrag;
        body.setDamping(DampingOf(rb.drag), DampingOf(rb.angularDrag));
    }
    if (!b.settingsApplied || rb.constraints != b.constraints) {
        auto keep = [&](RigidbodyConstraints flag) { return HasAny(rb.constraints, flag) ? 0.0f : 1.0f; };
        body.setLinearFactor({keep(RigidbodyConstraints::FreezePositionX), keep(RigidbodyConstraints::FreezePositionY),
                              keep(RigidbodyConstraints::FreezePositionZ)});
        body.setAngularFactor({keep(RigidbodyConstraints::FreezeRotationX), keep(RigidbodyConstraints::FreezeRotationY),
                               keep(RigidbodyConstraints::FreezeRotationZ)});
        b.constraints = rb.constraints;
    }
    b.settingsApplied = true;

    if (kinematic) {
        // The step derives the kinematic velocity from the previous pose to this one.
        body.setWorldTransform(pose);
    } else if (!SamePose(position, rotation, b.writtenPosition, b.writtenRotation)) {
        body.setWorldTransform(pose);
        body.setInterpolationWorldTransform(pose);
        body.activate(true);
        b.writtenPosition = position;
        b.writtenRotation = rotation;
    }
}

bool PlacementsCurrent(const World& w) {
    return w.placedMembership == w.membership && w.placedHierarchy == Lifecycle::HierarchyVersion();
}

void SyncAll(World& w) {
    // Each body is given its own gravity; the world's walks every body, so it is set only when it changes.
    if (Physics::gravity != w.gravity) {
        w.dynamics.setGravity(ToBt(Physics::gravity));
        w.gravity = Physics::gravity;
    }
    if (!PlacementsCurrent(w)) {
        for (auto& e : w.colliders) {
            e->body = BodyOf(*e->collider);
            PlaceMover(*e);
        }
        GroupMembers(w);
        w.placedMembership = w.membership;
        w.placedHierarchy = Lifecycle::HierarchyVersion();
    }
    // Each body right after its own colliders, while what it reads of them is still in the cache: a
    // crowd's thousands of entries would otherwise be fetched twice a step.
    for (size_t i = 0; i < w.bodies.size(); ++i) {
        PrefetchBody(w, i);
        BodyEntry& b = *w.bodies[i];
        for (ColliderEntry* e : b.members) SyncCollider(w, *e);
        SyncBody(w, b);
    }
    for (ColliderEntry* e : w.bodiless) SyncCollider(w, *e);
}

// 3. Dynamic bodies hand their pose to their transform.
// Their colliders are synced at once, for the step's trigger tests: nothing else moved since SyncAll.
// (A kinematic body nested under a dynamic one follows at the next sync.)
void WriteBack(World& w) {
    for (auto& b : w.bodies) {
        if (b->kinematic || !b->body->isActive()) continue;
        const btTransform& pose = b->body->getWorldTransform();
        Transform& transform = b->rigidbody->transform();
        transform.SetPositionAndRotation(ToGlm(pose.getOrigin()), ToGlm(pose.getRotation()));
        b->writtenPosition = transform.position();
        b->writtenRotation = transform.rotation();
        for (ColliderEntry* e : b->members) SyncCollider(w, *e);
    }
}

}  // namespace fw::physics
