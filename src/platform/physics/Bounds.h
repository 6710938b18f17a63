#pragma once
// An axis-aligned box in world space, as a centre and half extents.

#include <glm/glm.hpp>

namespace fw {

struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};  // half the size on each axis

    static Bounds FromMinMax(const glm::vec3& min, const glm::vec3& max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }

    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    glm::vec3 size() const { return extents * 2.0f; }

    bool Contains(const glm::vec3& point) const {
        return glm::all(glm::lessThanEqual(glm::abs(point - center), extents));
    }
    bool Intersects(const Bounds& other) const {
        return glm::all(glm::lessThanEqual(glm::abs(other.center - center), extents + other.extents));
    }
};

}  // namespace fw
