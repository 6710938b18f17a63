/*
 * Places and shows the base before Joystick::OnPointerDown measures the finger from it, and hides
 * it on release before the listeners of OnInputReleased are told.
 */
#include "input/FloatingJoystick.h"

FW_REGISTER_COMPONENT(FloatingJoystick)

void FloatingJoystick::Start() {
    Joystick::Start();
    SetBackgroundVisible(false);
}

void FloatingJoystick::OnPointerDown(fw::PointerEventData& eventData) {
    if (!IsUsable()) return;
    background->anchoredPosition = ScreenPointToAnchoredPosition(eventData.position);
    SetBackgroundVisible(true);
    Joystick::OnPointerDown(eventData);
}

void FloatingJoystick::OnPointerUp(fw::PointerEventData& eventData) {
    SetBackgroundVisible(false);
    Joystick::OnPointerUp(eventData);
}
