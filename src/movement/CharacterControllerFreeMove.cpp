#include "movement/CharacterControllerFreeMove.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Math.h"
#include "platform/object/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/time/Time.h"

FW_REGISTER_COMPONENT(TovanMove::Scripts::Core::Movement::CharacterControllerMove::CharacterControllerFreeMove)

namespace TovanMove::Scripts::Core::Movement::CharacterControllerMove {

void CharacterControllerFreeMove::Awake() { _controller = GetComponent<fw::CharacterController>(); }

void CharacterControllerFreeMove::Update() {
    // Without its character mover (a scene error) the character stands where it is rather than
    // walking through the level without collisions.
    if (!_controller) return;
    if (!CanMove()) {
        // The whole gravity in one frame, not scaled by the frame time: the character mover stops the
        // push at the ground, so a standing character stays pressed onto it.
        _controller->Move(glm::vec3(0.0f, fw::Physics::gravity.y, 0.0f));
        return;
    }
    Move();
    if (moveData.useRotation) Rotate();
}

void CharacterControllerFreeMove::Move() {
    if (!_controller) return;
    const float dt = fw::Time::deltaTime();
    const glm::vec2 direction = Direction();
    _controller->Move(glm::vec3(direction.x * moveData.horizontalMovementSpeed * dt, fw::Physics::gravity.y * dt,
                                direction.y * moveData.verticalMovementSpeed * multiplier * dt));

    // Clamping after the move lets the character slide along the edge of the play area instead of
    // stopping dead when it walks diagonally into it.
    fw::Transform& body = transform();
    glm::vec3 position = body.position();
    position.x = std::clamp(position.x, -positionLimit, positionLimit);
    position.z = std::clamp(position.z, -positionLimit, positionLimit);
    body.SetPosition(position);
}

void CharacterControllerFreeMove::Rotate() {
    fw::Transform& body = transform();
    const float t = fw::Clamp01(fw::Time::deltaTime() * moveData.rotationSpeed);
    body.SetRotation(fw::Nlerp(body.rotation(), ValidateRotation(), t));
}

glm::quat CharacterControllerFreeMove::ValidateRotation() const {
    const glm::vec2 direction = Direction();
    // 0 degrees faces world +z (joystick up), 90 faces +x (joystick right).
    const float heading = std::atan2(direction.x, direction.y) * fw::Rad2Deg;
    return fw::Euler(0.0f, heading, 0.0f);
}

}  // namespace TovanMove::Scripts::Core::Movement::CharacterControllerMove
