#pragma once
// Engine-internal to Text: the DejaVu Sans font (package fonts-dejavu-core), its metrics and its glyph
// atlases. The font is read once from its system path, with FreeType, which checks what it reads: a
// damaged file is refused, never trusted. When it is missing or refused an error says so once and
// text neither measures nor draws.
//
// Sizes are em sizes in the caller's units (a font size of 40 makes an em 40 units tall); metrics are
// returned in the same units, y up from the baseline. The glyphs of Basic Latin and Latin-1 (U+0020 to
// U+007E, U+00A0 to U+00FF) are baked; any other character shows as "?". An atlas is baked per pixel
// size on first use and kept: white glyphs in the alpha channel, so the quad's colour tints them.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace fw {

class Texture;

class Font {
public:
    static constexpr std::string_view DefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // Atlases are baked between these pixel sizes; larger text is drawn from the largest, magnified.
    static constexpr int32_t MinPixelSize = 4;
    static constexpr int32_t MaxPixelSize = 160;

    // The game's font, or nullptr when its file cannot be read (logged once).
    static const Font* Default();
    // A font read from a file's bytes, or nullptr with `why` when they are not a usable font.
    static std::unique_ptr<Font> FromBytes(std::vector<unsigned char> bytes, std::string& why);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The character drawn for `codepoint`: itself when baked, else "?".
    static char32_t Drawn(char32_t codepoint);

    float Ascent(float size) const;
    float LineHeight(float size) const;  // baseline to baseline
    // How far the pen moves past `codepoint` when `next` follows it (kerning included).
    float Advance(char32_t codepoint, char32_t next, float size) const;

    struct Glyph {
        glm::vec2 min{0.0f}, max{0.0f};      // relative to the pen on the baseline, size units
        glm::vec2 uvMin{0.0f}, uvMax{0.0f};  // in the atlas, Texture.h's convention
    };
    // The quad of `codepoint` drawn at `size` from the atlas of `pixelSize`.
    Glyph GlyphQuad(char32_t codepoint, float size, int32_t pixelSize) const;
    const Texture& Atlas(int32_t pixelSize) const;

private:
    struct Impl;
    explicit Font(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

}  // namespace fw
