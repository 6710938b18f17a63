// The game as `./run play` gives it: the shipped scene from a fresh store, played by the autoplay
// player through the touch screen only, and the end panels' controls that carry the player on.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <string>

#include "app/SandboxFixture.h"
#include "app/autoplay/AutoplayPlayer.h"
#include "app/autoplay/AutoplaySight.h"
#include "core/DataContainer.h"
#include "core/LevelManager.h"
#include "core/StateManager.h"
#include "enemies/WaveManager.h"
#include "platform/physics/Physics.h"
#include "platform/time/Random.h"
#include "player/PlayerController.h"
#include "resources/Factorie.h"
#include "resources/MineArea.h"

namespace {

using Main::Scripts::GamePlay::MineSystem::MineArea;
using Main::Scripts::GamePlay::Player::PlayerController;

constexpr int TenMinutes = 10 * 60 * 60;

class GameFlow : public SandboxFixture {
protected:
    void SetUp() override {
        SandboxFixture::SetUp();
        Load();
    }
    void TearDown() override {
        fw::ScriptedInput::Reset();
        SandboxFixture::TearDown();
        fw::Physics::Reset();
    }
    void Load() {
        fw::Physics::Reset();
        ASSERT_TRUE(fw::SceneManager::LoadSceneNow("game"));
        Frames(1);
    }
    static GameState State() { return StateManager::Instance()->CurrentState(); }
    static std::string ActiveLayout() {
        std::string name;
        for (auto& level : LevelManager::Instance()->levels)
            if (level->activeSelf()) name += level->name;
        return name;
    }
    // Plays with the autoplay player until the level ends or ten minutes pass; returns the frames played.
    static int PlayOut(AutoplayPlayer& autoplay) {
        int frame = 0;
        for (; frame < TenMinutes; ++frame) {
            Frames(1);
            autoplay.AfterFrame();
            if (State() == GameState::OnWin || State() == GameState::OnLose) break;
        }
        return frame;
    }
    // The balance in small: the full player wins the layout and the one who stands still after the
    // opening walk loses, for two seeds each. `./run balance` plays the whole table.
    void FullWinsAndStandLoses(int layout) {
        for (const uint32_t seed : {1u, 2u})
            for (const AutoplayMode mode : {AutoplayMode::Full, AutoplayMode::Stand}) {
                SCOPED_TRACE("layout " + std::to_string(layout) + ", seed " + std::to_string(seed) + ", " +
                             AutoplayModeName(mode));
                fw::PlayerPrefs::DeleteAll();
                fw::PlayerPrefs::SetInt(LevelManager::LevelKey, layout);
                fw::Random::InitState(seed);
                fw::ScriptedInput::Reset();
                fw::Input::Reset();
                Load();
                AutoplayPlayer autoplay(mode, seed);
                PlayOut(autoplay);
                EXPECT_EQ(State(), mode == AutoplayMode::Full ? GameState::OnWin : GameState::OnLose)
                    << autoplay.StatusLine() << " | " << autoplay.HowClose();
            }
    }
    static int Enemies(const WaveManager& waves) {
        return std::accumulate(waves.waves.begin(), waves.waves.end(), 0,
                               [](int sum, const WaveData& wave) { return sum + wave.enemyAmount; });
    }
};

}  // namespace

// The first layout sends at least five waves and forty enemies, and each later one more enemies.
TEST_F(GameFlow, TheLayoutsWavesGrowFromLayoutToLayout) {
    int enemiesBefore = 0;
    for (int layout = 0; layout < 3; ++layout) {
        fw::PlayerPrefs::SetInt(LevelManager::LevelKey, layout);
        Load();
        const WaveManager& waves = *WaveManager::Instance();
        EXPECT_EQ(ActiveLayout(), "Level " + std::to_string(layout + 1));
        EXPECT_GT(Enemies(waves), enemiesBefore) << "layout " << layout;
        enemiesBefore = Enemies(waves);
        if (layout == 0) {
            EXPECT_GE(int(waves.waves.size()), 5);
            EXPECT_GE(enemiesBefore, 40);
        }
    }
}

