#include "resources/Source.h"

#include "core/DataContainer.h"
#include "core/GameSignals.h"
#include "core/TierSwap.h"
#include "platform/object/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"

namespace Main::Scripts::GamePlay::SourceSystem {

FW_REGISTER_COMPONENT(Source)

namespace {
// The landing squash: the model's scale at the dip, against its rest scale, and the whole dip and
// return.
constexpr glm::vec3 SquashScale{1.25f, 0.75f, 1.25f};
constexpr float SquashSeconds = 0.15f;
}  // namespace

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
    if (vfx) vfx->EmitBurst();
}

void Source::Squash() {
    fw::Transform* model = ActiveModel();
    if (!model) return;
    // A squash still running is finished first, so the next one dips from the rest scale.
    _squash.Complete();
    _squash = fw::Tweens::Scale(*model, model->localScale * SquashScale, SquashSeconds / 2.0f)
                  .SetLoops(2, fw::LoopType::Yoyo);
}

void Source::OnUpgrade(int32_t index) {
    if (currentSource + 1 >= index) return;
    if (!DataContainer::IsUpgradeTier(index)) return;
    fw::Transform* left = ActiveModel();
    // The tier swap scales the models from here on; a squash left running would fight it.
    _squash.Kill();
    currentSource = index - 1;
    SwapTierModels(left, ActiveModel());
}

}  // namespace Main::Scripts::GamePlay::SourceSystem
