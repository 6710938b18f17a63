/*
 * Draws UI canvases into a hidden window, reads the finished frame back and checks the colour of
 * chosen pixels. Each test builds its objects first, then runs one frame through Draw and samples
 * the returned image through At, so a change made after Draw would not show in the checks. The
 * 1080 x 1920 canvas fills a 540 x 960 screen, so a canvas unit is half a pixel; the sampled
 * coordinates follow from that.
 */
#include <gtest/gtest.h>

#include "platform/app/Window.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"
#include "UIFixture.h"
#include "support/Requirement.h"

namespace {

// Opens an offscreen window with a GL context; skipped where none can be made.
class CanvasDrawing : public UIFixture {
protected:
    void SetUp() override {
        // The fixture comes up before the window and TearDown undoes the two in reverse.
        // GoogleTest runs TearDown even when SetUp ends early, so Close is also called after an
        // Open that failed.
        UIFixture::SetUp();
        fw::WindowSettings settings;
        settings.headless = true;
        FW_REQUIRE(_window.Open(settings), "no GL context can be made here");
    }
    void TearDown() override {
        _window.Close();
        UIFixture::TearDown();
    }
    static fw::ScreenImage Draw() {
        Frames(1);
        return fw::Renderer::ReadScreen();
    }
    // The colour at a point given with the origin at the bottom-left, as the UI measures.
    static glm::ivec3 At(const fw::ScreenImage& image, int x, int y) {
        // Row 0 of the image is its top, so y is flipped: in an image 960 high, y = 100 reads row
        // 859. Alpha is dropped.
        return glm::ivec3(glm::u8vec3(image.Pixel(x, image.height - 1 - y)));
    }
    static fw::Image& Stretched(fw::GameObject& parent, const char* name, glm::vec2 anchorMin, glm::vec2 anchorMax,
                                glm::vec4 color) {
        // With a size of zero the rect is exactly the part of the parent that the anchors span.
        fw::Image& image = ImageElement(parent, name, {0, 0}, {0, 0});
        image.rectTransform()->anchorMin = anchorMin;
        image.rectTransform()->anchorMax = anchorMax;
        image.color = color;
        return image;
    }

    fw::Window _window;
};

TEST_F(CanvasDrawing, ImagesAndTextDrawWhereTheLayoutPutsThem) {
    fw::Canvas& canvas = MakeCanvas();
    Stretched(canvas.gameObject(), "left half", {0, 0}, {0.5f, 1}, {1, 0, 0, 1});
    // The bar spans x 270 to 540 on screen; half of it filled ends at 405, so x = 300 is green and
    // x = 500 is not.
    fw::Image& bar = Stretched(canvas.gameObject(), "top-right bar", {0.5f, 0.5f}, {1, 1}, {0, 1, 0, 1});
    bar.type = fw::ImageType::Filled;
    bar.fillMethod = fw::FillMethod::Horizontal;
    bar.fillAmount = 0.5f;
    // The backing image has alpha 0: it gives the text a quadrant to be laid out in and adds no
    // colour of its own.
    fw::Text& label = Stretched(canvas.gameObject(), "label", {0.5f, 0}, {1, 0.5f}, {0, 0, 0, 0})
                          .gameObject().CreateChild("text").AddComponent<fw::Text>();
    fw::RectTransform& labelRect = label.gameObject().AddComponent<fw::RectTransform>();
    labelRect.anchorMin = {0, 0};
    labelRect.anchorMax = {1, 1};
    labelRect.sizeDelta = {0, 0};
    label.text = "W";
    label.fontSize = 400;
    label.alignment = fw::TextAnchor::MiddleCenter;
    label.color = {1, 1, 1, 1};

    const fw::ScreenImage image = Draw();
    EXPECT_EQ(At(image, 100, 100), glm::ivec3(255, 0, 0));
    EXPECT_EQ(At(image, 300, 900), glm::ivec3(0, 255, 0));   // inside the filled half of the bar
    EXPECT_EQ(At(image, 500, 900), glm::ivec3(0, 0, 0));     // past the fill
    // Asked for after the image checks, so those still run on a machine without the font.
    FW_REQUIRE(fw::Font::Default(), "the DejaVu font is not installed here");
    // The glyph lights up the middle of its quadrant and nothing outside the label's rect.
    int lit = 0;
    // Counts bright pixels in the bottom-right quadrant. Starting at x = 270 keeps out the red
    // half, whose red channel would count as lit.
    for (int y = 0; y < 480; ++y)
        for (int x = 270; x < 540; ++x) lit += At(image, x, y).x > 128;
    EXPECT_GT(lit, 2000);
    EXPECT_EQ(At(image, 535, 5), glm::ivec3(0, 0, 0));
}

TEST_F(CanvasDrawing, AWorldSpaceLabelShowsAtItsProjectionUnderTheOverlay) {
    fw::GameObject& cameraObject = scene().CreateObject("camera");
    cameraObject.tag = "MainCamera";
    cameraObject.transform().localPosition = {0, 0, -10};
    fw::Camera& camera = cameraObject.AddComponent<fw::Camera>();
    camera.backgroundColor = {0, 0, 0, 1};

    fw::Canvas& world = MakeCanvas("world label", fw::RenderMode::WorldSpace);
    world.transform().localPosition = {1, 2, 0};
    world.transform().localScale = glm::vec3(0.01f);
    ImageElement(world.gameObject(), "badge", {0, 0}, {100, 100}).color = {0, 0, 1, 1};  // 1 x 1 world units
    fw::Canvas& overlay = MakeCanvas();
    ImageElement(overlay.gameObject(), "dot", {0, 0}, {20, 20}).color = {1, 0, 0, 1};

    const glm::vec3 centre = camera.WorldToScreenPoint({1, 2, 0});
    fw::Image& marker = ImageElement(overlay.gameObject(), "over the badge", {0, 0}, {20, 20});
    marker.color = {1, 0, 0, 1};
    marker.rectTransform()->SetPosition(centre);  // the overlay's world space is the screen
    fw::ScreenImage image = Draw();
    // The badge spans 0.5 to 1.5 across and 1.5 to 2.5 up in world units, so (1.3, 2.3) lies on it
    // and (1.7, 2.7) does not. This point must also miss the red marker, which reaches 5 pixels
    // from the centre.
    const glm::vec3 inside = camera.WorldToScreenPoint({1.3f, 2.3f, 0});
    EXPECT_EQ(At(image, int(inside.x), int(inside.y)), glm::ivec3(0, 0, 255));
    EXPECT_EQ(At(image, int(centre.x), int(centre.y)), glm::ivec3(255, 0, 0));  // the overlay is on top
    EXPECT_EQ(At(image, 270, 480), glm::ivec3(255, 0, 0));
    const glm::vec3 outside = camera.WorldToScreenPoint({1.7f, 2.7f, 0});
    EXPECT_EQ(At(image, int(outside.x), int(outside.y)), glm::ivec3(0, 0, 0));
}

}  // namespace
