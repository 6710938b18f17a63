/*
 * Checks which animation events an Animator fires, how often and in what order, as its clip loops,
 * jumps, fades out or is silenced by a layer weight. Cycle builds a controller with one looping
 * state, puts an EventRecorder on the same object as the animator and starts it. Tests then step
 * time with Frames or Advance and compare the recorded names with those expected. Clips and events
 * have to be in the controller before the first step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AnimatorFixture.h"
#include "platform/anim/Anim.h"
#include "platform/object/Methods.h"

namespace {

using fw::AnimatedProperty;
using fw::AnimatorConditionMode;
using fw::AnimatorParameterType;
using namespace animtest;

// Writes down the events that reach it, in order.
class EventRecorder : public fw::Behaviour {
public:
    std::vector<std::string> fired;
    void OnStart() { fired.push_back("Start"); }
    void OnMid() { fired.push_back("Mid"); }
    void OnEnd() { fired.push_back("End"); }
    int Count(const std::string& name) const { return int(std::count(fired.begin(), fired.end(), name)); }
};
// An event carries its handler's name as a string, so a handler has to be registered under that
// name to be reached.
FW_REGISTER_METHOD(EventRecorder, OnStart)
FW_REGISTER_METHOD(EventRecorder, OnMid)
FW_REGISTER_METHOD(EventRecorder, OnEnd)

fw::AnimationEvent Event(float time, std::string function) {
    fw::AnimationEvent event;
    event.time = time;
    event.function = std::move(function);
    return event;
}

class AnimationEventTest : public AnimatorFixture {
protected:
    // One looping state whose clip lasts `length` and carries `events`.
    fw::Animator& Cycle(float length, std::vector<fw::AnimationEvent> events) {
        // The curve holds Body at 0 and is there just to give the clip its length; the events are
        // what matter.
        fw::AnimationClip clip = Hold("cycle", "Body", AnimatedProperty::LocalPositionX, 0.0f, length);
        clip.events = std::move(events);
        controller->clips.push_back(std::move(clip));
        AddLayer("Base", {State("Cycle", "cycle")});
        recorder = &hero->AddComponent<EventRecorder>();
        return Animate();
    }

    EventRecorder* recorder = nullptr;
};

TEST_F(AnimationEventTest, EventsFireOncePerLoopAtSixtyFramesASecondWithTheEndBeforeTheNextStart) {
    // Listed out of order on purpose: they fire in time order.
    Cycle(1.0f, {Event(1.0f, "OnEnd"), Event(0.0f, "OnStart"), Event(0.5f, "OnMid")});
    Frames(600);  // 10 s
    // Time 0 and time 10 both count, which gives one start more than there are full loops.
    EXPECT_EQ(recorder->Count("Start"), 11);  // at 0, 1, ..., 10
    EXPECT_EQ(recorder->Count("Mid"), 10);
    EXPECT_EQ(recorder->Count("End"), 10);
    const char* pattern[] = {"Start", "Mid", "End"};
    // There are 31 events and the cycle of three must hold across each loop boundary, where the
    // end at 1.0 and the next start at 0.0 fall on the same moment.
    for (size_t i = 0; i < recorder->fired.size(); ++i) ASSERT_EQ(recorder->fired[i], pattern[i % 3]) << "event " << i;
}

TEST_F(AnimationEventTest, OneLongStepFiresTheEventsOfEveryLoopItJumpsOverInOrder) {
    fw::Animator& animator = Cycle(1.0f, {Event(0.0f, "OnStart"), Event(0.5f, "OnMid"), Event(1.0f, "OnEnd")});
    // Covers the moments 0, 0.5, 1, 1, 1.5, 2, 2, 2.5: two full loops and the first two events of
    // the third.
    animator.Advance(2.75f);
    EXPECT_EQ(recorder->fired,
              (std::vector<std::string>{"Start", "Mid", "End", "Start", "Mid", "End", "Start", "Mid"}));
    recorder->fired.clear();
    // Reaches exactly 3.0, where the third loop ends and the fourth begins, so both events fire in
    // this step.
    animator.Advance(0.25f);
    EXPECT_EQ(recorder->fired, (std::vector<std::string>{"End", "Start"}));
    recorder->fired.clear();
    // A step of no length must not repeat the events at the moment just reached.
    animator.Advance(0.0f);
    EXPECT_TRUE(recorder->fired.empty());
}

TEST_F(AnimationEventTest, TheNumberOfEventsDoesNotDependOnTheStepSize) {
    const struct {
        float step;
        int steps;
    } cases[] = {{1.0f / 60.0f, 600}, {0.25f, 40}, {2.0f, 5}, {10.0f, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step);
        controller = std::make_unique<fw::AnimatorController>();
        // A new recorder starts its counts at zero, and removing the old animator leaves the new
        // one as the only one on the hero. On the first pass there is nothing to remove.
        if (recorder) fw::DestroyImmediate(recorder);
        if (auto* old = hero->GetComponent<fw::Animator>()) fw::DestroyImmediate(old);
        // 0.3 s loops over 10 s: starts at 0, 0.3, ..., 9.9 and middles at 0.05, ..., 9.95.
        fw::Animator& animator = Cycle(0.3f, {Event(0.0f, "OnStart"), Event(0.05f, "OnMid")});
        for (int i = 0; i < c.steps; ++i) animator.Advance(c.step);
        // 9.9 / 0.3 = 33, plus the start at 0, makes 34. The run stops 0.1 s into a loop, away
        // from both events, so rounding in the summed steps cannot add or drop one.
        EXPECT_EQ(recorder->Count("Start"), 34);
        EXPECT_EQ(recorder->Count("Mid"), 34);
    }
}

TEST_F(AnimationEventTest, AStateBeingFadedOutStillFiresItsEvents) {
    controller->parameters = {Parameter("walk", AnimatorParameterType::Bool)};
    fw::Animator& animator = Cycle(1.0f, {Event(0.5f, "OnMid")});
    // Added after Cycle has returned, which works because the animator has not run yet. The state
    // has no clip and therefore no events of its own.
    controller->layers[0].states.push_back(State("Walk", ""));
    controller->layers[0].states[0].transitions = {To("Walk", {{AnimatorConditionMode::If, "walk"}}, 0.3f)};
    animator.Advance(0.4f);
    animator.SetBool("walk", true);
    animator.Advance(0.01f);
    ASSERT_TRUE(animator.IsInTransition(0));
    // Cycle goes from 0.41 to 0.56 and passes its event at 0.5 about halfway through the 0.3 s
    // fade.
    animator.Advance(0.15f);
    EXPECT_TRUE(animator.IsInTransition(0));
    EXPECT_EQ(recorder->Count("Mid"), 1);
    animator.Advance(0.2f);  // the fade ends
    EXPECT_FALSE(animator.IsInTransition(0));
    // Had Cycle still been playing, it would have passed 1.5 in this step and raised the count to
    // 2.
    animator.Advance(1.0f);  // Cycle plays no more
    EXPECT_EQ(recorder->Count("Mid"), 1);
}

TEST_F(AnimationEventTest, ALayerAtWeightZeroFiresNoEvents) {
    controller->clips = {Hold("base", "Body", AnimatedProperty::LocalPositionX, 0.0f),
                         Hold("upper", "Body/Arm", AnimatedProperty::LocalPositionX, 1.0f)};
    controller->clips[1].events = {Event(0.5f, "OnMid")};
    AddLayer("Base", {State("Idle", "base")});
    AddLayer("Upper", {State("Wave", "upper")}, 0.0f);
    recorder = &hero->AddComponent<EventRecorder>();
    fw::Animator& animator = Animate();
    // Three loops go past while the layer has no weight, and their events are dropped, not saved
    // up for later.
    animator.Advance(3.0f);
    EXPECT_EQ(recorder->Count("Mid"), 0);
    animator.SetLayerWeight(1, 0.01f);
    // Any weight above zero is enough, and a full 1 s loop passes the event once.
    animator.Advance(1.0f);
    EXPECT_EQ(recorder->Count("Mid"), 1);
}

TEST_F(AnimationEventTest, AnEventWithoutAHandlerWarnsOnceAndTheOthersStillFire) {
    fw::Animator& animator = Cycle(1.0f, {Event(0.25f, "OnNothing"), Event(0.5f, "OnMid")});
    fw::LogCapture log;
    // Three loops reach the unknown name three times, so the single warning shows that it is
    // remembered.
    Frames(180);
    int warnings = 0;
    for (const fw::LogLine& line : log.lines()) warnings += line.text.find("'OnNothing'") != std::string::npos ? 1 : 0;
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(recorder->Count("Mid"), 3);
    // The current event is exposed just while a handler runs and is cleared afterwards.
    EXPECT_EQ(animator.firingEvent(), nullptr);
}

// A handler that takes its animator's object away mid-frame.
class SelfDestroyer : public fw::Behaviour {
public:
    // Destroys the animator while it is still in the middle of firing its events.
    void OnStart() { fw::DestroyImmediate(&gameObject()); }
};
FW_REGISTER_METHOD(SelfDestroyer, OnStart)

TEST_F(AnimationEventTest, AHandlerMayDestroyTheAnimatorsObjectOutright) {
    controller->clips = {Hold("cycle", "Body", AnimatedProperty::LocalPositionX, 0.0f)};
    // The second event shares the same moment, so the animator still has one pending when its
    // object disappears.
    controller->clips[0].events = {Event(0.0f, "OnStart"), Event(0.0f, "OnMid")};
    AddLayer("Base", {State("Cycle", "cycle")});
    hero->AddComponent<SelfDestroyer>();
    // A Ref turns false once its object is destroyed, so it can be tested afterwards where a plain
    // reference would dangle.
    const fw::Ref<fw::Animator> animator(Animate());
    Frames(2);
    EXPECT_FALSE(animator);
}

}  // namespace
