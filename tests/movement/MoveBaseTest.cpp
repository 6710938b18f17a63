#include "movement/MoveBase.h"

#include <string>
#include <vector>

#include "MovementFixture.h"
#include "movement/RigidMove.h"
#include "movement/SwipeMove.h"
#include "platform/log/Log.h"

namespace {

class MoveBaseTest : public MovementFixture {
protected:
    // Each call makes a new object, so a test that calls this twice has two movers hearing the
    // same input.
    template <class T = MoveBase>
    T& Mover() {
        return scene().CreateObject("mover").AddComponent<T>();
    }
};

// Lets a test read the sign that subclasses steer by.
class SignedMove : public MoveBase {
public:
    int32_t VerticalSign() const { return GetVerticalSign(); }
};

// Permission and a non-zero drag are both required, while constantForward can stand in for the
// touch. A drag of length 5e-6 still counts as zero and 2e-5 does not, so the threshold lies
// between them.
TEST_F(MoveBaseTest, MovesOnlyWhenHeldOrConstantAllowedAndSteered) {
    struct Case {
        const char* name;
        bool press;
        bool constantForward;
        bool start;
        glm::vec2 drag;
        bool canMove;
    };
    const Case cases[] = {
        {"pressed, started, steered", true, false, true, {0.3f, 0.4f}, true},
        {"no touch, steered", false, false, true, {0.3f, 0.4f}, false},
        {"no touch but constant forward", false, true, true, {0.0f, 1.0f}, true},
        {"pressed but not started", true, false, false, {0.0f, 1.0f}, false},
        {"pressed with a zero drag", true, false, true, {0.0f, 0.0f}, false},
        {"pressed with a drag inside the zero threshold", true, false, true, {5e-6f, 0.0f}, false},
        {"pressed with a drag just past the zero threshold", true, false, true, {2e-5f, 0.0f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MoveBase& mover = Mover();
        mover.moveData.constantForward = c.constantForward;
        if (c.start) mover.StartMovement();
        if (c.press) Press();
        Drag(c.drag.x, c.drag.y);
        EXPECT_EQ(mover.CanMove(), c.canMove);
        // The comparison is exact: the drag must be stored unchanged, even when it is too small to
        // move by or the mover has not started.
        EXPECT_EQ(mover.Direction(), c.drag);
        // No case releases its press, so the next case needs a new mover that starts out not held.
        fw::DestroyImmediate(&mover.gameObject());
    }
}

TEST_F(MoveBaseTest, StopMovementHoldsAHeldSteeredMover) {
    MoveBase& mover = Mover();
    EXPECT_FALSE(mover.shouldMove);  // the player waits for its opening walk
    mover.StartMovement();
    Press();
    Drag(1.0f, 0.0f);
    ASSERT_TRUE(mover.CanMove());
    mover.StopMovement();
    EXPECT_FALSE(mover.CanMove());
    // No new press or drag follows, so stopping must leave the held state and the direction
    // intact.
    mover.StartMovement();
    EXPECT_TRUE(mover.CanMove());
}

TEST_F(MoveBaseTest, ATouchBegunWhileStoppedMovesNothingUntilItIsLifted) {
    MoveBase& mover = Mover();
    mover.StartMovement();
    mover.StopMovement();
    Press();
    Drag(1.0f, 0.0f);
    mover.StartMovement();
    EXPECT_FALSE(mover.CanMove()) << "started again under the same finger";
    Drag(0.0f, 1.0f);
    EXPECT_FALSE(mover.CanMove());
    Release();
    Drag(1.0f, 0.0f);
    Press();
    EXPECT_TRUE(mover.CanMove()) << "a new touch";
}

TEST_F(MoveBaseTest, ReleaseClearsTheDirectionUnlessMultiDirectional) {
    struct Case {
        float rotationLimit;
        bool multiDirection;
        glm::vec2 afterRelease;
    };
    // A limit of 90 still counts as single-direction and 120 does not, which puts the switch
    // somewhere above 90.
    for (const Case c : {Case{45.0f, false, {0.0f, 0.0f}}, Case{90.0f, false, {0.0f, 0.0f}},
                         Case{120.0f, true, {0.6f, -0.8f}}}) {
        SCOPED_TRACE(c.rotationLimit);
        MoveBase& mover = Mover();
        mover.rotationLimit = c.rotationLimit;
        mover.StartMovement();
        Press();
        Drag(0.6f, -0.8f);
        Release();
        EXPECT_EQ(mover.IsUsingMultiDirection(), c.multiDirection);
        EXPECT_EQ(mover.Direction(), c.afterRelease);
        EXPECT_FALSE(mover.CanMove());  // no longer held, whatever the direction
        fw::DestroyImmediate(&mover.gameObject());
    }
}

TEST_F(MoveBaseTest, TheVerticalSignFollowsTheInputOnlyWhenMultiDirectional) {
    SignedMove& mover = Mover<SignedMove>();
    for (const float y : {0.5f, 0.0f, -0.5f}) {
        Drag(0.0f, y);
        // The limit changes after the drag, so the sign has to be worked out when it is read, not
        // when the input arrives. A y of 0 counts as positive.
        mover.rotationLimit = 45.0f;
        EXPECT_EQ(mover.VerticalSign(), 1) << y;
        mover.rotationLimit = 120.0f;
        EXPECT_EQ(mover.VerticalSign(), y >= 0.0f ? 1 : -1) << y;
    }
}

TEST_F(MoveBaseTest, ADisabledMoverIgnoresTouchesUntilEnabledAgain) {
    MoveBase& mover = Mover();
    mover.StartMovement();
    mover.SetEnabled(false);
    Press();
    Drag(1.0f, 0.0f);
    mover.SetEnabled(true);
    EXPECT_EQ(mover.Direction(), glm::vec2(0.0f));
    Drag(1.0f, 0.0f);
    EXPECT_FALSE(mover.CanMove());  // the press it missed does not count
    Press();
    // The direction from the previous drag is still stored, so the press alone completes the
    // conditions.
    EXPECT_TRUE(mover.CanMove());
    mover.SetEnabled(false);
    Release();
    // The mover is still disabled here, so CanMove does not look at the enabled state.
    EXPECT_TRUE(mover.CanMove());  // nor does a release
}

TEST_F(MoveBaseTest, SpeedsComeFromTheDataAndTheMultiplier) {
    MoveBase& mover = Mover();
    mover.moveData.verticalMovementSpeed = 8.0f;
    mover.moveData.rotationSpeed = 3.0f;
    EXPECT_FLOAT_EQ(mover.Speed(), 8.0f);
    mover.ChangeSpeed(0.25f);
    EXPECT_FLOAT_EQ(mover.multiplier, 0.25f);
    // 8 * 0.25 = 2; the rotation speed below stays at 3 because the multiplier does not apply to
    // it.
    EXPECT_FLOAT_EQ(mover.Speed(), 2.0f);
    EXPECT_FLOAT_EQ(mover.RotationSpeed(), 3.0f);
}

TEST_F(MoveBaseTest, TheBaseOperationsOnlyWriteTheirLogLines) {
    MoveBase& mover = Mover();
    fw::LogCapture log;
    mover.Move();
    mover.Rotate();
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Base Movement", "Base Rotation"}));
    EXPECT_EQ(log.lines()[0].level, fw::LogLevel::Info);
}

TEST_F(MoveBaseTest, MoversWithoutAnUpdateOfTheirOwnNeverMove) {
    RigidMove& rigid = Mover<RigidMove>();
    SwipeMove& swipe = Mover<SwipeMove>();
    // The casts give both list elements one type, which the braced list needs for deduction.
    for (MoveBase* mover : {static_cast<MoveBase*>(&rigid), static_cast<MoveBase*>(&swipe)}) {
        mover->StartMovement();
        mover->moveData.useRotation = true;
    }
    fw::LogCapture log;
    Press();
    Drag(1.0f, 1.0f);
    Frames(30);
    // Shows that the stillness checked below is not caused by a missing permission or touch.
    EXPECT_TRUE(rigid.CanMove());
    EXPECT_EQ(PositionOf(rigid), glm::vec3(0.0f));
    EXPECT_EQ(PositionOf(swipe), glm::vec3(0.0f));
    EXPECT_TRUE(log.lines().empty());  // not even the base log lines: nothing calls Move
}

}  // namespace
