// bench/wave [N [M [F [G]]]]: the wave workload with N enemies and M loose items, timed frame by frame.
//
// 60 warm-up frames (the bake and the first drop happen there), then F (3,600 unless given) frames of
// exactly 1/60 s run back to back, each timed on a steady clock. A shorter run is for counting
// instructions under a profiler, which runs the full one too slowly. G widens the ground (60 units, the
// workload's, unless given): four times the enemies on a ground twice as wide stand as far apart as the
// first ones did, which tells what the count costs from what the density costs. One line per run:
//   fencewright-wave N=.. M=.. frames=3600 mean_ms=.. p50_ms=.. p99_ms=.. max_ms=.. rss_mb=..
// followed on the same line by what the wave counted, to show that it did the work it was timed on, and
// by the ground's width.

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

#include <fmt/core.h>

#include "FrameStats.h"
#include "WaveScenario.h"
#include "platform/app/Engine.h"
#include "platform/nav/NavMesh.h"
#include "platform/time/Time.h"

namespace {

constexpr int32_t WarmUpFrames = 60;
constexpr int32_t TimedFrames = 3600;

bool ParseCount(std::string_view text, int32_t& out) {
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0) return false;
    out = value;
    return true;
}

bool ParseWidth(std::string_view text, float& out) {
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Narrower than the workload's ground would cut through its obstacles and its fence.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
        value < fw::bench::WaveGroundSize)
        return false;
    out = value;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    fw::bench::WaveConfig config;
    int32_t timedFrames = TimedFrames;
    if (argc > 5 || (argc > 1 && !ParseCount(argv[1], config.enemies)) ||
        (argc > 2 && !ParseCount(argv[2], config.items)) || (argc > 3 && !ParseCount(argv[3], timedFrames)) ||
        timedFrames == 0 || (argc > 4 && !ParseWidth(argv[4], config.groundSize))) {
        std::fprintf(stderr,
                     "usage: %s [N enemies, default %d] [M items, default %d] [F frames, default %d] "
                     "[G ground width, at least and by default %g]\n",
                     argv[0], fw::bench::WaveConfig{}.enemies, fw::bench::WaveConfig{}.items, TimedFrames,
                     double(fw::bench::WaveGroundSize));
        return 2;
    }
    if (config.enemies > fw::NavMesh::MaxAgents) {
        std::fprintf(stderr, "at most %d enemies: the crowd holds no more agents\n", fw::NavMesh::MaxAgents);
        return 2;
    }

    using Clock = std::chrono::steady_clock;
    const Clock::time_point setUpStart = Clock::now();
    if (!fw::bench::WaveScenario::Load(config)) {
        std::fprintf(stderr, "the wave scene could not be built\n");
        return 1;
    }
    for (int32_t i = 0; i < WarmUpFrames; ++i) fw::Engine::RunFrame(fw::Time::FrameMicros60);
    const double setUpMs = std::chrono::duration<double, std::milli>(Clock::now() - setUpStart).count();

    const fw::bench::FrameTimes times = fw::bench::TimeFrames(timedFrames, [](int32_t) {});
    const fw::bench::WaveCounts counts = fw::bench::WaveScenario::Counts();

    fmt::print("fencewright-wave N={} M={} frames={} mean_ms={:.3f} p50_ms={:.3f} p99_ms={:.3f} max_ms={:.3f} "
               "rss_mb={:.1f} setup_ms={:.1f} agents={} polygons={} fence_entries={} enemy_entries={} chases={} "
               "chasing={} ground={:g}\n",
               config.enemies, config.items, timedFrames, times.mean, times.Percentile(50.0), times.Percentile(99.0),
               times.Max(), fw::bench::PeakResidentMegabytes(), setUpMs, fw::NavMesh::AgentCount(),
               fw::NavMesh::PolygonCount(), counts.fenceEntries, counts.enemyEntries, counts.chases, counts.chasing,
               config.groundSize);
    std::fflush(stdout);
    fw::Engine::Reset();
    return 0;
}
