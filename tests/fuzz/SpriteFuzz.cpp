// Sprite images: arbitrary bytes as an image file of the asset folder, decoded as a sprite is.

#include <cstdio>

#include "FuzzSupport.h"
#include "platform/render/Texture.h"
#include "platform/render/Sprites.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fw::fuzz::SilenceLog();
    fw::fuzz::EmptyScratchDir();
    const std::filesystem::path file = fw::fuzz::ScratchDir() / "sprite.png";
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return 0;
    std::fwrite(data, 1, size, out);
    std::fclose(out);
    std::string why;
    (void)fw::Sprites::Read(file, why);
    return 0;
}
