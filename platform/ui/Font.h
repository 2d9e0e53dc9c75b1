#pragma once
// Fonts: a TrueType face read through FreeType, for the sizes of its glyphs.
// The default font is the built-in resource "Fonts/DejaVuSans" (the build
// copies it into the package); tests and tools may set another.
//
// Metrics are taken unhinted, in font units scaled to the pixel size asked
// for, so they are exact and the same at every size. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/assets/Asset.h"

namespace Hostrun {

class GlyphAtlas;

class Font final : public Asset {
public:
    struct Glyph {
        float advance = 0;  // pen movement
        // Ink box relative to the pen on the baseline, y up; empty for blanks.
        float minX = 0, maxX = 0, minY = 0, maxY = 0;
        bool found = false;  // the face has the character
    };

    ~Font() override;
    // Null with the reason in `error` when the bytes are not a font FreeType reads.
    static std::unique_ptr<Font> FromBytes(std::string bytes, std::string* error = nullptr);

    // The default font of the current world (see above), or null when there is none.
    static Font* Default();
    // Replaces the default for the current world; null goes back to the built-in one.
    static void SetDefault(Font* font);

    // At `pixelSize` pixels per em. A character the face lacks measures as its
    // missing-glyph box.
    Glyph GlyphOf(char32_t codePoint, float pixelSize) const;
    float ascender(float pixelSize) const { return ascender_ * pixelSize / unitsPerEm_; }
    // Negative: below the baseline.
    float descender(float pixelSize) const { return descender_ * pixelSize / unitsPerEm_; }
    // Baseline to baseline.
    float lineHeight(float pixelSize) const { return lineGap_ * pixelSize / unitsPerEm_; }
    const std::string& familyName() const { return family_; }

    // A glyph rendered for drawing: coverage 0..255, rows from the top, and
    // where its top-left pixel lies from the pen on the baseline (y up).
    struct Bitmap {
        int width = 0, rows = 0, left = 0, top = 0;
        std::vector<uint8_t> coverage;
    };
    // Renders the glyph (unhinted, like the metrics) at `pixelSize`; false
    // when it has no ink or cannot be rendered.
    bool Render(char32_t codePoint, float pixelSize, Bitmap& out) const;
    // The atlas the renderer draws this font's texts from (render/GlyphAtlas.h).
    GlyphAtlas& atlas() const;

private:
    struct Face;
    Font() = default;
    std::unique_ptr<Face> face_;
    std::string family_;
    float unitsPerEm_ = 1000, ascender_ = 0, descender_ = 0, lineGap_ = 0;
    mutable std::unordered_map<char32_t, Glyph> units_;  // in font units
    mutable std::unique_ptr<GlyphAtlas> atlas_;
};

}  // namespace Hostrun
