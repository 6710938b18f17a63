#pragma once
// The joystick that can be any of the three kinds, switched at run time with SetMode: fixed at the
// designer's position, floating under the finger, or dynamic (floating and following the finger).

#include <cstdint>

#include "input/Joystick.h"

enum class JoystickType : int32_t { Fixed = 0, Floating = 1, Dynamic = 2 };
FW_ENUM(JoystickType, Fixed, Floating, Dynamic)

class VariableJoystick : public Joystick {
public:
    float moveThreshold = 1.0f;  // background radii, used in the Dynamic mode
    JoystickType joystickType = JoystickType::Fixed;

    template <class T>
    static void Reflect(fw::TypeBuilder<T>& type) {
        Joystick::Reflect(type);
        type.Field("moveThreshold", &VariableJoystick::moveThreshold)
            .Field("joystickType", &VariableJoystick::joystickType);
    }

    float MoveThreshold() const { return moveThreshold; }
    void SetMoveThreshold(float value);

    void Start() override;
    // Fixed puts the base back where the designer placed it and shows it; the other kinds hide it
    // until the next touch.
    void SetMode(JoystickType type);

    void OnPointerDown(fw::PointerEventData& eventData) override;
    void OnPointerUp(fw::PointerEventData& eventData) override;

protected:
    void HandleInput(float magnitude, glm::vec2 normalised, glm::vec2 radius, fw::Camera* cam) override;

private:
    glm::vec2 fixedPosition{0.0f};  // the background's anchored position as the scene placed it
};
