/*
 * Maps a progress value to an eased one for each curve of the Ease enum, and blends between two
 * floats with the result. EaseCurve and EvaluateEase both go through Curve, which picks the
 * formula and leaves the longer ones to helpers. Nothing here keeps state, so a result depends on
 * the arguments alone. Progress is meant to run from 0 to 1; some curves clamp it, while others
 * carry on past the ends.
 */
#include "platform/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace fw {
namespace {

// The curves are worked out in double and rounded once, so the ends come out exact in float and
// neighbouring curves agree where they should meet (in-out halves at 0.5).
constexpr double Pi = 3.14159265358979323846;
constexpr double HalfPi = Pi / 2.0;
constexpr double TwoPi = Pi * 2.0;

// How far Back pulls past its ends: Penner's 1.70158 gives a 10% overshoot; the in-out form scales it
// by 1.525 to keep 10% on each half. The curves below are Penner's t^2 ((s + 1) t - s) rearranged as
// t^3 + s t^2 (t - 1), whose overshoot term vanishes exactly at the ends.
constexpr double BackOvershoot = 1.70158;
constexpr double BackInOutOvershoot = BackOvershoot * 1.525;

// Elastic's period (0.3, or 0.45 for in-out) with amplitude 1 and the phase a quarter period, so the
// wave sits exactly on 1 where the decay reaches it.
constexpr double ElasticPeriod = 0.3;
constexpr double ElasticInOutPeriod = 0.3 * 1.5;

double Clamp01(double t) { return std::clamp(t, 0.0, 1.0); }

// Four parabolas of the same steepness, 7.5625 = 2.75 squared, each shifted to its own low point.
// They meet at 1, where the bounces hit: the first reaches 7.5625 * (1 / 2.75)^2 = 1, and the
// second starts 0.5 / 2.75 before its low point, giving 0.25 + 0.75 = 1. Changing one constant
// alone opens a jump between the pieces.
double OutBounce(double t) {
    if (t < 1.0 / 2.75) return 7.5625 * t * t;
    if (t < 2.0 / 2.75) {
        t -= 1.5 / 2.75;
        return 7.5625 * t * t + 0.75;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return 7.5625 * t * t + 0.9375;
    }
    t -= 2.625 / 2.75;
    return 7.5625 * t * t + 0.984375;
}

// The out curve turned by half a turn about (0.5, 0.5), so the bounces come first and grow.
double InBounce(double t) { return 1.0 - OutBounce(1.0 - t); }

double Spring(double t) {
    // The clamp also keeps the base of the pow below from going negative, which would give NaN
    // with the exponent 2.2.
    const double v = Clamp01(t);
    // Both ends are exact without a special case: at 0 the sine and v are 0, and at 1 the decay is
    // 0 and the last factor is 1.
    return (std::sin(v * Pi * (0.2 + 2.5 * v * v * v)) * std::pow(1.0 - v, 2.2) + v) * (1.0 + 1.2 * (1.0 - v));
}

double InElastic(double t) {
    // The decay leaves a remainder of about 0.0005 at the far end, so the ends are returned as
    // they are.
    if (t == 0.0 || t == 1.0) return t;
    const double shift = ElasticPeriod / 4.0;
    const double u = t - 1.0;
    return -(std::pow(2.0, 10.0 * u) * std::sin((u - shift) * TwoPi / ElasticPeriod));
}

double OutElastic(double t) {
    if (t == 0.0 || t == 1.0) return t;
    const double shift = ElasticPeriod / 4.0;
    return std::pow(2.0, -10.0 * t) * std::sin((t - shift) * TwoPi / ElasticPeriod) + 1.0;
}

double InOutElastic(double t) {
    if (t == 0.0 || t == 1.0) return t;
    const double shift = ElasticInOutPeriod / 4.0;
    // u runs from -1 to 1, with the wave strongest at the middle. There the sine is -1, so both
    // branches give 0.5 and the halves join.
    const double u = 2.0 * t - 1.0;
    const double wave = std::sin((u - shift) * TwoPi / ElasticInOutPeriod);
    if (u < 0.0) return -0.5 * std::pow(2.0, 10.0 * u) * wave;
    return 0.5 * std::pow(2.0, -10.0 * u) * wave + 1.0;
}

// Circ, Linear and Spring clamp their input; the other cases use t as given, so a caller that
// passes 1.2 gets an extrapolated value.
double Curve(Ease ease, double t) {
    switch (ease) {
        case Ease::EaseInQuad: return t * t;
        case Ease::EaseOutQuad: return t * (2.0 - t);
        case Ease::EaseInOutQuad: {
            if (t < 0.5) return 2.0 * t * t;
            // In the second half u goes from -1 to 0, which mirrors the first half: t = 0.25 gives
            // 0.125, and t = 0.75 gives u = -0.5 and 0.875. The higher in-out powers work the same
            // way.
            const double u = 2.0 * t - 2.0;
            return 1.0 - 0.5 * u * u;
        }
        case Ease::EaseInCubic: return t * t * t;
        case Ease::EaseOutCubic: {
            const double u = t - 1.0;
            return u * u * u + 1.0;
        }
        case Ease::EaseInOutCubic: {
            // The factor is 2^(power - 1), so that the first half ends on 0.5: 4 * 0.125 here,
            // then 8 for Quart and 16 for Quint.
            if (t < 0.5) return 4.0 * t * t * t;
            const double u = 2.0 * t - 2.0;
            return 0.5 * u * u * u + 1.0;
        }
        case Ease::EaseInQuart: return t * t * t * t;
        case Ease::EaseOutQuart: {
            const double u = t - 1.0;
            // An even power loses the sign of u, so it is subtracted from 1, where the odd powers
            // are added.
            return 1.0 - u * u * u * u;
        }
        case Ease::EaseInOutQuart: {
            if (t < 0.5) return 8.0 * t * t * t * t;
            const double u = 2.0 * t - 2.0;
            return 1.0 - 0.5 * u * u * u * u;
        }
        case Ease::EaseInQuint: return t * t * t * t * t;
        case Ease::EaseOutQuint: {
            const double u = t - 1.0;
            return u * u * u * u * u + 1.0;
        }
        case Ease::EaseInOutQuint: {
            if (t < 0.5) return 16.0 * t * t * t * t * t;
            const double u = 2.0 * t - 2.0;
            return 0.5 * u * u * u * u * u + 1.0;
        }
        case Ease::EaseInSine: return 1.0 - std::cos(t * HalfPi);
        case Ease::EaseOutSine: return std::sin(t * HalfPi);
        case Ease::EaseInOutSine: return 0.5 * (1.0 - std::cos(t * Pi));
        // Expo never quite reaches its far end (2^-10 short); Penner pins the ends exactly.
        case Ease::EaseInExpo: return t == 0.0 ? 0.0 : std::pow(2.0, 10.0 * (t - 1.0));
        case Ease::EaseOutExpo: return t == 1.0 ? 1.0 : 1.0 - std::pow(2.0, -10.0 * t);
        case Ease::EaseInOutExpo: {
            // Only the outer ends need pinning: at 0.5 the exponent is 0 and both halves give 0.5.
            if (t == 0.0 || t == 1.0) return t;
            if (t < 0.5) return 0.5 * std::pow(2.0, 20.0 * t - 10.0);
            return 1.0 - 0.5 * std::pow(2.0, 10.0 - 20.0 * t);
        }
        case Ease::EaseInCirc: {
            // Outside 0 to 1 the square root would get a negative argument and return NaN, hence
            // the clamp in all three Circ cases.
            const double v = Clamp01(t);
            return 1.0 - std::sqrt(1.0 - v * v);
        }
        case Ease::EaseOutCirc: {
            const double u = Clamp01(t) - 1.0;
            return std::sqrt(1.0 - u * u);
        }
        case Ease::EaseInOutCirc: {
            const double v = 2.0 * Clamp01(t);
            if (v < 1.0) return 0.5 * (1.0 - std::sqrt(1.0 - v * v));
            const double u = v - 2.0;
            return 0.5 * (std::sqrt(1.0 - u * u) + 1.0);
        }
        case Ease::Linear: return Clamp01(t);
        case Ease::Spring: return Spring(t);
        case Ease::EaseInBounce: return InBounce(t);
        case Ease::EaseOutBounce: return OutBounce(t);
        case Ease::EaseInOutBounce:
            if (t < 0.5) return 0.5 * InBounce(2.0 * t);
            return 0.5 * OutBounce(2.0 * t - 1.0) + 0.5;
        case Ease::EaseInBack: return t * t * t + BackOvershoot * t * t * (t - 1.0);
        case Ease::EaseOutBack: {
            const double u = t - 1.0;
            // The InBack curve mirrored through u = t - 1: at t = 0 the overshoot term vanishes
            // and -1 + 1 leaves 0, and on the way to t = 1 the value rises to about 1.1 before it
            // settles.
            return u * u * u + BackOvershoot * u * u * (u + 1.0) + 1.0;
        }
        case Ease::EaseInOutBack: {
            const double s = BackInOutOvershoot;
            if (t < 0.5) {
                const double v = 2.0 * t;
                return 0.5 * (v * v * v + s * v * v * (v - 1.0));
            }
            const double u = 2.0 * t - 2.0;
            return 0.5 * (u * u * u + s * u * u * (u + 1.0) + 2.0);
        }
        case Ease::EaseInElastic: return InElastic(t);
        case Ease::EaseOutElastic: return OutElastic(t);
        case Ease::EaseInOutElastic: return InOutElastic(t);
    }
    // Reached when the value matches no case, such as an integer cast to Ease; it then behaves as
    // Linear.
    return Clamp01(t);
}

}  // namespace

