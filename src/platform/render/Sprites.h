#pragma once
// PNG sprites (any format stb_image reads) from the asset folder, loaded on first use and kept for the
// rest of the run: a sprite is shared by every image that shows it. Main thread only.
//
// Built-in sprites, drawn in code, white with antialiased edges (an image's colour tints them):
//   "circle"   a filled disc
//   "ring"     a circle's outline, a tenth of its radius thick
//   "rounded"  a square with fully rounded corners: drawn Sliced (Image.h) it is a rounded rectangle
//              of any size, a pill when its corners meet

#include <string>

namespace fw {

class Texture;

class Sprites {
public:
    // The texture of `path` (relative to Paths::AssetsDir()), or nullptr when it cannot be read; that
    // is logged once per path, and the image then shows its plain colour.
    static const Texture* Load(const std::string& path);

    static bool IsBuiltIn(const std::string& name);
    static std::string BuiltInNames();  // "circle, ring, rounded", for messages
};

}  // namespace fw
