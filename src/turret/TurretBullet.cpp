/*
 * Carries a bullet to a fixed point by tween and ends it there or at the first enemy it touches.
 * Shoot starts the flight and OnTriggerEnter can cut it short; both ways destroy the bullet's
 * object.
 */
#include "turret/TurretBullet.h"

#include "enemies/EnemyController.h"
#include "platform/log/Log.h"
#include "platform/object/Layers.h"
#include "platform/object/Scene.h"
#include "platform/physics/Collider.h"

FW_REGISTER_COMPONENT(TurretBullet)

using Main::Scripts::GamePlay::Enemy::EnemyController;

void TurretBullet::Shoot(glm::vec3 position) {
    // The time is fixed, so speed grows with distance: 30 units away means 30 units per second on
    // average.
    _bulletAnimation = fw::Tweens::Move(transform(), position, FlightDuration);
    _bulletAnimation.OnComplete([this] { fw::Destroy(&gameObject()); });
}

void TurretBullet::KillAnimation() { _bulletAnimation.Kill(); }

void TurretBullet::OnTriggerEnter(fw::Collider& other) {
    fw::GameObject& hit = other.gameObject();
    fw::Log::Info("{}", hit.name);
    EnemyController* enemy = hit.GetComponent<EnemyController>();
    if (!enemy) return;
    // Only what stands on the enemies' layer dies; the bullet is spent on any enemy all the same.
    if (hit.layer == fw::Layers::NameToLayer("Enemy")) enemy->OnDeathAction(Effector::Turret);
    // The tween's completion refers to this bullet, so the tween is stopped before the object
    // goes.
    KillAnimation();
    fw::Destroy(&gameObject());
}
