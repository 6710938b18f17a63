#include "wires/WireArea.h"

#include <fmt/format.h>

#include "core/DataContainer.h"
#include "core/GameSignals.h"
#include "guidance/IndicationManager.h"
#include "platform/audio/Audio.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "wires/WireManager.h"

namespace Main::Scripts::GamePlay::WireSystem {

FW_REGISTER_COMPONENT(WireArea)

void WireArea::Awake() {
    if (WireManager* manager = WireManager::Instance())
        wireAreaData.damageLimit = manager->WireStabilityLevel1();
    // Taken after the manager's value is in place; with no manager the limit set on the segment
    // itself counts.
    _wireHealth = wireAreaData.damageLimit;
    if (canvas) {
        // The designed scale has to be saved before the badge is hidden at zero, since ScaleBadge
        // grows it back to this value on a break.
        _initialScale = canvas->transform().localScale;
        canvas->transform().localScale = glm::vec3(0.0f);
    }

    const WireData& wire = wireAreaData.wireData;
    if (!wire.mesh1 || !wire.mesh2 || wire.targetIndex != 0)
        fw::Log::Error("{}: wireAreaData.wireData needs mesh1, mesh2 and targetIndex 0 (each renderer holds one "
                       "material); its wire will not show growth",
                       gameObject().name);
    if (wireLevels.size() != 3 || sprites.size() != 3)
        fw::Log::Error("{}: wireLevels and sprites need one entry per level (3); an upgrade past the entries "
                       "there are keeps the segment's look",
                       gameObject().name);
}

void WireArea::Start() { ShowRequiredAmount(); }

void WireArea::OnEnable() { _subscriptions.Add(GameSignals::OnUpgradeGame, this, &WireArea::ValidateData); }

void WireArea::OnDisable() { _subscriptions.Clear(); }

void WireArea::OnReceiveDamage() {
    if (_wireHealth <= 0) return;
    --_wireHealth;
    // A hit during a running shake starts no other.
    if (!_damageAnimation.IsActive())
        _damageAnimation = fw::Tweens::ShakeRotation(transform(), 0.5f, glm::vec3(5.0f), 5, 5.0f, true)
                               .OnComplete([this] { _damageAnimation = fw::TweenHandle(); });
    if (_wireHealth > 0) {
        fw::Audio::Play(hitSound);
        return;
    }
    fw::Audio::Play(breakSound);

    wireAreaData.wireData.SetGrow(WireData::BareGrow);
    SetColliderStatus(false);
    wireAreaData.isBroken = true;
    _isInteractable = true;
    ScaleBadge(_initialScale);
    if (IndicationManager* indication = IndicationManager::Instance())
        indication->AddTargetIndicator(&gameObject(), true);
}

void WireArea::OnFix() {
    wireAreaData.isBroken = false;
    _isInteractable = false;
    _wireHealth = wireAreaData.damageLimit;
    SetColliderStatus(true);
    ScaleBadge(glm::vec3(0.0f));
    if (IndicationManager* indication = IndicationManager::Instance())
        indication->RemoveTargetIndication(&gameObject());
}

void WireArea::OnInteraction() {
    _isInteractable = false;
    fw::Audio::Play(repairSound);
}

void WireArea::SetColliderStatus(bool state) {
    if (blockCollider) blockCollider->SetEnabled(state);
}

void WireArea::SetColliderTrigger(bool state) {
    if (blockCollider) blockCollider->isTrigger = state;
}

void WireArea::ValidateData(int32_t index) {
    const float grow = wireAreaData.wireData.Grow();
    if (DataContainer::IsUpgradeTier(index)) {
        const size_t k = static_cast<size_t>(index - 1);
        DataContainer* container = DataContainer::Instance();
        if (container) sourceWire = container->WireForLevel(index);
        if (WireManager* manager = WireManager::Instance())
            wireAreaData.damageLimit =
                index == 2 ? manager->WireStabilityLevel2() : manager->WireStabilityLevel3();
        wireAreaData.fixData.amount = 1;
        ShowLevelModel(k);
        if (k < wireLevels.size() && wireLevels[k]) {
            const std::vector<fw::MeshRenderer*> renderers =
                wireLevels[k]->GetComponentsInChildren<fw::MeshRenderer>();
            wireAreaData.wireData.mesh1 = renderers.size() > 0 ? renderers[0] : nullptr;
            wireAreaData.wireData.mesh2 = renderers.size() > 1 ? renderers[1] : nullptr;
        }
        if (requireImage && k < sprites.size()) requireImage->sprite = sprites[k];
    }
    ShowRequiredAmount();
    // A segment that looked laid stays laid on its new model; a bare one keeps the model's own look.
    if (grow > WireData::LooksLaidGrow) wireAreaData.wireData.SetGrow(WireData::LaidGrow);
}

void WireArea::ShowRequiredAmount() {
    if (requiredText) requiredText->text = fmt::format("x{0}", wireAreaData.fixData.amount);
}

void WireArea::ScaleBadge(glm::vec3 to) {
    if (canvas) fw::Tweens::Scale(canvas->transform(), to, 1.0f).SetEase(fw::Ease::EaseOutExpo);
}

void WireArea::ShowLevelModel(size_t shown) {
    std::vector<fw::Transform*> models;
    for (const fw::Ref<fw::GameObject>& model : wireLevels) models.push_back(model ? &model->transform() : nullptr);
    _levelModels.Show(models, shown);
}

}  // namespace Main::Scripts::GamePlay::WireSystem
