#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "input/InputFixture.h"
#include "input/SwerveInput_Default.h"
#include "input/SwerveInput_Path.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/time/Time.h"

namespace {

using Events = std::vector<std::string>;

// One frame of 1/60 s, as the swerve inputs read it.
const float FrameSeconds = fw::Time::FrameMicros60 / float(fw::Time::MicrosPerSecond);

class SwerveInputTest : public InputFixture {
protected:
    static void PressAt(float x) {
        fw::ScriptedInput::Press({x, 500});
        Frames(1);
    }
    static void DragTo(float x) {
        fw::ScriptedInput::MoveTo({x, 500});
        Frames(1);
    }
    static void Lift() {
        fw::ScriptedInput::Release();
        Frames(1);
    }
};

TEST_F(SwerveInputTest, DefaultRaisesThePressADragEveryHeldFrameAndTheRelease) {
    scene().CreateObject("input").AddComponent<SwerveInput_Default>();
    PressAt(100);
    EXPECT_EQ(recorder->events, (Events{"press"}));
    DragTo(130);
    Frames(1);  // held still: a drag still goes out, the swipe now zero
    Lift();
    Frames(2);  // no touch: nothing
    EXPECT_EQ(recorder->events, (Events{"press", "drag", "drag", "release"}));
    // At the default sensitivity a frame closes the whole gap: the swipe is the frame's movement.
    EXPECT_EQ(recorder->drags, (std::vector<glm::vec2>{{30, 0}, {0, 0}}));
}

TEST_F(SwerveInputTest, DefaultSmoothsTheSwipeAndStartsEachTouchFromRest) {
    SwerveInput_Default& input = scene().CreateObject("input").AddComponent<SwerveInput_Default>();
    input.inputSensitivity = 30;  // half the gap per frame of 1/60 s
    const float blend = FrameSeconds * 30;
    PressAt(100);
    DragTo(160);
    EXPECT_NEAR(recorder->drags.back().x, 60 * blend, 1e-3f);
    Frames(1);
    EXPECT_NEAR(recorder->drags.back().x, 60 * blend * (1 - blend), 1e-3f);
    Lift();
    PressAt(200);
    DragTo(220);
    EXPECT_NEAR(recorder->drags.back().x, 20 * blend, 1e-3f);
}

TEST_F(SwerveInputTest, PathFollowsAWideSwipeAtOneUnitPerSecondUpToFull) {
    SwerveInput_Path& input = scene().CreateObject("input").AddComponent<SwerveInput_Path>();
    PressAt(0);
    // Each frame more than a screen width (540 px) to the right asks for +1.
    float x = 0;
    for (int frame = 1; frame <= 30; ++frame) DragTo(x += 600);
    EXPECT_NEAR(input._horizontalValue, 30 * FrameSeconds, 1e-4f);
    EXPECT_EQ(recorder->drags.back(), glm::vec2(input._horizontalValue, 1));
    for (int frame = 0; frame < 40; ++frame) DragTo(x += 600);
    EXPECT_EQ(input._horizontalValue, 1.0f);
    // The same to the left heads for -1, one frame's worth at a time.
    DragTo(x -= 600);
    EXPECT_NEAR(input._horizontalValue, 1 - FrameSeconds, 1e-4f);
}

TEST_F(SwerveInputTest, PathLandsOnASmallTargetAndEasesBackOnRelease) {
    SwerveInput_Path& input = scene().CreateObject("input").AddComponent<SwerveInput_Path>();
    PressAt(100);
    DragTo(105.4f);  // 1 % of the screen width, closer than a frame's step
    EXPECT_NEAR(input._horizontalValue, 0.01f, 1e-5f);
    DragTo(50);  // about 10 % to the left, twice: a frame's step toward -0.1 each time
    DragTo(0);
    EXPECT_NEAR(input._horizontalValue, 0.01f - 2 * FrameSeconds, 1e-5f);
    const float held = input._horizontalValue;
    Lift();
    EXPECT_NEAR(input._horizontalValue, held + FrameSeconds, 1e-5f);
    EXPECT_EQ(recorder->events, (Events{"press", "drag", "drag", "drag", "release"}));
}

// The value moves only for someone steering by the drag; a listener that comes later takes it on
// from where it waited.
TEST_F(SwerveInputTest, PathHoldsItsValueWhileNothingListensToTheDrag) {
    recorder->gameObject().SetActive(false);
    SwerveInput_Path& input = scene().CreateObject("input").AddComponent<SwerveInput_Path>();
    PressAt(0);
    DragTo(600);
    DragTo(1200);
    EXPECT_EQ(input._horizontalValue, 0.0f);
    recorder->gameObject().SetActive(true);
    DragTo(1800);
    EXPECT_NEAR(input._horizontalValue, FrameSeconds, 1e-5f);
    EXPECT_EQ(recorder->drags, (std::vector<glm::vec2>{{input._horizontalValue, 1}}));
}

// A touch the system takes away ends the press, or consumers would steer on forever.
TEST_F(SwerveInputTest, ACancelledTouchReleasesLikeALiftedFinger) {
    constexpr int64_t Finger = 7;
    for (bool path : {false, true}) {
        SCOPED_TRACE(path ? "path" : "default");
        Restart();
        fw::GameObject& object = scene().CreateObject("input");
        if (path) object.AddComponent<SwerveInput_Path>();
        else object.AddComponent<SwerveInput_Default>();
        fw::Input::QueuePointer({fw::PointerEvent::Kind::Down, Finger, {100, 500}});
        Frames(1);
        fw::Input::QueuePointer({fw::PointerEvent::Kind::Move, Finger, {140, 500}});
        Frames(1);
        fw::Input::QueuePointer({fw::PointerEvent::Kind::Cancel, Finger, {140, 500}});
        Frames(2);
        EXPECT_EQ(recorder->events, (Events{"press", "drag", "release"}));
    }
}

}  // namespace
