#pragma once
// An RGBA image for the overlay's 2D quads (UI sprites, the glyph atlas of the text). The pixels stay
// on the CPU; the renderer uploads them the first time the texture is drawn, and again after a new GL
// context, so a texture can be made before any window exists (and in tests that have none).
//
// Pixels are 8-bit RGBA, rows from the top of the image down (the order of image files and of
// the glyph atlases). Texture coordinates put (0, 0) at the bottom-left of the image and (1, 1) at
// its top-right, like the overlay's pixel coordinates, so a quad with the default coordinates shows the
// image upright. Sampling is bilinear and clamped at the edges.

#include <cstdint>
#include <vector>

namespace fw {

class Texture {
public:
    // `rgba` holds width * height * 4 bytes; a wrong size gives an opaque magenta texture of that size
    // (and a logged error), which shows where the mistake is.
    Texture(int32_t width, int32_t height, std::vector<uint8_t> rgba);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int32_t width() const { return _width; }
    int32_t height() const { return _height; }
    const std::vector<uint8_t>& pixels() const { return _pixels; }

private:
    friend class RenderDevice;

    int32_t _width;
    int32_t _height;
    std::vector<uint8_t> _pixels;
    // The GL name, valid only in the context of `_contextEpoch` (the renderer's count of contexts).
    mutable uint32_t _glName = 0;
    mutable uint64_t _contextEpoch = 0;
};

}  // namespace fw
