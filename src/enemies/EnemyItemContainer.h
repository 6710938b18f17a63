#pragma once
// The scene's pool of helmets and weapons that enemies are dressed from at random. Every template is
// expected to carry an EquipItem.

#include <vector>

#include "platform/object/GameObject.h"
#include "platform/object/Singleton.h"
#include "platform/object/TypeRegistry.h"

class EnemyItemContainer : public fw::Singleton<EnemyItemContainer> {
public:
    std::vector<fw::Ref<fw::GameObject>> availableHelmets;
    std::vector<fw::Ref<fw::GameObject>> availableWeapons;

    template <class T>
    static void Reflect(fw::TypeBuilder<T>& t) {
        t.Field("availableHelmets", &EnemyItemContainer::availableHelmets)
            .Field("availableWeapons", &EnemyItemContainer::availableWeapons);
    }

    // None when the list is empty, else one of its templates at random.
    fw::GameObject* RandomHelmet() const;
    fw::GameObject* RandomWeapon() const;
};
