#pragma once
// Who plays a run without a person. Each profile but Off is the autoplay player, held back in one way,
// so that a balance run can show what each skill is worth: a level that a player who never repairs
// still wins does not need repairs.

#include <cstdint>
#include <optional>
#include <string>

enum class AutoplayMode : int32_t {
    Off,       // a person plays
    Full,      // everything the game offers
    Idle,      // presses START, nothing more
    Stand,     // holds the finger for the opening walk, then never touches the screen again
    NoRepair,  // never takes spools for a repair and never walks into a gap to repair it
    NoMine,    // never stands at a deposit
    NoBuy,     // never steps onto a pad on purpose: no factory level, no capacity, no turret
    NoTurret,  // never buys or mans the turret
};

struct AutoplayProfile {
    AutoplayMode mode;
    const char* name;     // as --autoplay takes it
    const char* summary;  // as --help lists it
};

// Every profile but Off, in the order --help lists them.
inline constexpr AutoplayProfile AutoplayProfiles[] = {
    {AutoplayMode::Full, "full", "plays the level to win (the default)"},
    {AutoplayMode::Idle, "idle", "presses START and nothing more"},
    {AutoplayMode::Stand, "stand", "holds the finger for the opening walk, then never touches again"},
    {AutoplayMode::NoRepair, "norepair", "never takes spools for a repair nor walks into a gap"},
    {AutoplayMode::NoMine, "nomine", "never mines"},
    {AutoplayMode::NoBuy, "nobuy", "never steps onto a pad on purpose"},
    {AutoplayMode::NoTurret, "noturret", "never buys or mans the turret"},
};

inline std::optional<AutoplayMode> AutoplayModeNamed(const std::string& name) {
    for (const AutoplayProfile& profile : AutoplayProfiles)
        if (name == profile.name) return profile.mode;
    return std::nullopt;
}

inline const char* AutoplayModeName(AutoplayMode mode) {
    for (const AutoplayProfile& profile : AutoplayProfiles)
        if (mode == profile.mode) return profile.name;
    return "off";
}
