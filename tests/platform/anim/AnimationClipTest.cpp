/*
 * Checks how a TransformCurve turns a time into a value, for linear and smooth interpolation, and
 * how it reports keys that are out of order. Each test builds a curve from literal keys and
 * samples it with Evaluate, at the keys, between them and outside their range.
 */
#include <gtest/gtest.h>

#include "platform/anim/AnimationClip.h"

namespace {

using fw::CurveInterpolation;

// Keys are kept in the order given, without sorting, which lets the last test build a curve that
// runs backwards in time.
fw::TransformCurve Curve(CurveInterpolation interpolation, std::vector<fw::Keyframe> keys) {
    fw::TransformCurve curve;
    curve.interpolation = interpolation;
    curve.keys = std::move(keys);
    return curve;
}

TEST(AnimationClipTest, ALinearCurveInterpolatesBetweenKeysAndHoldsItsEndsOutside) {
    // Time 2 is halfway from 10 down to -10, hence 0. Times -1 and 9 lie outside the keys and take
    // the first and last values.
    const fw::TransformCurve curve = Curve(CurveInterpolation::Linear, {{0.0f, 0.0f}, {1.0f, 10.0f}, {3.0f, -10.0f}});
    const struct {
        float time, value;
    } cases[] = {{-1.0f, 0.0f}, {0.0f, 0.0f},   {0.25f, 2.5f}, {1.0f, 10.0f},
                 {2.0f, 0.0f},  {3.0f, -10.0f}, {9.0f, -10.0f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(curve.Evaluate(c.time), c.value) << "at " << c.time;
}

TEST(AnimationClipTest, ASmoothCurvePassesThroughItsKeysStartsAndEndsFlatAndNeverOvershoots) {
    const fw::TransformCurve curve =
        Curve(CurveInterpolation::Smooth, {{0.0f, 0.0f}, {0.2f, 1.0f}, {0.3f, 9.0f}, {1.0f, 10.0f}, {2.0f, 0.0f}});
    for (const fw::Keyframe& key : curve.keys) EXPECT_FLOAT_EQ(curve.Evaluate(key.time), key.value);
    // A straight line to the next key would already be at 0.005 here, and at 0.01 for the check
    // below, so the tolerance of 0.001 tells a flat end from a sloped one.
    EXPECT_NEAR(curve.Evaluate(0.001f), 0.0f, 1e-3f);  // flat start
    EXPECT_NEAR(curve.Evaluate(1.999f), 0.0f, 1e-3f);  // flat end
    // The steep rise between 0.2 and 0.3 must not carry the curve past the peak at 1.0, nor below 0.
    float last = -1.0f;
    for (float t = 0.0f; t <= 1.0f; t += 0.01f) {
        const float value = curve.Evaluate(t);
        // The small slack absorbs float rounding; apart from that, each sample may not fall below
        // the one before.
        EXPECT_GE(value, last - 1e-5f) << "at " << t;
        EXPECT_LE(value, 10.0f) << "at " << t;
        last = value;
    }
    // The line from (0.3, 9) to (1, 10) is at about 9.29 at this time.
    EXPECT_GT(curve.Evaluate(0.5f), Curve(CurveInterpolation::Linear, curve.keys).Evaluate(0.5f));  // eases, not a line
}

TEST(AnimationClipTest, KeysOutOfTimeOrderAreRecognised) {
    EXPECT_TRUE(Curve(CurveInterpolation::Linear, {{0.0f, 0.0f}, {1.0f, 1.0f}}).KeysAscend());
    EXPECT_FALSE(Curve(CurveInterpolation::Linear, {{1.0f, 0.0f}, {0.5f, 1.0f}}).KeysAscend());
}

}  // namespace
