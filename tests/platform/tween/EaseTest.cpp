/*
 * Checks the easing curves as pure functions: EaseCurve maps a progress value to an eased
 * fraction, and EvaluateEase applies that fraction between a start and an end. Some tests walk the
 * whole enumeration by index to check what the curves share, namely their ends and distinct names.
 * Others pin single curves to worked values, or feed progress outside 0 to 1 and enum values
 * outside the valid range to fix how those are handled.
 */
#include "platform/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace fw {
namespace {

// The cast does no range check, which lets the tests build values outside the enumeration, such as
// 99 and -4.
Ease EaseAt(int32_t index) { return static_cast<Ease>(index); }

TEST(EaseTest, EveryEaseStartsAtStartAndEndsAtEnd) {
    for (int32_t index = 0; index < EaseCount; ++index) {
        const Ease ease = EaseAt(index);
        SCOPED_TRACE(EaseName(ease));
        // Exact comparison is meant here. A bare 2^(10(v - 1)), for example, gives about 0.001 at
        // 0 rather than 0, so an exponential curve has to treat its ends specially to pass.
        EXPECT_EQ(EaseCurve(ease, 0.0f), 0.0f);
        EXPECT_EQ(EaseCurve(ease, 1.0f), 1.0f);
        EXPECT_FLOAT_EQ(EvaluateEase(ease, 2.0f, 7.0f, 0.0f), 2.0f);
        EXPECT_FLOAT_EQ(EvaluateEase(ease, 2.0f, 7.0f, 1.0f), 7.0f);
        // A falling range, where the change is negative: 5 + (-8) * 1 = -3.
        EXPECT_FLOAT_EQ(EvaluateEase(ease, 5.0f, -3.0f, 1.0f), -3.0f);
    }
}

TEST(EaseTest, KnownValuesAtTheMiddle) {
    struct Case {
        Ease ease;
        float value, expected;
    };
    // An "in" curve and its "out" partner mirror each other: out(v) = 1 - in(1 - v), so 0.234375
    // and 0.765625 for the bounces add up to 1. The bounce is also sampled at 0.2 and 0.9 to reach
    // other arcs of the curve; at 0.2 the first arc gives 7.5625 * 0.04 = 0.3025.
    const Case cases[] = {
        {Ease::EaseInQuad, 0.5f, 0.25f},        {Ease::EaseOutQuad, 0.5f, 0.75f},
        {Ease::EaseInCubic, 0.5f, 0.125f},      {Ease::EaseOutCubic, 0.5f, 0.875f},
        {Ease::EaseInQuart, 0.5f, 0.0625f},     {Ease::EaseOutQuart, 0.5f, 0.9375f},
        {Ease::EaseInQuint, 0.5f, 0.03125f},    {Ease::EaseOutQuint, 0.5f, 0.96875f},
        {Ease::EaseInSine, 0.5f, 0.29289322f},  {Ease::EaseOutSine, 0.5f, 0.70710678f},
        {Ease::EaseInExpo, 0.5f, 0.03125f},     {Ease::EaseOutExpo, 0.5f, 0.96875f},
        {Ease::EaseInCirc, 0.5f, 0.13397460f},  {Ease::EaseOutCirc, 0.5f, 0.86602540f},
        {Ease::EaseOutBounce, 0.5f, 0.765625f}, {Ease::EaseInBounce, 0.5f, 0.234375f},
        {Ease::EaseOutBounce, 0.2f, 0.3025f},   {Ease::EaseOutBounce, 0.9f, 0.988125f},
        {Ease::EaseInBack, 0.2f, -0.04645056f}, {Ease::EaseOutBack, 0.8f, 1.04645056f},
        {Ease::EaseInElastic, 0.5f, -0.015625f}, {Ease::EaseOutElastic, 0.5f, 1.015625f},
        {Ease::EaseInQuad, 0.25f, 0.0625f},     {Ease::EaseInOutQuad, 0.25f, 0.125f},
        {Ease::EaseInOutCubic, 0.75f, 0.9375f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << EaseName(c.ease) << " at " << c.value);
        EXPECT_NEAR(EaseCurve(c.ease, c.value), c.expected, 1e-6f);
    }
}

TEST(EaseTest, EveryInOutCurvePassesHalfWayAtTheMiddle) {
    for (const Ease ease : {Ease::EaseInOutQuad, Ease::EaseInOutCubic, Ease::EaseInOutQuart, Ease::EaseInOutQuint,
                            Ease::EaseInOutSine, Ease::EaseInOutExpo, Ease::EaseInOutCirc, Ease::EaseInOutBounce,
                            Ease::EaseInOutBack, Ease::EaseInOutElastic}) {
        SCOPED_TRACE(EaseName(ease));
        EXPECT_NEAR(EaseCurve(ease, 0.5f), 0.5f, 1e-6f);
        // Symmetric about the middle: the second half mirrors the first.
        EXPECT_NEAR(EaseCurve(ease, 0.3f) + EaseCurve(ease, 0.7f), 1.0f, 1e-5f);
    }
}

TEST(EaseTest, BackAndElasticOvershootTheirEnds) {
    // Seeded with the curve's end values, so only a sample outside 0 to 1 can move either bound.
    float lowest = 0.0f;
    float highest = 1.0f;
    for (int32_t step = 1; step < 100; ++step) {
        const float t = float(step) / 100.0f;
        lowest = std::min(lowest, EaseCurve(Ease::EaseInBack, t));
        highest = std::max(highest, EaseCurve(Ease::EaseOutElastic, t));
    }
    EXPECT_NEAR(lowest, -0.1f, 0.005f);   // Penner's 1.70158 is a 10% pull-back
    EXPECT_GT(highest, 1.3f);
    // The overshoot carries through to the evaluated range: early in the curve the result lies
    // below the start value, so callers can't assume it stays between start and end.
    EXPECT_LT(EvaluateEase(Ease::EaseInOutBack, 10.0f, 20.0f, 0.1f), 10.0f);
}

TEST(EaseTest, PennerCurvesExtrapolateButLinearSpringAndCircClamp) {
    // Progress isn't clamped for these curves: 2 squared is 4, and -v(v - 2) at -1 is -3.
    EXPECT_FLOAT_EQ(EaseCurve(Ease::EaseInQuad, 2.0f), 4.0f);
    EXPECT_FLOAT_EQ(EaseCurve(Ease::EaseOutQuad, -1.0f), -3.0f);
    EXPECT_FLOAT_EQ(EvaluateEase(Ease::Linear, 10.0f, 20.0f, 0.3f), 13.0f);
    EXPECT_FLOAT_EQ(EvaluateEase(Ease::Linear, 10.0f, 20.0f, -0.5f), 10.0f);
    EXPECT_FLOAT_EQ(EvaluateEase(Ease::Linear, 10.0f, 20.0f, 1.5f), 20.0f);
    EXPECT_FLOAT_EQ(EvaluateEase(Ease::Spring, 10.0f, 20.0f, 1.5f), 20.0f);
    EXPECT_FLOAT_EQ(EvaluateEase(Ease::Spring, 10.0f, 20.0f, -0.5f), 10.0f);
    // The circular curves take the root of 1 - v * v, which is negative at 1.5 and would give NaN
    // without the clamp.
    for (const Ease ease : {Ease::EaseInCirc, Ease::EaseOutCirc, Ease::EaseInOutCirc}) {
        SCOPED_TRACE(EaseName(ease));
        EXPECT_EQ(EaseCurve(ease, -0.5f), 0.0f);
        EXPECT_EQ(EaseCurve(ease, 1.5f), 1.0f);
    }
}

TEST(EaseTest, SpringFollowsItsDampedWave) {
    // (sin(v pi (0.2 + 2.5 v^3)) (1 - v)^2.2 + v) (1 + 1.2 (1 - v)), worked out independently.
    EXPECT_NEAR(EaseCurve(Ease::Spring, 0.5f), 1.0510158f, 1e-6f);
    EXPECT_NEAR(EaseCurve(Ease::Spring, 0.25f), 0.6633367f, 1e-6f);
    // The spring passes its target on the way: 10 + 10 * 1.0510158 lies beyond 20.
    EXPECT_NEAR(EvaluateEase(Ease::Spring, 10.0f, 20.0f, 0.5f), 20.510158f, 1e-5f);
}

TEST(EaseTest, NamesFollowTheEnumerationAndBadValuesAreRejected) {
    EXPECT_STREQ(EaseName(Ease::EaseInQuad), "EaseInQuad");
    EXPECT_STREQ(EaseName(Ease::Linear), "Linear");
    EXPECT_STREQ(EaseName(Ease::Spring), "Spring");
    EXPECT_STREQ(EaseName(Ease::EaseInOutElastic), "EaseInOutElastic");
    // Pins the numeric values, so inserting or reordering enumerators fails here even when the
    // names still match.
    EXPECT_EQ(static_cast<int32_t>(Ease::Linear), 21);
    EXPECT_EQ(static_cast<int32_t>(Ease::EaseInBounce), 23);
    EXPECT_EQ(static_cast<int32_t>(Ease::EaseInOutElastic), 31);
    // A set drops duplicates, so two eases sharing a name would leave it smaller than EaseCount.
    std::set<std::string> names;
    for (int32_t index = 0; index < EaseCount; ++index) names.insert(EaseName(EaseAt(index)));
    EXPECT_EQ(names.size(), size_t(EaseCount));

    EXPECT_TRUE(IsValidEase(0));
    EXPECT_TRUE(IsValidEase(31));
    EXPECT_FALSE(IsValidEase(-1));
    EXPECT_FALSE(IsValidEase(32));
    EXPECT_STREQ(EaseName(EaseAt(99)), "Unknown");
    // An unknown ease falls back to the clamped linear curve: 0.3 stays 0.3, while 7 is cut to 1.
    EXPECT_FLOAT_EQ(EaseCurve(EaseAt(99), 0.3f), 0.3f);
    EXPECT_FLOAT_EQ(EaseCurve(EaseAt(-4), 7.0f), 1.0f);
}

}  // namespace
}  // namespace fw
