#include "resources/Source.h"

#include "core/DataContainer.h"
#include "core/GameSignals.h"
#include "core/TierSwap.h"
#include "platform/object/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace Main::Scripts::GamePlay::SourceSystem {

FW_REGISTER_COMPONENT(Source)

SourceData* Source::Data() const {
    if (currentSource < 0 || currentSource >= static_cast<int32_t>(datasets.size())) return nullptr;
    return datasets[static_cast<size_t>(currentSource)].Get();
}

fw::Transform* Source::ActiveModel() const {
    if (currentSource < 0 || currentSource >= static_cast<int32_t>(models.size())) return nullptr;
    return models[static_cast<size_t>(currentSource)].Get();
}

void Source::OnEnable() {
    _subscriptions.Add(GameSignals::OnUpgradeGame, this, &Source::OnUpgrade);
}

void Source::OnDisable() { _subscriptions.Clear(); }

void Source::Start() {
    StartRoutine(AnimateSource());
}

void Source::SetInteractableStatus(bool status) {
    IsInteractable = status;
}

fw::Routine Source::AnimateSource() {
    co_await fw::Wait(2.5f);
    while (!_hasLooted) {
        if (fw::Transform* model = ActiveModel())
            _shakeAnimation = fw::Tweens::ShakeRotation(*model, 1.0f, glm::vec3(8.0f), 5, 25.0f, true);
        co_await fw::Wait(2.0f);
    }
}

void Source::Loot() {
    if (!IsInteractable) return;
    // Killed, not completed: the model keeps whatever pose the shake had reached.
    _shakeAnimation.Kill();
    _hasLooted = true;
    if (auto* body = GetComponent<fw::Rigidbody>()) fw::Destroy(body);
    for (fw::Collider* collider : gameObject().GetComponents<fw::Collider>()) fw::Destroy(collider);
}

void Source::OnUpgrade(int32_t index) {
    if (currentSource + 1 >= index) return;
    if (!DataContainer::IsUpgradeTier(index)) return;
    fw::Transform* left = ActiveModel();
    currentSource = index - 1;
    SwapTierModels(left, ActiveModel());
}

}  // namespace Main::Scripts::GamePlay::SourceSystem
