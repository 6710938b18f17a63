/*
 * Picks outfit templates from the scene's own lists through RandomItem, shared with the data
 * record.
 */
#include "enemies/EnemyItemContainer.h"

#include "enemies/EnemyItemData.h"

FW_REGISTER_COMPONENT(EnemyItemContainer)

fw::GameObject* EnemyItemContainer::RandomHelmet() const { return RandomItem(availableHelmets); }

fw::GameObject* EnemyItemContainer::RandomWeapon() const { return RandomItem(availableWeapons); }
