#pragma once
// The root of a UI tree. Its object carries a RectTransform; the elements are its descendants, drawn
// depth first in hierarchy order (a later sibling over an earlier one, a child over its parent).
//
// Render modes:
//   ScreenSpaceOverlay  drawn over the 3D view. The canvas's rect covers the screen and is measured in
//                       units of a 1080 x 1920 portrait reference screen: scaleFactor pixels per unit,
//                       with scaleFactor = 2 ^ lerp(log2(screen w / 1080), log2(screen h / 1920),
//                       matchWidthOrHeight), the mainstream "scale with screen size, match width or
//                       height" rule. At 0 the width decides, at 1 the height, at the default 0.5 the
//                       geometric mean of both ratios (540 x 960: 0.5; 1080 x 2400: about 1.118).
//   WorldSpace          a flat object in the level (labels, badges): its Transform places it, its units
//                       are world units scaled by that Transform, and it is projected with the camera
//                       that draws the view (Camera::drawing(): a second camera of higher depth, once
//                       enabled, carries the labels with it). It draws and takes touches only while a
//                       camera draws. Far away it keeps minScreenScale: it is drawn magnified about its
//                       own position so that one of its units covers at least that many units of the
//                       reference screen.
//
// Order between canvases: world-space canvases below overlay ones; within each group, lower
// sortingOrder below higher, then the order they were enabled. A canvas inside another canvas is part
// of that canvas's tree and its own sortingOrder is not used, unless it sets overrideSorting: then it
// and its tree leave the outer tree's drawing and take their own place, by their own sortingOrder,
// among the outer canvases of the same mode (the mainstream way to lift a part of one UI tree above
// or below the rest). Touches go to the top-most graphic in that same order.

#include <vector>

#include <glm/glm.hpp>

#include "platform/object/Component.h"
#include "platform/object/TypeRegistry.h"

namespace fw {

class Camera;
class Graphic;
class RectTransform;

enum class RenderMode : int32_t { ScreenSpaceOverlay = 0, WorldSpace = 2 };
FW_ENUM(RenderMode, ScreenSpaceOverlay, WorldSpace)

class Canvas final : public Behaviour {
public:
    static constexpr glm::vec2 ReferenceResolution{1080.0f, 1920.0f};

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int32_t sortingOrder = 0;
    bool overrideSorting = false;     // a nested canvas: draw at its own sortingOrder
    float matchWidthOrHeight = 0.5f;  // 0: match the width, 1: the height
    float minScreenScale = 0.0f;      // world space: reference-screen units one unit covers at least

    template <class T> static void Reflect(TypeBuilder<T>& type) {
        type.Field("renderMode", &Canvas::renderMode)
            .Field("sortingOrder", &Canvas::sortingOrder)
            .Field("overrideSorting", &Canvas::overrideSorting)
            .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
            .Field("minScreenScale", &Canvas::minScreenScale);
    }

    // These keep the list of enabled canvases that drawing and the event system walk; the class is
    // final so that no override can skip them.
    void OnEnable() override;
    void OnDisable() override;

    // Pixels per canvas unit: the screen's scale for an overlay canvas (of its root canvas for a nested
    // one), 1 for a world-space canvas, whose Transform carries its scale.
    float scaleFactor() const;
    static float ScaleFactorFor(glm::vec2 screenSize, float matchWidthOrHeight);

    // The outermost canvas at or above this one; its mode and order apply to the whole tree.
    Canvas* rootCanvas();
    bool isRootCanvas() const;
    // The camera that maps this canvas to the screen: none for an overlay, the drawing camera otherwise.
    Camera* eventCamera();
    RectTransform* rectTransform() const;

    // Enabled canvases, in the order they were enabled.
    static const std::vector<Canvas*>& allCanvases();
    // Every graphic that is active and enabled in an enabled root canvas, bottom first: the drawing
    // order, and reversed the order of hit tests. Appends to `out`. A sorting canvas inside a root that
    // is not enabled draws nothing.
    static void CollectGraphics(std::vector<Graphic*>& out);
};

}  // namespace fw
