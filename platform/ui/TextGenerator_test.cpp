// The text generator over the real font: four vertices per UTF-16 unit plus
// the caret's quad, widths from the font's advances, rich-text tags that take
// no room, wrapping and alignment; and the text element on top of it.
#include "platform/ui/TextGenerator.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include <gtest/gtest.h>

#include "platform/assets/BuiltIns.h"
#include "platform/testing/AssetTestSupport.h"
#include "platform/testing/UiTestSupport.h"
#include "platform/ui/Font.h"
#include "platform/ui/UiText.h"

using namespace Hostrun;

namespace {

// Advance widths straight from FreeType, as a yardstick.
class FontYardstick {
public:
    FontYardstick() {
        FT_Init_FreeType(&lib_);
        FT_New_Face(lib_, HOSTRUN_TEST_FONT, 0, &face_);
    }
    ~FontYardstick() {
        FT_Done_Face(face_);
        FT_Done_FreeType(lib_);
    }
    float Width(const char* ascii, float size) const {
        float units = 0;
        for (const char* p = ascii; *p; ++p) {
            FT_Fixed advance = 0;
            FT_Get_Advance(face_, FT_Get_Char_Index(face_, static_cast<unsigned char>(*p)), FT_LOAD_NO_SCALE,
                           &advance);
            units += static_cast<float>(advance);
        }
        return units * size / static_cast<float>(face_->units_per_EM);
    }

private:
    FT_Library lib_ = nullptr;
    FT_Face face_ = nullptr;
};

class TextGeneratorTest : public ::testing::Test {
protected:
    TextGenerationSettings Settings(Vec2 extents = {}, int size = 20) {
        TextGenerationSettings s;
        s.font = font;
        s.fontSize = size;
        s.generationExtents = extents;
        return s;
    }
    static float Area(const std::vector<UiVertex>& v, size_t quad) {
        const Vec3& tl = v[quad * 4].position;
        const Vec3& br = v[quad * 4 + 2].position;
        return (br.x - tl.x) * (tl.y - br.y);
    }

