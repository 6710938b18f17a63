/*
 * Turns a UTF-8 string into textured quads inside the element's rect. Layout decodes the string to
 * code points, breaks them into lines and gives each line a baseline start; BuildMesh walks those
 * lines with a pen and emits a quad per glyph, while preferredWidth and textBounds run the same
 * Layout only to measure. Lines are index ranges into the decoded array, so the two must be kept
 * together. BuildMesh keeps its quads with a key of their inputs and lays out again only when the
 * key differs.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Texture.h"
#include "platform/ui/Font.h"
#include "platform/ui/RectTransform.h"

FW_REGISTER_COMPONENT(fw::Text)

namespace fw {
namespace {

// UTF-8 to code points; a malformed byte becomes U+FFFD (drawn as "?") and decoding goes on.
void Decode(const std::string& text, std::u32string& out) {
    out.clear();
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte's top bits give the sequence length, 0 for a stray continuation byte. 0xC3
        // 0xA9 has length 2: 0xC3 & 0x1F is 3, and 3 << 6 | 0x29 is U+00E9.
        const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + size_t(length) > text.size()) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + size_t(k)]);
            valid = valid && (next >> 6) == 0x2;
            cp = (cp << 6) | (next & 0x3F);
        }
        out.push_back(valid ? cp : U'\uFFFD');
        // A broken sequence skips only its lead byte, so a good character starting right after it
        // is not swallowed.
        i += valid ? size_t(length) : 1;
    }
}

// The last code point is paired with 0, not with what follows the range. BuildMesh advances its
// pen by the same rule, so drawn and measured widths agree.
float Measure(const Font& font, const std::u32string& cps, size_t begin, size_t end, float size) {
    float width = 0.0f;
    for (size_t i = begin; i < end; ++i) width += font.Advance(cps[i], i + 1 < end ? cps[i + 1] : 0, size);
    return width;
}

}  // namespace

// Position counts as well as size because the vertices hold rect coordinates, and colour because
// it is written into each vertex.
bool Text::MeshIsCurrent(const Rect& rect, int32_t pixelSize) const {
    const MeshKey& k = _meshKey;
    return _hasMesh && k.text == text && k.fontSize == fontSize && k.alignment == alignment &&
           k.horizontalOverflow == horizontalOverflow && k.rect.x == rect.x && k.rect.y == rect.y &&
           k.rect.width == rect.width && k.rect.height == rect.height && k.pixelSize == pixelSize &&
           k.color == color;
}

// Without a font, `lines` comes back empty and `cps` is left as it was. With one there is at least
// one line, even for empty text, and a closing "\n" adds an empty last line.
void Text::Layout(const Rect& area, bool wrap, std::u32string& cps, std::vector<Line>& lines) const {
    lines.clear();
    const Font* font = Font::Default();
    if (!font) return;
    const float size = float(fontSize);
    Decode(text, cps);
    const size_t n = cps.size();

    // 1. Break into lines: at each "\n", and greedily at the last space that keeps a line inside.
    for (size_t start = 0;;) {
        const size_t paragraphEnd = std::min(cps.find(U'\n', start), n);
        size_t s = start;
        do {
            size_t e = s, lastSpace = std::u32string::npos;
            float width = 0.0f;
            for (; e < paragraphEnd; ++e) {
                const float wider = width + font->Advance(cps[e], e + 1 < paragraphEnd ? cps[e + 1] : 0, size);
                // A space never forces the break, so it may hang past the edge; `e > s` lets the
                // first code point in however narrow the rect is.
                if (wrap && wider > area.width && e > s && cps[e] != U' ') break;
                if (cps[e] == U' ') lastSpace = e;
                width = wider;
            }
            // With a width of 50 and advances of 10, "aaa bbb" overflows at index 5, goes back to
            // the space at 3 and yields [0, 3) and [4, 7). A paragraph that fits takes the else
            // branch with `e` already at its end.
            if (e < paragraphEnd && lastSpace != std::u32string::npos && lastSpace > s) {
                e = lastSpace;
                while (e > s + 1 && cps[e - 1] == U' ') --e;  // a run of spaces at the break: none stay on
            } else {
                while (e < paragraphEnd && cps[e] != U' ') ++e;  // one word wider than the rect: kept whole
            }
            // Measured afresh, since `width` may still count the spaces and part of the word that
            // move past the break.
            lines.push_back({s, e, {}, Measure(*font, cps, s, e, size)});
            s = e;
            // The spaces a line breaks at belong to neither line.
            while (s < paragraphEnd && cps[s] == U' ') ++s;
        } while (s < paragraphEnd);
        if (paragraphEnd == n) break;
        start = paragraphEnd + 1;
    }

    // 2. Place the block by the anchor's row, then each line by its column.
    const int row = int(alignment) / 3, column = int(alignment) % 3;
    const float lineHeight = font->LineHeight(size);
    const float block = lineHeight * float(lines.size());
    // y grows upward. Two lines of 20 in a rect from 0 to 100 put the top at 100, 70 or 40 for the
    // upper, middle and lower rows.
    const float top = row == 0 ? area.y + area.height : row == 1 ? area.center().y + 0.5f * block : area.y + block;
    for (size_t i = 0; i < lines.size(); ++i) {
        Line& line = lines[i];
        const float x = column == 0 ? area.x : column == 1 ? area.center().x - 0.5f * line.width : area.x + area.width - line.width;
        line.pen = {x, top - font->Ascent(size) - lineHeight * float(i)};
    }
}

float Text::preferredWidth() const {
    std::u32string cps;
    std::vector<Line> lines;
    // An empty rect will do: without wrapping it affects only the pens, which are not used here.
    Layout(Rect{}, false, cps, lines);
    float widest = 0.0f;
    for (const Line& line : lines) widest = std::max(widest, line.width);
    return widest;
}

Rect Text::textBounds() const {
    const RectTransform* rt = rectTransform();
    const Font* font = Font::Default();
    if (!rt || !font) return {};
    std::u32string cps;
    std::vector<Line> lines;
    Layout(rt->rect(), horizontalOverflow == HorizontalWrapMode::Wrap, cps, lines);
    if (lines.empty()) return {};
    const float size = float(fontSize);
    float left = lines[0].pen.x, right = left;
    for (const Line& line : lines) {
        left = std::min(left, line.pen.x);
        right = std::max(right, line.pen.x + line.width);
    }
    // Adding the ascent undoes Layout's step from the block's top to the first baseline.
    const float top = lines.front().pen.y + font->Ascent(size);
    const float bottom = top - font->LineHeight(size) * float(lines.size());
    return {left, bottom, right - left, top - bottom};
}

const Texture* Text::BuildMesh(std::vector<Vertex2D>& triangles, float pixelsPerUnit) {
    const RectTransform* rt = rectTransform();
    const Font* font = Font::Default();
    if (!rt || !font || fontSize <= 0) return nullptr;
    // Font size 14 at 1.5 pixels per unit asks for 21-pixel glyphs. Layout stays in canvas units,
    // so the clamp does not move line breaks or pens.
    const int32_t pixelSize = std::clamp(int32_t(std::lround(float(fontSize) * pixelsPerUnit)), Font::MinPixelSize,
                                         Font::MaxPixelSize);
    const Rect rect = rt->rect();
    if (!MeshIsCurrent(rect, pixelSize)) {
        std::u32string cps;
        std::vector<Line> lines;
        Layout(rect, horizontalOverflow == HorizontalWrapMode::Wrap, cps, lines);
        _mesh.clear();
        const float size = float(fontSize);
        for (const Line& line : lines) {
            glm::vec2 pen = line.pen;
            for (size_t i = line.begin; i < line.end; ++i) {
                if (cps[i] != U' ') {
                    const Font::Glyph g = font->GlyphQuad(cps[i], size, pixelSize);
                    AppendQuad(_mesh, pen + g.min, pen + g.max, g.uvMin, g.uvMax, color);
                }
                pen.x += font->Advance(cps[i], i + 1 < line.end ? cps[i + 1] : 0, size);
            }
        }
        _meshKey = {text, fontSize, alignment, horizontalOverflow, rect, pixelSize, color};
        _hasMesh = true;
    }
    // Copied rather than moved, and appended: the kept mesh serves later calls, and vertices
    // already in `triangles` stay.
    triangles.insert(triangles.end(), _mesh.begin(), _mesh.end());
    return &font->Atlas(pixelSize);
}

}  // namespace fw
