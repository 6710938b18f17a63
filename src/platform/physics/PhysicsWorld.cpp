#include "platform/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <utility>

#include "platform/app/Engine.h"
#include "platform/log/Log.h"
#include "platform/object/Lifecycle.h"
#include "platform/object/Scene.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/time/Time.h"

namespace fw {

// Every collider has a Bullet object of its own (its proxy), posed from its transform; that is what
// queries and trigger tests look at, so a hit always names exactly one collider. A rigid body is one more
// Bullet object whose compound shape shares the shapes of its solid colliders; only the dynamics see it.
// The collision groups keep the two apart.
namespace {

constexpr int GroupStatic = 1;      // solid collider of no body
constexpr int GroupBody = 2;        // a rigid body's compound
constexpr int GroupAttached = 4;    // solid collider of a body: queries only, the body collides for it
constexpr int GroupTrigger = 8;     // queries on request, trigger tests
constexpr int GroupController = 16; // a character controller's capsule: an obstacle to bodies

int MaskOf(int group) {
    // Proxies that only queries look at pair with nothing, so the broadphase keeps no pairs for them.
    return (group == GroupStatic || group == GroupController) ? GroupBody : 0;
}

btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
btTransform PoseOf(const glm::vec3& position, const glm::quat& rotation) {
    return btTransform(ToBt(glm::normalize(rotation)), ToBt(position));
}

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

bool IsUnder(const GameObject& object, const GameObject& ancestor) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (o == &ancestor) return true;
    return false;
}

// What a Bullet shape was built from; a collider whose description no longer matches gets a new shape.
struct ShapeKey {
    WorldShape::Kind kind = WorldShape::Kind::Box;
    glm::vec3 halfExtents{0.0f};
    float radius = 0.0f;
    float height = 0.0f;
    int32_t axis = 1;
    glm::vec3 scale{1.0f};
    std::vector<glm::vec3> vertices;  // copies, for meshes only
    std::vector<int32_t> indices;

    static ShapeKey Of(const WorldShape& s) {
        ShapeKey key{s.kind, s.halfExtents, s.radius, s.height, s.axis, s.scale, {}, {}};
        if (s.kind == WorldShape::Kind::Mesh && s.vertices && s.indices) {
            key.vertices = *s.vertices;
            key.indices = *s.indices;
        }
        return key;
    }
    bool Matches(const WorldShape& s) const {
        if (kind != s.kind) return false;
        switch (s.kind) {
            case WorldShape::Kind::Box: return halfExtents == s.halfExtents;
            case WorldShape::Kind::Sphere: return radius == s.radius;
            case WorldShape::Kind::Capsule: return radius == s.radius && height == s.height && axis == s.axis;
            case WorldShape::Kind::Mesh:
                return scale == s.scale && s.vertices && s.indices && vertices == *s.vertices && indices == *s.indices;
        }
        return false;
    }
};

glm::vec3 SafeNormal(const glm::vec3& v) {
    const float length = glm::length(v);
    return length > 1e-6f ? v / length : glm::vec3(0.0f);
}

float SafeRadius(float radius) { return std::max(radius, 1e-4f); }

std::unique_ptr<btConvexShape> MakeConvex(const WorldShape& s) {
    switch (s.kind) {
        case WorldShape::Kind::Box: {
            auto box = std::make_unique<btBoxShape>(ToBt(glm::max(s.halfExtents, glm::vec3(0.0f))));
            // Bullet keeps the margin inside the box; a thin wall needs a thinner margin to stay a wall.
            const float thinnest = std::min({s.halfExtents.x, s.halfExtents.y, s.halfExtents.z});
            box->setMargin(std::clamp(thinnest * 0.5f, 0.0f, 0.04f));
            return box;
        }
        case WorldShape::Kind::Sphere: return std::make_unique<btSphereShape>(SafeRadius(s.radius));
        case WorldShape::Kind::Capsule: {
            const float radius = SafeRadius(s.radius);
            const float cylinder = std::max(s.height - 2.0f * radius, 0.0f);
            if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(radius, cylinder);
            if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
            return std::make_unique<btCapsuleShape>(radius, cylinder);
        }
        case WorldShape::Kind::Mesh: break;
    }
    return nullptr;
}

std::shared_ptr<btCollisionShape> MakeShape(const WorldShape& s, const Collider& owner) {
    if (s.kind != WorldShape::Kind::Mesh) return std::shared_ptr<btCollisionShape>(MakeConvex(s).release());

    const auto* vertices = s.vertices;
    const auto* indices = s.indices;
    // An empty mesh is one still being filled in; only a broken one is worth a report.
    if (!vertices || !indices || indices->empty()) return std::shared_ptr<btCollisionShape>(new btEmptyShape());
    bool valid = indices->size() % 3 == 0;
    for (int32_t i : *indices) valid = valid && i >= 0 && size_t(i) < vertices->size();
    if (!valid) {
        Log::Error("mesh collider on '{}': {} indices do not make triangles of its {} vertices; it collides with nothing",
                   owner.gameObject().name, indices->size(), vertices->size());
        return std::shared_ptr<btCollisionShape>(new btEmptyShape());
    }
    auto mesh = std::shared_ptr<btTriangleMesh>(new btTriangleMesh());
    auto at = [&](size_t i) { return ToBt((*vertices)[size_t((*indices)[i])] * s.scale); };
    for (size_t i = 0; i < indices->size(); i += 3) mesh->addTriangle(at(i), at(i + 1), at(i + 2));
    // The shape only points at the mesh's triangles, so the mesh lives exactly as long as the shape.
    auto* shape = new btBvhTriangleMeshShape(mesh.get(), true);
    return std::shared_ptr<btCollisionShape>(shape, [mesh](btCollisionShape* p) { delete p; });
}

}  // namespace

