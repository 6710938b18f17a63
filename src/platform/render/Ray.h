#pragma once
// A half-line in world space, as Camera::ScreenPointToRay gives it (the physics casts take its origin
// and direction).

#include <glm/glm.hpp>

namespace fw {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length

    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace fw
