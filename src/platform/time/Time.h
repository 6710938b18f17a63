#pragma once
// Simulated time. Counted in integer microseconds (a frame of 1/60 s is 16,667), so elapsed time never
// falls short of a wait through rounding: a 0.5 s wait ends on the 30th such frame. Frame time is clamped
// to 0.1 s. The scaled clock follows timeScale; the unscaled clock ignores it.

#include <cstdint>

namespace fw {

class Time {
public:
    static constexpr int64_t MicrosPerSecond = 1'000'000;
    static constexpr int64_t FixedStepMicros = 20'000;     // physics at 50 Hz
    static constexpr int64_t MaxFrameMicros = 100'000;
    static constexpr int64_t FrameMicros60 = 16'667;       // one frame at 60 fps

    // In a fixed step these read the fixed step (0.02 s); elsewhere the frame's time.
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime() { return FixedStepMicros / float(MicrosPerSecond); }
    static float time();
    static float unscaledTime();
    static int64_t timeMicros();
    static int64_t unscaledTimeMicros();
    static int64_t frameCount();
    static float timeScale();
    static void SetTimeScale(float scale);
    static bool inFixedTimeStep();

    // Every wait, delay and duration goes through here. A span from a file can be any float: it is held
    // to MaxWaitMicros, which added to any clock of a run stays far inside int64_t and rounds the same on
    // every processor (an llround beyond the range does not).
    static constexpr int64_t MaxWaitMicros = 1'000'000'000 * MicrosPerSecond;  // about 31 years
    static int64_t ToMicros(float seconds);

    // Driven by the engine's frame loop only.
    static void BeginFrame(int64_t frameMicros);
    static void BeginFixedStep();
    static void EndFixedStep();
    static void Reset();
};

// Application-wide settings the game may ask for.
class Application {
public:
    static inline int32_t targetFrameRate = -1;
};

}  // namespace fw
