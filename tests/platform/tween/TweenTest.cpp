#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/math/Math.h"
#include "platform/object/Scene.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"
#include "platform/tween/Tween.h"

namespace {

using fw::Tweens::ActiveCount;

// Runs a piece of work in its Update, once: a tween created "during Update of frame N".
class UpdateOnce : public fw::Behaviour {
public:
    std::function<void()> work;
    void Update() override {
        if (!work) return;
        // The function is moved out and the member cleared before the call, so the work runs once
        // even if it throws, and work assigned from inside the call is kept for the next Update.
        // The explicit clear is needed because a moved-from std::function has no guaranteed state.
        auto run = std::move(work);
        work = nullptr;
        run();
    }
};

class TweenTest : public ::testing::Test {
protected:
    // Several tests compare against absolute frame numbers, so each one depends on the engine
    // reset here. A failed scene load is fatal and keeps the test body from running, since Spawn
    // dereferences the active scene.
    void SetUp() override {
        fw::Engine::Reset();
        fw::Tweens::Clear();
        fw::SceneManager::RegisterBuilder("tween-empty", [](fw::Scene&) {});
        ASSERT_TRUE(fw::SceneManager::LoadSceneNow("tween-empty"));
    }
    // Tweens can outlive the test body, as the endless spin does, while their callbacks refer to
    // locals that are gone by now. Clearing drops them before anything can advance them again.
    void TearDown() override {
        fw::Tweens::Clear();
        fw::Engine::Reset();
    }