struct ColliderEntry {
    Collider* collider = nullptr;
    uint64_t index = 0;  // the collider's creation index
    bool isController = false;
    uint32_t epoch = 0;  // changes each time the collider joins the world
    std::unique_ptr<btCollisionObject> object;
    std::shared_ptr<btCollisionShape> shape;
    ShapeKey key;
    glm::vec3 center{0.0f};  // the pose the Bullet object was given
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool posed = false;
    int group = 0;  // 0 while not in the Bullet world
    bool trigger = false;
    BodyEntry* body = nullptr;  // the body it belongs to, as of the last full sync
    // What carries the collider around (its body, or the character controller it is or sits under), or
    // none for a static collider. Only moving colliders set triggers off, and never their own mover's.
    const void* mover = nullptr;
    bool warnedMesh = false;
};

struct BodyEntry {
    struct Child {
        uint64_t index;
        btCollisionShape* shape;
        btTransform local;
    };

    Rigidbody* rigidbody = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<std::shared_ptr<btCollisionShape>> shapes;  // keeps the children's shapes alive
    std::vector<Child> children;
    bool kinematic = false;
    float mass = 0.0f;
    // The pose written to the transform after the last step; a different pose was set from outside.
    glm::vec3 writtenPosition{0.0f};
    glm::quat writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

namespace {

using PairKey = std::pair<uint64_t, uint64_t>;  // creation indexes, lower first

struct PairState {
    Ref<Collider> a;  // the lower creation index
    Ref<Collider> b;
    bool toldA = false;  // a's side has had its enter
    bool toldB = false;
};

enum class TriggerPhase { Enter, Stay, Exit };

struct TriggerEvent {
    TriggerPhase phase;
    PairKey key;
    Ref<Collider> a;
    Ref<Collider> b;
    uint32_t epochA = 0;
    uint32_t epochB = 0;
};

class World {
public:
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &configuration};

    std::vector<std::unique_ptr<ColliderEntry>> colliders;  // by creation index
    std::vector<std::unique_ptr<BodyEntry>> bodies;         // in joining order
    std::map<PairKey, PairState> pairs;                     // overlaps reported as entered
    uint32_t nextEpoch = 0;
    bool stepping = false;

