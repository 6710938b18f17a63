#pragma once
// Engine-internal, for the physics world's own files: its entries, its Bullet state and the steps it
// runs, one concern to a file:
//
//   ShapeCache.cpp       the Bullet shape of each collider, rebuilt when its description changes
//   PairTable.h          the trigger overlaps reported as entered, by pair
//   TriggerTests.cpp     the exact overlap tests and the Bullet algorithms they keep
//   TriggerSweep.cpp     the candidate pairs of a step, from a sweep over the colliders' boxes
//   TriggerDelivery.cpp  the enter, stay and exit callbacks of a step
//   BodySync.cpp         colliders and bodies synced from their components, poses written back
//   PhysicsQueries.cpp   rays, sweeps and overlaps
//   PhysicsWorld.cpp     the world itself, membership, body state, the fixed step
//
// Every collider has a Bullet object of its own (its proxy), posed from its transform; that is what
// queries and trigger tests look at, so a hit always names exactly one collider. A rigid body is one more
// Bullet object whose compound shape shares the shapes of its solid colliders; only the dynamics see it.
// The collision groups keep the two apart. Proxies that only queries look at (a body's own colliders,
// triggers) live in a world of their own that never looks for pairs: a crowd moves thousands of them each
// step, and the dynamics' broadphase would test each move against its neighbours for nothing. Such a
// proxy keeps a move in its entry, and its Bullet object takes the pose only when a query or an exact
// trigger test is about to look at it (PoseObject).

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/object/Object.h"
#include "platform/physics/PairTable.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WorldShape.h"

