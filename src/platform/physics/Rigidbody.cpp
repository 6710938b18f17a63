/*
 * Passes a rigid body's lifecycle, velocity, force and sleep calls to the static PhysicsWorld,
 * which holds the simulated state; only MovePosition goes through the transform instead.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/object/GameObject.h"
#include "platform/physics/PhysicsWorld.h"

namespace fw {

// Covers a body destroyed while still enabled; after OnDisable this is a second Remove, so Remove
// must accept a body that has already left.
Rigidbody::~Rigidbody() { PhysicsWorld::Remove(*this); }

void Rigidbody::OnEnable() { PhysicsWorld::Add(*this); }
void Rigidbody::OnDisable() { PhysicsWorld::Remove(*this); }

glm::vec3 Rigidbody::velocity() const { return PhysicsWorld::Velocity(*this); }
void Rigidbody::SetVelocity(const glm::vec3& value) { PhysicsWorld::SetVelocity(*this, value); }
glm::vec3 Rigidbody::angularVelocity() const { return PhysicsWorld::AngularVelocity(*this); }
void Rigidbody::SetAngularVelocity(const glm::vec3& value) { PhysicsWorld::SetAngularVelocity(*this, value); }

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) { PhysicsWorld::AddForce(*this, force, mode); }
// Two calls before one step, to x = 1 and then x = 3, leave the body only the second target.
void Rigidbody::MovePosition(const glm::vec3& position) { transform().SetPosition(position); }

void Rigidbody::Sleep() { PhysicsWorld::Sleep(*this); }
void Rigidbody::WakeUp() { PhysicsWorld::WakeUp(*this); }
bool Rigidbody::IsSleeping() const { return PhysicsWorld::IsSleeping(*this); }

}  // namespace fw

FW_REGISTER_COMPONENT(fw::Rigidbody)
