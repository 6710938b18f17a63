#pragma once
// The floating joystick whose base also follows the finger: once the finger is more than moveThreshold
// radii from the base's centre, the base is dragged along behind it.

#include "input/Joystick.h"

class DynamicJoystick : public Joystick {
public:
    float moveThreshold = 1.0f;  // background radii

    template <class T>
    static void Reflect(fw::TypeBuilder<T>& type) {
        Joystick::Reflect(type);
        type.Field("moveThreshold", &DynamicJoystick::moveThreshold);
    }

    float MoveThreshold() const { return moveThreshold; }
    void SetMoveThreshold(float value);

    void Start() override;
    void OnPointerDown(fw::PointerEventData& eventData) override;
    void OnPointerUp(fw::PointerEventData& eventData) override;

protected:
    void HandleInput(float magnitude, glm::vec2 normalised, glm::vec2 radius, fw::Camera* cam) override;
};
