#pragma once
// Turns SDL's touch and mouse events into pointer events for Input, key presses into its keys, and the
// window's comings and goings into its focus. The window calls Translate for every event it pumps;
// tests call it with hand-made events, no window needed.
//
// The focus goes away with the window's focus, a minimise, a hidden window or the app going to the
// background (a phone's home button, a call); it comes back with the focus or the app's return to the
// foreground. A restored or shown window gets the focus back through its own focus event.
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
