// fw_bench_enemies: the shipped game scene's first layout with 200 living enemies of the shipped
// template, timed frame by frame.
//
// The player stands in the field north-west of the base, by the walking targets, and cannot be hurt
// (it mans the turret), so the crowd chases it, wanders between the targets and runs into the fence
// without the level ending. Five enemies a second burst where they stand and as many new ones
// come in at the spawn points, so the count stays at 200 while pieces and dropped outfit fly, fade and
// go. 60 warm-up frames (the bake, the first marches), then 3,600 frames of exactly 1/60 s:
//   fencewright-enemies N=200 frames=3600 mean_ms=.. p50_ms=.. p99_ms=.. max_ms=.. rss_mb=..
// followed by what the crowd did: enemies chasing at the end, bursts made here, enemies spawned in
// all (the others died on the fence), agents and live objects at the end.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#include <fmt/core.h>

#include "FrameStats.h"
#include "core/GameManager.h"
#include "enemies/EnemyController.h"
#include "enemies/WaveManager.h"
#include "platform/app/Engine.h"
#include "platform/nav/NavMesh.h"
#include "platform/object/Scene.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"
#include "player/PlayerController.h"

namespace {

using Main::Scripts::GamePlay::Enemy::EnemyController;
using Main::Scripts::GamePlay::Player::PlayerController;

constexpr int32_t Living = 200;
constexpr int32_t WarmUpFrames = 60;
constexpr int32_t TimedFrames = 3600;
// One burst every this many frames: five a second.
constexpr int32_t BurstEvery = 12;
// At the west end of the walking targets: the enemies near it chase, the others wander.
constexpr glm::vec3 PlayerPlace{-10.0f, 0.0f, 17.0f};

// The enemies spawned here that are still alive; those that died on the fence drop out.
std::vector<fw::Ref<EnemyController>> crowd;
int32_t spawned = 0;

std::vector<EnemyController*> LivingEnemies() {
    std::vector<EnemyController*> out;
    std::erase_if(crowd, [](const fw::Ref<EnemyController>& enemy) { return !enemy || enemy->HasDead(); });
    for (const fw::Ref<EnemyController>& enemy : crowd) out.push_back(enemy.Get());
    return out;
}

void Spawn(WaveManager& waves) {
    ++spawned;
    fw::GameObject& enemy = fw::Instantiate(*waves.enemyPrefab, waves.GetSpawnPoint(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    crowd.emplace_back(enemy.GetComponent<EnemyController>());
}

// Bursts one living enemy at random and sends in as many as it takes to make the count again.
void Replace(WaveManager& waves, int32_t& bursts) {
    const std::vector<EnemyController*> living = LivingEnemies();
    int32_t count = static_cast<int32_t>(living.size());
    if (count > 0) {
        living[static_cast<size_t>(fw::Random::Range(0, count))]->OnDeathAction(Effector::Turret);
        ++bursts;
        --count;
    }
    for (; count < Living; ++count) Spawn(waves);
}

}  // namespace

int main() {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point setUpStart = Clock::now();
    if (!fw::bench::LoadFreshScene("game")) return 1;
    WaveManager* waves = WaveManager::Instance();
    PlayerController* player = PlayerController::Instance();
    if (!waves || !player || !waves->enemyPrefab) {
        std::fprintf(stderr, "the game scene lacks its wave manager, its enemy or its player\n");
        return 1;
    }
    // Only the enemies placed here: no wave of the layout's own, and no win to end the run.
    waves->waves = {{"", 0, 1.0e6f}};
    GameManager::OnGameStart.Invoke();
    player->transform().SetPosition(PlayerPlace);
    player->OnStartInteraction();
    for (int32_t i = 0; i < Living; ++i) Spawn(*waves);
    for (int32_t i = 0; i < WarmUpFrames; ++i) fw::Engine::RunFrame(fw::Time::FrameMicros60);
    const double setUpMs = std::chrono::duration<double, std::milli>(Clock::now() - setUpStart).count();

    int32_t bursts = 0;
    const fw::bench::FrameTimes times = fw::bench::TimeFrames(TimedFrames, [&](int32_t i) {
        if (i % BurstEvery == 0) Replace(*waves, bursts);
    });
    int32_t chasing = 0;
    const std::vector<EnemyController*> living = LivingEnemies();
    for (EnemyController* enemy : living) chasing += enemy->Destination() == &player->transform() ? 1 : 0;

    fmt::print("fencewright-enemies N={} frames={} mean_ms={:.3f} p50_ms={:.3f} p99_ms={:.3f} max_ms={:.3f} "
               "rss_mb={:.1f} setup_ms={:.1f} living={} chasing={} bursts={} spawned={} agents={} objects={}\n",
               Living, TimedFrames, times.mean, times.Percentile(50.0), times.Percentile(99.0), times.Max(),
               fw::bench::PeakResidentMegabytes(), setUpMs,
               living.size(), chasing, bursts, spawned, fw::NavMesh::AgentCount(), fw::Object::LiveCount());
    std::fflush(stdout);
    fw::Engine::Reset();
    return 0;
}
