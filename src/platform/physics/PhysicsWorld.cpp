#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "platform/object/GameObject.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorldInternal.h"
#include "platform/physics/Rigidbody.h"

namespace fw {
namespace physics {

// The world is made when the first collider or body joins and dropped when the last one leaves, so every
// scene starts from a fresh Bullet state and plays out the same whatever ran before it.
namespace {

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

}  // namespace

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

}  // namespace physics

using namespace physics;

// membership

physics::ColliderEntry*& PhysicsWorld::EntrySlot(Collider& collider) { return collider._entry; }

bool PhysicsWorld::KnownBody(const Collider& collider, Rigidbody*& body) {
    const World* w = Existing();
    if (!w || !collider._entry || !PlacementsCurrent(*w)) return false;
    body = collider._entry->body ? collider._entry->body->rigidbody : nullptr;
    return true;
}
physics::BodyEntry*& PhysicsWorld::EntrySlot(Rigidbody& body) { return body._entry; }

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
        PoseObject(*e);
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
    // A body released from kinematic in this same frame takes the push: it is made dynamic now rather
    // than at the next step's sync, which would drop the push.
    if (rb._entry && rb._entry->kinematic != rb.isKinematic)
        if (World* w = Existing()) SyncBody(*w, *rb._entry);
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
    Deliver(*w, TriggerEvents(*w));
    w->stepping = false;
    ReleaseIfEmpty();
}

void PhysicsWorld::ResetTriggers() {
    if (World* w = Existing()) w->pairs.Clear();
}

}  // namespace fw
