#pragma once
// The text generator: lays a text out in a rectangle with a font's metrics
// and gives its mesh. It always gives four vertices for every UTF-16 unit of
// the text, in text order (upper left, upper right, lower right, lower left),
// and four more at the end where a caret after the text would stand. Units
// that draw nothing (spaces, line breaks, the second unit of a surrogate pair,
// rich-text tags, lines cut off at the bottom) give quads of zero width, at
// the pen on their line's height, so code that walks the vertices by
// character index can rely on the count.
//
// Rich text: <b>, <i>, <color=#RRGGBB[AA]> or <color=name>, <size=N> and
// their closing tags. A tag that is not one of these, or closes nothing, is
// shown as text. Bold and italic change nothing yet (one face).
//
// Positions are in generator pixels: units times `scaleFactor`, relative to
// the rectangle's pivot, y up.
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Math.h"
#include "platform/ui/Alignment.h"
#include "platform/ui/VertexHelper.h"

namespace Hostrun {

class Font;

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

struct TextGenerationSettings {
    Font* font = nullptr;
    Color color = Color::White();
    int fontSize = 14;        // units
    float lineSpacing = 1;    // times the font's line height
    bool richText = true;
    float scaleFactor = 1;    // pixels per unit
    TextAnchor textAnchor = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    Vec2 generationExtents;  // the rectangle's size in units
    Vec2 pivot{0.5f, 0.5f};
    friend bool operator==(const TextGenerationSettings&, const TextGenerationSettings&) = default;
};

// Where each unit starts: the pen on its line's top, and its advance.
struct UiCharInfo {
    Vec2 cursorPos;
    float charWidth = 0;
};

// What a unit's quad shows, for drawing it from a glyph atlas: the
// character and the pixel size it was laid out at; code point 0 for a quad
// that shows nothing.
struct UiGlyphRef {
    char32_t codePoint = 0;
    float pixelSize = 0;
};

struct UiLineInfo {
    int startCharIdx = 0;
    float height = 0;
    float topY = 0;
};

class TextGenerator {
public:
    // False (and nothing generated) without a font. The same text and
    // settings as last time give the last result without work.
    bool Populate(std::string_view text, const TextGenerationSettings& settings);

    const std::vector<UiVertex>& verts() const { return verts_; }
    int vertexCount() const { return static_cast<int>(verts_.size()); }
    const std::vector<UiCharInfo>& characters() const { return chars_; }
    const std::vector<UiLineInfo>& lines() const { return lines_; }
    int characterCount() const { return static_cast<int>(chars_.size()); }
    int lineCount() const { return static_cast<int>(lines_.size()); }
    // One for each unit's quad, in text order (the caret's quad has none).
    const std::vector<UiGlyphRef>& glyphRefs() const { return glyphRefs_; }
    // The laid-out text's bounds, in generator pixels.
    const Rect& rectExtents() const { return extents_; }

    // Generator pixels: the widest line unwrapped, and the height when
    // wrapped to the settings' width (never cut off).
    float GetPreferredWidth(std::string_view text, const TextGenerationSettings& settings);
    float GetPreferredHeight(std::string_view text, const TextGenerationSettings& settings);

    void Invalidate() { valid_ = false; }

private:
    std::vector<UiVertex> verts_;
    std::vector<UiCharInfo> chars_;
    std::vector<UiLineInfo> lines_;
    std::vector<UiGlyphRef> glyphRefs_;
    Rect extents_;
    std::string lastText_;
    TextGenerationSettings lastSettings_;
    bool valid_ = false;
};

}  // namespace Hostrun
