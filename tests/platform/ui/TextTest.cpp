#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Font.h"
#include "platform/ui/Text.h"
#include "UIFixture.h"
#include "support/Requirement.h"

namespace {

using fw::Rect;
using fw::Text;
using fw::TextAnchor;

class TextLayout : public UIFixture {
protected:
    void SetUp() override {
        // The base set-up has to run first, because MakeCanvas creates its object in the scene
        // that the fixture provides.
        UIFixture::SetUp();
        FW_REQUIRE(fw::Font::Default(), "the DejaVu font is not installed here");
        canvas = &MakeCanvas();
    }
    // The label is a new child at the canvas centre on each call, so a test can hold two labels of
    // different sizes and compare them.
    Text& Label(const std::string& content, glm::vec2 size = {600, 300}, int32_t fontSize = 40) {
        Text& text = Element(canvas->gameObject(), "label", {0, 0}, size).gameObject().AddComponent<Text>();
        text.text = content;
        text.fontSize = fontSize;
        return text;
    }
    fw::Canvas* canvas = nullptr;
};

TEST_F(TextLayout, AStringIsWiderTheLongerItIsAndTheLargerItsFont) {
    Text& text = Label("");
    EXPECT_EQ(text.preferredWidth(), 0.0f);
    float previous = 0.0f;
    // Each width becomes the bar for the next string, so the widths must rise strictly, starting
    // from the empty string's 0.
    for (const char* content : {"1", "11", "111", "WAVE  1/3", "WAVE  10/30"}) {
        SCOPED_TRACE(content);
        text.text = content;
        const float width = text.preferredWidth();
        EXPECT_GT(width, previous);
        previous = width;
    }
    text.fontSize = 80;
    // previous still holds the width of "WAVE  10/30" at size 40, so size 80 must give twice that.
    EXPECT_NEAR(text.preferredWidth(), 2.0f * previous, 1e-3f);
    // A character outside the baked set takes the place of "?".
    text.text = "?";
    const float question = text.preferredWidth();
    // Three UTF-8 bytes form one character; decoding byte by byte would put in several
    // replacements and measure wider than one "?".
    text.text = "\xE6\x97\xA5";  // a CJK character
    EXPECT_FLOAT_EQ(text.preferredWidth(), question);
}

TEST_F(TextLayout, TheAlignmentPlacesTheLinesAgainstTheChosenEdgesOfTheRect) {
    Text& text = Label("LEVEL 12");
    const Rect rect = text.rectTransform()->rect();
    const float width = text.preferredWidth();
    // The enum value encodes both axes: anchor % 3 picks left, centre or right, and anchor / 3
    // picks the row. For example 5 gives column 2 and row 1, the right edge at middle height.
    for (int32_t anchor = 0; anchor < 9; ++anchor) {
        SCOPED_TRACE(anchor);
        text.alignment = TextAnchor(anchor);
        const Rect bounds = text.textBounds();
        EXPECT_NEAR(bounds.width, width, 1e-3f);
        const float expectedLeft = anchor % 3 == 0 ? rect.x : anchor % 3 == 1 ? rect.center().x - width / 2 : rect.max().x - width;
        EXPECT_NEAR(bounds.x, expectedLeft, 1e-3f);
        // Upper: the tops meet; middle: the centres; lower: the bottoms.
        const int row = anchor / 3;
        // Rects have y growing upwards, so max().y is the top edge and y the bottom one.
        const float placed = row == 0 ? bounds.max().y : row == 1 ? bounds.center().y : bounds.y;
        const float wanted = row == 0 ? rect.max().y : row == 1 ? rect.center().y : rect.y;
        EXPECT_NEAR(placed, wanted, 1e-3f);
    }
}

TEST_F(TextLayout, LongTextWrapsAtSpacesInsideTheRectUnlessItMayOverflow) {
    Text& oneLine = Label("Collect the ore");
    // The height of a label that fits on one line is the unit for the checks below.
    const float lineHeight = oneLine.textBounds().height;
    Text& text = Label("Collect the ore and bring it to the factory", {400, 300});
    const Rect wrapped = text.textBounds();
    // Half a line above one line's height proves a wrap without fixing how many lines the font
    // produces.
    EXPECT_GT(wrapped.height, 1.5f * lineHeight);
    EXPECT_LE(wrapped.width, 400.0f);
    text.text = "first\nsecond";
    // A newline breaks the line even though both words would fit side by side.
    EXPECT_NEAR(text.textBounds().height, 2.0f * lineHeight, 1e-3f);

    text.text = "Collect the ore and bring it to the factory";
    text.horizontalOverflow = fw::HorizontalWrapMode::Overflow;
    EXPECT_NEAR(text.textBounds().height, lineHeight, 1e-3f);
    EXPECT_GT(text.textBounds().width, 400.0f);
    // A word wider than the rect keeps its own line whole.
    text.horizontalOverflow = fw::HorizontalWrapMode::Wrap;
    text.text = "Unbreakablewordthatiswiderthantherect";
    EXPECT_NEAR(text.textBounds().height, lineHeight, 1e-3f);
}

TEST_F(TextLayout, TheMeshHasAQuadPerVisibleGlyphInTheAtlasOfItsScreenSize) {
    Text& text = Label("A B\xC3\xA9");  // "A Bé": three glyphs, one space
    std::vector<fw::Vertex2D> triangles;
    const fw::Texture* atlas = text.BuildMesh(triangles, 0.5f);
    ASSERT_NE(atlas, nullptr);
    // The string has five bytes, but the last two make one glyph and the space draws nothing,
    // which leaves 18 vertices.
    EXPECT_EQ(triangles.size(), 3u * 6u);
    // Glyphs sit inside the laid-out box and carry the text's colour.
    const Rect bounds = text.textBounds();
    for (const fw::Vertex2D& v : triangles) {
        // The slack allows for a glyph's quad reaching slightly past the laid-out box.
        EXPECT_GE(v.position.x, bounds.x - 2.0f);
        EXPECT_LE(v.position.x, bounds.max().x + 2.0f);
        EXPECT_GE(v.position.y, bounds.y - 1.0f);
        EXPECT_LE(v.position.y, bounds.max().y + 1.0f);
        EXPECT_EQ(v.color, text.color);
    }
    // Built again unchanged, it is the same; on a larger screen it comes from a larger atlas.
    std::vector<fw::Vertex2D> again;
    EXPECT_EQ(text.BuildMesh(again, 0.5f), atlas);
    EXPECT_EQ(again.size(), triangles.size());
    EXPECT_EQ(again[0].position, triangles[0].position);
    again.clear();
    // The scale multiplies the font size: 40 becomes 20 pixels at 0.5 and 40 at 1.0, hence a
    // different atlas with the same number of quads.
    EXPECT_NE(text.BuildMesh(again, 1.0f), atlas);
    EXPECT_EQ(again.size(), triangles.size());
    text.text = "AB";
    again.clear();
    text.BuildMesh(again, 1.0f);
    // Twelve vertices show that the mesh follows the new string; one kept from the old text would
    // have 18.
    EXPECT_EQ(again.size(), 2u * 6u);
}

}  // namespace

