#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <glm/gtc/type_ptr.hpp>

#include "platform/math/Math.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransformUtility.h"
#include "UIFixture.h"

namespace {

using fw::RectTransform;
using fw::RectTransformUtility;

// A failure in here is reported at these lines and not at the caller's, which is why the table
// tests name their case with SCOPED_TRACE.
void ExpectNear(glm::vec2 actual, glm::vec2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

class RectTransformLayout : public UIFixture {};

struct LayoutCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    // The anchors' share of the canvas plus sizeDelta: stretched with margins gives 1080 - 100 =
    // 980 by 1920 - 200 = 1720.
    glm::vec2 size;                   // canvas units
    glm::vec2 bottomLeft, topRight;   // screen pixels on 540 x 960 (canvas 1080 x 1920 at 0.5)
};

// For the centred row the pivot lands at 540 + 100 = 640 and 960 + 50 = 1010 units. Taking off
// half of 200 x 100 gives (540, 960), which is (270, 480) in pixels. Where the anchors are apart,
// the position counts from the point that the pivot marks between them: with pivot 0 and an offset
// of 40 units the rect starts at pixel 20 and runs past the screen's right edge to 560.
TEST_F(RectTransformLayout, AnchorsPivotAndAnchoredPositionPlaceTheRectInTheCanvas) {
    const LayoutCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {200, 100}, {200, 100}, {270, 480}, {370, 530}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -200}, {980, 1720}, {25, 50}, {515, 910}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {100, 50}, {5, 10}, {55, 35}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {100, 50}, {485, 925}, {535, 950}},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 200}, {1080, 200}, {0, 860}, {540, 960}},
        {"stretched pivot off centre", {0, 0}, {1, 1}, {0, 0}, {40, 0}, {0, 0}, {1080, 1920}, {20, 0}, {560, 960}},
    };
    fw::Canvas& canvas = MakeCanvas();
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform& rect = Element(canvas.gameObject(), c.name, c.anchoredPosition, c.sizeDelta);
        rect.anchorMin = c.anchorMin;
        rect.anchorMax = c.anchorMax;
        rect.pivot = c.pivot;
        const fw::Rect local = rect.rect();
        ExpectNear(local.size(), c.size);
        // The local origin is the pivot, so the bottom-left corner lies at minus the pivot's share
        // of the size.
        ExpectNear(local.min(), -c.pivot * c.size);
        const auto corners = rect.GetWorldCorners();
        // Corner 0 is the bottom-left and corner 2, diagonally opposite, the top-right.
        ExpectNear(glm::vec2(corners[0]), c.bottomLeft);
        ExpectNear(glm::vec2(corners[2]), c.topRight);
    }
}

TEST_F(RectTransformLayout, NestedRectsLayOutInTheirParentsRectAndFollowItsScale) {
    fw::Canvas& canvas = MakeCanvas();
    // A panel filling the canvas's left half, and in it a badge pinned to the panel's top-right.
    RectTransform& panel = Element(canvas.gameObject(), "panel");
    panel.anchorMin = {0, 0};
    panel.anchorMax = {0.5f, 1};
    panel.sizeDelta = {0, 0};
    RectTransform& badge = Element(panel.gameObject(), "badge", {-10, -10}, {100, 100});
    badge.anchorMin = badge.anchorMax = badge.pivot = {1, 1};
    ExpectNear(panel.rect().size(), {540, 1920});
    // The badge's top-right is 10 units in from the panel's top-right, which is the canvas's top centre.
    ExpectNear(glm::vec2(badge.GetWorldCorners()[2]), {270 - 5, 960 - 5});

    // Stretching the child follows the parent's size; scaling the parent scales what is inside it.
    RectTransform& fill = Element(panel.gameObject(), "fill", {0, 0}, {-40, -40});
    fill.anchorMin = {0, 0};
    fill.anchorMax = {1, 1};
    // The panel's 540 x 1920 less 40 each way, which leaves a margin of 20 units on every side.
    ExpectNear(fill.rect().size(), {500, 1880});
    // Widens the panel to 640 units. The fill is not touched and must still come out 100 wider.
    panel.sizeDelta = {100, 0};
    ExpectNear(fill.rect().size(), {600, 1880});
    // Pins the panel's bottom-left to the corner of the screen, so that doubling the scale grows
    // it up and to the right from (0, 0).
    panel.pivot = {0, 0};
    panel.anchoredPosition = {0, 0};
    panel.transform().localScale = glm::vec3(2.0f);
    const auto corners = fill.GetWorldCorners();
    // fill's bottom-left: 20 units inside the panel, doubled, at half a pixel per unit.
    ExpectNear(glm::vec2(corners[0]), {20, 20});
    // 600 x 1880 units, doubled by the panel and halved by the canvas, give the same numbers in
    // pixels.
    ExpectNear(glm::vec2(corners[2]) - glm::vec2(corners[0]), {600, 1880});
}

