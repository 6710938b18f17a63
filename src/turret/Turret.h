#pragma once
// The gun's magazine: how many shots are left in the current use, how fast they go and what they are.
// A use ends with its last shot, and the next use starts with a full load again.

#include <cstdint>

#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/object/TypeRegistry.h"

class Turret : public fw::Behaviour {
public:
    fw::Ref<fw::GameObject> bulletPrefab;  // carries a TurretBullet
    float fireSpeed = 1.0f;                // seconds between shots; also how long each shot shakes the view
    int32_t ammoAmount = 25;               // shots left in this use

    template <class T>
    static void Reflect(fw::TypeBuilder<T>& t) {
        t.Field("bulletPrefab", &Turret::bulletPrefab).Required()
            .Field("fireSpeed", &Turret::fireSpeed)
            .Field("ammoAmount", &Turret::ammoAmount);
    }

    void Awake() override;

    fw::GameObject* BulletPrefab() const { return bulletPrefab.Get(); }
    float FireSpeed() const { return fireSpeed; }
    int32_t AmmoAmount() const { return ammoAmount; }

    // Never below zero.
    void UpdateAmmoAmount(int32_t value);
    void ResetAmmoAmount();

private:
    int32_t _initialAmmoAmount = 0;  // a full load, as the designer set it
};
