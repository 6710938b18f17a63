// Leaving the game: the game scene's pause screen, driven by the window's events as SDL gives them.

#include <gtest/gtest.h>

#include <SDL.h>

#include "core/PauseScreen.h"
#include "core/StateManager.h"
#include "platform/input/SdlInput.h"
#include "platform/ui/Text.h"
#include "support/GameSceneFixture.h"

namespace {

class PauseScreenGame : public GameSceneFixture {
protected:
    static void Window(Uint8 windowEvent) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = windowEvent;
        fw::SdlInput::Translate(e);
    }
    fw::GameObject* Panel() {
        auto* screen = scene().FindObjectOfType<PauseScreen>();
        return screen ? screen->panel.Get() : nullptr;
    }
    static constexpr glm::vec2 ScreenMiddle{270.0f, 480.0f};
};

}  // namespace

TEST_F(PauseScreenGame, ALevelLeftInPlayStandsStillUntilATapAfterTheReturn) {
    LoadGame();
    StartGame();
    fw::ScriptedInput::Press(PressPoint);
    Frames(120);  // the opening walk is under way, the first wave on its clock
    ASSERT_NE(Panel(), nullptr);
    ASSERT_FALSE(Panel()->activeSelf());

    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Frames(1);
    const int64_t time = fw::Time::timeMicros();
    const glm::vec3 at = player->transform().position();
    Frames(1800);  // half a minute away
    EXPECT_EQ(fw::Time::timeMicros(), time);
    EXPECT_EQ(player->transform().position(), at);
    fw::ScriptedInput::Release();

    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    Frames(120);
    ASSERT_TRUE(Panel()->activeInHierarchy());
    auto* label = Panel()->GetComponentInChildren<fw::Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "TAP TO CONTINUE");
    EXPECT_EQ(fw::Time::timeMicros(), time) << "back, but nothing moves before the tap";
    EXPECT_EQ(player->transform().position(), at);

    Tap(ScreenMiddle);
    EXPECT_FALSE(Panel()->activeSelf());
    Frames(60);
    EXPECT_GT(fw::Time::timeMicros(), time);
    EXPECT_EQ(player->transform().position(), at) << "the tap that continues does not steer";
}

// Outside play nothing runs against the clock: the game pauses while away and goes on at the return.
TEST_F(PauseScreenGame, AwayFromTheStartScreenTheGameGoesOnWhenTheWindowComesBack) {
    LoadGame();
    Window(SDL_WINDOWEVENT_MINIMIZED);
    Frames(1);
    const int64_t time = fw::Time::timeMicros();
    Frames(300);
    EXPECT_EQ(fw::Time::timeMicros(), time);
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    Frames(2);
    EXPECT_FALSE(Panel()->activeSelf());
    EXPECT_GT(fw::Time::timeMicros(), time);
    StartGame();
    EXPECT_EQ(StateManager::Instance()->CurrentState(), GameState::OnStart);
}