    World() { dynamics.setGravity(ToBt(Physics::gravity)); }
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    // Bullet objects must leave the world before they go.
    ~World() {
        for (auto& e : colliders) {
            if (e->group) dynamics.removeCollisionObject(e->object.get());
            PhysicsWorld::EntrySlot(*e->collider) = nullptr;
        }
        for (auto& b : bodies) {
            dynamics.removeRigidBody(b->body.get());
            PhysicsWorld::EntrySlot(*b->rigidbody) = nullptr;
        }
    }
};

// The world is made when the first collider or body joins and dropped when the last one leaves, so every
// scene starts from a fresh Bullet state and plays out the same whatever ran before it.
struct WorldHolder {
    std::unique_ptr<World> world;
    ~WorldHolder();
};
constinit bool worldGone = false;  // set at process exit, after which components find no world

WorldHolder& Holder() {
    static WorldHolder holder;
    return holder;
}
WorldHolder::~WorldHolder() {
    world.reset();
    worldGone = true;
}

World* Existing() { return worldGone ? nullptr : Holder().world.get(); }
World* Create() {
    if (worldGone) return nullptr;
    WorldHolder& h = Holder();
    if (!h.world) h.world = std::make_unique<World>();
    return h.world.get();
}
void ReleaseIfEmpty() {
    World* w = Existing();
    if (w && !w->stepping && w->colliders.empty() && w->bodies.empty()) Holder().world.reset();
}

ColliderEntry* EntryOf(const btCollisionObject* object) {
    return static_cast<ColliderEntry*>(object->getUserPointer());
}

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

const void* MoverOf(const ColliderEntry& e) {
    if (e.body) return e.body;
    auto* controller = e.collider->GetComponentInParent<CharacterController>();
    return controller && controller->isActiveAndEnabled() ? controller : nullptr;
}

// 1. Colliders: shape, group and pose from the component and its transform.
void SyncCollider(World& w, ColliderEntry& e) {
    const WorldShape s = e.collider->Shape();
    btCollisionObject& object = *e.object;
    bool rebuilt = false;
    if (!e.shape || !e.key.Matches(s)) {
        e.shape = MakeShape(s, *e.collider);
        e.key = ShapeKey::Of(s);
        object.setCollisionShape(e.shape.get());
        rebuilt = true;
    }
    e.trigger = !e.isController && e.collider->isTrigger;
    const int group = e.isController ? GroupController : e.trigger ? GroupTrigger : e.body ? GroupAttached : GroupStatic;
    // Most colliders stand still; comparing the plain pose first spares them the conversion.
    const bool moved = !e.posed || s.center != e.center || s.rotation != e.rotation;
    if (moved) {
        if (e.group == GroupStatic) WakeBodiesAround(w, object);
        object.setWorldTransform(PoseOf(s.center, s.rotation));
        e.center = s.center;
        e.rotation = s.rotation;
        e.posed = true;
    }

    if (group != e.group || rebuilt) {
        if (e.group) w.dynamics.removeCollisionObject(&object);
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (group == GroupTrigger || group == GroupAttached) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        object.setCollisionFlags(flags);
        w.dynamics.addCollisionObject(&object, group, MaskOf(group));
        e.group = group;
    } else if (moved) {
        w.dynamics.updateSingleAabb(&object);
    }
    if (moved && e.group == GroupStatic) WakeBodiesAround(w, object);
}

void SyncColliders(World& w) {
    for (auto& e : w.colliders) SyncCollider(w, *e);
}

// 2. Bodies: the compound of their solid colliders, mass and flags, then the per-step settings.
void RebuildBody(World& w, BodyEntry& b, std::vector<BodyEntry::Child> children,
                 std::vector<std::shared_ptr<btCollisionShape>> shapes, bool kinematic, float mass) {
    btRigidBody& body = *b.body;
    w.dynamics.removeRigidBody(&body);

    auto compound = std::make_unique<btCompoundShape>(true, int(children.size()));
    for (const auto& child : children) compound->addChildShape(child.local, child.shape);
    body.setCollisionShape(compound.get());
    b.compound = std::move(compound);
    b.shapes = std::move(shapes);
    b.children = std::move(children);
    b.kinematic = kinematic;
    b.mass = mass;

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
    int mask = kinematic ? GroupBody : (GroupStatic | GroupBody | GroupController);
    if (b.children.empty()) mask = 0;
    w.dynamics.addRigidBody(&body, GroupBody, mask);
}

bool SameChildren(const std::vector<BodyEntry::Child>& a, const std::vector<BodyEntry::Child>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].index != b[i].index || a[i].shape != b[i].shape || !SameTransform(a[i].local, b[i].local)) return false;
    return true;
}