// From a fresh store the autoplay player wins the first layout within ten minutes, for several seeds,
// and the win is a real one: it repaired a fence, bought a factory level and manned the turret. It
// raised both factories, and never one to a level below the other's, which would have taken the
// deposits back a tier.
TEST_F(GameFlow, TheAutoplayPlayerWinsTheFirstLayoutWithARepairAnUpgradeAndTheTurret) {
    for (const uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        fw::PlayerPrefs::DeleteAll();
        fw::Random::InitState(seed);
        fw::ScriptedInput::Reset();
        fw::Input::Reset();
        Load();
        AutoplayPlayer autoplay(AutoplayMode::Full, seed);
        const int frames = PlayOut(autoplay);
        EXPECT_EQ(State(), GameState::OnWin) << autoplay.StatusLine();
        EXPECT_LT(frames, TenMinutes);
        EXPECT_GE(autoplay.repairs(), 1) << autoplay.StatusLine();
        EXPECT_GE(autoplay.factoryUpgrades(), 1) << autoplay.StatusLine();
        EXPECT_GE(autoplay.turretUses(), 1) << autoplay.StatusLine();
        int32_t highest = 0;
        for (Factorie* factory : fw::SceneManager::ActiveScene()->FindObjectsOfType<Factorie>()) {
            EXPECT_GE(factory->Data()->level, 2) << factory->gameObject().name;
            highest = std::max(highest, factory->Data()->level);
        }
        for (MineArea* mine : fw::SceneManager::ActiveScene()->FindObjectsOfType<MineArea>())
            EXPECT_EQ(mine->source.Get(), DataContainer::Instance()->SourceForLevel(highest));
    }
}

// A player who presses START and nothing more loses every layout: no level is won by waiting. A broken
// segment lets the enemies in, and they find the player standing where the opening walk begins.
TEST_F(GameFlow, AnIdlePlayerLosesEveryLayout) {
    for (int layout = 0; layout < 3; ++layout) {
        SCOPED_TRACE("layout " + std::to_string(layout));
        fw::PlayerPrefs::DeleteAll();
        fw::PlayerPrefs::SetInt(LevelManager::LevelKey, layout);
        fw::Random::InitState(1);
        fw::ScriptedInput::Reset();
        fw::Input::Reset();
        Load();
        AutoplayPlayer idle(AutoplayMode::Idle, 1);
        PlayOut(idle);
        EXPECT_EQ(State(), GameState::OnLose) << idle.StatusLine();
    }
}

// After a win the NEXT control loads the next layout with the next level number; after a loss RETRY
// loads the same one with the same number. The balance carries over either way.
TEST_F(GameFlow, NextLevelAndRetryReloadWithTheLevelNumberLayoutAndBalance) {
    AutoplayPlayer autoplay(AutoplayMode::Full, 1);
    PlayOut(autoplay);
    ASSERT_EQ(State(), GameState::OnWin);
    // The last kills' money lands a second after them.
    Frames(90);
    const float balance = fw::PlayerPrefs::GetFloat("MONEY");
    EXPECT_GT(balance, 0.0f);
    Tap(RectOnScreen("Canvas/WinPanel/NextButton").center());
    Frames(2);
    EXPECT_EQ(ActiveLayout(), "Level 2");
    EXPECT_EQ(fw::PlayerPrefs::GetInt(LevelManager::LevelKey), 1);
    EXPECT_EQ(fw::PlayerPrefs::GetInt(LevelManager::LevelTextKey), 2);
    EXPECT_EQ(State(), GameState::None);
    EXPECT_FLOAT_EQ(fw::PlayerPrefs::GetFloat("MONEY"), balance);

    // Lost on the second layout: RETRY keeps its layout and number.
    TapStart();
    PlayerController::Instance()->ApplyDamage(1000.0f, nullptr);
    ASSERT_EQ(State(), GameState::OnLose);
    Frames(60);
    Tap(RectOnScreen("Canvas/LosePanel/RetryButton").center());
    Frames(2);
    EXPECT_EQ(ActiveLayout(), "Level 2");
    EXPECT_EQ(fw::PlayerPrefs::GetInt(LevelManager::LevelKey), 1);
    EXPECT_EQ(fw::PlayerPrefs::GetInt(LevelManager::LevelTextKey), 2);
    EXPECT_FLOAT_EQ(fw::PlayerPrefs::GetFloat("MONEY"), balance);
}

