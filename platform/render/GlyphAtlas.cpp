/*
 * Rasterises each glyph and size once into a growing one-byte-per-pixel sheet and hands out its
 * texture coordinates. A lookup that misses renders through the font, reserves a padded cell and
 * records the ink box in atlas pixels, so cached slots survive growth and only the division by the
 * current size changes. Coordinates handed out earlier go stale whenever the generation advances,
 * by growth or by a restart. Separately, row versions let a holder of a copy find which rows to
 * refresh.
 */
#include "platform/render/GlyphAtlas.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Font.h"

namespace Hostrun {

namespace {
// Empty pixels round every glyph, so that filtering never reads a neighbour.
constexpr int kPad = 1;
}  // namespace

Rect GlyphAtlas::UvOf(char32_t codePoint, float pixelSize) {
    // Sizes are keyed in 64ths of a pixel: 12.3 gives 787, rendered at 787/64 = 12.296875, so
    // nearly equal sizes share one slot.
    const int size64 = static_cast<int>(std::lround(pixelSize * 64));
    const uint64_t key = Key(codePoint, size64);
    auto it = slots_.find(key);
    if (it != slots_.end()) {
        ++hits_;
    } else {
        ++misses_;
        Slot slot;
        Font::Bitmap bitmap;
        // If this fails, the slot stays zero-sized but is still stored, so later lookups return an
        // empty rectangle without rendering again.
        if (size64 > 0 && font_.Render(codePoint, float(size64) / 64, bitmap)) {
            int x = 0, y = 0;
            if (!Place(bitmap.width + 2 * kPad, bitmap.rows + 2 * kPad, x, y)) {
                // Full at its largest: start again; the texts rebuild.
                slots_.clear();
                // Cells are copied without their padding, so old pixels must be zeroed or they
                // would show in the borders of new glyphs.
                std::fill(pixels_.begin(), pixels_.end(), 0);
                shelfX_ = shelfY_ = shelfHeight_ = 0;
                ++generation_;
                Touch(0, height_);
                Place(bitmap.width + 2 * kPad, bitmap.rows + 2 * kPad, x, y);
            }
            x += kPad;
            y += kPad;
            for (int row = 0; row < bitmap.rows; ++row)
                std::copy_n(bitmap.coverage.begin() + std::ptrdiff_t(row) * bitmap.width, bitmap.width,
                            pixels_.begin() + std::ptrdiff_t(y + row) * width_ + x);
            Touch(y, y + bitmap.rows);
            // The ink box of the metrics, inside the rendered bitmap: the
            // bitmap's pixel (0, 0) covers [left, left + 1] x [top - 1, top].
            Font::Glyph g = font_.GlyphOf(codePoint, float(size64) / 64);
            auto clampX = [&](float v) { return std::clamp(v, 0.f, float(bitmap.width)); };
            auto clampY = [&](float v) { return std::clamp(v, 0.f, float(bitmap.rows)); };
            slot.x0 = float(x) + clampX(g.minX - float(bitmap.left));
            slot.x1 = float(x) + clampX(g.maxX - float(bitmap.left));
            slot.y0 = float(y) + clampY(float(bitmap.top) - g.maxY);
            slot.y1 = float(y) + clampY(float(bitmap.top) - g.minY);
        }
        it = slots_.emplace(key, slot).first;
    }
    const Slot& s = it->second;
    if (s.x1 <= s.x0 || width_ == 0) return {};
    const float w = float(width_), h = float(height_);
    // Atlas rows run down while v here runs up: in a 256-high atlas, rows 64 to 128 become v 0.5
    // to 0.75.
    return Rect::MinMax({s.x0 / w, 1 - s.y1 / h}, {s.x1 / w, 1 - s.y0 / h});
}

bool GlyphAtlas::Place(int w, int h, int& x, int& y) {
    if (width_ == 0) {
        width_ = height_ = kStartSize;
        pixels_.assign(size_t(width_) * size_t(height_), 0);
        rowVersions_.assign(size_t(height_), 0);
    }
    if (w > kMaxSize || h > kMaxSize) return false;
    for (;;) {
        // With width 256 and shelfX_ 250, a 12-wide cell moves below the tallest cell of the
        // current shelf.
        if (shelfX_ + w > width_) {
            // A new shelf below the current one.
            shelfY_ += shelfHeight_;
            shelfX_ = 0;
            shelfHeight_ = 0;
        }
        if (shelfX_ + w <= width_ && shelfY_ + h <= height_) {
            x = shelfX_;
            y = shelfY_;
            shelfX_ += w;
            shelfHeight_ = std::max(shelfHeight_, h);
            return true;
        }
        if (width_ >= kMaxSize && height_ >= kMaxSize) return false;
        Grow();
    }
}

// Twice as wide and high; what is placed keeps its pixels, the texture
// coordinates change.
void GlyphAtlas::Grow() {
    const int w = std::min(width_ * 2, kMaxSize), h = std::min(height_ * 2, kMaxSize);
    std::vector<uint8_t> bigger(size_t(w) * size_t(h), 0);
    for (int row = 0; row < height_; ++row)
        std::copy_n(pixels_.begin() + std::ptrdiff_t(row) * width_, width_, bigger.begin() + std::ptrdiff_t(row) * w);
    pixels_ = std::move(bigger);
    width_ = w;
    height_ = h;
    rowVersions_.assign(size_t(height_), 0);
    // Every row is touched too, since the whole sheet has a new layout.
    ++generation_;
    Touch(0, height_);
}

void GlyphAtlas::Touch(int first, int end) {
    ++version_;
    for (int row = first; row < end; ++row) rowVersions_[size_t(row)] = version_;
}

// Gives one half-open span, which may include unchanged rows: changes in rows 3 and 9 yield 3 to
// 10. No change yields 0 to 0.
void GlyphAtlas::ChangedRows(uint64_t sinceVersion, int& first, int& end) const {
    first = end = 0;
    if (sinceVersion >= version_) return;
    for (int row = 0; row < height_; ++row)
        if (rowVersions_[size_t(row)] > sinceVersion) {
            if (first == end) first = row;
            end = row + 1;
        }
}

}  // namespace Hostrun
