#include "platform/ui/Sprites.h"

#include <memory>
#include <unordered_map>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "platform/files/Paths.h"
#include "platform/log/Log.h"
#include "platform/render/Texture.h"

namespace fw {
namespace {

// Failed loads stay in the map as nullptr, so a missing sprite is reported once, not every frame.
using Cache = std::unordered_map<std::string, std::unique_ptr<Texture>>;

Cache& cache() {
    // Never destroyed: textures outlive every image, and at exit no GL work is wanted.
    static Cache* textures = new Cache;
    return *textures;
}

std::unique_ptr<Texture> Read(const std::string& path) {
    const std::string file = (Paths::AssetsDir() / path).string();
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load(file.c_str(), &width, &height, &channels, 4);
    if (!pixels) {
        Log::Error("Sprite \"{}\" cannot be read from {} ({}); showing its colour instead", path, file,
                   stbi_failure_reason());
        return nullptr;
    }
    std::vector<uint8_t> rgba(pixels, pixels + size_t(width) * size_t(height) * 4);
    stbi_image_free(pixels);
    return std::make_unique<Texture>(width, height, std::move(rgba));
}

}  // namespace

const Texture* Sprites::Load(const std::string& path) {
    Cache& textures = cache();
    auto found = textures.find(path);
    if (found == textures.end()) found = textures.emplace(path, Read(path)).first;
    return found->second.get();
}

}  // namespace fw
