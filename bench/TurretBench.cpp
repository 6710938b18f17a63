// bench/fw_bench_turret: the busiest moment of a level. The game scene's first layout with a regular wave
// of 100 enemies alive and 100 loose ore pieces lying in the base, the turret bought and manned, its wave of 20 coming in front of the gun and the
// gun firing with the finger held, through all 25 shots of the use. Each frame of 1/60 s is timed on a
// steady clock; one result line:
//   fencewright-turret frames=.. mean_ms=.. p50_ms=.. p99_ms=.. max_ms=.. rss_mb=.. shots=.. enemies_at_start=..
//   enemies_at_end=.. turret_wave=.. loose_items=..

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <set>
#include <vector>

#include <fmt/core.h>

#include "FrameStats.h"
#include "core/DataContainer.h"
#include "core/StateManager.h"
#include "economy/MoneyManager.h"
#include "enemies/EnemyController.h"
#include "enemies/WaveManager.h"
#include "input/InputBase.h"
#include "platform/app/Engine.h"
#include "platform/object/Scene.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"
#include "player/PlayerController.h"
#include "turret/Turret.h"
#include "turret/TurretArea.h"
#include "turret/TurretController.h"

namespace {

using Main::Scripts::GamePlay::Enemy::EnemyController;
using Main::Scripts::GamePlay::Player::PlayerController;

constexpr int32_t RegularEnemies = 100;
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
    if (!fw::bench::LoadFreshScene("game")) return 1;
    fw::Scene& scene = *fw::SceneManager::ActiveScene();
    WaveManager* waves = WaveManager::Instance();
    PlayerController* player = PlayerController::Instance();
    TurretArea* pad = scene.FindObjectOfType<TurretArea>();
    TurretController* gun = scene.FindObjectOfType<TurretController>();
    if (!waves || !player || !pad || !gun || !waves->enemyPrefab) {
        std::fprintf(stderr, "the game scene lacks its waves, its player or its turret\n");
        return 1;
    }
    // The game runs (the wallet takes payments), without the opening walk: the player is placed by hand.
    StateManager::Instance()->StartGame();
    fw::Engine::RunFrames(1);

    // The regular wave, all of it out at once at the layout's spawn points.
    for (int32_t i = 0; i < RegularEnemies; ++i)
        fw::Instantiate(*waves->enemyPrefab, waves->GetSpawnPoint(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Ore that nobody picks up, scattered over the base as the deposits throw it.
    if (const SourceData* ore = DataContainer::Instance() ? DataContainer::Instance()->SourceLvl1() : nullptr)
        for (int32_t i = 0; i < LooseItems; ++i)
            fw::Instantiate(*ore->prefab, glm::vec3(fw::Random::Range(-6.0f, 6.0f), 0.5f, fw::Random::Range(-6.0f, 0.0f)),
                            glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // The turret bought as a player buys it: stepping on its pad with the price.
    MoneyManager& wallet = *MoneyManager::Instance();
    wallet.UpdateMoney(static_cast<float>(wallet.TurretUnlockAmount()), false);
    player->transform().SetPosition(pad->transform().position());
    for (int32_t frame = 0; frame < 180 && !gun->CanBeEntered(); ++frame) fw::Engine::RunFrame(fw::Time::FrameMicros60);
    if (!gun->CanBeEntered()) {
        std::fprintf(stderr, "the turret never unlocked\n");
        return 1;
    }
    const int32_t enemiesAtStart = Living(scene);

    player->transform().SetPosition(gun->transform().position() + glm::vec3(0.0f, 0.0f, -1.2f));
    std::set<uint64_t> seen;
    auto noteEnemies = [&] {
        int32_t fresh = 0;
        for (const EnemyController* enemy : scene.FindObjectsOfType<EnemyController>())
            if (seen.insert((uint64_t(enemy->Id().index) << 32) | enemy->Id().generation).second) ++fresh;
        return fresh;
    };
    noteEnemies();
    int32_t turretWave = 0;
    int32_t shots = 0;
    int32_t lastAmmo = gun->turret->AmmoAmount();
    // Only the frame itself is timed: the counting between frames walks the scene.
    using Clock = std::chrono::steady_clock;
    fw::bench::FrameTimes times;
    for (int32_t i = 0; i < TimedFrames; ++i) {
        // The finger goes down once the gun is ready, and stays.
        if (gun->OnUsage() && !gun->IsPressed()) InputBase::OnInputPressed.Invoke();
        const Clock::time_point start = Clock::now();
        fw::Engine::RunFrame(fw::Time::FrameMicros60);
        times.sorted.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        const int32_t ammo = gun->turret->AmmoAmount();
        if (ammo < lastAmmo) shots += lastAmmo - ammo;
        else if (ammo > lastAmmo) shots += lastAmmo;  // the last shot reloads the magazine
        lastAmmo = ammo;
        turretWave += noteEnemies();
    }
    for (double ms : times.sorted) times.mean += ms / double(TimedFrames);
    std::sort(times.sorted.begin(), times.sorted.end());

    fmt::print("fencewright-turret frames={} mean_ms={:.3f} p50_ms={:.3f} p99_ms={:.3f} max_ms={:.3f} rss_mb={:.1f} shots={} "
               "enemies_at_start={} enemies_at_end={} turret_wave={} loose_items={}\n",
               TimedFrames, times.mean, times.Percentile(50.0), times.Percentile(99.0), times.Max(),
               fw::bench::PeakResidentMegabytes(), shots, enemiesAtStart, Living(scene), turretWave, LooseItems);
    std::fflush(stdout);
    fw::Engine::Reset();
    fw::PlayerPrefs::Close();
    return 0;
}
