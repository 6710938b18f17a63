#pragma once
// A resources header that reaches up into the player: the layering check must refuse it.
#include "player/Hub.h"
