#pragma once
// Reading asset JSON without trusting it: size and nesting are checked before the parser runs, so a
// huge or deeply nested file is refused instead of exhausting memory or the stack, and a syntax error
// names its line and column.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/assets/AssetProblem.h"
#include "platform/object/TypeRegistry.h"

namespace fw {

inline constexpr size_t MaxAssetFileBytes = 16 * 1024 * 1024;
inline constexpr int MaxJsonDepth = 64;

// The document, or nothing after adding the problem (with `file` as its file name).
std::optional<Json> ParseAssetJson(std::string_view text, const std::string& file, AssetProblems& problems);
std::optional<Json> ReadAssetJson(const std::filesystem::path& path, const std::string& file, AssetProblems& problems);

}  // namespace fw
