/*
 * Checks a camera that turns with the pointer and a label that copies the main camera's
 * orientation. The set-up leaves a finger held in mid-screen, so a test's own pointer movement is
 * what the components see, within the single frame that movement runs. Expected poses are rebuilt
 * from angle-axis quaternions and compared as angles, because two quaternions of opposite sign
 * describe the same rotation. In a product of two, the right-hand turn is applied first.
 */
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "movement/CameraMover.h"
#include "movement/WorldSpaceBilboard.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/math/Math.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "support/EngineFixture.h"

namespace {

class CameraView : public EngineFixture {
protected:
    // A finger already held still in the middle of the screen, so that the first pointer movement a
    // test makes is the only one.
    void SetUp() override {
        EngineFixture::SetUp();
        fw::ScriptedInput::Reset();
        fw::ScriptedInput::MoveTo({270.0f, 480.0f});
        // The jump to the middle gets a frame of its own before the press, so that its movement is
        // used up before a test creates a mover.
        Frames(1);
        fw::ScriptedInput::Press({270.0f, 480.0f});
        Frames(1);
    }
    void TearDown() override {
        // The scripted input is reached through static calls, not through the fixture, so the held
        // finger is cleared here rather than left for the next test.
        fw::ScriptedInput::Reset();
        EngineFixture::TearDown();
    }

