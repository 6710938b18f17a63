#pragma once
// Touches, the mouse and the pointer axes as gameplay reads them. The folder:
//
//   Input          this facade: the frame's touches, the mouse, the pointer axes, the screen size
//   SdlInput       turns SDL events into pointer events (the window feeds it)
//   ScriptedInput  one finger driven by code, for tests and the autoplay player
//   InputLog       a run's touch log (--record, --replay): the recorder and the replay
//
// Every source queues pointer events here. The Input stage of the frame (order 0; the UI event system
// runs after it, at order 10) turns the events queued since the previous frame into this frame's
// touches, so everything read during the frame sees the same state.
//
// Positions are pixels with the origin at the bottom-left of the screen, x right, y up.
//
// Phases: a touch is Began on its first frame, then Moved (it moved since the previous frame) or
// Stationary, and Ended (or Canceled) on its last frame; the frame after that it is gone. A contact
// changes phase at most once per frame: a press and release that both arrive before one frame read as
// Began on that frame and Ended on the next, so a quick tap is never lost.
//
// The mouse: on the desktop the left button is a finger (down = Began, motion while down = Moved, up =
// Ended). Whatever the source, the first contact that goes down while none is held is the primary
// pointer and drives mouse button 0 and mousePosition, as phones' engines simulate the mouse from
// touches. Buttons 1 (right) and 2 (middle) come from a real mouse only.
//
// Focus: the window's focus goes away when the player turns to something else (another window, the
// home button, a call) and comes back on return; the window queues both, and the Input stage applies
// them in order with the pointer events. A frame that loses the focus cancels every contact still held
// and releases the mouse buttons, as phones do when a call takes the screen: no finger is left down
// while nobody looks. The focus is there from the start and after a Reset.

#include <cstdint>
#include <functional>
#include <string_view>

#include <glm/glm.hpp>

namespace fw {

enum class TouchPhase : int32_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int32_t fingerId = 0;          // the lowest id free when the contact began; stable while it lasts
    glm::vec2 position{0.0f};      // pixels, origin bottom-left
    glm::vec2 deltaPosition{0.0f}; // pixels moved since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

// One raw contact event from a source, before the frame's phases are worked out. Hover is the mouse
// moving with no button held: it moves mousePosition and makes no touch.
struct PointerEvent {
    enum class Kind : int32_t { Down, Move, Up, Cancel, Hover };
    Kind kind = Kind::Down;
    int64_t source = 0;  // names the contact: a screen finger, the mouse, a scripted finger
    glm::vec2 position{0.0f};
};

// One event as a source queued it, for recording a run and playing it back (platform/input/InputLog).
struct InputRecord {
    enum class Kind : int32_t { Pointer, Button, Key, Focus };
    int64_t stage = 0;  // the Input stage that applies it, counted from 0 since the last Reset
    Kind kind = Kind::Pointer;
    PointerEvent pointer;  // Pointer
    int32_t button = 0;    // Button: 1 or 2
    bool down = false;     // Button
    char key = 0;          // Key
    bool focused = true;   // Focus: whether the window has it from then on
};

class Input {
public:
    // Pointer axes are the primary pointer's movement this frame in pixels times this factor, the
    // mainstream engines' default mouse sensitivity.
    static constexpr float PointerAxisScale = 0.1f;
    static constexpr int32_t DefaultScreenWidth = 540;
    static constexpr int32_t DefaultScreenHeight = 960;

    // touches, in the order they began
    static int32_t touchCount();
    static Touch GetTouch(int32_t index);  // index in [0, touchCount()); asserts otherwise

    // mouse
    static glm::vec2 mousePosition();
    static bool GetMouseButton(int32_t button);      // held this frame
    static bool GetMouseButtonDown(int32_t button);  // went down this frame
    static bool GetMouseButtonUp(int32_t button);    // went up this frame
    // "Mouse X" and "Mouse Y" (see PointerAxisScale); any other name reads 0 and is reported once.
    static float GetAxis(std::string_view name);

    // keys of a desktop keyboard, by their character ('b'), for developers' shortcuts: pressed this frame
    static bool GetKeyDown(char key);

    // whether the window has the focus, as of this frame's Input stage
    static bool hasFocus();

    // screen: the drawable size in pixels; the window sets it, tests may too. Without a window it is
    // the default portrait size, so headless runs project and lay out the UI as a phone would.
    static int32_t screenWidth();
    static int32_t screenHeight();
    static void SetScreenSize(int32_t width, int32_t height);

    // sources
    static void QueuePointer(const PointerEvent& event);
    static void QueueMouseButton(int32_t button, bool down);  // buttons 1 and 2
    static void QueueKey(char key);                           // a key went down
    static void QueueFocus(bool focused);                     // the window's focus went away or came back

    // Queues a recorded event again as its source did.
    static void Queue(const InputRecord& record);
    // Hears every event as a source queues it (one listener at a time; an empty function ends it).
    static void SetListener(std::function<void(const InputRecord&)> listener);
    // Input stages run since the last Reset: the stage of an event queued now.
    static int64_t stageCount();

    // The Input stage: builds this frame's state from the queued events.
    static void Update();
    // Forgets every contact, queued event and button and the listener (between tests); keeps the
    // screen size.
    static void Reset();
};

}  // namespace fw
