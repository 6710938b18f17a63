// The command line: arbitrary bytes as the program's arguments, one per NUL-separated piece.

#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "app/launcher/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fw::fuzz::SilenceLog();
    std::vector<std::string> args;
    std::string piece;
    for (char c : fw::fuzz::Text(data, size)) {
        if (c != '\0') {
            piece += c;
            continue;
        }
        args.push_back(std::move(piece));
        piece.clear();
    }
    args.push_back(std::move(piece));
    std::string error;
    (void)CommandLine::Parse(args, error);
    return 0;
}