// A test a layout, so that the three run side by side.
TEST_F(GameFlow, OnTheFirstLayoutTheFullPlayerWinsAndAPlayerWhoStandsStillLoses) { FullWinsAndStandLoses(0); }
TEST_F(GameFlow, OnTheSecondLayoutTheFullPlayerWinsAndAPlayerWhoStandsStillLoses) { FullWinsAndStandLoses(1); }
TEST_F(GameFlow, OnTheThirdLayoutTheFullPlayerWinsAndAPlayerWhoStandsStillLoses) { FullWinsAndStandLoses(2); }

// Each held-back player leaves out its own skill through a whole level, whatever it walks past: the
// one who does not buy leaves every pad as it was, the one without the turret never has it, the one
// who does not mine never carries ore, and the one who stands never touches the screen after the
// opening walk.
TEST_F(GameFlow, EachHeldBackPlayerLeavesOutItsOwnSkillForAWholeLevel) {
    struct Case {
        AutoplayMode mode;
        std::function<void(const AutoplaySight&, const AutoplayPlayer&, int frame)> check;
    };
    auto untouchedTurret = [](const AutoplaySight& sight, const AutoplayPlayer&, int) {
        EXPECT_TRUE(sight.turretPad && sight.turretPad->price) << "the turret's price is gone: it was bought";
    };
    const Case cases[] = {
        {AutoplayMode::NoBuy,
         [&](const AutoplaySight& sight, const AutoplayPlayer& autoplay, int frame) {
             for (const FactorySight& factory : sight.factories) EXPECT_EQ(factory.level, 1);
             EXPECT_EQ(autoplay.factoryUpgrades(), 0);
             untouchedTurret(sight, autoplay, frame);
         }},
        {AutoplayMode::NoTurret, untouchedTurret},
        {AutoplayMode::NoMine,
         [](const AutoplaySight& sight, const AutoplayPlayer&, int) { EXPECT_EQ(sight.oreCarried, 0); }},
        // The walk takes 15 s of held finger from the START tap; by 20 s it is over.
        {AutoplayMode::Stand,
         [](const AutoplaySight&, const AutoplayPlayer&, int frame) {
             if (frame > 20 * 60) {
                 EXPECT_FALSE(fw::ScriptedInput::IsPressed());
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(AutoplayModeName(c.mode));
        fw::PlayerPrefs::DeleteAll();
        fw::Random::InitState(1);
        fw::ScriptedInput::Reset();
        fw::Input::Reset();
        Load();
        AutoplayPlayer autoplay(c.mode, 1);
        for (int frame = 0; frame < TenMinutes; ++frame) {
            Frames(1);
            autoplay.AfterFrame();
            // Checked every second, and always at the end, where a purchase shows on the pads.
            const bool ended = State() == GameState::OnWin || State() == GameState::OnLose;
            if (frame % 60 == 0 || ended) {
                const AutoplaySight sight = AutoplaySight::Of(*fw::SceneManager::ActiveScene());
                c.check(sight, autoplay, frame);
                if (::testing::Test::HasFailure()) return;
            }
            if (ended) break;
        }
    }
}
