#pragma once
// A rigid body: makes its object (and the colliders on it and on its children without a body of their
// own) move under physics.
//
// A dynamic body writes its pose back to the transform after each physics step; moving the transform
// from outside (a tween, a teleport) places the body there at the next step, keeping its velocity.
// A kinematic body follows its transform and pushes dynamic bodies out of its way. The designer fields
// are read at every physics step. Operations on a body that is not in the world (its object inactive)
// do nothing.

#include <cstdint>

#include <glm/glm.hpp>

#include "platform/object/Component.h"
#include "platform/object/TypeRegistry.h"

namespace fw {

namespace physics {
struct BodyEntry;
}

enum class ForceMode : int32_t {
    Force = 0,           // mass × acceleration, applied over the next step
    Impulse = 1,         // mass × velocity change, at once
    VelocityChange = 2,  // velocity change, at once, whatever the mass
    Acceleration = 3,    // acceleration over the next step, whatever the mass
};

enum class RigidbodyConstraints : int32_t {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(int32_t(a) | int32_t(b));
}
constexpr bool HasAny(RigidbodyConstraints value, RigidbodyConstraints flags) {
    return (int32_t(value) & int32_t(flags)) != 0;
}

class Rigidbody final : public Component {
public:
    float mass = 1.0f;
    bool isKinematic = false;
    bool useGravity = true;
    float drag = 0.0f;           // linear: the velocity loses drag × dt of itself per step
    float angularDrag = 0.05f;   // the same for the angular velocity
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    ~Rigidbody() override;

    // lifecycle
    void OnEnable() override;
    void OnDisable() override;

    // velocity (world units per second)
    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& value);
    glm::vec3 angularVelocity() const;  // radians per second
    void SetAngularVelocity(const glm::vec3& value);

    // forces
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    // Moves the body to `position` (world) by way of its transform: a kinematic body gets there over the
    // next step, pushing dynamic bodies in its way; a dynamic one is placed there.
    void MovePosition(const glm::vec3& position);

    // sleep
    void Sleep();  // stops the body until something touches it or it is woken
    void WakeUp();
    bool IsSleeping() const;

    template <class T> static void Reflect(TypeBuilder<T>& type) {
        type.Field("mass", &Rigidbody::mass)
            .Field("isKinematic", &Rigidbody::isKinematic)
            .Field("useGravity", &Rigidbody::useGravity)
            .Field("drag", &Rigidbody::drag)
            .Field("angularDrag", &Rigidbody::angularDrag)
            .Field("constraints", &Rigidbody::constraints);
    }

private:
    friend class PhysicsWorld;

    physics::BodyEntry* _entry = nullptr;  // owned by the physics world while the body is in it
};

}  // namespace fw
