/*
 * Turns tags in a text into atlas squares by rewriting the glyph quads that the text generator has
 * laid out. OnPopulateMesh fetches the tag table, held in a static shared by all emoji texts, has
 * FindTags locate the tags, and passes glyphs and matches to EmojiPass. The pass relies on one
 * quad per UTF-16 unit of the text, so vertex i belongs to unit i / 4, the same index FindTags
 * uses as its key.
 */
#include "framework/ui/emoji/EmojiText.h"

#include <algorithm>
#include <charconv>
#include <istream>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "framework/core/files/FileMgr.h"
#include "framework/core/files/FilePath.h"
#include "framework/core/log/Log.h"
#include "platform/text/Text.h"
#include "platform/ui/Alignment.h"

namespace Ostra {

using Hostrun::UiVertex;
using Hostrun::Vec2;

// The table -------------------------------------------------------------------------

namespace {
constexpr std::string_view kTableFile = "Emoji/emoji.txt";

float Number(std::string_view cell, size_t line) {
    float value = 0;
    auto [end, error] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
    // The whole cell has to be used up: "0,5" parses as 0 but stops at the comma, and so fails. An
    // empty cell fails too.
    if (error != std::errc() || end != cell.data() + cell.size())
        throw std::runtime_error("line " + std::to_string(line) + ": \"" + std::string(cell) + "\" is not a number");
    return value;
}

std::vector<std::string_view> Cells(std::string_view line) {
    std::vector<std::string_view> cells;
    size_t start = 0;
    for (size_t tab; (tab = line.find('\t', start)) != std::string_view::npos; start = tab + 1)
        cells.push_back(line.substr(start, tab - start));
    // The rest after the last tab counts even when empty, so n tabs give n + 1 cells. The views
    // point into the caller's line and are valid only until it changes.
    cells.push_back(line.substr(start));
    return cells;
}
}  // namespace

void EmojiText::ReadTable(Index& index) {
    const std::string path = FilePath::streamingAssetsPath() + std::string(kTableFile);
    try {
        std::unique_ptr<std::istream> in = FileMgr::S().OpenReadStream(path);
        if (!in) throw std::runtime_error("cannot open the file");
        std::string line;
        std::getline(*in, line);  // the header
        for (size_t number = 2; std::getline(*in, line); ++number) {
            std::string_view text = line;
            if (text.ends_with('\r')) text.remove_suffix(1);
            const std::vector<std::string_view> cells = Cells(text);
            if (cells.size() < 6)
                throw std::runtime_error("line " + std::to_string(number) + ": fewer than six cells");
            EmojiInfo info{Number(cells[3], number), Number(cells[4], number), Number(cells[5], number), 0};
            if (!index.emplace(std::string(cells[1]), info).second)
                throw std::runtime_error("line " + std::to_string(number) + ": \"" + std::string(cells[1]) +
                                         "\" is listed twice");
        }
    } catch (const std::exception& e) {
        Log::e("EmojiText: the emoji table {0} stops here: {1}", path, e.what());
    }
}

const EmojiText::Index& EmojiText::EmojiIndex() {
    if (!s_EmojiIndex) {
        // Set before the read, so a table that failed counts as read and no later mesh tries the
        // file again.
        s_EmojiIndex = std::make_unique<Index>();
        ReadTable(*s_EmojiIndex);
    }
    return *s_EmojiIndex;
}

void EmojiText::ForgetEmojiIndex() { s_EmojiIndex.reset(); }

EmojiText::Matches EmojiText::FindTags(const std::string& text, const Index& index) {
    Matches matches;
    auto alnum = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    };
    // Leftmost matches that do not overlap, as a regular expression search
    // for "\[[a-z0-9A-Z]+\]" finds them.
    size_t units = 0, counted = 0;
    for (size_t open = text.find('['); open != std::string::npos; open = text.find('[', open + 1)) {
        size_t end = open + 1;
        while (end < text.size() && alnum(text[end])) ++end;
        // In "[[b1]" the first bracket has no letter or digit after it, so the search moves on by
        // one character and finds "[b1]".
        if (end == open + 1 || end >= text.size() || text[end] != ']') continue;
        const std::string tag = text.substr(open, end - open + 1);
        // Only the bytes since the last tag are measured, and byte offsets become UTF-16 units
        // here: "é😀" before a bracket is 6 bytes but puts the bracket at index 3.
        units += Hostrun::Text::Utf16Length(std::string_view(text).substr(counted, open - counted));
        counted = open;
        if (auto it = index.find(tag); it != index.end()) {
            EmojiInfo info = it->second;
            // A tag is pure ASCII, so its byte count equals its number of UTF-16 units and thus of
            // quads.
            info.len = static_cast<int>(tag.size());
            matches[static_cast<int>(units)] = info;
        }
        open = end;
    }
    return matches;
}

// The mesh ------------------------------------------------------------------------

