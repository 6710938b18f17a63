// Renderer::SaveScreenshot, apart from the rest so that stb_image_write's implementation (static to
// this file) compiles here alone.

#include "platform/render/Renderer.h"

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
    if (!stbi_write_png(png.string().c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        Log::Error("Screenshot {}: the file cannot be written", png.string());
        return false;
    }
    return true;
}

}  // namespace fw
