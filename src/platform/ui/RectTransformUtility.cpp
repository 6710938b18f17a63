#include "platform/ui/RectTransformUtility.h"

#include <cmath>

#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace fw {
namespace {

// Below this the view runs along the rectangle's plane and no single point is under the finger.
constexpr float EdgeOnEpsilon = 1e-6f;

}  // namespace

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, glm::vec2 screenPoint,
                                                              const Camera* camera, glm::vec2& localPoint) {
    // Without a camera the screen is the world's z = 0 plane seen along +z.
    glm::vec3 origin(screenPoint, 0.0f);
    glm::vec3 direction(0.0f, 0.0f, 1.0f);
    if (camera) {
        const Ray ray = camera->ScreenPointToRay(screenPoint);
        origin = ray.origin;
        direction = ray.direction;
    }
    // Intersect in the rectangle's own space, where its plane is z = 0.
    const glm::mat4 toLocal = rect.worldToLocalMatrix();
    const glm::vec3 o(toLocal * glm::vec4(origin, 1.0f));
    const glm::vec3 d(toLocal * glm::vec4(direction, 0.0f));
    if (std::abs(d.z) < EdgeOnEpsilon) return false;
    const float t = -o.z / d.z;
    // An overlay rectangle may sit in front of or behind z = 0; a camera sees only what is ahead of it.
    if (camera && t < 0.0f) return false;
    localPoint = glm::vec2(o + d * t);
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, glm::vec2 screenPoint,
                                                        const Camera* camera) {
    glm::vec2 local;
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local) && rect.rect().Contains(local);
}

glm::vec3 RectTransformUtility::WorldToScreenPoint(const Camera* camera, const glm::vec3& world) {
    if (camera) return camera->WorldToScreenPoint(world);
    return {world.x, world.y, 1.0f};
}

}  // namespace fw
