#include "platform/routine/Routine.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/app/Engine.h"
#include "platform/log/Log.h"
#include "platform/object/Scene.h"
#include "platform/time/Time.h"

namespace {

// A local that counts its live instances, to see that ending a routine runs its locals' destructors.
class Alive {
public:
    // Copying is deleted below because a copy would lower the count without having raised it.
    explicit Alive(int* count) : _count(count) { ++*_count; }
    ~Alive() { --*_count; }
    Alive(const Alive&) = delete;
    Alive& operator=(const Alive&) = delete;

private:
    int* _count;
};

class Probe : public fw::Behaviour {
public:
    // Started from Update in frame `startFrame`, to begin a routine where gameplay begins them.
    std::function<fw::Routine()> startInUpdate;
    int64_t startFrame = 0;
    // Lets a routine find its own handle. It is set only after StartRoutine returns, so the
    // routine may read it only after its first suspension.
    fw::RoutineHandle handle;

    void Update() override {
        // The frame must match exactly, so the routine starts once and not again in later frames.
        if (startInUpdate && fw::Time::frameCount() == startFrame) handle = StartRoutine(startInUpdate());
    }
};

int64_t Frame() { return fw::Time::frameCount(); }

// Steps once per frame for ever.
fw::Routine Loop(int* alive, int* steps) {
    // The guard lives in the coroutine's frame from the first step until the routine is destroyed,
    // since the loop never ends by itself. The first step runs on starting, so after n frames
    // there are n + 1 steps.
    Alive guard(alive);
    for (;;) {
        ++*steps;
        co_await fw::NextFrame();
    }
}

fw::Routine RecordFrames(std::vector<int64_t>* frames) {
    frames->push_back(Frame());
    co_await fw::NextFrame();
    frames->push_back(Frame());
    co_await fw::Wait(0.5f);
    frames->push_back(Frame());
    co_await fw::NextFrame();
    frames->push_back(Frame());
}

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        fw::Engine::Reset();
        fw::SceneManager::RegisterBuilder("routine-test", [](fw::Scene&) {});
        ASSERT_TRUE(fw::SceneManager::LoadSceneNow("routine-test"));
    }
    void TearDown() override {
        // Routines still running hold guards that write to the fixture's counter, so they must end
        // while the fixture exists.
        fw::Routines::Clear();
        fw::Engine::Reset();
    }

    static fw::GameObject& MakeObject(const std::string& name) {
        return fw::SceneManager::ActiveScene()->CreateObject(name);
    }
    static Probe& MakeProbe(const std::string& name = "probe") { return MakeObject(name).AddComponent<Probe>(); }

    int alive = 0;
    int steps = 0;
};

TEST_F(RoutineTest, StartRoutineRunsItAtOnceUpToItsFirstSuspension) {
    Probe& probe = MakeProbe();
    std::vector<int64_t> frames;
    const fw::RoutineHandle handle = probe.StartRoutine(RecordFrames(&frames));
    EXPECT_EQ(frames, (std::vector<int64_t>{0}));
    EXPECT_TRUE(handle.IsRunning());
    EXPECT_EQ(fw::Routines::RunningCount(), 1);

    // The 0.5 s wait begins in the Routines stage of frame 1 and counts from there.
    fw::Engine::RunFrames(40);
    // The start records 0 and the next frame 1; half a second is 30 frames, so the wait from frame
    // 1 ends in 31, and one more frame gives 32.
    EXPECT_EQ(frames, (std::vector<int64_t>{0, 1, 31, 32}));
    EXPECT_FALSE(handle);
    EXPECT_EQ(fw::Routines::RunningCount(), 0);
}

enum class Await { Wait, WaitRealtime, NextFrame };

struct WaitCase {
    const char* name;
    Await await;
    float seconds;
    float timeScale;
    int64_t framesLater;  // -1: not within 120 frames
};

// The case is taken by value, so the coroutine has its own copy across the suspension.
fw::Routine AwaitOnce(WaitCase c, int64_t* resumedFrame) {
    switch (c.await) {
        case Await::Wait: co_await fw::Wait(c.seconds); break;
        case Await::WaitRealtime: co_await fw::WaitRealtime(c.seconds); break;
        case Await::NextFrame: co_await fw::NextFrame(); break;
    }
    *resumedFrame = Frame();
}

