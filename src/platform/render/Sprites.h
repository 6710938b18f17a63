#pragma once
// PNG sprites from the asset folder, loaded on first use and kept for the
// rest of the run: a sprite is shared by every image that shows it. Main thread only.
//
// Built-in sprites, drawn in code, white with antialiased edges (an image's colour tints them):
//   "circle"   a filled disc
//   "ring"     a circle's outline, a tenth of its radius thick
//   "rounded"  a square with fully rounded corners: drawn Sliced (Image.h) it is a rounded rectangle
//              of any size, a pill when its corners meet

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace fw {

class Texture;

class Sprites {
public:
    // The texture of `path` (relative to Paths::AssetsDir()), or nullptr when it cannot be read; that
    // is logged once per path, and the image then shows its plain colour.
    static const Texture* Load(const std::string& path);
    // One image file as a texture, uncached; nullptr with `why` when it is not an image this game shows.
    static std::unique_ptr<Texture> Read(const std::filesystem::path& file, std::string& why);
    // Larger than any sprite of a phone's screen: a file beyond either is refused before it is decoded.
    // (The decoder's buffers are held to what an image of MaxSide needs, in StbImage.cpp.)
    static constexpr int32_t MaxSide = 4096;
    static constexpr uintmax_t MaxFileBytes = uintmax_t(32) << 20;

    static bool IsBuiltIn(const std::string& name);
    static std::string BuiltInNames();  // "circle, ring, rounded", for messages
};

}  // namespace fw
