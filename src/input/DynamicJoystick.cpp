/*
 * Places and shows the base at the press, then lets it trail the finger during the drag. The base
 * is moved before Joystick::OnPointerDown, which measures the finger from it at once.
 */
#include "input/DynamicJoystick.h"

#include <cmath>

FW_REGISTER_COMPONENT(DynamicJoystick)

void DynamicJoystick::SetMoveThreshold(float value) { moveThreshold = std::abs(value); }

void DynamicJoystick::Start() {
    // Makes a negative configured threshold positive: -1.5 becomes 1.5.
    SetMoveThreshold(moveThreshold);
    Joystick::Start();
    SetBackgroundVisible(false);
}

void DynamicJoystick::OnPointerDown(fw::PointerEventData& eventData) {
    if (!IsUsable()) return;
    background->anchoredPosition = ScreenPointToAnchoredPosition(eventData.position);
    SetBackgroundVisible(true);
    Joystick::OnPointerDown(eventData);
}

void DynamicJoystick::OnPointerUp(fw::PointerEventData& eventData) {
    SetBackgroundVisible(false);
    Joystick::OnPointerUp(eventData);
}

void DynamicJoystick::HandleInput(float magnitude, glm::vec2 normalised, glm::vec2 radius, fw::Camera* cam) {
    // The base moves by what lies beyond the threshold, so the finger ends up moveThreshold radii away.
    if (magnitude > moveThreshold) background->anchoredPosition += normalised * (magnitude - moveThreshold) * radius;
    // Still gets the magnitude from before the move: at 1.4 radii with threshold 1 the base shifts
    // 0.4 radii and the input is cut to length 1.
    Joystick::HandleInput(magnitude, normalised, radius, cam);
}