TEST_F(RoutineTest, AWaitBegunInUpdateResumesInTheRoutinesStageOfTheFrameItIsDue) {
    const WaitCase cases[] = {
        {"half a second ends on the 30th frame", Await::Wait, 0.5f, 1.0f, 30},
        {"one second", Await::Wait, 1.0f, 1.0f, 60},
        {"exactly one frame", Await::Wait, 1.0f / 60.0f, 1.0f, 1},
        {"just over one frame", Await::Wait, 0.017f, 1.0f, 2},
        {"zero resumes next frame", Await::Wait, 0.0f, 1.0f, 1},
        {"negative counts as zero", Await::Wait, -1.0f, 1.0f, 1},
        {"next frame", Await::NextFrame, 0.0f, 1.0f, 1},
        {"scaled time at half speed", Await::Wait, 0.5f, 0.5f, 60},
        {"real time ignores the scale", Await::WaitRealtime, 0.5f, 0.5f, 30},
        {"scaled time stands still at scale 0", Await::Wait, 0.1f, 0.0f, -1},
        {"real time runs at scale 0", Await::WaitRealtime, 0.1f, 0.0f, 6},
        // A level file may give any float; the wait is held to the longest one, on every processor.
        {"a wait beyond the clock's range waits", Await::Wait, 1e38f, 1.0f, -1},
        {"an infinite wait waits", Await::Wait, std::numeric_limits<float>::infinity(), 1.0f, -1},
        {"a real-time wait beyond the range waits", Await::WaitRealtime, 1e38f, 1.0f, -1},
    };
    const int64_t startFrame = 3;
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(c.name);
        fw::Routines::Clear();
        fw::Engine::Reset();
        ASSERT_TRUE(fw::SceneManager::LoadSceneNow("routine-test"));
        fw::Time::SetTimeScale(c.timeScale);
        int64_t resumedFrame = -1;
        Probe& probe = MakeProbe();
        probe.startFrame = startFrame;
        probe.startInUpdate = [&] { return AwaitOnce(c, &resumedFrame); };
        fw::Engine::RunFrames(120);
        EXPECT_EQ(resumedFrame, c.framesLater < 0 ? -1 : startFrame + c.framesLater);
    }
}

TEST_F(RoutineTest, WaitUntilResumesInTheFirstStageThatFindsItTrue) {
    Probe& probe = MakeProbe();
    bool open = false;
    std::vector<int64_t> frames;
    // The pointers are parameters, not captures: a coroutine copies its parameters into its own
    // frame, while captures stay in the lambda object and are lost with it.
    auto waitForOpen = [](bool* flag, std::vector<int64_t>* out) -> fw::Routine {
        co_await fw::WaitUntil{[flag] { return *flag; }};
        out->push_back(Frame());
        co_await fw::WaitUntil{[flag] { return *flag; }};  // holds already: no suspension
        out->push_back(Frame());
    };
    probe.StartRoutine(waitForOpen(&open, &frames));
    fw::Engine::RunFrames(3);
    EXPECT_TRUE(frames.empty());
    open = true;
    fw::Engine::RunFrames(1);
    // Both entries are from frame 4, the first stage after the flag was set; the second wait cost
    // no frame.
    EXPECT_EQ(frames, (std::vector<int64_t>{4, 4}));
}

TEST_F(RoutineTest, StopRoutineEndsItBeforeItsNextStepAndDestroysItsLocals) {
    Probe& probe = MakeProbe();
    const fw::RoutineHandle handle = probe.StartRoutine(Loop(&alive, &steps));
    fw::Engine::RunFrames(2);
    // One step on starting and one in each of the two frames.
    EXPECT_EQ(steps, 3);

    probe.StopRoutine(handle);
    // No frame has run since the stop, so the locals were destroyed within the call.
    EXPECT_EQ(alive, 0);
    EXPECT_FALSE(handle.IsRunning());
    probe.StopRoutine(handle);  // a stale handle is harmless
    fw::Engine::RunFrames(2);
    EXPECT_EQ(steps, 3);
}

fw::Routine StopItself(Probe* probe, int* alive, int* afterStop) {
    Alive guard(alive);
    co_await fw::NextFrame();
    // A coroutine can't be destroyed while it is executing, so a stop from inside takes effect
    // only at the next suspension.
    probe->StopRoutine(probe->handle);
    ++*afterStop;  // the rest of this step still runs; the routine ends at its next suspension
    co_await fw::NextFrame();
    ++*afterStop;
}

