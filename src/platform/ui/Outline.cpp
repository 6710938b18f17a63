#include "platform/ui/Outline.h"

#include <array>

FW_REGISTER_COMPONENT(fw::Outline)

namespace fw {

void Outline::Apply(const std::vector<Vertex2D>& shape, std::vector<Vertex2D>& out) const {
    if (effectColor.w > 0.0f && effectDistance > 0.0f) {
        // The diagonals are pulled in so the outline is as thick there as along the axes.
        constexpr float D = 0.7071f;
        constexpr std::array<glm::vec2, 8> Directions{
            {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {D, D}, {-D, D}, {D, -D}, {-D, -D}}};
        for (const glm::vec2 direction : Directions)
            for (const Vertex2D& vertex : shape)
                out.push_back({vertex.position + direction * effectDistance, vertex.uv,
                               {effectColor.x, effectColor.y, effectColor.z, effectColor.w * vertex.color.w}});
    }
    out.insert(out.end(), shape.begin(), shape.end());
}

}  // namespace fw
