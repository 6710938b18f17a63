#include "platform/render/Sprites.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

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

std::unique_ptr<Texture> ReadLogged(const std::string& path) {
    const std::filesystem::path file = Paths::AssetsDir() / path;
    std::string why;
    std::unique_ptr<Texture> texture = Sprites::Read(file, why);
    if (!texture)
        Log::Error("Sprite \"{}\" cannot be read from {} ({}); showing its colour instead", path, file.string(), why);
    return texture;
}

// Built-in sprites are drawn at this size; bilinear sampling keeps their edges soft when scaled.
constexpr int32_t BuiltInSize = 128;

// Coverage of a pixel by a shape given its signed distance (pixels, negative inside): a one-pixel ramp.
float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

using Shape = float (*)(float x, float y);  // signed distance from the pixel centre (x, y), pixels

float CircleDistance(float x, float y) {
    const float r = 0.5f * BuiltInSize;
    return std::hypot(x - r, y - r) - (r - 1.0f);
}

float RingDistance(float x, float y) {
    const float r = 0.5f * BuiltInSize - 1.0f;
    const float halfWidth = 0.05f * r;
    return std::abs(std::hypot(x - 0.5f * BuiltInSize, y - 0.5f * BuiltInSize) - (r - halfWidth)) - halfWidth;
}

// The corners' radius is the half size, less a texel so that the middle row and column are fully
// inside: a Sliced image stretches them.
float RoundedDistance(float x, float y) {
    const float half = 0.5f * BuiltInSize;
    const float radius = half - 2.0f;
    const float dx = std::max(std::abs(x - half) - (half - 1.0f - radius), 0.0f);
    const float dy = std::max(std::abs(y - half) - (half - 1.0f - radius), 0.0f);
    return std::hypot(dx, dy) - radius;
}

struct BuiltIn {
    const char* name;
    Shape shape;
};
constexpr BuiltIn BuiltIns[] = {{"circle", CircleDistance}, {"ring", RingDistance}, {"rounded", RoundedDistance}};

std::unique_ptr<Texture> Draw(Shape shape) {
    std::vector<uint8_t> rgba(size_t(BuiltInSize) * BuiltInSize * 4, 255);
    for (int32_t y = 0; y < BuiltInSize; ++y)
        for (int32_t x = 0; x < BuiltInSize; ++x)
            rgba[(size_t(y) * BuiltInSize + size_t(x)) * 4 + 3] =
                uint8_t(std::lround(255.0f * Coverage(shape(float(x) + 0.5f, float(y) + 0.5f))));
    return std::make_unique<Texture>(BuiltInSize, BuiltInSize, std::move(rgba));
}

const BuiltIn* FindBuiltIn(const std::string& name) {
    for (const BuiltIn& b : BuiltIns)
        if (name == b.name) return &b;
    return nullptr;
}

}  // namespace

bool Sprites::IsBuiltIn(const std::string& name) { return FindBuiltIn(name) != nullptr; }

std::string Sprites::BuiltInNames() {
    std::string names;
    for (const BuiltIn& b : BuiltIns) names += (names.empty() ? "" : ", ") + std::string(b.name);
    return names;
}

// The size is looked at before the pixels are: a damaged or hostile header may claim any size, and the
// decoder would allocate it.
std::unique_ptr<Texture> Sprites::Read(const std::filesystem::path& file, std::string& why) {
    why = Paths::WhyNotAFile(file);
    if (!why.empty()) return nullptr;
    std::error_code error;
    if (std::filesystem::file_size(file, error) > MaxFileBytes) {
        why = fmt::format("larger than {} MB", MaxFileBytes >> 20);
        return nullptr;
    }
    int width = 0, height = 0, channels = 0;
    if (!stbi_info(file.c_str(), &width, &height, &channels)) {
        why = stbi_failure_reason();
        return nullptr;
    }
    if (width > MaxSide || height > MaxSide) {
        why = fmt::format("{} x {} pixels, more than {} a side", width, height, MaxSide);
        return nullptr;
    }
    stbi_uc* pixels = stbi_load(file.c_str(), &width, &height, &channels, 4);
    if (!pixels) {
        why = stbi_failure_reason();
        return nullptr;
    }
    std::vector<uint8_t> rgba(pixels, pixels + size_t(width) * size_t(height) * 4);
    stbi_image_free(pixels);
    return std::make_unique<Texture>(width, height, std::move(rgba));
}

const Texture* Sprites::Load(const std::string& path) {
    Cache& textures = cache();
    auto found = textures.find(path);
    if (found == textures.end()) {
        const BuiltIn* builtIn = FindBuiltIn(path);
        found = textures.emplace(path, builtIn ? Draw(builtIn->shape) : ReadLogged(path)).first;
    }
    return found->second.get();
}

}  // namespace fw
