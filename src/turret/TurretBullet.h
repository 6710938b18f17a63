#pragma once
// One shot of the turret: it flies to the point the gun aimed at when it fired and is gone when it gets
// there. On its way it bursts an enemy it touches and is spent on it (enemies met in the same physics
// step all go); anything else it passes through.

#include "platform/object/Component.h"
#include "platform/object/TypeRegistry.h"
#include "platform/tween/Tween.h"

class TurretBullet : public fw::Behaviour {
public:
    // Seconds from the muzzle to the aim point, however far that is.
    static constexpr float FlightDuration = 1.0f;

    template <class T>
    static void Reflect(fw::TypeBuilder<T>&) {}

    void OnTriggerEnter(fw::Collider& other) override;

    void Shoot(glm::vec3 position);
    void KillAnimation();

    bool IsFlying() const { return _bulletAnimation.IsActive(); }

private:
    fw::TweenHandle _bulletAnimation;
};
