// Font files: arbitrary bytes as the game's font. A font that loads is measured and its atlas baked at
// two sizes, which reads every table the text uses (character map, advances, kerning, outlines).

#include <vector>

#include "FuzzSupport.h"
#include "platform/ui/Font.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fw::fuzz::SilenceLog();
    std::string why;
    const std::unique_ptr<fw::Font> font = fw::Font::FromBytes(std::vector<unsigned char>(data, data + size), why);
    if (!font) return 0;
    (void)font->Ascent(40.0f);
    (void)font->LineHeight(40.0f);
    for (char32_t c : U"AVay?\u00e9\u00ff\u263a") (void)font->Advance(c, U'V', 40.0f);
    for (int32_t pixels : {fw::Font::MinPixelSize, 24})
        for (char32_t c : U"Ag\u00e9") (void)font->GlyphQuad(c, 40.0f, pixels);
    return 0;
}
