/*
 * Steps the engine by hand and reads back its scaled and unscaled clocks, then draws from the
 * shared random generator to check bounds and replay from a seed.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/time/Random.h"
#include "platform/time/Time.h"
#include "support/EngineFixture.h"

using Clock = EngineFixture;

TEST_F(Clock, ThirtyFramesOfASixtiethReachHalfASecond) {
    // At 16,667 us a frame, 29 frames give 483,343 us, just short of the half second, and 30 give
    // 500,010.
    Frames(29);
    EXPECT_LT(fw::Time::timeMicros(), fw::Time::ToMicros(0.5f));
    Frames(1);
    EXPECT_GE(fw::Time::timeMicros(), fw::Time::ToMicros(0.5f));
    EXPECT_EQ(fw::Time::frameCount(), 30);
}

TEST_F(Clock, FrameTimeIsClampedAndTheTimeScaleOnlyMovesTheScaledClock) {
    fw::Engine::RunFrame(5 * fw::Time::MicrosPerSecond);
    EXPECT_FLOAT_EQ(fw::Time::deltaTime(), 0.1f);
    fw::Time::SetTimeScale(0.5f);
    fw::Engine::RunFrame(100'000);
    EXPECT_FLOAT_EQ(fw::Time::deltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(fw::Time::unscaledDeltaTime(), 0.1f);
    // The five-second frame counted as 100,000 us on both clocks; the second frame added 50,000 us
    // scaled and 100,000 unscaled.
    EXPECT_EQ(fw::Time::timeMicros(), 150'000);
    EXPECT_EQ(fw::Time::unscaledTimeMicros(), 200'000);
}

TEST(RandomRanges, StayInsideTheirBoundsAndReplayForASeed) {
    fw::Random::InitState(42);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = fw::Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        seen.insert(v);
        const float f = fw::Random::Range(-2.0f, 2.0f);
        ASSERT_GE(f, -2.0f);
        ASSERT_LE(f, 2.0f);
    }
    EXPECT_EQ(seen.size(), 3u);
    // An empty or reversed range returns its first bound.
    EXPECT_EQ(fw::Random::Range(5, 5), 5);
    EXPECT_EQ(fw::Random::Range(5, 2), 5);

    fw::Random::InitState(7);
    const int a = fw::Random::Range(0, 1000);
    const float b = fw::Random::Value();
    // A replay needs the same draws in the same order: integer first, then float.
    fw::Random::InitState(7);
    EXPECT_EQ(fw::Random::Range(0, 1000), a);
    EXPECT_EQ(fw::Random::Value(), b);
}
