#pragma once
// A marker for enemy objects; it holds nothing and does nothing.

#include "platform/object/Component.h"

namespace Main::Scripts::GamePlay::Enemy {

class Enemy : public fw::Behaviour {};

}  // namespace Main::Scripts::GamePlay::Enemy
