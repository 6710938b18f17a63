#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "app/launcher/Launcher.h"
#include "platform/app/Engine.h"
#include "platform/object/Scene.h"
#include "platform/object/TypeRegistry.h"
#include "platform/routine/Routine.h"
#include "platform/tween/Tween.h"

namespace {

// Counts the copies of what a scene's routines, tweens and delayed calls hold that are still alive.
int heldAlive = 0;
struct Held {
    Held() { ++heldAlive; }
    ~Held() { --heldAlive; }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
};

fw::Routine HoldInFrame(std::shared_ptr<Held> held) {
    co_await fw::Wait(1000.0f);
    held.reset();
}

// Starts work that outlives the run: a routine waiting in its frame, an owned tween, an owned delayed
// call, and a tween that belongs to no object.
class HoldsPastTheRun : public fw::Behaviour {
public:
    void Start() override {
        auto held = std::make_shared<Held>();
        StartRoutine(HoldInFrame(held));
        fw::Tweens::Value(0.0f, 1.0f, 1000.0f, [held](float) {}, this);
        fw::Tweens::After(1000.0f, [held] {}, this);
        fw::Tweens::Value(0.0f, 1.0f, 1000.0f, [held](float) {}, nullptr);
    }
};

}  // namespace

FW_REGISTER_COMPONENT(HoldsPastTheRun)

TEST(Launcher, AHeadlessRunFreesWhatTheScenesRoutinesTweensAndDelayedCallsHold) {
    fw::Engine::Reset();
    fw::SceneManager::RegisterBuilder("holds-past-the-run",
                                      [](fw::Scene& s) { s.CreateObject("holder").AddComponent<HoldsPastTheRun>(); });
    CommandLine line;
    line.scene = "holds-past-the-run";
    line.headless = true;
    line.frames = 3;
    line.prefs = ":memory:";

    EXPECT_EQ(RunGame(line), 0);
    EXPECT_EQ(fw::SceneManager::ActiveScene(), nullptr);
    EXPECT_EQ(heldAlive, 0) << "a routine's frame or a tween's callback outlived the run";
    fw::Engine::Reset();
}

namespace {

// The run's printed end state.
std::string SceneHashOf(const std::string& output) {
    const size_t at = output.rfind("scene hash ");
    return at == std::string::npos ? std::string() : output.substr(at + 11, 16);
}

std::string RunCapturing(const CommandLine& line, int& code) {
    ::testing::internal::CaptureStdout();
    code = RunGame(line);
    return ::testing::internal::GetCapturedStdout();
}

}  // namespace

// A recorded autoplay run of the game scene, replayed from its touch log, ends in the same state; the
// replay leaves the store it was recorded with alone.
TEST(Launcher, AReplayOfARecordedAutoplayRunEndsInTheSameSceneHash) {
    // Named by the process, so that two checkouts testing at once do not share them.
    const auto dir = std::filesystem::temp_directory_path();
    const std::string name = "fw-launcher-replay-" + std::to_string(::getpid());
    const auto log = dir / (name + ".log");
    const auto prefs = dir / (name + ".sqlite");
    std::filesystem::remove(prefs);

    CommandLine record;
    record.headless = true;
    record.autoplay = AutoplayMode::Full;
    record.frames = 1800;
    record.seed = 5;
    record.prefs = prefs.string();
    record.record = log.string();
    int code = 1;
    const std::string recorded = SceneHashOf(RunCapturing(record, code));
    ASSERT_EQ(code, 0);
    ASSERT_EQ(recorded.size(), 16u);

    CommandLine replay;
    replay.replay = log.string();
    const std::string replayed = SceneHashOf(RunCapturing(replay, code));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(replayed, recorded);

    // The same seed without those touches ends elsewhere: the hash sees what the touches did.
    CommandLine untouched = record;
    untouched.autoplay = AutoplayMode::Off;
    untouched.record.reset();
    std::filesystem::remove(prefs);
    EXPECT_NE(SceneHashOf(RunCapturing(untouched, code)), recorded);
    std::filesystem::remove(log);
    std::filesystem::remove(prefs);
}
