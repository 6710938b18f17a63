#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "app/launcher/Launcher.h"
#include "app/launcher/OutputFiles.h"
#include "platform/app/Engine.h"
#include "platform/log/Log.h"
#include "platform/object/Scene.h"

namespace {

class OutputFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // Named by the process, so that two checkouts testing at once do not share it.
        dir = std::filesystem::temp_directory_path() / ("fw-output-files-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "assets" / "scenes");
        std::ofstream(dir / "prefs.sqlite") << "a store";
        std::ofstream(dir / "plain") << "a file";
        ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string At(const char* name) const { return (dir / name).string(); }

    std::filesystem::path dir;
};

TEST_F(OutputFiles, AreRefusedBeforeTheRunWhenTheyAreAnInputNoFileOrOneAnother) {
    struct Case {
        CommandLine line;
        std::string expected;
    };
    auto line = [](std::optional<std::string> record, std::optional<std::string> screenshot,
                   std::optional<std::string> prefs) {
        CommandLine l;
        l.record = record;
        l.screenshot = screenshot;
        l.prefs = prefs;
        return l;
    };
    const std::string prefs = At("prefs.sqlite");
    const Case cases[] = {
        {line(prefs, {}, prefs), "--record '" + prefs + "' is the file of --prefs, which the run reads: it would be "
                                 "written over"},
        {line({}, At("./prefs.sqlite"), prefs), "--screenshot '" + At("./prefs.sqlite") + "' is the file of --prefs"},
        {line(At("new.log"), {}, At("sub/../new.log")), "--record '" + At("new.log") + "' is the file of --prefs"},
        {line(At("assets/scenes/game.json"), {}, {}),
         "is in the asset folder '" + At("assets") + "', which the run reads"},
        {line(At("out"), At("out"), {}), "--record and --screenshot name the same file '" + At("out") + "'"},
        {line(At("pipe"), {}, {}), "--record '" + At("pipe") + "': a pipe, not a file"},
        {line({}, "/dev/full", {}), "--screenshot '/dev/full': a device, not a file"},
        {line({}, At("assets"), {}), "is in the asset folder"},
        {line(At("plain/run.log"), {}, {}),
         "--record '" + At("plain/run.log") + "': '" + At("plain") + "' is not a folder"},
        {line(At("new/folder/run.log"), At("shot.png"), ":memory:"), ""},
        {line(At("plain"), {}, {}), ""},
    };
    for (const Case& c : cases) {
        const std::string why = WhyOutputsCannotBeWritten(c.line, dir / "assets", {});
        if (c.expected.empty()) EXPECT_EQ(why, "");
        else EXPECT_NE(why.find(c.expected), std::string::npos) << why << "\n  expected: " << c.expected;
    }
}

// Without --prefs the run keeps the player's own store: nothing is written into its folder.
TEST_F(OutputFiles, AreRefusedInThePlayersDataFolderWhenTheRunKeepsItsStoreThere) {
    CommandLine run;
    run.record = At("data/run.log");
    EXPECT_NE(WhyOutputsCannotBeWritten(run, dir / "assets", dir / "data")
                  .find("--record '" + At("data/run.log") + "' is in the player's data folder '" + At("data") +
                        "', where the preference store is kept"),
              std::string::npos);
    EXPECT_EQ(WhyOutputsCannotBeWritten(run, dir / "assets", {}), "");
}

// A run asked to write over its own store stops before it starts: the store is as it was, and the run
// neither plays nor waits for a reader of the pipe it was given.
TEST_F(OutputFiles, ARefusedOutputStopsTheRunBeforeItStarts) {
    fw::Engine::Reset();
    int frames = 0;
    fw::SceneManager::RegisterBuilder("output-files-counter", [&frames](fw::Scene&) { ++frames; });
    const fw::LogCapture lines;
    CommandLine run;
    run.scene = "output-files-counter";
    run.headless = true;
    run.frames = 3;
    run.prefs = At("prefs.sqlite");
    run.record = At("prefs.sqlite");
    EXPECT_EQ(RunGame(run), 1);
    run.prefs = ":memory:";
    run.record = At("pipe");
    EXPECT_EQ(RunGame(run), 1);
    EXPECT_EQ(frames, 0);
    std::ifstream store(dir / "prefs.sqlite");
    std::string text;
    std::getline(store, text);
    EXPECT_EQ(text, "a store");
    EXPECT_TRUE(lines.Contains("is the file of --prefs, which the run reads")) << lines.Texts().front();
    EXPECT_TRUE(lines.Contains("': a pipe, not a file"));
    fw::Engine::Reset();
}

}  // namespace
