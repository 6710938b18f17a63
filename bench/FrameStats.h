#pragma once
// What the frame-timed workloads share: a fresh start on a shipped scene, frames of exactly 1/60 s
// timed one by one on a steady clock, nearest-rank percentiles and the peak resident memory.

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <utility>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/object/Scene.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"

namespace fw::bench {

// Nearest rank: the smallest sample with at least p percent of the samples at or below it.
inline double Percentile(const std::vector<double>& sorted, double percent) {
    const auto rank = size_t(std::ceil(percent / 100.0 * double(sorted.size())));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

// Peak resident memory of the process; Linux reports ru_maxrss in kilobytes.
inline double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// The wall-clock times of a run of frames, in milliseconds, smallest first.
struct FrameTimes {
    std::vector<double> sorted;
    double mean = 0.0;

    double Percentile(double percent) const { return bench::Percentile(sorted, percent); }
    double Max() const { return sorted.back(); }
};

// Runs frames of 1/60 s while `keepGoing()` holds (asked before each, outside its timing), calling
// `beforeFrame(i)` before frame i, inside its timing.
template <class K, class F>
FrameTimes TimeFramesWhile(K keepGoing, F beforeFrame) {
    using Clock = std::chrono::steady_clock;
    FrameTimes times;
    double total = 0.0;
    for (int32_t i = 0; keepGoing(); ++i) {
        const Clock::time_point start = Clock::now();
        beforeFrame(i);
        Engine::RunFrame(Time::FrameMicros60);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        times.sorted.push_back(ms);
        total += ms;
    }
    std::sort(times.sorted.begin(), times.sorted.end());
    times.mean = times.sorted.empty() ? 0.0 : total / double(times.sorted.size());
    return times;
}

// Runs `count` frames of 1/60 s, calling `beforeFrame(i)` before frame i, inside its timing.
template <class F>
FrameTimes TimeFrames(int32_t count, F beforeFrame) {
    int32_t left = count;
    return TimeFramesWhile([&left] { return left-- > 0; }, beforeFrame);
}

// The shipped scene `name` from a clean engine, seed 1 and a store in memory that holds only `stored`
// (written before the scene loads, so its objects read them as they come up); false, said on stderr,
// when it does not load.
inline bool LoadFreshScene(const char* name,
                           std::initializer_list<std::pair<const char*, int32_t>> stored = {}) {
    Engine::Reset();
    Physics::Reset();
    Random::InitState(1);
    PlayerPrefs::OpenInMemory();
    for (const auto& [key, value] : stored) PlayerPrefs::SetInt(key, value);
    if (SceneManager::LoadSceneNow(name)) return true;
    std::fprintf(stderr, "the %s scene did not load\n", name);
    return false;
}

}  // namespace fw::bench
