#pragma once
// The flags of the game's executable. Every flag is listed by --help.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay/AutoplayProfile.h"

struct CommandLine {
    std::string scene = "game";
    bool headless = false;
    AutoplayMode autoplay = AutoplayMode::Off;
    std::optional<int> frames;          // run this many frames of 1/60 s, then exit
    std::optional<unsigned> seed;
    std::optional<std::string> prefs;   // preference file
    std::optional<std::string> validate;
    std::optional<std::string> screenshot;
    std::optional<int> breakFence;      // after this frame, break the first whole fence segment
    std::optional<std::string> record;  // write the run's touch log here
    std::optional<std::string> replay;  // play this touch log back instead of taking input
    std::optional<std::string> audioOut;  // a headless run's whole mix, as a WAV file
    std::optional<int> levels;          // the soak: the autoplay player plays this many levels in a row
    std::optional<int> level;           // start at this level number (the stored "LEVELTEXT")
    std::optional<int> layout;          // start on this layout (the stored "LEVEL", from 0)
    bool verbose = false;               // the console shows the informational log lines too
    bool help = false;

    // Parses argv; on a bad flag returns nullopt and sets `error`.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
    static std::string Usage();
};
