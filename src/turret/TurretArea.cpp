#include "turret/TurretArea.h"

#include <fmt/format.h>

#include "core/LevelDifficulty.h"
#include "economy/MoneyManager.h"
#include "economy/UpgradePad.h"
#include "platform/audio/Audio.h"
#include "platform/log/Log.h"
#include "platform/object/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"
#include "turret/TurretController.h"

FW_REGISTER_COMPONENT(TurretArea)

using Main::Scripts::GamePlay::Player::PlayerController;

void TurretArea::Awake() {
    if (!GetComponent<fw::Collider>())
        fw::Log::Error("{}: TurretArea has no collider on its object to be stepped on", gameObject().name);
}

void TurretArea::OnEnable() {
    if (!turretController) return;
    _subscriptions.Add(turretController->OnCooldownStart, this, &TurretArea::HideUseArea);
    _subscriptions.Add(turretController->OnCooldownComplete, this, &TurretArea::ShowUseArea);
}

// Dropping the subscriptions here keeps a later OnEnable from adding the handlers a second time.
void TurretArea::OnDisable() { _subscriptions.Clear(); }

void TurretArea::Start() { ValidateContent(); }

void TurretArea::ValidateContent() {
    const MoneyManager* wallet = MoneyManager::Instance();
    if (moneyText && wallet)
        moneyText->text = fmt::format("${0}", Price(*wallet));
}

int32_t TurretArea::Price(const MoneyManager& wallet) { return LevelDifficulty::Scaled(wallet.TurretUnlockAmount()); }

void TurretArea::OnTriggerEnter(fw::Collider& other) {
    if (!other.GetComponent<PlayerController>()) return;
    MoneyManager* wallet = MoneyManager::Instance();
    if (!wallet || !wallet->HasEnoughBudget(static_cast<float>(Price(*wallet)))) return;
    // Without its volume the pad hears nobody again: the turret is bought once.
    if (fw::Collider* volume = GetComponent<fw::Collider>()) fw::Destroy(volume);
    _purchase = StartRoutine(StartAction());
}

fw::Routine TurretArea::StartAction() {
    // The upgrade pads' payment, with the money flying from the marker rather than the pad.
    const MoneyManager* wallet = MoneyManager::Instance();
    const fw::Ref<fw::Transform> from = startArea ? startArea : fw::Ref<fw::Transform>(&transform());
    co_await UpgradePad::PayInstalments(from, wallet ? Price(*wallet) : 0, vfx, instalmentSound, paymentRing);
    Upgrade();
    fw::Audio::Play(purchaseSound);
    UpgradePad::SinkVfx(vfx.Get());
}

void TurretArea::Upgrade() {
    if (startArea) fw::Tweens::Scale(*startArea, 0.0f, UnlockDuration).SetEase(fw::Ease::EaseOutExpo);
    if (useArea) fw::Tweens::Scale(*useArea, UseAreaScale, UnlockDuration).SetEase(fw::Ease::EaseOutExpo);
    // The callback below holds its own reference instead of this pad, and tests it again because
    // the gun may be gone when the tween ends a second later.
    fw::Ref<TurretController> gun = turretController;
    if (modelSocket) {
        fw::Tweens::Scale(*modelSocket, ModelScale, UnlockDuration)
            .SetEase(fw::Ease::EaseOutExpo)
            .OnComplete([gun] {
                if (gun) gun->SetInteractionStatus(true);
            });
    } else if (gun) {
        // With no model to grow there is no tween to wait for, so the gun opens at once.
        gun->SetInteractionStatus(true);
    }
    if (fw::Rigidbody* body = GetComponent<fw::Rigidbody>()) fw::Destroy(body);
    // A purchase has already destroyed the collider; this covers an Upgrade called directly.
    if (fw::Collider* volume = GetComponent<fw::Collider>()) fw::Destroy(volume);
}

void TurretArea::HideUseArea() {
    if (useArea) fw::Tweens::Scale(*useArea, 0.0f, UseAreaDuration).SetEase(fw::Ease::EaseOutExpo);
}

void TurretArea::ShowUseArea() {
    if (useArea) fw::Tweens::Scale(*useArea, UseAreaScale, UseAreaDuration).SetEase(fw::Ease::EaseOutExpo);
}
