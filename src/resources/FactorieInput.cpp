#include "resources/FactorieInput.h"

#include <algorithm>

#include "core/VibrationManager.h"
#include "platform/physics/Collider.h"
#include "platform/time/Time.h"
#include "player/PlayerController.h"
#include "resources/Factorie.h"

namespace Main::Scripts::GamePlay::FactorieSystem {

using Player::PlayerController;

FW_REGISTER_COMPONENT(FactorieInput)

void FactorieInput::OnTriggerStay(fw::Collider& other) {
    if (PlayerController* player = other.gameObject().GetComponent<PlayerController>()) ExecuteCooldown(*player);
}

void FactorieInput::ExecuteCooldown(PlayerController& player) {
    const FactorieData* data = factorie->Data();
    if (_cooldown > 0.0f) {
        _cooldown = std::clamp(_cooldown - fw::Time::deltaTime(), 0.0f, data->interval);
        return;
    }
    // A full storage leaves the cooldown at zero, so the check comes again on the very next step.
    if (!factorie->Storage()->HasCapacity()) return;
    if (fw::GameObject* item = player.GetStackElement(data->inputSource->type)) {
        factorie->OnReceiveSource(*item);
        VibrationManager::SingleImpact(VibrationManager::Strength::Heavy, true);
    }
    // Restarted even when nothing matched, so a stack without the input kind is asked only once per
    // interval.
    _cooldown = data->interval;
}

}  // namespace Main::Scripts::GamePlay::FactorieSystem