    static fw::GameObject& Spawn(const std::string& name = "x") {
        return fw::SceneManager::ActiveScene()->CreateObject(name);
    }
    // Uses a fixed frame length, which makes completion frames predictable: a duration of d
    // microseconds takes d / 16,667 frames, rounded up.
    static void Frames(int count) {
        for (int i = 0; i < count; ++i) fw::Engine::RunFrame(fw::Time::FrameMicros60);
    }
    static int64_t Frame() { return fw::Time::frameCount(); }
};

// The result is in degrees. It gives rotation checks a single number to hold against a tolerance.
float AngleBetween(const glm::quat& a, const glm::quat& b) {
    return fw::Angle(a, b);
}

// timing and ease

// Whenever it is made, a tween or a delayed call ends once its whole time has passed since then, and
// no frame later: made in Update of frame 1, a 0.5 s one ends in frame 31 (the frame's time began
// before it); made before frame 1, in frame 30.
TEST_F(TweenTest, ATimedTweenOrCallEndsOnTheFirstFrameItsWholeTimeHasPassedSinceItWasMade) {
    struct Case {
        const char* name;
        bool tween;     // else a delayed call
        bool inUpdate;  // else before the frame
        float seconds;
        int64_t endsOnFrame;
    };
    const Case cases[] = {
        {"delayed call in Update", false, true, 0.5f, 31},
        {"delayed call before the frame", false, false, 0.5f, 30},
        {"tween in Update", true, true, 0.5f, 31},
        {"tween before the frame", true, false, 0.5f, 30},
        {"delayed call of 0 in Update", false, true, 0.0f, 2},
        {"delayed call of 0 before the frame", false, false, 0.0f, 1},
        {"tween of 1 s in Update", true, true, 1.0f, 61},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fw::Engine::Reset();
        ASSERT_TRUE(fw::SceneManager::LoadSceneNow("tween-empty"));
        fw::GameObject& go = Spawn();
        go.transform().localPosition = {0.7f, 0.2f, -0.4f};
        const glm::vec3 end{1.3f, -2.7f, 0.1f};  // z is one that start + change * 1 misses
        int64_t madeAt = -1;
        int64_t endedAt = -1;
        int64_t endedOn = -1;
        int updates = 0;
        auto make = [&] {
            madeAt = fw::Time::timeMicros();
            auto done = [&] {
                endedAt = fw::Time::timeMicros();
                endedOn = Frame();
            };
            if (!c.tween) {
                fw::Tweens::After(c.seconds, done);
                return;
            }
            fw::Tweens::Move(go.transform(), end, c.seconds).OnUpdate([&] { ++updates; }).OnComplete([&, done] {
                done();
                EXPECT_EQ(go.transform().position(), end);
            });
        };
        if (c.inUpdate)
            go.AddComponent<UpdateOnce>().work = make;
        else
            make();

        Frames(int(c.endsOnFrame) - 1);
        EXPECT_EQ(endedOn, -1);
        if (c.tween) {
            EXPECT_NE(go.transform().position(), end);
        }
        Frames(5);
        EXPECT_EQ(endedOn, c.endsOnFrame);
        EXPECT_GE(endedAt - madeAt, fw::Time::ToMicros(c.seconds));
        EXPECT_LE(endedAt - madeAt, fw::Time::ToMicros(c.seconds) + fw::Time::FrameMicros60);
        // One update a frame it advanced, the last on its exact end value.
        if (c.tween) {
            EXPECT_EQ(updates, c.endsOnFrame - (c.inUpdate ? 1 : 0));
        }
        EXPECT_EQ(ActiveCount(), 0);
    }
}

TEST_F(TweenTest, TheDefaultEaseIsOutQuadAndSetEaseReplacesIt) {
    float outQuad = 0.0f;
    float linear = 0.0f;
    fw::Tweens::Value(
        0.0f, 1.0f, 1.0f, [&](float v) { outQuad = v; }, nullptr);
    fw::Tweens::Value(
        0.0f, 1.0f, 1.0f, [&](float v) { linear = v; }, nullptr)
        .SetEase(fw::Ease::Linear);
    Frames(30);  // 500,010 us of 1 s
    // Out-quad at one half is 1 - 0.5 * 0.5 = 0.75. The tolerance absorbs the extra 10 us.
    EXPECT_NEAR(outQuad, 0.75f, 1e-4f);
    EXPECT_NEAR(linear, 0.5f, 1e-4f);
}

// Every kind of transform tween lands exactly where it was sent, whatever the parent's pose.
TEST_F(TweenTest, TransformTweensEndOnTheirTargets) {
    // The parent is both moved and turned, so a tween that mixed up world and local space would
    // miss its target.
    fw::GameObject& parent = Spawn("parent");
    parent.transform().localPosition = {2.0f, 0.0f, -1.0f};
    parent.transform().localRotation = fw::Euler(0.0f, 30.0f, 0.0f);
    fw::GameObject& child = parent.CreateChild("child");
    fw::Transform& t = child.transform();

    fw::Tweens::Move(t, {5.0f, 1.0f, 2.0f}, 0.3f);
    // 0.3 s is covered by 18 frames (300,006 us); 20 leave a small margin.
    Frames(20);
    // A world-space target goes through the parent's transform and back, which can cost rounding,
    // hence a distance. The local tweens below write their field directly and are compared
    // exactly.
    EXPECT_LT(glm::distance(t.position(), glm::vec3(5.0f, 1.0f, 2.0f)), 1e-5f);

    fw::Tweens::LocalMove(t, {0.5f, 0.25f, 0.0f}, 0.3f);
    Frames(20);
    EXPECT_EQ(t.localPosition, glm::vec3(0.5f, 0.25f, 0.0f));

    // One axis only: the others stay free for someone else to move.
    fw::Tweens::LocalMoveAxis(t, 1, 3.0f, 0.3f);
    // Moves x by hand while y is tweened. Starting at 0.5, twenty steps of 0.1 give 2.5, which
    // would be lost if the tween wrote the whole vector.
    for (int i = 0; i < 20; ++i) {
        t.localPosition.x += 0.1f;
        Frames(1);
    }
    EXPECT_EQ(t.localPosition.y, 3.0f);
    EXPECT_NEAR(t.localPosition.x, 2.5f, 1e-4f);

    fw::Tweens::Scale(t, 2.0f, 0.3f);
    Frames(20);
    EXPECT_EQ(t.localScale, glm::vec3(2.0f));

    fw::Tweens::Rotate(t, glm::vec3(10.0f, 80.0f, 0.0f), 0.3f);
    Frames(20);
    EXPECT_LT(AngleBetween(t.rotation(), fw::Euler(10.0f, 80.0f, 0.0f)), 0.01f);

    fw::Tweens::LookAt(t, {0.0f, 5.0f, 0.0f}, 0.3f);
    // Turning leaves the position alone, so the direction worked out before the tween runs still
    // holds when it ends.
    const glm::vec3 facing = glm::normalize(glm::vec3(0.0f, 5.0f, 0.0f) - t.position());
    Frames(20);
    EXPECT_LT(glm::distance(t.forward(), facing), 1e-4f);
}

TEST_F(TweenTest, RotationsTurnTheShortestWay) {
    fw::Transform& t = Spawn().transform();
    // Linear ease makes half the time half the angle: 270 degrees is the same pose as -90, so the
    // midpoint is -45 rather than 135.
    fw::Tweens::LocalRotate(t, glm::vec3(0.0f, 270.0f, 0.0f), 1.0f).SetEase(fw::Ease::Linear);
    Frames(30);
    // Halfway through a -90 turn, not a +270 one.
    EXPECT_LT(AngleBetween(t.localRotation, fw::Euler(0.0f, -45.0f, 0.0f)), 0.01f);
}

// kill, complete, pause

TEST_F(TweenTest, KillStopsWhereItStandsWhileCompleteJumpsToTheEndAndCallsBack) {
    fw::Transform& killed = Spawn("killed").transform();
    fw::Transform& completed = Spawn("completed").transform();
    int killedCompletions = 0;
    int completions = 0;
    int updatesBeforeCompletion = 0;
    auto kill = fw::Tweens::Move(killed, {10.0f, 0.0f, 0.0f}, 1.0f).OnComplete([&] { ++killedCompletions; });
    auto complete = fw::Tweens::Move(completed, {10.0f, 0.0f, 0.0f}, 1.0f).OnComplete([&] { ++completions; });
    // Counts only while no completion has been seen, so the total also proves that the final
    // update comes before the completion callback.
    complete.OnUpdate([&] {
        if (completions == 0) ++updatesBeforeCompletion;
    });
    Frames(10);

    const glm::vec3 stoppedAt = killed.position();
    kill.Kill();
    // Completing is synchronous: the position, the last update and the completion callback are all
    // done on return, with no frame in between. That gives 10 frame updates plus 1.
    complete.Complete();
    EXPECT_FALSE(kill.IsActive());
    EXPECT_FALSE(complete.IsActive());
    EXPECT_EQ(completed.position(), glm::vec3(10.0f, 0.0f, 0.0f));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(updatesBeforeCompletion, 11);  // the jump to the end is an update too

    // Enough frames for both tweens to have ended by themselves, so a killed tween that still ran
    // would move or call back here.
    Frames(60);
    complete.Complete();  // a stale handle does nothing
    EXPECT_EQ(killed.position(), stoppedAt);
    EXPECT_EQ(killedCompletions, 0);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(ActiveCount(), 0);
}

TEST_F(TweenTest, APausedTweenHoldsItsTimeUntilPlayed) {
    float value = -1.0f;
    bool done = false;
    auto tween = fw::Tweens::Value(
                     0.0f, 1.0f, 0.5f, [&](float v) { value = v; }, nullptr)
                     .OnComplete([&] { done = true; });
    Frames(10);
    tween.Pause();
    const float held = value;
    Frames(40);
    EXPECT_EQ(value, held);
    // A paused tween still counts as active; only IsPlaying tells the two states apart.
    EXPECT_TRUE(tween.IsActive());
    EXPECT_FALSE(tween.IsPlaying());

    tween.Play();
    // The 40 paused frames don't count: 10 before the pause and 19 after leave the tween one frame
    // short.
    Frames(19);
    EXPECT_FALSE(done);
    Frames(1);  // 30 advancing frames in all
    EXPECT_TRUE(done);
    EXPECT_EQ(value, 1.0f);
}

// loops

struct LoopCase {
    const char* name;
    int32_t loops;
    fw::LoopType type;
    float endValue;
    int64_t completesOnFrame;
};

TEST_F(TweenTest, LoopsRunFullCyclesThenComplete) {
    // A loop of 0.25 s takes 15 frames (250,005 us), so three take 45. An even number of yoyo
    // loops finishes back at the start value, 1. Incremental loops each begin where the last
    // ended, running 1 to 2, 2 to 3 and 3 to 4.
    const LoopCase cases[] = {
        {"restart", 3, fw::LoopType::Restart, 2.0f, 45},
        {"yoyo even", 2, fw::LoopType::Yoyo, 1.0f, 30},
        {"yoyo odd", 3, fw::LoopType::Yoyo, 2.0f, 45},
        {"incremental", 3, fw::LoopType::Incremental, 4.0f, 45},
        {"zero counts as one", 0, fw::LoopType::Restart, 2.0f, 15},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.name);
        fw::Tweens::Clear();
        float value = 0.0f;
        int64_t completedOn = -1;
        int completions = 0;
        fw::Tweens::Value(
            1.0f, 2.0f, 0.25f, [&](float v) { value = v; }, nullptr)
            .SetLoops(c.loops, c.type)
            .OnComplete([&] {
                ++completions;
                completedOn = Frame();
            });
        // The frame count keeps rising from case to case, so completion is measured relative to
        // this.
        const int64_t start = Frame();
        Frames(100);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(completedOn - start, c.completesOnFrame);
        EXPECT_FLOAT_EQ(value, c.endValue);
    }
}

