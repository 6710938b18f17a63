#include "core/UIManager.h"

#include <string>

#include "core/GameManager.h"
#include "platform/prefs/PlayerPrefs.h"

FW_REGISTER_COMPONENT(UIManager)

namespace {

// The scene is required to set every panel (the loader reports one left empty); an empty one is
// skipped here so that the rest of the HUD still switches.
void SetActive(const fw::Ref<fw::GameObject>& panel, bool state) {
    if (fw::GameObject* object = panel.Get()) object->SetActive(state);
}

}  // namespace

void UIManager::OnEnable() {
    GameManager::OnGameStart.Add(this, &UIManager::OnGameStart);
    GameManager::OnGameWin.Add(this, &UIManager::OnGameWin);
    GameManager::OnGameLose.Add(this, &UIManager::OnGameLose);
}

void UIManager::OnDisable() {
    GameManager::OnGameStart.Remove(this, &UIManager::OnGameStart);
    GameManager::OnGameWin.Remove(this, &UIManager::OnGameWin);
    GameManager::OnGameLose.Remove(this, &UIManager::OnGameLose);
}

void UIManager::SetAimVisibility(bool state) { SetActive(aimPanel, state); }

void UIManager::OnGameStart() {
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

void UIManager::ShowWinPanel() { SetActive(winPanel, true); }

void UIManager::ShowLosePanel() { SetActive(losePanel, true); }

void UIManager::HideStartPanel() { SetActive(startPanel, false); }

void UIManager::ShowMainPanel() { SetActive(mainPanel, true); }

void UIManager::HideMainPanel() { SetActive(mainPanel, false); }

void UIManager::UpdateLevelText() {
    if (fw::Text* text = levelText.Get()) text->text = std::to_string(fw::PlayerPrefs::GetInt("LEVELTEXT", 1));
}

void UIManager::EnableInput() { SetActive(inputPanel, true); }

void UIManager::DisableInput() { SetActive(inputPanel, false); }