struct ScaleCase {
    glm::ivec2 screen;
    // 0 follows the width ratio alone and 1 the height ratio alone.
    float match;
    float scale;
    glm::vec2 canvasSize;
};

TEST_F(RectTransformLayout, TheCanvasScalesFromThePortraitReferenceByMatchingWidthAndHeight) {
    const float mean = std::sqrt(1.25f);  // 1080 x 2400: width ratio 1, height ratio 1.25
    const ScaleCase cases[] = {
        {{540, 960}, 0.5f, 0.5f, {1080, 1920}},
        {{1080, 1920}, 0.5f, 1.0f, {1080, 1920}},
        {{1080, 2400}, 0.5f, mean, {1080 / mean, 2400 / mean}},
        {{1080, 2400}, 0.0f, 1.0f, {1080, 2400}},
        {{1080, 2400}, 1.0f, 1.25f, {864, 1920}},
    };
    fw::Canvas& canvas = MakeCanvas();
    RectTransform& root = *canvas.rectTransform();
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << " x " << c.screen.y << " match " << c.match);
        fw::Input::SetScreenSize(c.screen.x, c.screen.y);
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-4f);
        ExpectNear(root.rect().size(), c.canvasSize, 0.05f);
        // The canvas covers the screen exactly, and its layout gives it the scale factor as local scale.
        const auto corners = root.GetWorldCorners();
        ExpectNear(glm::vec2(corners[0]), {0, 0}, 0.01f);
        ExpectNear(glm::vec2(corners[2]), glm::vec2(c.screen), 0.01f);
        root.ApplyLayout();
        EXPECT_NEAR(root.transform().localScale.x, c.scale, 1e-4f);
    }
}

TEST_F(RectTransformLayout, SetSizeWithCurrentAnchorsKeepsTheAnchorsAndGivesTheSize) {
    fw::Canvas& canvas = MakeCanvas();
    RectTransform& fixed = Element(canvas.gameObject(), "fixed");
    fixed.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 300);
    // With both anchors at one point sizeDelta is the size itself, and the width of 100 is left
    // alone.
    EXPECT_EQ(fixed.sizeDelta, glm::vec2(100, 300));
    RectTransform& stretched = Element(canvas.gameObject(), "stretched", {0, 0}, {0, 0});
    stretched.anchorMin = {0.25f, 0};
    stretched.anchorMax = {0.75f, 1};
    stretched.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 500);
    EXPECT_FLOAT_EQ(stretched.rect().width, 500);
    // The anchors span half the canvas width, 540 units, so a width of 500 needs a delta of -40.
    EXPECT_FLOAT_EQ(stretched.sizeDelta.x, 500 - 540);
    EXPECT_EQ(stretched.anchorMin, glm::vec2(0.25f, 0));
}

TEST_F(RectTransformLayout, AMoveMadeOnTheTransformIsFoldedIntoTheAnchoredPosition) {
    fw::Canvas& canvas = MakeCanvas();
    RectTransform& rect = Element(canvas.gameObject(), "marker", {100, 0});
    ExpectNear(glm::vec2(rect.position()), {320, 480});
    // SetPosition writes the layout of the whole chain, so that a world move of the Transform lands in
    // the canvas's screen space.
    rect.SetPosition({320, 480, 0});
    rect.transform().SetPosition({300, 500, 0});
    ExpectNear(glm::vec2(rect.position()), {300, 500});
    ExpectNear(rect.anchoredPosition, {100, 0});
    rect.ApplyLayout();
    ExpectNear(rect.anchoredPosition, {60, 40});
    rect.SetPosition({270, 480, 0});
    ExpectNear(rect.anchoredPosition, {0, 0});
    // Later layout changes still apply on top of where it was moved.
    rect.anchoredPosition.x = 20;
    ExpectNear(glm::vec2(rect.position()), {280, 480});
}

// Each number of the scene that a layout may write, an object a line, as hexadecimal floats so that a
// change in the last bit shows.
std::string HexFloats(const float* values, int count) {
    return fmt::format("{:a}", fmt::join(values, values + count, " "));
}

template <class V> std::string HexFloats(const V& value) {
    return HexFloats(glm::value_ptr(value), int(sizeof(V) / sizeof(float)));
}

