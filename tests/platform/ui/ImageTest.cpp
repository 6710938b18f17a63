#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/assets/AssetProblem.h"
#include "platform/assets/SceneFile.h"
#include "platform/log/Log.h"
#include "platform/render/Sprites.h"
#include "platform/render/Texture.h"
#include "UIFixture.h"

namespace {

using fw::FillMethod;
using fw::ImageType;
using fw::Vertex2D;

// Signed areas of the triangles, in the image's 0..1 coordinates: their sum, whether every one winds
// counter-clockwise, and the box around them.
struct Coverage {
    // Absolute areas are added, so a backward triangle cannot cancel another; triangles that
    // overlap push the sum above what is really covered.
    float area = 0.0f;
    bool counterClockwise = true;
    // Starts inside out, so the first point replaces both ends. With no triangles it stays that
    // way.
    glm::vec2 min{1e9f}, max{-1e9f};
};

// Takes the vertices three at a time and maps them into the rect's 0..1 space, so the rect must
// not be empty in either direction.
Coverage Measure(const std::vector<Vertex2D>& triangles, const fw::Rect& rect) {
    Coverage c;
    const auto unit = [&](const Vertex2D& v) { return (v.position - rect.min()) / rect.size(); };
    // Adding to i instead of subtracting from size() keeps an empty list from wrapping around to a
    // huge unsigned number.
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const glm::vec2 a = unit(triangles[i]), b = unit(triangles[i + 1]), d = unit(triangles[i + 2]);
        // Half the cross product of two sides, positive when counter-clockwise: (0,0), (1,0),
        // (1,1) gives 0.5 * (1 * 1 - 1 * 0) = 0.5.
        const float signedArea = 0.5f * ((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y));
        c.area += std::abs(signedArea);
        // Zero is let through, so a triangle with no area does not count as wound the wrong way.
        c.counterClockwise = c.counterClockwise && signedArea >= 0.0f;
        for (const glm::vec2& p : {a, b, d}) {
            c.min = glm::min(c.min, p);
            c.max = glm::max(c.max, p);
        }
    }
    return c;
}

class ImageGeometry : public UIFixture {};

struct FillCase {
    const char* name;
    ImageType type;
    FillMethod method;
    // Its meaning depends on the method: Horizontal takes 0 as left and 1 as right, Vertical takes
    // 1 as top, and Radial360 takes 0 as bottom, 1 as right and 2 as top.
    int32_t origin;
    float amount;
    bool clockwise;
    // Share of the rect covered. The box alone would not do: a radial eighth and a radial quarter
    // can have the same box.
    float area;
    glm::vec2 min, max;  // of what is shown, in 0..1 of the rect
};

