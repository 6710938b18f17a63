/*
 * Hands the engine one step in microseconds per frame, either the time since the previous frame
 * began or a fixed 1/60 s, until the frame count runs out or PumpEvents reports a quit. The result
 * starts out true only when no screenshot was asked for, so a run that quits before its last frame
 * returns false if one was.
 */
#include "platform/app/WindowLoop.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include <fmt/format.h>

#include "platform/app/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/time/Time.h"

namespace fw {

bool RunWindowLoop(Window& window, const WindowLoopSettings& settings) {
    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    bool saved = settings.screenshot.empty();
    Clock::time_point countedSince = last;
    int32_t counted = 0;
    Clock::duration working{};
    for (int32_t frame = 0; settings.frames < 0 || frame < settings.frames; ++frame) {
        if (!window.PumpEvents()) break;

        int64_t micros = Time::FrameMicros60;
        if (!settings.fixedFrames) {
            const Clock::time_point now = Clock::now();
            micros = std::chrono::duration_cast<std::chrono::microseconds>(now - last).count();
            last = now;
        }
        Engine::RunFrame(micros);
        if (settings.afterFrame) settings.afterFrame();
        if (!settings.screenshot.empty() && frame == settings.frames - 1)
            saved = Renderer::SaveScreenshot(settings.screenshot);
        window.SwapBuffers();

        if (!settings.fixedFrames) {
            const Clock::time_point done = Clock::now();
            // Taken before the sleep below, so that wait is not counted: 60 frames with 474 ms of
            // work over one second show as 60 fps and 7.9 ms.
            working += done - last;
            if (++counted, done - countedSince >= std::chrono::seconds(1)) {
                const double seconds = std::chrono::duration<double>(done - countedSince).count();
                const double workMs = std::chrono::duration<double, std::milli>(working).count() / counted;
                window.SetTitle(fmt::format("{}  {:.0f} fps  {:.1f} ms", settings.title, counted / seconds, workMs));
                countedSince = done;
                counted = 0;
                working = {};
            }
        }
        if (!settings.fixedFrames && !window.hasVsync()) {
            // The deadline counts from the frame's start, not its end: at a rate of 60, a frame
            // that took 6 ms sleeps about 10.7 ms, and a late one does not sleep.
            const int32_t rate = Application::targetFrameRate > 0 ? Application::targetFrameRate : 60;
            std::this_thread::sleep_until(last + std::chrono::microseconds(Time::MicrosPerSecond / rate));
        }
    }
    return saved;
}

}  // namespace fw
