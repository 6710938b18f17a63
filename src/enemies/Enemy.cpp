/*
 * Registers the marker component, which adds no behaviour of its own.
 */
#include "enemies/Enemy.h"

#include "platform/object/TypeRegistry.h"

namespace Main::Scripts::GamePlay::Enemy {

FW_REGISTER_COMPONENT(Enemy)

}  // namespace Main::Scripts::GamePlay::Enemy
