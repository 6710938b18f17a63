#pragma once
// A rectangle anchored in its parent's rectangle. It sits beside the object's Transform and drives that
// Transform's local x and y, so rotation, scale and the world pose still come from the Transform.
//
//   size          = parent size * (anchorMax - anchorMin) + sizeDelta
//   rect()        = that size around the pivot (pivot (0, 0): the rect starts at the local origin)
//   local x, y    = the anchor point + anchoredPosition, where the anchor point is the point of the
//                   anchors' rectangle in the parent that the pivot picks (parent-local units)
//
// The parent rectangle is the RectTransform of the parent object. A RectTransform with none above it is
// a root: an overlay canvas's root covers the screen (Canvas.h); any other root (a world-space canvas)
// keeps its Transform as the designer placed it and is sizeDelta in size. Every object in a canvas is
// meant to carry a RectTransform; one without breaks the chain and its children become roots.
//
// Reading the UI never changes the scene: the queries (corners, matrices, position) compute the pose
// the layout gives without writing it, so an observer that only looks leaves a run as it was. The layout
// is written into the Transform (and, for a non-root, anchoredPosition) only by ApplyLayout() and
// SetPosition(). A move made directly on the Transform since the last write (a tween of its position)
// counts as a move of anchoredPosition: the queries add it, and the next write folds it in. Read UI
// positions through this class: Transform::position() shows the layout as it was last written.

#include <array>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/object/Component.h"
#include "platform/object/TypeRegistry.h"
#include "platform/ui/Rect.h"

namespace fw {

class Canvas;

class RectTransform final : public Component {
public:
    enum class Axis : int32_t { Horizontal = 0, Vertical = 1 };

    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};  // parent-local units
    glm::vec2 sizeDelta{100.0f};

    template <class T> static void Reflect(TypeBuilder<T>& type) {
        type.Field("anchorMin", &RectTransform::anchorMin)
            .Field("anchorMax", &RectTransform::anchorMax)
            .Field("pivot", &RectTransform::pivot)
            .Field("anchoredPosition", &RectTransform::anchoredPosition)
            .Field("sizeDelta", &RectTransform::sizeDelta);
    }

    // hierarchy
    RectTransform* parentRect() const;
    // The nearest canvas on this object or above it (nullptr outside any canvas).
    Canvas* canvas() const;

    // geometry in local units
    Rect rect() const;
    // Corners clockwise from the bottom-left: bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec3, 4> GetLocalCorners() const;
    // The same corners in world space (screen pixels for an overlay canvas).
    std::array<glm::vec3, 4> GetWorldCorners() const;

    // world pose, as the layout of this object and every RectTransform above it places it
    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 position() const;
    // Moves the pivot to a world point by changing anchoredPosition (and the local z).
    void SetPosition(const glm::vec3& world);

    // Gives the rect this size along one axis, keeping the anchors (changes sizeDelta).
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // Writes the layout into this object's Transform (and the screen pose of an overlay canvas root).
    void ApplyLayout();

private:
    // What ApplyLayout() would write: the Transform's local pose, and anchoredPosition with a direct move
    // of the Transform folded in.
    struct Layout {
        glm::vec3 localPosition;
        glm::quat localRotation;
        glm::vec3 localScale;
        glm::vec2 anchoredPosition;
    };

    const Canvas* OverlayRootCanvas() const;
    glm::vec2 ParentSize() const;
    Layout ComputeLayout() const;
    void ApplyLayoutUpwards();

    // The local x and y this RectTransform last wrote, to tell a move made on the Transform from its own.
    glm::vec2 _appliedLocal{0.0f};
    bool _applied = false;
};

}  // namespace fw
