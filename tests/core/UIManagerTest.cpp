/*
 * Builds a HUD by hand next to a game manager and checks which panels are active as the game
 * starts, is won or is lost. The tests call the game manager and read the result from the UI
 * manager's panels, condensed into a string of six digits. Scripted touches go through the input
 * system to a press counter on the input panel, which shows whether that area still reacts. The
 * level number comes from the in-memory preference store.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/GameManager.h"
#include "core/UIManager.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"

namespace {

// Counts the presses it takes, like the joystick in the input area.
class PressCounter : public fw::Behaviour, public fw::IPointerDownHandler {
public:
    int presses = 0;
    void OnPointerDown(fw::PointerEventData&) override { ++presses; }
};

// The HUD as the game scene sets it up: the start screen shown, everything else hidden.
class HudPanels : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        fw::PlayerPrefs::OpenInMemory();
        // Makes (270, 480), where Tap presses, the exact centre of the screen.
        fw::Input::SetScreenSize(540, 960);
        gameManager = &scene().CreateObject("GameManager").AddComponent<GameManager>();
        fw::GameObject& canvas = scene().CreateObject("Canvas");
        canvas.AddComponent<fw::RectTransform>();
        canvas.AddComponent<fw::Canvas>();
        ui = &canvas.AddComponent<UIManager>();
        ui->startPanel = &Panel(canvas, "StartPanel", true);
        ui->winPanel = &Panel(canvas, "WinPanel", false);
        ui->losePanel = &Panel(canvas, "LosePanel", false);
        fw::GameObject& main = Panel(canvas, "MainPanel", false);
        ui->mainPanel = &main;
        // The text is a child of the main panel, so it stays out of sight until that panel is
        // shown, though its string can be read at any time.
        ui->levelText = &Panel(main, "LevelText", true).AddComponent<fw::Text>();
        ui->levelText->text = "LEVEL";
        fw::GameObject& input = Panel(canvas, "InputPanel", false);
        ui->inputPanel = &input;
        joystick = &input.AddComponent<PressCounter>();
        input.AddComponent<fw::Image>();
        ui->aimPanel = &Panel(canvas, "AimPanel", false);
    }
    void TearDown() override {
        // As the store is opened after the base setup, it is closed after the base teardown.
        EngineFixture::TearDown();
        fw::PlayerPrefs::Close();
    }

    // A panel filling its parent.
    static fw::GameObject& Panel(fw::GameObject& parent, const std::string& name, bool active) {
        fw::GameObject& panel = parent.CreateChild(name);
        fw::RectTransform& rect = panel.AddComponent<fw::RectTransform>();
        // Anchors in opposite corners with no extra size make the panel as large as its parent, so
        // a tap in the centre lies within it.
        rect.anchorMin = {0, 0};
        rect.anchorMax = {1, 1};
        rect.sizeDelta = {0, 0};
        panel.SetActive(active);
        return panel;
    }

    // Which panels are shown, in the order start, main, input, win, lose, aim.
    std::string Shown() const {
        // One digit per panel, 1 for active: "011000" means that the main and input panels are
        // shown and the other four hidden. Only a panel's own flag counts, not its parent's.
        std::string shown;
        for (const fw::Ref<fw::GameObject>& panel :
             {ui->startPanel, ui->mainPanel, ui->inputPanel, ui->winPanel, ui->losePanel, ui->aimPanel})
            shown += panel->activeSelf() ? "1" : "0";
        return shown;
    }

    // Press and release get a frame each, so the finger is up again before the next tap and two
    // taps count as two presses.
    void Tap() {
        fw::ScriptedInput::Press({270, 480});
        Frames(1);
        fw::ScriptedInput::Release();
        Frames(1);
    }

    // The scene's objects own these components; the fixture only points at them and SetUp fills
    // them anew for each test.
    GameManager* gameManager = nullptr;
    UIManager* ui = nullptr;
    PressCounter* joystick = nullptr;
};

TEST_F(HudPanels, TheStartShowsTheHudAndTheInputAreaAndHidesTheStartScreen) {
    EXPECT_EQ(UIManager::Instance(), ui);
    EXPECT_EQ(Shown(), "100000");
    gameManager->StartGame();
    EXPECT_EQ(Shown(), "011000");
}

TEST_F(HudPanels, TheLevelTextKeepsTheSceneTextUntilTheStartThenShowsTheStoredLevel) {
    EXPECT_EQ(ui->levelText->text, "LEVEL");
    gameManager->StartGame();
    EXPECT_EQ(ui->levelText->text, "1");  // a fresh store

    // The new number appears only because the second start reads the store again.
    fw::PlayerPrefs::SetInt("LEVELTEXT", 12);
    gameManager->StartGame();
    EXPECT_EQ(ui->levelText->text, "12");
}

struct EndCase {
    const char* name;
    // A pointer to the member function that ends the game, so one test body covers both endings.
    void (GameManager::*end)();
    const char* shown;  // start, main, input, win, lose, aim
};

class HudEnd : public HudPanels, public ::testing::WithParamInterface<EndCase> {};

TEST_P(HudEnd, TheEndShowsItsScreenAndHidesTheHudAndTheInputArea) {
    // Starting first makes the main and input panels visible; otherwise hiding them could not be
    // observed.
    gameManager->StartGame();
    (gameManager->*GetParam().end)();
    EXPECT_EQ(Shown(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(WinAndLose, HudEnd,
                         ::testing::Values(EndCase{"win", &GameManager::WinGame, "000100"},
                                           EndCase{"lose", &GameManager::LoseGame, "000010"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HudPanels, AfterTheEndTheInputAreaNoLongerReceivesTouches) {
    gameManager->StartGame();
    // This tap proves that the area does receive touches while shown. Without it, an unchanged
    // count after the loss would prove nothing.
    Tap();
    EXPECT_EQ(joystick->presses, 1);
    gameManager->LoseGame();
    Tap();
    EXPECT_EQ(joystick->presses, 1);
}

TEST_F(HudPanels, TheAimOverlayFollowsSetAimVisibility) {
    // The panel starts hidden, so the first call has to change it and the second has to change it
    // back.
    ui->SetAimVisibility(true);
    EXPECT_TRUE(ui->aimPanel->activeSelf());
    ui->SetAimVisibility(false);
    EXPECT_FALSE(ui->aimPanel->activeSelf());
}

TEST_F(HudPanels, ADisabledManagerNoLongerSwitchesPanels) {
    // Disabling comes before the start, so both the panels and the text must stay as SetUp left
    // them.
    ui->SetEnabled(false);
    gameManager->StartGame();
    EXPECT_EQ(Shown(), "100000");
    EXPECT_EQ(ui->levelText->text, "LEVEL");
}

}  // namespace
