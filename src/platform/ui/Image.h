#pragma once
// A sprite stretched over the rect, tinted by the colour; without a sprite (or when it cannot be read)
// the rect is filled with the colour.
//
// A Sliced image keeps the sprite's four corners (its quarters) at cornerSize units and stretches the
// rest between them: with the built-in "rounded" sprite it is a rounded plate of any size. The corners
// shrink to fit a rect smaller than two of them.
//
// A Filled image shows the part fillAmount (0..1) of itself: Horizontal from the left (fillOrigin 0)
// or the right (1); Vertical from the bottom (0) or the top (1); Radial360 a sector swept around the
// centre from the bottom (0), right (1), top (2) or left (3), clockwise unless fillClockwise is off.
// The sprite is cut, not squeezed: the part shown keeps its texture coordinates.

#include "platform/assets/AssetRefs.h"
#include "platform/ui/Graphic.h"

namespace fw {

enum class ImageType : int32_t { Simple = 0, Sliced = 1, Filled = 3 };
FW_ENUM(ImageType, Simple, Sliced, Filled)

enum class FillMethod : int32_t { Horizontal = 0, Vertical = 1, Radial360 = 4 };
FW_ENUM(FillMethod, Horizontal, Vertical, Radial360)

class Image final : public Graphic {
public:
    SpriteRef sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int32_t fillOrigin = 0;
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    float cornerSize = 24.0f;  // Sliced: the corners' size in local units

    template <class T> static void Reflect(TypeBuilder<T>& type) {
        Graphic::Reflect(type);
        type.Field("sprite", &Image::sprite)
            .Field("type", &Image::type)
            .Field("fillMethod", &Image::fillMethod)
            .Field("fillOrigin", &Image::fillOrigin)
            .Field("fillAmount", &Image::fillAmount)
            .Field("fillClockwise", &Image::fillClockwise)
            .Field("cornerSize", &Image::cornerSize);
    }

    const Texture* BuildMesh(std::vector<Vertex2D>& triangles, float pixelsPerUnit) override;

private:
    void AppendSliced(std::vector<Vertex2D>& triangles, glm::vec2 min, glm::vec2 max) const;
    void AppendRadial(std::vector<Vertex2D>& triangles, glm::vec2 min, glm::vec2 size, float amount) const;
};

}  // namespace fw
