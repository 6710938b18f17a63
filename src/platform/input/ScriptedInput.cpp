#include "platform/input/ScriptedInput.h"

#include "platform/input/Input.h"

namespace fw {
namespace {

struct Finger {
    bool pressed = false;
    glm::vec2 position{0.0f};
};

Finger finger;

}  // namespace

void ScriptedInput::Press(glm::vec2 position) {
    finger = Finger{true, position};
    Input::QueuePointer(PointerEvent{PointerEvent::Kind::Down, Source, position});
}

void ScriptedInput::MoveTo(glm::vec2 position) {
    finger.position = position;
    const auto kind = finger.pressed ? PointerEvent::Kind::Move : PointerEvent::Kind::Hover;
    Input::QueuePointer(PointerEvent{kind, Source, position});
}

void ScriptedInput::Release() {
    // Without a press there is nothing to lift, so a second Release in a row queues no stray Up.
    if (!finger.pressed) return;
    finger.pressed = false;
    Input::QueuePointer(PointerEvent{PointerEvent::Kind::Up, Source, finger.position});
}

bool ScriptedInput::IsPressed() { return finger.pressed; }
glm::vec2 ScriptedInput::position() { return finger.position; }

void ScriptedInput::Reset() { finger = Finger{}; }

}  // namespace fw
