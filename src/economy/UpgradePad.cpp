#include "economy/UpgradePad.h"

#include <fmt/format.h>

#include "economy/MoneyManager.h"
#include "platform/audio/Audio.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "resources/Carrier.h"

namespace UpgradePad {

void ShowContent(fw::Text* contentText, fw::Text* levelText, fw::Text* moneyText, const std::string& title,
                 int32_t level, int32_t upgradeMoney, bool isUpgradable) {
    if (contentText) contentText->text = isUpgradable ? title : "MAX";
    if (levelText) levelText->text = fmt::format("LEVEL {0}", level);
    if (moneyText) moneyText->text = isUpgradable ? fmt::format("${0}", upgradeMoney) : "MAX";
}

bool ShouldStart(const fw::Collider& other, bool canUpgrade, bool isUpgradable, int32_t price) {
    // Colliders without a Carrier on their own object are ignored.
    if (!other.GetComponent<Main::Scripts::GamePlay::SourceSystem::Carrier>()) return false;
    if (!canUpgrade || !isUpgradable) return false;
    const MoneyManager* wallet = MoneyManager::Instance();
    // The whole price must be covered at the start, not just the first instalment.
    return wallet && wallet->HasEnoughBudget(static_cast<float>(price));
}

namespace {

fw::TweenHandle FillRing(fw::Ref<fw::Image> ring) {
    if (!ring) return {};
    ring->fillAmount = 0.0f;
    auto get = [ring] { return ring ? ring->fillAmount : 0.0f; };
    auto set = [ring](float value) {
        if (ring) ring->fillAmount = value;
    };
    return fw::Tweens::Float(get, set, 1.0f, float(Instalments) * InstalmentInterval, &ring->gameObject())
        .SetEase(fw::Ease::Linear);
}

}  // namespace

fw::Routine PayInstalments(fw::Ref<fw::Transform> pad, int32_t price, fw::Ref<fw::ParticleSystem> vfx,
                           fw::SoundRef instalmentSound, fw::Ref<fw::Image> ring) {
    fw::TweenHandle filling = FillRing(ring);
    const int32_t quarter = price / Instalments;
    for (int32_t paid = 0; paid < Instalments; ++paid) {
        MoneyManager* wallet = MoneyManager::Instance();
        if (wallet && pad) wallet->OnMoneyAction(pad->position(), true, -static_cast<float>(quarter), false);
        if (vfx) vfx->Emit(BurstParticles);
        fw::Audio::Play(instalmentSound);
        co_await fw::Wait(InstalmentInterval);
    }
    // The tween would take its last step after this, in the same frame.
    filling.Kill();
    if (ring) ring->fillAmount = 0.0f;
}

void SinkVfx(fw::ParticleSystem* vfx) {
    if (vfx) fw::Tweens::LocalMoveAxis(vfx->transform(), 1, -5.0f, 2.0f);
}

}  // namespace UpgradePad