TEST_F(TweenTest, AnEndlessAxisSpinContinuesEachLoopFromWhereTheLastEnded) {
    fw::Transform& t = Spawn().transform();
    t.localRotation = fw::Euler(20.0f, 0.0f, 0.0f);
    bool completed = false;
    // 90 degrees a loop: a restart that jumped back would show as a -84 degree step.
    auto spin = fw::Tweens::LocalAxisRotate(t, {0.0f, 1.0f, 0.0f}, 90.0f, 0.25f)
                    .SetEase(fw::Ease::Linear)
                    .SetLoops(-1)
                    .OnComplete([&] { completed = true; });
    // One frame turns 90 * 16,667 / 250,000 = 6.00012 degrees.
    const float step = 90.0f * fw::Time::FrameMicros60 / 250'000.0f;
    glm::quat previous = t.localRotation;
    // A loop lasts 15 frames with 5 us left over, and that remainder must carry into the next
    // loop. Over 40 loops it adds up to 200 us, or 0.072 degrees at 360 degrees a second, which
    // the last check looks for.
    for (int frame = 0; frame < 600; ++frame) {
        Frames(1);
        ASSERT_NEAR(AngleBetween(previous, t.localRotation), step, 0.01f) << "frame " << frame;
        previous = t.localRotation;
    }
    EXPECT_TRUE(spin.IsPlaying());
    EXPECT_FALSE(completed);
    // 600 frames = 10.0002 s = 40 loops and a bit: back near a quarter-turn multiple of the start.
    EXPECT_LT(AngleBetween(t.localRotation, fw::Euler(20.0f, 0.0f, 0.0f) * fw::AngleAxis(0.072f, {0, 1, 0})), 0.01f);
}

