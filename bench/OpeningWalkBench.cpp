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
    fw::Engine::Reset();
    fw::Physics::Reset();
    fw::Random::InitState(1);
    fw::PlayerPrefs::OpenInMemory();
    if (!fw::SceneManager::LoadSceneNow("game")) {
        std::fprintf(stderr, "the game scene did not load\n");
        return 1;
    }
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

    std::vector<double> ms;
    ms.reserve(WalkFrames);
    for (int32_t i = 0; i < WalkFrames; ++i) {
        const auto start = std::chrono::steady_clock::now();
        Frame();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    double sum = 0.0;
    for (double m : ms) sum += m;
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    const size_t rank = static_cast<size_t>(std::ceil(0.99 * static_cast<double>(sorted.size()))) - 1;
    std::printf("fencewright-opening-walk frames=%d segments=%zu mean_ms=%.3f p99_ms=%.3f max_ms=%.3f\n", WalkFrames,
                wires->wires.size(), sum / static_cast<double>(ms.size()), sorted[rank], sorted.back());

    fw::ScriptedInput::Reset();
    fw::Engine::Reset();
    fw::PlayerPrefs::Close();
    return 0;
}
