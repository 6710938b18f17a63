#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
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
// The collision groups keep the two apart. Proxies that only queries look at (a body's own colliders,
// triggers) live in a world of their own that never looks for pairs: a crowd moves thousands of them each
// step, and the dynamics' broadphase would test each move against its neighbours for nothing.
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
bool ForQueriesOnly(int group) { return group == GroupAttached || group == GroupTrigger; }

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
    // Bullet works out a shape's contact threshold from its bounding sphere, anew each time it is asked;
    // trigger tests ask for it pair by pair, so it is kept with the shape.
    float breakingThreshold = 0.0f;
    glm::vec3 center{0.0f};  // the pose the Bullet object was given
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool posed = false;
    int group = 0;  // 0 while not in the Bullet world
    bool trigger = false;
    BodyEntry* body = nullptr;  // the body it belongs to, as of the last full sync
    // What carries the collider around (its body, or the character controller it is or sits under), or
    // none. Only a moving collider sets a trigger off, and never one of its own mover's.
    const void* mover = nullptr;
    // Whether it moves as far as triggers go: a rigid body's collider or a character controller's own
    // capsule. Another collider on a controller's object is static, as in the mainstream engines: a
    // controller's pick-up sphere meets rigid bodies, not the static volumes its capsule already meets.
    bool moving = false;
    bool warnedMesh = false;
    // Its layer's bit and the layers that layer meets, as of the last sync; the Bullet object and its
    // shape carry them too (user indexes), for the dynamics' pair filter.
    uint32_t layers = 0;
    uint32_t meets = 0;
    // Its Bullet object's box with Bullet's own contact slack around it, as of its last move: two boxes
    // apart mean nothing there can touch.
    btVector3 boundsMin{0.0f, 0.0f, 0.0f};
    btVector3 boundsMax{0.0f, 0.0f, 0.0f};
    // Moved since the query broadphase last placed it (for the proxies only queries see).
    bool queryBoundsStale = false;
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
    std::vector<ColliderEntry*> members;  // its colliders in creation order, as of the last sync
    bool kinematic = false;
    float mass = 0.0f;
    // The layers of its solid colliders together, and those they meet: the body meets a collider when
    // one of its own does.
    uint32_t layers = 0;
    uint32_t meets = 0;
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
    uint64_t seenStep = 0;  // the last step that found the pair overlapping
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

// The overlaps reported as entered, by pair. A busy step looks every overlapping pair up several times,
// so the table is flat (open addressing, linear probing): no allocation and few cache lines per lookup.
// Its order means nothing; whoever needs creation order sorts by key.
class PairTable {
public:
    PairState* Find(const PairKey& key) {
        const size_t at = Locate(key);
        return at == NotFound ? nullptr : &_slots[at].state;
    }
    bool Contains(const PairKey& key) const { return Locate(key) != NotFound; }
    // The key must not be in the table yet.
    void Insert(const PairKey& key, const PairState& state) {
        if ((_count + 1) * 2 > _slots.size()) Grow();
        size_t at = Home(key);
        while (_slots[at].used) at = Next(at);
        _slots[at] = {key, state, true};
        ++_count;
    }
    // Removes the pair and hands back its state.
    std::optional<PairState> Take(const PairKey& key) {
        const size_t at = Locate(key);
        if (at == NotFound) return std::nullopt;
        PairState state = _slots[at].state;
        EraseAt(at);
        return state;
    }
    template <class F> void ForEach(F&& visit) const {
        for (const Slot& slot : _slots)
            if (slot.used) visit(slot.key, slot.state);
    }
    void Clear() {
        _slots.clear();
        _count = 0;
    }

private:
    struct Slot {
        PairKey key;
        PairState state;
        bool used = false;
    };
    static constexpr size_t NotFound = ~size_t(0);

