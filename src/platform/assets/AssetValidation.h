#pragma once
// Checking a scene, template or data-asset file the way loading it would, without keeping anything:
// what the app's --validate flag prints, one problem per line (or "ok").
//
// The kind of file is its top-level "kind" ("scene", "template", "data"), or else the folder it is in
// (scenes/, templates/, data/). Paths inside it are taken relative to the folder above that one, so a
// copy of the asset folder elsewhere validates on its own.

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/assets/AssetProblem.h"

namespace fw {

AssetProblems ValidateAssetFile(const std::filesystem::path& file);
// The same for text in memory, named `file` (relative to `root`) in problems.
AssetProblems ValidateAssetText(std::string_view text, const std::string& file, const std::filesystem::path& root);

}  // namespace fw
