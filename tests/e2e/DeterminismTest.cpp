// Three seeded runs whose end states are pinned, so that a change of the physics' order, of the draw
// order of Random, of the scene's content or of the compiler's arithmetic is seen: the seeded wave
// scenario, the game scene played headless as `fencewright` plays it for 30 s, and a whole game of the
// full autoplay player to its result.
//
// The hashes are fw::SceneHash (platform/assets/SceneHash.h), the line a headless run prints at its end.
// ./run test runs this test on x86_64 and on 64-bit ARM (under qemu); every run ends the same on both.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "WaveScenario.h"
#include "app/launcher/CommandLine.h"
#include "app/launcher/Launcher.h"
#include "platform/app/Engine.h"
#include "platform/assets/SceneHash.h"
#include "platform/physics/Physics.h"
#include "platform/object/Scene.h"
#include "platform/time/Time.h"

namespace {

// THE PINNED HASHES. A change that is meant to change what these runs end with (a rule of the game,
// the layout of the game scene, the physics or navigation, the order of random draws) updates them in
// the same commit, and its message says why the end state changed. Run
//   build/tests/fw_tests --gtest_filter='Determinism.*'
// and take each new value from the failure message. A change that is not meant to move anything must
// leave them as they are: then the failure is the finding.
// Both processors build Bullet and Recast/Detour from Debian's sources with one floating-point contract
// (no fused multiply-add: run, debian_library), as they build the game, so each pin holds on both.
// 30 enemies, 30 items, seed 7, 600 frames.
// Pinned again when a tween or delayed call made during a frame began counting from the next one.
constexpr const char* PinnedWaveHash = "6ee244c5102afb71";
// The game scene, seed 7, the idle autoplay player (START only), 1800 frames. Pinned again when the
// layouts got their longer waves into the base and a broken fence segment began to let enemies in,
// again when the items got their burst emitters and the deposits their crystals, and again when every
// layout got its second factory and grew southwards to hold it; and again when the levels were retuned
// to be lost without skill (enemies from every side, the player on a layer of its own that the
// enemies' debris no longer pushes, larger waves) and reading the screen stopped laying the UI out; and
// again when tweens and delayed calls stopped ending a frame early, the repair walk stopped short of the
// corner posts, repairs asked for during a walk began to follow it, the player's stack moved under the
// character model and the scene got its sound manager and sound switch; and again when the screen got
// its layers (the markers' and labels' canvases, outlined texts, the HUD sized to its text), and its
// feedback (the pause screen, the hit flash, the pads' payment fill, the win screen's figures), and
// when the sound switch moved off the capacity pad's price into the top left corner.
constexpr const char* PinnedGameRunHash = "9c8a957fc4e4c9dc";
// The game scene, seed 1, the full autoplay player, played to its result: some 7,900 frames of every
// system at once (fences broken and repaired, the turret, waves from every side), so a difference of
// one rounding anywhere has time to grow into another end.
// Pinned again for the same changes as the idle run above.
constexpr const char* PinnedWholeGameResult = "won after 131.4 s of play";
constexpr const char* PinnedWholeGameHash = "e9be7478df958e18";

const std::vector<std::string> GameRunFlags = {"--scene", "game", "--headless", "--autoplay", "idle", "--seed", "7",
                                               "--frames", "1800"};

class Determinism : public ::testing::Test {
protected:
    void SetUp() override {
        fw::Engine::Reset();
        fw::Physics::Reset();
    }
    void TearDown() override {
        fw::Engine::Reset();
        fw::Physics::Reset();
    }
};

TEST_F(Determinism, TheSeededWaveEndsAsPinned) {
    ASSERT_TRUE(fw::bench::WaveScenario::Load({.enemies = 30, .items = 30, .seed = 7}));
    fw::Engine::RunFrames(600);
    EXPECT_EQ(fw::SceneHash::Text(fw::SceneHash::Of(*fw::SceneManager::ActiveScene())), PinnedWaveHash)
        << "the seeded wave ended otherwise: if that is meant, pin the new hash and say why";
}

// The game as its executable runs it with FLAGS, on a fresh preference file: what it printed.
std::string PlayedHeadless(const std::vector<std::string>& flags) {
    const std::filesystem::path prefs =
        std::filesystem::temp_directory_path() / ("fw-determinism-" + std::to_string(getpid()) + ".sqlite");
    std::filesystem::remove(prefs);
    std::vector<std::string> all = flags;
    all.insert(all.end(), {"--prefs", prefs.string()});
    std::string error;
    const std::optional<CommandLine> line = CommandLine::Parse(all, error);
    EXPECT_TRUE(line) << error;
    if (!line) return "";
    ::testing::internal::CaptureStdout();
    const int code = RunGame(*line);
    const std::string out = ::testing::internal::GetCapturedStdout();
    std::filesystem::remove(prefs);
    EXPECT_EQ(code, 0) << out;
    return out;
}

// What follows the last PREFIX in a run's output, to the end of that line.
std::string PrintedAfter(const std::string& out, const std::string& prefix) {
    const size_t at = out.rfind(prefix);
    if (at == std::string::npos) {
        ADD_FAILURE() << "a headless run printed no \"" << prefix << "\":\n" << out;
        return "";
    }
    const size_t from = at + prefix.size();
    return out.substr(from, out.find('\n', from) - from);
}

std::string GameRunHash() { return PrintedAfter(PlayedHeadless(GameRunFlags), "scene hash "); }

TEST_F(Determinism, TheSeededGameRunEndsAsPinnedAndTheSameEachTime) {
    const std::string first = GameRunHash();
    EXPECT_EQ(first, GameRunHash()) << "one seed played twice in one process ended otherwise";
    EXPECT_EQ(first, PinnedGameRunHash)
        << "the seeded game run ended otherwise: if that is meant, pin the new hash and say why";
}

TEST_F(Determinism, AWholeGameOfTheFullPlayerEndsAsPinned) {
    const std::string out =
        PlayedHeadless({"--scene", "game", "--headless", "--autoplay", "full", "--seed", "1"});
    const std::string result = PrintedAfter(out, "result: ");
    EXPECT_EQ(result.substr(0, result.find(',')), PinnedWholeGameResult)
        << "the seeded whole game ended otherwise: if that is meant, pin the new result and hash and say why";
    EXPECT_EQ(PrintedAfter(out, "scene hash "), PinnedWholeGameHash)
        << "the seeded whole game ended otherwise: if that is meant, pin the new result and hash and say why";
}

}  // namespace
