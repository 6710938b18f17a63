// Renderer::SaveScreenshot, apart from the rest so that stb_image_write's implementation (static to
// this file) compiles here alone.

#include "platform/render/Renderer.h"

#include <fstream>
#include <string>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "platform/log/Log.h"

namespace fw {

bool Renderer::SaveScreenshot(const std::filesystem::path& png) {
    const ScreenImage image = ReadScreen();
    if (image.rgba.empty()) {
        Log::Error("Screenshot {}: there is no GL context to read from", png.string());
        return false;
    }
    if (png.has_parent_path()) {
        std::error_code ignored;
        std::filesystem::create_directories(png.parent_path(), ignored);
    }
    // Encoded in memory and written here: stb's own file writer does not look at what fwrite returns,
    // so a full disk or a file that takes no bytes would pass for a screenshot.
    std::string bytes;
    const auto append = [](void* into, void* data, int size) {
        static_cast<std::string*>(into)->append(static_cast<const char*>(data), size_t(size));
    };
    if (!stbi_write_png_to_func(append, &bytes, image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        Log::Error("Screenshot {}: the image cannot be encoded as PNG", png.string());
        return false;
    }
    std::ofstream out(png, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.close();
    if (!out) {
        Log::Error("Screenshot {}: the file cannot be written", png.string());
        return false;
    }
    return true;
}

}  // namespace fw
