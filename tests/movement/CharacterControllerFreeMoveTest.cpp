/*
 * Drives a walking character with a scripted joystick and checks its speed per axis, gravity, play
 * area, turning and copying. Walking takes a held press as well as a drag, so tests set up the
 * walker, press, drag and then run whole frames; expected distances are speed times frame time.
 * Loops that build a walker per case release the finger and destroy the walker at the end of each
 * pass, so neither input nor a second body reaches the next case.
 */
#include "movement/CharacterControllerFreeMove.h"

#include <cmath>

#include "MovementFixture.h"
#include "platform/math/Math.h"
#include "platform/object/Scene.h"
#include "platform/time/Time.h"

namespace {

using FreeMove = MovementFixture;

// Derived from the frame constant instead of written as 1, so any rounding in the frame length
// also enters the expected distances.
constexpr float OneSecond = 60 * fw::Time::FrameMicros60 / 1e6f;  // sixty frames of 1/60 s

// Takes the feet to be one unit below the transform: a walker placed at y = 3 has them at 2.
float Feet(const fw::Component& c) { return c.transform().position().y - 1.0f; }

TEST_F(FreeMove, WithoutATouchTheCharacterIsOnlyPressedToTheGround) {
    CharacterControllerFreeMove& mover = Walker({1.0f, 3.0f, -2.0f});
    Drag(1.0f, 1.0f);  // a direction, but no finger held
    // Scaled by the frame time, gravity would lower it by only about 0.16 units here and leave it
    // in the air.
    Frames(1);
    // The whole gravity in one frame: from 2 units up it lands at once.
    EXPECT_NEAR(Feet(mover), 0.02f, 0.01f);
    Frames(30);
    EXPECT_NEAR(PositionOf(mover).x, 1.0f, 1e-4f);
    EXPECT_NEAR(PositionOf(mover).z, -2.0f, 1e-4f);
    EXPECT_NEAR(Feet(mover), 0.02f, 0.01f);
    EXPECT_TRUE(mover.GetComponent<fw::CharacterController>()->isGrounded());
}

TEST_F(FreeMove, TheJoystickXSteersWorldXAndItsYSteersWorldZWithOnlyZTakingTheMultiplier) {
    struct Case {
        glm::vec2 drag;
        float multiplier;
        glm::vec2 perSecond;  // expected world (x, z) distance in one second
    };
    // The two speeds differ, so swapped axes would show. In the third case -0.5 * 2 = -1 and -0.5
    // * 3 = -1.5. In the last, x stays at 1 * 2 = 2 while z is 1 * 3 * 0.5 = 1.5; the diagonal
    // drag is not shortened to unit length.
    const Case cases[] = {
        {{1.0f, 0.0f}, 1.0f, {2.0f, 0.0f}},
        {{0.0f, 1.0f}, 1.0f, {0.0f, 3.0f}},
        {{-0.5f, -0.5f}, 1.0f, {-1.0f, -1.5f}},
        {{1.0f, 1.0f}, 0.5f, {2.0f, 1.5f}},  // half the forward speed, the same sideways speed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.drag.x << ", " << c.drag.y << " x" << c.multiplier);
        CharacterControllerFreeMove& mover = Walker();
        // Wide enough that the longest walk, 3 units, never meets the edge.
        mover.positionLimit = 10.0f;
        mover.moveData.horizontalMovementSpeed = 2.0f;
        mover.moveData.verticalMovementSpeed = 3.0f;
        mover.multiplier = c.multiplier;
        Frames(1);  // settle onto the floor
        const glm::vec3 start = PositionOf(mover);
        Press();
        Drag(c.drag.x, c.drag.y);
        Frames(60);
        const glm::vec3 moved = PositionOf(mover) - start;
        EXPECT_NEAR(moved.x, c.perSecond.x * OneSecond, 0.01f);
        EXPECT_NEAR(moved.z, c.perSecond.y * OneSecond, 0.01f);
        EXPECT_NEAR(Feet(mover), 0.02f, 0.01f);
        Release();
        fw::DestroyImmediate(&mover.gameObject());
    }
}

TEST_F(FreeMove, WhileWalkingGravityPullsByItsValueTimesTheFrameTime) {
    CharacterControllerFreeMove& mover = Walker({0.0f, 10.0f, 0.0f});
    Press();
    Drag(0.0f, 0.1f);
    Frames(10);
    // The fall is linear, with no build-up of speed: ten frames at 9.81 units per second take off
    // about 1.64, leaving y near 8.36.
    EXPECT_NEAR(PositionOf(mover).y, 10.0f - 9.81f * 10 * fw::Time::FrameMicros60 / 1e6f, 1e-3f);
    Release();
    Frames(1);  // standing again: the whole gravity at once
    // About 7.4 units were left under the feet, less than one unscaled step of 9.81, so a single
    // frame reaches the floor.
    EXPECT_NEAR(Feet(mover), 0.02f, 0.01f);
}

TEST_F(FreeMove, TheCharacterStaysInsideThePlayAreaAndSlidesAlongItsEdge) {
    // One drag reaches the positive x edge first, the other the negative z edge, so both signs and
    // both axes are covered.
    for (const glm::vec2 drag : {glm::vec2(1.0f, 0.5f), glm::vec2(-0.5f, -1.0f)}) {
        SCOPED_TRACE(::testing::Message() << drag.x << ", " << drag.y);
        CharacterControllerFreeMove& mover = Walker();
        mover.positionLimit = 3.0f;
        mover.moveData.horizontalMovementSpeed = 4.0f;
        mover.moveData.verticalMovementSpeed = 4.0f;
        Press();
        Drag(drag.x, drag.y);
        // The slower axis moves at 0.5 * 4 = 2 units per second and needs 1.5 s to its edge; 180
        // frames give it 3 s.
        for (int frame = 0; frame < 180; ++frame) {
            Frames(1);
            const glm::vec3 p = PositionOf(mover);
            // Checked after each frame and without tolerance, so an overshoot that is pulled back
            // later still fails.
            ASSERT_LE(std::abs(p.x), 3.0f) << frame;
            ASSERT_LE(std::abs(p.z), 3.0f) << frame;
        }
        // Against one edge after 0.75 s, it went on along it to the corner.
        EXPECT_FLOAT_EQ(PositionOf(mover).x, 3.0f * std::copysign(1.0f, drag.x));
        EXPECT_FLOAT_EQ(PositionOf(mover).z, 3.0f * std::copysign(1.0f, drag.y));
        Release();
        fw::DestroyImmediate(&mover.gameObject());
    }
}

TEST_F(FreeMove, ItTurnsTowardTheWalkingDirectionAtTheRotationSpeed) {
    CharacterControllerFreeMove& fast = Walker({-3.0f, 1.05f, 0.0f});
    CharacterControllerFreeMove& slow = Walker({3.0f, 1.05f, 0.0f});
    fast.moveData.useRotation = slow.moveData.useRotation = true;
    fast.moveData.rotationSpeed = 10.0f;
    slow.moveData.rotationSpeed = 5.0f;
    Press();
    Drag(1.0f, 0.0f);  // straight right: heading 90 degrees, facing +x
    Frames(1);
    const glm::quat right = fw::Euler(0.0f, 90.0f, 0.0f);
    const float dt = fw::Time::FrameMicros60 / 1e6f;
    // The blend fraction is frame time times rotation speed: about 1/6 of the way for the fast
    // walker and 1/12 for the slow one.
    EXPECT_LT(fw::Angle(fast.transform().rotation(), fw::Nlerp(glm::quat(1, 0, 0, 0), right, dt * 10.0f)), 0.01f);
    EXPECT_LT(fw::Angle(slow.transform().rotation(), fw::Nlerp(glm::quat(1, 0, 0, 0), right, dt * 5.0f)), 0.01f);
    Frames(60);
    EXPECT_LT(fw::Angle(fast.transform().forward(), glm::vec3(1.0f, 0.0f, 0.0f)), 0.1f);
    // Each frame closes a fraction of what is left, so the turn slows as it nears its heading;
    // after 61 frames the slow walker still trails the fast one.
    EXPECT_GT(fw::Angle(slow.transform().rotation(), right), fw::Angle(fast.transform().rotation(), right));
}

TEST_F(FreeMove, ItFacesTheHeadingOfTheJoystickAndOnlyTurnsWhenAskedTo) {
    struct Case {
        glm::vec2 drag;
        glm::vec3 facing;
    };
    // A drag of (0.5, 0.5) has length 0.71, but facing is a unit direction, so both parts become
    // about 0.71.
    const float half = std::sqrt(0.5f);
    for (const Case c : {Case{{0.0f, 1.0f}, {0.0f, 0.0f, 1.0f}}, Case{{0.0f, -1.0f}, {0.0f, 0.0f, -1.0f}},
                         Case{{-1.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}}, Case{{0.5f, 0.5f}, {half, 0.0f, half}}}) {
        SCOPED_TRACE(::testing::Message() << c.drag.x << ", " << c.drag.y);
        CharacterControllerFreeMove& turning = Walker({-3.0f, 1.05f, 0.0f});
        CharacterControllerFreeMove& still = Walker({3.0f, 1.05f, 0.0f});
        turning.moveData.useRotation = true;
        turning.moveData.rotationSpeed = 60.0f;  // a full turn in one frame
        // Starts off the identity, so that both a turn toward the drag and a reset to no rotation
        // would be noticed.
        still.transform().SetRotation(fw::Euler(0.0f, 30.0f, 0.0f));
        Press();
        Drag(c.drag.x, c.drag.y);
        Frames(1);
        EXPECT_LT(fw::Angle(turning.transform().forward(), c.facing), 0.01f);
        EXPECT_LT(std::abs(turning.transform().up().y - 1.0f), 1e-5f);  // about the vertical only
        EXPECT_LT(fw::Angle(still.transform().rotation(), fw::Euler(0.0f, 30.0f, 0.0f)), 1e-3f);
        Release();
        fw::DestroyImmediate(&turning.gameObject());
        fw::DestroyImmediate(&still.gameObject());
    }
}

TEST_F(FreeMove, WithoutACharacterMoverOnItsObjectTheCharacterStandsStill) {
    fw::GameObject& go = scene().CreateObject("no controller");
    go.transform().localPosition = {1.0f, 3.0f, 0.0f};
    auto& mover = go.AddComponent<CharacterControllerFreeMove>();
    // Started by hand because this object is not built by Walker(); otherwise it could stand still
    // merely for not having been started.
    mover.StartMovement();
    mover.moveData.useRotation = true;
    Frames(1);
    Press();
    Drag(1.0f, 1.0f);
    Frames(10);
    // Exact equality, height included: without the mover not even gravity is applied.
    EXPECT_EQ(PositionOf(mover), glm::vec3(1.0f, 3.0f, 0.0f));
}

TEST_F(FreeMove, ACopyOfATemplateKeepsTheDesignerValues) {
    CharacterControllerFreeMove& original = Walker();
    original.moveData.horizontalMovementSpeed = 2.5f;
    original.moveData.useRotation = true;
    original.positionLimit = 7.0f;
    original.rotationLimit = 120.0f;
    CharacterControllerFreeMove& copy = fw::Instantiate(original);
    EXPECT_FLOAT_EQ(copy.moveData.horizontalMovementSpeed, 2.5f);
    EXPECT_TRUE(copy.moveData.useRotation);
    EXPECT_FLOAT_EQ(copy.positionLimit, 7.0f);
    EXPECT_FLOAT_EQ(copy.rotationLimit, 120.0f);
    // The copy walks its own character mover, not the template's.
    copy.transform().SetPosition({2.0f, 1.05f, 0.0f});
    // Both would answer the same drag, so the original is stopped; if the copy drove the
    // original's mover, the original would leave x = 0.
    original.StopMovement();
    Press();
    Drag(1.0f, 0.0f);
    Frames(30);
    // From x = 2, half a second at 2.5 units per second leads to about 3.25, well inside the
    // copied limit of 7.
    EXPECT_GT(PositionOf(copy).x, 2.5f);
    EXPECT_NEAR(PositionOf(original).x, 0.0f, 1e-4f);
}

}  // namespace
