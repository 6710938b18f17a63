#pragma once
// An outline around the graphic on the same object (a label over the world, whose background can be
// any colour): the graphic's shape is drawn first eight times in effectColor, moved by effectDistance
// local units along each axis and diagonal, then the graphic itself over them. The copies take the
// effect colour's alpha times the graphic's own, so a fading label fades with its outline.

#include <glm/glm.hpp>

#include "platform/object/Component.h"
#include "platform/object/TypeRegistry.h"
#include "platform/render/Renderer.h"

namespace fw {

class Outline final : public Behaviour {
public:
    glm::vec4 effectColor{0.08f, 0.11f, 0.20f, 1.0f};
    float effectDistance = 4.0f;  // local units

    template <class T> static void Reflect(TypeBuilder<T>& type) {
        type.Field("effectColor", &Outline::effectColor).Field("effectDistance", &Outline::effectDistance);
    }

    // Appends to `out` the outline's copies of `shape`, then `shape` itself (so the copies draw beneath).
    void Apply(const std::vector<Vertex2D>& shape, std::vector<Vertex2D>& out) const;
};

}  // namespace fw
