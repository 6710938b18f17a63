// Data-asset files, checked as loading checks them, against the shipped asset folder. A text without
// "kind" is taken as a data asset.

#include "FuzzSupport.h"
#include "platform/assets/AssetValidation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fw::fuzz::SilenceLog();
    fw::ValidateAssetText(fw::fuzz::Text(data, size), "data/fuzz.json", FW_ASSETS_DIR);
    return 0;
}
