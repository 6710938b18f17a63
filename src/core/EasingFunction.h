#pragma once
// Gameplay's access to the eases as plain function pointers, for code that stores "how to blend" in a
// field and calls it every frame. The curves themselves live in platform/tween, shared with the tweens.

#include "platform/tween/Ease.h"

class EasingFunction {
public:
    using Ease = fw::Ease;
    using Function = float (*)(float start, float end, float value);

    // The function for `ease`; nullptr for a value outside the enumeration.
    static Function GetEasingFunction(Ease ease);
};
