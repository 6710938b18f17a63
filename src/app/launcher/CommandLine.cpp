#include "app/launcher/CommandLine.h"

#include <charconv>

namespace {

template <class N>
bool ParseNumber(const std::string& text, N& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine line;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        auto value = [&]() -> const std::string* {
            if (i + 1 >= args.size()) {
                error = flag + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        if (flag == "--help" || flag == "-h") {
            line.help = true;
        } else if (flag == "--headless") {
            line.headless = true;
        } else if (flag == "--autoplay") {
            line.autoplay = true;
        } else if (flag == "--scene") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            line.scene = *v;
        } else if (flag == "--frames") {
            const std::string* v = value();
            int n = 0;
            if (!v) return std::nullopt;
            if (!ParseNumber(*v, n) || n < 0) {
                error = "--frames takes a whole number of frames, not '" + *v + "'";
                return std::nullopt;
            }
            line.frames = n;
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
        } else if (flag == "--screenshot") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            line.screenshot = *v;
        } else {
            error = "unknown flag '" + flag + "' (see --help)";
            return std::nullopt;
        }
    }
    return line;
}

std::string CommandLine::Usage() {
    return "usage: fencewright [flags]\n"
           "  --scene NAME        the scene to play (assets/scenes/NAME.json or a built-in scene)\n"
           "  --headless          no window: frames of exactly 1/60 s, as fast as possible\n"
           "  --frames N          run N frames, then exit\n"
           "  --autoplay          press the start control once the scene is up; nothing more (the\n"
           "                      player then stands still until the level ends or the frames run out)\n"
           "  --seed S            the random seed (default 1)\n"
           "  --prefs FILE        the preference file (default: the user's data directory)\n"
           "  --validate FILE     check a scene, template or data file, print each problem, exit\n"
           "  --screenshot FILE   render the last frame offscreen and write it as a PNG\n"
           "  --help              this list\n";
}
