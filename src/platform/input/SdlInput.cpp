#include "platform/input/SdlInput.h"

#include <SDL.h>

#include "platform/input/Input.h"

namespace fw {
namespace {

float pixelsPerPoint = 1.0f;

// The y axis is flipped after scaling: with a scale of 2 and a screen 1000 pixels high, point (10,
// 20) becomes (20, 960).
glm::vec2 FromPoints(int32_t x, int32_t y) {
    return {float(x) * pixelsPerPoint, float(Input::screenHeight()) - float(y) * pixelsPerPoint};
}

glm::vec2 FromNormalised(float x, float y) {
    return {x * float(Input::screenWidth()), (1.0f - y) * float(Input::screenHeight())};
}

void QueuePointer(PointerEvent::Kind kind, int64_t source, glm::vec2 position) {
    Input::QueuePointer(PointerEvent{kind, source, position});
}

// SDL numbers the buttons 1 left, 2 middle, 3 right; Input numbers them 0 left, 1 right, 2 middle.
int32_t InputButton(uint8_t sdlButton) {
    // The left button never gets here because Translate queues it as a pointer; any other unlisted
    // button gives -1 and is dropped.
    switch (sdlButton) {
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
    }
}

}  // namespace

// Zero, negative and NaN scales all fail the test and fall back to 1.
void SdlInput::SetPixelsPerPoint(float scale) { pixelsPerPoint = scale > 0.0f ? scale : 1.0f; }

bool SdlInput::Translate(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (event.button.which == SDL_TOUCH_MOUSEID) return true;
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        if (event.button.button == SDL_BUTTON_LEFT) {
            QueuePointer(down ? PointerEvent::Kind::Down : PointerEvent::Kind::Up, MouseSource,
                         FromPoints(event.button.x, event.button.y));
        } else if (const int32_t button = InputButton(event.button.button); button >= 0) {
            Input::QueueMouseButton(button, down);
        }
        return true;
    }
    case SDL_MOUSEMOTION: {
        if (event.motion.which == SDL_TOUCH_MOUSEID) return true;
        const bool leftHeld = (event.motion.state & SDL_BUTTON_LMASK) != 0;
        QueuePointer(leftHeld ? PointerEvent::Kind::Move : PointerEvent::Kind::Hover, MouseSource,
                     FromPoints(event.motion.x, event.motion.y));
        return true;
    }
    case SDL_FINGERDOWN:
        QueuePointer(PointerEvent::Kind::Down, event.tfinger.fingerId, FromNormalised(event.tfinger.x, event.tfinger.y));
        return true;
    case SDL_FINGERMOTION:
        QueuePointer(PointerEvent::Kind::Move, event.tfinger.fingerId, FromNormalised(event.tfinger.x, event.tfinger.y));
        return true;
    case SDL_FINGERUP:
        QueuePointer(PointerEvent::Kind::Up, event.tfinger.fingerId, FromNormalised(event.tfinger.x, event.tfinger.y));
        return true;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: Input::QueueFocus(false); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: Input::QueueFocus(true); break;
        default: break;
        }
        return false;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND: Input::QueueFocus(false); return false;
    case SDL_APP_DIDENTERFOREGROUND: Input::QueueFocus(true); return false;
    case SDL_KEYDOWN:
        // Printable keys only, once per press (not the auto-repeat of a held key).
        if (!event.key.repeat && event.key.keysym.sym > 0 && event.key.keysym.sym < 128)
            Input::QueueKey(static_cast<char>(event.key.keysym.sym));
        return false;
    default: return false;
    }
}

}  // namespace fw
