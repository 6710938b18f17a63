// fencewright: the game. See --help for the flags.

#include <cstdio>
#include <string>
#include <vector>

#include "app/launcher/CommandLine.h"
#include "app/launcher/Launcher.h"
#include "platform/log/Log.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto line = CommandLine::Parse(args, error);
    if (!line) {
        std::fprintf(stderr, "fencewright: %s\n", error.c_str());
        return 2;
    }
    // The game's diagnostics would bury the status lines and the warnings of a run at the terminal.
    fw::Log::SetConsoleLevel(line->verbose ? fw::LogLevel::Info : fw::LogLevel::Warning);
    return RunGame(*line);
}
