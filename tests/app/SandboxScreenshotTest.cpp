#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "SandboxFixture.h"
#include "core/GameManager.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/Requirement.h"

namespace {

using PixelTest = std::function<bool(glm::u8vec4)>;

// A pixel shows a surface of `base` colour when it has that colour's hue and saturation (the direction
// of its RGB vector) at a brightness that light and shade can give it; no golden image, so a change of
// the light or of the shadows does not break the test.
PixelTest Shows(const glm::vec4& base) {
    const glm::vec3 expected(base);
    return [expected](glm::u8vec4 p) {
        const glm::vec3 seen = glm::vec3(p) / 255.0f;
        const float seenLength = glm::length(seen);
        if (seenLength < 1e-3f) return false;
        const float similarity = glm::dot(seen, expected) / (seenLength * glm::length(expected));
        const float brightness = seenLength / glm::length(expected);
        return similarity > 0.98f && brightness > 0.45f && brightness < 1.4f;
    };
}

// Glyphs of white text (antialiased edges aside).
bool White(glm::u8vec4 p) { return std::min({p.x, p.y, p.z}) > 230; }

// The share of a screen rectangle's pixels (pixels, origin bottom-left) that pass `test`.
float Share(const fw::ScreenImage& image, const ScreenRect& rect, const PixelTest& test) {
    const int32_t x0 = std::max(0, int32_t(std::ceil(rect.min.x)));
    const int32_t x1 = std::min(image.width, int32_t(std::floor(rect.max.x)));
    const int32_t y0 = std::max(0, int32_t(std::ceil(rect.min.y)));
    const int32_t y1 = std::min(image.height, int32_t(std::floor(rect.max.y)));
    int32_t passed = 0, total = 0;
    for (int32_t y = y0; y < y1; ++y)
        for (int32_t x = x0; x < x1; ++x) {
            ++total;
            if (test(image.Pixel(x, image.height - 1 - y))) ++passed;
        }
    return total > 0 ? float(passed) / float(total) : 0.0f;
}

ScreenRect Around(glm::vec2 centre, float halfSize) { return {centre - halfSize, centre + halfSize}; }

ScreenRect Shifted(const ScreenRect& rect, glm::vec2 by) { return {rect.min + by, rect.max + by}; }

class SandboxScreenshot : public OffscreenFixture {
protected:
    void SetUp() override {
        OffscreenFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(LoadSandbox());
    }

    glm::vec4 ColourOf(const std::string& path) { return Object(path).GetComponent<fw::MeshRenderer>()->color; }
    glm::vec4 ImageColourOf(const std::string& path) { return Object(path).GetComponent<fw::Image>()->color; }
};

TEST_F(SandboxScreenshot, ShowsTheGroundTheCharacterAndTheStartScreenWhereTheyAre) {
    const fw::ScreenImage image = Play(30);
    ASSERT_EQ(image.width, 540);
    ASSERT_EQ(image.height, 960);

    // The ground fills the lower middle of the view, between the character and the start control.
    const PixelTest ground = Shows(ColourOf("Ground"));
    EXPECT_GT(Share(image, {{60.0f, 260.0f}, {480.0f, 380.0f}}, ground), 0.9f);

    // The character's body where the camera projects it, over the ground.
    const fw::Camera& camera = *fw::Camera::main();
    const glm::vec3 body = camera.WorldToScreenPoint(Object("Character").transform().position() + glm::vec3(0, 1.1f, 0));
    ASSERT_GT(body.z, 0.0f);
    EXPECT_GT(Share(image, Around(body, 8.0f), Shows(ColourOf("Character/Body/Torso"))), 0.9f);
    EXPECT_LT(Share(image, Around(body, 8.0f), ground), 0.05f);

    // The start control: its colour over its rectangle, its white label inside it, the ground below it.
    const ScreenRect button = RectOnScreen("Canvas/StartPanel/StartButton");
    const PixelTest orange = Shows(ImageColourOf("Canvas/StartPanel/StartButton"));
    EXPECT_GT(Share(image, button, orange), 0.6f);
    const float label = Share(image, button, White);
    EXPECT_GT(label, 0.02f);
    EXPECT_LT(label, 0.4f);
    EXPECT_GT(Share(image, Shifted(button, {0.0f, -button.size().y - 10.0f}), ground), 0.9f);
    EXPECT_LT(Share(image, Shifted(button, {0.0f, -button.size().y - 10.0f}), orange), 0.01f);

    // The title's white letters in its rectangle and nowhere below it.
    const ScreenRect title = RectOnScreen("Canvas/StartPanel/Title");
    EXPECT_GT(Share(image, title, White), 0.05f);
    EXPECT_LT(Share(image, Shifted(title, {0.0f, -title.size().y}), White), 0.005f);
}

TEST_F(SandboxScreenshot, AfterTheStartTheLevelBadgeTakesTheStartScreensPlace) {
    Play(2);
    const ScreenRect button = RectOnScreen("Canvas/StartPanel/StartButton");
    const PixelTest orange = Shows(ImageColourOf("Canvas/StartPanel/StartButton"));
    GameManager::Instance()->StartGame();
    const fw::ScreenImage image = Play(1);

    const std::string badge = "Canvas/MainPanel/LevelBadge";
    const PixelTest yellow = Shows(Object(badge + "/LevelText").GetComponent<fw::Text>()->color);
    // The stored level number in yellow beside the white "LEVEL", each in its own rectangle.
    const ScreenRect number = RectOnScreen(badge + "/LevelText");
    const ScreenRect word = RectOnScreen(badge + "/LevelLabel");
    EXPECT_GT(Share(image, number, yellow), 0.01f);
    EXPECT_LT(Share(image, number, White), 0.002f);
    EXPECT_GT(Share(image, word, White), 0.02f);
    EXPECT_LT(Share(image, word, yellow), 0.002f);
    EXPECT_LT(Share(image, button, orange), 0.01f);
}

}  // namespace