// Radial amounts are shares of the turn in 0..1 space, not in the 300 x 80 rect. An eighth
// anticlockwise from the right is the triangle (0.5, 0.5), (1, 0.5), (1, 1): it ends exactly in
// the corner and has area 0.125. Taking 45 degrees in the wide rect would end on the top edge
// instead and cover more.
TEST_F(ImageGeometry, AFilledImageCoversItsFillAmountFromItsOrigin) {
    const FillCase cases[] = {
        {"simple", ImageType::Simple, FillMethod::Horizontal, 0, 0.3f, true, 1.0f, {0, 0}, {1, 1}},
        {"horizontal half from the left", ImageType::Filled, FillMethod::Horizontal, 0, 0.5f, true, 0.5f, {0, 0}, {0.5f, 1}},
        {"horizontal quarter from the right", ImageType::Filled, FillMethod::Horizontal, 1, 0.25f, true, 0.25f, {0.75f, 0}, {1, 1}},
        {"vertical from the top", ImageType::Filled, FillMethod::Vertical, 1, 0.3f, true, 0.3f, {0, 0.7f}, {1, 1}},
        {"over-full is full", ImageType::Filled, FillMethod::Vertical, 0, 1.5f, true, 1.0f, {0, 0}, {1, 1}},
        {"radial quarter clockwise from the bottom", ImageType::Filled, FillMethod::Radial360, 0, 0.25f, true, 0.25f, {0, 0}, {0.5f, 0.5f}},
        {"radial quarter anticlockwise from the bottom", ImageType::Filled, FillMethod::Radial360, 0, 0.25f, false, 0.25f, {0.5f, 0}, {1, 0.5f}},
        {"radial half clockwise from the top", ImageType::Filled, FillMethod::Radial360, 2, 0.5f, true, 0.5f, {0.5f, 0}, {1, 1}},
        {"radial eighth from the right", ImageType::Filled, FillMethod::Radial360, 1, 0.125f, false, 0.125f, {0.5f, 0.5f}, {1, 1}},
        {"radial full", ImageType::Filled, FillMethod::Radial360, 3, 1.0f, true, 1.0f, {0, 0}, {1, 1}},
    };
    fw::Canvas& canvas = MakeCanvas();
    fw::Image& image = ImageElement(canvas.gameObject(), "bar", {0, 0}, {300, 80});
    // The rect runs from (-60, -56) to (240, 24), so a mesh built around the origin would fail the
    // box checks.
    image.rectTransform()->pivot = {0.2f, 0.7f};  // the rect is not centred on the local origin
    const fw::Rect rect = image.rectTransform()->rect();
    std::vector<Vertex2D> triangles;
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        image.type = c.type;
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.fillAmount = c.amount;
        image.fillClockwise = c.clockwise;
        // Measure must see the triangles of this case alone.
        triangles.clear();
        EXPECT_EQ(image.BuildMesh(triangles, 0.5f), nullptr);  // no sprite: the colour alone
        const Coverage covered = Measure(triangles, rect);
        EXPECT_NEAR(covered.area, c.area, 1e-4f);
        EXPECT_TRUE(covered.counterClockwise);
        EXPECT_NEAR(covered.min.x, c.min.x, 1e-4f);
        EXPECT_NEAR(covered.min.y, c.min.y, 1e-4f);
        EXPECT_NEAR(covered.max.x, c.max.x, 1e-4f);
        EXPECT_NEAR(covered.max.y, c.max.y, 1e-4f);
        // The sprite is cut where the fill ends, not squeezed into it.
        for (const Vertex2D& v : triangles) {
            const glm::vec2 unit = (v.position - rect.min()) / rect.size();
            EXPECT_NEAR(v.uv.x, unit.x, 1e-4f);
            EXPECT_NEAR(v.uv.y, unit.y, 1e-4f);
            EXPECT_EQ(v.color, image.color);
        }
    }
    // The image still has the last row's full radial fill; an amount of zero must give no
    // triangles at all, not ones without area.
    image.fillAmount = 0.0f;
    triangles.clear();
    image.BuildMesh(triangles, 0.5f);
    EXPECT_TRUE(triangles.empty());
}

// Points FW_ASSETS at a folder of its own while it lives.
class ScopedAssets {
public:
    explicit ScopedAssets(const std::filesystem::path& dir) {
        // Copied into a string before setenv, which may overwrite the memory that getenv points
        // to.
        if (const char* old = std::getenv("FW_ASSETS")) _previous = old;
        setenv("FW_ASSETS", dir.c_str(), 1);
    }
    ~ScopedAssets() {
        if (_previous) setenv("FW_ASSETS", _previous->c_str(), 1);
        else unsetenv("FW_ASSETS");
    }

private:
    // Empty when the variable was not set before, so the destructor can unset it again instead of
    // leaving it as an empty text.
    std::optional<std::string> _previous;
};

