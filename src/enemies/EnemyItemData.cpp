/*
 * Picks a template with equal chance for each entry. The upper bound of the integer range is
 * excluded, so three items give index 0, 1 or 2.
 */
#include "enemies/EnemyItemData.h"

#include "platform/time/Random.h"

fw::GameObject* RandomItem(const std::vector<fw::Ref<fw::GameObject>>& items) {
    if (items.empty()) return nullptr;
    return items[static_cast<size_t>(fw::Random::Range(0, static_cast<int32_t>(items.size())))].Get();
}

fw::GameObject* EnemyItemData::RandomHelmet() const { return RandomItem(availableHelmets); }

fw::GameObject* EnemyItemData::RandomWeapon() const { return RandomItem(availableWeapons); }
