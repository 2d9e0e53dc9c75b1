/*
 * Checks the emoji text mostly by comparison: a plain text element and an emoji text draw the same
 * string, and the quads of both are measured against each other. Wrapping and short streams go to
 * EmojiPass as hand-made vertices, so those results do not depend on a font. The table comes from
 * a zip package written by the test. The table index, the file manager and the package path are
 * shared by the whole process, so the fixture resets them around each test.
 */
#include "framework/ui/emoji/EmojiText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/files/FileMgr.h"
#include "framework/core/files/FilePath.h"
#include "platform/io/Paths.h"
#include "platform/scene/Scenit.h"
#include "framework/ui/testing/UiKitTestSupport.h"
#include "platform/testing/UiTestSupport.h"
#include "platform/testing/ZipWriteForTests.h"
#include "platform/ui/Canvas.h"

namespace Ostra {
namespace {

using Hostrun::Scenit;
using Hostrun::UiVertex;
using Hostrun::Vec2;
using UiWorld = Hostrun::Testing::UiWorld;

// One row ends in CR LF and the other in LF alone, so both line ends are covered by the tests that
// use this table.
const char* kTable =
    "id\ttag\tname\tx\ty\tsize\n"
    "1\t[smile]\tsmile\t0\t0.5\t0.25\r\n"
    "2\t[b1]\tbadge\t0.5\t0\t0.5\n";

// A package holding the emoji table, a canvas over the screen, and two texts
// of the same font, size and rectangle: an emoji text and a plain one.
class EmojiTextTest : public Testing::UiKitWorld {
protected:
    void SetUp() override { UseTable(kTable); }
    void TearDown() override {
        // The index is static and would otherwise carry this test's emojis into the next.
        EmojiText::ForgetEmojiIndex();
        Hostrun::Paths::SetPackageFile("");
        FileMgr::ResetInstance();
    }
    void UseTable(const std::string& table) {
        Hostrun::Testing::WriteZip(folder.path() + "/package.zip", {{"assets/Emoji/emoji.txt", table}});
        Hostrun::Paths::SetPackageFile(folder.path() + "/package.zip");
        FilePath::ForgetCachedPaths();
        FileMgr::ResetInstance();
        // An index still held would keep the new table from being read, whatever the package now
        // contains.
        EmojiText::ForgetEmojiIndex();
    }
    template <class T>
    T* Text(const std::string& text, Vec2 size = {600, 100}) {
        // The canvas is built with the first text and shared by later ones; a test that sets it to
        // null gets a fresh one.
        if (!canvas) {
            Scenit* s = Scenit::Create("Canvas");
            s->AddBehaviour<Hostrun::RectTransform>();
            canvas = s->AddBehaviour<Hostrun::Canvas>();
            Hostrun::Canvas::ForceUpdateCanvases();
            font = Hostrun::Testing::TestFont();
        }
        auto* t = UiWorld::AddRect("Text", canvas->scenit(), size)->scenit()->AddBehaviour<T>();
        t->SetFont(font);
        t->SetFontSize(30);
        t->SetText(text);
        return t;
    }
    // Quads of a mesh: their lower left and upper right corners.
    struct Box {
        float left, bottom, right, top;
    };
    static std::vector<Box> Boxes(const Hostrun::UiMesh& mesh) {
        std::vector<Box> out;
        for (size_t i = 0; i + 3 < mesh.vertices.size(); i += 4) {
            // Starting far outside on both sides lets the first corner replace all four bounds.
            // Minima and maxima make the result independent of which corner comes first, which
            // differs between plain quads and emoji squares.
            Box b{1e9f, 1e9f, -1e9f, -1e9f};
            for (size_t k = 0; k < 4; ++k) {
                const auto& p = mesh.vertices[i + k].position;
                b = {std::min(b.left, p.x), std::min(b.bottom, p.y), std::max(b.right, p.x), std::max(b.top, p.y)};
            }
            out.push_back(b);
        }
        return out;
    }