TEST_F(ImageGeometry, ASpriteLoadsOnceFromTheAssetFolderAndAMissingOneDrawsTheColour) {
    // A 2 x 1 PNG: opaque red, then half-transparent blue.
    const unsigned char png[] = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
        0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0xf4, 0x22, 0x7f, 0x8a, 0x00, 0x00, 0x00,
        0x0e, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0x00, 0x42, 0x0d, 0x00, 0x0f, 0x7a, 0x03,
        0x7e, 0x77, 0xe9, 0x7f, 0x97, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "fw-ui-sprites";
    std::filesystem::create_directories(dir / "sprites");
    // The stream is a temporary, destroyed at the end of this statement. That flushes and closes
    // the file before the sprite is read.
    std::ofstream(dir / "sprites" / "two.png", std::ios::binary).write(reinterpret_cast<const char*>(png), sizeof png);
    // Must be in place before the first load and lives to the end of the test, so both sprite
    // paths are looked up in this folder.
    ScopedAssets assets(dir);

    fw::Canvas& canvas = MakeCanvas();
    fw::Image& image = ImageElement(canvas.gameObject(), "icon");
    image.sprite.path = "sprites/two.png";
    std::vector<Vertex2D> triangles;
    const fw::Texture* texture = image.BuildMesh(triangles, 0.5f);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 2);
    EXPECT_EQ(texture->height(), 1);
    EXPECT_EQ(texture->pixels(), (std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 255, 128}));
    EXPECT_EQ(fw::Sprites::Load("sprites/two.png"), texture);  // shared, not read again

    // Opened after the good sprite has loaded, so the lines it holds come from the missing one.
    fw::LogCapture log;
    image.sprite.path = "sprites/missing.png";
    triangles.clear();
    EXPECT_EQ(image.BuildMesh(triangles, 0.5f), nullptr);
    EXPECT_EQ(triangles.size(), 6u);  // still a quad of its colour
    // A second build with the same missing sprite must add no second log line; otherwise an image
    // drawn each frame would flood the log.
    image.BuildMesh(triangles, 0.5f);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, fw::LogLevel::Error);
    EXPECT_TRUE(log.Contains("sprites/missing.png"));
}

TEST_F(ImageGeometry, ASlicedImageKeepsItsCornersAtTheirSizeAndStretchesTheMiddle) {
    fw::Canvas& canvas = MakeCanvas();
    fw::Image& image = ImageElement(canvas.gameObject(), "plate", {0, 0}, {400, 100});
    image.type = ImageType::Sliced;
    image.sprite.path = "rounded";
    image.cornerSize = 30.0f;
    const fw::Rect rect = image.rectTransform()->rect();
    std::vector<Vertex2D> triangles;
    ASSERT_NE(image.BuildMesh(triangles, 1.0f), nullptr);
    // Corners of 30 split the 400 x 100 plate into columns of 30, 340 and 30 and rows of 30, 40
    // and 30: nine quads of two triangles each.
    EXPECT_EQ(triangles.size(), 9u * 6u);
    const Coverage covered = Measure(triangles, rect);
    EXPECT_NEAR(covered.area, 1.0f, 1e-4f);
    EXPECT_TRUE(covered.counterClockwise);
    // The bottom-left corner quad: 30 x 30 units showing the sprite's bottom-left quarter.
    const Vertex2D& first = triangles[0];
    EXPECT_EQ(first.position, rect.min());
    EXPECT_EQ(first.uv, glm::vec2(0.0f));
    for (const Vertex2D& v : triangles) {
        const glm::vec2 fromMin = v.position - rect.min(), fromMax = rect.max() - v.position;
        // Every vertex is on a rect edge or a corner line; the uv is 0, 0.5 or 1 accordingly.
        for (int axis = 0; axis < 2; ++axis) {
            const float uv = v.uv[axis];
            if (fromMin[axis] < 0.01f) EXPECT_EQ(uv, 0.0f);
            else if (fromMax[axis] < 0.01f) EXPECT_EQ(uv, 1.0f);
            else EXPECT_EQ(uv, 0.5f);
            EXPECT_TRUE(fromMin[axis] < 0.01f || fromMax[axis] < 0.01f || std::abs(fromMin[axis] - 30.0f) < 0.01f ||
                        std::abs(fromMax[axis] - 30.0f) < 0.01f);
        }
    }

    // Corners larger than half the rect shrink to meet: a pill, with no empty middle row.
    image.cornerSize = 80.0f;
    triangles.clear();
    image.BuildMesh(triangles, 1.0f);
    EXPECT_NEAR(Measure(triangles, rect).area, 1.0f, 1e-4f);
    EXPECT_EQ(triangles.size(), 6u * 6u);
}