    Testing::UiWorld ui;
    Font* font = Testing::TestFont();
    TextGenerator gen;
    FontYardstick yardstick;
};

TEST_F(TextGeneratorTest, FourVerticesPerUtf16UnitAndOneCaretQuad) {
    struct Case {
        const char* name;
        const char* text;
        size_t units;
    };
    const Case cases[] = {
        {"ten ASCII letters and spaces", "Hello Tamb", 10},
        {"empty", "", 0},
        {"a line break", "ab\ncd", 5},
        {"a character beyond U+FFFF takes two units", "a\xF0\x9F\x98\x80" "b", 4},
        {"an ill-formed byte is one unit", "a\xFF" "b", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(gen.Populate(c.text, Settings({300, 100})));
        EXPECT_EQ(gen.vertexCount(), static_cast<int>(4 * c.units + 4));
        EXPECT_EQ(gen.characterCount(), static_cast<int>(c.units + 1));
    }
    gen.Populate("Hello Tamb", Settings());
    EXPECT_GT(Area(gen.verts(), 0), 0) << "a letter has ink";
    EXPECT_EQ(Area(gen.verts(), 5), 0) << "a space has none";
    EXPECT_EQ(Area(gen.verts(), 10), 0) << "nor has the caret";
}

TEST_F(TextGeneratorTest, PreferredWidthIsTheSumOfTheFontsAdvances) {
    float last = 0;
    for (const char* text : {"T", "Ta", "Tamb", "Tambro army"}) {
        SCOPED_TRACE(text);
        float w = gen.GetPreferredWidth(text, Settings({}, 32));
        EXPECT_NEAR(w, yardstick.Width(text, 32), 1e-3f);
        EXPECT_GT(w, last);
        last = w;
    }
    // The caret stands after the last advance.
    gen.Populate("Tamb", Settings({}, 32));
    EXPECT_NEAR(gen.characters().back().cursorPos.x, yardstick.Width("Tamb", 32), 1e-3f);
    // Scaled canvases measure in their pixels.
    TextGenerationSettings doubled = Settings({}, 32);
    doubled.scaleFactor = 2;
    EXPECT_NEAR(gen.GetPreferredWidth("Tamb", doubled), 2 * yardstick.Width("Tamb", 32), 1e-3f);
}

TEST_F(TextGeneratorTest, RichTextTagsGiveEmptyQuadsAndTakeNoRoom) {
    const char* tagged = "a<color=#ff0000>b</color><b>c</b>";
    TextGenerationSettings s = Settings();
    gen.Populate(tagged, s);
    ASSERT_EQ(gen.vertexCount(), 4 * 33 + 4);
    const auto& v = gen.verts();
    // a, then the 15 units of the tag, then b.
    for (size_t q = 1; q <= 15; ++q) EXPECT_EQ(Area(v, q), 0) << "tag unit " << q;
    EXPECT_GT(Area(v, 16), 0);
    EXPECT_EQ(v[16 * 4].color, (Color32{255, 0, 0, 255})) << "b is red";
    EXPECT_EQ(v[0].color, (Color32{255, 255, 255, 255}));
    EXPECT_EQ(v[4 * 28].color, (Color32{255, 255, 255, 255})) << "c is back to the text's colour";
    EXPECT_NEAR(gen.GetPreferredWidth(tagged, s), yardstick.Width("abc", 20), 1e-3f);

    // Off, the tags are text; a tag that closes nothing is text either way.
    s.richText = false;
    EXPECT_NEAR(gen.GetPreferredWidth(tagged, s), yardstick.Width("a<color=#ff0000>b</color><b>c</b>", 20), 1e-3f);
    s.richText = true;
    EXPECT_NEAR(gen.GetPreferredWidth("a</b>", s), yardstick.Width("a</b>", 20), 1e-3f);
    EXPECT_NEAR(gen.GetPreferredWidth("<size=40>a</size>", s), yardstick.Width("a", 40), 1e-3f);
}

TEST_F(TextGeneratorTest, WrapsAtSpacesAndAlignsLines) {
    float word = yardstick.Width("army", 20), space = yardstick.Width(" ", 20);
    // Room for one word and a half: every word on its own line.
    TextGenerationSettings s = Settings({word * 1.5f, 200});
    s.pivot = {0, 1};  // the rectangle runs right and down from the origin
    gen.Populate("army army army", s);
    ASSERT_EQ(gen.lineCount(), 3);
    EXPECT_EQ(gen.lines()[1].startCharIdx, 5);
    EXPECT_EQ(gen.lines()[2].startCharIdx, 10);
    EXPECT_NEAR(gen.characters()[5].cursorPos.x, 0, 1e-3f) << "the second line starts at the left";
    EXPECT_GT(gen.characters()[0].cursorPos.y, gen.characters()[5].cursorPos.y);

    // Right-aligned, a line ends at the right edge; its trailing space is not counted.
    s.textAnchor = TextAnchor::UpperRight;
    gen.Populate("army army army", s);
    EXPECT_NEAR(gen.characters()[5].cursorPos.x, word * 1.5f - word, 1e-3f);

    // Unwrapped it is one line, and the preferred height of the wrapped text
    // is three lines.
    EXPECT_NEAR(gen.GetPreferredWidth("army army army", s), 3 * word + 2 * space, 1e-3f);
    EXPECT_NEAR(gen.GetPreferredHeight("army army army", s), 3 * font->lineHeight(20), 1e-3f);
}

TEST_F(TextGeneratorTest, LinesCutOffAtTheBottomStillGiveTheirQuads) {
    TextGenerationSettings s = Settings({1000, font->lineHeight(20) * 2.5f});
    gen.Populate("one\ntwo\nthree", s);
    EXPECT_EQ(gen.vertexCount(), 4 * 13 + 4);
    EXPECT_GT(Area(gen.verts(), 4), 0) << "t of two is shown";
    EXPECT_EQ(Area(gen.verts(), 8), 0) << "t of three is cut off";
}

TEST_F(TextGeneratorTest, WithoutAFontNothingIsGenerated) {
    TextGenerationSettings s = Settings();
    s.font = nullptr;
    EXPECT_FALSE(gen.Populate("abc", s));
    EXPECT_EQ(gen.vertexCount(), 0);
}

TEST_F(TextGeneratorTest, TheTextElementDrawsOneQuadPerUnitInCanvasUnits) {
    Canvas* canvas = ui.AddCanvas("canvas");
    canvas->SetScaleFactor(2);
    canvas->UpdateRootPlacement();
    RectTransform* r = Testing::UiWorld::AddRect("label", canvas->scenit(), {400, 100});
    UiText* text = r->scenit()->AddBehaviour<UiText>();
    text->SetFont(font);
    text->SetFontSize(20);
    text->SetText("Tambro");
    const UiMesh& mesh = text->mesh();
    EXPECT_EQ(mesh.vertices.size(), 24u) << "the caret's quad is not drawn";
    EXPECT_EQ(mesh.indices.size(), 36u);
    EXPECT_NEAR(text->preferredWidth(), yardstick.Width("Tambro", 20), 1e-3f);
    // Generated at twice the size, drawn at the element's size: the o starts
    // just right of the pen, which stands at the advances of "Tambr".
    TextGenerator& gen = text->cachedTextGenerator();
    EXPECT_EQ(gen.vertexCount(), 28);
    float pen = -200 + yardstick.Width("Tambr", 20);
    EXPECT_NEAR(gen.characters()[5].cursorPos.x / 2, pen, 1e-3f);
    EXPECT_GE(mesh.vertices[5 * 4].position.x, pen);
    EXPECT_LE(mesh.vertices[5 * 4].position.x, pen + 3);

    // The default font comes from the package when none is set; a test sets it.
    UiText* plain = Testing::UiWorld::AddRect("plain", canvas->scenit(), {100, 100})->scenit()->AddBehaviour<UiText>();
    Font::SetDefault(font);
    EXPECT_EQ(plain->font(), font);
}

}  // namespace

namespace {

TEST(FontTest, TheDefaultFontIsTheBuiltInOneAndBadBytesAreRefused) {
    Testing::TempFolder folder;
    std::ifstream in(HOSTRUN_TEST_FONT, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    folder.Write("Fonts/DejaVuSans.ttf", bytes.str());
    BuiltIns::SetFolder(folder.path());
    {
        World world;
        Font* font = Font::Default();
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->familyName(), "DejaVu Sans");
        EXPECT_GT(font->ascender(20), 0);
        EXPECT_LT(font->descender(20), 0);
        EXPECT_TRUE(font->GlyphOf(U'A', 20).found);
        EXPECT_FALSE(font->GlyphOf(U'\u4E2D', 20).found) << "no CJK in this face";
        EXPECT_GT(font->GlyphOf(U'\u4E2D', 20).advance, 0) << "it measures as the missing-glyph box";
    }
    BuiltIns::SetFolder("");
    std::string error;
    EXPECT_EQ(Font::FromBytes("not a font", &error), nullptr);
    EXPECT_FALSE(error.empty());
}

}  // namespace
