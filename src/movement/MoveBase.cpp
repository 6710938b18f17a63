#include "movement/MoveBase.h"

#include "input/InputBase.h"
#include "platform/log/Log.h"

FW_REGISTER_COMPONENT(MoveBase)

namespace {
// Below this squared length a drag counts as no direction at all.
constexpr float MinimumSquaredDirection = 9.99999944e-11f;
// Turn limits above this let the character walk backwards as well.
constexpr float MultiDirectionLimit = 90.0f;
}  // namespace

void MoveBase::OnEnable() {
    _subscriptions.Add(InputBase::OnInputPressed, this, &MoveBase::OnPressed);
    _subscriptions.Add(InputBase::OnInputReleased, this, &MoveBase::OnReleased);
    _subscriptions.Add(InputBase::OnInputDrag, this, &MoveBase::OnDrag);
}

void MoveBase::OnDisable() { _subscriptions.Clear(); }

void MoveBase::StartMovement() { shouldMove = true; }

void MoveBase::StopMovement() { shouldMove = false; }

void MoveBase::ChangeSpeed(float percent) { multiplier = percent; }

bool MoveBase::CanMove() const {
    const bool held = _isPressed || moveData.constantForward;
    const bool steered = glm::dot(_direction, _direction) >= MinimumSquaredDirection;
    return held && shouldMove && steered;
}

void MoveBase::OnReleased() {
    _isPressed = false;
    // A multi-directional mover keeps facing and heading where it was last steered.
    if (!IsUsingMultiDirection()) _direction = glm::vec2(0.0f);
}

void MoveBase::Move() { fw::Log::Info("Base Movement"); }

void MoveBase::Rotate() { fw::Log::Info("Base Rotation"); }

bool MoveBase::IsUsingMultiDirection() const { return rotationLimit > MultiDirectionLimit; }

int32_t MoveBase::GetVerticalSign() const {
    if (!IsUsingMultiDirection()) return 1;
    return _direction.y >= 0.0f ? 1 : -1;
}

// A touch that begins while movement is stopped belongs to whatever stopped it (the turret's aim): it
// moves nothing, not even once movement starts again under the same finger, until it is lifted.
void MoveBase::OnPressed() { _isPressed = shouldMove; }

void MoveBase::OnDrag(glm::vec2 direction) { _direction = direction; }
