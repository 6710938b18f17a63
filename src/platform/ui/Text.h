#pragma once
// A label: the text laid out in its rect, in DejaVu Sans at fontSize canvas units per em.
//
// Lines break at "\n" and, with horizontalOverflow Wrap, at the last space before a line would leave
// the rect (a word wider than the rect stays whole on its own line). The block of lines is placed by
// `alignment`, one of nine anchors: its upper, middle or lower edge on the rect's, each line then left,
// centred or right. Lines beyond the rect's height still draw (they overflow).
//
// The laid-out glyphs are kept until the text, its settings, its rect size or the glyph size on screen
// change, so an unchanging label costs no layout or allocation per frame.

#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/Rect.h"

namespace fw {

enum class TextAnchor : int32_t {
    UpperLeft = 0, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};
FW_ENUM(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
        LowerCenter, LowerRight)

enum class HorizontalWrapMode : int32_t { Wrap = 0, Overflow = 1 };
FW_ENUM(HorizontalWrapMode, Wrap, Overflow)

class Text final : public Graphic {
public:
    std::string text;  // UTF-8
    int32_t fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;

    Text() { color = {0.196f, 0.196f, 0.196f, 1.0f}; }

    template <class T> static void Reflect(TypeBuilder<T>& type) {
        Graphic::Reflect(type);
        type.Field("text", &Text::text)
            .Field("fontSize", &Text::fontSize)
            .Field("alignment", &Text::alignment)
            .Field("horizontalOverflow", &Text::horizontalOverflow);
    }

    // The width of the widest line with no wrapping, in local units (0 without the font).
    float preferredWidth() const;
    // The box of the laid-out lines in local units: each line's advance across, line heights down.
    Rect textBounds() const;

    const Texture* BuildMesh(std::vector<Vertex2D>& triangles, float pixelsPerUnit) override;

private:
    struct Line {
        size_t begin = 0, end = 0;  // code points [begin, end)
        glm::vec2 pen{0.0f};        // where the line's baseline starts, local units
        float width = 0.0f;
    };
    // Lays the text out in `area`, wrapping at `area.width` when asked.
    void Layout(const Rect& area, bool wrap, std::u32string& codepoints, std::vector<Line>& lines) const;

    // What the kept mesh was built from.
    struct MeshKey {
        std::string text;
        int32_t fontSize = 0;
        TextAnchor alignment = TextAnchor::UpperLeft;
        HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
        Rect rect;
        int32_t pixelSize = 0;
        glm::vec4 color{0.0f};
    };
    bool MeshIsCurrent(const Rect& rect, int32_t pixelSize) const;
    MeshKey _meshKey;
    bool _hasMesh = false;
    std::vector<Vertex2D> _mesh;
};

}  // namespace fw
