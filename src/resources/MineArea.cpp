#include "resources/MineArea.h"

#include <algorithm>

#include "core/DataContainer.h"
#include "core/GameSignals.h"
#include "core/TierSwap.h"
#include "core/VibrationManager.h"
#include "platform/audio/Audio.h"
#include "platform/object/Scene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/time/Random.h"
#include "platform/tween/Tween.h"
#include "resources/Carrier.h"

namespace Main::Scripts::GamePlay::MineSystem {

using SourceSystem::Carrier;

FW_REGISTER_COMPONENT(MineArea)

namespace {
// Stored by the tutorial once its second step (mining) has been shown.
constexpr const char* TutorialKey2 = "tutorialKey_2";
}  // namespace

void MineArea::Awake() {
    // [4, 8): four to seven hits, drawn once and kept for every refill.
    _mineLimit = fw::Random::Range(4, 8);
    // Read before any depletion has scaled the model, because regrowth returns to this size.
    if (model) _initialScale = model->localScale;
    ValidateTutorial();
}

void MineArea::OnEnable() {
    _subscriptions.Add(GameSignals::OnUpgradeGame, this, &MineArea::ValidateData);
    _subscriptions.Add(Carrier::OnWireSurround, this, &MineArea::ShowTutorial);
    _subscriptions.Add(Carrier::OnMineCollect, this, &MineArea::HideTutorial);
}

void MineArea::OnDisable() { _subscriptions.Clear(); }

void MineArea::MineOut() {
    if (_onCooldown) return;
    fw::Tweens::ShakeRotation(*model, 1.0f, glm::vec3(8.0f), 10, 90.0f, true);
    VibrationManager::SingleImpact(VibrationManager::Strength::Heavy, true);
    fw::Audio::Play(hitSound);

    // Drawn into locals so that dx is always drawn before dz.
    const float dx = fw::Random::Range(-2.0f, 2.0f);
    const float dz = fw::Random::Range(-2.0f, 2.0f);
    const glm::vec3 position = transform().position() + glm::vec3(dx, 0.0f, dz);
    if (fw::GameObject* prefab = source ? source->prefab.Get() : nullptr) {
        fw::GameObject& piece = fw::Instantiate(*prefab, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        if (auto* body = piece.GetComponent<fw::Rigidbody>())
            body->AddForce(glm::vec3(0.0f, 1.0f, 0.0f), fw::ForceMode::Impulse);
        fw::Audio::Play(spawnSound);
    }

    ++_status;
    ShowRemaining(_mineLimit - _status);
    if (_status == _mineLimit) {
        StartCooldown();
        IsAvailable = false;
    }
}

void MineArea::StartCooldown() {
    _onCooldown = true;
    fw::Tweens::Scale(*model, 0.0f, 2.0f).SetEase(fw::Ease::EaseOutExpo);
    // The wait starts together with the 2 second shrink, so the model stays at zero scale for
    // about 3 of the 5 seconds.
    fw::Tweens::After(
        Cooldown,
        [this] {
            if (!model) return;
            // The crystals are switched back on while the model is still at zero scale, just
            // before it starts to grow.
            ShowRemaining(_mineLimit);
            fw::Tweens::Scale(*model, _initialScale, 2.0f)
                .SetEase(fw::Ease::EaseOutExpo)
                .OnComplete([this, self = fw::Ref<MineArea>(this)] {
                    // The tween belongs to the model, which a designer may keep outside the deposit.
                    if (!self) return;
                    _onCooldown = false;
                    _status = 0;
                    IsAvailable = true;
                });
        },
        this);
}

void MineArea::ValidateData(int32_t index) {
    // Applied whatever tier the deposit shows: a second factory reaching level 2 after the first
    // reached 3 takes the deposit back to tier 2.
    if (!DataContainer::IsUpgradeTier(index)) return;
    if (DataContainer* container = DataContainer::Instance()) source = container->SourceForLevel(index);
    // Levels count from 1 and sourceModels from 0: level 2 gives reached = 1 and swaps entry 0 for
    // entry 1.
    const size_t reached = static_cast<size_t>(index - 1);
    SwapTierModels(TierModel(reached - 1), TierModel(reached));
}

fw::Transform* MineArea::TierModel(size_t index) const {
    fw::GameObject* model = index < sourceModels.size() ? sourceModels[index].Get() : nullptr;
    return model ? &model->transform() : nullptr;
}

void MineArea::ShowRemaining(int32_t left) {
    const int32_t hits = std::clamp(left, 0, _mineLimit);
    // The looks of all tiers are thinned, not just the shown one, so a tier swap between hits
    // keeps the same share of crystals.
    for (const fw::Ref<fw::GameObject>& look : sourceModels) {
        if (!look) continue;
        fw::Transform& crystals = look->transform();
        const int32_t count = crystals.childCount();
        // Rounds up, so at least one crystal stays while hits remain: with 4 crystals and a limit
        // of 5, 3 hits left show (12 + 4) / 5 = 3, and 1 hit left shows 8 / 5 = 1.
        const int32_t shown = hits == 0 ? std::min(count, 1) : (count * hits + _mineLimit - 1) / _mineLimit;
        for (int32_t i = 0; i < count; ++i) crystals.GetChild(i)->gameObject().SetActive(i < shown);
    }
}

fw::Animator* MineArea::TutorialAnimator() const {
    return GetComponentInChildren<fw::Animator>(true);
}

void MineArea::ValidateTutorial() {
    if (!fw::PlayerPrefs::HasKey(TutorialKey2)) return;
    if (fw::Animator* hint = TutorialAnimator()) fw::Destroy(hint);
}

void MineArea::ShowTutorial() {
    if (fw::PlayerPrefs::HasKey(TutorialKey2)) return;
    if (fw::Animator* hint = TutorialAnimator()) hint->SetEnabled(true);
}

// Does not look at the stored key, so a collect ends the hint even before the step is saved. Only
// the animator component is destroyed; its object stays.
void MineArea::HideTutorial() {
    if (fw::Animator* hint = TutorialAnimator()) fw::Destroy(hint);
}

}  // namespace Main::Scripts::GamePlay::MineSystem
