#pragma once
// The player's hurt volume: every physics step an enemy stays inside it, the player loses that step's
// time in health (one point per second of contact) and is asked to swing back.

#include "platform/object/Component.h"
#include "platform/object/TypeRegistry.h"

namespace Main::Scripts::GamePlay::SourceSystem {
class Carrier;
}

namespace Main::Scripts::GamePlay::DamageSystem {

class DamageProducer : public fw::Behaviour {
public:
    fw::Ref<Main::Scripts::GamePlay::SourceSystem::Carrier> player;  // the player

    template <class T>
    static void Reflect(fw::TypeBuilder<T>& t) {
        t.Field("player", &DamageProducer::player).Required();
    }

    void OnTriggerStay(fw::Collider& other) override;
};

}  // namespace Main::Scripts::GamePlay::DamageSystem
