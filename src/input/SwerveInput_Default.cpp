#include "input/SwerveInput_Default.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/time/Time.h"

FW_REGISTER_COMPONENT(SwerveInput_Default)

void SwerveInput_Default::Update() {
    if (fw::Input::touchCount() == 0) return;
    const fw::Touch touch = fw::Input::GetTouch(0);
    switch (touch.phase) {
        case fw::TouchPhase::Began:
            _previousHorizontal = touch.position.x;
            OnInputPressed.Invoke();
            break;
        case fw::TouchPhase::Moved:
        case fw::TouchPhase::Stationary: {
            const float blend = std::clamp(fw::Time::deltaTime() * inputSensitivity, 0.0f, 1.0f);
            _swipeDelta += ((touch.position.x - _previousHorizontal) - _swipeDelta) * blend;
            _previousHorizontal = touch.position.x;
            OnInputDrag.Invoke(glm::vec2(_swipeDelta, 0.0f));
            break;
        }
        // A touch the system takes away (a call, a gesture) ends the press like a lifted finger, or the
        // consumers would hold on to it for good.
        case fw::TouchPhase::Ended:
        case fw::TouchPhase::Canceled:
            _swipeDelta = 0.0f;
            OnInputReleased.Invoke();
            break;
    }
}
