#include "platform/ui/Font.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>

#include "platform/log/Log.h"
#include "platform/render/Texture.h"

namespace fw {
namespace {

struct GlyphRange {
    char32_t first;
    int count;
};
constexpr GlyphRange Ranges[] = {{0x20, 0x7F - 0x20}, {0xA0, 0x100 - 0xA0}};
constexpr int GlyphCount = (0x7F - 0x20) + (0x100 - 0xA0);
constexpr int MaxAtlasSide = 4096;
// Space around each glyph in the atlas, so bilinear sampling never bleeds a neighbour in.
constexpr int GlyphPadding = 1;
// The em sizes a TrueType font may declare; outside them the metrics are nonsense.
constexpr FT_UShort MinUnitsPerEm = 16;
constexpr FT_UShort MaxUnitsPerEm = 16384;
// A glyph drawn larger than this many ems is left out of the atlas: no font of text has one, and a
// damaged outline must not ask for a bitmap the size of the screen or more.
constexpr int MaxGlyphEms = 4;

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

char32_t CodepointOf(int slot) {
    for (const GlyphRange& range : Ranges) {
        if (slot < range.count) return range.first + char32_t(slot);
        slot -= range.count;
    }
    return U'?';
}

}  // namespace

// FreeType reads the font: it checks what it reads, so a damaged file gives an error, not a crash.
struct Font::Impl {
    std::vector<unsigned char> data;  // the face reads from it for as long as it lives
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    float ascent = 0.0f, descent = 0.0f, lineGap = 0.0f;  // font units
    float unitsPerEm = 1.0f;
    std::array<FT_UInt, GlyphCount> glyphs{};  // the font's glyph of each baked slot
    std::array<float, GlyphCount> advances{};  // font units

    // A glyph's place in the atlas and its box around the pen, pixels of the atlas's size with y up.
    struct BakedGlyph {
        glm::vec2 min{0.0f}, max{0.0f};
        glm::vec2 uvMin{0.0f}, uvMax{0.0f};
    };
    struct BakedAtlas {
        std::unique_ptr<Texture> texture;
        std::array<BakedGlyph, GlyphCount> glyphs{};
    };
    // Mutable because const calls bake on demand. Map nodes do not move, so references returned by
    // Bake stay valid when other sizes are added.
    mutable std::map<int32_t, BakedAtlas> atlases;

    Impl() = default;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    ~Impl() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }

    float Scale(float size) const { return size / unitsPerEm; }
    const BakedAtlas& Bake(int32_t pixelSize) const;
};

namespace {

// One glyph rendered at a pixel size: 8-bit coverage, rows from the top.
struct Bitmap {
    int width = 0, rows = 0, left = 0, top = 0;
    std::vector<unsigned char> alpha;
};

Bitmap Render(FT_Face face, FT_UInt glyph, int32_t pixelSize) {
    Bitmap bitmap;
    // Unhinted, as the outlines are drawn scaled and moved by fractions of a pixel anyway.
    if (FT_Load_Glyph(face, glyph, FT_LOAD_RENDER | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return bitmap;
    const FT_Bitmap& b = face->glyph->bitmap;
    const int largest = MaxGlyphEms * pixelSize;
    if (b.pixel_mode != FT_PIXEL_MODE_GRAY || int(b.width) > largest || int(b.rows) > largest) return bitmap;
    bitmap.width = int(b.width);
    bitmap.rows = int(b.rows);
    bitmap.left = face->glyph->bitmap_left;
    bitmap.top = face->glyph->bitmap_top;
    bitmap.alpha.resize(size_t(bitmap.width) * size_t(bitmap.rows));
    for (int y = 0; y < bitmap.rows; ++y)
        std::copy_n(b.buffer + std::ptrdiff_t(y) * b.pitch, bitmap.width, bitmap.alpha.data() + size_t(y) * size_t(bitmap.width));
    return bitmap;
}

}  // namespace

const Font::Impl::BakedAtlas& Font::Impl::Bake(int32_t pixelSize) const {
    if (auto found = atlases.find(pixelSize); found != atlases.end()) return found->second;
    std::vector<Bitmap> bitmaps(GlyphCount);
    if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize)) == 0)
        for (int slot = 0; slot < GlyphCount; ++slot) bitmaps[size_t(slot)] = Render(face, glyphs[size_t(slot)], pixelSize);

    std::vector<stbrp_rect> rects(GlyphCount);
    for (int slot = 0; slot < GlyphCount; ++slot)
        rects[size_t(slot)] = {slot, stbrp_coord(bitmaps[size_t(slot)].width + 2 * GlyphPadding),
                               stbrp_coord(bitmaps[size_t(slot)].rows + 2 * GlyphPadding), 0, 0, 0};
    // The smallest square that holds every glyph: start small, double until the packer fits them all.
    int side = 128;
    std::vector<stbrp_node> nodes;
    for (;; side *= 2) {
        nodes.resize(size_t(side));
        stbrp_context pack;
        stbrp_init_target(&pack, side, side, nodes.data(), side);
        if (stbrp_pack_rects(&pack, rects.data(), GlyphCount) || side == MaxAtlasSide) break;
    }

    BakedAtlas atlas;
    std::vector<uint8_t> rgba(size_t(side) * size_t(side) * 4, 255);
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 0;
    const float texel = 1.0f / float(side);
    for (int slot = 0; slot < GlyphCount; ++slot) {
        const stbrp_rect& rect = rects[size_t(slot)];
        const Bitmap& bitmap = bitmaps[size_t(slot)];
        if (!rect.was_packed || bitmap.alpha.empty()) continue;  // drawn as nothing
        const int x = rect.x + GlyphPadding, y = rect.y + GlyphPadding;
        for (int row = 0; row < bitmap.rows; ++row)
            for (int column = 0; column < bitmap.width; ++column)
                rgba[(size_t(y + row) * size_t(side) + size_t(x + column)) * 4 + 3] =
                    bitmap.alpha[size_t(row) * size_t(bitmap.width) + size_t(column)];
        BakedGlyph& glyph = atlas.glyphs[size_t(slot)];
        glyph.min = {float(bitmap.left), float(bitmap.top - bitmap.rows)};
        glyph.max = {float(bitmap.left + bitmap.width), float(bitmap.top)};
        // The atlas's rows run from the top, its texture coordinates from the bottom.
        glyph.uvMin = {float(x) * texel, 1.0f - float(y + bitmap.rows) * texel};
        glyph.uvMax = {float(x + bitmap.width) * texel, 1.0f - float(y) * texel};
    }
    atlas.texture = std::make_unique<Texture>(side, side, std::move(rgba));
    return atlases.emplace(pixelSize, std::move(atlas)).first->second;
}

