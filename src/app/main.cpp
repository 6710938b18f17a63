// fencewright: the game. See --help for the flags.

#include <cstdio>
#include <string>
#include <vector>

#include "app/launcher/CommandLine.h"
#include "app/launcher/Launcher.h"

// Parses the arguments after the program name and returns RunGame's result as the exit code; a
// parse failure prints its reason to stderr and returns 2.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto line = CommandLine::Parse(args, error);
    if (!line) {
        std::fprintf(stderr, "fencewright: %s\n", error.c_str());
        return 2;
    }
    return RunGame(*line);
}
