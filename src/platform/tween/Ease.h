#pragma once
// The 32 easing curves shared by tweens and gameplay. Penner's equations, plus Linear (clamped) and
// Spring (a damped overshoot). The values are stored in data files, so the order is fixed.

#include <cstdint>

#include "platform/object/TypeRegistry.h"

namespace fw {

enum class Ease : int32_t {
    EaseInQuad,
    EaseOutQuad,
    EaseInOutQuad,
    EaseInCubic,
    EaseOutCubic,
    EaseInOutCubic,
    EaseInQuart,
    EaseOutQuart,
    EaseInOutQuart,
    EaseInQuint,
    EaseOutQuint,
    EaseInOutQuint,
    EaseInSine,
    EaseOutSine,
    EaseInOutSine,
    EaseInExpo,
    EaseOutExpo,
    EaseInOutExpo,
    EaseInCirc,
    EaseOutCirc,
    EaseInOutCirc,
    Linear,
    Spring,
    EaseInBounce,
    EaseOutBounce,
    EaseInOutBounce,
    EaseInBack,
    EaseOutBack,
    EaseInOutBack,
    EaseInElastic,
    EaseOutElastic,
    EaseInOutElastic,
};
// Files name eases as the enumeration does ("EaseOutQuad").
FW_ENUM(Ease, EaseInQuad, EaseOutQuad, EaseInOutQuad, EaseInCubic, EaseOutCubic, EaseInOutCubic, EaseInQuart,
        EaseOutQuart, EaseInOutQuart, EaseInQuint, EaseOutQuint, EaseInOutQuint, EaseInSine, EaseOutSine,
        EaseInOutSine, EaseInExpo, EaseOutExpo, EaseInOutExpo, EaseInCirc, EaseOutCirc, EaseInOutCirc, Linear,
        Spring, EaseInBounce, EaseOutBounce, EaseInOutBounce, EaseInBack, EaseOutBack, EaseInOutBack, EaseInElastic,
        EaseOutElastic, EaseInOutElastic)

// Number of members; valid values are 0 .. EaseCount - 1.
inline constexpr int32_t EaseCount = 32;

// The normalised curve: 0 at 0 and 1 at 1. Outside [0, 1] Penner's curves extrapolate, except the
// circular ones (clamped, their square root would be NaN) and Linear and Spring (clamped by definition).
// A value outside the enumeration behaves as Linear, so a bad number from data never yields NaN.
float EaseCurve(Ease ease, float t);
// start + (end - start) * EaseCurve(ease, value).
float EvaluateEase(Ease ease, float start, float end, float value);
// Whether a number read from data names a member.
bool IsValidEase(int32_t value);
// The member's name as written above; "Unknown" outside the enumeration.
const char* EaseName(Ease ease);

}  // namespace fw
