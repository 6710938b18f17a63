// Each shipped scene, played as `fencewright --scene NAME --headless --autoplay --frames 12` plays it,
// compared with its stored screenshot in docs/screenshots (the pictures docs/look.md shows), so a
// change that breaks the look is seen. Small differences between GL drivers pass; a moved prop, a
// changed colour or a missing HUD plate does not.
//
// On a failure the test writes the screen it saw and a difference image next to each other in the test
// temporary folder and prints a coarse map of where they differ. After an intended change of the look,
// FW_UPDATE_SCREENSHOTS=1 writes the new screens as the stored ones.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#include <stb/stb_image.h>

#include "SandboxFixture.h"
#include "app/autoplay/AutoplayPlayer.h"
#include "platform/object/Scene.h"
#include "platform/render/Renderer.h"
#include "platform/time/Random.h"

namespace {

constexpr int32_t PlayedFrames = 12;
// A pixel differs when a channel is off by more than this (of 255): antialiasing and the drivers'
// rounding stay below it.
constexpr int ChannelTolerance = 40;
// The share of differing pixels a screen may have and still pass.
constexpr float DifferingShare = 0.004f;
// The printed map: one character per cell of this many pixels.
constexpr int32_t CellWidth = 12, CellHeight = 24;

std::filesystem::path StoredScreenshot(const std::string& scene) {
    return std::filesystem::path(FW_TEST_DIR) / ".." / "docs" / "screenshots" / (scene + ".png");
}

bool WritePng(const std::filesystem::path& path, const fw::ScreenImage& image) {
    std::filesystem::create_directories(path.parent_path());
    return stbi_write_png(path.string().c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4) != 0;
}

fw::ScreenImage ReadPng(const std::filesystem::path& path) {
    fw::ScreenImage image;
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load(path.string().c_str(), &width, &height, &channels, 4);
    if (!pixels) return image;
    image.width = width;
    image.height = height;
    image.rgba.assign(pixels, pixels + size_t(width) * size_t(height) * 4);
    stbi_image_free(pixels);
    return image;
}

struct Comparison {
    float differingShare = 0.0f;
    fw::ScreenImage difference;  // the stored screen dimmed, differing pixels in red
    std::string map;             // '#' where a cell differs, '.' where it does not
};

Comparison Compare(const fw::ScreenImage& seen, const fw::ScreenImage& stored) {
    Comparison c;
    c.difference = stored;
    const int32_t columns = (seen.width + CellWidth - 1) / CellWidth;
    const int32_t rows = (seen.height + CellHeight - 1) / CellHeight;
    std::vector<int32_t> cells(size_t(columns) * size_t(rows), 0);
    int64_t differing = 0;
    for (int32_t y = 0; y < seen.height; ++y)
        for (int32_t x = 0; x < seen.width; ++x) {
            const glm::ivec4 a(seen.Pixel(x, y)), b(stored.Pixel(x, y));
            const glm::ivec4 d = glm::abs(a - b);
            const bool differs = std::max({d.x, d.y, d.z}) > ChannelTolerance;
            uint8_t* out = &c.difference.rgba[(size_t(y) * size_t(seen.width) + size_t(x)) * 4];
            for (int i = 0; i < 3; ++i) out[i] = uint8_t(out[i] / 3);
            if (differs) {
                ++differing;
                ++cells[size_t(y / CellHeight) * size_t(columns) + size_t(x / CellWidth)];
                out[0] = 255;
                out[1] = out[2] = 0;
            }
        }
    c.differingShare = float(differing) / float(int64_t(seen.width) * seen.height);
    std::ostringstream map;
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t column = 0; column < columns; ++column)
            map << (cells[size_t(row) * size_t(columns) + size_t(column)] * 20 > CellWidth * CellHeight ? '#' : '.');
        map << '\n';
    }
    c.map = map.str();
    return c;
}

class SceneScreenshot : public OffscreenFixture, public ::testing::WithParamInterface<std::string> {
protected:
    // The launcher's order: the seed, the scene, then the window loop with the autoplay player.
    fw::ScreenImage PlayScene(const std::string& scene) {
        fw::Random::InitState(1);
        EXPECT_TRUE(fw::SceneManager::LoadSceneNow(scene));
        AutoplayPlayer autoplay(AutoplayMode::Idle, 1);  // presses START, as a player who looks first
        return Play(PlayedFrames, [&autoplay] { autoplay.AfterFrame(); });
    }
};

TEST_P(SceneScreenshot, LooksAsItsStoredScreenshot) {
    const std::string scene = GetParam();
    const fw::ScreenImage seen = PlayScene(scene);
    ASSERT_FALSE(seen.rgba.empty());
    const std::filesystem::path stored = StoredScreenshot(scene);
    if (std::getenv("FW_UPDATE_SCREENSHOTS")) {
        ASSERT_TRUE(WritePng(stored, seen));
        GTEST_SKIP() << "wrote " << stored.lexically_normal();
    }
    const fw::ScreenImage reference = ReadPng(stored);
    ASSERT_FALSE(reference.rgba.empty()) << "no stored screenshot " << stored.lexically_normal()
                                         << " (FW_UPDATE_SCREENSHOTS=1 writes it)";
    ASSERT_EQ(seen.width, reference.width);
    ASSERT_EQ(seen.height, reference.height);

    const Comparison c = Compare(seen, reference);
    if (c.differingShare > DifferingShare) {
        const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "fw-screenshots";
        WritePng(dir / (scene + "-seen.png"), seen);
        WritePng(dir / (scene + "-difference.png"), c.difference);
        ADD_FAILURE() << scene << ": " << c.differingShare * 100.0f << " % of the pixels differ from "
                      << stored.lexically_normal() << " (at most " << DifferingShare * 100.0f << " % may)\n"
                      << "seen: " << (dir / (scene + "-seen.png")).string() << "\n"
                      << "difference (red): " << (dir / (scene + "-difference.png")).string() << "\n"
                      << "where ('#': differs):\n"
                      << c.map;
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, SceneScreenshot, ::testing::Values("game", "production", "runner", "sandbox"),
                         [](const auto& info) { return info.param; });

}  // namespace
