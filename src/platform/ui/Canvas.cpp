#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

FW_REGISTER_COMPONENT(fw::Canvas)

namespace fw {
namespace {

std::vector<Canvas*>& enabledCanvases() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

bool SortsOnItsOwn(const Canvas& canvas) { return canvas.overrideSorting || canvas.isRootCanvas(); }

// The graphics of one sorting canvas's tree; a nested canvas that sorts on its own is left to its own
// turn.
void CollectTree(const GameObject& object, std::vector<Graphic*>& out, bool top) {
    if (!object.activeInHierarchy()) return;
    if (!top)
        if (const Canvas* nested = object.GetComponent<Canvas>(); nested && nested->isActiveAndEnabled() && nested->overrideSorting)
            return;
    for (const auto& component : object.components())
        if (auto* graphic = dynamic_cast<Graphic*>(component.get()); graphic && graphic->isActiveAndEnabled())
            out.push_back(graphic);
    for (const auto& child : object.children()) CollectTree(*child, out, false);
}

}  // namespace

void Canvas::OnEnable() { enabledCanvases().push_back(this); }

void Canvas::OnDisable() { std::erase(enabledCanvases(), this); }

float Canvas::ScaleFactorFor(glm::vec2 screenSize, float matchWidthOrHeight) {
    // Blending the logarithms keeps the rule symmetric: a screen twice the reference width and half
    // its height scales by 1 at 0.5, not by 1.25.
    const float logWidth = std::log2(screenSize.x / ReferenceResolution.x);
    const float logHeight = std::log2(screenSize.y / ReferenceResolution.y);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // For 2160 x 1920 at match 0.25 the logarithms are 1 and 0, giving 2 ^ 0.75, about 1.68.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

float Canvas::scaleFactor() const {
    const Canvas* root = const_cast<Canvas*>(this)->rootCanvas();
    if (root->renderMode == RenderMode::WorldSpace) return 1.0f;
    return ScaleFactorFor({float(Input::screenWidth()), float(Input::screenHeight())}, root->matchWidthOrHeight);
}

Canvas* Canvas::rootCanvas() {
    // The climb does not stop at the first canvas found; the last one wins.
    Canvas* root = this;
    for (const GameObject* o = gameObject().parent(); o; o = o->parent())
        if (Canvas* c = o->GetComponent<Canvas>()) root = c;
    return root;
}

bool Canvas::isRootCanvas() const { return const_cast<Canvas*>(this)->rootCanvas() == this; }

Camera* Canvas::eventCamera() {
    return rootCanvas()->renderMode == RenderMode::WorldSpace ? Camera::drawing() : nullptr;
}


RectTransform* Canvas::rectTransform() const { return GetComponent<RectTransform>(); }

const std::vector<Canvas*>& Canvas::allCanvases() { return enabledCanvases(); }

void Canvas::CollectGraphics(std::vector<Graphic*>& out) {
    static std::vector<Canvas*> sorted;
    sorted.clear();
    for (Canvas* canvas : enabledCanvases())
        if (SortsOnItsOwn(*canvas) && canvas->rootCanvas()->isActiveAndEnabled()) sorted.push_back(canvas);
    // The mode is the root's: a canvas nested in an overlay tree sorts among the overlays.
    std::stable_sort(sorted.begin(), sorted.end(), [](Canvas* a, Canvas* b) {
        const bool aOverlay = a->rootCanvas()->renderMode == RenderMode::ScreenSpaceOverlay;
        const bool bOverlay = b->rootCanvas()->renderMode == RenderMode::ScreenSpaceOverlay;
        if (aOverlay != bOverlay) return bOverlay;
        return a->sortingOrder < b->sortingOrder;
    });
    for (const Canvas* canvas : sorted) CollectTree(canvas->gameObject(), out, true);
}

}  // namespace fw
