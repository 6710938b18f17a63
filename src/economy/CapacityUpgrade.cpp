#include "economy/CapacityUpgrade.h"

#include "core/DataContainer.h"
#include "core/GameSignals.h"
#include "core/LevelDifficulty.h"
#include "economy/UpgradePad.h"
#include "platform/audio/Audio.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Main::Scripts::GamePlay::CapacityUpgrade {

FW_REGISTER_COMPONENT(CapacityUpgrade)


void CapacityUpgrade::Start() { ValidateContent(); }

void CapacityUpgrade::ValidateContent() {
    if (!data) return;
    UpgradePad::ShowContent(contentText.Get(), levelText.Get(), moneyText.Get(), "CAPACITY", data->level,
                            Price(), data->isUpgradable);
}

int32_t CapacityUpgrade::Price() const { return data ? LevelDifficulty::Scaled(data->upgradeMoney) : 0; }

void CapacityUpgrade::OnTriggerEnter(fw::Collider& other) {
    if (!data || !UpgradePad::ShouldStart(other, _canUpgrade, data->isUpgradable, Price())) return;
    _canUpgrade = false;
    StartRoutine(StartAction());
}

fw::Routine CapacityUpgrade::StartAction() {
    co_await UpgradePad::PayInstalments(&transform(), Price(), vfx, instalmentSound, paymentRing);
    Upgrade();
    fw::Audio::Play(purchaseSound);
    _canUpgrade = true;
    if (data && !data->isUpgradable) UpgradePad::SinkVfx(vfx.Get());
}

void CapacityUpgrade::Upgrade() {
    if (model) fw::Tweens::ShakeRotation(*model, 0.5f, glm::vec3(10.0f), 10, 25.0f, true);
    if (DataContainer* container = DataContainer::Instance()) {
        // Without a next tier the record stays, and the labels and the signal below repeat the
        // present level.
        if (DataContainer::IsUpgradeTier(data->level + 1)) data = container->CapacityForLevel(data->level + 1);
    }
    ValidateContent();
    GameSignals::OnUpgradeCapacity.Invoke(data->level);
}

}  // namespace Main::Scripts::GamePlay::CapacityUpgrade
