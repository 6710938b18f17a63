#pragma once
// The turret's purchase pad. The turret starts locked; stepping on the pad with the price in the wallet
// pays it in four quick instalments, then the pad marker shrinks away, the turret grows into place and
// the ring of its use area opens, and from then on the player can enter the turret. Afterwards the pad
// only mirrors the turret's cooldown: the ring closes while it cools down and opens when it is ready.
// The purchase is made once per level and nothing of it is stored.

#include <cstdint>

#include "platform/audio/SoundRef.h"
#include "platform/event/Subscriptions.h"
#include "platform/object/Component.h"
#include "platform/object/Transform.h"
#include "platform/object/TypeRegistry.h"
#include "platform/routine/Routine.h"

class MoneyManager;
class TurretController;

namespace fw {
class Image;
class ParticleSystem;
class Text;
}  // namespace fw

class TurretArea : public fw::Behaviour {
public:
    fw::Ref<fw::Transform> modelSocket;          // holds the turret model; grows in when bought
    fw::Ref<TurretController> turretController;  // the gun this pad unlocks
    fw::Ref<fw::ParticleSystem> vfx;             // a burst per instalment; sinks away after the purchase
    fw::Ref<fw::Image> paymentRing;      // fills over the payment's second
    fw::Ref<fw::Transform> useArea;              // the ring where the player enters the turret
    fw::Ref<fw::Transform> startArea;            // the pad marker; the money flies from it
    fw::Ref<fw::Text> moneyText;                 // the price

    // The scales the model, the ring and the marker tween to.
    static constexpr float ModelScale = 1.25f;
    static constexpr float UseAreaScale = 25.0f;
    static constexpr float UnlockDuration = 1.0f;
    static constexpr float UseAreaDuration = 0.5f;

    fw::SoundRef instalmentSound{"sounds/pad_instalment.json"};
    fw::SoundRef purchaseSound{"sounds/pad_purchase.json"};

    template <class T>
    static void Reflect(fw::TypeBuilder<T>& t) {
        t.Field("modelSocket", &TurretArea::modelSocket)
            .Field("turretController", &TurretArea::turretController).Required()
            .Field("vfx", &TurretArea::vfx)
            .Field("paymentRing", &TurretArea::paymentRing)
            .Field("useArea", &TurretArea::useArea)
            .Field("startArea", &TurretArea::startArea)
            .Field("moneyText", &TurretArea::moneyText)
            .Field("instalmentSound", &TurretArea::instalmentSound)
            .Field("purchaseSound", &TurretArea::purchaseSound);
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnTriggerEnter(fw::Collider& other) override;

    void ValidateContent();
    void Upgrade();
    void HideUseArea();
    void ShowUseArea();

    bool IsBuying() const { return _purchase.IsRunning(); }

private:
    fw::Routine StartAction();
    // What the turret costs at the level being played.
    static int32_t Price(const MoneyManager& wallet);

    fw::Subscriptions _subscriptions;
    fw::RoutineHandle _purchase;
};
