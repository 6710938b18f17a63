#include "guidance/JoystickVisibility.h"

#include "core/GameManager.h"
#include "core/UIManager.h"
#include "resources/Carrier.h"

using Main::Scripts::GamePlay::SourceSystem::Carrier;

FW_REGISTER_COMPONENT(JoystickVisibility)

void JoystickVisibility::OnEnable() {
    _subscriptions.Add(GameManager::OnGameStart, this, &JoystickVisibility::OnOpeningWalkStart);
    _subscriptions.Add(Carrier::OnWireSurround, this, &JoystickVisibility::OnOpeningWalkEnd);
}

void JoystickVisibility::OnDisable() { _subscriptions.Clear(); }

void JoystickVisibility::OnOpeningWalkStart() {
    if (UIManager* ui = UIManager::Instance()) ui->SetOpeningWalk(true);
}

void JoystickVisibility::OnOpeningWalkEnd() {
    if (UIManager* ui = UIManager::Instance()) ui->SetOpeningWalk(false);
}