TEST_F(RoutineTest, ARoutineCanStopItself) {
    Probe& probe = MakeProbe();
    int afterStop = 0;
    probe.handle = probe.StartRoutine(StopItself(&probe, &alive, &afterStop));
    fw::Engine::RunFrames(1);
    EXPECT_EQ(afterStop, 1);
    // The guard is gone after that same frame, so reaching the suspension was enough to end the
    // routine.
    EXPECT_EQ(alive, 0);
    EXPECT_FALSE(probe.handle);
    fw::Engine::RunFrames(2);
    EXPECT_EQ(afterStop, 1);
}

// The target comes by pointer because its handle does not exist yet when this routine starts; it
// is read one frame later.
fw::Routine StopAnother(Probe* probe, const fw::RoutineHandle* target) {
    co_await fw::NextFrame();
    probe->StopRoutine(*target);
}

TEST_F(RoutineTest, ARoutineStoppedByAnotherDuringTheStageTakesNoFurtherStep) {
    Probe& probe = MakeProbe();
    fw::RoutineHandle target;
    probe.StartRoutine(StopAnother(&probe, &target));  // resumes before the target in each stage
    target = probe.StartRoutine(Loop(&alive, &steps));
    fw::Engine::RunFrames(3);
    // Only the step on starting: in frame 1 the stopper ran first, and the target, though due in
    // the same stage, was not resumed.
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(fw::Routines::RunningCount(), 0);
}

fw::Routine StartAnotherThenSwapIt(Probe* probe, const fw::RoutineHandle* victim,
                                   std::vector<int64_t>* startedFrames) {
    co_await fw::NextFrame();
    probe->StopRoutine(*victim);
    // The new routine takes the victim's place, which this stage has not walked yet; a condition that is
    // false when awaited and true from then on would resume it in this very stage if it were walked.
    auto started = [](std::vector<int64_t>* frames) -> fw::Routine {
        frames->push_back(Frame());
        co_await fw::WaitUntil{[calls = 0]() mutable { return ++calls > 1; }};
        frames->push_back(Frame());
    };
    // This coroutine ends right after the call, and the lambda with it; the new routine lives on
    // because it takes its data as a parameter.
    probe->StartRoutine(started(startedFrames));
}

TEST_F(RoutineTest, ARoutineStartedDuringTheStageWaitsForTheNextOne) {
    Probe& probe = MakeProbe();
    fw::RoutineHandle victim;
    std::vector<int64_t> startedFrames;
    probe.StartRoutine(StartAnotherThenSwapIt(&probe, &victim, &startedFrames));
    victim = probe.StartRoutine(Loop(&alive, &steps));
    fw::Engine::RunFrames(3);
    // Resuming in the stage that started it would have given 1 twice.
    EXPECT_EQ(startedFrames, (std::vector<int64_t>{1, 2}));
    EXPECT_EQ(steps, 1);
}

TEST_F(RoutineTest, StopAllRoutinesEndsEveryRoutineOfThatComponentAtOnce) {
    Probe& first = MakeProbe("first");
    Probe& second = MakeProbe("second");
    int secondSteps = 0;
    first.StartRoutine(Loop(&alive, &steps));
    first.StartRoutine(Loop(&alive, &steps));
    const fw::RoutineHandle other = second.StartRoutine(Loop(&alive, &secondSteps));

    first.StopAllRoutines();
    // Of three guards only the one of the other component is left.
    EXPECT_EQ(alive, 1);
    second.StopRoutine(fw::RoutineHandle{});  // the empty handle is harmless
    {
        fw::LogCapture log;
        first.StopRoutine(other);  // another component's routine is not this one's to stop
        EXPECT_TRUE(log.Contains("another component"));
    }
    fw::Engine::RunFrames(2);
    // The two stopped routines made one step each, on starting; the other made one and then two
    // more.
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(secondSteps, 3);
    EXPECT_TRUE(other.IsRunning());
}

