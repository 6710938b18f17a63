#include "enemies/DamageProducer.h"

#include "enemies/EnemyController.h"
#include "platform/physics/Collider.h"
#include "platform/time/Time.h"
#include "resources/Carrier.h"

namespace Main::Scripts::GamePlay::DamageSystem {

FW_REGISTER_COMPONENT(DamageProducer)

void DamageProducer::OnTriggerStay(fw::Collider& other) {
    auto* enemy = other.gameObject().GetComponent<Enemy::EnemyController>();
    if (!enemy || !player) return;
    player->ApplyDamage(fw::Time::deltaTime(), &enemy->transform());
    // The damage may have ended the level and its scene objects with it.
    if (player) player->AttackRequest();
}

}  // namespace Main::Scripts::GamePlay::DamageSystem
