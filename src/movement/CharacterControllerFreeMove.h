#pragma once
// The player's mover in the open level: walks the character over the ground in the joystick's
// direction (x sideways to world x, y forward to world z), with gravity, inside a square play area,
// and optionally turns it to face where it walks. Needs a CharacterController on the same object.

#include <glm/gtc/quaternion.hpp>

#include "movement/MoveBase.h"
#include "platform/object/Object.h"
#include "platform/physics/CharacterController.h"

namespace TovanMove::Scripts::Core::Movement::CharacterControllerMove {

class CharacterControllerFreeMove : public MoveBase {
public:
    void Awake() override;
    void Update() override;

    void Move() override;
    void Rotate() override;

private:
    // The heading of the current direction, about the vertical axis only.
    glm::quat ValidateRotation() const;

    fw::Ref<fw::CharacterController> _controller;
};

}  // namespace TovanMove::Scripts::Core::Movement::CharacterControllerMove
