#pragma once
// A collider's shape as it stands in the world: plain numbers, already scaled by the object's scale.
// The colliders describe themselves with it; the physics world builds its Bullet shapes from it, and
// bounds and closest points are computed from it, so all three always agree.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace fw {

struct WorldShape {
    enum class Kind : int32_t { Box = 0, Sphere = 1, Capsule = 2, Mesh = 3 };

    Kind kind = Kind::Box;
    glm::vec3 center{0.0f};                     // world position of the shape's centre
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // world rotation
    glm::vec3 halfExtents{0.0f};                // Box
    float radius = 0.0f;                        // Sphere, Capsule
    float height = 0.0f;                        // Capsule: tip to tip, at least 2 radius
    int32_t axis = 1;                           // Capsule: local axis of its length (0 x, 1 y, 2 z)
    // Mesh: the collider's own vertex and index lists (not copied), the object's scale to apply to the
    // vertices, which are relative to `center`.
    const std::vector<glm::vec3>* vertices = nullptr;
    const std::vector<int32_t>* indices = nullptr;
    glm::vec3 scale{1.0f};
};

}  // namespace fw
