#include "app/launcher/CommandLine.h"

#include <charconv>
#include <iterator>

#include <fmt/format.h>

namespace {

template <class N>
bool ParseNumber(const std::string& text, N& out) {
    // The number must fill the whole text: "12x" stops before the x and fails, and so do an empty
    // text, a number out of N's range and a minus sign when N is unsigned.
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// The flags that take a count.
struct CountFlag {
    const char* flag;
    int least;
    const char* takes;
    std::optional<int> CommandLine::*field;
};

constexpr CountFlag CountFlags[] = {
    {"--frames", 0, "a whole number of frames", &CommandLine::frames},
    {"--levels", 1, "a number of levels from 1 on", &CommandLine::levels},
    {"--break-fence", 1, "a frame number from 1 on", &CommandLine::breakFence},
    {"--level", 1, "a level number from 1 on", &CommandLine::level},
    {"--layout", 0, "a layout index from 0 on", &CommandLine::layout},
};

const CountFlag* CountFlagNamed(const std::string& flag) {
    for (const CountFlag& count : CountFlags)
        if (flag == count.flag) return &count;
    return nullptr;
}

// "'full', 'idle', ... or 'noturret'".
std::string ProfileNames() {
    std::string names;
    const size_t count = std::size(AutoplayProfiles);
    for (size_t i = 0; i < count; ++i) {
        if (i > 0) names += i + 1 == count ? " or " : ", ";
        names += std::string("'") + AutoplayProfiles[i].name + "'";
    }
    return names;
}

}  // namespace

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine line;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // An empty value names nothing: no file, no scene (an empty --prefs would be a temporary store).
        auto value = [&]() -> const std::string* {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = flag + (i + 1 >= args.size() ? " needs a value" : " needs a value, not an empty one");
                return nullptr;
            }
            return &args[++i];
        };
        if (flag == "--help" || flag == "-h") {
            line.help = true;
        } else if (flag == "--headless") {
            line.headless = true;
        } else if (flag == "--verbose") {
            line.verbose = true;
        } else if (flag == "--autoplay") {
            line.autoplay = AutoplayMode::Full;
            // An optional mode: a following word that is not a flag.
            if (i + 1 < args.size() && !args[i + 1].starts_with("-")) {
                const std::string& name = args[++i];
                const std::optional<AutoplayMode> mode = AutoplayModeNamed(name);
                if (!mode) {
                    error = "--autoplay takes " + ProfileNames() + ", not '" + name + "'";
                    return std::nullopt;
                }
                line.autoplay = *mode;
            }
        } else if (flag == "--record" || flag == "--replay") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            (flag == "--record" ? line.record : line.replay) = *v;
        } else if (flag == "--scene") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            line.scene = *v;
        } else if (const CountFlag* count = CountFlagNamed(flag)) {
            const std::string* v = value();
            if (!v) return std::nullopt;
            int n = 0;
            if (!ParseNumber(*v, n) || n < count->least) {
                error = flag + " takes " + count->takes + ", not '" + *v + "'";
                return std::nullopt;
            }
            line.*count->field = n;
        } else if (flag == "--seed") {
            const std::string* v = value();
            unsigned s = 0;
            if (!v) return std::nullopt;
            if (!ParseNumber(*v, s)) {
                error = "--seed takes a whole number, not '" + *v + "'";
                return std::nullopt;
            }
            line.seed = s;
        } else if (flag == "--prefs") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            line.prefs = *v;
        } else if (flag == "--validate") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            line.validate = *v;
        } else if (flag == "--audio-out") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            line.audioOut = *v;
        } else if (flag == "--screenshot") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            line.screenshot = *v;
        } else {
            error = "unknown flag '" + flag + "' (see --help)";
            return std::nullopt;
        }
    }
    // A replay is the recorded run: its seed, scene, store and every touch come from the file.
    if (line.replay && (line.autoplay != AutoplayMode::Off || line.seed || line.frames || line.record ||
                        line.breakFence || line.scene != "game" || line.screenshot || line.level || line.layout)) {
        error = "--replay plays the recorded run as it was: it takes no --autoplay, --seed, --scene, --frames, "
                "--record, --break-fence, --screenshot, --level or --layout";
        return std::nullopt;
    }
    if (line.screenshot && line.frames == 0) {
        error = "--screenshot renders the last frame of the run: it takes no --frames 0";
        return std::nullopt;
    }
    // In a window the device plays the sound; the file is a headless run's (or a replay's, which is one).
    if (line.audioOut && !line.headless && !line.replay) {
        error = "--audio-out writes a headless run's sound: give --headless (or --replay) with it";
        return std::nullopt;
    }
    // The soak is the full autoplay player's run, headless, ended by its levels rather than by frames.
    if (line.levels) {
        if (line.replay || line.frames || line.screenshot ||
            (line.autoplay != AutoplayMode::Off && line.autoplay != AutoplayMode::Full)) {
            error = "--levels is a headless run of the full autoplay player: it takes no --replay, --frames, "
                    "--screenshot or other --autoplay profile";
            return std::nullopt;
        }
        line.headless = true;
        line.autoplay = AutoplayMode::Full;
    }
    return line;
}

std::string CommandLine::Usage() {
    std::string profiles;
    for (const AutoplayProfile& profile : AutoplayProfiles)
        profiles += fmt::format("                        {:<9} {}\n", profile.name, profile.summary);
    return "usage: fencewright [flags]\n"
           "  --scene NAME        the scene to play (assets/scenes/NAME.json or a built-in scene)\n"
           "  --headless          no window: frames of exactly 1/60 s, as fast as possible\n"
           "  --frames N          run N frames, then exit\n"
           "  --autoplay [P]      play without a person, through the touch screen only, as profile P:\n"
           + profiles +
           "                      A headless run prints a status line every 10 s of play and the result\n"
           "  --seed S            the random seed (default 1)\n"
           "  --prefs FILE        the preference file (default: the user's data directory)\n"
           "  --validate FILE     check a scene, template or data file, print each problem, exit\n"
           "  --screenshot FILE   render the last frame offscreen and write it as a PNG\n"
           "  --audio-out FILE    write a headless run's whole sound mix as a WAV file (48 kHz stereo, 16-bit)\n"
           "  --break-fence N     debug: press the B key after frame N, which breaks the first whole fence\n"
           "                      segment (in a window, B does it at any time), so a repair can be tried\n"
           "  --level N           start at level number N (stored as \"LEVELTEXT\" before the scene loads)\n"
           "  --layout L          start on layout L, from 0 (stored as \"LEVEL\" before the scene loads)\n"
           "  --record FILE       write the run's touch log (seed, scene, store, every frame and touch, the\n"
           "                      build, the asset files read and the end's scene hash)\n"
           "  --replay FILE       play a touch log back headless, frame for frame, and check that it ends in\n"
           "                      the recorded scene hash (exit code 3 when it does not)\n"
           "  --levels N          the soak: headless, the full autoplay player plays N levels in a row (the\n"
           "                      next one after a win, a retry after a loss); one line per level with the\n"
           "                      memory and the counts of objects, tweens, delayed calls and routines as\n"
           "                      it starts, then a verdict on whether they stay flat (non-zero if not)\n"
           "  --verbose           also show the game's informational log lines (\"GAME START\", the turret's\n"
           "                      hits, ...) on stderr; warnings and errors always show\n"
           "  --help              this list\n";
}
