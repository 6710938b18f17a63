// Scene files, checked as loading checks them, against the shipped asset folder (so that references
// to real templates and data assets are followed too). A text without "kind" is taken as a scene.

#include "FuzzSupport.h"
#include "platform/assets/AssetValidation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fw::fuzz::SilenceLog();
    fw::ValidateAssetText(fw::fuzz::Text(data, size), "scenes/fuzz.json", FW_ASSETS_DIR);
    return 0;
}
