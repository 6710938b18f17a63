#pragma once
// The player may include resources.
#include "resources/Item.h"
