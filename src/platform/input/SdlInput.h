#pragma once
// Turns SDL's touch and mouse events into pointer events for Input, and key presses into its keys. The
// window calls Translate for every event it pumps; tests call it with hand-made events, no window needed.
//
// SDL gives fingers in 0..1 of the window with the origin at the top-left, and the mouse in window
// points; both become pixels with the origin at the bottom-left (using Input's screen size and the
// window's pixels-per-point). The mouse events SDL makes up from touches are ignored: the finger
// itself already counts.

#include <cstdint>

union SDL_Event;

namespace fw {

class SdlInput {
public:
    // The mouse's pointer source id; screen fingers use SDL's finger ids.
    static constexpr int64_t MouseSource = INT64_MIN;

    // Queues what `event` means for Input; returns whether it was a pointer event.
    static bool Translate(const SDL_Event& event);
    // Drawable pixels per window point (above 1 on high-density screens); the window sets it.
    static void SetPixelsPerPoint(float scale);
};

}  // namespace fw