// An image is looked at before it is decoded: its header may claim any size, and the decoder would
// allocate it.
TEST(SpriteFile, WhatIsNotAnImageOfAUsableSizeIsRefusedWithItsReason) {
    // A PNG header (signature and IHDR) claiming 8192 x 8192 pixels (256 MB decoded), with no pixel data.
    const unsigned char huge[] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49,
                                  0x48, 0x44, 0x52, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00, 0x20, 0x00, 0x08, 0x06,
                                  0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "fw-sprite-files";
    std::filesystem::create_directories(dir / "folder.png");
    std::ofstream(dir / "huge.png", std::ios::binary).write(reinterpret_cast<const char*>(huge), sizeof huge);
    std::ofstream(dir / "text.png") << "hello";
    // A damaged JPEG header on which the JPEG decoder read past its table: sprites are PNG only.
    const unsigned char jpeg[] = {0xff, 0xd8, 0xff, 0xc4, 0xff, 0xff, 0x00, 0xdd, 0x44, 0xae, 0x00, 0x00, 0x00, 0x62};
    std::ofstream(dir / "jpeg.png", std::ios::binary).write(reinterpret_cast<const char*>(jpeg), sizeof jpeg);
    std::ofstream(dir / "empty.png");
    const struct {
        const char* file;
        const char* why;
    } cases[] = {
        {"folder.png", "a folder"},
        {"missing.png", "no such file"},
        {"huge.png", "8192 x 8192 pixels, more than 4096 a side"},
        {"text.png", ""},
        {"jpeg.png", ""},
        {"empty.png", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::string why;
        EXPECT_EQ(fw::Sprites::Read(dir / c.file, why), nullptr);
        EXPECT_FALSE(why.empty());
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
    std::filesystem::remove_all(dir);
}

TEST_F(ImageGeometry, BuiltInSpritesAreDrawnInCodeAndAnUnknownNameIsAFieldProblem) {
    const fw::Texture* circle = fw::Sprites::Load("circle");
    const fw::Texture* ring = fw::Sprites::Load("ring");
    ASSERT_NE(circle, nullptr);
    ASSERT_NE(ring, nullptr);
    const auto alpha = [](const fw::Texture& t, int32_t x, int32_t y) {
        // Four bytes to a pixel, row after row, with alpha last.
        return t.pixels()[(size_t(y) * size_t(t.width()) + size_t(x)) * 4 + 3];
    };
    const int32_t n = circle->width(), mid = n / 2;
    EXPECT_EQ(alpha(*circle, mid, mid), 255);
    EXPECT_EQ(alpha(*circle, 0, 0), 0);
    EXPECT_EQ(alpha(*circle, 2, mid), 255);
    EXPECT_EQ(alpha(*ring, mid, mid), 0);  // hollow
    EXPECT_EQ(alpha(*ring, 3, mid), 255);
    // A quarter of the way in is already hollow, so the band is narrower than a quarter of the
    // sprite's width.
    EXPECT_EQ(alpha(*ring, n / 4, mid), 0);
    EXPECT_TRUE(fw::Sprites::IsBuiltIn("rounded"));
    EXPECT_FALSE(fw::Sprites::IsBuiltIn("square"));

    // The first child names a built-in sprite and must load without complaint; the second does not
    // and must give the single problem expected below.
    const char* scene = R"({"kind": "scene", "objects": [{"id": "canvas", "components": [
        {"type": "RectTransform"}, {"type": "Canvas"}], "children": [
        {"id": "knob", "components": [{"type": "RectTransform"}, {"type": "Image", "fields": {"sprite": "ring"}}]},
        {"id": "plate", "components": [{"type": "RectTransform"}, {"type": "Image", "fields": {"sprite": "square"}}]}]}]})";
    fw::Scene loaded("ui");
    const fw::AssetProblems problems = fw::LoadSceneText(scene, "scenes/ui.json", loaded);
    // Prints the problems on failure, and stops before the first one is indexed in a list that may
    // be empty.
    ASSERT_EQ(problems.size(), 1u) << fw::JoinProblems(problems);
    // The indices in the path count from 0: children/1 is the plate and components/1 its Image.
    EXPECT_EQ(problems[0].ToString(), "scenes/ui.json:/objects/0/children/1/components/1/fields/sprite: "
                                      "no built-in sprite named 'square' (built-in: circle, ring, rounded)");
}

}  // namespace
