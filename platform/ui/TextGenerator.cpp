/*
 * Turns text into quads in steps that share one index: the text is decoded into units, rich-text
 * tags are marked and styles assigned, glyphs are looked up, the units are cut into line ranges,
 * the lines are measured, and the quads are written. Tags and line breaks stay in the unit list to
 * the end, which is what keeps vertices, characters and glyph references in step with the text.
 * Line metrics must be complete before any quad is placed, since alignment needs the height of the
 * whole block. The preferred-size methods run the same layout with changed settings, so they
 * replace the stored result.
 */
#include "platform/ui/TextGenerator.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/text/Text.h"
#include "platform/ui/Font.h"

namespace Hostrun {

namespace {

struct Unit {
    char32_t codePoint = 0;  // 0 for the second unit of a surrogate pair
    bool tag = false;
    // An index rather than a pointer, because the style list grows while the tags are being read.
    int style = 0;  // index into the styles of the layout
};

struct Style {
    Color color;
    float size = 14;  // pixels
};

struct Layout {
    std::vector<Unit> units;
    std::vector<Style> styles;
};

// UTF-16 units of valid UTF-8; each ill-formed byte is one U+FFFD.
void Decode(std::string_view text, std::vector<Unit>& out) {
    for (size_t i = 0; i < text.size();) {
        size_t n = Text::Utf8SequenceLength(text, i);
        char32_t cp = 0xFFFD;
        if (n == 0) {
            n = 1;
        } else {
            auto b = [&](size_t k) { return static_cast<unsigned char>(text[i + k]); };
            // Joins the payload bits of the lead and continuation bytes: C3 A9 gives 3 << 6 | 0x29
            // = 0xE9.
            if (n == 1) cp = b(0);
            else if (n == 2) cp = (b(0) & 0x1Fu) << 6 | (b(1) & 0x3Fu);
            else if (n == 3) cp = (b(0) & 0x0Fu) << 12 | (b(1) & 0x3Fu) << 6 | (b(2) & 0x3Fu);
            else cp = (b(0) & 0x07u) << 18 | (b(1) & 0x3Fu) << 12 | (b(2) & 0x3Fu) << 6 | (b(3) & 0x3Fu);
        }
        out.push_back({cp});
        if (cp > 0xFFFF) out.push_back({0});
        i += n;
    }
}

bool NamedColor(std::string_view name, Color& c) {
    struct Named {
        std::string_view name;
        Color color;
    };
    static constexpr Named kNames[] = {
        {"black", {0, 0, 0, 1}},     {"white", {1, 1, 1, 1}},        {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}},  {"lime", {0, 1, 0, 1}},         {"blue", {0, 0, 1, 1}},
        {"yellow", {1, 1, 0, 1}},    {"cyan", {0, 1, 1, 1}},         {"magenta", {1, 0, 1, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"orange", {1, 0.647f, 0, 1}},
    };
    for (const Named& n : kNames)
        if (n.name == name) {
            c = n.color;
            return true;
        }
    // The length test comes first, so name[0] is not read from an empty name. Seven characters
    // carry no alpha, which then stays 1; nine carry it as the last pair.
    if ((name.size() != 7 && name.size() != 9) || name[0] != '#') return false;
    float ch[4] = {0, 0, 0, 1};
    for (size_t i = 1, k = 0; i < name.size(); i += 2, ++k) {
        unsigned v = 0;
        auto r = std::from_chars(name.data() + i, name.data() + i + 2, v, 16);
        // Both digits must be consumed: "1g" parses as 1 but stops early and is refused. The
        // caller's colour is written after all the pairs have passed, so a refusal leaves it as it
        // was.
        if (r.ec != std::errc() || r.ptr != name.data() + i + 2) return false;
        ch[k] = static_cast<float>(v) / 255.f;
    }
    c = {ch[0], ch[1], ch[2], ch[3]};
    return true;
}

// Marks the tags and gives every unit its style.
void ApplyRichText(Layout& l, const TextGenerationSettings& s, bool rich) {
    l.styles.push_back({s.color, static_cast<float>(s.fontSize) * s.scaleFactor});
    // Stacks of style indexes for the open tags. Entry 0 is the text's own style and is not
    // popped, so a closing tag with nothing open can be told by a stack of size 1.
    std::vector<int> colors{0}, sizes{0};
    int bold = 0, italic = 0;
    int current = 0;
    auto push = [&](Style st) {
        l.styles.push_back(st);
        return static_cast<int>(l.styles.size()) - 1;
    };
    auto& u = l.units;
    for (size_t i = 0; i < u.size(); ++i) {
        u[i].style = current;
        if (!rich || u[i].codePoint != '<') continue;
        // The tag's text, ASCII only, up to a bounded length.
        std::string tag;
        size_t end = i + 1;
        // At most 39 characters fit between the brackets; a longer run is left as text.
        for (; end < u.size() && end - i < 40 && u[end].codePoint != '>'; ++end) {
            if (u[end].codePoint == 0 || u[end].codePoint > 0x7E) break;
            tag.push_back(static_cast<char>(u[end].codePoint));
        }
        if (end >= u.size() || u[end].codePoint != '>') continue;
        bool ok = true;
        if (tag == "b") {
            ++bold;
        } else if (tag == "/b") {
            ok = bold > 0;
            if (ok) --bold;
        } else if (tag == "i") {
            ++italic;
        } else if (tag == "/i") {
            ok = italic > 0;
            if (ok) --italic;
        } else if (tag.starts_with("color=")) {
            Style st = l.styles[current];
            std::string_view v = std::string_view(tag).substr(6);
            if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
            ok = NamedColor(v, st.color);
            if (ok) colors.push_back(current = push(st));
        } else if (tag == "/color") {
            ok = colors.size() > 1;
            if (ok) {
                colors.pop_back();
                Style st = l.styles[current];
                // Takes back just the colour and keeps the current size, so tags may overlap:
                // after <color=red><size=40></color> the size is still 40.
                st.color = l.styles[colors.back()].color;
                current = push(st);
            }
        } else if (tag.starts_with("size=")) {
            int px = 0;
            auto r = std::from_chars(tag.data() + 5, tag.data() + tag.size(), px);
            // The whole value must be a number, so "40px" is refused. The range applies before
            // scaling.
            ok = r.ec == std::errc() && r.ptr == tag.data() + tag.size() && px > 0 && px <= 1000;
            if (ok) {
                Style st = l.styles[current];
                st.size = static_cast<float>(px) * s.scaleFactor;
                sizes.push_back(current = push(st));
            }
        } else if (tag == "/size") {
            ok = sizes.size() > 1;
            if (ok) {
                sizes.pop_back();
                Style st = l.styles[current];
                st.size = l.styles[sizes.back()].size;
                current = push(st);
            }
        } else {
            ok = false;
        }
        // A refused tag advances by one unit, not past its end, so a real tag inside it is still
        // found: in "<<b>" the first bracket is shown and <b> is taken as a tag.
        if (!ok) continue;
        for (size_t k = i; k <= end; ++k) {
            u[k].tag = true;
            u[k].style = current;
        }
        i = end;
    }
}

// Units that get no glyph lookup. Ordinary spaces are not among them: they need the font's advance
// and count towards the line's height.
bool Blank(const Unit& u) { return u.tag || u.codePoint == 0 || u.codePoint == '\n' || u.codePoint == '\r'; }
bool Space(const Unit& u) { return !u.tag && (u.codePoint == ' ' || u.codePoint == '\t' || u.codePoint == 0x3000); }

}  // namespace

bool TextGenerator::Populate(std::string_view text, const TextGenerationSettings& s) {
    // Settings compare the font by its pointer, so a change inside the same font goes unnoticed
    // until Invalidate() is called. With a font there are at least the caret's four vertices, so
    // an empty list means there was none.
    if (valid_ && text == lastText_ && s == lastSettings_) return !verts_.empty();
    verts_.clear();
    chars_.clear();
    lines_.clear();
    glyphRefs_.clear();
    extents_ = {};
    lastText_ = text;
    lastSettings_ = s;
    valid_ = true;
    Font* font = s.font;
    if (!font) return false;

    Layout l;
    Decode(text, l.units);
    ApplyRichText(l, s, s.richText);
    const auto& u = l.units;
    const size_t n = u.size();
    std::vector<Font::Glyph> glyphs(n);
    for (size_t i = 0; i < n; ++i)
        if (!Blank(u[i])) glyphs[i] = font->GlyphOf(u[i].codePoint, l.styles[u[i].style].size);

    // Lines: [start, end) ranges of units, wrapped at spaces where they can be.
    const float scale = s.scaleFactor;
    const float width = s.generationExtents.x * scale, height = s.generationExtents.y * scale;
    // A zero width turns wrapping off, which GetPreferredWidth relies on.
    const bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap && width > 0;
    std::vector<std::pair<size_t, size_t>> ranges;
    size_t lineStart = 0;
    long lastSpace = -1;
    float x = 0;
    for (size_t i = 0; i < n;) {
        if (!u[i].tag && u[i].codePoint == '\n') {
            // The break belongs to the line it ends, so the ranges cover the units without gaps.
            // "ab\n" gives [0,3) and an empty last line [3,3) for the caret.
            ranges.push_back({lineStart, i + 1});
            lineStart = i + 1;
            lastSpace = -1;
            x = 0;
            ++i;
            continue;
        }
        float adv = glyphs[i].advance;
        // Spaces may hang over the edge without starting a new line. The check on lineStart keeps
        // at least one unit on a line, so a glyph wider than the rectangle cannot produce empty
        // lines forever; the small margin absorbs rounding.
        if (wrap && adv > 0 && !Space(u[i]) && i > lineStart && x + adv > width + 0.01f) {
            // Breaks after the last space, or inside the word if the line has none. With "army
            // army", 10 pixels a unit and width 60, unit 6 would reach 70: the line ends at 5, x
            // restarts at 10 for unit 5, and unit 6 is measured again.
            size_t brk = lastSpace >= static_cast<long>(lineStart) ? static_cast<size_t>(lastSpace) + 1 : i;
            ranges.push_back({lineStart, brk});
            lineStart = brk;
            lastSpace = -1;
            x = 0;
            for (size_t k = brk; k < i; ++k) x += glyphs[k].advance;
            if (brk < i) continue;  // measure this unit again on the new line
        }
        if (Space(u[i])) lastSpace = static_cast<long>(i);
        x += adv;
        ++i;
    }
    ranges.push_back({lineStart, n});

    // Line metrics from the largest size on each line.
    struct Line {
        float ascent, descent, advance, width, baseline;
        bool shown;
    };
    std::vector<Line> lm(ranges.size());
    const float baseSize = l.styles[0].size;
    float block = 0;
    for (size_t k = 0; k < ranges.size(); ++k) {
        float size = 0;
        float w = 0, trimmed = 0;
        for (size_t i = ranges[k].first; i < ranges[k].second; ++i) {
            if (!Blank(u[i])) size = std::max(size, l.styles[u[i].style].size);
            w += glyphs[i].advance;
            if (!Space(u[i]) && !Blank(u[i])) trimmed = w;
        }
        // A line with nothing but breaks or tags takes the text's base size, so it keeps its
        // height.
        if (size == 0) size = baseSize;
        Line& line = lm[k];
        line.ascent = font->ascender(size);
        line.descent = font->descender(size);
        line.advance = font->lineHeight(size) * s.lineSpacing;
        // Trailing spaces are left out when wrapping, so that they don't push an aligned line off
        // its edge; unwrapped, they count.
        line.width = wrap ? trimmed : w;
        // Baselines run down from the block's top with y up. With ascent 19, descent -5 and
        // advance 24 they are -19, -43 and -67, with bottoms at 24, 48 and 72; a height of 60 cuts
        // off the third.
        line.baseline = k == 0 ? -line.ascent : lm[k - 1].baseline - line.advance;
        // Cut off when its bottom falls below a rectangle that has a height.
        float bottom = -(line.baseline + line.descent);
        line.shown = !(s.verticalOverflow == VerticalWrapMode::Truncate && height > 0 && bottom > height + 0.01f);
        if (line.shown) block = bottom;
    }

    const float left = -s.pivot.x * width, bottom = -s.pivot.y * height, top = bottom + height;
    // The share of the free height that goes above the block. The block ends at the last shown
    // line, so lines cut off don't affect the alignment.
    const float blockTop = top - (height - block) * AlignmentDown(s.textAnchor);
    const float across = AlignmentAcross(s.textAnchor);
    verts_.reserve(4 * (n + 1));
    chars_.reserve(n + 1);
    glyphRefs_.reserve(n);
    float maxWidth = 0;
    float penX = left, penTop = blockTop, penAscent = 0, penDescent = 0;
    auto blankQuad = [&](float px, float base, float ascent, float descent, Color32 c) {
        verts_.push_back({{px, base + ascent, 0}, c});
        verts_.push_back({{px, base + ascent, 0}, c});
        verts_.push_back({{px, base + descent, 0}, c});
        verts_.push_back({{px, base + descent, 0}, c});
    };
    for (size_t k = 0; k < ranges.size(); ++k) {
        const Line& line = lm[k];
        const float base = blockTop + line.baseline;
        float px = left + (width - line.width) * across;
        if (line.shown) maxWidth = std::max(maxWidth, line.width);
        lines_.push_back({static_cast<int>(ranges[k].first), line.advance, base + line.ascent});
        for (size_t i = ranges[k].first; i < ranges[k].second; ++i) {
            const Font::Glyph& g = glyphs[i];
            Color32 c = Color32::From(l.styles[u[i].style].color);
            chars_.push_back({{px, base + line.ascent}, g.advance});
            // Units without ink, and those on lines cut off, still get their quad and move the
            // pen.
            if (!line.shown || Blank(u[i]) || g.maxX <= g.minX) {
                blankQuad(px, base, line.ascent, line.descent, c);
                glyphRefs_.push_back({});
            } else {
                glyphRefs_.push_back({u[i].codePoint, l.styles[u[i].style].size});
                verts_.push_back({{px + g.minX, base + g.maxY, 0}, c});
                verts_.push_back({{px + g.maxX, base + g.maxY, 0}, c});
                verts_.push_back({{px + g.maxX, base + g.minY, 0}, c});
                verts_.push_back({{px + g.minX, base + g.minY, 0}, c});
            }
            px += g.advance;
        }
        penX = px;
        // penTop holds the line's baseline; the ascent and descent are added to it for the caret.
        // The last line's values remain after the loop, even if that line is cut off.
        penTop = base;
        penAscent = line.ascent;
        penDescent = line.descent;
    }
    // Where a caret after the text would stand.
    chars_.push_back({{penX, penTop + penAscent}, 0});
    blankQuad(penX, penTop, penAscent, penDescent, Color32::From(s.color));
    extents_ = {left + (width - maxWidth) * across, blockTop - block, maxWidth, block};
    return true;
}

// Overwrites the stored mesh and extents, so Populate must run again with the real settings before
// verts() is used for drawing.
float TextGenerator::GetPreferredWidth(std::string_view text, const TextGenerationSettings& settings) {
    TextGenerationSettings s = settings;
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    s.generationExtents = {};
    s.textAnchor = TextAnchor::UpperLeft;
    Populate(text, s);
    return extents_.width;
}

// Keeps the width and wrap mode, so lines break as they will when drawn. Line spacing counts
// between lines but not above the first. This too replaces the stored mesh.
float TextGenerator::GetPreferredHeight(std::string_view text, const TextGenerationSettings& settings) {
    TextGenerationSettings s = settings;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    s.textAnchor = TextAnchor::UpperLeft;
    Populate(text, s);
    return extents_.height;
}

}  // namespace Hostrun
