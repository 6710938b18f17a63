#pragma once
// What the turret and enemies benchmarks share: the game scene at the level where a wave is largest,
// its largest wave, and the turret bought and manned the way a player does it.
//
// The third layout sends more enemies in all than the others, and its largest wave is within a tenth of
// the largest any layout sends; level 10 is past the level at which the difficulty reaches its cap, so every wave is
// as large as it will ever be. Both are stored before the scene loads, as the game stores them when a
// level is won: the layout is chosen and the waves and prices are scaled while the scene comes up.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "FrameStats.h"
#include "core/LevelDifficulty.h"
#include "core/LevelManager.h"
#include "core/StateManager.h"
#include "economy/MoneyManager.h"
#include "enemies/WaveData.h"
#include "enemies/WaveManager.h"
#include "input/InputBase.h"
#include "platform/app/Engine.h"
#include "platform/object/Scene.h"
#include "platform/time/Time.h"
#include "player/PlayerController.h"
#include "turret/Turret.h"
#include "turret/TurretArea.h"
#include "turret/TurretController.h"

namespace fw::bench {

constexpr int32_t BusiestLayout = 2;  // "LEVEL": an index into the scene's layouts
constexpr int32_t BusiestLevel = 10;  // "LEVELTEXT": the level number the difficulty grows with

// The game scene's managers, player and turret at the busiest level.
struct BusiestLevelScene {
    Scene* scene = nullptr;
    WaveManager* waves = nullptr;
    Main::Scripts::GamePlay::Player::PlayerController* player = nullptr;
    TurretArea* pad = nullptr;
    TurretController* gun = nullptr;
    // The largest of the layout's waves as the level plays it, scaled.
    WaveData largest;
};

// Loads the game scene at the busiest level and runs its first frame, in which the waves take the
// level's scale. The game is under way (the wallet takes payments) but not started the way the start
// screen starts it, so there is no opening walk and the layout's waves wait (the end of a turret's use
// sends them). False, said on stderr, when the scene lacks a part the benchmarks drive.
inline bool LoadBusiestLevel(BusiestLevelScene& out) {
    if (!LoadFreshScene("game", {{LevelManager::LevelKey, BusiestLayout}, {LevelManager::LevelTextKey, BusiestLevel}}))
        return false;
    out.scene = SceneManager::ActiveScene();
    out.waves = WaveManager::Instance();
    out.player = Main::Scripts::GamePlay::Player::PlayerController::Instance();
    out.pad = out.scene->FindObjectOfType<TurretArea>();
    out.gun = out.scene->FindObjectOfType<TurretController>();
    if (!out.waves || !out.player || !out.pad || !out.gun || !out.gun->turret || !out.waves->enemyPrefab ||
        out.waves->waves.empty() || !MoneyManager::Instance() || !StateManager::Instance()) {
        std::fprintf(stderr, "the game scene lacks its waves, its player, its wallet or its turret\n");
        return false;
    }
    StateManager::Instance()->StartGame();
    Engine::RunFrames(1);
    const std::vector<WaveData>& list = out.waves->waves;
    out.largest = *std::max_element(list.begin(), list.end(),
                                    [](const WaveData& a, const WaveData& b) { return a.enemyAmount < b.enemyAmount; });
    return true;
}

// Buys the turret as a player does, stepping on its pad with the level's price; false, said on stderr,
// when the gun cannot be entered three seconds later.
inline bool BuyTurret(const BusiestLevelScene& level) {
    MoneyManager& wallet = *MoneyManager::Instance();
    wallet.UpdateMoney(static_cast<float>(LevelDifficulty::Scaled(wallet.TurretUnlockAmount())), false);
    level.player->transform().SetPosition(level.pad->transform().position());
    for (int32_t frame = 0; frame < 180 && !level.gun->CanBeEntered(); ++frame) Engine::RunFrame(Time::FrameMicros60);
    if (level.gun->CanBeEntered()) return true;
    std::fprintf(stderr, "the turret never unlocked\n");
    return false;
}

// The player walks into the gun; its use begins in the next physics step.
inline void EnterTurret(const BusiestLevelScene& level) {
    level.player->transform().SetPosition(level.gun->transform().position() + glm::vec3(0.0f, 0.0f, -1.2f));
}

// The finger goes down as soon as the gun is ready, and stays.
inline void HoldFire(const BusiestLevelScene& level) {
    if (level.gun->OnUsage() && !level.gun->IsPressed()) InputBase::OnInputPressed.Invoke();
}

// The gun's shots, read from its magazine after each frame.
class ShotCounter {
public:
    explicit ShotCounter(const Turret& turret) : _turret(turret), _lastAmmo(turret.AmmoAmount()) {}

    void Note() {
        const int32_t ammo = _turret.AmmoAmount();
        if (ammo < _lastAmmo) _shots += _lastAmmo - ammo;
        else if (ammo > _lastAmmo) _shots += _lastAmmo;  // the last shot reloads the magazine
        _lastAmmo = ammo;
    }
    int32_t Shots() const { return _shots; }

private:
    const Turret& _turret;
    int32_t _lastAmmo;
    int32_t _shots = 0;
};

}  // namespace fw::bench
