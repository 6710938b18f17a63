#pragma once
// What the event system tells a component about the pointer. A component takes part by also deriving
// from the handler interfaces it needs:
//
//   class Joystick : public fw::Behaviour, public fw::IPointerDownHandler, public fw::IDragHandler,
//                    public fw::IPointerUpHandler { ... };
//
// The handlers of an object are found by walking up from the raycast target that was hit to the first
// object with an enabled handler of that kind (so a Button on a parent of its Image receives the tap).

#include <cstdint>

#include <glm/glm.hpp>

namespace fw {

struct PointerEventData {
    glm::vec2 position{0.0f};       // pixels, origin bottom-left
    glm::vec2 delta{0.0f};          // pixels moved since the previous event of this press
    glm::vec2 pressPosition{0.0f};  // where the press began
    int32_t pointerId = 0;          // the touch's finger id
};

class IPointerDownHandler {
public:
    virtual void OnPointerDown(PointerEventData& eventData) = 0;

protected:
    ~IPointerDownHandler() = default;
};

// Every frame the pressed finger moves, wherever it is.
class IDragHandler {
public:
    virtual void OnDrag(PointerEventData& eventData) = 0;

protected:
    ~IDragHandler() = default;
};

// When the pressed finger lifts, wherever it is.
class IPointerUpHandler {
public:
    virtual void OnPointerUp(PointerEventData& eventData) = 0;

protected:
    ~IPointerUpHandler() = default;
};

// When the finger lifts over the same object that took the press.
class IPointerClickHandler {
public:
    virtual void OnPointerClick(PointerEventData& eventData) = 0;

protected:
    ~IPointerClickHandler() = default;
};

}  // namespace fw