    size_t Home(const PairKey& key) const {
        uint64_t h = key.first * 0x9E3779B97F4A7C15ull ^ key.second;
        h ^= h >> 32;
        h *= 0xD6E8FEB86659FD93ull;
        h ^= h >> 32;
        return size_t(h) & (_slots.size() - 1);
    }
    size_t Next(size_t at) const { return (at + 1) & (_slots.size() - 1); }
    size_t Locate(const PairKey& key) const {
        if (_slots.empty()) return NotFound;
        for (size_t at = Home(key); _slots[at].used; at = Next(at))
            if (_slots[at].key == key) return at;
        return NotFound;
    }
    // Shifts the pairs that follow back into the hole, so that no probe sequence is broken by it.
    void EraseAt(size_t hole) {
        for (size_t at = Next(hole); _slots[at].used; at = Next(at)) {
            const size_t home = Home(_slots[at].key);
            if (((at - home) & (_slots.size() - 1)) >= ((at - hole) & (_slots.size() - 1))) {
                _slots[hole] = _slots[at];
                hole = at;
            }
        }
        _slots[hole].used = false;
        --_count;
    }
    void Grow() {
        std::vector<Slot> old = std::move(_slots);
        _slots.assign(std::max<size_t>(64, old.size() * 2), Slot{});
        _count = 0;
        for (const Slot& slot : old)
            if (slot.used) Insert(slot.key, slot.state);
    }

    std::vector<Slot> _slots;  // a power of two long
    size_t _count = 0;
};

// Whether something of the layers `layers` meets something that meets `meets` (both as Bullet's user
// indexes; an object or shape that was never given its layers has all bits set and meets everything).
bool Meet(int layers, int meets) { return (uint32_t(layers) & uint32_t(meets)) != 0; }

// Pairs in which neither side is dynamic (kinematic or static against kinematic or static) push nothing,
// so the dynamics never keep them. Dropping them changes the manifolds each island sorts, and Bullet's
// sort there is not stable: exact outcomes differ from a world that keeps them, yet stay the same from run
// to run. A body that turns kinematic or dynamic rejoins the broadphase, so its pairs are judged afresh.
class DynamicsFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) || !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
            return false;
        const auto* objectA = static_cast<const btCollisionObject*>(a->m_clientObject);
        const auto* objectB = static_cast<const btCollisionObject*>(b->m_clientObject);
        if (!Meet(objectA->getUserIndex(), objectB->getUserIndex2())) return false;
        return !objectA->isStaticOrKinematicObject() || !objectB->isStaticOrKinematicObject();
    }
};

// Within a body's compound, each of its colliders meets only the layers its own layer meets.
bool ChildShapesMeet(const btCollisionShape* a, const btCollisionShape* b) {
    return Meet(a->getUserIndex(), b->getUserIndex2());
}

// A trigger's test when a side is not convex: Bullet's closest-point algorithm for the two shapes. Such
// an algorithm is bound to the objects and shapes it was made for, so it is kept for as long as the pair
// is tested step after step, and made anew for another object or shape.
struct MeshTest {
    btCollisionAlgorithm* algorithm = nullptr;
    const btCollisionObject* first = nullptr;
    const btCollisionObject* second = nullptr;
    const btCollisionShape* firstShape = nullptr;
    const btCollisionShape* secondShape = nullptr;
    uint64_t testedStep = 0;
};

// What the sweep reads of a collider, side by side in memory: a crowd has hundreds of colliders within
// reach of each other along the axis, and the sweep looks at each of them from each of the others.
// The bands across the sweep axis that a box covers, from `first` to `last`.
struct BandSpan {
    int32_t first, last;
};

struct SweepBox {
    float from, to;  // along the sweep axis
    btVector3 min, max;
    const void* mover;
    bool moving;
    uint32_t layers, meets;
    bool trigger;
    int32_t firstBand;  // the first band across the axis that it covers
    ColliderEntry* entry;
};

