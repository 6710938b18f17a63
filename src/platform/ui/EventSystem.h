#pragma once
// Routes the first touch to the UI. It runs in the Input stage, after Input has built the frame's
// touches:
//
//   Began             the top-most raycast target under the finger is hit; walking up from it, the
//                     first object with an enabled IPointerDownHandler takes the press (failing that,
//                     the first with an IPointerClickHandler), and the first with an IDragHandler takes
//                     the drags. OnPointerDown goes out at once.
//   Moved             OnDrag to the drag object, wherever the finger is now.
//   Ended, Canceled   OnPointerUp to the press object, wherever the finger is; then OnPointerClick to it
//                     when the finger lifts over it again (the hit there walks up to the same object).
//
// Every component of the chosen object that implements the interface and is active and enabled at
// that moment receives the event, in component order; an object deactivated meanwhile receives none.
// Top-most: overlay canvases over world-space ones, higher sortingOrder over lower, and within a canvas
// later in hierarchy order (a later sibling, a child) over earlier. Only active, enabled graphics with
// raycastTarget set are hit. While one finger holds a press, other fingers are ignored.

#include <cstdint>

#include <glm/glm.hpp>

namespace fw {

class GameObject;
class Graphic;

class EventSystem {
public:
    // The Input-stage step.
    static void Update();
    // The top-most raycast target under a screen point, or nullptr.
    static Graphic* Raycast(glm::vec2 screenPoint);
    // The object that took the current press, or nullptr (none held, or the press hit nothing).
    static GameObject* pressedObject();
    // Forgets the current press without telling anyone (Engine::Reset).
    static void Reset();
};

}  // namespace fw