void SyncBody(World& w, BodyEntry& b) {
    Rigidbody& rb = *b.rigidbody;
    Transform& transform = rb.transform();
    const glm::vec3 position = transform.position();
    const glm::quat rotation = transform.rotation();
    const btTransform pose = PoseOf(position, rotation);
    const bool kinematic = rb.isKinematic;
    const float mass = std::max(rb.mass, 1e-3f);

    std::vector<BodyEntry::Child> children;
    std::vector<std::shared_ptr<btCollisionShape>> shapes;
    const btTransform toBody = pose.inverse();
    for (auto& e : w.colliders) {
        if (e->body != &b || e->trigger || e->isController) continue;
        if (!kinematic && e->key.kind == WorldShape::Kind::Mesh) {
            if (!e->warnedMesh)
                Log::Warning("mesh collider on '{}' is left out of its dynamic rigid body", e->collider->gameObject().name);
            e->warnedMesh = true;
            continue;
        }
        children.push_back({e->index, e->shape.get(), toBody * e->object->getWorldTransform()});
        shapes.push_back(e->shape);
    }
    if (!SameChildren(children, b.children) || kinematic != b.kinematic || mass != b.mass)
        RebuildBody(w, b, std::move(children), std::move(shapes), kinematic, mass);

    btRigidBody& body = *b.body;
    body.setGravity(rb.useGravity && !kinematic ? ToBt(Physics::gravity) : btVector3(0.0f, 0.0f, 0.0f));
    body.setDamping(DampingOf(rb.drag), DampingOf(rb.angularDrag));
    auto keep = [&](RigidbodyConstraints flag) { return HasAny(rb.constraints, flag) ? 0.0f : 1.0f; };
    body.setLinearFactor({keep(RigidbodyConstraints::FreezePositionX), keep(RigidbodyConstraints::FreezePositionY),
                          keep(RigidbodyConstraints::FreezePositionZ)});
    body.setAngularFactor({keep(RigidbodyConstraints::FreezeRotationX), keep(RigidbodyConstraints::FreezeRotationY),
                           keep(RigidbodyConstraints::FreezeRotationZ)});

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

void SyncAll(World& w) {
    w.dynamics.setGravity(ToBt(Physics::gravity));
    for (auto& e : w.colliders) {
        e->body = BodyOf(*e->collider);
        e->mover = MoverOf(*e);
        SyncCollider(w, *e);
    }
    for (auto& b : w.bodies) SyncBody(w, *b);
}

// 3. Dynamic bodies hand their pose to their transform.
void WriteBack(World& w) {
    for (auto& b : w.bodies) {
        if (b->kinematic || !b->body->isActive()) continue;
        const btTransform& pose = b->body->getWorldTransform();
        Transform& transform = b->rigidbody->transform();
        transform.SetPositionAndRotation(ToGlm(pose.getOrigin()), ToGlm(pose.getRotation()));
        b->writtenPosition = transform.position();
        b->writtenRotation = transform.rotation();
    }
}

// Collects, per collider, the deepest contact of a shape (`probe`) against the world.
struct ContactCollector : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe;
    std::function<bool(const ColliderEntry&)> accept;
    std::map<uint64_t, Penetration> deepest;  // by creation index

    ContactCollector(const btCollisionObject* probeObject, std::function<bool(const ColliderEntry&)> filter)
        : probe(probeObject), accept(std::move(filter)) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const ColliderEntry* e = EntryOf(object);
        return e && e->group && object != probe && accept(*e);
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int,
                             const btCollisionObjectWrapper* wrap1, int, int) override {
        // Touching is not overlapping: the contact must go below zero distance.
        if (point.getDistance() >= 0.0f) return 0.0f;
        const bool probeIsA = wrap0->getCollisionObject() == probe;
        const ColliderEntry* other = EntryOf(probeIsA ? wrap1->getCollisionObject() : wrap0->getCollisionObject());
        if (!other) return 0.0f;
        // The normal points from B to A.
        const glm::vec3 out = ToGlm(point.m_normalWorldOnB) * (probeIsA ? 1.0f : -1.0f);
        const float depth = -point.getDistance();
        auto [it, added] = deepest.try_emplace(other->index, Penetration{other->collider, out, depth});
        if (!added && depth > it->second.depth) it->second = {other->collider, out, depth};
        return 0.0f;
    }
};

