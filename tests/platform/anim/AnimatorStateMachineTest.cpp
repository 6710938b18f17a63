/*
 * Checks when an Animator changes state and how its state time runs: conditions, triggers, exit
 * times, Play, speed, parameters and faulty names. Most tests use IdleAndWalk, two 1 s loops that
 * put Body at x = 0 or x = 10, so the active state shows both by name and in the pose. A test
 * fills the controller's parameters, clips and transitions, attaches an animator, sets parameters
 * and then steps time; transitions are taken during a step, whereas Play acts at once. Frames
 * advances the whole scene by sixtieths of a second, and Advance moves a single animator.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "AnimatorFixture.h"
#include "platform/anim/Anim.h"
#include "platform/object/Scene.h"

namespace {

using fw::AnimatedProperty;
using fw::AnimatorConditionMode;
using fw::AnimatorParameterType;
using namespace animtest;

// The same step as one frame of Frames, for tests that call Advance or a damped SetFloat
// themselves.
constexpr float Frame = 1.0f / 60.0f;

// Counts lines, not occurrences. Callers include the quotes in the text, so a name does not match
// inside a longer one.
int CountLinesContaining(const fw::LogCapture& log, std::string_view text) {
    int count = 0;
    for (const fw::LogLine& line : log.lines()) count += line.text.find(text) != std::string::npos ? 1 : 0;
    return count;
}

class AnimatorStateMachineTest : public AnimatorFixture {
protected:
    // Idle (Body x = 0) and Walk (Body x = 10), both 1 s loops.
    void IdleAndWalk(std::vector<fw::AnimatorTransition> idleToWalk,
                     std::vector<fw::AnimatorTransition> walkToIdle = {}) {
        controller->clips = {Hold("idle", "Body", AnimatedProperty::LocalPositionX, 0.0f),
                             Hold("walk", "Body", AnimatedProperty::LocalPositionX, 10.0f)};
        fw::AnimatorLayer& layer = AddLayer("Base", {State("Idle", "idle"), State("Walk", "walk")});
        // Idle is state 0 and Walk is state 1 of layer 0; tests that change the controller
        // afterwards rely on these positions.
        layer.states[0].transitions = std::move(idleToWalk);
        layer.states[1].transitions = std::move(walkToIdle);
    }
};

// conditions

TEST_F(AnimatorStateMachineTest, ABoolMovesTheStateMachineThereAndBack) {
    controller->parameters = {Parameter("shouldWalk", AnimatorParameterType::Bool)};
    // If and IfNot on the same bool can never both hold, so the machine settles in one state
    // instead of switching back and forth.
    IdleAndWalk({To("Walk", {{AnimatorConditionMode::If, "shouldWalk"}})},
                {To("Idle", {{AnimatorConditionMode::IfNot, "shouldWalk"}})});
    fw::Animator& animator = Animate();
    Frames(3);
    EXPECT_EQ(CurrentState(animator), "Idle");

    animator.SetBool("shouldWalk", true);
    Frames(1);
    EXPECT_EQ(CurrentState(animator), "Walk");
    // The state name is checked one frame after the change and the pose one frame later.
    Frames(1);
    EXPECT_FLOAT_EQ(body->localPosition.x, 10.0f);

    animator.SetBool("shouldWalk", false);
    Frames(2);
    EXPECT_EQ(CurrentState(animator), "Idle");
    EXPECT_FLOAT_EQ(body->localPosition.x, 0.0f);
}

TEST_F(AnimatorStateMachineTest, NumberConditionsCompareTheParameterWithTheThreshold) {
    struct Case {
        AnimatorParameterType type;
        AnimatorConditionMode mode;
        float threshold;
        float value;
        bool moves;
    };
    // Greater and Less are strict: with a threshold of 0.5, a value of exactly 0.5 satisfies
    // neither. Int parameters are compared with the same float threshold field.
    const Case cases[] = {
        {AnimatorParameterType::Float, AnimatorConditionMode::Greater, 0.5f, 0.6f, true},
        {AnimatorParameterType::Float, AnimatorConditionMode::Greater, 0.5f, 0.5f, false},
        {AnimatorParameterType::Float, AnimatorConditionMode::Less, 0.5f, 0.4f, true},
        {AnimatorParameterType::Float, AnimatorConditionMode::Less, 0.5f, 0.5f, false},
        {AnimatorParameterType::Int, AnimatorConditionMode::Equals, 2.0f, 2.0f, true},
        {AnimatorParameterType::Int, AnimatorConditionMode::Equals, 2.0f, 3.0f, false},
        {AnimatorParameterType::Int, AnimatorConditionMode::NotEqual, 2.0f, 3.0f, true},
        {AnimatorParameterType::Int, AnimatorConditionMode::NotEqual, 2.0f, 2.0f, false},
        {AnimatorParameterType::Int, AnimatorConditionMode::Greater, 2.0f, 3.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " threshold " << c.threshold << " value "
                                        << c.value);
        controller = std::make_unique<fw::AnimatorController>();
        controller->parameters = {Parameter("p", c.type)};
        IdleAndWalk({To("Walk", {{c.mode, "p", c.threshold}})});
        // Each case gets its own object with a Body child, because the clips' curves look for that
        // path.
        fw::GameObject& go = scene().CreateObject("case");
        go.CreateChild("Body");
        fw::Animator& animator = go.AddComponent<fw::Animator>();
        animator.controller = controller.get();
        // The setter has to match the parameter's type; a mismatched one only logs a warning and
        // leaves the value alone.
        if (c.type == AnimatorParameterType::Float) animator.SetFloat("p", c.value);
        else animator.SetInteger("p", int32_t(c.value));
        // Advances this case's animator alone. Frames would also run the animators of earlier
        // cases, whose controllers have been replaced by now.
        animator.Advance(Frame);
        EXPECT_EQ(CurrentState(animator), c.moves ? "Walk" : "Idle");
    }
}

// triggers

TEST_F(AnimatorStateMachineTest, ATriggerIsConsumedByTheTransitionThatUsesItAndMovesOnlyOnce) {
    controller->parameters = {Parameter("jump", AnimatorParameterType::Trigger)};
    // Both ways on the same trigger: one pull must not bounce straight back.
    IdleAndWalk({To("Walk", {{AnimatorConditionMode::If, "jump"}})},
                {To("Idle", {{AnimatorConditionMode::If, "jump"}})});
    fw::Animator& animator = Animate();
    Frames(1);
    animator.SetTrigger("jump");
    // GetBool also reads triggers, so a test can see whether one is still waiting.
    EXPECT_TRUE(animator.GetBool("jump"));
    // An even number of frames: a machine that switched on each frame would be back in Idle by now
    // and fail the check.
    Frames(10);
    EXPECT_EQ(CurrentState(animator), "Walk");
    EXPECT_FALSE(animator.GetBool("jump"));

    animator.SetTrigger("jump");
    Frames(10);
    EXPECT_EQ(CurrentState(animator), "Idle");
}

TEST_F(AnimatorStateMachineTest, ATriggerStaysSetUntilATransitionTestsItOrItIsReset) {
    controller->parameters = {Parameter("go", AnimatorParameterType::Bool),
                              Parameter("wave", AnimatorParameterType::Trigger)};
    // The three states share one clip because this test looks at state names, not at poses.
    controller->clips = {Hold("idle", "Body", AnimatedProperty::LocalPositionX, 0.0f)};
    fw::AnimatorLayer& layer = AddLayer("Base", {State("Idle", "idle"), State("Walk", "idle"), State("Wave", "idle")});
    layer.states[0].transitions = {To("Walk", {{AnimatorConditionMode::If, "go"}})};
    layer.states[1].transitions = {To("Wave", {{AnimatorConditionMode::If, "wave"}})};
    fw::Animator& animator = Animate();

    animator.SetTrigger("wave");
    Frames(30);
    EXPECT_TRUE(animator.GetBool("wave"));  // nothing from Idle tests it
    animator.SetBool("go", true);
    // Two transitions follow one another, Idle to Walk by the bool and then Walk to Wave by the
    // trigger that has been waiting since before the 30 frames.
    Frames(2);
    EXPECT_EQ(CurrentState(animator), "Wave");
    EXPECT_FALSE(animator.GetBool("wave"));

    animator.Play("Walk");
    animator.SetTrigger("wave");
    // The reset comes before the next frame, so the transition out of Walk never sees the trigger.
    // The bool is still true but matters only in Idle.
    animator.ResetTrigger("wave");
    Frames(2);
    EXPECT_EQ(CurrentState(animator), "Walk");
}

TEST_F(AnimatorStateMachineTest, AnyStateTransitionsComeFirstAndRestartTheirStateOnlyWhenAllowed) {
    controller->parameters = {Parameter("die", AnimatorParameterType::Trigger),
                              Parameter("walk", AnimatorParameterType::Bool)};
    IdleAndWalk({To("Walk", {{AnimatorConditionMode::If, "walk"}})});
    // Becomes state 2 and does not loop, so its time shows how long it has been playing.
    controller->layers[0].states.push_back(State("Dead", "idle", false));
    fw::AnimatorTransition toDead = To("Dead", {{AnimatorConditionMode::If, "die"}});
    // Has to be set before the transition is copied into the layer's list below.
    toDead.canTransitionToSelf = false;
    controller->layers[0].anyStateTransitions = {toDead};
    fw::Animator& animator = Animate();
    Frames(1);

    animator.SetBool("walk", true);
    // Both transitions out of Idle are now possible in the same frame; ending in Dead instead of
    // Walk shows which list is tested first.
    animator.SetTrigger("die");
    Frames(1);
    EXPECT_EQ(CurrentState(animator), "Dead");
    Frames(30);
    animator.SetTrigger("die");
    Frames(1);
    EXPECT_EQ(CurrentState(animator), "Dead");
    // The state has been playing for about 30 frames of a 1 s clip; a restart would have put this
    // near 0.
    EXPECT_GT(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);  // not restarted
    EXPECT_TRUE(animator.GetBool("die"));  // and so not consumed either
}

// exit time

TEST_F(AnimatorStateMachineTest, AnExitTimeTransitionLeavesOnTheFrameTheStateReachesIt) {
    // There are no conditions, so reaching the exit time is enough to leave.
    fw::AnimatorTransition atHalf = To("Walk", {});
    atHalf.hasExitTime = true;
    atHalf.exitTime = 0.5f;
    IdleAndWalk({atHalf});
    fw::Animator& animator = Animate();
    // 29 frames are 0.483 s, just short of half of the 1 s clip.
    Frames(29);
    EXPECT_EQ(CurrentState(animator), "Idle");
    Frames(1);  // 30 frames = 0.5 s
    EXPECT_EQ(CurrentState(animator), "Walk");
}

TEST_F(AnimatorStateMachineTest, AnExitTimeBelowOneWaitsForTheNextLoopWhenItsConditionsComeLate) {
    controller->parameters = {Parameter("go", AnimatorParameterType::Bool)};
    fw::AnimatorTransition atHalf = To("Walk", {{AnimatorConditionMode::If, "go"}});
    atHalf.hasExitTime = true;
    atHalf.exitTime = 0.5f;
    IdleAndWalk({atHalf});
    fw::Animator& animator = Animate();
    // The exit moment at 0.5 s passes while the condition is still false, so this loop's chance is
    // gone.
    Frames(42);  // 0.7 s: past this loop's moment
    animator.SetBool("go", true);
    // 42 + 47 = 89 frames. The condition has held since 0.7 s, but the transition waits for the
    // exit time to come round again at 1.5 s.
    Frames(47);  // 1.48 s
    EXPECT_EQ(CurrentState(animator), "Idle");
    Frames(1);  // 1.5 s
    EXPECT_EQ(CurrentState(animator), "Walk");
}

TEST_F(AnimatorStateMachineTest, ANonLoopingStateWithExitTimeOneLeavesWhenItsClipEnds) {
    controller->clips = {Hold("swing", "Body", AnimatedProperty::LocalPositionX, 3.0f, 0.5f),
                         Hold("idle", "Body", AnimatedProperty::LocalPositionX, 0.0f)};
    fw::AnimatorLayer& layer = AddLayer("Base", {State("Swing", "swing", false), State("Idle", "idle")});
    fw::AnimatorTransition atEnd = To("Idle", {});
    // exitTime keeps its default. The clip lasts 0.5 s, so leaving on the 30th frame means that
    // the default stands for the end of the clip.
    atEnd.hasExitTime = true;
    layer.states[0].transitions = {atEnd};
    fw::Animator& animator = Animate();
    Frames(29);
    EXPECT_EQ(CurrentState(animator), "Swing");
    // Normalized time is measured in clip lengths: 29/60 s divided by 0.5 s is 29/30.
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 29.0f / 30.0f, 1e-4f);
    Frames(1);
    EXPECT_EQ(CurrentState(animator), "Idle");
}

// playback

TEST_F(AnimatorStateMachineTest, PlayJumpsToAStateAtOnceAndEndsACrossFade) {
    controller->parameters = {Parameter("walk", AnimatorParameterType::Bool)};
    IdleAndWalk({To("Walk", {{AnimatorConditionMode::If, "walk"}}, 0.5f)});
    controller->layers[0].states.push_back(State("Run", "walk"));
    fw::Animator& animator = Animate();
    animator.SetBool("walk", true);
    // Long enough to start the fade but far short of its 0.5 s, so Play interrupts it midway.
    Frames(5);
    ASSERT_TRUE(animator.IsInTransition(0));

    // The last argument is a normalized start time, so playback begins a quarter of the way into
    // the clip. No frame runs before the checks below.
    animator.Play("Run", 0, 0.25f);
    EXPECT_FALSE(animator.IsInTransition(0));
    const fw::AnimatorStateInfo info = animator.GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Run"));
    // IsName accepts the plain state name as well as the name with its layer in front.
    EXPECT_TRUE(info.IsName("Base.Run"));
    EXPECT_FALSE(info.IsName("Walk"));
    EXPECT_FLOAT_EQ(info.normalizedTime, 0.25f);
    EXPECT_FLOAT_EQ(info.length, 1.0f);

    fw::LogCapture log;
    // An unknown name leaves the current state playing and is reported once, however often it is
    // asked for.
    animator.Play("Sprint");
    animator.Play("Sprint");
    EXPECT_EQ(CountLinesContaining(log, "'Sprint'"), 1);
    EXPECT_EQ(CurrentState(animator), "Run");
}

TEST_F(AnimatorStateMachineTest, TheSpeedParameterAndTheAnimatorSpeedScaleAStatesTime) {
    struct Case {
        float rate;
        float animatorSpeed;
        float normalizedAfterOneSecond;
    };
    // The two factors multiply: a rate of 0.5 at an animator speed of 2 plays at normal speed. A
    // negative rate holds the state at its start instead of playing it backwards.
    const Case cases[] = {
        {1.0f, 1.0f, 1.0f}, {0.5f, 1.0f, 0.5f}, {0.5f, 2.0f, 1.0f}, {1.0f, 0.0f, 0.0f}, {-1.0f, 1.0f, 0.0f}};
    controller->parameters = {Parameter("animRate", AnimatorParameterType::Float)};
    controller->clips = {Hold("walk", "Body", AnimatedProperty::LocalPositionX, 0.0f, 2.0f)};
    AddLayer("Base", {State("Walk", "walk")}).states[0].speedParameter = "animRate";
    fw::Animator& animator = Animate();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rate " << c.rate << " speed " << c.animatorSpeed);
        // Restarts the state from 0, so time from the previous case is not carried over.
        animator.Play("Walk");
        animator.SetFloat("animRate", c.rate);
        animator.speed = c.animatorSpeed;
        for (int i = 0; i < 60; ++i) animator.Advance(Frame);
        // A 2 s clip: a full second at speed 2 is one whole pass.
        EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, c.normalizedAfterOneSecond * 0.5f, 1e-4f);
    }
}

TEST_F(AnimatorStateMachineTest, ADisabledAnimatorHoldsItsStateAndACopyPlaysTheSameController) {
    IdleAndWalk({});
    fw::Animator& animator = Animate();
    Frames(6);
    animator.SetEnabled(false);
    Frames(30);
    // The six frames before disabling make 0.1 s of the 1 s clip, and the 30 frames after it add
    // nothing.
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1f, 1e-4f);

    // A speed other than the default shows that the copy takes over the value instead of starting
    // afresh.
    animator.speed = 2.0f;
    fw::GameObject& copy = fw::Instantiate(*hero);
    fw::Animator* copied = copy.GetComponent<fw::Animator>();
    ASSERT_NE(copied, nullptr);
    // The copy points to the same controller object; the controller itself is not duplicated.
    EXPECT_EQ(copied->controller, controller.get());
    EXPECT_FLOAT_EQ(copied->speed, 2.0f);
}

// parameters

TEST_F(AnimatorStateMachineTest, ADampedFloatEasesToItsTargetWithoutOvershootAndAPlainSetStopsIt) {
    controller->parameters = {Parameter("horizontal", AnimatorParameterType::Float)};
    IdleAndWalk({});
    fw::Animator& animator = Animate();
    float last = 0.0f;
    for (int frame = 1; frame <= 60; ++frame) {
        // Damping moves the value one step per call, so it has to be called each frame with that
        // frame's time. The arguments are the target, the damping time and the elapsed time.
        animator.SetFloat("horizontal", 0.5f, 0.2f, Frame);
        const float value = animator.GetFloat("horizontal");
        EXPECT_GE(value, last);
        EXPECT_LE(value, 0.5f);
        last = value;
        // Twelve frames are 0.2 s, exactly one damping time.
        if (frame == 12) {
            EXPECT_GT(value, 0.2f);  // about 60 % of the way after one damping time
            EXPECT_LT(value, 0.4f);
        }
    }
    // 60 frames are five damping times, by which point the value has to be within 1 % of the
    // target.
    EXPECT_NEAR(last, 0.5f, 0.005f);

    // Gives the damping a downward speed towards 0. The plain set that follows has to discard it,
    // or the last call would drift away from 0.3 although it is already at its target.
    animator.SetFloat("horizontal", 0.0f, 0.2f, Frame);
    animator.SetFloat("horizontal", 0.3f);
    animator.SetFloat("horizontal", 0.3f, 0.2f, Frame);
    EXPECT_FLOAT_EQ(animator.GetFloat("horizontal"), 0.3f);  // no speed was left over from the damping
}

TEST_F(AnimatorStateMachineTest, AMissingOrMistypedParameterWarnsOnceAndReadsAsItsDefault) {
    controller->parameters = {Parameter("speed", AnimatorParameterType::Float)};
    IdleAndWalk({});
    fw::Animator& animator = Animate();
    fw::LogCapture log;
    for (int i = 0; i < 5; ++i) {
        // The misspelled name is used through two different setters over five frames, yet may
        // produce one warning in total.
        animator.SetBool("shouldWalkk", true);
        animator.SetTrigger("shouldWalkk");
        animator.SetBool("speed", true);
        Frames(1);
    }
    EXPECT_FALSE(animator.GetBool("shouldWalkk"));
    EXPECT_EQ(animator.GetInteger("nothing"), 0);
    // SetBool on a float parameter must not have changed it.
    EXPECT_FLOAT_EQ(animator.GetFloat("speed"), 0.0f);
    // Counted after the read above, so the getter must not add a second warning for the same name.
    EXPECT_EQ(CountLinesContaining(log, "'shouldWalkk'"), 1);
    EXPECT_EQ(CountLinesContaining(log, "'speed' is a float, not a bool"), 1);
    EXPECT_EQ(CountLinesContaining(log, "'nothing'"), 1);
}

TEST_F(AnimatorStateMachineTest, ControllerNamesThatMatchNothingAreReportedOnceAndLeftOut) {
    controller->parameters = {Parameter("go", AnimatorParameterType::Bool)};
    // The first transition has an unknown target and the second an unknown parameter. Both are
    // dropped, and the third is still reached behind them.
    IdleAndWalk({To("Nowhere", {{AnimatorConditionMode::If, "go"}}), To("Walk", {{AnimatorConditionMode::If, "gone"}}),
                 To("Walk", {{AnimatorConditionMode::If, "go"}})});
    controller->layers[0].states[0].clip = "missing";
    controller->clips[1].curves[0].path = "Body/Tail";
    // Opened before the first frame, since the names are looked up when the animators first run.
    fw::LogCapture log;
    fw::Animator& first = Animate();
    fw::GameObject& other = scene().CreateObject("other");
    // A second animator on the same controller shows that faults are reported once per controller,
    // not once for each animator using it.
    fw::Animator& second = other.AddComponent<fw::Animator>();
    second.controller = controller.get();
    first.SetBool("go", true);
    second.SetBool("go", true);
    Frames(2);
    EXPECT_EQ(CurrentState(first), "Walk");  // the usable transition still works
    EXPECT_EQ(CountLinesContaining(log, "'Nowhere'"), 1);
    EXPECT_EQ(CountLinesContaining(log, "'gone'"), 1);
    EXPECT_EQ(CountLinesContaining(log, "'missing'"), 1);
    EXPECT_EQ(CountLinesContaining(log, "'Body/Tail'"), 1);
}

}  // namespace
