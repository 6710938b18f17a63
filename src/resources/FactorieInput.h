#pragma once
// The unloading volume at a factory: while the player stands in it, one item of the factory's input
// kind leaves the player's stack every `interval` seconds, as long as the input storage has room.

#include "platform/audio/SoundRef.h"
#include "platform/object/Component.h"
#include "platform/object/TypeRegistry.h"

class Factorie;

namespace Main::Scripts::GamePlay::SourceSystem {
class Carrier;
}

namespace Main::Scripts::GamePlay::FactorieSystem {

class FactorieInput : public fw::Behaviour {
public:
    fw::Ref<Factorie> factorie;

    void OnTriggerStay(fw::Collider& other) override;

    fw::SoundRef receiveSound{"sounds/ore_in.json"};  // an item handed in

    template <class T>
    static void Reflect(fw::TypeBuilder<T>& t) {
        t.Field("factorie", &FactorieInput::factorie).Required()
            .Field("receiveSound", &FactorieInput::receiveSound);
    }

private:
    void ExecuteCooldown(SourceSystem::Carrier& player);

    // Seconds until the next item may be taken; it keeps running down where it stopped when the player
    // comes back.
    float _cooldown = 0.0f;
};

}  // namespace Main::Scripts::GamePlay::FactorieSystem
