#include <gtest/gtest.h>

#include "app/launcher/CommandLine.h"

namespace {

// The list starts at the first flag, without a program name. A caller that expects success can
// leave `error` out; when given, it is overwritten on success too.
std::optional<CommandLine> Parse(std::vector<std::string> args, std::string* error = nullptr) {
    std::string message;
    auto line = CommandLine::Parse(args, message);
    if (error) *error = message;
    return line;
}

}  // namespace

TEST(CommandLineFlags, ReadEveryFlagAndKeepTheDefaultsOtherwise) {
    const auto defaults = Parse({});
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->scene, "game");
    EXPECT_FALSE(defaults->headless);
    EXPECT_FALSE(defaults->frames);
    EXPECT_EQ(defaults->autoplay, AutoplayMode::Off);
    EXPECT_FALSE(defaults->verbose);

    const auto line = Parse({"--scene", "sandbox", "--headless", "--frames", "30", "--seed", "7", "--prefs",
                             "/tmp/p.sqlite", "--autoplay", "--screenshot", "out.png", "--break-fence", "600",
                             "--record", "run.log", "--verbose"});
    ASSERT_TRUE(line);
    EXPECT_EQ(line->scene, "sandbox");
    EXPECT_TRUE(line->headless);
    EXPECT_EQ(line->autoplay, AutoplayMode::Full);
    EXPECT_EQ(line->record, "run.log");
    EXPECT_EQ(line->frames, 30);
    EXPECT_EQ(line->seed, 7u);
    EXPECT_EQ(line->prefs, "/tmp/p.sqlite");
    EXPECT_EQ(line->screenshot, "out.png");
    EXPECT_TRUE(line->verbose);

    EXPECT_EQ(Parse({"--autoplay", "idle", "--headless"})->autoplay, AutoplayMode::Idle);
    EXPECT_EQ(Parse({"--autoplay", "full"})->autoplay, AutoplayMode::Full);
    // Every profile --help lists is taken by its name, and only --help's names are.
    for (const AutoplayProfile& profile : AutoplayProfiles) {
        EXPECT_EQ(Parse({"--autoplay", profile.name})->autoplay, profile.mode) << profile.name;
        EXPECT_NE(CommandLine::Usage().find(std::string(profile.name) + " "), std::string::npos) << profile.name;
    }
    const auto start = Parse({"--level", "10", "--layout", "2"});
    EXPECT_EQ(start->level, 10);
    EXPECT_EQ(start->layout, 2);
    EXPECT_EQ(Parse({"--replay", "run.log"})->replay, "run.log");
    EXPECT_EQ(Parse({"--headless", "--audio-out", "run.wav"})->audioOut, "run.wav");
    EXPECT_EQ(line->breakFence, 600);
    EXPECT_FALSE(defaults->breakFence);

    // The soak is a headless run of the full autoplay player.
    const auto soak = Parse({"--levels", "5", "--prefs", ":memory:"});
    ASSERT_TRUE(soak);
    EXPECT_EQ(soak->levels, 5);
    EXPECT_TRUE(soak->headless);
    EXPECT_EQ(soak->autoplay, AutoplayMode::Full);
    EXPECT_FALSE(defaults->levels);
}

TEST(CommandLineFlags, RefuseWhatTheyCannotReadWithAMessage) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--prefs", ""}, "--prefs needs a value, not an empty one"},
        {{"--record", ""}, "--record needs a value, not an empty one"},
        {{"--screenshot", "", "--headless"}, "--screenshot needs a value, not an empty one"},
        {{"--replay", ""}, "--replay needs a value, not an empty one"},
        {{"--screenshot", "x.png", "--frames", "0"},
         "--screenshot renders the last frame of the run: it takes no --frames 0"},
        {{"--frames", "-3"}, "--frames takes a whole number of frames, not '-3'"},
        {{"--frames", "12x"}, "--frames takes a whole number of frames, not '12x'"},
        {{"--seed", "one"}, "--seed takes a whole number, not 'one'"},
        {{"--break-fence", "0"}, "--break-fence takes a frame number from 1 on, not '0'"},
        {{"--windowed"}, "unknown flag '--windowed' (see --help)"},
        {{"--autoplay", "lazy"},
         "--autoplay takes 'full', 'idle', 'stand', 'norepair', 'nomine', 'nobuy' or 'noturret', not 'lazy'"},
        {{"--layout", "-1"}, "--layout takes a layout index from 0 on, not '-1'"},
        {{"--level", "0"}, "--level takes a level number from 1 on, not '0'"},
        {{"--levels", "0"}, "--levels takes a number of levels from 1 on, not '0'"},
        {{"--levels", "5", "--frames", "60"},
         "--levels is a headless run of the full autoplay player: it takes no --replay, --frames, --screenshot or "
         "other --autoplay profile"},
        {{"--autoplay", "stand", "--levels", "5"},
         "--levels is a headless run of the full autoplay player: it takes no --replay, --frames, --screenshot or "
         "other --autoplay profile"},
        {{"--audio-out", "run.wav"}, "--audio-out writes a headless run's sound: give --headless (or --replay) with it"},
        {{"--replay", "run.log", "--seed", "3"},
         "--replay plays the recorded run as it was: it takes no --autoplay, --seed, --scene, --frames, --record, "
         "--break-fence, --screenshot, --level or --layout"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Parse(c.args, &error));
        EXPECT_EQ(error, c.message);
    }
}

// The help says what each autoplay mode does.
TEST(CommandLineFlags, HelpSaysWhatAutoplayDoes) {
    const std::string usage = CommandLine::Usage();
    const size_t at = usage.find("  --autoplay");
    ASSERT_NE(at, std::string::npos);
    const std::string entry = usage.substr(at, usage.find("  --seed") - at);
    EXPECT_NE(entry.find("idle      presses START and nothing more"), std::string::npos) << entry;
    EXPECT_NE(entry.find("status line every 10 s"), std::string::npos) << entry;
}

// Without --verbose the console leaves the game's informational lines out: the help has to say how to
// get them back.
TEST(CommandLineFlags, HelpListsVerbose) {
    EXPECT_NE(CommandLine::Usage().find("\n  --verbose "), std::string::npos) << CommandLine::Usage();
}
