#pragma once
// The frame loop of a windowed run: pump events, run one engine frame (which renders), swap.
//
// Frames follow the clock (clamped by the engine), paced by vsync or, without it, by sleeping to
// Application::targetFrameRate (60 when unset). With fixedFrames every frame is exactly 1/60 s, as in
// a headless run, so a windowed or offscreen run of a given seed plays the same game.
//
// A clocked run counts its frames: once a second the window's title shows the frame rate and the time
// the frames took without the pacing ("Fencewright  60 fps  7.9 ms"), the figure to hold under 16.7 ms.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/app/Window.h"

namespace fw {

struct WindowLoopSettings {
    int32_t frames = -1;                // stop after this many frames; -1 runs until the window closes
    bool fixedFrames = false;
    std::filesystem::path screenshot;   // written after the last of `frames` (needs frames > 0)
    std::function<void()> afterFrame;   // after each frame's render, before the swap (the autoplay player)
    std::string title = "Fencewright";  // the title the frame counter is added to
};

// Returns false when the screenshot was asked for and could not be written.
bool RunWindowLoop(Window& window, const WindowLoopSettings& settings);

}  // namespace fw
