// The turret as a player meets it in the first layout of the shipped game scene, driven by scripted
// touches only: the start button, the opening walk with a held finger, a walk onto the turret's pad with
// the price in the wallet, into the turret with the finger still down, the 25 shots fired while the
// finger is held, the hand-back at the last shot, the cooldown, and the regular waves taken up again.
// The finger is steered towards each target from where the player stands every frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <set>
#include <vector>

#include <glm/glm.hpp>

#include "core/StateManager.h"
#include "core/UIManager.h"
#include "enemies/EnemyController.h"
#include "enemies/WaveManager.h"
#include "platform/input/ScriptedInput.h"
#include "platform/object/Scene.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/time/Time.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"
#include "support/GameSceneFixture.h"
#include "turret/Turret.h"
#include "turret/TurretArea.h"
#include "turret/TurretBullet.h"
#include "turret/TurretController.h"

namespace {

using Main::Scripts::GamePlay::Enemy::EnemyController;
using Main::Scripts::GamePlay::Player::PlayerController;

struct Spawn {
    float time;
    glm::vec3 position;
};

// Notes, at the end of every frame, each enemy and bullet that has shown up, and the player's lowest
// health while it mans the turret.
class TurretWatch : public fw::Behaviour {
public:
    std::vector<Spawn> spawns;
    std::vector<float> shots;
    float lowestHealthInside = 1000.0f;

    void LateUpdate() override {
        fw::Scene& scene = *fw::SceneManager::ActiveScene();
        for (EnemyController* enemy : scene.FindObjectsOfType<EnemyController>())
            if (_seen.insert(Key(enemy->Id())).second) spawns.push_back({fw::Time::time(), enemy->transform().position()});
        for (TurretBullet* bullet : scene.FindObjectsOfType<TurretBullet>())
            if (_seen.insert(Key(bullet->Id())).second) shots.push_back(fw::Time::time());
        const PlayerController* player = PlayerController::Instance();
        if (player && player->IsUsingTurret()) lowestHealthInside = std::min(lowestHealthInside, player->health);
    }

private:
    static uint64_t Key(fw::ObjectId id) { return (uint64_t(id.index) << 32) | id.generation; }
    std::set<uint64_t> _seen;
};

class TurretInPlay : public GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        // Enough for the turret, saved by an earlier level.
        fw::PlayerPrefs::SetFloat("MONEY", 250.0f);
        LoadGame();
        waves = WaveManager::Instance();
        pad = scene().FindObjectOfType<TurretArea>();
        gun = scene().FindObjectOfType<TurretController>();
        ASSERT_TRUE(waves && pad && gun);
        watch = &scene().CreateObject("TurretWatch").AddComponent<TurretWatch>();
    }

    void Run(float seconds) { Frames(static_cast<int32_t>(std::lround(seconds * 60.0f))); }
    static bool Until(const std::function<bool()>& done, float limit) {
        const auto frames = static_cast<int32_t>(std::lround(limit * 60.0f));
        for (int32_t i = 0; i < frames && !done(); ++i) Frames(1);
        return done();
    }
    void Press() {
        fw::ScriptedInput::Press(PressPoint);
        Frames(1);
    }
    // Walks with the finger held until the player is within `within` units of `target` or `arrived`.
    bool WalkTo(glm::vec3 target, float within, const std::function<bool()>& arrived = [] { return false; }) {
        return WalkTowards([target] { return target; },
                           [&] {
                               const glm::vec3 at = player->transform().position();
                               return arrived() || glm::length(glm::vec2(target.x - at.x, target.z - at.z)) <= within;
                           });
    }

    int32_t ShotsSince(float time) const {
        return static_cast<int32_t>(
            std::count_if(watch->shots.begin(), watch->shots.end(), [&](float t) { return t >= time; }));
    }
    std::vector<Spawn> SpawnsBetween(float from, float to) const {
        std::vector<Spawn> out;
        for (const Spawn& spawn : watch->spawns)
            if (spawn.time >= from && spawn.time <= to) out.push_back(spawn);
        return out;
    }
    static fw::Camera* View() { return fw::Camera::drawing(); }
    fw::Camera* TurretView() const { return gun->turretCamera->GetComponent<fw::Camera>(); }

    WaveManager* waves = nullptr;
    TurretArea* pad = nullptr;
    TurretController* gun = nullptr;
    TurretWatch* watch = nullptr;
};