// 4. Trigger overlaps, worked out fresh each step from exact contact tests.
std::map<PairKey, std::pair<ColliderEntry*, ColliderEntry*>> CurrentOverlaps(World& w) {
    std::map<PairKey, std::pair<ColliderEntry*, ColliderEntry*>> now;
    std::map<uint64_t, ColliderEntry*> byIndex;
    for (auto& e : w.colliders) byIndex[e->index] = e.get();
    for (auto& e : w.colliders) {
        if (e->group != GroupTrigger) continue;
        ColliderEntry& trigger = *e;
        ContactCollector contacts(trigger.object.get(), [&trigger](const ColliderEntry& other) {
            return (trigger.mover || other.mover) && trigger.mover != other.mover;
        });
        w.dynamics.contactTest(trigger.object.get(), contacts);
        for (const auto& [index, penetration] : contacts.deepest) {
            ColliderEntry* other = byIndex[index];
            const PairKey key = std::minmax(trigger.index, other->index);
            now[key] = trigger.index < other->index ? std::pair{&trigger, other} : std::pair{other, &trigger};
        }
    }
    return now;
}

bool StillIn(const Ref<Collider>& collider, uint32_t epoch) {
    Collider* c = collider.Get();
    return c && PhysicsWorld::EntrySlot(*c) && PhysicsWorld::EntrySlot(*c)->epoch == epoch;
}

// The objects that hear about `self`'s overlaps: its own, and its rigid body's when that is an ancestor.
void Notify(Collider& self, const Ref<Collider>& other, TriggerPhase phase) {
    std::vector<Ref<GameObject>> receivers{Ref<GameObject>(self.gameObject())};
    if (Rigidbody* rb = self.attachedRigidbody(); rb && &rb->gameObject() != &self.gameObject())
        receivers.emplace_back(rb->gameObject());
    for (const Ref<GameObject>& receiver : receivers) {
        GameObject* object = receiver.Get();
        if (!object || !Lifecycle::IsLive(*object) || object->scene() != SceneManager::ActiveScene()) continue;
        std::vector<Ref<Component>> components;
        for (const auto& c : object->components()) components.emplace_back(c.get());
        for (const Ref<Component>& ref : components) {
            Collider* o = other.Get();
            if (!o) return;
            if (!receiver || !Lifecycle::IsLive(*object)) break;
            Component* c = ref.Get();
            if (!c || !c->IsAwake() || c->IsDestroying()) continue;
            switch (phase) {
                case TriggerPhase::Enter: c->OnTriggerEnter(*o); break;
                case TriggerPhase::Stay: c->OnTriggerStay(*o); break;
                case TriggerPhase::Exit: c->OnTriggerExit(*o); break;
            }
        }
    }
}

void DeliverExit(const PairState& state) {
    if (state.toldA && state.a && state.b) Notify(*state.a, state.b, TriggerPhase::Exit);
    if (state.toldB && state.a && state.b) Notify(*state.b, state.a, TriggerPhase::Exit);
}

