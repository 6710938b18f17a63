/*
 * Checks the pose an Animator writes when several sources compete for a transform: layers with
 * weights and masks, cross-fades, blend states and the rest pose. Clips hold constant values, so
 * each expected position is a simple weighted mix. BaseAndUpper sets up two layers that disagree
 * about Body, while the other tests build their own controllers. Transforms that need a particular
 * rest pose get it before the animator first runs, because that is when the defaults are taken.
 * Weight and parameter changes show in the pose after the next frame.
 */
#include <gtest/gtest.h>

#include "AnimatorFixture.h"
#include "platform/anim/Anim.h"
#include "platform/math/Math.h"

namespace {

using fw::AnimatedProperty;
using fw::AnimatorConditionMode;
using fw::AnimatorParameterType;
using namespace animtest;

class AnimatorBlendTest : public AnimatorFixture {
protected:
    // Base: Body x = 2. Layer "Upper": Body x = 10 and Arm x = 10, at `weight`.
    fw::AnimatorLayer& BaseAndUpper(float weight) {
        controller->clips = {Hold("base", "Body", AnimatedProperty::LocalPositionX, 2.0f),
                             Hold("upper", "Body", AnimatedProperty::LocalPositionX, 10.0f)};
        // Arm is driven by the upper layer alone, so it shows what happens when no other layer
        // supplies a value.
        controller->clips[1].curves.push_back(
            {.path = "Body/Arm", .property = AnimatedProperty::LocalPositionX, .keys = {{0.0f, 10.0f}}});
        AddLayer("Base", {State("Idle", "base")});
        // The reference points into the controller's list of layers, so use it before adding
        // another layer.
        return AddLayer("Upper", {State("Pose", "upper")}, weight);
    }
};

TEST_F(AnimatorBlendTest, AHigherLayerOverridesTheBaseByItsWeight) {
    BaseAndUpper(0.0f);
    fw::Animator& animator = Animate();
    const float weights[] = {0.0f, 0.25f, 0.5f, 1.0f};
    for (float weight : weights) {
        animator.SetLayerWeight(1, weight);
        Frames(1);
        // Body goes from the base's 2 towards the upper layer's 10; a weight of 0.25 gives 2 + 8 *
        // 0.25 = 4.
        EXPECT_FLOAT_EQ(body->localPosition.x, 2.0f + 8.0f * weight) << "weight " << weight;
    }
    animator.SetLayerWeight(0, 0.0f);  // the base layer always counts in full
    animator.SetLayerWeight(1, 0.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(body->localPosition.x, 2.0f);
    EXPECT_FLOAT_EQ(arm->localPosition.x, 0.0f);  // back to where it stood when bound
}

TEST_F(AnimatorBlendTest, AMaskKeepsALayerOffTheTransformsItDoesNotList) {
    // The upper clip also drives Body, but Body is not listed, so the base's 2 stays even at full
    // weight.
    BaseAndUpper(1.0f).mask = {"Body/Arm"};
    Animate();
    Frames(2);
    EXPECT_FLOAT_EQ(body->localPosition.x, 2.0f);
    EXPECT_FLOAT_EQ(arm->localPosition.x, 10.0f);
}

TEST_F(AnimatorBlendTest, LayerWeightsAreFoundByNameAndClampedAndBadIndicesWarnOnce) {
    BaseAndUpper(0.3f);
    fw::Animator& animator = Animate();
    EXPECT_EQ(animator.GetLayerIndex("Upper"), 1);
    EXPECT_EQ(animator.GetLayerIndex("Legs"), -1);
    EXPECT_FLOAT_EQ(animator.GetLayerWeight(1), 0.3f);
    animator.SetLayerWeight(1, 1.5f);
    EXPECT_FLOAT_EQ(animator.GetLayerWeight(1), 1.0f);

    fw::LogCapture log;
    // Two writes and one read with a bad index share a single warning; the read returns 0.
    animator.SetLayerWeight(2, 1.0f);
    animator.SetLayerWeight(2, 1.0f);
    EXPECT_FLOAT_EQ(animator.GetLayerWeight(2), 0.0f);
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(AnimatorBlendTest, ACrossFadeBlendsBothPosesOverItsDurationInSeconds) {
    controller->parameters = {Parameter("walk", AnimatorParameterType::Bool)};
    controller->clips = {Hold("idle", "Body", AnimatedProperty::LocalPositionX, 0.0f),
                         Hold("walk", "Body", AnimatedProperty::LocalPositionX, 10.0f)};
    fw::AnimatorLayer& layer = AddLayer("Base", {State("Idle", "idle"), State("Walk", "walk")});
    layer.states[0].transitions = {To("Walk", {{AnimatorConditionMode::If, "walk"}}, 0.25f)};
    fw::Animator& animator = Animate();
    animator.SetBool("walk", true);
    // The frame that takes the transition leaves the fade at its beginning, so the frames counted
    // below are all fade time.
    Frames(1);  // the fade starts
    ASSERT_TRUE(animator.IsInTransition(0));

    Frames(6);
    // Six of the fade's 15 frames have passed, so the mix is 40 % Walk: 0 * 0.6 + 10 * 0.4 = 4.
    EXPECT_NEAR(body->localPosition.x, 10.0f * 6.0f / 15.0f, 0.01f);
    // During a fade the state being left stays the current one and the target is reported as next;
    // they change over when the fade ends.
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_TRUE(animator.GetNextAnimatorStateInfo(0).IsName("Walk"));
    Frames(8);
    EXPECT_TRUE(animator.IsInTransition(0));
    Frames(1);  // 15 frames = 0.25 s
    EXPECT_FALSE(animator.IsInTransition(0));
    EXPECT_EQ(CurrentState(animator), "Walk");
    EXPECT_FLOAT_EQ(body->localPosition.x, 10.0f);
    EXPECT_TRUE(animator.GetNextAnimatorStateInfo(0).name.empty());
}

TEST_F(AnimatorBlendTest, AStateWithoutACurveForADrivenPropertyReturnsItToItsDefault) {
    // Set before the first frame so that y = 1.5 and a yaw of 30 become the defaults the animator
    // returns to.
    body->localPosition = {0.0f, 1.5f, 0.0f};
    body->SetLocalEulerAngles({0.0f, 30.0f, 0.0f});
    controller->parameters = {Parameter("jump", AnimatorParameterType::Trigger)};
    controller->clips = {Hold("crouch", "Body", AnimatedProperty::LocalPositionY, 0.5f)};
    controller->clips[0].curves.push_back(
        {.path = "Body", .property = AnimatedProperty::LocalEulerAnglesX, .keys = {{0.0f, 20.0f}}});
    fw::AnimatorLayer& layer = AddLayer("Base", {State("Crouch", "crouch"), State("Empty", "")});
    layer.states[0].transitions = {To("Empty", {{AnimatorConditionMode::If, "jump"}})};
    fw::Animator& animator = Animate();
    Frames(1);
    EXPECT_FLOAT_EQ(body->localPosition.y, 0.5f);
    // The clip drives the x angle alone; the yaw of 30 comes from the default pose and must
    // survive next to it.
    EXPECT_NEAR(fw::Angle(body->localRotation, fw::Euler(20.0f, 30.0f, 0.0f)), 0.0f, 0.01f);  // y kept

    animator.SetTrigger("jump");
    // The Empty state has no clip, so neither property has a curve any more and both go back to
    // their defaults.
    Frames(2);
    EXPECT_FLOAT_EQ(body->localPosition.y, 1.5f);
    EXPECT_NEAR(fw::Angle(body->localRotation, fw::Euler(0.0f, 30.0f, 0.0f)), 0.0f, 0.01f);
}

TEST_F(AnimatorBlendTest, ABlendStateMixesTheTwoMotionsAroundItsParameter) {
    controller->parameters = {Parameter("horizontal", AnimatorParameterType::Float)};
    controller->clips = {Hold("left", "Body", AnimatedProperty::LocalEulerAnglesY, -30.0f),
                         Hold("right", "Body", AnimatedProperty::LocalEulerAnglesY, 30.0f, 2.0f),
                         Hold("raise", "Body/Arm", AnimatedProperty::LocalPositionY, 1.0f)};
    fw::AnimatorState aim = State("Aim", "");
    aim.blendParameter = "horizontal";
    // Out of order on purpose, and with a centre motion that moves nothing (the rest pose).
    aim.blendMotions = {{"right", 0.5f}, {"left", -0.5f}, {"", 0.0f}, {"raise", 1.0f}};
    AddLayer("Base", {aim});
    fw::Animator& animator = Animate();
    // In threshold order the motions are left, centre, right, raise. At 0.75 the value is halfway
    // between right (0.5) and raise (1), giving half the yaw, 15, and half the arm height, 0.5.
    // Values of -1 and 2 lie outside the range and take the nearest motion in full.
    const struct {
        float horizontal, yaw, armY;
    } cases[] = {{-1.0f, -30.0f, 0.0f}, {-0.25f, -15.0f, 0.0f}, {0.0f, 0.0f, 0.0f},
                 {0.25f, 15.0f, 0.0f},  {0.75f, 15.0f, 0.5f},   {2.0f, 0.0f, 1.0f}};
    for (const auto& c : cases) {
        animator.SetFloat("horizontal", c.horizontal);
        Frames(1);
        // Euler angles may come back as 330 for -30; DeltaAngle brings them to a signed angle that
        // can be compared.
        EXPECT_NEAR(fw::DeltaAngle(0.0f, fw::EulerAngles(body->localRotation).y), c.yaw, 1e-3f) << c.horizontal;
        EXPECT_NEAR(arm->localPosition.y, c.armY, 1e-5f) << c.horizontal;
    }
    EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo(0).length, 1.0f);  // the first motion's, "left"
}

TEST_F(AnimatorBlendTest, ALayerWeightTweenFadesTheLayerAndDiesWithTheAnimator) {
    BaseAndUpper(0.0f);
    fw::Animator& animator = Animate();
    fw::TweenHandle fade = fw::Tweens::LayerWeight(animator, 1, 1.0f, 0.25f);
    // The tween lasts 15 frames, so after eight of them the weight must be past the middle but not
    // at its end.
    Frames(8);
    EXPECT_GT(animator.GetLayerWeight(1), 0.5f);
    EXPECT_LT(animator.GetLayerWeight(1), 1.0f);
    Frames(7);
    EXPECT_FLOAT_EQ(animator.GetLayerWeight(1), 1.0f);
    EXPECT_FLOAT_EQ(body->localPosition.x, 10.0f);

    fade = fw::Tweens::LayerWeight(animator, 1, 0.0f, 0.25f);
    // Stops early in the second fade so that the animator is destroyed while its tween is still
    // running.
    Frames(2);
    fw::DestroyImmediate(&animator);
    EXPECT_FALSE(fade.IsActive());
    // Runs past the time the fade would have taken, to show that nothing still tries to write to
    // the destroyed animator.
    Frames(20);
}

}  // namespace
