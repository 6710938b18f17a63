// fw_bench_enemies: the crowd of the game's largest wave, all of it alive the whole time, while the
// turret fires into it. The third layout at level 10 (BusiestMoment.h): the largest wave's enemies of
// the shipped template come in at the layout's spawn points, and each one that dies (on the fence, by a
// bullet) is replaced at a spawn point in the next frame, so the whole wave stays alive. The player has bought
// the turret and mans it with the finger held, so the turret's own wave of 20 comes in front of the gun
// and the bullets fly; a manned player cannot be hurt, so the level does not end. 60 warm-up frames
// (the bake, the first marches) and the entry's second, then every frame of the use, from its first
// shot to its last, of exactly 1/60 s:
//   fencewright-enemies N=.. frames=.. mean_ms=.. p50_ms=.. p99_ms=.. max_ms=.. rss_mb=..
// followed by the set-up time, the level, what the crowd did (enemies living and chasing at the end,
// shots, enemies spawned here in all), agents and live objects at the end.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#include <fmt/core.h>

#include "BusiestMoment.h"
#include "FrameStats.h"
#include "core/LevelDifficulty.h"
#include "enemies/EnemyController.h"
#include "platform/app/Engine.h"
#include "platform/nav/NavMesh.h"
#include "platform/object/Scene.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"
#include "turret/Turret.h"

namespace {

using Main::Scripts::GamePlay::Enemy::EnemyController;

constexpr int32_t WarmUpFrames = 60;
// The gun is ready a second after the entry.
constexpr int32_t EntryFramesLimit = 3 * 60;

// The enemies spawned here that are still alive; the dead drop out.
std::vector<fw::Ref<EnemyController>> crowd;
int32_t spawned = 0;

// At one of the layout's spawn points, where the regular waves come in (the loader refuses a layout
// without them); the manager's own choice is in front of the turret while the gun is manned.
void Spawn(const WaveManager& waves) {
    const auto pick = static_cast<size_t>(fw::Random::Range(0, static_cast<int32_t>(waves.spawnPoints.size())));
    ++spawned;
    fw::GameObject& enemy =
        fw::Instantiate(*waves.enemyPrefab, waves.spawnPoints[pick]->position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    crowd.emplace_back(enemy.GetComponent<EnemyController>());
}

// Sends in as many as it takes to make the wave's count again.
void Refill(const WaveManager& waves, int32_t count) {
    std::erase_if(crowd, [](const fw::Ref<EnemyController>& enemy) { return !enemy || enemy->HasDead(); });
    for (auto living = static_cast<int32_t>(crowd.size()); living < count; ++living) Spawn(waves);
}

}  // namespace

int main() {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point setUpStart = Clock::now();
    fw::bench::BusiestLevelScene level;
    if (!fw::bench::LoadBusiestLevel(level)) return 1;
    const WaveManager& waves = *level.waves;
    const int32_t count = level.largest.enemyAmount;
    if (!fw::bench::BuyTurret(level)) return 1;
    Refill(waves, count);
    for (int32_t i = 0; i < WarmUpFrames; ++i) {
        fw::Engine::RunFrame(fw::Time::FrameMicros60);
        Refill(waves, count);
    }
    fw::bench::EnterTurret(level);
    TurretController& gun = *level.gun;
    for (int32_t frame = 0; frame < EntryFramesLimit && !gun.OnUsage(); ++frame) {
        fw::Engine::RunFrame(fw::Time::FrameMicros60);
        Refill(waves, count);
    }
    if (!gun.OnUsage()) {
        std::fprintf(stderr, "the player never manned the turret\n");
        return 1;
    }
    const double setUpMs = std::chrono::duration<double, std::milli>(Clock::now() - setUpStart).count();

    // The use ends inside the frame of its last shot, which is the last one timed.
    fw::bench::ShotCounter shots(*gun.turret);
    const fw::bench::FrameTimes times = fw::bench::TimeFramesWhile(
        [&] {
            shots.Note();
            if (!gun.OnUsage()) return false;
            fw::bench::HoldFire(level);
            return true;
        },
        [&](int32_t) { Refill(waves, count); });
    const auto frames = static_cast<int32_t>(times.sorted.size());
    int32_t living = 0;
    int32_t chasing = 0;
    for (const EnemyController* enemy : level.scene->FindObjectsOfType<EnemyController>()) {
        if (enemy->HasDead()) continue;
        ++living;
        chasing += enemy->Destination() == &level.player->transform() ? 1 : 0;
    }

    fmt::print("fencewright-enemies N={} frames={} mean_ms={:.3f} p50_ms={:.3f} p99_ms={:.3f} max_ms={:.3f} "
               "rss_mb={:.1f} setup_ms={:.1f} level={} layout={} scale={:.2f} living={} chasing={} shots={} spawned={} "
               "agents={} objects={}\n",
               count, frames, times.mean, times.Percentile(50.0), times.Percentile(99.0), times.Max(),
               fw::bench::PeakResidentMegabytes(), setUpMs, fw::bench::BusiestLevel, fw::bench::BusiestLayout + 1,
               LevelDifficulty::Scale(), living, chasing, shots.Shots(), spawned, fw::NavMesh::AgentCount(),
               fw::Object::LiveCount());
    std::fflush(stdout);
    fw::Engine::Reset();
    fw::PlayerPrefs::Close();
    return 0;
}
