#pragma once
// The manned gun. Once bought (TurretArea) the player can walk into it: the view switches to the
// turret's camera, the player is held and hidden, the aiming overlay opens and the turret wave comes.
// While a finger is down the gun fires one bullet per fire interval at its aim point, and dragging
// swings it. The player cannot leave at will: the last shot hands control back, and the turret reloads
// and cools down before it can be entered again.

#include <glm/glm.hpp>

#include "platform/audio/SoundRef.h"
#include "platform/event/Event.h"
#include "platform/event/Subscriptions.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/object/TypeRegistry.h"
#include "platform/routine/Routine.h"
#include "platform/tween/Tween.h"

class Turret;

namespace fw {
class Animator;
class Text;
}  // namespace fw

class TurretController : public fw::Behaviour {
public:
    fw::Ref<Turret> turret;
    fw::Ref<fw::GameObject> turretCamera;  // the view while manned, until a moment after the last shot
    fw::Ref<fw::Transform> muzzle;         // bullets leave from here, turned as it is
    fw::Ref<fw::Animator> animator;        // "horizontal" and "vertical" swing the gun; layer 2 fires
    fw::Ref<fw::Text> content;             // the shots left
    fw::Ref<fw::Transform> aimTarget;      // where every bullet flies; moves with the aimed gun

    fw::Event<> OnCooldownStart;     // the turret cannot be entered for a while
    fw::Event<> OnCooldownComplete;  // it can be entered again

    // From the entry until the gun is ready: the view has switched and the player is held.
    static constexpr float EntryDelay = 1.0f;
    // From the last shot until the turret's camera lets the main view back.
    static constexpr float CameraReleaseDelay = 0.25f;
    // From the last shot until the turret can be entered again.
    static constexpr float Cooldown = 20.0f;
    // The firing layer blends in and out over this long.
    static constexpr float FireBlendDuration = 0.25f;
    static constexpr int32_t FireLayer = 2;
    // A drag of full length swings the gun half way to its stops.
    static constexpr float AimScale = 0.5f;
    static constexpr float AimDampTime = 0.2f;
    // Each shot shakes the view by a random strength in this range, in degrees on every axis.
    static constexpr float ShakeStrengthMin = 0.2f;
    static constexpr float ShakeStrengthMax = 0.7f;

    fw::SoundRef shotSound{"sounds/turret_shot.json"};

    template <class T>
    static void Reflect(fw::TypeBuilder<T>& t) {
        t.Field("turret", &TurretController::turret).Required()
            .Field("turretCamera", &TurretController::turretCamera).Required()
            .Field("muzzle", &TurretController::muzzle).Required()
            .Field("animator", &TurretController::animator)
            .Field("content", &TurretController::content)
            .Field("aimTarget", &TurretController::aimTarget).Required()
            .Field("shotSound", &TurretController::shotSound);
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter(fw::Collider& other) override;

    // Switches the entry trigger (the turret's own collider) on or off.
    void SetInteractionStatus(bool state);

    void InitializeForUsage();
    void CompleteUsage();
    void StartCooldown();
    void StartFire();
    void StopFire();
    void ProcessAim();

    bool CanFire() const;
    bool CanAim() const { return _onUsage; }
    void ShouldPress(bool state) { _isPressed = state; }
    void SetUsageStatus(bool status) { _onUsage = status; }

    // ---- input handlers
    void OnPressed();
    void OnReleased();
    void OnDrag(glm::vec2 direction);

    bool OnUsage() const { return _onUsage; }
    bool IsPressed() const { return _isPressed; }
    glm::vec2 Direction() const { return _direction; }
    bool IsFiring() const { return _fireRoutine.IsRunning(); }
    bool CanBeEntered() const;

private:
    fw::Routine OnFire();
    int32_t ShotsLeft() const;
    void ShowShotsLeft();
    void BlendFireLayer(float to);

    fw::Subscriptions _subscriptions;
    bool _onUsage = false;
    fw::TweenHandle _fireTween;
    bool _isPressed = false;
    glm::vec2 _direction{0.0f};
    fw::RoutineHandle _fireRoutine;
};