    Hostrun::Testing::TempFolder folder;
    Hostrun::Canvas* canvas = nullptr;
    Hostrun::Font* font = nullptr;
};

TEST_F(EmojiTextTest, ATagBetweenTwoLettersBecomesASquareAndTheSecondLetterClosesUp) {
    const Hostrun::UiMesh plain = Text<Hostrun::UiText>("a[smile]b")->mesh();
    const Hostrun::UiMesh mesh = Text<EmojiText>("a[smile]b")->mesh();
    const std::vector<Box> was = Boxes(plain), now = Boxes(mesh);
    // Nine characters give nine quads; the seven of the tag shrink to one, leaving "a", the square
    // and "b".
    ASSERT_EQ(was.size(), 9u);
    ASSERT_EQ(now.size(), 3u);
    EXPECT_EQ(mesh.vertices[0], plain.vertices[0]) << "the first letter as it was";
    const Box bracket = was[1], square = now[1];
    EXPECT_FLOAT_EQ(square.left, bracket.left);
    EXPECT_FLOAT_EQ(square.bottom, bracket.bottom);
    EXPECT_FLOAT_EQ(square.top, bracket.top);
    EXPECT_FLOAT_EQ(square.right - square.left, square.top - square.bottom) << "a square";
    // The letter keeps the gap it had after the closing bracket.
    EXPECT_FLOAT_EQ(now[2].left - square.right, was[8].left - was[7].right);
    EXPECT_FLOAT_EQ(now[2].bottom, was[8].bottom);
    // The cell (0, 0.5) of side 0.25, inset by 1/64 of its side; lower left first.
    const float h = 0.25f / 64;
    const std::vector<Vec2> uv1 = {mesh.vertices[4].uv1, mesh.vertices[5].uv1, mesh.vertices[6].uv1,
                                   mesh.vertices[7].uv1};
    // With h = 0.00390625 the lower left is about (0.0039, 0.5039) and the upper right about
    // (0.2461, 0.7461).
    EXPECT_EQ(uv1, (std::vector<Vec2>{{h, 0.5f + h}, {0.25f - h, 0.5f + h}, {0.25f - h, 0.75f - h}, {h, 0.75f - h}}));
}

TEST_F(EmojiTextTest, PlainTextWhereNoTagMayBeReplaced) {
    const struct {
        const char* what;
        std::string text;
        bool richText;
        bool offGrid;
        Vec2 shift;
    } cases[] = {
        {"rich text off", "a[smile]b", false, false, {}},
        {"a tag the table lacks", "a[frown]b", true, false, {}},
        {"no tag: a bracket with a space", "a[sm ile]b", true, false, {}},
        {"the anchor between two pixels", "a[smile]b", true, true, {-0.5f, 0}},
    };
    for (const auto& c : cases) {
        // Each case gets its own canvas, because pixelPerfect is set on it below and must not
        // carry over into another case.
        canvas = nullptr;
        // The odd width puts the anchor between two pixels, and the emoji text is then expected
        // half a unit to the left of the plain one.
        const Vec2 size = c.offGrid ? Vec2{601, 100} : Vec2{600, 100};
        auto* plain = Text<Hostrun::UiText>(c.text, size);
        auto* emoji = Text<EmojiText>(c.text, size);
        canvas->pixelPerfect = c.offGrid;
        emoji->SetSupportRichText(c.richText);
        plain->SetSupportRichText(c.richText);
        const auto& want = plain->mesh().vertices;
        const auto& got = emoji->mesh().vertices;
        ASSERT_EQ(got.size(), want.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_FLOAT_EQ(got[i].position.x, want[i].position.x + c.shift.x) << c.what << " vertex " << i;
            EXPECT_FLOAT_EQ(got[i].position.y, want[i].position.y + c.shift.y) << c.what << " vertex " << i;
        }
    }
}

TEST_F(EmojiTextTest, TwoTagsOnALineBothCloseUp) {
    const std::vector<Box> was = Boxes(Text<Hostrun::UiText>("x[smile][b1]y")->mesh());
    const std::vector<Box> now = Boxes(Text<EmojiText>("x[smile][b1]y")->mesh());
    // "x", two squares and "y" remain. In the plain text "[smile]" is characters 1 to 7, "[b1]" 8
    // to 11 and "y" 12, which gives the indices below.
    ASSERT_EQ(now.size(), 4u);
    EXPECT_FLOAT_EQ(now[2].left - now[1].right, was[8].left - was[7].right);
    // This gap is right only if the savings of both tags add up.
    EXPECT_FLOAT_EQ(now[3].left - now[2].right, was[12].left - was[11].right);
}

// Two lines of hand-made quads: "[ab" and "]c" after a wrap inside the tag
// "[ab]". Line one is 10 high, line two starts 2 below it.
std::vector<UiVertex> WrappedTag() {
    std::vector<UiVertex> v;
    auto quad = [&v](float left, float right, float top, float bottom) {
        // The corners go in the generator's order, upper left first and then clockwise, as
        // EmojiPass reads them.
        v.push_back({{left, top, 0}});
        v.push_back({{right, top, 0}});
        v.push_back({{right, bottom, 0}});
        v.push_back({{left, bottom, 0}});
    };
    quad(0, 4, 0, -10);     // [
    quad(4, 10, 0, -10);    // a
    quad(0, 6, -12, -22);   // b   (wrapped)
    quad(6, 10, -12, -22);  // ]
    quad(10, 16, -12, -22); // c
    return v;
}

TEST_F(EmojiTextTest, ATagThatWrapsPullsTheNextLineLeftByItsWrappedPart) {
    const std::vector<UiVertex> verts = WrappedTag();
    const EmojiText::Matches tag{{0, {0, 0, 0.5f, 4}}};
    Hostrun::VertexHelper out;
    EmojiText::EmojiPass(verts, verts.size(), tag, 1, out);
    // The square and "c" remain. Only "a" stays on the bracket's line, and its right edge, 10, is
    // also where the square ends, so line one gains nothing. The wrapped part runs from 0 to the
    // left edge of "c" at 10, so the second line is pulled left by 10.
    ASSERT_EQ(out.currentVertCount(), 8);
    EXPECT_EQ(out.vertex(0).position.x, 0);   // the square, lower left
    EXPECT_EQ(out.vertex(1).position.x, 10);  // as wide as high
    // "c" goes to where the wrapped "b" started its line.
    EXPECT_EQ(out.vertex(4).position.x, 0);
    EXPECT_EQ(out.vertex(5).position.x, 6);
    EXPECT_EQ(out.vertex(4).position.y, -12);
}

TEST_F(EmojiTextTest, AShortVertexStreamDrawsWhatItHolds) {
    const std::vector<UiVertex> verts = WrappedTag();
    const EmojiText::Matches tag{{0, {0, 0, 0.5f, 4}}};
    // 0 and 3 vertices hold no whole quad, 14 hold three, 16 are exactly the tag, and 40 asks for
    // more than the 20 there are. The expected output is 0, 0, 12, 4 and 8 vertices.
    for (size_t count : {size_t{0}, size_t{3}, size_t{14}, size_t{16}, size_t{40}}) {
        std::vector<UiVertex> some(verts.begin(), verts.begin() + static_cast<long>(std::min(count, verts.size())));
        Hostrun::VertexHelper out;
        EmojiText::EmojiPass(some, count, tag, 1, out);
        const size_t whole = std::min(count, verts.size()) / 4 * 4;
        // The tag needs its four quads to become a square; short of them,
        // every quad is drawn as it is.
        EXPECT_EQ(out.currentVertCount(), static_cast<int>(whole >= 16 ? 4 + (whole - 16) : whole)) << count;
    }
}

TEST_F(EmojiTextTest, TheTableIsReadOnceAndStopsAtItsFirstBadLine) {
    Hostrun::Testing::LogCapture errors(Hostrun::LogKind::Error);
    const struct {
        const char* what;
        std::string table;
        std::vector<std::string> tags;
        const char* logged;
    } cases[] = {
        {"a header with six cells is not an emoji", "1\t[top]\tx\t0\t0\t1\n2\t[ok]\tx\t0\t0\t1\n", {"[ok]"}, nullptr},
        {"a bad number", "h\n1\t[a]\tx\t0\t0\t1\n2\t[b]\tx\t0,5\t0\t1\n3\t[c]\tx\t0\t0\t1\n", {"[a]"},
         "line 3: \"0,5\" is not a number"},
        {"a short line", "h\n1\t[a]\tx\t0\t0\t1\n2\t[b]\tx\t0\t0\n", {"[a]"}, "line 3: fewer than six cells"},
        {"a tag twice", "h\n1\t[a]\tx\t0\t0\t1\n2\t[a]\tx\t0\t0\t1\n", {"[a]"}, "\"[a]\" is listed twice"},
    };
    for (const auto& c : cases) {
        UseTable(c.table);
        // Lines logged for an earlier case would otherwise count for this one.
        errors.lines.clear();
        std::vector<std::string> tags;
        // The index has no fixed order; comparing it as a list works because each case expects a
        // single tag.
        for (const auto& [tag, info] : EmojiText::EmojiIndex()) tags.push_back(tag);
        EXPECT_EQ(tags, c.tags) << c.what;
        if (c.logged) {
            EXPECT_TRUE(errors.Contains(c.logged)) << c.what;
        } else {
            EXPECT_TRUE(errors.lines.empty()) << c.what;
        }
    }
    // Read once: a new table is not looked at until the index is forgotten.
    Hostrun::Testing::WriteZip(folder.path() + "/package.zip", {{"assets/Emoji/emoji.txt", kTable}});
    FileMgr::ResetInstance();
    // The one entry is "[a]" from the last case; the table now in the package would give two.
    EXPECT_EQ(EmojiText::EmojiIndex().size(), 1u);

    // A package without the table: logged, and no emoji.
    Hostrun::Testing::WriteZip(folder.path() + "/package.zip", {{"assets/other.txt", "x"}});
    FileMgr::ResetInstance();
    EmojiText::ForgetEmojiIndex();
    errors.lines.clear();
    // The failure to open is caught and logged inside the read, so the caller gets an empty index
    // and no exception.
    EXPECT_TRUE(EmojiText::EmojiIndex().empty());
    EXPECT_TRUE(errors.Contains("Emoji/emoji.txt stops here")) << (errors.lines.empty() ? "" : errors.lines.back());
}

TEST_F(EmojiTextTest, TagsAreFoundByTheirPlaceInUtf16Units) {
    const EmojiText::Index index{{"[smile]", {0, 0.5f, 0.25f, 0}}};
    // "[x]" is not in the index and "[smile" has no closing bracket, so one match is left, at 1 +
    // 2 = 3 units although 6 bytes precede it.
    const EmojiText::Matches found = EmojiText::FindTags("é😀[smile][x][smile", index);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found.begin()->first, 3) << "é is one unit, the face two";
    EXPECT_EQ(found.begin()->second.len, 7);
}

}  // namespace
}  // namespace Ostra
