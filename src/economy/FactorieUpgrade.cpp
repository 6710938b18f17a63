#include "economy/FactorieUpgrade.h"

#include "core/LevelDifficulty.h"
#include "economy/UpgradePad.h"
#include "platform/audio/Audio.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "resources/Factorie.h"

FW_REGISTER_COMPONENT(FactorieUpgrade)


void FactorieUpgrade::Awake() {
    // Only reported here; the other methods treat a missing factory as having no record and do
    // nothing.
    if (!factorie) fw::Log::Error("{}: FactorieUpgrade.factorie is not set; the pad sells nothing", gameObject().name);
}

void FactorieUpgrade::Start() { ValidateContent(); }

void FactorieUpgrade::ValidateContent() {
    const FactorieData* record = factorie ? factorie->Data() : nullptr;
    if (!record) return;
    UpgradePad::ShowContent(contentText.Get(), levelText.Get(), moneyText.Get(), "UPGRADE", record->level,
                            Price(*record), record->isUpgradable);
}

int32_t FactorieUpgrade::Price(const FactorieData& record) { return LevelDifficulty::Scaled(record.upgradeMoney); }

void FactorieUpgrade::OnTriggerEnter(fw::Collider& other) {
    const FactorieData* record = factorie ? factorie->Data() : nullptr;
    if (!record || !UpgradePad::ShouldStart(other, _canUpgrade, record->isUpgradable, Price(*record))) return;
    _canUpgrade = false;
    StartRoutine(StartAction());
}

fw::Routine FactorieUpgrade::StartAction() {
    co_await UpgradePad::PayInstalments(&transform(), Price(*factorie->Data()), vfx, instalmentSound, paymentRing);
    if (factorie) factorie->Upgrade();
    fw::Audio::Play(purchaseSound);
    _canUpgrade = true;
    const FactorieData* record = factorie ? factorie->Data() : nullptr;
    if (record && !record->isUpgradable) UpgradePad::SinkVfx(vfx.Get());
}
