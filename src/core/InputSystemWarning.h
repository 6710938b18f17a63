#pragma once

#include "platform/object/Component.h"

// A sample page of the social SDK, kept so that its scenes load; it plays no part in the game.
class InputSystemWarning : public fw::Behaviour {};