// Callbacks may end overlaps (an exit is then delivered at once and the pair leaves the table) or start
// new colliders; each event therefore checks the table and both colliders again before each side.
void Deliver(World& w, const std::vector<TriggerEvent>& events) {
    for (const TriggerEvent& ev : events) {
        switch (ev.phase) {
            case TriggerPhase::Exit: {
                auto it = w.pairs.find(ev.key);
                if (it == w.pairs.end()) break;
                const PairState state = it->second;
                w.pairs.erase(it);
                DeliverExit(state);
                break;
            }
            case TriggerPhase::Enter: {
                if (!StillIn(ev.a, ev.epochA) || !StillIn(ev.b, ev.epochB) || w.pairs.contains(ev.key)) break;
                w.pairs[ev.key] = PairState{ev.a, ev.b, true, false};
                Notify(*ev.a, ev.b, TriggerPhase::Enter);
                auto it = w.pairs.find(ev.key);
                if (it == w.pairs.end() || !ev.a || !ev.b) break;
                it->second.toldB = true;
                Notify(*ev.b, ev.a, TriggerPhase::Enter);
                break;
            }
            case TriggerPhase::Stay: {
                if (!w.pairs.contains(ev.key) || !ev.a || !ev.b) break;
                Notify(*ev.a, ev.b, TriggerPhase::Stay);
                if (!w.pairs.contains(ev.key) || !ev.a || !ev.b) break;
                Notify(*ev.b, ev.a, TriggerPhase::Stay);
                break;
            }
        }
    }
}

std::vector<TriggerEvent> TriggerEvents(World& w) {
    const auto now = CurrentOverlaps(w);
    std::vector<TriggerEvent> events;
    for (const auto& [key, state] : w.pairs)
        if (!now.contains(key)) events.push_back({TriggerPhase::Exit, key, state.a, state.b});
    for (const auto& [key, entries] : now) {
        const TriggerPhase phase = w.pairs.contains(key) ? TriggerPhase::Stay : TriggerPhase::Enter;
        events.push_back({phase, key, Ref<Collider>(entries.first->collider), Ref<Collider>(entries.second->collider),
                          entries.first->epoch, entries.second->epoch});
    }
    return events;
}

bool Accepts(const QueryFilter& filter, const ColliderEntry& e) {
    if (e.group == 0 || (e.group == GroupTrigger && !filter.hitTriggers)) return false;
    const int32_t layer = e.collider->gameObject().layer;
    if (layer < 0 || layer >= Layers::Count || ((uint32_t(filter.layerMask) >> layer) & 1u) == 0) return false;
    return !filter.ignoreHierarchy || !IsUnder(e.collider->gameObject(), *filter.ignoreHierarchy);
}

// Keeps the nearest hit per collider (a mesh reports one per triangle), or only the nearest of all.
struct HitCollector {
    bool closestOnly;
    std::map<uint64_t, QueryHit> hits;

    // Returns the fraction Bullet may still look below: everything, unless only the nearest is wanted.
    float Add(const ColliderEntry& e, float fraction, float length, const glm::vec3& point, const glm::vec3& normal) {
        QueryHit hit{e.collider, fraction * length, point, normal};
        if (closestOnly) {
            hits.clear();
            hits[e.index] = hit;
            return fraction;
        }
        auto [it, added] = hits.try_emplace(e.index, hit);
        if (!added && hit.distance < it->second.distance) it->second = hit;
        return 1.0f;
    }
    std::vector<QueryHit> Sorted() const {
        std::vector<QueryHit> out;
        for (const auto& [index, hit] : hits) out.push_back(hit);
        std::stable_sort(out.begin(), out.end(), [](const QueryHit& a, const QueryHit& b) { return a.distance < b.distance; });
        return out;
    }
};

}  // namespace

// membership

ColliderEntry*& PhysicsWorld::EntrySlot(Collider& collider) { return collider._entry; }
BodyEntry*& PhysicsWorld::EntrySlot(Rigidbody& body) { return body._entry; }

void PhysicsWorld::Add(Collider& collider) {
    World* w = Create();
    if (!w || collider._entry) return;
    auto entry = std::make_unique<ColliderEntry>();
    ColliderEntry& e = *entry;
    e.collider = &collider;
    e.index = collider.CreationIndex();
    e.isController = dynamic_cast<CharacterController*>(&collider) != nullptr;
    e.epoch = ++w->nextEpoch;
    e.object = std::make_unique<btCollisionObject>();
    e.object->setUserPointer(&e);
    e.body = BodyOf(collider);
    e.mover = MoverOf(e);
    auto at = std::lower_bound(w->colliders.begin(), w->colliders.end(), e.index,
                               [](const auto& p, uint64_t index) { return p->index < index; });
    w->colliders.insert(at, std::move(entry));
    collider._entry = &e;
    SyncCollider(*w, e);
}

