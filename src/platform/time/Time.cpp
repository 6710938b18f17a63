#include "platform/time/Time.h"

#include <algorithm>
#include <cmath>

namespace fw {
namespace {

struct Clock {
    int64_t frameMicros = 0;        // unscaled length of the current frame
    int64_t scaledFrameMicros = 0;
    int64_t timeMicros = 0;         // scaled time at the start of the current frame
    int64_t unscaledMicros = 0;
    int64_t fixedTimeMicros = 0;    // scaled time of the current fixed step
    int64_t frameCount = 0;
    float scale = 1.0f;
    bool inFixed = false;
};

Clock& clock() {
    static Clock c;
    return c;
}

}  // namespace

float Time::deltaTime() {
    const Clock& c = clock();
    return c.inFixed ? fixedDeltaTime() : c.scaledFrameMicros / float(MicrosPerSecond);
}
float Time::unscaledDeltaTime() {
    const Clock& c = clock();
    return c.inFixed ? fixedDeltaTime() : c.frameMicros / float(MicrosPerSecond);
}
float Time::time() { return timeMicros() / float(MicrosPerSecond); }
float Time::unscaledTime() { return clock().unscaledMicros / float(MicrosPerSecond); }
int64_t Time::timeMicros() {
    const Clock& c = clock();
    // Only scaled time switches to the fixed clock; unscaledTimeMicros keeps the frame's value
    // during a fixed step.
    return c.inFixed ? c.fixedTimeMicros : c.timeMicros;
}
int64_t Time::unscaledTimeMicros() { return clock().unscaledMicros; }
int64_t Time::frameCount() { return clock().frameCount; }
float Time::timeScale() { return clock().scale; }
// The argument order matters: with 0 first, std::max turns a NaN scale into 0 as well as a
// negative one.
void Time::SetTimeScale(float scale) { clock().scale = std::max(0.0f, scale); }
bool Time::inFixedTimeStep() { return clock().inFixed; }

int64_t Time::ToMicros(float seconds) {
    if (!(seconds > 0.0f)) return 0;  // also NaN
    constexpr double LongestSeconds = double(MaxWaitMicros) / double(MicrosPerSecond);
    return std::llround(std::min(double(seconds), LongestSeconds) * double(MicrosPerSecond));
}

void Time::BeginFrame(int64_t frameMicros) {
    Clock& c = clock();
    c.frameMicros = std::clamp<int64_t>(frameMicros, 0, MaxFrameMicros);
    // Rounded every frame, so the scaled clock stays integral: 16,667 at scale 0.5 adds 8,334.
    c.scaledFrameMicros = std::llround(double(c.frameMicros) * c.scale);
    c.timeMicros += c.scaledFrameMicros;
    c.unscaledMicros += c.frameMicros;
    ++c.frameCount;
}

void Time::BeginFixedStep() {
    Clock& c = clock();
    c.inFixed = true;
    c.fixedTimeMicros += FixedStepMicros;
}

void Time::EndFixedStep() { clock().inFixed = false; }

void Time::Reset() { clock() = Clock{}; }

}  // namespace fw
