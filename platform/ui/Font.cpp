/*
 * Opens a font's bytes with FreeType and answers glyph sizes and bitmaps from that one open face.
 * FromBytes checks the face and takes its line metrics once. GlyphOf then loads glyphs unscaled
 * and caches them in font units, while Render sets a pixel size on the same face and rasterises
 * afresh, so both overwrite the face's single glyph slot. The default font is kept per world and
 * loaded when first asked for.
 */
#include "platform/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>

#include "platform/assets/BuiltIns.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/scene/World.h"

namespace Hostrun {

struct Font::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::string bytes;  // FreeType reads from these for the face's life
    // The face goes before the library that owns it, and both before `bytes`, since members
    // outlive the destructor's body. The null checks let a half-opened Face be dropped by any
    // early return in FromBytes.
    ~Face() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

namespace {
constexpr const char* kDefaultFontPath = "Fonts/DejaVuSans";

struct DefaultFont : WorldService {
    Handle<Font> font;
    bool tried = false;  // the built-in one, once per world
};
}  // namespace

Font::~Font() = default;

std::unique_ptr<Font> Font::FromBytes(std::string bytes, std::string* error) {
    auto fail = [&](const char* why) -> std::unique_ptr<Font> {
        if (error) *error = why;
        return nullptr;
    };
    // The bytes settle in the heap-held Face before FreeType gets a pointer to them, because it
    // does not copy them. Moving the string afterwards could leave that pointer dangling; moving
    // the unique_ptr does not.
    auto face = std::make_unique<Face>();
    face->bytes = std::move(bytes);
    if (FT_Init_FreeType(&face->library) != 0) return fail("FreeType could not start");
    if (FT_New_Memory_Face(face->library, reinterpret_cast<const FT_Byte*>(face->bytes.data()),
                           static_cast<FT_Long>(face->bytes.size()), 0, &face->face) != 0)
        return fail("not a font FreeType can read");
    if (!FT_IS_SCALABLE(face->face)) return fail("not a scalable font");
    std::unique_ptr<Font> font(new Font);
    FT_Face f = face->face;
    font->unitsPerEm_ = f->units_per_EM > 0 ? float(f->units_per_EM) : 1000.f;
    font->ascender_ = float(f->ascender);
    font->descender_ = float(f->descender);
    // FreeType's height is the whole distance from baseline to baseline, not just the gap between
    // lines.
    font->lineGap_ = float(f->height);
    font->family_ = f->family_name ? f->family_name : "";
    font->face_ = std::move(face);
    return font;
}

// One cached entry serves every size. With 2048 units per em, an advance of 1024 at 32 pixels is
// scaled by 32 / 2048 and comes to 16.
Font::Glyph Font::GlyphOf(char32_t codePoint, float pixelSize) const {
    auto it = units_.find(codePoint);
    if (it == units_.end()) {
        Glyph g;
        FT_Face f = face_->face;
        FT_UInt index = FT_Get_Char_Index(f, codePoint);
        g.found = index != 0;
        // A glyph that fails to load keeps its zeros and is cached as well, so it is not tried
        // again.
        if (FT_Load_Glyph(f, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0) {
            const FT_Glyph_Metrics& m = f->glyph->metrics;
            g.advance = float(m.horiAdvance);
            if (m.width > 0 && m.height > 0) {
                g.minX = float(m.horiBearingX);
                g.maxX = float(m.horiBearingX + m.width);
                g.maxY = float(m.horiBearingY);
                g.minY = float(m.horiBearingY - m.height);
            }
        }
        it = units_.emplace(codePoint, g).first;
    }
    const float s = pixelSize / unitsPerEm_;
    const Glyph& u = it->second;
    return {u.advance * s, u.minX * s, u.maxX * s, u.minY * s, u.maxY * s, u.found};
}

bool Font::Render(char32_t codePoint, float pixelSize, Bitmap& out) const {
    FT_Face f = face_->face;
    // FreeType takes sizes in 64ths of a point, and at 72 dpi a point is a pixel: 12.5 pixels
    // become 800.
    const auto size64 = static_cast<FT_F26Dot6>(std::lround(pixelSize * 64));
    if (size64 <= 0 || FT_Set_Char_Size(f, 0, size64, 72, 72) != 0) return false;
    if (FT_Load_Glyph(f, FT_Get_Char_Index(f, codePoint), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return false;
    if (FT_Render_Glyph(f->glyph, FT_RENDER_MODE_NORMAL) != 0) return false;
    const FT_Bitmap& b = f->glyph->bitmap;
    if (b.width == 0 || b.rows == 0 || b.pixel_mode != FT_PIXEL_MODE_GRAY) return false;
    out.width = static_cast<int>(b.width);
    out.rows = static_cast<int>(b.rows);
    out.left = f->glyph->bitmap_left;
    out.top = f->glyph->bitmap_top;
    out.coverage.resize(size_t(out.width) * size_t(out.rows));
    for (int y = 0; y < out.rows; ++y) {
        // Rows lie `pitch` bytes apart, which may be more than the width; the copy packs them
        // tightly.
        const unsigned char* row = b.buffer + std::ptrdiff_t(y) * b.pitch;
        std::copy(row, row + out.width, out.coverage.begin() + std::ptrdiff_t(y) * out.width);
    }
    return true;
}

GlyphAtlas& Font::atlas() const {
    if (!atlas_) atlas_ = std::make_unique<GlyphAtlas>(*this);
    return *atlas_;
}

Font* Font::Default() {
    World* w = World::Current();
    if (!w) return nullptr;
    DefaultFont& d = w->Service<DefaultFont>();
    if (!d.font && !d.tried) {
        // Set before the load, so a missing font is not looked for again on every call.
        d.tried = true;
        d.font = BuiltIns::Load<Font>(kDefaultFontPath);
    }
    return d.font.get();
}

void Font::SetDefault(Font* font) {
    if (World* w = World::Current()) {
        DefaultFont& d = w->Service<DefaultFont>();
        d.font = font;
        // Null clears the flag too, which lets the next Default() load the built-in font again.
        d.tried = font != nullptr;
    }
}

}  // namespace Hostrun
