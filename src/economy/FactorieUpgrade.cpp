#include "economy/FactorieUpgrade.h"

#include "economy/MoneyManager.h"
#include "economy/UpgradePad.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Text.h"
#include "resources/Carrier.h"
#include "resources/Factorie.h"

FW_REGISTER_COMPONENT(FactorieUpgrade)

using Main::Scripts::GamePlay::SourceSystem::Carrier;

void FactorieUpgrade::Awake() {
    if (!factorie) fw::Log::Error("{}: FactorieUpgrade.factorie is not set; the pad sells nothing", gameObject().name);
}

void FactorieUpgrade::Start() { ValidateContent(); }

void FactorieUpgrade::ValidateContent() {
    const FactorieData* record = factorie ? factorie->Data() : nullptr;
    if (!record) return;
    UpgradePad::ShowContent(contentText.Get(), levelText.Get(), moneyText.Get(), "UPGRADE", record->level,
                            record->upgradeMoney, record->isUpgradable);
}

void FactorieUpgrade::OnTriggerEnter(fw::Collider& other) {
    if (!other.GetComponent<Carrier>()) return;
    const FactorieData* record = factorie ? factorie->Data() : nullptr;
    if (!_canUpgrade || !record || !record->isUpgradable) return;
    // Checked on entry only: money earned while standing here needs a step off and on again.
    MoneyManager* wallet = MoneyManager::Instance();
    if (!wallet || !wallet->HasEnoughBudget(static_cast<float>(record->upgradeMoney))) return;
    _canUpgrade = false;
    StartRoutine(StartAction());
}

fw::Routine FactorieUpgrade::StartAction() {
    // Taken once: the price less its remainder modulo four.
    const int32_t quarter = factorie->Data()->upgradeMoney / UpgradePad::Instalments;
    for (int32_t paid = 0; paid < UpgradePad::Instalments; ++paid) {
        UpgradePad::PayInstalment(transform().position(), quarter, vfx.Get());
        co_await fw::Wait(UpgradePad::InstalmentInterval);
    }
    if (factorie) factorie->Upgrade();
    _canUpgrade = true;
    const FactorieData* record = factorie ? factorie->Data() : nullptr;
    if (record && !record->isUpgradable) UpgradePad::SinkVfx(vfx.Get());
}
