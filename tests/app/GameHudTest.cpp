/*
 * Loads the game scene, taps its start control and reads the HUD back from the scene's own
 * objects: which panels are active, the level text and the health display.
 */
#include <gtest/gtest.h>

#include "SandboxFixture.h"
#include "core/StateManager.h"
#include "player/PlayerController.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

class GameHud : public SandboxFixture {
protected:
    void SetUp() override {
        // The preference store and the screen size have to be in place before the scene loads.
        SandboxFixture::SetUp();
        ASSERT_TRUE(fw::SceneManager::LoadSceneNow("game"));
    }
};

TEST_F(GameHud, TheStartControlOpensTheInGameHudWithTheLevelAndThePlayersHealthInIt) {
    Frames(1);
    TapStart();
    EXPECT_EQ(StateManager::Instance()->CurrentState(), GameState::OnStart);
    fw::Transform& canvas = Object("Canvas").transform();
    // Object() reaches active objects only, so the hidden panel is looked up through the canvas's
    // transform.
    EXPECT_FALSE(canvas.Find("StartPanel")->gameObject().activeSelf());
    EXPECT_TRUE(canvas.Find("InputPanel")->gameObject().activeSelf());
    const std::string hud = "Canvas/MainPanel/";
    EXPECT_EQ(Object(hud + "LevelBadge/LevelText").GetComponent<fw::Text>()->text, "1");

    // The player placed from its template writes its health into this HUD.
    Main::Scripts::GamePlay::Player::PlayerController::Instance()->health = 50.0f;
    // The HUD picks the new health up during a frame, not at the assignment.
    Frames(1);
    EXPECT_EQ(Object(hud + "Health/HealthText").GetComponent<fw::Text>()->text, "%50");
    EXPECT_NEAR(Object(hud + "Health/Bar").GetComponent<fw::Image>()->fillAmount, 0.5f, 0.001f);
}

}  // namespace
