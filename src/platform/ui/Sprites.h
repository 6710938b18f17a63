#pragma once
// PNG sprites (any format stb_image reads) from the asset folder, loaded on first use and kept for the
// rest of the run: a sprite is shared by every image that shows it. Main thread only.

#include <string>

namespace fw {

class Texture;

class Sprites {
public:
    // The texture of `path` (relative to Paths::AssetsDir()), or nullptr when it cannot be read; that
    // is logged once per path, and the image then shows its plain colour.
    static const Texture* Load(const std::string& path);
};

}  // namespace fw