Font::Font(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
Font::~Font() = default;

std::unique_ptr<Font> Font::FromBytes(std::vector<unsigned char> bytes, std::string& why) {
    auto impl = std::make_unique<Impl>();
    impl->data = std::move(bytes);
    if (impl->data.empty()) {
        why = "the file is empty";
        return nullptr;
    }
    if (FT_Init_FreeType(&impl->library) != 0) {
        why = "the font engine cannot start";
        return nullptr;
    }
    const FT_Error error = FT_New_Memory_Face(impl->library, impl->data.data(), FT_Long(impl->data.size()), 0, &impl->face);
    if (error != 0) {
        const char* text = FT_Error_String(error);
        why = text ? text : "it is not a font";
        return nullptr;
    }
    FT_Face face = impl->face;
    if (!FT_IS_SCALABLE(face) || face->units_per_EM < MinUnitsPerEm || face->units_per_EM > MaxUnitsPerEm) {
        why = "it is not a scalable font of a usable em size";
        return nullptr;
    }
    impl->unitsPerEm = float(face->units_per_EM);
    impl->ascent = float(face->ascender);
    impl->descent = float(face->descender);
    impl->lineGap = std::max(0.0f, float(face->height) - (impl->ascent - impl->descent));
    for (int slot = 0; slot < GlyphCount; ++slot) {
        const FT_UInt glyph = FT_Get_Char_Index(face, FT_ULong(CodepointOf(slot)));
        FT_Fixed advance = 0;
        impl->glyphs[size_t(slot)] = glyph;
        if (FT_Get_Advance(face, glyph, FT_LOAD_NO_SCALE, &advance) == 0) impl->advances[size_t(slot)] = float(advance);
    }
    return std::unique_ptr<Font>(new Font(std::move(impl)));
}

const Font* Font::Default() {
    // Never destroyed: its atlases are textures, and at exit no GL work is wanted.
    static const Font* font = []() -> const Font* {
        const std::string path(DefaultPath);
        std::ifstream file(path, std::ios::binary);
        std::vector<unsigned char> bytes;
        if (file) bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        std::string why = "it cannot be read";
        std::unique_ptr<Font> loaded = file ? FromBytes(std::move(bytes), why) : nullptr;
        if (!loaded) {
            Log::Error("Text: the font {} is missing or unreadable ({}; package fonts-dejavu-core); text is not drawn",
                       path, why);
            return nullptr;
        }
        return loaded.release();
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
    const int slot = SlotOf(Drawn(codepoint));
    float advance = _impl->advances[size_t(slot)];
    if (next && FT_HAS_KERNING(_impl->face)) {
        FT_Vector kern{0, 0};
        if (FT_Get_Kerning(_impl->face, _impl->glyphs[size_t(slot)], _impl->glyphs[size_t(SlotOf(Drawn(next)))],
                           FT_KERNING_UNSCALED, &kern) == 0)
            advance += float(kern.x);
    }
    return advance * _impl->Scale(size);
}

Font::Glyph Font::GlyphQuad(char32_t codepoint, float size, int32_t pixelSize) const {
    const Impl::BakedGlyph& baked = _impl->Bake(pixelSize).glyphs[size_t(SlotOf(Drawn(codepoint)))];
    const float k = size / float(pixelSize);
    return {baked.min * k, baked.max * k, baked.uvMin, baked.uvMax};
}

const Texture& Font::Atlas(int32_t pixelSize) const { return *_impl->Bake(pixelSize).texture; }

}  // namespace fw