TEST_F(TurretInPlay, BoughtMannedFiredOutAndCooledDownWhileTheRegularWavesWaitAndComeAgain) {
    StartGame();
    ASSERT_EQ(StateManager::Instance()->CurrentState(), GameState::OnStart);
    WalkOpeningRoute();
    ASSERT_FALSE(walk->IsWalking()) << "the opening walk never ended";

    // Onto the pad, round the first deposit's far side.
    const glm::vec3 padAt = pad->transform().position();
    ASSERT_TRUE(WalkTo(glm::vec3(-6.0f, 0.0f, -1.0f), 0.5f));
    ASSERT_TRUE(WalkTo(padAt, 0.4f, [&] { return pad->IsBuying(); })) << "the pad never started the purchase";
    LiftFinger();
    ASSERT_TRUE(Until([&] { return gun->CanBeEntered(); }, 2.5f)) << "the turret never unlocked";
    EXPECT_EQ(pad->useArea->localScale, glm::vec3(TurretArea::UseAreaScale));
    EXPECT_EQ(View(), fw::Camera::main());

    // Into the turret with the finger down: taken in, the view switches, the regular waves stop.
    const int32_t interruptedWave = waves->WaveIndex();
    ASSERT_LT(interruptedWave, static_cast<int32_t>(waves->waves.size())) << "the waves ran out before the turret";
    const std::string waveText = waves->waveText->text;
    ASSERT_TRUE(WalkTo(gun->transform().position(), 0.3f, [&] { return player->IsUsingTurret(); }));
    ASSERT_TRUE(player->IsUsingTurret());
    const float entered = fw::Time::time();
    const float healthAtEntry = player->health;
    EXPECT_EQ(View(), TurretView());
    Run(1.5f);
    EXPECT_TRUE(UIManager::Instance()->aimPanel->activeSelf());
    EXPECT_FALSE(player->character->activeSelf());
    EXPECT_EQ(ShotsSince(entered), 0) << "the finger that walked in does not fire";

    // A fresh press fires at once and once a second while held; a lifted finger fires nothing.
    LiftFinger();
    Press();
    Run(5.05f);
    EXPECT_EQ(ShotsSince(entered), 6);
    EXPECT_EQ(gun->content->text, "19");
    LiftFinger();
    Run(3.0f);
    EXPECT_EQ(ShotsSince(entered), 6);
    Press();
    ASSERT_TRUE(Until([&] { return !player->IsUsingTurret(); }, 20.0f)) << "the last shot never came";
    const float handedBack = fw::Time::time();
    EXPECT_EQ(ShotsSince(entered), 25);
    EXPECT_NEAR(handedBack - watch->shots.back(), 0.0f, 0.02f) << "handed back at the last shot";
    EXPECT_EQ(gun->content->text, "0");
    EXPECT_TRUE(player->character->activeSelf());
    EXPECT_FALSE(UIManager::Instance()->aimPanel->activeSelf());
    EXPECT_GE(watch->lowestHealthInside, healthAtEntry) << "nothing hurts the player in the turret";
    Run(0.3f);
    EXPECT_EQ(View(), fw::Camera::main());

    // The turret wave: twenty enemies in the 10 x 10 square in front of the gun, and no regular one.
    const glm::vec3 turretPoint = waves->towardsToTurretPoint->position();
    const std::vector<Spawn> duringUse = SpawnsBetween(entered, handedBack);
    EXPECT_EQ(duringUse.size(), 20u);
    for (const Spawn& spawn : duringUse) {
        EXPECT_LE(std::abs(spawn.position.x - turretPoint.x), 5.01f);
        EXPECT_LE(std::abs(spawn.position.z - turretPoint.z), 5.01f);
    }
    EXPECT_EQ(waves->waveText->text, waveText);

    // Out of the ring; walking in during the cooldown is refused.
    LiftFinger();
    ASSERT_TRUE(WalkTo(padAt, 0.4f));
    LiftFinger();
    Run(handedBack + 5.0f - fw::Time::time());
    ASSERT_TRUE(WalkTo(gun->transform().position(), 0.3f));
    Run(0.5f);
    EXPECT_FALSE(player->IsUsingTurret()) << "entered during the cooldown";
    ASSERT_TRUE(WalkTo(padAt, 0.4f));
    LiftFinger();

    // The interrupted wave comes again from its first enemy after its full delay.
    const WaveData& wave = waves->waves[static_cast<size_t>(interruptedWave)];
    const float resumeAt = handedBack + wave.delay;
    ASSERT_LT(resumeAt + static_cast<float>(wave.enemyAmount) * 0.5f, handedBack + TurretController::Cooldown);
    Run(resumeAt + static_cast<float>(wave.enemyAmount) * 0.5f + 0.1f - fw::Time::time());
    EXPECT_TRUE(SpawnsBetween(handedBack, resumeAt - 0.05f).empty());
    const std::vector<Spawn> resumed = SpawnsBetween(resumeAt - 0.05f, fw::Time::time());
    ASSERT_EQ(resumed.size(), static_cast<size_t>(wave.enemyAmount));
    EXPECT_NEAR(resumed.front().time, resumeAt, 0.05f);

    // Once cooled down the ring opens and the turret takes the player in with a full load.
    Run(handedBack + TurretController::Cooldown + 0.1f - fw::Time::time());
    EXPECT_TRUE(gun->CanBeEntered());
    ASSERT_TRUE(WalkTo(gun->transform().position(), 0.3f, [&] { return player->IsUsingTurret(); }));
    EXPECT_TRUE(player->IsUsingTurret());
    EXPECT_EQ(gun->content->text, "25");
    EXPECT_FALSE(player->HasDead());
}

}  // namespace
