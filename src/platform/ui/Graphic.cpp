/*
 * Looks up a graphic's rectangle and canvas afresh on each call, and turns a rectangle into
 * triangles for the mesh builders.
 */
#include "platform/ui/Graphic.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace fw {

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(true); }

void Graphic::AppendQuad(std::vector<Vertex2D>& triangles, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin,
                         glm::vec2 uvMax, const glm::vec4& color) {
    const Vertex2D bl{min, uvMin, color};
    const Vertex2D br{{max.x, min.y}, {uvMax.x, uvMin.y}, color};
    const Vertex2D tr{max, uvMax, color};
    const Vertex2D tl{{min.x, max.y}, {uvMin.x, uvMax.y}, color};
    // Two triangles sharing the diagonal bl to tr, both counter-clockwise with y up; the shared
    // corners are repeated because the list carries no indices.
    triangles.insert(triangles.end(), {bl, br, tr, bl, tr, tl});
}

}  // namespace fw
