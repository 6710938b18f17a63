// bench/fw_bench_turret: the busiest moment of the game. The third layout at level 10 (BusiestMoment.h),
// its largest wave all out at once at the layout's spawn points and 100 loose ore pieces lying in the
// base, the turret bought at the level's price and manned, its wave of 20 coming in front of the gun
// and the gun firing with the finger held, through all 25 shots of the use. The wave's enemies live
// until they die as in play, on the fence or by a bullet. Each frame of 1/60 s is timed on a steady
// clock; one result line:
//   fencewright-turret frames=.. mean_ms=.. p50_ms=.. p99_ms=.. max_ms=.. rss_mb=.. level=.. layout=..
//   wave=.. scale=.. shots=.. enemies_at_start=.. enemies_at_end=.. turret_wave=.. loose_items=..

#include <cstdint>
#include <cstdio>
#include <set>
#include <vector>

#include <fmt/core.h>

#include "BusiestMoment.h"
#include "FrameStats.h"
#include "core/DataContainer.h"
#include "core/LevelDifficulty.h"
#include "enemies/EnemyController.h"
#include "platform/app/Engine.h"
#include "platform/object/Scene.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"
#include "turret/Turret.h"

namespace {

using Main::Scripts::GamePlay::Enemy::EnemyController;

constexpr int32_t LooseItems = 100;
// The use: the second of the entry, then 25 shots a second apart, and a little after the last.
constexpr int32_t TimedFrames = 26 * 60;

int32_t Living(fw::Scene& scene) {
    int32_t count = 0;
    for (const EnemyController* enemy : scene.FindObjectsOfType<EnemyController>())
        if (!enemy->HasDead()) ++count;
    return count;
}

}  // namespace

int main() {
    fw::bench::BusiestLevelScene level;
    if (!fw::bench::LoadBusiestLevel(level)) return 1;
    fw::Scene& scene = *level.scene;
    WaveManager& waves = *level.waves;

    if (!fw::bench::BuyTurret(level)) return 1;
    // Every enemy of the wave out together as the player walks into the gun: the most of it that can
    // ever be alive at once.
    for (int32_t i = 0; i < level.largest.enemyAmount; ++i)
        fw::Instantiate(*waves.enemyPrefab, waves.GetSpawnPoint(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Ore that nobody picks up, scattered over the base as the deposits throw it.
    if (const SourceData* ore = DataContainer::Instance() ? DataContainer::Instance()->SourceLvl1() : nullptr)
        for (int32_t i = 0; i < LooseItems; ++i)
            fw::Instantiate(*ore->prefab, glm::vec3(fw::Random::Range(-6.0f, 6.0f), 0.5f, fw::Random::Range(-6.0f, 0.0f)),
                            glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    const int32_t enemiesAtStart = Living(scene);

    fw::bench::EnterTurret(level);
    TurretController& gun = *level.gun;
    std::set<uint64_t> seen;
    auto noteEnemies = [&] {
        int32_t fresh = 0;
        for (const EnemyController* enemy : scene.FindObjectsOfType<EnemyController>())
            if (seen.insert((uint64_t(enemy->Id().index) << 32) | enemy->Id().generation).second) ++fresh;
        return fresh;
    };
    noteEnemies();
    int32_t turretWave = 0;
    fw::bench::ShotCounter shots(*gun.turret);
    // Only the frame itself is timed: the counting between frames walks the scene.
    int32_t played = 0;
    const fw::bench::FrameTimes times = fw::bench::TimeFramesWhile(
        [&] {
            if (played > 0) {
                shots.Note();
                turretWave += noteEnemies();
            }
            if (played++ == TimedFrames) return false;
            fw::bench::HoldFire(level);
            return true;
        },
        [](int32_t) {});

    fmt::print("fencewright-turret frames={} mean_ms={:.3f} p50_ms={:.3f} p99_ms={:.3f} max_ms={:.3f} rss_mb={:.1f} "
               "level={} layout={} wave={} scale={:.2f} shots={} enemies_at_start={} enemies_at_end={} turret_wave={} "
               "loose_items={}\n",
               TimedFrames, times.mean, times.Percentile(50.0), times.Percentile(99.0), times.Max(),
               fw::bench::PeakResidentMegabytes(), fw::bench::BusiestLevel, fw::bench::BusiestLayout + 1,
               level.largest.enemyAmount, LevelDifficulty::Scale(), shots.Shots(), enemiesAtStart, Living(scene), turretWave,
               LooseItems);
    std::fflush(stdout);
    fw::Engine::Reset();
    fw::PlayerPrefs::Close();
    return 0;
}
