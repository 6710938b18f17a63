// Every scene in assets/scenes, run as `fencewright --scene NAME --headless --frames 30` runs it, logs
// no error: a shipped scene's first frames are where a mistake in its data shows, and an error line
// printed on every run teaches people to read past the real ones.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/launcher/Launcher.h"
#include "platform/app/Engine.h"
#include "platform/files/Paths.h"
#include "platform/log/Log.h"

TEST(ShippedScenes, RunHeadlessWithoutAnErrorLine) {
    const std::filesystem::path scenes = fw::Paths::AssetsDir() / "scenes";
    int played = 0;
    for (const auto& entry : std::filesystem::directory_iterator(scenes)) {
        if (entry.path().extension() != ".json") continue;
        const std::string name = entry.path().stem().string();
        fw::Engine::Reset();
        CommandLine line;
        line.scene = name;
        line.headless = true;
        line.frames = 30;
        line.prefs = ":memory:";
        fw::LogCapture log;
        ::testing::internal::CaptureStdout();
        const int code = RunGame(line);
        ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(code, 0) << name;
        for (const fw::LogLine& logged : log.lines())
            EXPECT_NE(logged.level, fw::LogLevel::Error) << "scene " << name << ": " << logged.text;
        ++played;
    }
    // A wrong assets folder would otherwise pass with nothing played.
    EXPECT_GT(played, 0) << scenes;
}