    CameraMover& Mover(const glm::vec3& position, const glm::quat& rotation) {
        fw::GameObject& go = scene().CreateObject("camera");
        go.transform().SetPositionAndRotation(position, rotation);
        return go.AddComponent<CameraMover>();
    }
    // Moves the held finger by `pixels` during the next frame.
    static void PointerMovesBy(glm::vec2 pixels) {
        // Relative to the current scripted position, so repeated calls add up.
        fw::ScriptedInput::MoveTo(fw::ScriptedInput::position() + pixels);
        Frames(1);
    }
    fw::Camera& MainCamera(const glm::quat& rotation) {
        fw::GameObject& go = scene().CreateObject("main camera");
        // The tag is what the billboard goes by: the last test adds a camera without it, and the
        // label ignores that one.
        go.tag = "MainCamera";
        go.transform().SetPositionAndRotation({0.0f, 10.0f, -3.0f}, rotation);
        return go.AddComponent<fw::Camera>();
    }
};

TEST_F(CameraView, ACameraMoverCentresItsHorizontalTurnOnItselfFromCreation) {
    // glm's quaternion constructor takes w first, so this is the identity rotation.
    CameraMover& mover = Mover({0.0f, 5.0f, -10.0f}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(mover.player.Get(), &mover.gameObject());
}

TEST_F(CameraView, WithAStillPointerTheCameraMoverDoesNothing) {
    fw::GameObject& rig = scene().CreateObject("rig");
    rig.transform().SetPositionAndRotation({1.0f, 2.0f, 3.0f}, fw::Euler(0.0f, 37.0f, 0.0f));
    CameraMover& mover = Mover({0.3f, 5.1f, -9.7f}, fw::Euler(23.0f, 11.0f, 0.0f));
    mover.transform().SetParent(&rig.transform());
    // Local values under a turned parent, compared exactly below: a mover that wrote its pose back
    // through world space, even with a zero turn, could show up as a rounding difference.
    const glm::vec3 position = mover.transform().localPosition;
    const glm::quat rotation = mover.transform().localRotation;
    Frames(5);  // a finger held still
    fw::ScriptedInput::Release();
    Frames(5);  // and none at all
    EXPECT_EQ(mover.transform().localPosition, position);
    EXPECT_EQ(mover.transform().localRotation, rotation);
}

TEST_F(CameraView, TheHorizontalAxisTurnsTheCameraInPlaceAboutWorldDown) {
    const glm::vec3 start{2.0f, 5.0f, -10.0f};
    CameraMover& mover = Mover(start, fw::Euler(20.0f, 0.0f, 0.0f));
    mover.sensitivity = 2.0f;
    PointerMovesBy({50.0f, 0.0f});  // "Mouse X" reads 5
    ASSERT_FLOAT_EQ(fw::Input::GetAxis("Mouse X"), 50.0f * fw::Input::PointerAxisScale);
    // An axis reading of 5 times a sensitivity of 2 gives 10 degrees. The turn stands on the left,
    // so it acts about the world axis after the 20 degree tilt, not about the camera's own tilted
    // axis.
    const glm::quat expected = fw::AngleAxis(10.0f, {0.0f, -1.0f, 0.0f}) * fw::Euler(20.0f, 0.0f, 0.0f);
    EXPECT_LT(fw::Angle(mover.transform().rotation(), expected), 1e-3f);
    EXPECT_LT(glm::length(mover.transform().position() - start), 1e-5f);
    // Positive x turns about world down: the view swings to the left.
    EXPECT_LT(mover.transform().forward().x, 0.0f);
}

TEST_F(CameraView, WhenTheTurnCentreIsGoneTheHorizontalTurnHappensInPlace) {
    const glm::vec3 start{2.0f, 5.0f, -10.0f};
    CameraMover& mover = Mover(start, glm::quat(1, 0, 0, 0));
    fw::GameObject& centre = scene().CreateObject("centre");
    mover.player = &centre;
    // The centre is destroyed at once, so the mover already refers to a gone object when the next
    // frame runs. The 100 pixels then read 10 and must still give 10 degrees, with no shift in
    // position.
    fw::DestroyImmediate(&centre);
    PointerMovesBy({100.0f, 0.0f});
    EXPECT_LT(glm::length(mover.transform().position() - start), 1e-5f);
    EXPECT_LT(fw::Angle(mover.transform().rotation(), fw::AngleAxis(10.0f, {0.0f, -1.0f, 0.0f})), 1e-3f);
}

TEST_F(CameraView, TheVerticalAxisSwingsTheCameraAboutItsRightAxisThroughTheOrigin) {
    const glm::vec3 start{0.0f, 0.0f, -10.0f};
    CameraMover& mover = Mover(start, fw::Euler(0.0f, 0.0f, 0.0f));
    PointerMovesBy({0.0f, 300.0f});  // "Mouse Y" reads 30: 30 degrees about +x through (0, 0, 0)
    const glm::quat turn = fw::AngleAxis(30.0f, {1.0f, 0.0f, 0.0f});
    // The same turn carries the position round the origin: (0, 0, -10) goes to about (0, 5,
    // -8.66), still 10 units away.
    EXPECT_LT(glm::length(mover.transform().position() - turn * start), 1e-4f);
    EXPECT_LT(fw::Angle(mover.transform().rotation(), turn), 1e-3f);
    EXPECT_NEAR(glm::length(mover.transform().position()), 10.0f, 1e-4f);  // it stays on its orbit
    // Still looking at the origin, now from above-behind.
    EXPECT_GT(mover.transform().position().y, 0.0f);
    EXPECT_LT(fw::Angle(mover.transform().forward(), -mover.transform().position()), 1e-2f);
}

TEST_F(CameraView, BothAxesTurnInPlaceFirstThenSwingAboutTheNewRightAxis) {
    const glm::vec3 start{0.0f, 0.0f, -10.0f};
    CameraMover& mover = Mover(start, glm::quat(1, 0, 0, 0));
    mover.sensitivity = 3.0f;
    PointerMovesBy({-200.0f, 100.0f});  // 60 degrees about world down, reversed; then 30 about the new right
    // -200 pixels read -20, times 3 is -60 degrees; 100 pixels read 10, which gives 30. The yaw
    // moves the right axis to about (0.5, 0, -0.87), and the pitch uses that axis instead of world
    // x.
    const glm::quat yaw = fw::AngleAxis(-60.0f, {0.0f, -1.0f, 0.0f});
    const glm::vec3 right = yaw * glm::vec3(1.0f, 0.0f, 0.0f);
    const glm::quat pitch = fw::AngleAxis(30.0f, right);
    // Only the pitch moves the position, since the yaw happens in place; the rotation takes both,
    // yaw first.
    EXPECT_LT(glm::length(mover.transform().position() - pitch * start), 1e-3f);
    EXPECT_LT(fw::Angle(mover.transform().rotation(), pitch * yaw), 1e-3f);
}

TEST_F(CameraView, ABillboardTakesTheMainCamerasOrientationNotItsDirection) {
    const glm::quat views[] = {fw::Euler(90.0f, 0.0f, 0.0f), fw::Euler(90.0f, 45.0f, 0.0f),
                               fw::Euler(-30.0f, 200.0f, 15.0f)};
    for (const glm::quat& view : views) {
        fw::Camera& camera = MainCamera(view);
        fw::GameObject& label = scene().CreateObject("label");
        label.transform().localPosition = {4.0f, 1.0f, 7.0f};
        label.AddComponent<WorldSpaceBilboard>();
        Frames(1);
        EXPECT_LT(fw::Angle(label.transform().forward(), camera.transform().forward()), 0.01f);
        // Forward alone leaves the roll open, so up is compared too. The label stands off the
        // camera's axis at (4, 1, 7), where a label aimed at the camera would end up with a
        // different forward.
        EXPECT_LT(fw::Angle(label.transform().up(), camera.transform().up()), 0.01f);
        EXPECT_EQ(label.transform().position(), glm::vec3(4.0f, 1.0f, 7.0f));
        // Both objects go before the next pass, so that each view is tested with a single main
        // camera.
        fw::DestroyImmediate(&camera.gameObject());
        fw::DestroyImmediate(&label);
    }
}

TEST_F(CameraView, ABillboardUnderACameraLookingStraightDownFacesUpWithTheCamerasUp) {
    MainCamera(fw::Euler(90.0f, 0.0f, 0.0f));
    fw::GameObject& label = scene().CreateObject("label");
    label.AddComponent<WorldSpaceBilboard>();
    Frames(1);
    // Its readable face (toward -forward) points up; its up is the camera's, world +z.
    EXPECT_LT(glm::length(label.transform().forward() - glm::vec3(0.0f, -1.0f, 0.0f)), 1e-5f);
    EXPECT_LT(glm::length(label.transform().up() - glm::vec3(0.0f, 0.0f, 1.0f)), 1e-5f);
}

TEST_F(CameraView, ABillboardFollowsTheCameraOnTheFrameItTurns) {
    fw::Camera& camera = MainCamera(glm::quat(1, 0, 0, 0));
    // The camera turns in an update; the billboard runs after every update of the same frame.
    CameraMover& mover = camera.gameObject().AddComponent<CameraMover>();
    fw::GameObject& label = scene().CreateObject("label");
    label.AddComponent<WorldSpaceBilboard>();
    PointerMovesBy({120.0f, 0.0f});
    EXPECT_LT(fw::Angle(label.transform().rotation(), mover.transform().rotation()), 0.01f);
    // 120 pixels read 12, a turn of 12 degrees. A label one frame behind would still be at the
    // identity, so more than 11 degrees shows that it caught up in the same frame.
    EXPECT_GT(fw::Angle(label.transform().rotation(), glm::quat(1, 0, 0, 0)), 11.0f);
}

TEST_F(CameraView, WithoutAMainCameraABillboardKeepsItsOrientation) {
    fw::GameObject& untagged = scene().CreateObject("untagged camera");
    // Camera and label start with different rotations, so a label that picked up this camera would
    // visibly change.
    untagged.transform().SetRotation(fw::Euler(90.0f, 0.0f, 0.0f));
    untagged.AddComponent<fw::Camera>();
    fw::GameObject& label = scene().CreateObject("label");
    label.transform().SetRotation(fw::Euler(0.0f, 30.0f, 0.0f));
    label.AddComponent<WorldSpaceBilboard>();
    const glm::quat before = label.transform().rotation();
    Frames(3);
    EXPECT_EQ(label.transform().rotation(), before);
}

}  // namespace
