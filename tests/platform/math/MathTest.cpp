/*
 * Checks scalar, vector and quaternion math helpers against hand-worked values, and runs the
 * smoothing and stepping functions frame by frame to see how they approach a target. Angles go in
 * and come out in degrees; positive yaw turns forward (+z) to right (+x). The smoothing functions
 * keep their state in a velocity passed by reference, so a run feeds each result back in together
 * with that velocity, and a new run has to set it afresh. Rotations are mostly judged by what they
 * do to a direction or by the angle between them, because a quaternion and its negation are the
 * same rotation. Exact equality is kept for results that must land on a value without residue.
 */
#include "platform/math/Math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace fw {
namespace {

// One step at 60 frames a second, so the loops of 300 and 600 frames below cover 5 and 10 seconds.
constexpr float Frame = 1.0f / 60.0f;
const glm::vec3 Right{1.0f, 0.0f, 0.0f};
const glm::vec3 Up{0.0f, 1.0f, 0.0f};
const glm::vec3 Forward{0.0f, 0.0f, 1.0f};

// Compares each component against an absolute tolerance, so a failure shows which axis is off.
// Callers pass a looser tolerance where many steps or trigonometry add up rounding.
void ExpectNear(const glm::vec3& expected, const glm::vec3& actual, float tolerance = 1e-5f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// scalars

TEST(MathTest, LerpClampsAndInverseLerpOfAnEmptyRangeIsZero) {
    EXPECT_FLOAT_EQ(Lerp(2.0f, 4.0f, 0.25f), 2.5f);
    EXPECT_FLOAT_EQ(Lerp(2.0f, 4.0f, 1.5f), 4.0f);
    EXPECT_FLOAT_EQ(Lerp(2.0f, 4.0f, -1.0f), 2.0f);
    // The unclamped form carries on past the end: 2 + 1.5 * 2 = 5, where Lerp stops at 4.
    EXPECT_FLOAT_EQ(LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f);
    EXPECT_FLOAT_EQ(InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
    EXPECT_FLOAT_EQ(InverseLerp(2.0f, 4.0f, 9.0f), 1.0f);
    // Start and end coincide here, so the usual (value - a) / (b - a) would be 0 / 0; the result
    // has to be 0, not NaN.
    EXPECT_FLOAT_EQ(InverseLerp(3.0f, 3.0f, 3.0f), 0.0f);
}

TEST(MathTest, DeltaAngleIsTheShortestDifferenceInTheHalfOpenRange) {
    struct Case {
        float current, target, expected;
    };
    // The range is (-180, 180], so a half turn comes out as +180 whichever way it is written: 180
    // to 0 and 0 to -180 both give 180. Otherwise whole turns are removed: 350 to 10 is -340 + 360
    // = 20, and 0 to 190 is 190 - 360 = -170.
    for (const Case& c : {Case{0, 90, 90}, Case{10, 350, -20}, Case{350, 10, 20}, Case{0, 180, 180},
                          Case{180, 0, 180}, Case{0, -180, 180}, Case{720, 30, 30}, Case{0, 190, -170}}) {
        SCOPED_TRACE(testing::Message() << c.current << " -> " << c.target);
        EXPECT_NEAR(DeltaAngle(c.current, c.target), c.expected, 1e-4f);
    }
}

TEST(MathTest, MoveTowardsAngleCrossesZeroTheShortWay) {
    EXPECT_FLOAT_EQ(MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
    // The gap is 20 degrees, less than the step of 30, so the target is returned as it was given:
    // 10, not 370.
    EXPECT_FLOAT_EQ(MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f);
}

TEST(MathTest, RepeatAndPingPongStayInsideTheirRange) {
    EXPECT_FLOAT_EQ(Repeat(7.5f, 3.0f), 1.5f);
    // A negative input wraps upwards, -0.5 + 3 = 2.5, where std::fmod would keep the sign and give
    // -0.5.
    EXPECT_FLOAT_EQ(Repeat(-0.5f, 3.0f), 2.5f);
    EXPECT_FLOAT_EQ(PingPong(1.0f, 2.0f), 1.0f);
    // PingPong rises to the length and falls back, a period of 4 for length 2: 3 is one past the
    // peak and gives 1, while 4.5 is 0.5 into the next rise.
    EXPECT_FLOAT_EQ(PingPong(3.0f, 2.0f), 1.0f);
    EXPECT_FLOAT_EQ(PingPong(4.5f, 2.0f), 0.5f);
}

TEST(MathTest, MoveTowardsStepsByTheLimitAndStopsExactlyOnTheTarget) {
    EXPECT_FLOAT_EQ(MoveTowards(0.0f, 1.0f, 0.4f), 0.4f);
    EXPECT_FLOAT_EQ(MoveTowards(0.0f, -1.0f, 0.4f), -0.4f);
    EXPECT_FLOAT_EQ(MoveTowards(0.9f, 1.0f, 0.4f), 1.0f);

    glm::vec3 position{0.0f};
    const glm::vec3 target{3.0f, 0.0f, 4.0f};
    // The target is 5 away: three steps of 1.5 cover 4.5, the fourth covers the last 0.5, and the
    // other two show that the position then stays put. That is why the check after the loop can
    // ask for exact equality.
    for (int32_t step = 0; step < 6; ++step) {
        const glm::vec3 next = MoveTowards(position, target, 1.5f);
        EXPECT_LE(glm::length(next - position), 1.5f + 1e-5f);
        EXPECT_LE(glm::length(target - next), glm::length(target - position));
        position = next;
    }
    EXPECT_EQ(position, target);
}

// SmoothDamp

TEST(MathTest, SmoothDampConvergesWithoutOvershoot) {
    float value = 0.0f;
    float velocity = 0.0f;
    float previous = value;
    for (int32_t frame = 0; frame < 300; ++frame) {
        // An infinite maximum speed switches the speed limit off, leaving smoothTime alone to
        // shape the motion.
        value = SmoothDamp(value, 10.0f, velocity, 0.3f, INFINITY, Frame);
        ASSERT_GE(value, previous);
        ASSERT_LE(value, 10.0f);
        previous = value;
    }
    EXPECT_NEAR(value, 10.0f, 1e-3f);
    // Half-way after roughly 0.84 smoothTime: the critically damped response, not a linear chase.
    float halfValue = 0.0f;
    float halfVelocity = 0.0f;
    // 15 frames are 0.25 s, or 0.83 of the smoothing time. A critically damped spring with rate 2
    // / 0.3 has then covered 1 - (1 + 1.667) * exp(-1.667), about 0.496 of the way, hence a value
    // near 5.
    for (int32_t frame = 0; frame < 15; ++frame) halfValue = SmoothDamp(halfValue, 10.0f, halfVelocity, 0.3f, INFINITY, Frame);
    EXPECT_NEAR(halfValue, 5.0f, 0.3f);
}

TEST(MathTest, SmoothDampRespectsMaxSpeed) {
    float value = 0.0f;
    float velocity = 0.0f;
    for (int32_t frame = 0; frame < 600; ++frame) {
        const float next = SmoothDamp(value, 100.0f, velocity, 0.2f, 2.0f, Frame);
        // The limit allows 2 / 60, about 0.033 units a frame; the factor 1.001 leaves room for
        // float rounding. The target is 100 away, so the limit holds the motion back for the whole
        // run.
        ASSERT_LE(next - value, 2.0f * Frame * 1.001f);
        ASSERT_LE(velocity, 2.0f * 1.001f);
        value = next;
    }
    // Ten seconds at no more than 2 units a second, and close to that speed once it got going.
    EXPECT_LE(value, 20.0f);
    EXPECT_GT(value, 19.0f);
}

TEST(MathTest, SmoothDampNeverStepsPastTheTargetAndStopsWhereItWouldHave) {
    float velocity = 0.0f;
    // A single step of ten smoothing times, as after a long stall: the value must come almost all
    // the way without passing the target.
    const float settled = SmoothDamp(0.0f, 1.0f, velocity, 0.05f, INFINITY, 0.5f);
    EXPECT_LE(settled, 1.0f);
    EXPECT_GT(settled, 0.98f);
    // At 50 units a second one frame would cover about 0.83, far beyond the remaining 0.1. The
    // value must stop on the target and the velocity must drop to zero, or the next frame would
    // shoot past it.
    velocity = 50.0f;
    EXPECT_FLOAT_EQ(SmoothDamp(0.9f, 1.0f, velocity, 0.3f, INFINITY, Frame), 1.0f);
    EXPECT_EQ(velocity, 0.0f);
    velocity = 0.0f;
    // A zero time step at the target: a velocity worked out as distance over time would be 0 / 0
    // here, and the NaN would spoil the following frames.
    EXPECT_FLOAT_EQ(SmoothDamp(1.0f, 1.0f, velocity, 0.3f, INFINITY, 0.0f), 1.0f);
    EXPECT_EQ(velocity, 0.0f);

    glm::vec3 vectorVelocity{0.0f, 0.0f, 50.0f};
    EXPECT_EQ(SmoothDamp(glm::vec3(0.0f, 0.0f, 0.9f), Forward, vectorVelocity, 0.3f, INFINITY, Frame), Forward);
    EXPECT_EQ(vectorVelocity, glm::vec3(0.0f));
}

TEST(MathTest, SmoothDampAngleGoesTheShortWayRoundTheCircle) {
    float angle = 350.0f;
    float velocity = 0.0f;
    // The reference run heads for 370, which is 10 degrees one turn further on, using the plain
    // scalar version.
    for (int32_t frame = 0; frame < 300; ++frame) angle = SmoothDamp(angle, 370.0f, velocity, 0.2f, INFINITY, Frame);
    float wrapped = 350.0f;
    velocity = 0.0f;
    for (int32_t frame = 0; frame < 300; ++frame) wrapped = SmoothDampAngle(wrapped, 10.0f, velocity, 0.2f, INFINITY, Frame);
    // The angle version has to follow the same values as the reference, so it ends near 370 and is
    // not wrapped back below 360. DeltaAngle is therefore needed to compare it with 10.
    EXPECT_FLOAT_EQ(wrapped, angle);
    EXPECT_NEAR(DeltaAngle(wrapped, 10.0f), 0.0f, 1e-3f);
}

TEST(MathTest, VectorSmoothDampConvergesWithinMaxSpeedAndWithoutOvershoot) {
    const glm::vec3 target{3.0f, 0.0f, -4.0f};
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    for (int32_t frame = 0; frame < 600; ++frame) {
        const glm::vec3 next = SmoothDamp(position, target, velocity, 0.25f, 4.0f, Frame);
        ASSERT_LE(glm::length(next - position), 4.0f * Frame * 1.001f);
        // Being no further away after each frame is what rules out overshoot for a vector; the
        // small allowance covers rounding once the position has settled.
        ASSERT_LE(glm::length(target - next), glm::length(target - position) + 1e-6f);
        // Stays on the straight line to the target.
        ASSERT_NEAR(glm::length(glm::cross(next, target)), 0.0f, 1e-4f);
        position = next;
    }
    ExpectNear(target, position, 1e-3f);
}

// vectors

TEST(MathTest, ClampMagnitudeAndSafeNormalize) {
    // A length of 5 cut to 2.5 halves every component; the next vector is only 0.5 long and must
    // come back unchanged.
    ExpectNear(ClampMagnitude(glm::vec3(3.0f, 0.0f, 4.0f), 2.5f), {1.5f, 0.0f, 2.0f});
    ExpectNear(ClampMagnitude(glm::vec3(0.3f, 0.0f, 0.4f), 2.5f), {0.3f, 0.0f, 0.4f});
    const glm::vec2 clamped = ClampMagnitude(glm::vec2(3.0f, 4.0f), 0.5f);
    EXPECT_NEAR(clamped.x, 0.3f, 1e-6f);
    EXPECT_NEAR(clamped.y, 0.4f, 1e-6f);
    // A zero vector has no direction, and dividing by its length would give NaN, so zero is
    // returned.
    EXPECT_EQ(SafeNormalize(glm::vec3(0.0f)), glm::vec3(0.0f));
    EXPECT_EQ(SafeNormalize(glm::vec2(0.0f)), glm::vec2(0.0f));
    ExpectNear(SafeNormalize(glm::vec3(0.0f, -5.0f, 0.0f)), -Up);
}

TEST(MathTest, AngleIsUnsignedAndZeroForAMissingDirection) {
    EXPECT_NEAR(Angle(Forward, Right), 90.0f, 1e-4f);
    EXPECT_NEAR(Angle(Forward, -Forward), 180.0f, 1e-4f);
    EXPECT_NEAR(Angle(Forward, glm::vec3(1.0f, 0.0f, 1.0f) * 7.0f), 45.0f, 1e-4f);
    EXPECT_EQ(Angle(Forward, glm::vec3(0.0f)), 0.0f);
    // The shorter turn here is clockwise, yet the result is +135: this function gives no sign,
    // which is left to SignedAngle.
    EXPECT_NEAR(Angle(glm::vec2(1.0f, 0.0f), glm::vec2(-1.0f, -1.0f)), 135.0f, 1e-4f);
    // A hundredth of a degree still reads as such (a plain acos of the cosine loses it in float).
    const float small = 0.01f * Deg2Rad;
    // The cosine of this angle is about 1 - 1.5e-8, which rounds to exactly 1 in float, so the
    // angle survives only through the small x component.
    EXPECT_NEAR(Angle(Forward, glm::vec3(std::sin(small), 0.0f, std::cos(small))), 0.01f, 1e-4f);
}

TEST(MathTest, SignedAngleAboutUpIsPositiveFromForwardToRight) {
    EXPECT_NEAR(SignedAngle(Forward, Right, Up), 90.0f, 1e-4f);
    EXPECT_NEAR(SignedAngle(Right, Forward, Up), -90.0f, 1e-4f);
    // Swapping the two directions or negating the axis each flips the sign.
    EXPECT_NEAR(SignedAngle(Forward, Right, -Up), -90.0f, 1e-4f);
    EXPECT_NEAR(SignedAngle(Forward, glm::vec3(-1.0f, 0.0f, 1.0f), Up), -45.0f, 1e-4f);
    // It agrees with the rotation that makes the same turn.
    const glm::vec3 turned = AngleAxis(-120.0f, Up) * Forward;
    EXPECT_NEAR(SignedAngle(Forward, turned, Up), -120.0f, 1e-3f);
    EXPECT_NEAR(SignedAngle(glm::vec2(1.0f, 0.0f), glm::vec2(0.0f, 1.0f)), 90.0f, 1e-4f);
    EXPECT_NEAR(SignedAngle(glm::vec2(1.0f, 0.0f), glm::vec2(0.0f, -1.0f)), -90.0f, 1e-4f);
}

TEST(MathTest, ProjectOnPlaneRemovesTheNormalPart) {
    // The normal is 4 long on purpose. The dot product is 8, and 8 * 4 = 32 has to be divided by
    // the squared length 16 to give the 2 that is removed; without that division y would end at
    // -30.
    ExpectNear(ProjectOnPlane(glm::vec3(1.0f, 2.0f, 3.0f), Up * 4.0f), {1.0f, 0.0f, 3.0f});
    // A zero normal defines no plane, so the vector is returned whole instead of dividing by zero.
    ExpectNear(ProjectOnPlane(glm::vec3(1.0f, 2.0f, 3.0f), glm::vec3(0.0f)), {1.0f, 2.0f, 3.0f});
}

// rotations

TEST(MathTest, EulerTurnsEachAxisTheEngineWay) {
    ExpectNear(Euler(0.0f, 90.0f, 0.0f) * Forward, Right);   // yaw right
    ExpectNear(Euler(90.0f, 0.0f, 0.0f) * Forward, -Up);     // pitch nose down
    ExpectNear(Euler(0.0f, 0.0f, 90.0f) * Right, Up);        // roll
    ExpectNear(Euler(glm::vec3(0.0f, -90.0f, 0.0f)) * Forward, -Right);
}

TEST(MathTest, EulerAppliesRollThenPitchThenYaw) {
    // Each line tells two orders apart. Pitch first sends forward straight down, where yaw cannot
    // move it; yaw first would send it to the right, where pitch cannot move it.
    ExpectNear(Euler(90.0f, 90.0f, 0.0f) * Forward, -Up);
    ExpectNear(Euler(0.0f, 90.0f, 90.0f) * Right, Up);
    // Roll lifts right to up, then pitch tips up to forward. With pitch first, right would be left
    // alone and roll would end at up.
    ExpectNear(Euler(90.0f, 0.0f, 90.0f) * Right, Forward);
}

TEST(MathTest, EulerAnglesRoundTripsAndWrapsIntoZeroTo360) {
    struct Case {
        glm::vec3 input, expected;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{30, 45, 60}, {30, 45, 60}},
        {{-30, -45, -60}, {330, 315, 300}},
        {{10, 370, -5}, {10, 10, 355}},
        {{80, 200, 100}, {80, 200, 100}},
        {{300, 10, 20}, {300, 10, 20}},
        {{0, 180, 0}, {0, 180, 0}},
        {{89, 0, 0}, {89, 0, 0}},
        {{120, 0, 0}, {60, 180, 180}},   // past vertical: the same rotation, written with pitch in range
        {{-89.5f, 123, 45}, {270.5f, 123, 45}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.input.x << ", " << c.input.y << ", " << c.input.z);
        const glm::vec3 angles = EulerAngles(Euler(c.input));
        for (int32_t axis = 0; axis < 3; ++axis) {
            EXPECT_GE(angles[axis], 0.0f);
            EXPECT_LT(angles[axis], 360.0f);
            // Comparing through DeltaAngle lets 359.999 count as close to 0, which a plain
            // difference would reject; the two checks above hold the range itself.
            EXPECT_NEAR(DeltaAngle(angles[axis], c.expected[axis]), 0.0f, 2e-3f);
        }
    }
}

TEST(MathTest, EulerAnglesLookingStraightUpOrDownIsStillTheSameRotation) {
    // With pitch at 90 or -90, yaw and roll turn about the same vertical line, so many pairs
    // describe one rotation. The test therefore rebuilds the rotation from the angles and compares
    // that, not the angles.
    for (const glm::vec3 input : {glm::vec3(90, 30, 0), glm::vec3(90, 0, 40), glm::vec3(-90, 20, 70), glm::vec3(270, 200, 10)}) {
        SCOPED_TRACE(testing::Message() << input.x << ", " << input.y << ", " << input.z);
        const glm::quat rotation = Euler(input);
        const glm::vec3 angles = EulerAngles(rotation);
        EXPECT_FALSE(std::isnan(angles.x) || std::isnan(angles.y) || std::isnan(angles.z));
        EXPECT_LT(Angle(Euler(angles), rotation), 0.05f);
    }
}

TEST(MathTest, LookRotationTurnsForwardOntoTheDirectionKeepingUpUp) {
    const glm::vec3 direction = glm::normalize(glm::vec3(1.0f, 0.5f, 1.0f));
    // The direction is passed at three times unit length to show that its length does not matter.
    const glm::quat rotation = LookRotation(direction * 3.0f);
    ExpectNear(rotation * Forward, direction);
    const glm::vec3 up = rotation * Up;
    EXPECT_NEAR(glm::dot(up, direction), 0.0f, 1e-5f);
    EXPECT_GT(up.y, 0.0f);
    EXPECT_NEAR((rotation * Right).y, 0.0f, 1e-5f);   // no roll

    ExpectNear(EulerAngles(LookRotation(-Forward)), {0.0f, 180.0f, 0.0f}, 1e-3f);
    // The second argument chooses which way up points, so a sideways hint gives a rolled view.
    ExpectNear(LookRotation(Forward, Right) * Up, Right);
}

TEST(MathTest, LookRotationWithoutAUsableDirectionStaysFinite) {
    // No direction at all yields the identity; glm::quat takes w first.
    EXPECT_EQ(LookRotation(glm::vec3(0.0f)), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Looking along the up axis leaves the roll undefined, since the cross product of the two is
    // zero. Only the forward direction is checked, which a NaN would also fail.
    ExpectNear(LookRotation(Up) * Forward, Up);
    ExpectNear(LookRotation(-Up, -Up) * Forward, -Up);
}

TEST(MathTest, FromToRotationMapsOneDirectionOntoTheOther) {
    // The pairs include lengths other than one and directions opposite or nearly so, where the
    // cross product that would give the turning axis vanishes or is tiny.
    const glm::vec3 pairs[][2] = {{Forward, Right}, {Right, glm::vec3(1, 1, 1)}, {Up, glm::vec3(0, -1, 0.01f)},
                                  {glm::vec3(2, 0, 0), glm::vec3(-3, 0, 0)}, {Forward, -Forward}, {Up, -Up}};
    for (const auto& pair : pairs) {
        ExpectNear(FromToRotation(pair[0], pair[1]) * glm::normalize(pair[0]), glm::normalize(pair[1]), 1e-4f);
    }
    // Turning round keeps the world's up.
    ExpectNear(FromToRotation(Forward, -Forward) * Up, Up);
}

TEST(MathTest, QuaternionAngleIgnoresTheSignOfTheQuaternion) {
    const glm::quat turn = AngleAxis(30.0f, Up);
    EXPECT_NEAR(Angle(glm::quat(1, 0, 0, 0), turn), 30.0f, 1e-3f);
    // Without ignoring the sign, the negated quaternion would read as 360 - 30 = 330 degrees. The
    // 350 and 10 degree pair below meets the same case, giving 20 and not 340.
    EXPECT_NEAR(Angle(glm::quat(1, 0, 0, 0), -turn), 30.0f, 1e-3f);
    EXPECT_NEAR(Angle(AngleAxis(350.0f, Right), AngleAxis(10.0f, Right)), 20.0f, 1e-3f);
    EXPECT_NEAR(Angle(turn, turn), 0.0f, 1e-3f);
}

TEST(MathTest, NlerpTakesTheShortWay) {
    const glm::quat identity{1.0f, 0.0f, 0.0f, 0.0f};
    const glm::quat negatedQuarterTurn = -AngleAxis(90.0f, Up);   // the same rotation, other hemisphere
    // The two quaternions have a negative dot product, so one must be negated before blending.
    // Blended as they stand, the halfway point would be a turn of -135 degrees instead of 45.
    const glm::quat half = Nlerp(identity, negatedQuarterTurn, 0.5f);
    ExpectNear(half * Forward, glm::normalize(glm::vec3(1.0f, 0.0f, 1.0f)));
    EXPECT_NEAR(glm::length(half), 1.0f, 1e-6f);
    // A factor of 2 is clamped to 1 and gives the end rotation.
    EXPECT_LT(Angle(Nlerp(identity, negatedQuarterTurn, 2.0f), negatedQuarterTurn), 1e-3f);
    EXPECT_LT(Angle(Slerp(identity, negatedQuarterTurn, 0.5f), AngleAxis(45.0f, Up)), 1e-3f);
}

TEST(MathTest, RotateTowardsStepsByTheLimitAndLandsOnTheTarget) {
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    const glm::quat target = AngleAxis(100.0f, Up);
    const glm::quat first = RotateTowards(rotation, target, 30.0f);
    EXPECT_NEAR(Angle(rotation, first), 30.0f, 1e-3f);
    EXPECT_NEAR(Angle(first, target), 70.0f, 1e-3f);
    // Three steps reach 90 degrees and the fourth covers the last 10. The comparison after the
    // loop is by component, so the target quaternion itself must come back, not a close one or its
    // negation.
    for (int32_t step = 0; step < 4; ++step) rotation = RotateTowards(rotation, target, 30.0f);
    EXPECT_EQ(rotation, target);
}

}  // namespace
}  // namespace fw
