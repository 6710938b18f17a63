// Two seeded runs whose end states are pinned, so that a change of the physics' order, of the draw
// order of Random, of the scene's content or of the compiler's arithmetic is seen: the seeded wave
// scenario, and the game scene played headless as `fencewright` plays it.
//
// The hashes are fw::SceneHash (platform/assets/SceneHash.h), the line a headless run prints at its end.
// ./run test runs this test on x86_64 and on 64-bit ARM (under qemu); both runs end the same on both.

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
constexpr const char* PinnedWaveHash = "cfcc8563877cb76d";
// The game scene, seed 7, the idle autoplay player (START only), 1800 frames. Pinned again when the
// layouts got their longer waves into the base and a broken fence segment began to let enemies in,
// again when the items got their burst emitters and the deposits their crystals, and again when every
// layout got its second factory and grew southwards to hold it; and again when the levels were retuned
// to be lost without skill (enemies from every side, the player on a layer of its own that the
// enemies' debris no longer pushes, larger waves) and reading the screen stopped laying the UI out.
constexpr const char* PinnedGameRunHash = "081aca147e44a1eb";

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

// The game as its executable runs it, on a fresh preference file, read from the line it prints.
std::string GameRunHash() {
    const std::filesystem::path prefs =
        std::filesystem::temp_directory_path() / ("fw-determinism-" + std::to_string(getpid()) + ".sqlite");
    std::filesystem::remove(prefs);
    std::vector<std::string> flags = GameRunFlags;
    flags.insert(flags.end(), {"--prefs", prefs.string()});
    std::string error;
    const std::optional<CommandLine> line = CommandLine::Parse(flags, error);
    EXPECT_TRUE(line) << error;
    if (!line) return "";
    ::testing::internal::CaptureStdout();
    const int code = RunGame(*line);
    const std::string out = ::testing::internal::GetCapturedStdout();
    std::filesystem::remove(prefs);
    EXPECT_EQ(code, 0) << out;
    const std::string prefix = "scene hash ";
    const size_t at = out.rfind(prefix);
    if (at == std::string::npos) {
        ADD_FAILURE() << "a headless run printed no scene hash:\n" << out;
        return "";
    }
    return out.substr(at + prefix.size(), 16);
}

TEST_F(Determinism, TheSeededGameRunEndsAsPinnedAndTheSameEachTime) {
    const std::string first = GameRunHash();
    EXPECT_EQ(first, GameRunHash()) << "one seed played twice in one process ended otherwise";
    EXPECT_EQ(first, PinnedGameRunHash)
        << "the seeded game run ended otherwise: if that is meant, pin the new hash and say why";
}

}  // namespace