namespace fw::physics {

constexpr int GroupStatic = 1;      // solid collider of no body
constexpr int GroupBody = 2;        // a rigid body's compound
constexpr int GroupAttached = 4;    // solid collider of a body: queries only, the body collides for it
constexpr int GroupTrigger = 8;     // queries on request, trigger tests
constexpr int GroupController = 16; // a character controller's capsule: an obstacle to bodies
constexpr int GroupKinematic = 32;  // a kinematic body's compound: it meets only dynamic bodies

inline int MaskOf(int group) {
    // Proxies that only queries look at pair with nothing, so the broadphase keeps no pairs for them.
    return (group == GroupStatic || group == GroupController) ? GroupBody : 0;
}
inline bool ForQueriesOnly(int group) { return group == GroupAttached || group == GroupTrigger; }

inline btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform PoseOf(const glm::vec3& position, const glm::quat& rotation) {
    return btTransform(ToBt(glm::normalize(rotation)), ToBt(position));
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

// Bullet shapes for a collider's description: a convex one for a box, sphere or capsule (none for a
// mesh), or any, a mesh's included.
std::unique_ptr<btConvexShape> MakeConvex(const WorldShape& s);
std::shared_ptr<btCollisionShape> MakeShape(const WorldShape& s, const Collider& owner);

struct ColliderEntry {
    Collider* collider = nullptr;
    uint64_t index = 0;  // the collider's creation index
    bool isController = false;
    uint32_t epoch = 0;  // changes each time the collider joins the world
    std::unique_ptr<btCollisionObject> object;
    std::shared_ptr<btCollisionShape> shape;
    WorldShape::Kind kind = WorldShape::Kind::Box;  // of the shape, as its key has it
    // Bullet works out a shape's contact threshold from its bounding sphere, anew each time it is asked;
    // trigger tests ask for it pair by pair, so it is kept with the shape.
    float breakingThreshold = 0.0f;
    // Half the size of the shape's box about its origin, unturned, its margin included: a box or capsule
    // turns it with the pose, a ball's box stays as it is.
    btVector3 extent{0.0f, 0.0f, 0.0f};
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
    // Moved since its Bullet object was last posed (PoseObject), which only such a proxy waits for.
    bool poseStale = false;
    // The first step whose trigger tests see its present pose, shape and trigger flag. Loose items lie
    // still in the pads' volumes step after step: a pair of which neither side changed since its last
    // test keeps that test's answer.
    uint64_t changedStep = 0;
    // Read only when the collider's description changes: kept behind the fields each step reads, so
    // that a crowd's thousands of entries cost fewer cache lines a step.
    ShapeKey key;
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
    std::vector<ColliderEntry*> members;  // its colliders in creation order, as of the last sync
    bool kinematic = false;
    float mass = 0.0f;
    // The layers of its solid colliders together, and those they meet: the body meets a collider when
    // one of its own does.
    uint32_t layers = 0;
    uint32_t meets = 0;
    // The settings the Bullet body was last given, and whether it was given them since it was rebuilt:
    // a crowd's thousands of bodies would otherwise have a few cache lines each written every step.
    bool settingsApplied = false;
    glm::vec3 gravity{0.0f};
    float dampedDrag = 0.0f;  // Bullet's damping is worked out from these, a power each
    float dampedAngularDrag = 0.0f;
    RigidbodyConstraints constraints{};
    // The pose written to the transform after the last step; a different pose was set from outside.
    glm::vec3 writtenPosition{0.0f};
    glm::quat writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// Whether something of the layers `layers` meets something that meets `meets` (both as Bullet's user
// indexes; an object or shape that was never given its layers has all bits set and meets everything).
inline bool Meet(int layers, int meets) { return (uint32_t(layers) & uint32_t(meets)) != 0; }

// Pairs in which neither side is dynamic (kinematic or static against kinematic or static) push nothing,
// so the dynamics never keep them. Dropping them changes the manifolds each island sorts, and Bullet's
// sort there is not stable: exact outcomes differ from a world that keeps them, yet stay the same from run
// to run. A body that turns kinematic or dynamic rejoins the broadphase, so its pairs are judged afresh.
// The groups turn such pairs away before either object is read: a crowd's kinematic bodies overlap one
// another's boxes by the thousand, and each object read is a fetch from memory.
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
inline bool ChildShapesMeet(const btCollisionShape* a, const btCollisionShape* b) {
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

// The last exact test of a pair of convex colliders (such a test keeps nothing between calls, so its
// answer holds for as long as neither collider changes), for the colliders as they joined (epochs).
struct ConvexResult {
    uint32_t epochA = 0;  // the lower creation index
    uint32_t epochB = 0;
    uint64_t testedStep = 0;
    bool overlapping = false;
};
struct PairKeyHash {
    size_t operator()(const PairKey& key) const { return size_t(key.first * 0x9E3779B97F4A7C15ull ^ key.second); }
};

// The bands across the sweep axis that a box covers, from `first` to `last`.
struct BandSpan {
    int32_t first, last;
};

// What the sweep reads of a collider, side by side in memory: a crowd has hundreds of colliders within
// reach of each other, and the sweep looks at each of them from each of its neighbours.
struct SweepBox {
    float from, to;  // along the sweep axis
    btVector3 min, max;
    const void* mover;
    bool moving;
    uint32_t layers, meets;
    int32_t layer;  // Layers::Count for none
    bool trigger;
    int32_t firstBand;  // the first band across the axis that it covers
    ColliderEntry* entry;
};

// A collider's place in the sweep's order: by layer, then where its box begins along the axis, then by
// creation index.
struct SweepKey {
    int32_t layer;
    float from;
    uint64_t index;
    ColliderEntry* entry;
};

class World {
    // Bullet's pools of manifolds and algorithms are written through on creation, so every slot is
    // resident from the first step: its default of 4,096 each is 4 MB, for a world that seldom has a few
    // hundred contacts. One that needs more takes them from the heap, with the same results.
    static btDefaultCollisionConstructionInfo PoolSizes() {
        btDefaultCollisionConstructionInfo sizes;
        sizes.m_defaultMaxPersistentManifoldPoolSize = 1024;
        sizes.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
        return sizes;
    }

public:
    btCollisionWorld& WorldOf(int group) { return ForQueriesOnly(group) ? queries : dynamics; }

    btDefaultCollisionConfiguration configuration{PoolSizes()};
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
    // By pair, those tested in the last step.
    std::unordered_map<PairKey, ConvexResult, PairKeyHash> convexResults;
    // The sweep's bands and boxes, kept to spare allocations a step.
    std::vector<SweepBox> sweep;
    std::vector<BandSpan> sweepSpans;
    std::vector<uint32_t> sweepStarts;
    std::vector<uint32_t> sweepFill;
    std::vector<std::pair<std::vector<SweepBox>::iterator, std::vector<SweepBox>::iterator>> sweepLayers;
    // Every collider in the sweep's order as of the last step, along `sweepOrderAxis`, for the colliders
    // of `sweepOrderMembership`: a step moves each box a little, so the next order is sorted from it.
    std::vector<SweepKey> sweepOrder;
    int sweepOrderAxis = -1;
    uint64_t sweepOrderMembership = 0;
    // Query-only proxies moved since they were last placed: a crowd moves thousands of them each step,
    // and only a query needs their place in the query broadphase, so a query places those it can meet.
    std::vector<ColliderEntry*> staleQueryProxies;
    DynamicsFilter dynamicsFilter;
    // Tests of two convex shapes keep nothing of a pair between calls, so one algorithm per ordered pair of
    // shape types serves every such pair, with one scratch manifold re-aimed at the pair before each test.
    // By the first shape's type, then the second's; every convex type comes before the concave ones.
    static constexpr size_t ConvexTypes = CONCAVE_SHAPES_START_HERE;
    std::array<btCollisionAlgorithm*, ConvexTypes * ConvexTypes> convexTests{};
    btPersistentManifold* scratch = nullptr;

    std::vector<std::unique_ptr<ColliderEntry>> colliders;  // by creation index
    std::vector<std::unique_ptr<BodyEntry>> bodies;         // in joining order
    std::vector<ColliderEntry*> bodiless;                   // the colliders of no body, as of the last sync
    PairTable pairs;                                        // overlaps reported as entered
    uint32_t nextEpoch = 0;
    uint64_t steps = 0;
    // Each collider's body and mover come from its ancestors' components: they are worked out again
    // only after a body or collider joined or left, or an object left its parent.
    uint64_t membership = 1;
    uint64_t placedMembership = 0;
    uint64_t placedHierarchy = 0;
    bool stepping = false;
    glm::vec3 gravity = Physics::gravity;  // as the dynamics were last given it

    World() {
        dynamics.setGravity(ToBt(gravity));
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
        for (btCollisionAlgorithm* algorithm : convexTests) Free(algorithm);
        for (auto& [key, test] : meshTests) Free(test.algorithm);
        if (scratch) testDispatcher.releaseManifold(scratch);
    }
};

// The world while there is one (none before the first member joins, after the last leaves, and at
// process exit); Create makes it when needed.
World* Existing();
World* Create();
void ReleaseIfEmpty();

inline ColliderEntry* EntryOf(const btCollisionObject* object) {
    return static_cast<ColliderEntry*>(object->getUserPointer());
}

// BodySync.cpp
void WakeBodiesAround(World& w, const btCollisionObject& object);
BodyEntry* BodyOf(const Collider& collider);
void PlaceMover(ColliderEntry& e);
// Gives the Bullet object the pose its entry holds, if it is not posed yet: before anything reads it.
void PoseObject(ColliderEntry& e);
void SyncCollider(World& w, ColliderEntry& e);
void SyncColliders(World& w);
void SyncBody(World& w, BodyEntry& b);
bool PlacementsCurrent(const World& w);
void SyncAll(World& w);
void WriteBack(World& w);

// TriggerTests.cpp: whether a candidate pair overlaps, one of them a trigger.
bool Overlapping(World& w, ColliderEntry& e0, ColliderEntry& e1);

// TriggerSweep.cpp
struct TriggerOverlap {
    PairKey key;
    ColliderEntry* a;  // the lower creation index
    ColliderEntry* b;
};

std::vector<TriggerOverlap> CurrentOverlaps(World& w);

// TriggerDelivery.cpp
std::vector<TriggerEvent> TriggerEvents(World& w);
void Deliver(World& w, const std::vector<TriggerEvent>& events);
void DeliverExit(const PairState& state);

}  // namespace fw::physics
