#pragma once
// The base of every collider: a shape on a scene object that takes part in physics while it is enabled
// and its object is active.
//
// A collider is static unless it belongs to a rigid body: a Rigidbody on its own object or on an
// ancestor (the nearest one) makes it part of that body's compound shape. A trigger collider is never
// solid; it reports overlaps (OnTriggerEnter / Stay / Exit) instead.
//
// The world reads the designer fields (`isTrigger`, `center`, the shape's sizes) and the transform,
// scale included, at every physics step and before every query, so changing any of them at run time
// takes effect from the next step or query; making a trigger solid ends its overlaps at that step.
// Disabling, deactivating or destroying a collider ends its overlaps at once: the exit callbacks run
// right away, while the collider can still be handed to them.

#include <cstdint>

#include <glm/glm.hpp>

#include "platform/object/Component.h"
#include "platform/object/TypeRegistry.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/WorldShape.h"

namespace fw {

class Rigidbody;
namespace physics {
struct ColliderEntry;
}

class Collider : public Behaviour {
public:
    bool isTrigger = false;
    glm::vec3 center{0.0f};  // in the object's local space

    ~Collider() override;

    // lifecycle
    void OnEnable() override;
    void OnDisable() override;

    // World-space axis-aligned box around the shape.
    Bounds bounds() const;
    // The point of the shape nearest to `point` (the point itself when it is inside).
    glm::vec3 ClosestPoint(const glm::vec3& point) const;
    // The body this collider belongs to: a Rigidbody on its object or the nearest ancestor; or none.
    Rigidbody* attachedRigidbody() const;

    // The shape as it stands in the world now.
    virtual WorldShape Shape() const = 0;

    // Creation order, the order in which overlaps are reported.
    uint64_t CreationIndex() const { return _creationIndex; }

    template <class T> static void Reflect(TypeBuilder<T>& type) {
        type.Field("isTrigger", &Collider::isTrigger).Field("center", &Collider::center);
    }

protected:
    Collider();

private:
    friend class PhysicsWorld;

    uint64_t _creationIndex = 0;
    physics::ColliderEntry* _entry = nullptr;  // owned by the physics world while the collider is in it
};

}  // namespace fw