namespace {

// Takes the collider out of the world; returns the overlaps it was part of.
std::vector<PairState> Detach(World& w, Collider& collider) {
    ColliderEntry* e = PhysicsWorld::EntrySlot(collider);
    PhysicsWorld::EntrySlot(collider) = nullptr;
    if (e->group) {
        if (e->group != GroupTrigger) WakeBodiesAround(w, *e->object);
        w.dynamics.removeCollisionObject(e->object.get());
    }
    const uint64_t index = e->index;
    std::erase_if(w.colliders, [e](const auto& p) { return p.get() == e; });
    std::vector<PairState> ended;
    for (auto it = w.pairs.begin(); it != w.pairs.end();) {
        if (it->first.first == index || it->first.second == index) {
            ended.push_back(it->second);
            it = w.pairs.erase(it);
        } else {
            ++it;
        }
    }
    return ended;
}

}  // namespace

void PhysicsWorld::Remove(Collider& collider) {
    World* w = Existing();
    if (!w || !collider._entry) return;
    const std::vector<PairState> ended = Detach(*w, collider);
    for (const PairState& state : ended) DeliverExit(state);
    ReleaseIfEmpty();
}

void PhysicsWorld::RemoveSilently(Collider& collider) {
    World* w = Existing();
    if (!w || !collider._entry) return;
    Detach(*w, collider);
    ReleaseIfEmpty();
}

void PhysicsWorld::Add(Rigidbody& rigidbody) {
    World* w = Create();
    if (!w || rigidbody._entry) return;
    auto entry = std::make_unique<BodyEntry>();
    BodyEntry& b = *entry;
    b.rigidbody = &rigidbody;
    b.writtenPosition = rigidbody.transform().position();
    b.writtenRotation = rigidbody.transform().rotation();
    b.compound = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, b.compound.get());
    info.m_startWorldTransform = PoseOf(b.writtenPosition, b.writtenRotation);
    b.body = std::make_unique<btRigidBody>(info);
    w->dynamics.addRigidBody(b.body.get(), GroupBody, 0);
    // Placeholder values, so that the first sync builds the body for real.
    b.kinematic = !rigidbody.isKinematic;
    b.mass = -1.0f;
    w->bodies.push_back(std::move(entry));
    rigidbody._entry = &b;
    for (auto& e : w->colliders)
        if (BodyOf(*e->collider) == &b) e->body = &b;
    SyncBody(*w, b);
    fw::SyncColliders(*w);
}

void PhysicsWorld::Remove(Rigidbody& rigidbody) {
    World* w = Existing();
    if (!w || !rigidbody._entry) return;
    BodyEntry* b = rigidbody._entry;
    rigidbody._entry = nullptr;
    w->dynamics.removeRigidBody(b->body.get());
    for (auto& e : w->colliders)
        if (e->body == b) {
            e->body = nullptr;
            e->mover = MoverOf(*e);
            SyncCollider(*w, *e);
        }
    std::erase_if(w->bodies, [b](const auto& p) { return p.get() == b; });
    ReleaseIfEmpty();
}

// rigid body state

