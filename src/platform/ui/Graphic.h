#pragma once
// The base of everything a canvas draws and hit-tests (Image, Text). A graphic needs a RectTransform on
// its object and a canvas at or above it; without either it neither draws nor takes touches.

#include <vector>

#include <glm/glm.hpp>

#include "platform/object/Component.h"
#include "platform/object/TypeRegistry.h"
#include "platform/render/Renderer.h"

namespace fw {

class Canvas;
class RectTransform;
class Texture;

class Graphic : public Behaviour {
public:
    glm::vec4 color{1.0f};     // straight alpha; multiplies the texture's pixels
    bool raycastTarget = true; // takes touches anywhere in its rect (even where it is transparent)

    template <class T> static void Reflect(TypeBuilder<T>& type) {
        type.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
    }

    RectTransform* rectTransform() const;
    Canvas* canvas() const;

    // Appends this graphic's triangles (three vertices each) in its local units, around its pivot, and
    // returns the texture they sample (nullptr: the colour alone). `pixelsPerUnit` is how many screen
    // pixels one local unit covers where it is drawn, so text can pick a sharp glyph size.
    virtual const Texture* BuildMesh(std::vector<Vertex2D>& triangles, float pixelsPerUnit) = 0;

protected:
    static void AppendQuad(std::vector<Vertex2D>& triangles, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin,
                           glm::vec2 uvMax, const glm::vec4& color);
};

}  // namespace fw