class World {
public:
    btCollisionWorld& WorldOf(int group) { return ForQueriesOnly(group) ? queries : dynamics; }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &configuration};
    // The proxies only queries see: their broadphase keeps its tree and never a pair.
    btNullPairCache noPairs;
    btDbvtBroadphase queryBroadphase{&noPairs};
    btCollisionWorld queries{&dispatcher, &queryBroadphase, &configuration};
    // The trigger tests have a dispatcher of their own for their algorithms and manifolds.
    btCollisionDispatcher testDispatcher{&configuration};
    // By the tested collider's creation index, then the other's.
    std::map<std::pair<uint64_t, uint64_t>, MeshTest> meshTests;
    // The sweep's bands and boxes, kept to spare allocations a step.
    std::vector<SweepBox> sweep;
    std::vector<BandSpan> sweepSpans;
    std::vector<uint32_t> sweepStarts;
    std::vector<uint32_t> sweepFill;
    // Query-only proxies moved since the last query: a crowd moves thousands of them each step, and only
    // a query needs their place in the query broadphase, so they are placed there when one comes.
    std::vector<ColliderEntry*> staleQueryProxies;
    DynamicsFilter dynamicsFilter;
    // Tests of two convex shapes keep nothing of a pair between calls, so one algorithm per ordered pair of
    // shape types serves every such pair, with one scratch manifold re-aimed at the pair before each test.
    std::map<std::pair<int, int>, btCollisionAlgorithm*> convexTests;
    btPersistentManifold* scratch = nullptr;

    std::vector<std::unique_ptr<ColliderEntry>> colliders;  // by creation index
    std::vector<std::unique_ptr<BodyEntry>> bodies;         // in joining order
    PairTable pairs;                                        // overlaps reported as entered
    uint32_t nextEpoch = 0;
    uint64_t steps = 0;
    // Each collider's body and mover come from its ancestors' components: they are worked out again
    // only after a body or collider joined or left, or an object left its parent.
    uint64_t membership = 1;
    uint64_t placedMembership = 0;
    uint64_t placedHierarchy = 0;
    bool stepping = false;

    World() {
        dynamics.setGravity(ToBt(Physics::gravity));
        queryBroadphase.m_deferedcollide = true;
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&dynamicsFilter);
        gCompoundChildShapePairCallback = ChildShapesMeet;
        gCompoundCompoundChildShapePairCallback = ChildShapesMeet;
    }
    void Free(btCollisionAlgorithm* algorithm) {
        if (!algorithm) return;
        algorithm->~btCollisionAlgorithm();
        testDispatcher.freeCollisionAlgorithm(algorithm);
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    // Bullet objects must leave the world before they go.
    ~World() {
        for (auto& e : colliders) {
            if (e->group) WorldOf(e->group).removeCollisionObject(e->object.get());
            PhysicsWorld::EntrySlot(*e->collider) = nullptr;
        }
        for (auto& b : bodies) {
            dynamics.removeRigidBody(b->body.get());
            PhysicsWorld::EntrySlot(*b->rigidbody) = nullptr;
        }
        for (auto& [types, algorithm] : convexTests) Free(algorithm);
        for (auto& [key, test] : meshTests) Free(test.algorithm);
        if (scratch) testDispatcher.releaseManifold(scratch);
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

void PlaceMover(ColliderEntry& e) {
    e.moving = e.body || e.isController;
    if (e.body) {
        e.mover = e.body;
        return;
    }
    auto* controller = e.collider->GetComponentInParent<CharacterController>();
    e.mover = controller && controller->isActiveAndEnabled() ? controller : nullptr;
}

void PlaceBounds(ColliderEntry& e) {
    e.object->getCollisionShape()->getAabb(e.object->getWorldTransform(), e.boundsMin, e.boundsMax);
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
        e.breakingThreshold = e.shape->getContactBreakingThreshold(gContactBreakingThreshold);
        object.setCollisionShape(e.shape.get());
        rebuilt = true;
    }
    e.trigger = !e.isController && e.collider->isTrigger;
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
    if (moved) {
        if (e.group == GroupStatic) WakeBodiesAround(w, object);
        object.setWorldTransform(PoseOf(s.center, s.rotation));
        e.center = s.center;
        e.rotation = s.rotation;
        e.posed = true;
    }

    if (group != e.group || rebuilt || (relayered && !ForQueriesOnly(group))) {
        if (e.group) w.WorldOf(e.group).removeCollisionObject(&object);
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (group == GroupTrigger || group == GroupAttached) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        object.setCollisionFlags(flags);
        w.WorldOf(group).addCollisionObject(&object, group, MaskOf(group));
        e.group = group;
        PlaceBounds(e);
    } else if (moved) {
        if (!ForQueriesOnly(e.group)) w.WorldOf(e.group).updateSingleAabb(&object);
        else if (!e.queryBoundsStale) {
            e.queryBoundsStale = true;
            w.staleQueryProxies.push_back(&e);
        }
        PlaceBounds(e);
    }
    if (moved && e.group == GroupStatic) WakeBodiesAround(w, object);
}

void SyncColliders(World& w) {
    for (auto& e : w.colliders) SyncCollider(w, *e);
}

void PlaceStaleQueryProxies(World& w) {
    for (ColliderEntry* e : w.staleQueryProxies) {
        if (ForQueriesOnly(e->group)) w.queries.updateSingleAabb(e->object.get());
        e->queryBoundsStale = false;
    }
    w.staleQueryProxies.clear();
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

// Whether the collider is one of the shapes of its body's compound.
bool IsSolidChild(ColliderEntry& e, bool kinematic) {
    if (e.trigger || e.isController) return false;
    if (!kinematic && e.key.kind == WorldShape::Kind::Mesh) {
        if (!e.warnedMesh)
            Log::Warning("mesh collider on '{}' is left out of its dynamic rigid body", e.collider->gameObject().name);
        e.warnedMesh = true;
        return false;
    }
    return true;
}

// Which colliders make up each body, found once for all bodies rather than once per body.
void GroupMembers(World& w) {
    for (auto& b : w.bodies) b->members.clear();
    for (auto& e : w.colliders)
        if (e->body) e->body->members.push_back(e.get());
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
                   SameTransform(child.local, toBody * e->object->getWorldTransform());
        }
        ++count;
    }
    if (!same || count != b.children.size() || layers != b.layers || meets != b.meets) {
        std::vector<BodyEntry::Child> children;
        std::vector<std::shared_ptr<btCollisionShape>> shapes;
        for (ColliderEntry* e : b.members) {
            if (!IsSolidChild(*e, kinematic)) continue;
            children.push_back({e->index, e->shape.get(), toBody * e->object->getWorldTransform()});
            shapes.push_back(e->shape);
        }
        RebuildBody(w, b, std::move(children), std::move(shapes), kinematic, mass, layers, meets);
    }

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

bool PlacementsCurrent(const World& w) {
    return w.placedMembership == w.membership && w.placedHierarchy == Lifecycle::HierarchyVersion();
}

void SyncAll(World& w) {
    w.dynamics.setGravity(ToBt(Physics::gravity));
    if (!PlacementsCurrent(w)) {
        for (auto& e : w.colliders) {
            e->body = BodyOf(*e->collider);
            PlaceMover(*e);
        }
        GroupMembers(w);
        w.placedMembership = w.membership;
        w.placedHierarchy = Lifecycle::HierarchyVersion();
    }
    for (auto& e : w.colliders) SyncCollider(w, *e);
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

// 4. Trigger overlaps: candidates from a sweep over the colliders' boxes, each confirmed exactly.

// Whether a closest-point algorithm found the shapes overlapping: touching is not overlapping, a contact
// must go below zero distance.
class OverlapResult final : public btManifoldResult {
public:
    using btManifoldResult::btManifoldResult;
    bool overlapping = false;

    void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
        overlapping = overlapping || depth < 0.0f;
    }
};

bool Run(World& w, btCollisionAlgorithm& algorithm, const btCollisionObjectWrapper& first,
         const btCollisionObjectWrapper& second) {
    OverlapResult result(&first, &second);
    algorithm.processCollision(&first, &second, w.dynamics.getDispatchInfo(), &result);
    return result.overlapping;
}

// One direction of a candidate's test, `a` first, as Bullet's contact test of `a` against the world runs it.
bool Overlapping(World& w, btCollisionAlgorithm*& algorithm, const btCollisionObject& a, const btCollisionObject& b) {
    const btCollisionObjectWrapper first(nullptr, a.getCollisionShape(), &a, a.getWorldTransform(), -1, -1);
    const btCollisionObjectWrapper second(nullptr, b.getCollisionShape(), &b, b.getWorldTransform(), -1, -1);
    if (!algorithm) algorithm = w.testDispatcher.findAlgorithm(&first, &second, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
    return algorithm && Run(w, *algorithm, first, second);
}

// The same for two convex shapes, on the shared algorithm of their types. The scratch manifold takes the
// pair's objects and the contact threshold a manifold of their own would have, which the test reads.
bool OverlappingConvex(World& w, const ColliderEntry& tested, const ColliderEntry& against) {
    const btCollisionObject& a = *tested.object;
    const btCollisionObject& b = *against.object;
    if (!w.scratch) w.scratch = w.testDispatcher.getNewManifold(&a, &b);
    const btCollisionShape& shapeA = *a.getCollisionShape();
    const btCollisionShape& shapeB = *b.getCollisionShape();
    w.scratch->setBodies(&a, &b);
    w.scratch->setContactBreakingThreshold(std::min(tested.breakingThreshold, against.breakingThreshold));
    w.scratch->setContactProcessingThreshold(std::min(a.getContactProcessingThreshold(), b.getContactProcessingThreshold()));
    const btCollisionObjectWrapper first(nullptr, &shapeA, &a, a.getWorldTransform(), -1, -1);
    const btCollisionObjectWrapper second(nullptr, &shapeB, &b, b.getWorldTransform(), -1, -1);
    btCollisionAlgorithm*& algorithm = w.convexTests[{shapeA.getShapeType(), shapeB.getShapeType()}];
    if (!algorithm) algorithm = w.testDispatcher.findAlgorithm(&first, &second, w.scratch, BT_CLOSEST_POINT_ALGORITHMS);
    return algorithm && Run(w, *algorithm, first, second);
}

// The same for a pair with a side that is not convex, on the algorithm the pair keeps.
bool OverlappingMesh(World& w, const btCollisionObject& a, uint64_t indexA, const btCollisionObject& b, uint64_t indexB) {
    MeshTest& test = w.meshTests[{indexA, indexB}];
    if (test.first != &a || test.second != &b || test.firstShape != a.getCollisionShape() ||
        test.secondShape != b.getCollisionShape()) {
        w.Free(test.algorithm);
        test = {nullptr, &a, &b, a.getCollisionShape(), b.getCollisionShape(), 0};
    }
    test.testedStep = w.steps;
    return Overlapping(w, test.algorithm, a, b);
}

// A candidate overlaps when a trigger's test finds the other collider inside it; two triggers are each
// tested against the other.
bool Overlapping(World& w, ColliderEntry& e0, ColliderEntry& e1) {
    ColliderEntry& trigger = e0.trigger ? e0 : e1;
    ColliderEntry& other = e0.trigger ? e1 : e0;
    if (trigger.object->getCollisionShape()->isConvex() && other.object->getCollisionShape()->isConvex()) {
        if (OverlappingConvex(w, trigger, other)) return true;
        return other.trigger && OverlappingConvex(w, other, trigger);
    }
    if (OverlappingMesh(w, *trigger.object, trigger.index, *other.object, other.index)) return true;
    return other.trigger && OverlappingMesh(w, *other.object, other.index, *trigger.object, trigger.index);
}

struct Overlap {
    PairKey key;
    ColliderEntry* a;  // the lower creation index
    ColliderEntry* b;
};

// The ground axis along which the colliders' boxes spread out most, so the sweep meets fewest of them.
int SweepAxis(const World& w) {
    double sum[2] = {0.0, 0.0};
    double squares[2] = {0.0, 0.0};
    for (const auto& e : w.colliders)
        for (int k = 0; k < 2; ++k) {
            const double center = 0.5 * double(e->boundsMin[k * 2] + e->boundsMax[k * 2]);
            sum[k] += center;
            squares[k] += center * center;
        }
    const double n = double(std::max<size_t>(w.colliders.size(), 1));
    const double spreadX = squares[0] / n - (sum[0] / n) * (sum[0] / n);
    const double spreadZ = squares[1] / n - (sum[1] / n) * (sum[1] / n);
    return spreadX >= spreadZ ? 0 : 2;
}

// The overlapping pairs of this step, in key order. The ground is cut into bands across the sweep axis,
// a couple of boxes wide; each box goes into the bands it covers, and within a band, sorted by where the
// boxes begin along the axis, each needs only look ahead at those that begin before it ends. A pair is
// found in the first band the two share. A crowd then meets only its near neighbours, however many there
// are; most colliders move every step, so finding the pairs afresh costs less than keeping them.
std::vector<Overlap> CurrentOverlaps(World& w) {
    const int axis = SweepAxis(w);
    const int across = axis == 0 ? 2 : 0;
    constexpr int32_t MaxBands = 256;
    float low = std::numeric_limits<float>::max(), high = std::numeric_limits<float>::lowest();
    double extents = 0.0;
    for (const auto& e : w.colliders) {
        low = std::min(low, float(e->boundsMin[across]));
        high = std::max(high, float(e->boundsMax[across]));
        extents += double(e->boundsMax[across] - e->boundsMin[across]);
    }
    const float mean = w.colliders.empty() ? 1.0f : float(extents / double(w.colliders.size()));
    const float width = std::max({2.0f * mean, (high - low) / float(MaxBands), 1e-3f});
    const int32_t bands = std::clamp(int32_t((high - low) / width) + 1, 1, MaxBands);
    auto bandOf = [&](float at) { return std::clamp(int32_t((at - low) / width), 0, bands - 1); };

    // Counting sort of the boxes into their bands: the band starts, then each band's boxes.
    std::vector<SweepBox>& sweep = w.sweep;
    std::vector<BandSpan>& spans = w.sweepSpans;
    std::vector<uint32_t>& starts = w.sweepStarts;
    sweep.clear();
    spans.clear();
    starts.assign(size_t(bands) + 1, 0);
    for (const auto& e : w.colliders) {
        const BandSpan span{bandOf(e->boundsMin[across]), bandOf(e->boundsMax[across])};
        spans.push_back(span);
        for (int32_t band = span.first; band <= span.last; ++band) ++starts[size_t(band) + 1];
    }
    for (int32_t band = 0; band < bands; ++band) starts[size_t(band) + 1] += starts[size_t(band)];
    sweep.resize(starts.back());
    std::vector<uint32_t>& fill = w.sweepFill;
    fill.assign(starts.begin(), starts.end() - 1);
    for (size_t i = 0; i < w.colliders.size(); ++i) {
        ColliderEntry* e = w.colliders[i].get();
        const SweepBox box{e->boundsMin[axis], e->boundsMax[axis], e->boundsMin, e->boundsMax, e->mover, e->moving,
                           e->layers, e->meets, e->trigger, spans[i].first, e};
        for (int32_t band = spans[i].first; band <= spans[i].last; ++band) sweep[fill[size_t(band)]++] = box;
    }

    std::vector<Overlap> now;
    for (int32_t band = 0; band < bands; ++band) {
        const auto first = sweep.begin() + std::ptrdiff_t(starts[size_t(band)]);
        const auto last = sweep.begin() + std::ptrdiff_t(starts[size_t(band) + 1]);
        std::sort(first, last, [](const SweepBox& x, const SweepBox& y) {
            return x.from != y.from ? x.from < y.from : x.entry->index < y.entry->index;
        });
        for (auto a = first; a != last; ++a)
            for (auto b = a + 1; b != last && b->from <= a->to; ++b) {
                if (std::max(a->firstBand, b->firstBand) != band) continue;  // found in an earlier band
                // A trigger on one side, and only a moving collider sets a trigger off, never one moved by
                // the trigger's own mover; layers that do not meet never make a pair.
                if (!(a->trigger || b->trigger) || !(a->moving || b->moving) || a->mover == b->mover ||
                    !(a->layers & b->meets))
                    continue;
                if (!TestAabbAgainstAabb2(a->min, a->max, b->min, b->max) || !Overlapping(w, *a->entry, *b->entry))
                    continue;
                if (a->entry->index < b->entry->index) now.push_back({{a->entry->index, b->entry->index}, a->entry, b->entry});
                else now.push_back({{b->entry->index, a->entry->index}, b->entry, a->entry});
            }
    }
    std::sort(now.begin(), now.end(), [](const Overlap& x, const Overlap& y) { return x.key < y.key; });
    // A pair no longer tested has no use for its algorithm.
    std::erase_if(w.meshTests, [&w](auto& entry) {
        if (entry.second.testedStep == w.steps) return false;
        w.Free(entry.second.algorithm);
        return true;
    });
    return now;
}

bool StillIn(const Ref<Collider>& collider, uint32_t epoch) {
    Collider* c = collider.Get();
    return c && PhysicsWorld::EntrySlot(*c) && PhysicsWorld::EntrySlot(*c)->epoch == epoch;
}

// An object's components as a round of callbacks starts, so that components added or removed by the
// callbacks do not upset the round. Most objects have a handful: those are kept without allocating.
class ComponentSnapshot {
public:
    explicit ComponentSnapshot(const GameObject& object) {
        const auto& components = object.components();
        _size = components.size();
        Ref<Component>* out = _inline.data();
        if (_size > _inline.size()) {
            _spill.resize(_size);
            out = _spill.data();
        }
        for (size_t i = 0; i < _size; ++i) out[i] = Ref<Component>(components[i].get());
    }
    const Ref<Component>* begin() const { return _size > _inline.size() ? _spill.data() : _inline.data(); }
    const Ref<Component>* end() const { return begin() + _size; }

private:
    std::array<Ref<Component>, 16> _inline;
    std::vector<Ref<Component>> _spill;
    size_t _size = 0;
};

uint8_t HookOf(TriggerPhase phase) {
    switch (phase) {
        case TriggerPhase::Enter: return HearsTriggerEnter;
        case TriggerPhase::Stay: return HearsTriggerStay;
        case TriggerPhase::Exit: return HearsTriggerExit;
    }
    return TriggerHooksAll;
}

bool AnyHears(const GameObject& object, uint8_t hook) {
    for (const auto& component : object.components())
        if (component->triggerHooks() & hook) return true;
    return false;
}

// The objects that hear about `self`'s overlaps: its own, and its rigid body's when that is an ancestor.
void Notify(Collider& self, const Ref<Collider>& other, TriggerPhase phase) {
    const uint8_t hook = HookOf(phase);
    std::array<Ref<GameObject>, 2> receivers{Ref<GameObject>(self.gameObject()), Ref<GameObject>()};
    if (Rigidbody* rb = self.attachedRigidbody(); rb && &rb->gameObject() != &self.gameObject())
        receivers[1] = Ref<GameObject>(rb->gameObject());
    for (const Ref<GameObject>& receiver : receivers) {
        GameObject* object = receiver.Get();
        if (!object || !Lifecycle::IsLive(*object) || object->scene() != SceneManager::ActiveScene()) continue;
        // Most objects in a crowd have no use for most overlaps: no snapshot, no calls.
        if (!AnyHears(*object, hook)) continue;
        for (const Ref<Component>& ref : ComponentSnapshot(*object)) {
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
                if (const std::optional<PairState> state = w.pairs.Take(ev.key)) DeliverExit(*state);
                break;
            }
            case TriggerPhase::Enter: {
                if (!StillIn(ev.a, ev.epochA) || !StillIn(ev.b, ev.epochB) || w.pairs.Contains(ev.key)) break;
                w.pairs.Insert(ev.key, PairState{ev.a, ev.b, true, false});
                Notify(*ev.a, ev.b, TriggerPhase::Enter);
                PairState* state = w.pairs.Find(ev.key);
                if (!state || !ev.a || !ev.b) break;
                state->toldB = true;
                Notify(*ev.b, ev.a, TriggerPhase::Enter);
                break;
            }
            case TriggerPhase::Stay: {
                if (!w.pairs.Contains(ev.key) || !ev.a || !ev.b) break;
                Notify(*ev.a, ev.b, TriggerPhase::Stay);
                if (!w.pairs.Contains(ev.key) || !ev.a || !ev.b) break;
                Notify(*ev.b, ev.a, TriggerPhase::Stay);
                break;
            }
        }
    }
}

// Exits first, then enters and stays, each in key (creation) order.
std::vector<TriggerEvent> TriggerEvents(World& w) {
    const uint64_t step = ++w.steps;
    const std::vector<Overlap> now = CurrentOverlaps(w);
    std::vector<bool> staying(now.size(), false);
    for (size_t i = 0; i < now.size(); ++i)
        if (PairState* state = w.pairs.Find(now[i].key)) {
            state->seenStep = step;
            staying[i] = true;
        }
    std::vector<TriggerEvent> events;
    w.pairs.ForEach([&](const PairKey& key, const PairState& state) {
        if (state.seenStep != step) events.push_back({TriggerPhase::Exit, key, state.a, state.b});
    });
    std::sort(events.begin(), events.end(), [](const TriggerEvent& x, const TriggerEvent& y) { return x.key < y.key; });
    events.reserve(events.size() + now.size());
    for (size_t i = 0; i < now.size(); ++i) {
        const Overlap& o = now[i];
        events.push_back({staying[i] ? TriggerPhase::Stay : TriggerPhase::Enter, o.key, Ref<Collider>(o.a->collider),
                          Ref<Collider>(o.b->collider), o.a->epoch, o.b->epoch});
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

bool PhysicsWorld::KnownBody(const Collider& collider, Rigidbody*& body) {
    const World* w = Existing();
    if (!w || !collider._entry || !PlacementsCurrent(*w)) return false;
    body = collider._entry->body ? collider._entry->body->rigidbody : nullptr;
    return true;
}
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
    PlaceMover(e);
    auto at = std::lower_bound(w->colliders.begin(), w->colliders.end(), e.index,
                               [](const auto& p, uint64_t index) { return p->index < index; });
    w->colliders.insert(at, std::move(entry));
    collider._entry = &e;
    ++w->membership;
    SyncCollider(*w, e);
}

namespace {

// Takes the collider out of the world; returns the overlaps it was part of.
std::vector<PairState> Detach(World& w, Collider& collider) {
    ColliderEntry* e = PhysicsWorld::EntrySlot(collider);
    PhysicsWorld::EntrySlot(collider) = nullptr;
    std::erase_if(w.meshTests, [&w, e](auto& entry) {
        if (entry.first.first != e->index && entry.first.second != e->index) return false;
        w.Free(entry.second.algorithm);
        return true;
    });
    if (e->group) {
        if (e->group != GroupTrigger) WakeBodiesAround(w, *e->object);
        w.WorldOf(e->group).removeCollisionObject(e->object.get());
    }
    const uint64_t index = e->index;
    if (e->queryBoundsStale) std::erase(w.staleQueryProxies, e);
    ++w.membership;
    std::erase_if(w.colliders, [e](const auto& p) { return p.get() == e; });
    std::vector<PairKey> keys;
    w.pairs.ForEach([&](const PairKey& key, const PairState&) {
        if (key.first == index || key.second == index) keys.push_back(key);
    });
    std::sort(keys.begin(), keys.end());
    std::vector<PairState> ended;
    for (const PairKey& key : keys) ended.push_back(*w.pairs.Take(key));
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
    ++w->membership;
    // Only colliders on the body's object and below can be its own; a scene of thousands of bodies would
    // otherwise pay for every collider with every body that joins.
    for (Collider* collider : rigidbody.gameObject().GetComponentsInChildren<Collider>(true)) {
        ColliderEntry* e = EntrySlot(*collider);
        if (!e || BodyOf(*collider) != &b) continue;
        if (e->body) std::erase(e->body->members, e);  // a body further up had it until now
        e->body = &b;
        b.members.push_back(e);
    }
    std::sort(b.members.begin(), b.members.end(), [](const ColliderEntry* x, const ColliderEntry* y) { return x->index < y->index; });
    SyncBody(*w, b);
    for (ColliderEntry* e : b.members) SyncCollider(*w, *e);
}

void PhysicsWorld::Remove(Rigidbody& rigidbody) {
    World* w = Existing();
    if (!w || !rigidbody._entry) return;
    BodyEntry* b = rigidbody._entry;
    rigidbody._entry = nullptr;
    ++w->membership;
    w->dynamics.removeRigidBody(b->body.get());
    for (auto& e : w->colliders)
        if (e->body == b) {
            e->body = nullptr;
            PlaceMover(*e);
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
    World* w = Existing();
    if (!w) return;
    fw::SyncColliders(*w);
    PlaceStaleQueryProxies(*w);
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
    // The callback carries the nearest hit so far from one world into the other.
    w->dynamics.rayTest(ToBt(from), ToBt(to), callback);
    w->queries.rayTest(ToBt(from), ToBt(to), callback);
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
    w->queries.convexSweepTest(cast.get(), PoseOf(from, shape.rotation), PoseOf(to, shape.rotation), callback, 0.0f);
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
    w->queries.contactTest(&probe, contacts);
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
    // The query tree is never asked for pairs, which is when a broadphase keeps its tree in shape.
    btDbvt& moving = w->queryBroadphase.m_sets[0];
    moving.optimizeIncremental(1 + moving.m_leaves / 100);
    WriteBack(*w);
    fw::SyncColliders(*w);
    Deliver(*w, TriggerEvents(*w));
    w->stepping = false;
    ReleaseIfEmpty();
}

void PhysicsWorld::ResetTriggers() {
    if (World* w = Existing()) w->pairs.Clear();
}

namespace {
const EngineHookRegistrar physicsStep(Stage::Physics, 0, [] { PhysicsWorld::FixedStep(Time::fixedDeltaTime()); });
}  // namespace

}  // namespace fw
