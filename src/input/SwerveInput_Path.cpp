#include "input/SwerveInput_Path.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"
#include "platform/math/Math.h"
#include "platform/time/Time.h"

FW_REGISTER_COMPONENT(SwerveInput_Path)

void SwerveInput_Path::Update() {
    if (fw::Input::touchCount() == 0) return;
    const fw::Touch touch = fw::Input::GetTouch(0);
    switch (touch.phase) {
        case fw::TouchPhase::Began:
            _previousHorizontal = touch.position.x;
            OnInputPressed.Invoke();
            break;
        case fw::TouchPhase::Moved:
        case fw::TouchPhase::Stationary:
            _swipeDelta = touch.position.x - _previousHorizontal;
            _previousHorizontal = touch.position.x;
            // The value is worked out for whoever steers by the drag: with nobody listening it waits
            // where it is, and a listener that comes later takes it on from there.
            if (OnInputDrag.Count() > 0) OnInputDrag.Invoke(glm::vec2(UpdateHorizontalValue(), 1.0f));
            break;
        // A touch the system takes away ends the press like a lifted finger (see SwerveInput_Default).
        case fw::TouchPhase::Ended:
        case fw::TouchPhase::Canceled:
            _swipeDelta = 0.0f;
            UpdateHorizontalValue();
            OnInputReleased.Invoke();
            break;
    }
}

float SwerveInput_Path::UpdateHorizontalValue() {
    const float sign = _swipeDelta < 0.0f ? -1.0f : 1.0f;
    const float screenWidth = float(fw::Input::screenWidth());
    const float target = sign * std::clamp(std::abs(_swipeDelta) / screenWidth, 0.0f, 1.0f);
    _horizontalValue = fw::MoveTowards(_horizontalValue, target, fw::Time::deltaTime());
    return _horizontalValue;
}
