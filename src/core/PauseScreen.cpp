#include "core/PauseScreen.h"

#include "core/StateManager.h"
#include "platform/app/Engine.h"
#include "platform/input/Input.h"
#include "platform/object/Methods.h"

FW_REGISTER_COMPONENT(PauseScreen)
FW_REGISTER_METHOD(PauseScreen, Continue)

void PauseScreen::Update() {
    if (_holding || fw::Input::hasFocus()) return;
    const StateManager* state = StateManager::Instance();
    if (!state || state->CurrentState() != GameState::OnStart) return;
    _holding = true;
    fw::Engine::SetPaused(true);
    if (panel) panel->SetActive(true);
}

// A pause held by a screen that is gone would leave the next scene standing still.
void PauseScreen::OnDisable() {
    if (_holding) Continue();
}

void PauseScreen::Continue() {
    if (!_holding) return;
    _holding = false;
    fw::Engine::SetPaused(false);
    if (panel) panel->SetActive(false);
}
