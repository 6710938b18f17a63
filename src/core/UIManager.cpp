#include "core/UIManager.h"

#include <string>

#include <fmt/format.h>

#include "core/GameManager.h"
#include "core/GameSignals.h"
#include "core/LevelManager.h"
#include "core/StateManager.h"

FW_REGISTER_COMPONENT(UIManager)

namespace {

// The scene is required to set every panel (the loader reports one left empty); an empty one is
// skipped here so that the rest of the HUD still switches.
void SetActive(const fw::Ref<fw::GameObject>& panel, bool state) {
    if (fw::GameObject* object = panel.Get()) object->SetActive(state);
}

}  // namespace

void UIManager::OnEnable() {
    _subscriptions.Add(GameManager::OnGameStart, this, &UIManager::OnGameStart);
    _subscriptions.Add(GameManager::OnGameWin, this, &UIManager::OnGameWin);
    _subscriptions.Add(GameManager::OnGameLose, this, &UIManager::OnGameLose);
    _subscriptions.Add(GameSignals::OnEnemyStopped, this, &UIManager::OnEnemyStopped);
}

void UIManager::OnDisable() { _subscriptions.Clear(); }

void UIManager::SetAimVisibility(bool state) {
    SetActive(aimPanel, state);
    _aiming = state;
    ShowJoystickWhereItSteers();
}

void UIManager::SetOpeningWalk(bool walking) {
    _openingWalk = walking;
    ShowJoystickWhereItSteers();
}

void UIManager::ShowJoystickWhereItSteers() {
    if (fw::CanvasGroup* look = joystickLook.Get()) look->alpha = _aiming || _openingWalk ? 0.0f : 1.0f;
}

void UIManager::OnGameStart() {
    // The number is written before the panel is shown, so the HUD does not appear with the scene's
    // placeholder text.
    UpdateLevelText();
    ShowMainPanel();
    HideStartPanel();
    EnableInput();
}

void UIManager::OnGameWin() {
    ShowWinPanel();
    HideMainPanel();
    DisableInput();
}

void UIManager::OnGameLose() {
    ShowLosePanel();
    HideMainPanel();
    DisableInput();
}

// Kills after the end (the enemies a win leaves standing) pay nothing, so they do not count either.
void UIManager::OnEnemyStopped(int32_t pay) {
    const StateManager* state = StateManager::Instance();
    if (!state || state->CurrentState() != GameState::OnStart) return;
    ++_enemiesStopped;
    _moneyEarned += pay;
}

void UIManager::ShowWinPanel() {
    if (fw::Text* text = winMoneyText.Get()) text->text = fmt::format("+${0}", _moneyEarned);
    if (fw::Text* text = winEnemiesText.Get())
        text->text = fmt::format("{0} {1} STOPPED", _enemiesStopped, _enemiesStopped == 1 ? "ENEMY" : "ENEMIES");
    SetActive(winPanel, true);
}

void UIManager::ShowLosePanel() { SetActive(losePanel, true); }

void UIManager::HideStartPanel() { SetActive(startPanel, false); }

void UIManager::ShowMainPanel() { SetActive(mainPanel, true); }

void UIManager::HideMainPanel() { SetActive(mainPanel, false); }

void UIManager::UpdateLevelText() {
    if (fw::Text* text = levelText.Get()) text->text = std::to_string(LevelManager::StoredLevelNumber());
}

void UIManager::EnableInput() { SetActive(inputPanel, true); }

void UIManager::DisableInput() { SetActive(inputPanel, false); }