TEST_F(RoutineTest, LeavingTheActiveHierarchyEndsTheRoutinesForGood) {
    for (const bool deactivateParent : {false, true}) {
        SCOPED_TRACE(deactivateParent ? "parent deactivated" : "object deactivated");
        fw::GameObject& parent = MakeObject("parent");
        fw::GameObject& child = parent.CreateChild("child");
        Probe& probe = child.AddComponent<Probe>();
        alive = 0;
        steps = 0;
        const fw::RoutineHandle handle = probe.StartRoutine(Loop(&alive, &steps));
        fw::Engine::RunFrames(1);
        ASSERT_EQ(steps, 2);

        fw::GameObject& switched = deactivateParent ? parent : child;
        // Both passes must end alike: the routine's object leaves the active hierarchy whether it
        // is switched off itself or its parent is.
        switched.SetActive(false);
        EXPECT_FALSE(handle.IsRunning());
        EXPECT_EQ(fw::Routines::RunningCount(), 0);
        fw::Engine::RunFrames(1);
        // The handle is dead at once, but the locals are checked only after a frame, so this test
        // does not demand that they die inside SetActive.
        EXPECT_EQ(alive, 0);

        // Activating the object again must not bring the routine back: the steps stay at 2.
        switched.SetActive(true);
        fw::Engine::RunFrames(3);
        EXPECT_EQ(steps, 2);
        EXPECT_FALSE(handle.IsRunning());
        fw::DestroyImmediate(&parent);
    }
}