void EmojiText::EmojiPass(const std::vector<UiVertex>& verts, size_t drawCount, const Matches& matches,
                          float unitsPerPixel, Hostrun::VertexHelper& out) {
    const size_t count = std::min(drawCount, verts.size()) / 4 * 4;
    if (count == 0) return;
    UiVertex quad[4];
    auto x = [&verts](size_t i) { return verts[i].position.x; };
    auto y = [&verts](size_t i) { return verts[i].position.y; };
    float lineBottom = y(3);
    // shift is how far left the glyphs of the current line move; carried is the shift the next
    // line will start with because a tag wrapped onto it.
    float shift = 0, carried = 0;
    // A character whose top is below the line's bottom starts a new line.
    auto lineChange = [&](size_t i) {
        if (y(i) < lineBottom) {
            lineBottom = y(i + 3);
            shift = carried;
            carried = 0;
        }
    };
    for (size_t i = 0; i < count;) {
        auto match = i % 4 == 0 ? matches.find(static_cast<int>(i / 4)) : matches.end();
        const size_t len = match != matches.end() ? static_cast<size_t>(std::max(match->second.len, 1)) : 0;
        if (len && i + 4 * len <= count) {
            const EmojiText::EmojiInfo& e = match->second;
            // A square as high as the bracket, from the bracket's left edge.
            const float w = x(i + 1) - x(i);
            // The generator's quads start at the upper left and the square at the lower left, so
            // the corners are stored in reverse.
            quad[3] = verts[i];
            quad[2] = verts[i + 1];
            quad[1] = verts[i + 2];
            quad[0] = verts[i + 3];
            quad[2].position.x += 3 * w;
            quad[1].position.x += 3 * w;
            // The stretch cancels out: a bracket 4 wide and 10 high becomes 16 wide, 6 too many,
            // and ends 10 wide.
            const float excess =
                (quad[2].position.x - quad[3].position.x) - (quad[2].position.y - quad[1].position.y);
            quad[2].position.x -= excess;
            quad[1].position.x -= excess;
            lineChange(i);
            const float shiftBefore = shift;
            // How much of the tag stayed on this line: the last character whose
            // top is not below the bracket's bottom.
            const float tagBottom = y(i + 3);
            size_t k = len - 1;
            while (k >= 1 && y(i + 4 * k) < tagBottom) --k;
            const bool found = k >= 1;
            // Both positions are still the generated ones, so this tag's gain can be added to the
            // shift already there. A tag whose part on this line ends at 60, with a square ending
            // at 30, adds 30.
            if (found) shift += x(i + 4 * k + 1) - quad[1].position.x;
            const size_t firstWrapped = found ? k + 1 : 1;
            const bool wrapped = firstWrapped < len;
            // If the wrapped part began at x 0 and the character after the tag stands at 10, the
            // next line starts with a shift of 10.
            if (wrapped && i + 4 * len < count) carried = x(i + 4 * len) - x(i + 4 * firstWrapped);
            for (UiVertex& v : quad) {
                // The square moves only by what earlier tags saved; its own gain is for the glyphs
                // after it.
                v.position.x -= shiftBefore;
                v.position = v.position * unitsPerPixel;
            }
            // The cell, inset by a 1/64 of its side all round.
            const float h = e.size / 64;
            quad[0].uv1 = {e.x + h, e.y + h};
            quad[1].uv1 = {e.x + e.size - h, e.y + h};
            quad[2].uv1 = {e.x + e.size - h, e.y + e.size - h};
            quad[3].uv1 = {e.x + h, e.y + e.size - h};
            out.AddUIVertexQuad(quad);
            i += 4 * len;
            continue;
        }
        if (i % 4 == 0) lineChange(i);
        UiVertex& v = quad[i % 4];
        v = verts[i];
        v.position.x -= shift;
        v.position = v.position * unitsPerPixel;
        if (i % 4 == 3) out.AddUIVertexQuad(quad);
        ++i;
    }
}

void EmojiText::OnPopulateMesh(Hostrun::VertexHelper& vh) {
    vh.Clear();
    Hostrun::RectTransform* rt = rectTransform();
    if (!font() || !rt) return;
    const Index& index = EmojiIndex();
    const Matches matches = supportRichText() ? FindTags(text(), index) : Matches{};

    disableFontTextureRebuiltCallback = true;
    const Hostrun::Rect r = rt->rect();
    Hostrun::TextGenerator& generator = cachedTextGenerator();
    generator.Populate(text(), GetGenerationSettings(r.size()));
    const Vec2 anchor = Hostrun::AnchorPivot(alignment());
    const Vec2 reference{Hostrun::Lerp(r.x, r.xMax(), anchor.x), Hostrun::Lerp(r.y, r.yMax(), anchor.y)};
    const Vec2 rounding = PixelAdjustPoint(reference) - reference;
    const float unitsPerPixel = 1 / pixelsPerUnit();
    const std::vector<UiVertex> verts = GlyphVertices(generator);
    // The generator's stream ends with one quad beyond the text's characters, which is left out. A
    // stream of fewer than four vertices gives 0 instead of an unsigned wrap-around.
    const size_t draw = verts.size() >= 4 ? verts.size() - 4 : 0;

    // The compared value is a squared length, so 1e-10 stands for a move of 0.00001. The matches
    // are not used in this branch.
    if (rounding.SqrMagnitude() >= 1e-10f) {
        // Off the pixel grid: plain text, moved onto it.
        UiVertex quad[4];
        for (size_t i = 0; i + 3 < draw; i += 4) {
            for (size_t k = 0; k < 4; ++k) {
                quad[k] = verts[i + k];
                quad[k].position = quad[k].position * unitsPerPixel;
                quad[k].position.x += rounding.x;
                quad[k].position.y += rounding.y;
            }
            vh.AddUIVertexQuad(quad);
        }
    } else {
        EmojiPass(verts, draw, matches, unitsPerPixel, vh);
    }
    disableFontTextureRebuiltCallback = false;
}

}  // namespace Ostra
