// Draws every canvas in the renderer's overlay, after the 3D view: graphics in Canvas::CollectGraphics
// order, each built in its local units and carried to the screen through its RectTransform's world pose
// (and Camera::drawing() for world-space canvases). On the way an Outline on the graphic's object adds
// its copies beneath it, the CanvasGroups above it fade it, and a world-space canvas that shows smaller
// than its minScreenScale is magnified about its own position. The buffers are kept between frames, so
// an unchanging HUD draws without allocating.

#include <cmath>
#include <vector>

#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

namespace fw {
namespace {

// After any overlay of the 3D view (debug drawing uses lower orders).
constexpr int UIOverlayOrder = 100;

// Screen pixels covered by one local unit along the graphic's x axis, where its pivot shows.
float PixelsPerUnit(const glm::mat4& toWorld, const Camera* camera) {
    const glm::vec3 origin = RectTransformUtility::WorldToScreenPoint(camera, glm::vec3(toWorld[3]));
    const glm::vec3 unit = RectTransformUtility::WorldToScreenPoint(camera, glm::vec3(toWorld * glm::vec4(1, 0, 0, 1)));
    return glm::length(glm::vec2(unit - origin));
}

// How much a world-space canvas is magnified about its position to keep its minScreenScale (1: not).
float Magnification(const Canvas& root, const Camera* camera) {
    if (root.renderMode != RenderMode::WorldSpace || root.minScreenScale <= 0.0f) return 1.0f;
    const float shown = PixelsPerUnit(root.transform().localToWorldMatrix(), camera);
    const float wanted = root.minScreenScale *
                         Canvas::ScaleFactorFor({float(Input::screenWidth()), float(Input::screenHeight())}, 0.5f);
    return shown > 0.0f && shown < wanted ? wanted / shown : 1.0f;
}

void DrawCanvases(int32_t, int32_t) {
    static std::vector<Graphic*> graphics;
    static std::vector<Vertex2D> built;
    static std::vector<Vertex2D> local;
    static std::vector<Vertex2D> screen;
    graphics.clear();
    Canvas::CollectGraphics(graphics);
    for (Graphic* graphic : graphics) {
        const RectTransform* rect = graphic->rectTransform();
        Canvas* canvas = graphic->canvas();
        if (!rect || !canvas) continue;
        const float alpha = CanvasGroup::AlphaOf(graphic->gameObject());
        if (alpha <= 0.0f) continue;
        const Camera* camera = canvas->eventCamera();
        Canvas* root = canvas->rootCanvas();
        if (root->renderMode == RenderMode::WorldSpace && !camera) continue;
        const float magnification = Magnification(*root, camera);
        const glm::vec3 about = root->transform().position();
        const glm::mat4 toWorld = rect->localToWorldMatrix();
        built.clear();
        const Texture* texture = graphic->BuildMesh(built, PixelsPerUnit(toWorld, camera) * magnification);
        if (built.empty()) continue;
        local.clear();
        if (const Outline* outline = graphic->GetComponent<Outline>(); outline && outline->isActiveAndEnabled())
            outline->Apply(built, local);
        else
            local.swap(built);
        screen.resize(local.size());
        bool visible = true;
        for (size_t i = 0; i < local.size() && visible; ++i) {
            const glm::vec3 world(toWorld * glm::vec4(local[i].position, 0.0f, 1.0f));
            const glm::vec3 point = RectTransformUtility::WorldToScreenPoint(camera, about + (world - about) * magnification);
            // A label reaching behind the camera would fold over the screen; it is left out whole.
            visible = point.z > 0.0f;
            glm::vec4 color = local[i].color;
            color.w *= alpha;
            screen[i] = {glm::vec2(point), local[i].uv, color};
        }
        if (visible) Renderer::DrawTriangles(screen, texture);
    }
}

const int overlay = Renderer::AddOverlay(&DrawCanvases, UIOverlayOrder);

}  // namespace
}  // namespace fw
