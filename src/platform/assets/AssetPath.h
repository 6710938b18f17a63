#pragma once
// Paths written in asset files are relative to the asset folder ("templates/ore.json") and must stay
// inside it: absolute paths, ".." that climbs out and symbolic links that lead out are refused.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace fw {

struct AssetPath {
    std::string key;                 // normalised, relative to the root, '/'-separated: the cache key
    std::filesystem::path absolute;  // where the file is (or would be)
};

// The path inside `root`, or nothing with the reason in `why`.
std::optional<AssetPath> ResolveAssetPath(const std::filesystem::path& root, std::string_view written, std::string& why);

}  // namespace fw
