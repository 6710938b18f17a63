#pragma once
// Hears the asset files as the loader reads them from disk (scenes, templates, data assets, animation
// controllers): each file's path in the asset folder and a hash of its bytes, so that a touch log can
// keep which files its run was played on. A file the database has cached is not read again, so it is
// heard once per run. One listener at a time, none by default.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace fw {

class AssetReads {
public:
    using Listener = std::function<void(const std::string& file, uint64_t contentHash)>;

    // Replaces the listener; an empty one hears nothing.
    static void SetListener(Listener listener);
    // For the loader: `bytes` of `file` were read.
    static void Heard(const std::string& file, std::string_view bytes);
};

}  // namespace fw