namespace {

std::vector<unsigned char> DejaVuBytes() {
    std::ifstream in(std::string(fw::Font::DefaultPath), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// A font is read as untrusted bytes: whatever it holds, it is refused with a reason or measures and bakes
// without reading outside itself (the checked build's sanitizer sees any read past the end).
TEST(FontFile, ADamagedFontIsRefusedOrDrawsWithoutReadingOutsideItself) {
    const std::vector<unsigned char> whole = DejaVuBytes();
    FW_REQUIRE(!whole.empty(), "the DejaVu font is not installed here");
    auto cut = [&](size_t n) { return std::vector<unsigned char>(whole.begin(), whole.begin() + std::ptrdiff_t(n)); };
    // The table directory follows a 12-byte header; each entry is tag, checksum, offset, length.
    auto tablesBeyondTheEnd = [&] {
        std::vector<unsigned char> bytes = whole;
        for (size_t entry = 12; entry + 16 <= 12 + 16 * 8; entry += 16) bytes[entry + 8] = 0x7f;
        return bytes;
    };
    const struct {
        const char* what;
        std::vector<unsigned char> bytes;
        bool refused;
    } cases[] = {
        {"empty", {}, true},
        {"not a font", {'h', 'e', 'l', 'l', 'o'}, true},
        {"its header only", cut(12), true},
        {"cut short", cut(whole.size() / 3), false},
        {"tables beyond the end", tablesBeyondTheEnd(), false},
        {"whole", whole, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string why;
        const std::unique_ptr<fw::Font> font = fw::Font::FromBytes(c.bytes, why);
        if (c.refused) {
            EXPECT_EQ(font, nullptr);
            EXPECT_FALSE(why.empty());
        }
        if (!font) continue;
        for (char32_t character : U"AVg\u00e9") {
            (void)font->Advance(character, U'V', 40.0f);
            (void)font->GlyphQuad(character, 40.0f, 24);
        }
    }
}
