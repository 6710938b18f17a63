#pragma once
// Physics on Bullet: the folder's table of contents and the query facade.
//
//   Collider.h             base of the colliders: isTrigger, center, bounds, ClosestPoint
//   BoxCollider.h          box (size), SphereCollider.h (radius), CapsuleCollider.h (radius, height,
//   MeshCollider.h         direction), static triangle mesh (vertices, indices)
//   Rigidbody.h            dynamic or kinematic body: mass, gravity, drag, forces, constraints
//   CharacterController.h  upright capsule with collide-and-slide Move, step offset, grounded flag
//   Physics.h              gravity and the queries: rays, sphere casts, sphere overlaps
//   PhysicsWorld.h         engine-internal: the one Bullet world; PhysicsWorldInternal.h lists the files
//                          of its concerns (shapes, pair table, trigger tests, sweep, delivery, sync, queries)
//
// The world is one per process. Colliders and bodies join it when they are enabled on an active object
// and leave when disabled, deactivated or destroyed. Once per fixed step (the engine's Physics stage) it
// syncs the transforms, steps by 0.02 s, writes the dynamic bodies' poses back, works out the trigger
// overlaps and delivers the callbacks.
//
// Triggers: a pair of overlapping colliders reports when at least one of them is a trigger and at least
// one side moves (belongs to a Rigidbody, or is a CharacterController's own capsule: other colliders on
// a controller's object are static, and never meet their own controller). Each pair of colliders reports
// on its own. OnTriggerEnter on
// the first step of the overlap, OnTriggerStay on every later step, OnTriggerExit on the first step
// without it (at once when a collider leaves the world). Each side's callbacks go to every component of
// the collider's object, and of its rigid body's object when that is an ancestor, disabled behaviours
// included (a handler may re-enable its component), but not to objects that are inactive, being
// destroyed or outside the active scene. Exits come first, then enters and stays, each in the order in
// which the colliders were created, the lower one's side first.
//
// Layers: two colliders meet (touch, set a trigger off, stop a character controller) only when the
// collision matrix (Layers.h) lets their layers meet; for a rigid body, each of its colliders meets what
// its own layer meets. Pairs of layers that do not meet are never built.
//
// Queries see the transforms as they are at the moment of the call. Triggers are left out unless the
// query asks for them; a query sees the layers of its mask, whatever the matrix.

#include <cstdint>
#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "platform/object/Layers.h"

namespace fw {

class Collider;

enum class QueryTriggerInteraction : int32_t {
    UseGlobal = 0,  // the global default, which is Ignore
    Ignore = 1,
    Collide = 2,
};

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
};

class Physics {
public:
    static constexpr glm::vec3 DefaultGravity{0.0f, -9.81f, 0.0f};
    static inline glm::vec3 gravity = DefaultGravity;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // rays: `direction` need not be unit length; a zero direction finds nothing.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                        int32_t layerMask = Layers::AllMask,
                        QueryTriggerInteraction queryTriggers = QueryTriggerInteraction::Ignore);
    // Every collider the ray crosses, nearest first.
    static std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance = Infinity, int32_t layerMask = Layers::AllMask,
                                              QueryTriggerInteraction queryTriggers = QueryTriggerInteraction::Ignore);

    // sphere casts: the nearest collider that the moving sphere runs into; a collider the sphere
    // already overlaps at `origin` is not found.
    static bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                           RaycastHit& hit, int32_t layerMask = Layers::AllMask,
                           QueryTriggerInteraction queryTriggers = QueryTriggerInteraction::Ignore);
    // Every collider the sphere touches on its way, nearest first. Colliders it overlaps at `origin`
    // come first with distance 0, point (0, 0, 0) and the normal against `direction`.
    static std::vector<RaycastHit> SphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                                 float maxDistance = Infinity, int32_t layerMask = Layers::AllMask,
                                                 QueryTriggerInteraction queryTriggers = QueryTriggerInteraction::Ignore);

    // Colliders overlapping the sphere, in creation order.
    static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius,
                                                int32_t layerMask = Layers::AllMask,
                                                QueryTriggerInteraction queryTriggers = QueryTriggerInteraction::Ignore);

    // Pushes moved transforms and changed collider fields into the world now (queries do it themselves).
    static void SyncTransforms();
    // Gravity back to its default, every layer meeting every other, the trigger state forgotten (tests).
    static void Reset();
};

}  // namespace fw
