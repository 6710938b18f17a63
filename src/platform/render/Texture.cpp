/*
 * Keeps the pixel buffer at exactly width * height * 4 bytes, whatever the caller passes in.
 */
#include "platform/render/Texture.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/render/RenderDevice.h"

namespace fw {

Texture::Texture(int32_t width, int32_t height, std::vector<uint8_t> rgba)
    : _width(std::max(width, 1)), _height(std::max(height, 1)), _pixels(std::move(rgba)) {
    // Uses the clamped sizes, so 0 x 0 with no bytes expects 4 and ends up magenta.
    const size_t expected = size_t(_width) * size_t(_height) * 4;
    if (_pixels.size() != expected) {
        Log::Error("Texture: {} x {} needs {} bytes of RGBA, got {}", _width, _height, expected, _pixels.size());
        _pixels.assign(expected, 255);
        // Zeroes green (bytes 1, 5, 9...), leaving each pixel 255, 0, 255, 255.
        for (size_t i = 1; i < expected; i += 4) _pixels[i] = 0;
    }
}

Texture::~Texture() { RenderDevice::ReleaseTexture(*this); }

}  // namespace fw
