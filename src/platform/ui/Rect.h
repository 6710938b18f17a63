#pragma once
// An axis-aligned rectangle in some local space: the corner of least x and y, and a size.

#include <glm/glm.hpp>

namespace fw {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + 0.5f * width, y + 0.5f * height}; }
    // Edges count as inside, so a touch on the border of two neighbours hits one of them, never neither.
    bool Contains(glm::vec2 point) const {
        return point.x >= x && point.x <= x + width && point.y >= y && point.y <= y + height;
    }
};

}  // namespace fw
