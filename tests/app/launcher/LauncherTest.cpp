#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>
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

// The whole mix of a headless run, as a WAV file: 48 kHz stereo 16-bit, as long as the run's simulated time,
// and not silent once the start screen's music plays.
TEST(Launcher, AudioOutWritesTheHeadlessRunsWholeMix) {
    fw::Engine::Reset();
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("fw-audio-out-" + std::to_string(getpid()) + ".wav");
    CommandLine line;
    line.headless = true;
    line.frames = 120;
    line.prefs = ":memory:";
    line.audioOut = file.string();
    int code = 0;
    RunCapturing(line, code);
    ASSERT_EQ(code, 0);

    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(file);
    ASSERT_GE(bytes.size(), 44u);
    auto u32 = [&bytes](size_t at) {
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = (v << 8) | uint8_t(bytes[at + size_t(i)]);
        return v;
    };
    EXPECT_EQ(std::string(bytes.data(), 4), "RIFF");
    EXPECT_EQ(std::string(bytes.data() + 8, 8), "WAVEfmt ");
    EXPECT_EQ(u32(24), 48'000u);
    EXPECT_EQ(uint8_t(bytes[22]), 2);   // channels
    EXPECT_EQ(uint8_t(bytes[34]), 16);  // bits
    // 120 frames of 16,667 microseconds.
    const uint32_t frames = uint32_t(120 * 16'667 * 48'000LL / 1'000'000);
    EXPECT_EQ(u32(40), frames * 4);
    ASSERT_EQ(bytes.size(), 44u + frames * 4);
    int32_t peak = 0;
    for (size_t at = 44; at + 1 < bytes.size(); at += 2)
        peak = std::max(peak, std::abs(int32_t(int16_t(uint16_t(uint8_t(bytes[at])) | uint16_t(uint8_t(bytes[at + 1]) << 8)))));
    EXPECT_GT(peak, 1000) << "the start screen's music is not in the file";
    fw::Engine::Reset();
}