float EaseCurve(Ease ease, float t) { return float(Curve(ease, double(t))); }

float EvaluateEase(Ease ease, float start, float end, float value) {
    // The result can leave the range between start and end when the curve overshoots: from 0 to
    // 100, EaseOutBack peaks near 110. An end below start works too.
    return start + (end - start) * EaseCurve(ease, value);
}

bool IsValidEase(int32_t value) { return value >= 0 && value < EaseCount; }

const char* EaseName(Ease ease) {
    // Indexed by the enum's numeric value, so the names must stay in the order of the enumerators.
    // If EaseCount grew without a new name here, the added entry would be a null pointer.
    static constexpr const char* Names[EaseCount] = {
        "EaseInQuad",    "EaseOutQuad",    "EaseInOutQuad",    "EaseInCubic",  "EaseOutCubic",  "EaseInOutCubic",
        "EaseInQuart",   "EaseOutQuart",   "EaseInOutQuart",   "EaseInQuint",  "EaseOutQuint",  "EaseInOutQuint",
        "EaseInSine",    "EaseOutSine",    "EaseInOutSine",    "EaseInExpo",   "EaseOutExpo",   "EaseInOutExpo",
        "EaseInCirc",    "EaseOutCirc",    "EaseInOutCirc",    "Linear",       "Spring",        "EaseInBounce",
        "EaseOutBounce", "EaseInOutBounce", "EaseInBack",      "EaseOutBack",  "EaseInOutBack", "EaseInElastic",
        "EaseOutElastic", "EaseInOutElastic",
    };
    const auto index = static_cast<int32_t>(ease);
    return IsValidEase(index) ? Names[index] : "Unknown";
}

}  // namespace fw
