// Replays that prove themselves: a touch log recorded by the game's executable, played back through the
// launcher as `--replay` plays it, on the shipped scene and assets.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <fmt/format.h>

#include "app/launcher/Launcher.h"
#include "platform/app/Engine.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/files/Paths.h"
#include "platform/input/InputLog.h"
#include "platform/log/Log.h"

namespace {

class Replays : public ::testing::Test {
protected:
    void SetUp() override {
        fw::Engine::Reset();
        // Named by the process, so that two checkouts testing at once do not share them.
        scratch = std::filesystem::temp_directory_path() / ("fw-replays-" + std::to_string(::getpid()));
        std::filesystem::remove_all(scratch);
        std::filesystem::create_directories(scratch);
        log = scratch / "run.log";
    }
    void TearDown() override {
        fw::Engine::Reset();
        std::filesystem::remove_all(scratch);
    }

    // Runs the game as the command line asks; returns what it printed.
    static std::string RunPrinting(const CommandLine& line, int& code) {
        ::testing::internal::CaptureStdout();
        code = RunGame(line);
        return ::testing::internal::GetCapturedStdout();
    }

    // Records the full autoplay player on the game scene with seed 5, for `frames` or to the level's
    // result; returns the scene hash it printed.
    std::string Record(std::optional<int> frames) {
        CommandLine record;
        record.headless = true;
        record.autoplay = AutoplayMode::Full;
        record.seed = 5;
        record.frames = frames;
        record.prefs = ":memory:";
        record.record = log.string();
        int code = 1;
        const std::string printed = RunPrinting(record, code);
        EXPECT_EQ(code, 0);
        recorded = printed;
        const size_t at = printed.rfind("scene hash ");
        return at == std::string::npos ? std::string() : printed.substr(at + 11, 16);
    }

    // Replays the log; `printed` is what it printed, `warnings` its warning lines about the replay.
    int Replay(std::string& printed, std::vector<std::string>& warnings) const {
        CommandLine replay;
        replay.replay = log.string();
        const fw::LogCapture lines;
        int code = 1;
        printed = RunPrinting(replay, code);
        for (const fw::LogLine& line : lines.lines())
            if (line.level == fw::LogLevel::Warning && line.text.starts_with("replay:")) warnings.push_back(line.text);
        return code;
    }

    std::filesystem::path scratch;
    std::filesystem::path log;
    std::string recorded;  // what the recording printed
};

TEST_F(Replays, AWholeLevelOfTheFullAutoplayPlayerReplaysVerified) {
    const std::string hash = Record(std::nullopt);
    ASSERT_EQ(hash.size(), 16u);
    ASSERT_NE(recorded.find("result: won"), std::string::npos) << recorded;

    std::string printed;
    std::vector<std::string> warnings;
    EXPECT_EQ(Replay(printed, warnings), 0);
    EXPECT_EQ(printed, "replay: verified, scene hash " + hash + "\n");
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

// A log played on another build or other asset files than it was recorded on still plays, after one
// warning naming what differs; it verifies when it ends where it did, and exits 3 when it does not.
TEST_F(Replays, OnAnotherBuildOrOtherAssetFilesAReplaySaysWhichAndWhetherItEndsElsewhere) {
    const std::string hash = Record(600);
    ASSERT_EQ(hash.size(), 16u);
    std::string error;
    std::optional<fw::InputLog> original = fw::InputLog::Load(log, error);
    ASSERT_TRUE(original) << error;
    EXPECT_EQ(original->origin.commit, BuildCommit());
    EXPECT_TRUE(original->origin.assets.contains("scenes/game.json"));
    EXPECT_TRUE(original->origin.assets.contains("animations/player.json"));

    // Another build: the log names another commit.
    fw::InputLog otherBuild = *original;
    otherBuild.origin.commit = "0000000000000000000000000000000000000000";
    ASSERT_TRUE(otherBuild.Save(log, error)) << error;
    std::string printed;
    std::vector<std::string> warnings;
    EXPECT_EQ(Replay(printed, warnings), 0);
    EXPECT_EQ(printed, "replay: verified, scene hash " + hash + "\n");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], fmt::format("replay: recorded with another build ({0} at commit "
                                       "0000000000000000000000000000000000000000; this is {0} at commit {1}); it "
                                       "may end elsewhere",
                                       BuildVersion(), BuildCommit()));

    // Other asset files: a copy of the shipped ones with one designer field of the scene changed.
    ASSERT_TRUE(original->Save(log, error)) << error;
    const std::filesystem::path assets = scratch / "assets";
    std::filesystem::copy(fw::Paths::AssetsDir(), assets, std::filesystem::copy_options::recursive);
    const std::filesystem::path scene = assets / "scenes" / "game.json";
    std::stringstream text;
    text << std::ifstream(scene).rdbuf();
    std::string edited = text.str();
    const size_t field = edited.find("\"earnAmountFromEnemy\": 10");
    ASSERT_NE(field, std::string::npos);
    edited.replace(field, 25, "\"earnAmountFromEnemy\": 11");
    std::ofstream(scene, std::ios::trunc) << edited;
    fw::AssetDatabase::SetRoot(assets);
    warnings.clear();
    EXPECT_EQ(Replay(printed, warnings), 3);
    EXPECT_TRUE(printed.starts_with("replay: differs: recorded " + hash + ", replayed ")) << printed;
    EXPECT_EQ(printed.find(", replayed " + hash), std::string::npos) << printed;
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "replay: recorded with other asset files: scenes/game.json (changed); it may end elsewhere");
}

}  // namespace
