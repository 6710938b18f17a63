// One fixed step of the physics stage in a busy level: 500 agents walking the mesh on kinematic
// capsules, 300 loose rigid spheres and 50 trigger volumes, on the wave's arena.
//
// Each iteration runs one frame of one fixed step (20 ms of simulated time), so the agents and the
// player move between steps as they would in play; only the Physics stage is timed, by hooks that run
// just before and just after the world's own.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "WaveScenario.h"
#include "platform/app/Engine.h"
#include "platform/object/Scene.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int32_t Agents = 500;
constexpr int32_t LooseBodies = 300;
constexpr int32_t TriggerColumns = 10;
constexpr int32_t TriggerRows = 5;  // 50 volumes
constexpr int32_t WarmUpFrames = 60;

void BuildBusyLevel(fw::Scene& scene) {
    namespace parts = fw::bench::WaveParts;
    parts::Arena(scene);
    fw::Transform& player = parts::Player(scene);
    parts::Enemies(scene, Agents, player, false);
    parts::Items(scene, LooseBodies);
    // A grid of 2-unit cubes over the whole ground, where the agents walk through them.
    for (int32_t column = 0; column < TriggerColumns; ++column)
        for (int32_t row = 0; row < TriggerRows; ++row) {
            const glm::vec3 position{-27.0f + 6.0f * float(column), 1.0f, -24.0f + 12.0f * float(row)};
            parts::TriggerVolume(scene, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), glm::vec3(1.0f));
        }
}

void PhysicsStep500Agents(benchmark::State& state) {
    fw::Engine::Reset();
    fw::Random::InitState(1);
    fw::SceneManager::RegisterBuilder("busy-level", BuildBusyLevel);
    if (!fw::SceneManager::LoadSceneNow("busy-level")) {
        state.SkipWithError("the level could not be built");
        return;
    }
    fw::Engine::RunFrames(WarmUpFrames);

    Clock::time_point stepStart;
    Clock::time_point stepEnd;
    const int before = fw::Engine::AddHook(fw::Stage::Physics, [&stepStart] { stepStart = Clock::now(); }, -1);
    const int after = fw::Engine::AddHook(fw::Stage::Physics, [&stepEnd] { stepEnd = Clock::now(); }, 1);
    for (auto _ : state) {
        fw::Engine::RunFrame(fw::Time::FixedStepMicros);
        state.SetIterationTime(std::chrono::duration<double>(stepEnd - stepStart).count());
    }
    fw::Engine::RemoveHook(before);
    fw::Engine::RemoveHook(after);

    const fw::bench::WaveCounts counts = fw::bench::WaveScenario::Counts();
    state.counters["trigger_entries"] = double(counts.fenceEntries);
    fw::Engine::Reset();
}
BENCHMARK(PhysicsStep500Agents)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
