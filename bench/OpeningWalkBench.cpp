// Frames of the game scene during the opening walk: START pressed, then a finger held for the whole
// 15 s while the player walks the route and every fence segment's wire grows in turn. One result line:
//   fencewright-opening-walk frames=900 segments=.. mean_ms=.. p99_ms=.. max_ms=..
// (nearest-rank p99 of the frames' wall-clock times).

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include <glm/glm.hpp>

#include "FrameStats.h"
#include "platform/app/Engine.h"
#include "platform/input/ScriptedInput.h"
#include "platform/object/Scene.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"
#include "wires/WireManager.h"

namespace {

// The START button and a resting finger on the default 540 x 960 screen.
constexpr glm::vec2 StartPoint{270.0f, 190.0f};
constexpr glm::vec2 PressPoint{270.0f, 300.0f};
constexpr int32_t WalkFrames = 15 * 60;

void Frame() { fw::Engine::RunFrame(fw::Time::FrameMicros60); }

}  // namespace

int main() {
    if (!fw::bench::LoadFreshScene("game")) return 1;
    auto* wires = Main::Scripts::GamePlay::WireSystem::WireManager::Instance();
    if (!wires) {
        std::fprintf(stderr, "the game scene has no wire manager\n");
        return 1;
    }
    Frame();
    fw::ScriptedInput::Press(StartPoint);
    Frame();
    fw::ScriptedInput::Release();
    Frame();
    fw::ScriptedInput::Press(PressPoint);
    Frame();

    const fw::bench::FrameTimes times = fw::bench::TimeFrames(WalkFrames, [](int32_t) {});
    std::printf("fencewright-opening-walk frames=%d segments=%zu mean_ms=%.3f p99_ms=%.3f max_ms=%.3f\n", WalkFrames,
                wires->wires.size(), times.mean, times.Percentile(99.0), times.Max());

    fw::ScriptedInput::Reset();
    fw::Engine::Reset();
    fw::PlayerPrefs::Close();
    return 0;
}
