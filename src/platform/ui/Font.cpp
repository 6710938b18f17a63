/*
 * Loads one TrueType font and serves its metrics and glyph quads for text layout and drawing.
 * Metrics come straight from the font data, while GlyphQuad and Atlas go through Bake, which packs
 * all supported characters into a texture on the first request for a pixel size and keeps it.
 * Characters outside the baked ranges are replaced through Drawn before any lookup, so measuring
 * and drawing agree. Default must succeed in loading the font before there is an object to call.
 */
#include "platform/ui/Font.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include "platform/log/Log.h"
#include "platform/render/Texture.h"

namespace fw {
namespace {

struct GlyphRange {
    char32_t first;
    int count;
};
// Slots run through the ranges in order: 95 characters from 0x20, then 96 from 0xA0, 191 in all.
// So 0xA0 has slot 95, and 0xE9 has slot 95 + 73 = 168.
constexpr GlyphRange Ranges[] = {{0x20, 0x7F - 0x20}, {0xA0, 0x100 - 0xA0}};
constexpr int GlyphCount = (0x7F - 0x20) + (0x100 - 0xA0);
constexpr int MaxAtlasSide = 4096;
// Space around each glyph in the atlas, so bilinear sampling never bleeds a neighbour in.
constexpr int GlyphPadding = 1;

// The glyph's slot in the baked ranges, or -1.
int SlotOf(char32_t codepoint) {
    int base = 0;
    for (const GlyphRange& range : Ranges) {
        if (codepoint >= range.first && codepoint < range.first + char32_t(range.count))
            return base + int(codepoint - range.first);
        base += range.count;
    }
    return -1;
}

}  // namespace

struct Font::Impl {
    // The stbtt_fontinfo below keeps a pointer into these bytes, so they must stay unchanged for
    // as long as the font is used.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float ascent = 0.0f, descent = 0.0f, lineGap = 0.0f;  // font units
    float unitsPerEm = 1.0f;

    struct BakedAtlas {
        std::unique_ptr<Texture> texture;
        std::vector<stbtt_packedchar> chars;
    };
    // Mutable because const calls bake on demand. Map nodes do not move, so references returned by
    // Bake stay valid when other sizes are added.
    mutable std::map<int32_t, BakedAtlas> atlases;

