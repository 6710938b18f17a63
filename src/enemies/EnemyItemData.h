#pragma once
// A record with the item container's two lists and picks, for designers who keep an outfit set in
// data. Enemies are dressed from the scene's EnemyItemContainer, not from this record.

#include <vector>

#include "platform/object/GameObject.h"
#include "platform/object/TypeRegistry.h"

struct EnemyItemData {
    std::vector<fw::Ref<fw::GameObject>> availableHelmets;
    std::vector<fw::Ref<fw::GameObject>> availableWeapons;

    template <class T>
    static void Reflect(fw::TypeBuilder<T>& t) {
        t.Field("availableHelmets", &EnemyItemData::availableHelmets)
            .Field("availableWeapons", &EnemyItemData::availableWeapons);
    }

    // None when the list is empty, else one of its templates at random.
    fw::GameObject* RandomHelmet() const;
    fw::GameObject* RandomWeapon() const;
};

// One template of `items` at a random index; none for an empty list. Shared with the container.
fw::GameObject* RandomItem(const std::vector<fw::Ref<fw::GameObject>>& items);
