#pragma once
// The one look of a tier change on every tiered object (items, deposits, factories): the model of the
// tier left behind shrinks away in 0.5 s while the model of the tier reached grows to full size in
// 1 s, both easing out exponentially. A missing model is skipped.

#include "platform/object/Transform.h"

void SwapTierModels(fw::Transform* left, fw::Transform* reached);