void AppendLayoutNumbers(const fw::GameObject& object, std::vector<std::string>& lines) {
    const fw::Transform& t = object.transform();
    std::string line = fmt::format("{}: position {} rotation {} scale {}", object.name, HexFloats(t.localPosition),
                                   HexFloats(t.localRotation), HexFloats(t.localScale));
    if (const RectTransform* rect = object.GetComponent<RectTransform>())
        line += fmt::format(" anchors {} / {} pivot {} anchoredPosition {} sizeDelta {}", HexFloats(rect->anchorMin),
                            HexFloats(rect->anchorMax), HexFloats(rect->pivot), HexFloats(rect->anchoredPosition),
                            HexFloats(rect->sizeDelta));
    lines.push_back(std::move(line));
    for (const auto& child : object.children()) AppendLayoutNumbers(*child, lines);
}

std::vector<std::string> LayoutNumbers(const fw::Scene& scene) {
    std::vector<std::string> lines;
    for (const auto& root : scene.roots()) AppendLayoutNumbers(*root, lines);
    return lines;
}

void LayOutUpwards(RectTransform& rect) {
    for (RectTransform* r = &rect; r; r = r->parentRect()) r->ApplyLayout();
}

class RectTransformQuery : public UIFixture {};

struct QueryCase {
    const char* name;
    std::function<RectTransform&()> build;  // the rect to ask, with layout still to be written above or on it
};

TEST_F(RectTransformQuery, AQueryGivesThePoseTheLayoutWritesAndWritesNothing) {
    const QueryCase cases[] = {
        {"nested under an overlay canvas held by a moved object",
         [&]() -> RectTransform& {
             fw::GameObject& holder = scene().CreateObject("holder");
             holder.transform().localPosition = {30, -20, 5};
             holder.transform().localRotation = fw::Euler(0, 0, 20);
             holder.transform().localScale = glm::vec3(2.0f);
             fw::Canvas& canvas = MakeCanvas();
             canvas.transform().SetParent(&holder.transform(), false);
             RectTransform& panel = Element(canvas.gameObject(), "panel", {40, 60}, {0, 0});
             panel.anchorMin = panel.pivot = {0, 0};
             panel.anchorMax = {0.5f, 1};
             panel.transform().localRotation = fw::Euler(0, 0, 30);
             panel.transform().localScale = glm::vec3(1.5f);
             RectTransform& badge = Element(panel.gameObject(), "badge", {-10, -10}, {100, 50});
             badge.anchorMin = badge.anchorMax = badge.pivot = {1, 1};
             return badge;
         }},
        {"nested under a world-space canvas",
         [&]() -> RectTransform& {
             fw::Canvas& canvas = MakeCanvas("label", fw::RenderMode::WorldSpace);
             canvas.rectTransform()->sizeDelta = {200, 100};
             canvas.transform().localPosition = {1, 2, 3};
             canvas.transform().localRotation = fw::Euler(10, 30, 0);
             canvas.transform().localScale = glm::vec3(0.01f);
             RectTransform& row = Element(canvas.gameObject(), "row", {0, 20}, {-20, 30});
             row.anchorMin = {0, 0.5f};
             row.anchorMax = {1, 0.5f};
             RectTransform& icon = Element(row.gameObject(), "icon", {5, 0}, {20, 20});
             icon.anchorMin = icon.anchorMax = icon.pivot = {0, 0.5f};
             return icon;
         }},
        {"moved on its Transform since its layout was written",
         [&]() -> RectTransform& {
             fw::Canvas& canvas = MakeCanvas();
             RectTransform& marker = Element(canvas.gameObject(), "marker", {100, 0}, {80, 80});
             LayOutUpwards(marker);
             marker.transform().localPosition += glm::vec3(40, -25, 0);
             return marker;
         }},
        {"an overlay root after the screen size changed",
         [&]() -> RectTransform& {
             fw::Canvas& canvas = MakeCanvas();
             RectTransform& root = *canvas.rectTransform();
             root.pivot = {0.25f, 0.75f};
             root.ApplyLayout();
             fw::Input::SetScreenSize(1080, 2400);
             return root;
         }},
    };
    for (const QueryCase& c : cases) {
        SCOPED_TRACE(c.name);
        fw::SceneManager::LoadSceneNow("test");
        fw::Input::SetScreenSize(540, 960);
        RectTransform& rect = c.build();
        const std::vector<std::string> before = LayoutNumbers(scene());
        const std::array<glm::vec3, 4> corners = rect.GetWorldCorners();
        const glm::vec3 position = rect.position();
        const glm::mat4 toWorld = rect.localToWorldMatrix();
        const glm::mat4 toLocal = rect.worldToLocalMatrix();
        EXPECT_EQ(LayoutNumbers(scene()), before);

        LayOutUpwards(rect);
        ASSERT_NE(LayoutNumbers(scene()), before) << "the case left no layout to write";
        // Once written, the Transform itself shows what the query gave, to the last bit.
        const glm::mat4 written = rect.transform().localToWorldMatrix();
        EXPECT_EQ(HexFloats(toWorld), HexFloats(written));
        EXPECT_EQ(HexFloats(toLocal), HexFloats(glm::inverse(written)));
        EXPECT_EQ(HexFloats(position), HexFloats(glm::vec3(written[3])));
        const std::array<glm::vec3, 4> local = rect.GetLocalCorners();
        for (size_t i = 0; i < corners.size(); ++i) {
            EXPECT_EQ(HexFloats(corners[i]), HexFloats(glm::vec3(written * glm::vec4(local[i], 1.0f))));
            EXPECT_EQ(HexFloats(rect.GetWorldCorners()[i]), HexFloats(corners[i])) << "after the write";
        }
    }
}

