/*
 * Places and shows the joystick's background around the touch handling of the base class. In the
 * kinds other than Fixed, a press moves it under the finger and a release hides it, while Dynamic
 * also shifts it during a drag. Start records the scene position before it applies the mode,
 * because SetMode writes that position back for Fixed.
 */
#include "input/VariableJoystick.h"

#include <cmath>

FW_REGISTER_COMPONENT(VariableJoystick)

void VariableJoystick::SetMoveThreshold(float value) { moveThreshold = std::abs(value); }

void VariableJoystick::Start() {
    // A negative threshold would fling the base past the finger in the Dynamic mode; the designer's
    // value gets the same treatment as a write through the property.
    SetMoveThreshold(moveThreshold);
    Joystick::Start();
    if (background) fixedPosition = background->anchoredPosition;
    SetMode(joystickType);
}

void VariableJoystick::SetMode(JoystickType type) {
    joystickType = type;
    if (type == JoystickType::Fixed) {
        if (background) background->anchoredPosition = fixedPosition;
        SetBackgroundVisible(true);
    } else {
        SetBackgroundVisible(false);
    }
}

void VariableJoystick::OnPointerDown(fw::PointerEventData& eventData) {
    if (!IsUsable()) return;
    if (joystickType != JoystickType::Fixed) {
        background->anchoredPosition = ScreenPointToAnchoredPosition(eventData.position);
        SetBackgroundVisible(true);
    }
    Joystick::OnPointerDown(eventData);
}

void VariableJoystick::OnPointerUp(fw::PointerEventData& eventData) {
    if (joystickType != JoystickType::Fixed) SetBackgroundVisible(false);
    Joystick::OnPointerUp(eventData);
}

void VariableJoystick::HandleInput(float magnitude, glm::vec2 normalised, glm::vec2 radius, fw::Camera* cam) {
    // With a threshold of 1, a drag of magnitude 1.5 moves the base by half its radius toward the
    // finger; at 1 or less it stays.
    if (joystickType == JoystickType::Dynamic && magnitude > moveThreshold)
        background->anchoredPosition += normalised * (magnitude - moveThreshold) * radius;
    Joystick::HandleInput(magnitude, normalised, radius, cam);
}