// shake

TEST_F(TweenTest, AShakeStaysWithinItsStrengthFadesOutAndEndsExactlyOnTheStartRotation) {
    // Seeded before the shake is created, because how large the early swings get depends on the
    // numbers drawn.
    fw::Random::InitState(7);
    fw::Transform& t = Spawn().transform();
    // The start pose isn't the identity, so a shake that reset the rotation to zero at its end
    // would fail.
    const glm::quat start = fw::Euler(0.0f, 40.0f, 10.0f);
    t.localRotation = start;
    const glm::vec3 strength{0.0f, 30.0f, 0.0f};
    fw::Tweens::ShakeRotation(t, 1.0f, strength);

    std::vector<float> angles;
    // Sixty frames make 1,000,020 us, so the last sample is taken after the shake has finished.
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        angles.push_back(AngleBetween(start, t.localRotation));
    }
    for (const float angle : angles) EXPECT_LE(angle, 30.0f + 1e-3f);
    // Compares the peak of the first 20 frames with that of the last 15. Peaks are used because a
    // single sample may fall where the shake crosses its start pose.
    const float early = *std::max_element(angles.begin(), angles.begin() + 20);
    const float late = *std::max_element(angles.begin() + 45, angles.end());
    EXPECT_GT(early, 15.0f);
    EXPECT_LT(late, early * 0.4f);
    EXPECT_EQ(t.localRotation, start);
    EXPECT_EQ(ActiveCount(), 0);
}