    float Scale(float size) const { return size / unitsPerEm; }
    const BakedAtlas& Bake(int32_t pixelSize) const;
};

const Font::Impl::BakedAtlas& Font::Impl::Bake(int32_t pixelSize) const {
    if (auto found = atlases.find(pixelSize); found != atlases.end()) return found->second;
    BakedAtlas atlas;
    atlas.chars.resize(GlyphCount);
    std::vector<unsigned char> alpha;
    int side = 128;
    // The smallest square that holds every glyph: start small, double until the packer fits them all.
    for (; side <= MaxAtlasSide; side *= 2) {
        // Cleared on each attempt, so glyphs from a failed smaller packing leave nothing behind.
        alpha.assign(size_t(side) * size_t(side), 0);
        stbtt_pack_context pack;
        if (!stbtt_PackBegin(&pack, alpha.data(), side, side, 0, GlyphPadding, nullptr)) continue;
        stbtt_pack_range ranges[std::size(Ranges)];
        int base = 0;
        for (size_t i = 0; i < std::size(Ranges); ++i) {
            ranges[i] = {};
            // STBTT_POINT_SIZE makes the em square, not ascent to descent, span pixelSize. Scale
            // divides by unitsPerEm on the same basis, so quads and advances match.
            ranges[i].font_size = STBTT_POINT_SIZE(float(pixelSize));
            ranges[i].first_unicode_codepoint_in_range = int(Ranges[i].first);
            ranges[i].num_chars = Ranges[i].count;
            // Each range writes at its own offset, in the slot order SlotOf computes.
            ranges[i].chardata_for_range = atlas.chars.data() + base;
            base += Ranges[i].count;
        }
        const int packed = stbtt_PackFontRanges(&pack, data.data(), 0, ranges, int(std::size(Ranges)));
        stbtt_PackEnd(&pack);
        if (packed) break;
    }
    // When no size fits, the loop leaves side at 8192, while the last bitmap was 4096 wide; this
    // brings them back in step.
    side = std::min(side, MaxAtlasSide);
    std::vector<uint8_t> rgba(alpha.size() * 4, 255);
    // Texels stay white and carry the glyph's coverage in alpha alone.
    for (size_t i = 0; i < alpha.size(); ++i) rgba[i * 4 + 3] = alpha[i];
    atlas.texture = std::make_unique<Texture>(side, side, std::move(rgba));
    return atlases.emplace(pixelSize, std::move(atlas)).first->second;
}

Font::Font(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
Font::~Font() = default;

const Font* Font::Default() {
    // Never destroyed: its atlases are textures, and at exit no GL work is wanted.
    static const Font* font = []() -> const Font* {
        const std::string path(DefaultPath);
        std::ifstream file(path, std::ios::binary);
        auto impl = std::make_unique<Impl>();
        if (file) impl->data.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        // The static keeps a null result as well, so a failed load is logged once and not retried;
        // callers must check for null.
        if (impl->data.empty() || !stbtt_InitFont(&impl->info, impl->data.data(), 0)) {
            Log::Error("Text: the font {} is missing or unreadable (package fonts-dejavu-core); text is not drawn",
                       path);
            return nullptr;
        }
        int ascent = 0, descent = 0, lineGap = 0;
        stbtt_GetFontVMetrics(&impl->info, &ascent, &descent, &lineGap);
        impl->ascent = float(ascent);
        impl->descent = float(descent);
        impl->lineGap = float(lineGap);
        // stb returns pixels per font unit for a one-pixel em, so the reciprocal is the units per
        // em: 1/2048 gives 2048.
        impl->unitsPerEm = 1.0f / stbtt_ScaleForMappingEmToPixels(&impl->info, 1.0f);
        return new Font(std::move(impl));
    }();
    return font;
}

// The fallback '?' lies in the first range, so SlotOf of the result is never -1.
char32_t Font::Drawn(char32_t codepoint) { return SlotOf(codepoint) >= 0 ? codepoint : U'?'; }

float Font::Ascent(float size) const { return _impl->ascent * _impl->Scale(size); }

float Font::LineHeight(float size) const {
    // Descent is negative below the baseline, so subtracting it adds: 1900 - (-500) + 0 is 2400
    // units.
    return (_impl->ascent - _impl->descent + _impl->lineGap) * _impl->Scale(size);
}

float Font::Advance(char32_t codepoint, char32_t next, float size) const {
    const stbtt_fontinfo& info = _impl->info;
    const int glyph = stbtt_FindGlyphIndex(&info, int(Drawn(codepoint)));
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&info, glyph, &advance, &bearing);
    int kern = 0;
    // A next of 0 means no following character, and so no kerning.
    if (next) kern = stbtt_GetGlyphKernAdvance(&info, glyph, stbtt_FindGlyphIndex(&info, int(Drawn(next))));
    return float(advance + kern) * _impl->Scale(size);
}

Font::Glyph Font::GlyphQuad(char32_t codepoint, float size, int32_t pixelSize) const {
    const Impl::BakedAtlas& atlas = _impl->Bake(pixelSize);
    const int side = atlas.texture->width();
    stbtt_aligned_quad q{};
    float x = 0.0f, y = 0.0f;
    stbtt_GetPackedQuad(atlas.chars.data(), side, side, SlotOf(Drawn(codepoint)), &x, &y, &q, 0);
    // The atlas measures in pixels of pixelSize with y down and rows from the top; flip both.
    const float k = size / float(pixelSize);
    Glyph glyph;
    // Flipping y swaps the edges: with k = 0.5, y0 = -30 and y1 = 10 become a top of 15 and a
    // bottom of -5 around the baseline.
    glyph.min = {q.x0 * k, -q.y1 * k};
    glyph.max = {q.x1 * k, -q.y0 * k};
    glyph.uvMin = {q.s0, 1.0f - q.t1};
    glyph.uvMax = {q.s1, 1.0f - q.t0};
    return glyph;
}

const Texture& Font::Atlas(int32_t pixelSize) const { return *_impl->Bake(pixelSize).texture; }

}  // namespace fw
