#pragma once
// The flags of the game's executable. Every flag is listed by --help.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Who plays a run without a person: nobody, the full autoplay player, or one that presses START only.
enum class AutoplayMode : int32_t { Off, Full, Idle };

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
    std::optional<int> levels;          // the soak: the autoplay player plays this many levels in a row
    bool help = false;

    // Parses argv; on a bad flag returns nullopt and sets `error`.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
    static std::string Usage();
};
