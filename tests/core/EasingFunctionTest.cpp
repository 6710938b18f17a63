/*
 * Checks that the function handed out for each ease matches the shared curve evaluation, and that
 * values outside the enumeration give null.
 */
#include "core/EasingFunction.h"

#include <gtest/gtest.h>

namespace {

using Ease = EasingFunction::Ease;

TEST(EasingFunctionTest, EachEaseGetsAFunctionThatAgreesWithTheSharedCurve) {
    for (int32_t index = 0; index < fw::EaseCount; ++index) {
        const Ease ease = static_cast<Ease>(index);
        SCOPED_TRACE(fw::EaseName(ease));
        const EasingFunction::Function function = EasingFunction::GetEasingFunction(ease);
        ASSERT_NE(function, nullptr);
        for (const float value : {0.0f, 0.3f, 0.5f, 0.85f, 1.0f}) {
            // Exact equality: both paths have to produce the same float, at the two ends as well
            // as between them.
            EXPECT_EQ(function(-2.0f, 6.0f, value), fw::EvaluateEase(ease, -2.0f, 6.0f, value));
        }
    }
}

TEST(EasingFunctionTest, AValueOutsideTheEnumerationHasNoFunction) {
    EXPECT_EQ(EasingFunction::GetEasingFunction(static_cast<Ease>(99)), nullptr);
    // The count is the first index past the last ease, so this catches a bound that is off by one.
    EXPECT_EQ(EasingFunction::GetEasingFunction(static_cast<Ease>(fw::EaseCount)), nullptr);
    EXPECT_EQ(EasingFunction::GetEasingFunction(static_cast<Ease>(-1)), nullptr);
}

}  // namespace