TEST_F(TweenTest, AShakeReplaysExactlyFromTheSameSeed) {
    // Needs no capture, since Spawn and Frames are static. Each recording covers the full 0.5 s,
    // so the earlier shake is finished and can't draw from the generator during the next one.
    auto record = [](uint32_t seed) {
        fw::Random::InitState(seed);
        fw::Transform& t = Spawn().transform();
        fw::Tweens::ShakeRotation(t, 0.5f, {20.0f, 10.0f, 5.0f});
        std::vector<glm::quat> track;
        for (int i = 0; i < 30; ++i) {
            Frames(1);
            track.push_back(t.localRotation);
        }
        return track;
    };
    const auto first = record(11);
    EXPECT_EQ(record(11), first);
    // Both tracks end on the same start rotation, so it is the frames before the end that must
    // differ.
    EXPECT_NE(record(12), first);
}

TEST_F(TweenTest, ShakesThatOverlapAllEndOnTheRestTheFirstStartedFrom) {
    struct Case {
        const char* name;
        float duration;
        int32_t framesApart;
        int32_t shakes;
        float delay;  // of every shake after the first
    };
    // Taps faster than the shake lasts, a short shake inside a long one, and shakes that wait out a
    // delay, reading their start while another runs.
    const Case cases[] = {
        {"one a third of a second, each a second long", 1.0f, 20, 20, 0.0f},
        {"one every frame", 0.5f, 1, 12, 0.0f},
        {"a short one inside a long one", 2.0f, 30, 2, 0.0f},
        {"delayed", 1.0f, 10, 6, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fw::Random::InitState(3);
        fw::Transform& t = Spawn().transform();
        const glm::quat rest = fw::Euler(10.0f, -35.0f, 0.0f);
        t.localRotation = rest;
        for (int32_t shake = 0; shake < c.shakes; ++shake) {
            const float duration = shake == 1 && c.shakes == 2 ? 0.25f : c.duration;
            fw::TweenHandle handle = fw::Tweens::ShakeRotation(t, duration, glm::vec3(0.7f), 10, 25.0f, true);
            if (shake > 0 && c.delay > 0.0f) handle.SetDelay(c.delay);
            Frames(c.framesApart);
            if (shake == 0) {
                ASSERT_GT(AngleBetween(rest, t.localRotation), 1e-3f) << "the first shake moves it";
            }
        }
        Frames(static_cast<int>(std::lround((c.duration + c.delay) * 60.0f)) + 1);
        EXPECT_EQ(ActiveCount(), 0);
        EXPECT_EQ(t.localRotation, rest);
        fw::DestroyImmediate(&t.gameObject());
    }
}

// paths

TEST_F(TweenTest, APathMovesAtConstantSpeedAlongItsLengthAndNumbersTheStartAsWaypointZero) {
    fw::Transform& t = Spawn().transform();
    // Segments of 1, 2 and 3: 10 units a second over 0.6 s.
    std::vector<std::pair<int32_t, int64_t>> reached;
    // The list leaves out the starting position, which is reported as waypoint 0, so the points
    // given here are numbered from 1.
    fw::Tweens::Path(t, {{1, 0, 0}, {1, 2, 0}, {4, 2, 0}}, 0.6f)
        .SetEase(fw::Ease::Linear)
        .OnWaypointChange([&](int32_t index) { reached.emplace_back(index, Frame()); });

    Frames(12);  // 0.200004 s: 2.00004 along, halfway up the second segment
    EXPECT_LT(glm::distance(t.position(), glm::vec3(1.0f, 1.00004f, 0.0f)), 1e-4f);
    Frames(15);  // 0.450009 s: 4.50009 along
    EXPECT_LT(glm::distance(t.position(), glm::vec3(2.50009f, 2.0f, 0.0f)), 1e-4f);
    Frames(20);
    EXPECT_EQ(t.position(), glm::vec3(4.0f, 2.0f, 0.0f));
    // Each waypoint on the frame its distance is first covered (1 at 0.1 s, 3 at 0.3 s, 6 at 0.6 s).
    const std::vector<std::pair<int32_t, int64_t>> expected{{0, 1}, {1, 6}, {2, 18}, {3, 36}};
    EXPECT_EQ(reached, expected);
}

TEST_F(TweenTest, PathLoopsReportWaypointsInTheOrderTheyAreReached) {
    struct Case {
        const char* name;
        fw::LoopType type;
        float duration;
        std::vector<int32_t> expected;
    };
    // With 0.02 s a loop, frame 1 covers 5 of the 6 units and reports 0, 1 and 2. Frame 2 finishes
    // the loop and goes 4 units into the next, reporting 3, 0, 1 and 2 together, and frame 3
    // reports the last 3. In the yoyo case the turning point, 3, is reported once, not once per
    // direction.
    const Case cases[] = {
        {"restart", fw::LoopType::Restart, 0.6f, {0, 1, 2, 3, 0, 1, 2, 3}},
        {"yoyo", fw::LoopType::Yoyo, 0.6f, {0, 1, 2, 3, 2, 1, 0}},
        // Faster than a waypoint a frame: none is skipped.
        {"several in one frame", fw::LoopType::Restart, 0.02f, {0, 1, 2, 3, 0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fw::Tweens::Clear();
        fw::Transform& t = Spawn().transform();
        std::vector<int32_t> reached;
        fw::Tweens::Path(t, {{1, 0, 0}, {1, 2, 0}, {4, 2, 0}}, c.duration, fw::Space::Self)
            .SetEase(fw::Ease::Linear)
            .SetLoops(2, c.type)
            .OnWaypointChange([&](int32_t index) { reached.push_back(index); });
        Frames(100);
        EXPECT_EQ(reached, c.expected);
    }
}

// delayed calls

TEST_F(TweenTest, DelayedCallsRunOnceOnTheFrameTheirTimeIsUp) {
    std::vector<std::pair<std::string, int64_t>> calls;
    fw::Tweens::After(0.0f, [&] {
        calls.emplace_back("zero", Frame());
        // From inside the tween update: the next update, not this one.
        fw::Tweens::After(0.0f, [&] { calls.emplace_back("zero from a call", Frame()); });
    });
    // Delayed calls ignore the time scale unless the last argument is false, so at half speed this
    // one still runs on frame 30 and the scaled one on frame 60. Tweens made with Value do the
    // opposite and follow the scale until SetUnscaled is called.
    fw::Tweens::After(0.5f, [&] { calls.emplace_back("half", Frame()); });
    fw::Tweens::After(
        0.5f, [&] { calls.emplace_back("half scaled", Frame()); }, nullptr, false);
    fw::Time::SetTimeScale(0.5f);
    Frames(100);
    const std::vector<std::pair<std::string, int64_t>> expected{
        {"zero", 1}, {"zero from a call", 2}, {"half", 30}, {"half scaled", 60}};
    EXPECT_EQ(calls, expected);
}

TEST_F(TweenTest, ScaledTweensFollowTheTimeScaleAndUnscaledOnesIgnoreIt) {
    int64_t scaledDone = -1;
    int64_t unscaledDone = -1;
    // Half of 16,667 us counts as 8,334, so 60 frames reach 500,040 us. At 8,333 they would stop
    // at 499,980 and the tween would need one more frame.
    fw::Time::SetTimeScale(0.5f);
    fw::Tweens::Value(
        0.0f, 1.0f, 0.5f, [](float) {}, nullptr)
        .OnComplete([&] { scaledDone = Frame(); });
    fw::Tweens::Value(
        0.0f, 1.0f, 0.5f, [](float) {}, nullptr)
        .SetUnscaled()
        .OnComplete([&] { unscaledDone = Frame(); });
    Frames(100);
    EXPECT_EQ(unscaledDone, 30);
    EXPECT_EQ(scaledDone, 60);  // 8,334 us a frame
}

TEST_F(TweenTest, ADelayPostponesTheStartAndTheStartValueIsReadWhenItEnds) {
    fw::Transform& t = Spawn().transform();
    int64_t completedOn = -1;
    fw::Tweens::LocalMoveAxis(t, 0, 10.0f, 0.5f).SetDelay(0.25f).OnComplete([&] { completedOn = Frame(); });
    Frames(10);
    EXPECT_EQ(t.localPosition.x, 0.0f);
    // Moved during the delay, so the tween must start from 4 and not from the 0 it had when it was
    // created.
    t.localPosition.x = 4.0f;
    Frames(5);  // the delay ends at 0.25 s with 5 us to spare
    EXPECT_NEAR(t.localPosition.x, 4.0f, 1e-3f);
    Frames(40);
    // The delay and the duration add up to 0.75 s, which 45 frames cover with 750,015 us.
    EXPECT_EQ(completedOn, 45);
    EXPECT_EQ(t.localPosition.x, 10.0f);
}

// ownership

TEST_F(TweenTest, DestroyingTheOwnerEndsItsTweensAndDelayedCallsWithoutCallbacks) {
    fw::GameObject& go = Spawn("owner");
    auto& component = go.AddComponent<UpdateOnce>();
    fw::GameObject& other = Spawn("other");
    int callbacks = 0;
    auto move = fw::Tweens::Move(go.transform(), {1, 1, 1}, 1.0f).OnComplete([&] { ++callbacks; });
    // An owner can be a component as well as an object: the move belongs to the object through its
    // transform, while this tween and the next call belong to the component.
    auto value = fw::Tweens::Float([] { return 0.0f; }, [&](float) { ++callbacks; }, 1.0f, 1.0f, &component);
    auto call = fw::Tweens::After(
        0.5f, [&] { ++callbacks; }, &component);
    // Adds 100 rather than 1, so the final count shows which callback ran.
    auto unowned = fw::Tweens::After(0.5f, [&] { callbacks += 100; });
    auto survivor = fw::Tweens::Move(other.transform(), {1, 1, 1}, 1.0f);
    Frames(5);
    // The float tween calls its setter on each frame, so the counter is cleared to leave only what
    // happens later.
    callbacks = 0;
    // Delayed calls are included in the active count: three tweens and two calls.
    EXPECT_EQ(ActiveCount(), 5);
    EXPECT_EQ(fw::Tweens::DelayedCallCount(), 2);

    fw::Destroy(&go);
    Frames(1);  // destroyed at the end of this frame
    // Cleared again because the setter could still run during the frame in which the object was
    // going away.
    callbacks = 0;
    // What the owner held no longer counts as work to do: the unowned call and the survivor are left.
    EXPECT_EQ(ActiveCount(), 2);
    EXPECT_EQ(fw::Tweens::DelayedCallCount(), 1);
    Frames(60);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(value.IsActive());
    EXPECT_FALSE(call.IsActive());
    EXPECT_EQ(callbacks, 100);  // only the unowned delayed call ran
    EXPECT_TRUE(!unowned.IsActive() && !survivor.IsActive());
    EXPECT_EQ(other.transform().position(), glm::vec3(1, 1, 1));
}

TEST_F(TweenTest, AnOwnerDestroyedFromACallbackGetsNoFurtherCallbacks) {
    fw::GameObject& victim = Spawn("victim");
    int victimUpdates = 0;
    // Made before the tween it affects, and entries are advanced in creation order. On frame 6
    // (100,002 us) it destroys the victim first, so the victim's tween gets updates on frames 1 to
    // 5 only.
    fw::Tweens::After(0.1f, [&] { fw::DestroyImmediate(&victim); });
    fw::Tweens::Value(
        0.0f, 1.0f, 1.0f, [&](float) { ++victimUpdates; }, &victim);

    // Its own last update destroys the owner: no completion follows.
    fw::GameObject& self = Spawn("self");
    bool completed = false;
    // With no duration, its first update is also its last. The owner dies inside that update, so
    // the owner has to be looked at again before the completion callback is called.
    fw::Tweens::Value(
        0.0f, 1.0f, 0.0f, [&](float) { fw::DestroyImmediate(&self); }, &self)
        .OnComplete([&] { completed = true; });

    Frames(6);  // the call runs on frame 6, before the value tween's turn
    EXPECT_EQ(victimUpdates, 5);
    EXPECT_FALSE(completed);
    Frames(60);
    EXPECT_EQ(victimUpdates, 5);
    EXPECT_EQ(ActiveCount(), 0);
}

TEST_F(TweenTest, KillAllEndsOrCompletesOnlyTheOwnersTweens) {
    fw::GameObject& a = Spawn("a");
    fw::GameObject& b = Spawn("b");
    int completions = 0;
    fw::Tweens::Scale(a.transform(), 3.0f, 1.0f).OnComplete([&] { ++completions; });
    fw::Tweens::After(
        1.0f, [&] { ++completions; }, &a);
    auto other = fw::Tweens::Scale(b.transform(), 3.0f, 1.0f);
    Frames(3);

    // With true, the owner's work is completed at once: the scale jumps to 3 and the delayed call
    // runs early, giving two completions. Without it, as for b below, the tweens just end.
    fw::Tweens::KillAll(a, true);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(a.transform().localScale, glm::vec3(3.0f));
    EXPECT_TRUE(other.IsActive());

    fw::Tweens::KillAll(b);
    EXPECT_FALSE(other.IsActive());
    EXPECT_EQ(ActiveCount(), 0);
}

// changes from inside callbacks

TEST_F(TweenTest, TweensCreatedAndKilledFromCallbacksAreSafe) {
    std::vector<fw::TweenHandle> spawned;
    int laterUpdates = 0;
    int selfKilledCompletions = 0;
    // Both handles are captured by reference and assigned only after the callbacks are set up.
    // That works because no callback runs before the first frame.
    fw::TweenHandle later;
    fw::TweenHandle self;

    // The first tween, on its first update, kills one further on and makes many more (the pool grows
    // under the walk).
    fw::Tweens::After(0.0f, [&] {
        later.Kill();
        for (int i = 0; i < 200; ++i)
            spawned.push_back(fw::Tweens::Value(
                0.0f, 1.0f, 1.0f, [](float) {}, nullptr));
    });
    later = fw::Tweens::Value(
        0.0f, 1.0f, 1.0f, [&](float) { ++laterUpdates; }, nullptr);
    self = fw::Tweens::Value(
               0.0f, 1.0f, 1.0f, [](float) {}, nullptr)
               .OnUpdate([&] { self.Kill(); })
               .OnComplete([&] { ++selfKilledCompletions; });

    // Everything happens in one walk over the tweens: the delayed call goes first and ends a later
    // tween before its turn, and the self-killing tween gets its update but no completion.
    Frames(1);
    EXPECT_EQ(laterUpdates, 0);
    EXPECT_FALSE(self.IsActive());
    EXPECT_EQ(selfKilledCompletions, 0);
    ASSERT_EQ(spawned.size(), 200u);
    EXPECT_EQ(spawned.front().Elapsed(), 0.0f);  // created in the walk: first advance next frame
    Frames(1);
    EXPECT_NEAR(spawned.back().Elapsed(), 0.016667f, 1e-6f);
    // Only the 200 spawned tweens remain; the delayed call has run and the other two were killed.
    EXPECT_EQ(ActiveCount(), 200);
}

}  // namespace
