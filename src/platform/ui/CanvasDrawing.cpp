// Draws every canvas in the renderer's overlay, after the 3D view: graphics in Canvas::CollectGraphics
// order, each built in its local units and carried to the screen through its RectTransform's world pose
// (and Camera::main() for world-space canvases). The buffers are kept between frames, so an unchanging
// HUD draws without allocating.

#include <cmath>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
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

void DrawCanvases(int32_t, int32_t) {
    static std::vector<Graphic*> graphics;
    static std::vector<Vertex2D> local;
    static std::vector<Vertex2D> screen;
    graphics.clear();
    Canvas::CollectGraphics(graphics);
    for (Graphic* graphic : graphics) {
        const RectTransform* rect = graphic->rectTransform();
        Canvas* canvas = graphic->canvas();
        if (!rect || !canvas) continue;
        const Camera* camera = canvas->eventCamera();
        if (canvas->rootCanvas()->renderMode == RenderMode::WorldSpace && !camera) continue;
        const glm::mat4 toWorld = rect->localToWorldMatrix();
        local.clear();
        const Texture* texture = graphic->BuildMesh(local, PixelsPerUnit(toWorld, camera));
        if (local.empty()) continue;
        screen.resize(local.size());
        bool visible = true;
        for (size_t i = 0; i < local.size() && visible; ++i) {
            const glm::vec3 world(toWorld * glm::vec4(local[i].position, 0.0f, 1.0f));
            const glm::vec3 point = RectTransformUtility::WorldToScreenPoint(camera, world);
            // A label reaching behind the camera would fold over the screen; it is left out whole.
            visible = point.z > 0.0f;
            screen[i] = {glm::vec2(point), local[i].uv, local[i].color};
        }
        if (visible) Renderer::DrawTriangles(screen, texture);
    }
}

const int overlay = Renderer::AddOverlay(&DrawCanvases, UIOverlayOrder);

}  // namespace
}  // namespace fw
