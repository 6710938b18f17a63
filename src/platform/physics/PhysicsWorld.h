#pragma once
// Engine-internal: the one Bullet world behind the physics components and the Physics queries. Nothing
// here names a Bullet type; the Bullet objects live behind opaque entries (PhysicsWorldInternal.h has
// them, and the files of the world's concerns).

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/object/Layers.h"
#include "platform/physics/WorldShape.h"

namespace fw {

class Collider;
class GameObject;
namespace physics {
struct BodyEntry;
struct ColliderEntry;
}  // namespace physics
class Rigidbody;
enum class ForceMode : int32_t;

// Which colliders a query sees.
struct QueryFilter {
    int32_t layerMask = Layers::AllMask;
    bool hitTriggers = false;
    // Colliders on this object and its descendants are left out (a character controller's own).
    const GameObject* ignoreHierarchy = nullptr;
};

struct QueryHit {
    Collider* collider = nullptr;
    float distance = 0.0f;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // out of the surface hit, towards the caster
};

// How far a shape sinks into one collider, and the way out.
struct Penetration {
    Collider* collider = nullptr;
    glm::vec3 normal{0.0f};  // unit direction that takes the shape out
    float depth = 0.0f;      // positive
};

class PhysicsWorld {
public:
    // membership: components join in OnEnable and leave in OnDisable (or their destructor)
    static void Add(Collider& collider);
    static void Remove(Collider& collider);
    // Leaves without exit callbacks: for a collider whose own destructor is running.
    static void RemoveSilently(Collider& collider);
    static void Add(Rigidbody& body);
    static void Remove(Rigidbody& body);

    // rigid body state; no-ops (zero) for a body outside the world
    static glm::vec3 Velocity(const Rigidbody& body);
    static void SetVelocity(Rigidbody& body, const glm::vec3& value);
    static glm::vec3 AngularVelocity(const Rigidbody& body);
    static void SetAngularVelocity(Rigidbody& body, const glm::vec3& value);
    static void AddForce(Rigidbody& body, const glm::vec3& force, ForceMode mode);
    static void Sleep(Rigidbody& body);
    static void WakeUp(Rigidbody& body);
    static bool IsSleeping(const Rigidbody& body);

    // queries; they see the world as of the last sync, so callers sync first (once for a batch)
    static void SyncColliders();
    // Hits along the segment, nearest first (only the nearest with `closestOnly`).
    static std::vector<QueryHit> Raycast(const glm::vec3& from, const glm::vec3& to, const QueryFilter& filter,
                                         bool closestOnly);
    // Hits of a sphere or capsule moved from `shape.center` to `to` (its rotation kept), nearest first.
    static std::vector<QueryHit> Sweep(const WorldShape& shape, const glm::vec3& to, const QueryFilter& filter,
                                       bool closestOnly);
    // Colliders that the shape overlaps, in creation order.
    static std::vector<Collider*> Overlap(const WorldShape& shape, const QueryFilter& filter);
    // The deepest penetration into each collider that the shape overlaps, in creation order.
    static std::vector<Penetration> Penetrations(const WorldShape& shape, const QueryFilter& filter);

    // One fixed step: sync, step, write back, trigger overlaps and their callbacks.
    static void FixedStep(float deltaSeconds);
    // Forgets the trigger state (tests).
    static void ResetTriggers();

    // The body a collider in the world belongs to, as the world last worked it out; false when that may
    // be out of date (a body or collider joined or left, or an object left its parent, since).
    static bool KnownBody(const Collider& collider, Rigidbody*& body);

    // The components' handles to their entries (the world's bookkeeping only).
    static physics::ColliderEntry*& EntrySlot(Collider& collider);
    static physics::BodyEntry*& EntrySlot(Rigidbody& body);
};

}  // namespace fw
