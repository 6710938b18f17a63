#include <gtest/gtest.h>

#include "SandboxFixture.h"
#include "core/GameState.h"
#include "core/StateManager.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"

namespace {

class SandboxScene : public SandboxFixture {
protected:
    void SetUp() override {
        SandboxFixture::SetUp();
        ASSERT_TRUE(LoadSandbox());
    }

    // Whether a panel of the HUD shows; hidden panels are out of Find's reach.
    bool PanelShown(const std::string& name) {
        fw::Transform* panel = Object("Canvas").transform().Find(name);
        if (!panel) ADD_FAILURE() << "no panel " << name;
        return panel && panel->gameObject().activeSelf();
    }

    glm::vec3 CharacterPosition() { return Object("Character").transform().position(); }

    // Holds a finger on the lower screen and drags it by `offset` pixels, then keeps it there for
    // `frames` frames; returns how far the character walked meanwhile.
    glm::vec3 DragFor(glm::vec2 offset, int frames) {
        const glm::vec3 before = CharacterPosition();
        fw::ScriptedInput::Press(JoystickPoint);
        Frames(1);
        fw::ScriptedInput::MoveTo(JoystickPoint + offset);
        Frames(frames);
        return CharacterPosition() - before;
    }

    // Inside the input area (the lower part of the screen) and clear of the start control.
    static constexpr glm::vec2 JoystickPoint{270.0f, 300.0f};
};

TEST_F(SandboxScene, TheLowerScreenDoesNotSteerBeforeTheStartControlIsTapped) {
    const glm::vec3 walked = DragFor({0.0f, 120.0f}, 30);
    EXPECT_LT(glm::length(glm::vec2(walked.x, walked.z)), 0.01f);
    EXPECT_FALSE(PanelShown("InputPanel"));
    EXPECT_EQ(StateManager::Instance()->CurrentState(), GameState::None);
}

TEST_F(SandboxScene, TappingStartShowsTheLevelAndGivesThePlayerTheJoystick) {
    TapStart();
    EXPECT_EQ(StateManager::Instance()->CurrentState(), GameState::OnStart);
    EXPECT_FALSE(PanelShown("StartPanel"));
    EXPECT_TRUE(PanelShown("MainPanel"));
    EXPECT_EQ(Object("Canvas/MainPanel/LevelBadge/LevelText").GetComponent<fw::Text>()->text, "1");
    EXPECT_TRUE(PanelShown("InputPanel"));
    for (const char* hidden : {"WinPanel", "LosePanel", "AimPanel"}) EXPECT_FALSE(PanelShown(hidden)) << hidden;
}

TEST_F(SandboxScene, DraggingOnTheJoystickWalksTheCharacterThatWayAndTheViewFollows) {
    struct Case {
        glm::vec2 drag;      // pixels on the screen
        glm::vec3 expected;  // the world direction walked
    };
    const Case cases[] = {
        {{0.0f, 120.0f}, {0.0f, 0.0f, 1.0f}},
        {{120.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},
        {{-90.0f, -90.0f}, glm::normalize(glm::vec3(-1.0f, 0.0f, -1.0f))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "drag (" << c.drag.x << ", " << c.drag.y << ")");
        ASSERT_TRUE(LoadSandbox());
        TapStart();
        const fw::Camera& camera = *fw::Camera::main();
        const glm::vec3 seenBefore = camera.WorldToScreenPoint(CharacterPosition());

        const glm::vec3 walked = DragFor(c.drag, 60);
        const glm::vec3 across(walked.x, 0.0f, walked.z);
        // A full joystick walks 4 to 5 units a second; the first frame only places the base.
        EXPECT_GT(glm::length(across), 3.8f);
        EXPECT_LT(glm::length(across), 5.0f);
        EXPECT_GT(glm::dot(glm::normalize(across), c.expected), 0.99f);
        EXPECT_NEAR(walked.y, 0.0f, 0.05f) << "it keeps to the ground";
        EXPECT_GT(glm::dot(Object("Character").transform().forward(), c.expected), 0.95f) << "it faces its way";

        const glm::vec3 seenAfter = camera.WorldToScreenPoint(CharacterPosition());
        EXPECT_LT(glm::length(glm::vec2(seenAfter - seenBefore)), 1.0f) << "the view keeps it in place";
        fw::ScriptedInput::Release();
        Frames(1);
    }
}

}  // namespace
