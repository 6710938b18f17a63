#pragma once
// Where the game finds its data: the player's own files (preferences) and the read-only assets.

#include <filesystem>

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
};

}  // namespace fw
