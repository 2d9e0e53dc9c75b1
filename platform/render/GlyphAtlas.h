#pragma once
// The glyph atlas of one font: every glyph drawn so far, rendered once per
// font size into one picture of coverage values, so that text is drawn from
// it instead of being rendered per frame. Texts ask it for the texture
// coordinates of their glyphs when they build their meshes.
//
// What a caller must know: texture coordinates stay valid while the atlas's
// `generation` stays the same. When the picture fills up it grows (or, at its
// largest, starts again empty), the generation moves on, and meshes made
// before must be built again. Main thread only.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/math/Math.h"

namespace Hostrun {

class Font;

class GlyphAtlas {
public:
    static constexpr int kStartSize = 512;
    static constexpr int kMaxSize = 4096;

    explicit GlyphAtlas(const Font& font) : font_(font) {}

    // The glyph's ink box in texture coordinates (0..1, y up), rendering it
    // at `pixelSize` on first use; empty for a glyph without ink.
    Rect UvOf(char32_t codePoint, float pixelSize);

    int width() const { return width_; }
    int height() const { return height_; }
    // Coverage, 0..255, rows from the top.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // Moves on when the places of the glyphs change (growth, a fresh start).
    uint64_t generation() const { return generation_; }
    // Moves on with every change of the pixels.
    uint64_t version() const { return version_; }
    // The rows changed after `version` was read, [first, end); empty when
    // none. Each drawing backend keeps the version it last copied.
    void ChangedRows(uint64_t sinceVersion, int& first, int& end) const;

    // Look-ups answered from the atlas, and those that rendered a glyph.
    uint64_t hits() const { return hits_; }
    uint64_t misses() const { return misses_; }
    size_t glyphCount() const { return slots_.size(); }

private:
    // The ink box in atlas pixels (x right, y down from the top); empty
    // for a glyph without ink.
    struct Slot {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    // Pixel sizes are kept in 1/64ths, as the font's renderer takes them.
    static uint64_t Key(char32_t codePoint, int size64) { return uint64_t(size64) << 21 | codePoint; }
    bool Place(int w, int h, int& x, int& y);
    void Grow();
    void Touch(int first, int end);

    const Font& font_;
    std::unordered_map<uint64_t, Slot> slots_;
    std::vector<uint8_t> pixels_;
    int width_ = 0, height_ = 0;
    // Shelf packing: the current shelf's top, height and next free x.
    int shelfY_ = 0, shelfHeight_ = 0, shelfX_ = 0;
    std::vector<uint64_t> rowVersions_;  // the version that last changed each row
    uint64_t generation_ = 0, version_ = 0, hits_ = 0, misses_ = 0;
};

}  // namespace Hostrun
