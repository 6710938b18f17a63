// bench/fw_bench_startup: how long the game takes to come up. From the process's start (the kernel's
// record of it, in its clock ticks of 10 ms) and from main's first line (a steady clock) to the end of
// the game scene's first frame, when the start screen takes a touch. One result line:
//   fencewright-startup process_ms=.. main_ms=.. rss_mb=..

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <fmt/core.h>

#include "FrameStats.h"

namespace {

// Milliseconds since the process started: /proc/uptime against the start time in /proc/self/stat.
double ProcessAgeMs() {
    std::ifstream statFile("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
    // The command name may hold spaces; the fields after it are plain. The start time is field 22.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    for (int i = 3; i < 22; ++i) fields >> field;
    double startTicks = 0.0;
    fields >> startTicks;
    double uptime = 0.0;
    std::ifstream("/proc/uptime") >> uptime;
    return (uptime - startTicks / double(sysconf(_SC_CLK_TCK))) * 1000.0;
}

}  // namespace

int main() {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    if (!fw::bench::LoadFreshScene("game")) return 1;
    fw::Engine::RunFrame(fw::Time::FrameMicros60);
    const double mainMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    fmt::print("fencewright-startup process_ms={:.0f} main_ms={:.1f} rss_mb={:.1f}\n", ProcessAgeMs(), mainMs,
               fw::bench::PeakResidentMegabytes());
    std::fflush(stdout);
    fw::Engine::Reset();
    fw::PlayerPrefs::Close();
    return 0;
}