class ScreenToLocal : public UIFixture {};

TEST_F(ScreenToLocal, AnOverlayRectConvertsScreenPointsToItsLocalUnits) {
    fw::Canvas& canvas = MakeCanvas();
    RectTransform& rect = Element(canvas.gameObject(), "pad", {-200, 100}, {400, 200});
    rect.pivot = {0, 0};
    // Its pivot (bottom-left) shows at (170, 530); half a pixel per unit.
    glm::vec2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, {170, 530}, nullptr, local));
    ExpectNear(local, {0, 0});
    // 100 pixels right of the pivot and 50 above it, doubled into units.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, {270, 580}, nullptr, local));
    ExpectNear(local, {200, 100});
    // A point outside the rect still converts. True means that the point could be placed on the
    // rect's plane, not that it lies inside.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, {100, 100}, nullptr, local));
    ExpectNear(local, {-140, -860});

    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rect, {170, 530}));   // an edge
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rect, {370, 630}));   // the far corner
    // Half a pixel, or one unit, beyond the left edge.
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rect, {169.5f, 600}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rect, {300, 630.5f}));

    // A rotated rect turns the local axes with it.
    rect.transform().localRotation = fw::Euler(0, 0, 90);
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, {170, 580}, nullptr, local));
    ExpectNear(local, {100, 0});
}

TEST_F(ScreenToLocal, AWorldSpaceRectConvertsThroughTheCameraAndNotFromBehindIt) {
    fw::GameObject& cameraObject = scene().CreateObject("camera");
    cameraObject.tag = "MainCamera";
    cameraObject.transform().localPosition = {0, 0, -10};
    fw::Camera& camera = cameraObject.AddComponent<fw::Camera>();

    // A 2 x 1 world-unit label at the origin, facing the camera.
    fw::Canvas& canvas = MakeCanvas("label", fw::RenderMode::WorldSpace);
    RectTransform& rect = *canvas.rectTransform();
    rect.sizeDelta = {200, 100};
    canvas.transform().localScale = glm::vec3(0.01f);
    EXPECT_EQ(canvas.eventCamera(), &camera);
    // A world-space canvas takes no scale from the screen; its size in the world comes from
    // localScale, 200 x 0.01 = 2 units wide.
    EXPECT_EQ(canvas.scaleFactor(), 1.0f);

    glm::vec2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, {270, 480}, &camera, local));
    ExpectNear(local, {0, 0});
    // The label's top-right corner in the world, half of 2 x 1 from the origin. Projecting it and
    // converting back must return half the size in local units, (100, 50).
    const glm::vec3 corner = camera.WorldToScreenPoint({1, 0.5f, 0});
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, glm::vec2(corner), &camera, local));
    ExpectNear(local, {100, 50}, 0.01f);
    // One pixel inwards on both axes, then one outwards, so the edge is tested from either side
    // without relying on an exact hit.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rect, glm::vec2(corner) - 1.0f, &camera));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rect, glm::vec2(corner) + 1.0f, &camera));

    // The camera stands at z = -10 and looks towards +z, so the label is now behind it. The ray
    // through the screen's centre would meet its plane only backwards, which must be reported as a
    // failure.
    canvas.transform().localPosition = {0, 0, -20};
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, {270, 480}, &camera, local));
}

}  // namespace
