#include "economy/CapacityUpgrade.h"

#include "core/DataContainer.h"
#include "core/GameSignals.h"
#include "economy/MoneyManager.h"
#include "economy/UpgradePad.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Text.h"
#include "platform/tween/Tween.h"
#include "resources/Carrier.h"

namespace Main::Scripts::GamePlay::CapacityUpgrade {

FW_REGISTER_COMPONENT(CapacityUpgrade)

using SourceSystem::Carrier;

void CapacityUpgrade::Start() { ValidateContent(); }

void CapacityUpgrade::ValidateContent() {
    if (!data) return;
    UpgradePad::ShowContent(contentText.Get(), levelText.Get(), moneyText.Get(), "CAPACITY", data->level,
                            data->upgradeMoney, data->isUpgradable);
}

void CapacityUpgrade::OnTriggerEnter(fw::Collider& other) {
    if (!other.GetComponent<Carrier>()) return;
    if (!_canUpgrade || !data || !data->isUpgradable) return;
    // Checked on entry only: money earned while standing here needs a step off and on again.
    MoneyManager* wallet = MoneyManager::Instance();
    if (!wallet || !wallet->HasEnoughBudget(static_cast<float>(data->upgradeMoney))) return;
    _canUpgrade = false;
    StartRoutine(StartAction());
}

fw::Routine CapacityUpgrade::StartAction() {
    // Taken once: the price less its remainder modulo four.
    const int32_t quarter = data->upgradeMoney / UpgradePad::Instalments;
    for (int32_t paid = 0; paid < UpgradePad::Instalments; ++paid) {
        UpgradePad::PayInstalment(transform().position(), quarter, vfx.Get());
        co_await fw::Wait(UpgradePad::InstalmentInterval);
    }
    Upgrade();
    _canUpgrade = true;
    if (data && !data->isUpgradable) UpgradePad::SinkVfx(vfx.Get());
}

void CapacityUpgrade::Upgrade() {
    if (model) fw::Tweens::ShakeRotation(*model, 0.5f, glm::vec3(10.0f), 10, 25.0f, true);
    if (DataContainer* container = DataContainer::Instance()) {
        if (DataContainer::IsUpgradeTier(data->level + 1)) data = container->CapacityForLevel(data->level + 1);
    }
    ValidateContent();
    GameSignals::OnUpgradeCapacity.Invoke(data->level);
}

}  // namespace Main::Scripts::GamePlay::CapacityUpgrade
