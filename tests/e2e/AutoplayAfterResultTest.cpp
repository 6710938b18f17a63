// What carries the soak from level to level: at the end of a level the full autoplay player taps the
// panel's control as a person would (NEXT after a win, RETRY after a loss) and plays the level that
// loads from its start screen; the idle player taps nothing.

#include <gtest/gtest.h>

#include "app/SandboxFixture.h"
#include "app/autoplay/AutoplayPlayer.h"
#include "core/GameManager.h"
#include "core/LevelManager.h"
#include "core/StateManager.h"
#include "platform/physics/Physics.h"
#include "platform/time/Random.h"
#include "player/PlayerController.h"

namespace {

using Main::Scripts::GamePlay::Player::PlayerController;

class AutoplayAfterResult : public SandboxFixture {
protected:
    void SetUp() override {
        SandboxFixture::SetUp();
        fw::Physics::Reset();
        fw::Random::InitState(1);
        ASSERT_TRUE(fw::SceneManager::LoadSceneNow("game"));
    }
    void TearDown() override {
        fw::ScriptedInput::Reset();
        SandboxFixture::TearDown();
        fw::Physics::Reset();
    }
    // Frames played by the autoplay player until `done` holds; false if it does not within `frames`.
    static bool PlayUntil(AutoplayPlayer& autoplay, int frames, const std::function<bool()>& done) {
        for (int frame = 0; frame < frames; ++frame) {
            Frames(1);
            autoplay.AfterFrame();
            if (done()) return true;
        }
        return false;
    }
    static GameState State() { return StateManager::Instance()->CurrentState(); }
};

}  // namespace

TEST_F(AutoplayAfterResult, NextAfterAWinRetryAfterALossAndThePlayerStartsTheLevelThatLoads) {
    enum class End { Win, Lose };
    struct Case {
        const char* name;
        AutoplayMode mode;
        End end;
        bool reloads;
        int layoutAfter, levelNumberAfter;
    };
    const Case cases[] = {
        {"win, full player", AutoplayMode::Full, End::Win, true, 1, 2},
        {"loss, full player", AutoplayMode::Full, End::Lose, true, 0, 1},
        {"loss, idle player", AutoplayMode::Idle, End::Lose, false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fw::PlayerPrefs::DeleteAll();
        fw::ScriptedInput::Reset();
        fw::Input::Reset();
        ASSERT_TRUE(fw::SceneManager::LoadSceneNow("game"));
        AutoplayPlayer autoplay(c.mode, 1);
        ASSERT_TRUE(PlayUntil(autoplay, 60, [] { return State() == GameState::OnStart; }));
        // Far into the opening walk, with the finger held down: the result comes mid-gesture.
        ASSERT_FALSE(PlayUntil(autoplay, 120, [] { return false; }));
        if (c.end == End::Win) GameManager::Instance()->WinGame();
        else PlayerController::Instance()->ApplyDamage(1000.0f, nullptr);
        ASSERT_EQ(State(), c.end == End::Win ? GameState::OnWin : GameState::OnLose);

        const fw::Ref<StateManager> ended = StateManager::Instance();
        EXPECT_EQ(PlayUntil(autoplay, 600, [&] { return !ended; }), c.reloads);
        EXPECT_EQ(fw::PlayerPrefs::GetInt(LevelManager::LevelKey), c.layoutAfter);
        EXPECT_EQ(fw::PlayerPrefs::GetInt(LevelManager::LevelTextKey, 1), c.levelNumberAfter);
        if (!c.reloads) continue;
        EXPECT_EQ(State(), GameState::None);
        // The new level is played: START is tapped again and the player walks.
        EXPECT_TRUE(PlayUntil(autoplay, 60, [] { return State() == GameState::OnStart; }));
        const glm::vec3 from = PlayerController::Instance()->transform().position();
        PlayUntil(autoplay, 180, [] { return false; });
        EXPECT_GT(glm::length(PlayerController::Instance()->transform().position() - from), 1.0f);
    }
}