TEST_F(RoutineTest, DestructionEndsTheRoutinesAndDestroysTheirLocals) {
    // Destroying at once leaves only the step made on starting. Destroying at the frame's end lets
    // the stage of frame 1 add a second step first.
    struct Case {
        const char* name;
        std::function<void(Probe&)> destroy;
        int stepsAfter;  // a deferred Destroy leaves the object in place for the rest of its frame
    };
    const Case cases[] = {
        {"component destroyed now", [](Probe& p) { fw::DestroyImmediate(&p); }, 1},
        {"object destroyed now", [](Probe& p) { fw::DestroyImmediate(&p.gameObject()); }, 1},
        {"object destroyed at the frame's end", [](Probe& p) { fw::Destroy(&p.gameObject()); }, 2},
        {"component destroyed at the frame's end", [](Probe& p) { fw::Destroy(&p); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Probe& probe = MakeProbe();
        alive = 0;
        steps = 0;
        const fw::RoutineHandle handle = probe.StartRoutine(Loop(&alive, &steps));
        c.destroy(probe);
        fw::Engine::RunFrames(3);
        EXPECT_EQ(alive, 0);
        EXPECT_EQ(steps, c.stepsAfter);
        EXPECT_FALSE(handle.IsRunning());
    }
}

TEST_F(RoutineTest, ADisabledBehaviourKeepsItsRoutinesRunning) {
    Probe& probe = MakeProbe();
    const fw::RoutineHandle handle = probe.StartRoutine(Loop(&alive, &steps));
    probe.SetEnabled(false);
    fw::Engine::RunFrames(3);
    // One step on starting and three in the frames: disabling the component, unlike deactivating
    // its object, ends nothing.
    EXPECT_EQ(steps, 4);
    EXPECT_TRUE(handle.IsRunning());
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectLogsAnErrorAndNeverRunsTheRoutine) {
    fw::GameObject& hidden = MakeObject("hidden");
    Probe& awakeThenHidden = hidden.AddComponent<Probe>();
    // The first probe woke before its object was hidden. The second is added below the hidden
    // object and so never wakes; both must be refused.
    hidden.SetActive(false);
    Probe& neverAwake = hidden.CreateChild("never awake").AddComponent<Probe>();
    ASSERT_FALSE(neverAwake.IsAwake());

    for (Probe* probe : {&awakeThenHidden, &neverAwake}) {
        fw::LogCapture log;
        // The coroutine is created before StartRoutine can refuse it, so its body must not run on
        // creation: neither the guard nor the step counter may change.
        const fw::RoutineHandle handle = probe->StartRoutine(Loop(&alive, &steps));
        EXPECT_FALSE(handle);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, fw::LogLevel::Error);
        EXPECT_TRUE(log.Contains("not active"));
    }
    fw::Engine::RunFrames(2);
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(fw::Routines::RunningCount(), 0);
}

using Trace = std::vector<std::string>;

fw::Routine Instant(Trace* trace) {
    trace->push_back(fmt::format("instant {}", Frame()));
    // Without an await, this statement is what makes the function a coroutine; it ends without
    // ever suspending.
    co_return;
}

fw::Routine Child(Trace* trace, int* alive) {
    Alive guard(alive);
    trace->push_back(fmt::format("child starts {}", Frame()));
    co_await fw::Wait(0.5f);
    // A child that never suspends costs no frame, so the entries before and after it carry the
    // same frame number.
    co_await Instant(trace);
    trace->push_back(fmt::format("child waited {}", Frame()));
    co_await fw::NextFrame();
    trace->push_back(fmt::format("child ends {}", Frame()));
}

fw::Routine Parent(Trace* trace, int* alive) {
    Alive guard(alive);
    trace->push_back(fmt::format("parent starts {}", Frame()));
    co_await Child(trace, alive);
    trace->push_back(fmt::format("parent continues {}", Frame()));
    co_await fw::NextFrame();
    trace->push_back(fmt::format("parent ends {}", Frame()));
}

TEST_F(RoutineTest, AnAwaitedRoutineRunsAsAChildToItsEndBeforeTheParentContinues) {
    Probe& probe = MakeProbe();
    Trace trace;
    const fw::RoutineHandle handle = probe.StartRoutine(Parent(&trace, &alive));
    // Both guards exist before any frame has run: starting the parent runs the child too, up to
    // the child's first wait.
    EXPECT_EQ(alive, 2);
    fw::Engine::RunFrames(40);
    // The child's wait from frame 0 ends in 30 and its next step in 31. The parent goes on in that
    // same stage, and its own wait for a frame gives 32.
    EXPECT_EQ(trace, (Trace{"parent starts 0", "child starts 0", "instant 30", "child waited 30", "child ends 31",
                            "parent continues 31", "parent ends 32"}));
    EXPECT_EQ(alive, 0);
    EXPECT_FALSE(handle);
}

TEST_F(RoutineTest, StoppingAParentEndsTheChildItAwaits) {
    Probe& probe = MakeProbe();
    Trace trace;
    const fw::RoutineHandle handle = probe.StartRoutine(Parent(&trace, &alive));
    fw::Engine::RunFrames(5);
    probe.StopRoutine(handle);
    EXPECT_EQ(alive, 0);
    // Runs past frame 30, where the child's wait would have ended, to show that nothing resumes.
    fw::Engine::RunFrames(40);
    EXPECT_EQ(trace, (Trace{"parent starts 0", "child starts 0"}));
}

fw::Routine Throws(int* alive, int whereToThrow, int* reachedAfter) {
    Alive guard(alive);
    if (whereToThrow == 0) throw std::runtime_error("boom at start");
    co_await fw::NextFrame();
    if (whereToThrow == 1) throw std::runtime_error("boom after a wait");
    // The child waits a frame of its own and then throws, so the exception has to pass through
    // this await and end the parent too.
    if (whereToThrow == 2) co_await Throws(alive, 1, reachedAfter);
    if (whereToThrow == 3) {
        // Awaiting calls it once; the stage calls it again, outside the coroutine.
        co_await fw::WaitUntil{[calls = 0]() mutable {
            // The first call, made on awaiting, returns false so that the routine suspends; the
            // exception then comes from the stage's call in the next frame.
            if (++calls > 1) throw std::runtime_error("boom in a condition");
            return false;
        }};
    }
    // Parent and child share this counter, so 0 shows that neither went on after the exception.
    ++*reachedAfter;
}

TEST_F(RoutineTest, AnExceptionIsLoggedAndEndsTheWholeRoutine) {
    struct Case {
        const char* name;
        int whereToThrow;
        const char* message;
    };
    const Case cases[] = {
        {"before the first suspension", 0, "boom at start"},
        {"after a wait", 1, "boom after a wait"},
        {"in a child", 2, "boom after a wait"},
        {"in a waiting condition", 3, "boom in a condition"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Probe& probe = MakeProbe("thrower");
        int neighbourSteps = 0;
        int reachedAfter = 0;
        alive = 0;
        fw::LogCapture log;
        const fw::RoutineHandle handle = probe.StartRoutine(Throws(&alive, c.whereToThrow, &reachedAfter));
        // Started after the thrower on the same component, it shows that the exception neither
        // leaves StartRoutine nor stops the stage from resuming others: 1 + 4 = 5 steps.
        probe.StartRoutine(Loop(&alive, &neighbourSteps));
        fw::Engine::RunFrames(4);

        // One line even for the child case, so an exception that crosses two routines is logged
        // once.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, fw::LogLevel::Error);
        EXPECT_TRUE(log.Contains(c.message));
        EXPECT_TRUE(log.Contains("thrower"));
        EXPECT_FALSE(handle.IsRunning());
        EXPECT_EQ(reachedAfter, 0);
        EXPECT_EQ(alive, 1);  // only the neighbour is left
        EXPECT_EQ(neighbourSteps, 5);
        // The neighbour writes to counters of this pass, so it is ended before they go out of
        // scope.
        probe.StopAllRoutines();
        fw::DestroyImmediate(&probe.gameObject());
    }
}

}  // namespace
