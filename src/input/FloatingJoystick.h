#pragma once
// The joystick whose base appears under the finger where it goes down, stays there while the finger
// drags, and is hidden while nothing touches it.

#include "input/Joystick.h"

class FloatingJoystick : public Joystick {
public:
    void Start() override;
    void OnPointerDown(fw::PointerEventData& eventData) override;
    void OnPointerUp(fw::PointerEventData& eventData) override;
};
