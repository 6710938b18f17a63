#include "platform/ui/RectTransform.h"

#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"

FW_REGISTER_COMPONENT(fw::RectTransform)

namespace fw {

RectTransform* RectTransform::parentRect() const {
    const GameObject* parent = gameObject().parent();
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const { return GetComponentInParent<Canvas>(true); }

// A canvas nested under another rectangle fails the first test, so it is laid out by its anchors
// and does not cover the screen.
const Canvas* RectTransform::OverlayRootCanvas() const {
    if (parentRect()) return nullptr;
    const Canvas* canvas = GetComponent<Canvas>();
    return canvas && canvas->renderMode == RenderMode::ScreenSpaceOverlay ? canvas : nullptr;
}

glm::vec2 RectTransform::ParentSize() const {
    const RectTransform* parent = parentRect();
    return parent ? parent->rect().size() : glm::vec2(0.0f);
}

Rect RectTransform::rect() const {
    glm::vec2 size;
    if (const Canvas* canvas = OverlayRootCanvas()) {
        size = glm::vec2(float(Input::screenWidth()), float(Input::screenHeight())) / canvas->scaleFactor();
    } else {
        // Parent width 800, anchors 0.25 to 0.75 and sizeDelta -20 give 800 * 0.5 - 20 = 380. With
        // no parent the first term is zero, leaving sizeDelta.
        size = ParentSize() * (anchorMax - anchorMin) + sizeDelta;
    }
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

std::array<glm::vec3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = rect();
    return {glm::vec3(r.x, r.y, 0.0f), glm::vec3(r.x, r.y + r.height, 0.0f),
            glm::vec3(r.x + r.width, r.y + r.height, 0.0f), glm::vec3(r.x + r.width, r.y, 0.0f)};
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
    const glm::mat4 m = localToWorldMatrix();
    std::array<glm::vec3, 4> corners = GetLocalCorners();
    for (glm::vec3& c : corners) c = glm::vec3(m * glm::vec4(c, 1.0f));
    return corners;
}

RectTransform::Layout RectTransform::ComputeLayout() const {
    const Transform& t = transform();
    Layout layout{t.localPosition, t.localRotation, t.localScale, anchoredPosition};
    if (const Canvas* canvas = OverlayRootCanvas()) {
        // The overlay canvas's world space is the screen in pixels: its rect's bottom-left corner sits
        // on the screen's, one canvas unit is scaleFactor pixels. The pose is set in world space, as
        // Transform::SetPosition and SetRotation would, so an object above the canvas does not move it.
        const glm::vec2 screen{float(Input::screenWidth()), float(Input::screenHeight())};
        const glm::vec3 screenPivot(screen * pivot, 0.0f);
        const glm::quat screenRotation(1.0f, 0.0f, 0.0f, 0.0f);
        const Transform* parent = t.parent();
        layout.localPosition = parent ? parent->InverseTransformPoint(screenPivot) : screenPivot;
        layout.localRotation =
            glm::normalize(parent ? glm::inverse(parent->rotation()) * screenRotation : screenRotation);
        layout.localScale = glm::vec3(canvas->scaleFactor());
        return layout;
    }
    const RectTransform* parent = parentRect();
    if (!parent) return layout;  // a root placed in the world by its Transform
    const glm::vec2 local(t.localPosition);
    if (_applied && local != _appliedLocal) layout.anchoredPosition += local - _appliedLocal;
    const Rect parentRect = parent->rect();
    const glm::vec2 anchorPoint = parentRect.min() + parentRect.size() * (anchorMin + (anchorMax - anchorMin) * pivot);
    const glm::vec2 laidOut = anchorPoint + layout.anchoredPosition;
    layout.localPosition.x = laidOut.x;
    layout.localPosition.y = laidOut.y;
    return layout;
}

void RectTransform::ApplyLayout() {
    const Layout layout = ComputeLayout();
    Transform& t = transform();
    t.localPosition = layout.localPosition;
    t.localRotation = layout.localRotation;
    t.localScale = layout.localScale;
    if (!parentRect()) return;
    anchoredPosition = layout.anchoredPosition;
    _appliedLocal = glm::vec2(layout.localPosition);
    _applied = true;
}

void RectTransform::ApplyLayoutUpwards() {
    // The layout of each level depends only on its parent's rect size, never on the parent's pose, so
    // the order of the walk does not matter.
    for (RectTransform* r = this; r; r = r->parentRect()) r->ApplyLayout();
}

glm::mat4 RectTransform::localToWorldMatrix() const {
    // The same product, level by level, as Transform::localToWorldMatrix() gives once the layout is
    // written, so a query and a read of the Transform after ApplyLayout() agree to the last bit.
    const Layout layout = ComputeLayout();
    const glm::mat4 local = Transform::LocalMatrixOf(layout.localPosition, layout.localRotation, layout.localScale);
    const Transform* parent = transform().parent();
    if (!parent) return local;
    const RectTransform* above = parentRect();
    return (above ? above->localToWorldMatrix() : parent->localToWorldMatrix()) * local;
}

glm::mat4 RectTransform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 RectTransform::position() const { return glm::vec3(localToWorldMatrix()[3]); }

void RectTransform::SetPosition(const glm::vec3& world) {
    // Must come first: it brings the parents' poses up to date and folds in any pending move, so
    // the difference below is taken from the current layout position.
    ApplyLayoutUpwards();
    Transform& t = transform();
    const Transform* parent = t.parent();
    const glm::vec3 local = parent ? parent->InverseTransformPoint(world) : world;
    if (parentRect()) {
        anchoredPosition += glm::vec2(local) - glm::vec2(t.localPosition);
        t.localPosition.z = local.z;
        // An overlay root matches neither branch and ignores the call, since its layout dictates
        // its pose.
        ApplyLayout();
    } else if (!OverlayRootCanvas()) {
        t.localPosition = local;
    }
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = axis == Axis::Horizontal ? 0 : 1;
    // Solves the size formula of rect() for sizeDelta: size 300 in a parent of 800 with anchors 0
    // to 1 stores -500.
    sizeDelta[i] = size - ParentSize()[i] * (anchorMax[i] - anchorMin[i]);
}

}  // namespace fw
