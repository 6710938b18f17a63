#pragma once
// Where the game finds its data: the player's own files (preferences) and the read-only assets.

#include <filesystem>
#include <string>

namespace fw {

class Paths {
public:
    // $XDG_DATA_HOME/fencewright, else ~/.local/share/fencewright; created when missing. When it cannot
    // be created a warning is logged and the path is still returned: whoever writes there then reports
    // its own failure and carries on.
    static std::filesystem::path UserDataDir();

    // $FW_ASSETS when set, else the assets/ beside the installed executable (<exe dir>/../assets), else
    // the source tree's assets/ (a developer running from a build directory).
    static std::filesystem::path AssetsDir();

    // Why `path` is no file to read, in words for a message: "no such file", "a folder, not a file",
    // "a device, not a file", "a pipe, not a file", ...; empty for a regular file (links followed). It
    // opens nothing, so a pipe is named without waiting for a writer.
    static std::string WhyNotAFile(const std::filesystem::path& path);
};

}  // namespace fw
