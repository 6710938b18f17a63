#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/app/Window.h"
#include "platform/app/WindowLoop.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/math/Math.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "support/EngineFixture.h"
#include "support/Requirement.h"

namespace {

using fw::Renderer;

// A pixel colour is "mostly" a channel when that channel clearly leads the other two.
enum class Channel { Red, Green, Blue };

::testing::AssertionResult Mostly(Channel channel, glm::u8vec4 p) {
    // Widened to int so that a failure message prints numbers; a stream would print the bytes as
    // characters.
    const int r = p.x, g = p.y, b = p.z;
    // The channel must pass 100 and be more than twice each of the others: (120, 50, 40) is red,
    // (120, 70, 40) is not, and neither is white.
    const bool ok = channel == Channel::Red     ? r > 100 && r > 2 * g && r > 2 * b
                    : channel == Channel::Green ? g > 100 && g > 2 * r && g > 2 * b
                                                : b > 100 && b > 2 * r && b > 2 * g;
    if (ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel is (" << r << ", " << g << ", " << b << ")";
}

// Opens an offscreen window (desktop GL or GLES, by parameter) and a scene with a camera at
// (0, 2, -5) looking at the origin over a green ground.
class HeadlessRender : public EngineFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        fw::WindowSettings settings;
        settings.headless = true;
        settings.preferGles = GetParam();
        FW_REQUIRE(_window.Open(settings), "no GL context can be made here");
        // GLES is only a preference to Open, so the API obtained is compared too; otherwise the
        // GLES run could pass on desktop GL.
        FW_REQUIRE(_window.isGles() == GetParam(), "this GL API is not offered here");

        auto& camera = scene().CreateObject("camera");
        camera.tag = "MainCamera";
        camera.transform().localPosition = {0.0f, 2.0f, -5.0f};
        // Half a unit above the origin is the middle of the box in the first test, so that box
        // covers the centre pixel (270, 480).
        camera.transform().LookAt({0.0f, 0.5f, 0.0f});
        camera.AddComponent<fw::Camera>();

        auto& ground = scene().CreateObject("ground");
        // The plane mesh is 10 units wide, so the ground reaches 15 units each way from the
        // origin.
        ground.transform().localScale = {3.0f, 1.0f, 3.0f};
        auto& groundRenderer = ground.AddComponent<fw::MeshRenderer>();
        groundRenderer.mesh = "plane";
        groundRenderer.color = {0.2f, 0.8f, 0.2f, 1.0f};
    }
    void TearDown() override {
        // The renderer keeps overlays beyond one test, and a callback here refers to the test
        // body's locals, which are gone by now: it must be removed before another frame runs.
        for (int id : _overlays) Renderer::RemoveOverlay(id);
        _window.Close();
        EngineFixture::TearDown();
    }

    fw::MeshRenderer& Box(const std::string& name, const glm::vec3& position, const glm::vec3& scale,
                          const glm::vec4& color) {
        auto& go = scene().CreateObject(name);
        go.transform().localPosition = position;
        go.transform().localScale = scale;
        auto& renderer = go.AddComponent<fw::MeshRenderer>();
        renderer.color = color;
        return renderer;
    }

    fw::ScreenImage Draw() {
        Frames(1);
        return Renderer::ReadScreen();
    }

    fw::Window _window;
    std::vector<int> _overlays;
};

TEST_P(HeadlessRender, ARedBoxStandsOnGreenGroundUnderTheSkyAndCastsItsShadow) {
    Box("box", {0.0f, 0.5f, 0.0f}, glm::vec3(1.0f), {0.9f, 0.1f, 0.1f, 1.0f});
    // The sun low on the right, so the shadow falls beside the box where the camera sees it.
    auto& sun = scene().CreateObject("sun");
    sun.transform().localRotation = fw::Euler(40.0f, 60.0f, 0.0f);
    sun.AddComponent<fw::Light>();
    const fw::ScreenImage image = Draw();
    ASSERT_EQ(image.width, 540);
    ASSERT_EQ(image.height, 960);
    EXPECT_TRUE(Mostly(Channel::Red, image.Pixel(270, 480)));
    EXPECT_TRUE(Mostly(Channel::Green, image.Pixel(270, 930)));
    EXPECT_TRUE(Mostly(Channel::Green, image.Pixel(30, 700)));
    const glm::vec4 sky = fw::Camera::main()->backgroundColor * 255.0f;
    const glm::u8vec4 top = image.Pixel(270, 10);
    EXPECT_NEAR(top.x, sky.x, 2.0f);
    EXPECT_NEAR(top.y, sky.y, 2.0f);
    EXPECT_NEAR(top.z, sky.z, 2.0f);

    // The box's shadow: the ground where the light's ray through the middle of the box's top lands is
    // shaded, the ground as far from the box on the sunny side is not.
    const glm::vec3 towardsLight = -(fw::Euler(40.0f, 60.0f, 0.0f) * glm::vec3(0.0f, 0.0f, 1.0f));
    const glm::vec3 shadowAt = glm::vec3(0.0f, 0.95f, 0.0f) - towardsLight * (0.95f / towardsLight.y);
    const glm::vec3 sunnyAt(-shadowAt.x, 0.0f, -shadowAt.z);
    auto groundPixel = [&](const glm::vec3& world) {
        const glm::vec3 p = fw::Camera::main()->WorldToScreenPoint(world);
        return image.Pixel(int32_t(p.x), 960 - int32_t(p.y));
    };
    const glm::u8vec4 shaded = groundPixel(shadowAt);
    const glm::u8vec4 sunny = groundPixel(sunnyAt);
    EXPECT_TRUE(Mostly(Channel::Green, shaded));
    EXPECT_TRUE(Mostly(Channel::Green, sunny));
    EXPECT_LT(int(shaded.y) + 40, int(sunny.y));
    EXPECT_NEAR(int(sunny.y), int(image.Pixel(30, 700).y), 6);

    // The desktop GL and GLES runs of this test may run at once, as may other checkouts' test runs:
    // each process saves a file of its own.
    const std::filesystem::path png =
        std::filesystem::path(testing::TempDir()) / "fw-render" / ("box-" + std::to_string(::getpid()) + ".png");
    std::filesystem::remove(png);
    ASSERT_TRUE(Renderer::SaveScreenshot(png));
    std::ifstream file(png, std::ios::binary);
    char signature[4] = {};
    file.read(signature, 4);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    // A file that takes no bytes is a failure, not a screenshot.
    const fw::LogCapture log;
    EXPECT_FALSE(Renderer::SaveScreenshot("/dev/full"));
    EXPECT_TRUE(log.Contains("Screenshot /dev/full: the file cannot be written"));
}

