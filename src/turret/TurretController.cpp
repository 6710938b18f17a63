#include "turret/TurretController.h"

#include <string>

#include "core/UIManager.h"
#include "core/VibrationManager.h"
#include "input/InputBase.h"
#include "platform/anim/Anim.h"
#include "platform/audio/Audio.h"
#include "platform/log/Log.h"
#include "platform/object/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"
#include "turret/Turret.h"
#include "turret/TurretBullet.h"

FW_REGISTER_COMPONENT(TurretController)

using Main::Scripts::GamePlay::Player::PlayerController;

namespace {

// The shake's character: shakes per second and how far each turns from the opposite of the last.
constexpr int32_t ShakeVibrato = 10;
constexpr float ShakeRandomness = 25.0f;

}  // namespace

void TurretController::Awake() {
    if (!GetComponent<fw::Collider>())
        fw::Log::Error("{}: TurretController has no collider on its object to be entered by", gameObject().name);
    // A new turret is locked until its pad is paid for.
    SetInteractionStatus(false);
}

void TurretController::OnEnable() {
    _subscriptions.Add(InputBase::OnInputPressed, this, &TurretController::OnPressed);
    _subscriptions.Add(InputBase::OnInputReleased, this, &TurretController::OnReleased);
    _subscriptions.Add(InputBase::OnInputDrag, this, &TurretController::OnDrag);
}

void TurretController::OnDisable() { _subscriptions.Clear(); }

void TurretController::Update() { ProcessAim(); }

void TurretController::OnTriggerEnter(fw::Collider& other) {
    if (!other.GetComponent<PlayerController>()) return;
    InitializeForUsage();
}

void TurretController::SetInteractionStatus(bool state) {
    if (fw::Collider* entry = GetComponent<fw::Collider>()) entry->SetEnabled(state);
}

// False while the turret is locked, manned or cooling down, since the trigger is off in all three,
// and also when there is no collider.
bool TurretController::CanBeEntered() const {
    const fw::Collider* entry = GetComponent<fw::Collider>();
    return entry && entry->enabled();
}

void TurretController::InitializeForUsage() {
    // Closed before the delay starts, so a second contact during that second cannot begin another
    // use.
    SetInteractionStatus(false);
    fw::Tweens::After(
        EntryDelay,
        [this] {
            // From here on presses fire and drags aim. A finger already down does not start the
            // fire by itself, because StartFire runs only on a press.
            _onUsage = true;
            if (UIManager* ui = UIManager::Instance()) ui->SetAimVisibility(true);
            if (PlayerController* player = PlayerController::Instance()) player->OnInteraction();
        },
        this, true);
    if (turretCamera) turretCamera->SetActive(true);
    ShowShotsLeft();
    if (PlayerController* player = PlayerController::Instance()) player->OnStartInteraction();
}

void TurretController::CompleteUsage() {
    StartCooldown();
    // Must come before _onUsage is cleared: StopFire returns early when the turret is not in use,
    // which would leave the routine running and the firing layer blended in.
    StopFire();
    _onUsage = false;
    if (PlayerController* player = PlayerController::Instance()) player->OnCompleteInteraction();
    if (UIManager* ui = UIManager::Instance()) ui->SetAimVisibility(false);
    fw::Tweens::After(
        CameraReleaseDelay,
        [this] {
            if (turretCamera) turretCamera->SetActive(false);
        },
        this, true);
    // The label keeps showing 0 until the next entry writes the fresh load.
    if (turret) turret->ResetAmmoAmount();
}

void TurretController::StartCooldown() {
    OnCooldownStart.Invoke();
    fw::Tweens::After(
        Cooldown,
        [this] {
            // The trigger is on before the event goes out, so a listener that asks CanBeEntered
            // gets true.
            SetInteractionStatus(true);
            OnCooldownComplete.Invoke();
        },
        this, true);
}

void TurretController::StartFire() {
    if (!_onUsage) return;
    _fireRoutine = StartRoutine(OnFire());
    BlendFireLayer(1.0f);
}

void TurretController::StopFire() {
    if (!_onUsage) return;
    StopRoutine(_fireRoutine);
    BlendFireLayer(0.0f);
}

void TurretController::BlendFireLayer(float to) {
    // A quick press and release would otherwise leave two tweens pulling the same layer weight in
    // opposite directions.
    _fireTween.Kill();
    _fireTween = animator ? fw::Tweens::LayerWeight(*animator, FireLayer, to, FireBlendDuration) : fw::TweenHandle();
}

bool TurretController::CanFire() const { return _onUsage && _isPressed && ShotsLeft() > 0; }

int32_t TurretController::ShotsLeft() const { return turret ? turret->AmmoAmount() : 0; }

void TurretController::ShowShotsLeft() {
    if (content) content->text = std::to_string(ShotsLeft());
}

fw::Routine TurretController::OnFire() {
    while (true) {
        if (!_onUsage || !_isPressed) co_return;
        if (ShotsLeft() <= 0) co_return;

        if (turret->BulletPrefab() && muzzle && aimTarget) {
            fw::GameObject& bullet = fw::Instantiate(*turret->BulletPrefab(), muzzle->position(), muzzle->rotation());
            if (TurretBullet* flight = bullet.GetComponent<TurretBullet>()) flight->Shoot(aimTarget->position());
        }
        turret->UpdateAmmoAmount(-1);
        ShowShotsLeft();
        // The last shot ends the use; this step still shakes and buzzes, and the routine ends at its wait.
        if (ShotsLeft() == 0) CompleteUsage();

        if (turretCamera) {
            const float strength = fw::Random::Range(ShakeStrengthMin, ShakeStrengthMax);
            fw::Tweens::ShakeRotation(turretCamera->transform(), turret->FireSpeed(), glm::vec3(strength), ShakeVibrato,
                                      ShakeRandomness, true);
        }
        VibrationManager::SingleImpact(VibrationManager::Strength::Heavy, true);
        fw::Audio::Play(shotSound);
        co_await fw::Wait(turret->FireSpeed());
    }
}

void TurretController::ProcessAim() {
    if (!_onUsage || !animator) return;
    const float frameTime = fw::Time::deltaTime();
    // A horizontal drag of 0.8 aims for 0.4, and the damping moves the parameter there over
    // several frames instead of in one jump.
    animator->SetFloat("horizontal", _direction.x * AimScale, AimDampTime, frameTime);
    animator->SetFloat("vertical", _direction.y * AimScale, AimDampTime, frameTime);
}

void TurretController::OnPressed() {
    _isPressed = true;
    StartFire();
}

void TurretController::OnReleased() {
    _isPressed = false;
    // ProcessAim keeps running during the use, so a zero direction swings the gun smoothly back to
    // its centre.
    _direction = glm::vec2(0.0f);
    StopFire();
}

void TurretController::OnDrag(glm::vec2 direction) { _direction = direction; }
