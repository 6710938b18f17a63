// Feeds arbitrary bytes to the asset reader as a scene, a template and a data asset, against the
// example asset folder (so that references to real templates and assets are followed too). Any
// crash, hang or sanitizer report is a bug: bad input must only ever give problems.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "platform/assets/AssetValidation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path root = std::filesystem::path(FW_SOURCE_DIR) / "tests" / "platform" / "assets" / "examples";
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The name picks the kind when the text has no "kind" of its own.
    fw::ValidateAssetText(text, "scenes/fuzz.json", root);
    fw::ValidateAssetText(text, "templates/fuzz.json", root);
    fw::ValidateAssetText(text, "data/fuzz.json", root);
    return 0;
}