TEST_P(HeadlessRender, AWireShowsTheFractionOfItsLengthThatGrowGives) {
    fw::MeshRenderer& wire = Box("wire", {0.0f, 1.0f, 0.0f}, {4.0f, 0.3f, 0.3f}, {0.1f, 0.1f, 0.9f, 1.0f});
    wire.shader = "wire";
    wire.castShadow = false;
    const fw::Camera& camera = *fw::Camera::main();
    auto pixelAt = [&](const fw::ScreenImage& image, float x) {
        const glm::vec3 p = camera.WorldToScreenPoint({x, 1.0f, 0.0f});
        return image.Pixel(int32_t(p.x), 960 - int32_t(p.y));
    };

    // The wire spans x -2 to 2. Grow 0.6 reveals none of it, 0.675 reveals half, from -2 to 0, and
    // 0.75 all, so the samples at -1.5 and 1.5 tell the three states apart.
    wire.material().SetFloat("_Grow", 0.6f);
    fw::ScreenImage image = Draw();
    EXPECT_FALSE(Mostly(Channel::Blue, pixelAt(image, -1.5f)));

    wire.material().SetFloat("_Grow", 0.675f);
    image = Draw();
    EXPECT_TRUE(Mostly(Channel::Blue, pixelAt(image, -1.5f)));  // grows from its low x end
    EXPECT_FALSE(Mostly(Channel::Blue, pixelAt(image, 1.5f)));

    wire.material().SetFloat("_Grow", 0.75f);
    image = Draw();
    EXPECT_TRUE(Mostly(Channel::Blue, pixelAt(image, 1.5f)));
}

TEST_P(HeadlessRender, OverlayQuadsDrawInPixelsFromTheBottomLeftWithImagesUpright) {
    // Two rows: red on top, white below.
    const fw::Texture texture(1, 2, {255, 0, 0, 255, 255, 255, 255, 255});
    // The size checks run inside the drawing of the frame. If the callback were never called they
    // would not run, but the pixel checks below would fail.
    _overlays.push_back(Renderer::AddOverlay([&](int32_t width, int32_t height) {
        EXPECT_EQ(width, 540);
        EXPECT_EQ(height, 960);
        Renderer::DrawQuad({10.0f, 10.0f}, {60.0f, 60.0f}, {0.0f, 0.0f, 1.0f, 1.0f});
        Renderer::DrawQuad({100.0f, 10.0f}, {140.0f, 210.0f}, glm::vec4(1.0f), &texture);
    }));
    const fw::ScreenImage image = Draw();
    EXPECT_TRUE(Mostly(Channel::Blue, image.Pixel(30, 960 - 30)));
    EXPECT_TRUE(Mostly(Channel::Red, image.Pixel(120, 960 - 200)));
    const glm::u8vec4 bottom = image.Pixel(120, 960 - 20);
    // White has no leading channel, so its weakest one is checked instead.
    EXPECT_GT(std::min({bottom.x, bottom.y, bottom.z}), 240);
}

INSTANTIATE_TEST_SUITE_P(Api, HeadlessRender, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Gles" : "DesktopGl"; });

class HeadlessWindowLoop : public EngineFixture {};

TEST_F(HeadlessWindowLoop, RunsTheFramesAskedForAndSavesTheLastOne) {
    fw::Window window;
    fw::WindowSettings settings;
    settings.headless = true;
    FW_REQUIRE(window.Open(settings), "no GL context can be made here");
    const std::filesystem::path png = std::filesystem::path(testing::TempDir()) / "fw-render" / "loop.png";
    std::filesystem::remove(png);
    int after = 0;
    fw::WindowLoopSettings loop;
    loop.frames = 3;
    // Fixed frames advance the clock by the same step however long drawing takes, which is why the
    // exact time below can be expected.
    loop.fixedFrames = true;
    loop.screenshot = png;
    loop.afterFrame = [&] { ++after; };
    EXPECT_TRUE(fw::RunWindowLoop(window, loop));
    EXPECT_EQ(after, 3);
    EXPECT_EQ(fw::Time::frameCount(), 3);
    EXPECT_EQ(fw::Time::timeMicros(), 3 * fw::Time::FrameMicros60);
    EXPECT_TRUE(std::filesystem::exists(png));
}

TEST(RendererWithoutContext, FramesRunAndScreenshotsFailCleanly) {
    // Tests in one process share the renderer's state, so this also catches a window that an
    // earlier test left open.
    ASSERT_FALSE(Renderer::HasContext());
    fw::LogCapture log;
    fw::Engine::RunFrames(1);
    EXPECT_TRUE(Renderer::ReadScreen().rgba.empty());
    EXPECT_FALSE(Renderer::SaveScreenshot(std::filesystem::path(testing::TempDir()) / "fw-none.png"));
}

}  // namespace
