#include "resources/FactorieInput.h"

#include <algorithm>

#include "core/VibrationManager.h"
#include "platform/audio/Audio.h"
#include "platform/physics/Collider.h"
#include "platform/time/Time.h"
#include "resources/Carrier.h"
#include "resources/Factorie.h"

namespace Main::Scripts::GamePlay::FactorieSystem {

using SourceSystem::Carrier;

FW_REGISTER_COMPONENT(FactorieInput)

void FactorieInput::OnTriggerStay(fw::Collider& other) {
    if (Carrier* player = other.gameObject().GetComponent<Carrier>()) ExecuteCooldown(*player);
}

void FactorieInput::ExecuteCooldown(Carrier& player) {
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
        fw::Audio::Play(receiveSound);
    }
    // Restarted even when nothing matched, so a stack without the input kind is asked only once per
    // interval.
    _cooldown = data->interval;
}

}  // namespace Main::Scripts::GamePlay::FactorieSystem