glm::vec3 PhysicsWorld::Velocity(const Rigidbody& rb) {
    return rb._entry ? ToGlm(rb._entry->body->getLinearVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::SetVelocity(Rigidbody& rb, const glm::vec3& value) {
    if (!rb._entry || rb._entry->kinematic) return;
    rb._entry->body->setLinearVelocity(ToBt(value));
    rb._entry->body->activate(true);
}

glm::vec3 PhysicsWorld::AngularVelocity(const Rigidbody& rb) {
    return rb._entry ? ToGlm(rb._entry->body->getAngularVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::SetAngularVelocity(Rigidbody& rb, const glm::vec3& value) {
    if (!rb._entry || rb._entry->kinematic) return;
    rb._entry->body->setAngularVelocity(ToBt(value));
    rb._entry->body->activate(true);
}

void PhysicsWorld::AddForce(Rigidbody& rb, const glm::vec3& force, ForceMode mode) {
    if (!rb._entry || rb._entry->kinematic) return;
    btRigidBody& body = *rb._entry->body;
    body.activate(true);
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force: body.applyCentralForce(f); break;
        case ForceMode::Acceleration: body.applyCentralForce(f * rb._entry->mass); break;
        case ForceMode::Impulse: body.applyCentralImpulse(f); break;
        case ForceMode::VelocityChange:
            body.setLinearVelocity(body.getLinearVelocity() + f * body.getLinearFactor());
            break;
    }
}

void PhysicsWorld::Sleep(Rigidbody& rb) {
    if (!rb._entry || rb._entry->kinematic) return;
    btRigidBody& body = *rb._entry->body;
    body.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
    body.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    body.setActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::WakeUp(Rigidbody& rb) {
    if (rb._entry && !rb._entry->kinematic) rb._entry->body->activate(true);
}

bool PhysicsWorld::IsSleeping(const Rigidbody& rb) {
    return rb._entry && !rb._entry->kinematic && rb._entry->body->getActivationState() == ISLAND_SLEEPING;
}

// queries

void PhysicsWorld::SyncColliders() {
    if (World* w = Existing()) fw::SyncColliders(*w);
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
            const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                                   : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            const float fraction = r.m_hitFraction;
            const float kept = collector.Add(*EntryOf(r.m_collisionObject), fraction, glm::length(to - from),
                                             from + (to - from) * fraction, SafeNormal(ToGlm(n)));
            m_closestHitFraction = kept;
            return kept;
        }
    } callback(filter, closestOnly, from, to);
    w->dynamics.rayTest(ToBt(from), ToBt(to), callback);
    return callback.collector.Sorted();
}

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
            if (glm::dot(normal, direction) > 0.0f) normal = -normal;
            const float kept = collector.Add(*EntryOf(r.m_hitCollisionObject), r.m_hitFraction, length,
                                             ToGlm(r.m_hitPointLocal), normal);
            m_closestHitFraction = kept;
            return kept;
        }
    };
    const float length = glm::length(to - from);
    if (length < 1e-6f) return {};
    Callback callback(filter, closestOnly, (to - from) / length, length);
    w->dynamics.convexSweepTest(cast.get(), PoseOf(from, shape.rotation), PoseOf(to, shape.rotation), callback, 0.0f);
    return callback.collector.Sorted();
}

std::vector<Penetration> PhysicsWorld::Penetrations(const WorldShape& shape, const QueryFilter& filter) {
    World* w = Existing();
    if (!w) return {};
    const std::unique_ptr<btConvexShape> cast = MakeConvex(shape);
    if (!cast) return {};
    btCollisionObject probe;
    probe.setCollisionShape(cast.get());
    probe.setWorldTransform(PoseOf(shape.center, shape.rotation));
    ContactCollector contacts(&probe, [&filter](const ColliderEntry& e) { return Accepts(filter, e); });
    w->dynamics.contactTest(&probe, contacts);
    std::vector<Penetration> out;
    for (const auto& [index, penetration] : contacts.deepest) out.push_back(penetration);
    return out;
}

std::vector<Collider*> PhysicsWorld::Overlap(const WorldShape& shape, const QueryFilter& filter) {
    std::vector<Collider*> out;
    for (const Penetration& p : Penetrations(shape, filter)) out.push_back(p.collider);
    return out;
}

// the step

void PhysicsWorld::FixedStep(float deltaSeconds) {
    World* w = Existing();
    if (!w) return;
    w->stepping = true;
    SyncAll(*w);
    w->dynamics.stepSimulation(deltaSeconds, 0);
    WriteBack(*w);
    fw::SyncColliders(*w);
    Deliver(*w, TriggerEvents(*w));
    w->stepping = false;
    ReleaseIfEmpty();
}

void PhysicsWorld::ResetTriggers() {
    if (World* w = Existing()) w->pairs.clear();
}

namespace {
const EngineHookRegistrar physicsStep(Stage::Physics, 0, [] { PhysicsWorld::FixedStep(Time::fixedDeltaTime()); });
}  // namespace

}  // namespace fw
