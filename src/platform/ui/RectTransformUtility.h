#pragma once
// Screen points and UI rectangles. `camera` is the one that shows the rectangle's canvas: none for an
// overlay canvas (whose world space is the screen), Camera::drawing() for a world-space one
// (Canvas::eventCamera gives the right one). Screen points are pixels, origin bottom-left.

#include <glm/glm.hpp>

namespace fw {

class Camera;
class RectTransform;

class RectTransformUtility {
public:
    // The point of the rectangle's plane under the screen point, in the rectangle's local units (origin
    // at its pivot). False when the plane is edge-on to the view, or lies behind the camera there.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, glm::vec2 screenPoint,
                                                   const Camera* camera, glm::vec2& localPoint);
    // Whether the screen point falls inside rect() (edges included).
    static bool RectangleContainsScreenPoint(const RectTransform& rect, glm::vec2 screenPoint,
                                             const Camera* camera = nullptr);
    // Where a world point shows: x, y in pixels; z the depth in front of the camera (1 with none).
    static glm::vec3 WorldToScreenPoint(const Camera* camera, const glm::vec3& world);
};

}  // namespace fw
