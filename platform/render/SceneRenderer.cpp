/*
 * Draws a World through an SDL renderer, either its own over an off-screen surface or one handed
 * in. Each frame a draw list is built and Draw walks its calls in order, taking textures from a
 * cache keyed by picture or font. Other renderers get the triangles as they are; for the software
 * renderer, rectangles are picked out and copied from textures resampled to the size, facing and
 * sometimes tint needed. The cache, the frame counter and the scratch buffer are shared by all
 * these steps, so calls on one renderer must not overlap.
 */
#include "platform/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <unordered_map>

#include "platform/assets/Asset.h"
#include "platform/io/Files.h"
#include "platform/log/EngineLog.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/SdlBackend.h"
#include "platform/ui/Font.h"

namespace Hostrun {

// The draw list's vertices are passed to SDL by casting the pointer, without a copy. A change to
// DrawVertex that breaks the match stops the build here instead of garbling the picture.
static_assert(sizeof(DrawVertex) == sizeof(SDL_Vertex));
static_assert(offsetof(DrawVertex, x) == offsetof(SDL_Vertex, position));
static_assert(offsetof(DrawVertex, color) == offsetof(SDL_Vertex, color));
static_assert(offsetof(DrawVertex, u) == offsetof(SDL_Vertex, tex_coord));

namespace {

// Textures keep the target's own layout, so that drawing them needs no
// conversion on the way.
constexpr Uint32 kFormat = SDL_PIXELFORMAT_ARGB8888;

// SDL keeps only its latest error message, so this has to be called before another SDL call can
// replace it.
std::string SdlError(const char* what) { return std::string(what) + ": " + SDL_GetError(); }

SDL_BlendMode ToSdl(Blend b) {
    switch (b) {
        case Blend::Replace:
            return SDL_BLENDMODE_NONE;
        case Blend::Add:
            return SDL_BLENDMODE_ADD;
        case Blend::Alpha:
            break;
    }
    return SDL_BLENDMODE_BLEND;
}

SDL_Rect ToSdl(const PixelRect& r) { return {r.x, r.y, r.w, r.h}; }

// Packs a pixel as one 32-bit value with alpha on top: (255, 0, 0, 128) becomes 0x80FF0000. The
// texture format is defined on the value and not on its bytes, so this holds for either byte
// order.
uint32_t Argb(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

// The picture's pixels, for copies made on this side.
struct PixelSource {
    // Borrowed, four bytes a pixel. Null means there are no pixels here to copy from, as with a
    // glyph atlas.
    const uint8_t* rgba = nullptr;
    int width = 0, height = 0;
};

// An axis-aligned quad of one colour: two triangles (a b c, c d a).
struct RectQuad {
    float x0, y0, x1, y1;          // pixels, top left to bottom right
    // Texture coordinates at the edges. uLeft greater than uRight means the picture is mirrored,
    // and vTop greater than vBottom that it is upside down.
    float uLeft, uRight, vTop, vBottom;
    SDL_Color color;
};

bool SameColor(const SDL_Color& a, const SDL_Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Reads six indices, so the caller checks that there are as many. They must run a b c, c d a with
// one colour throughout, and each edge must be exactly level or upright in both position and
// texture. For example (0,0) (0,10) (20,10) (20,0) is "upright", as its first edge is vertical;
// "across" is the same starting along a horizontal edge. A rotated or shaded quad returns false
// and is drawn as triangles.
bool AsRect(const SDL_Vertex* v, const int* i, RectQuad& q) {
    if (i[3] != i[2] || i[5] != i[0]) return false;
    const SDL_Vertex &a = v[i[0]], &b = v[i[1]], &c = v[i[2]], &d = v[i[4]];
    if (!SameColor(a.color, b.color) || !SameColor(a.color, c.color) || !SameColor(a.color, d.color)) return false;
    const auto& A = a.position;
    const auto& B = b.position;
    const auto& C = c.position;
    const auto& D = d.position;
    const bool upright = A.x == B.x && B.y == C.y && C.x == D.x && D.y == A.y && a.tex_coord.x == b.tex_coord.x &&
                         b.tex_coord.y == c.tex_coord.y && c.tex_coord.x == d.tex_coord.x &&
                         d.tex_coord.y == a.tex_coord.y;
    const bool across = A.y == B.y && B.x == C.x && C.y == D.y && D.x == A.x && a.tex_coord.y == b.tex_coord.y &&
                        b.tex_coord.x == c.tex_coord.x && c.tex_coord.y == d.tex_coord.y &&
                        d.tex_coord.x == a.tex_coord.x;
    if (!upright && !across) return false;
    // a and c are opposite corners.
    const bool aLeft = A.x <= C.x, aTop = A.y <= C.y;
    q.x0 = std::min(A.x, C.x);
    q.x1 = std::max(A.x, C.x);
    q.y0 = std::min(A.y, C.y);
    q.y1 = std::max(A.y, C.y);
    // The texture coordinates follow the corners that were sorted above. If a is at x 20 with u 1
    // and c at x 0 with u 0, the left edge takes its u from c, giving 0 to 1 and no mirroring.
    q.uLeft = aLeft ? a.tex_coord.x : c.tex_coord.x;
    q.uRight = aLeft ? c.tex_coord.x : a.tex_coord.x;
    q.vTop = aTop ? a.tex_coord.y : c.tex_coord.y;
    q.vBottom = aTop ? c.tex_coord.y : a.tex_coord.y;
    q.color = a.color;
    return true;
}

}  // namespace

struct SceneRenderer::Impl {
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;  // off-screen only; owns the renderer then
    bool software = false;
    int width = 0, height = 0;
    // Counts whole textures made; updating some rows of a glyph atlas does not add to it.
    uint64_t uploads = 0;
    // Goes up once at the start of each Draw. It dates the variants and tints, and sets when dead
    // pictures are swept.
    uint64_t frames = 0;

    // The software renderer blends a picture fast only at its own size, way
    // round and colours: it gets copies made at the sizes and facings it is
    // drawn at, and in a tint it keeps from one frame to the next (a tint
    // that changes every frame, as in a fade, is applied as it is drawn).
    struct Variant {
        int sx, sy, sw, sh;  // the region copied, in the picture's pixels
        int w, h;
        bool flipX, flipY;
        SDL_Color tint;  // white: none
        SDL_Texture* texture;
        uint64_t used;
        // Compares everything that decides the pixels and leaves out the texture and the date, so
        // a request that has neither can be looked up.
        bool Same(const Variant& o) const {
            return sx == o.sx && sy == o.sy && sw == o.sw && sh == o.sh && w == o.w && h == o.h && flipX == o.flipX &&
                   flipY == o.flipY && SameColor(tint, o.tint);
        }
    };
    // Applies to each list by itself: the colour copies, the grey copies and the tints seen.
    static constexpr size_t kVariantsPerPicture = 16;

    struct Cached {
        // The map's key is only an address, which a new object may take over after the old one
        // died. Comparing this handle as well keeps the new object from being drawn with the old
        // texture.
        Handle<Object> owner;  // the picture or the font it was made from
        uint64_t imageVersion = 0;  // of the picture's pixels, when copied
        SDL_Texture* texture = nullptr;
        SDL_Texture* grey = nullptr;
        int width = 0, height = 0;
        bool opaque = false;  // every pixel's alpha is full
        uint64_t atlasVersion = 0;
        std::vector<Variant> variants[2];  // in colour, and grey
        // These entries hold no texture of their own, so Destroy only empties the list.
        std::vector<Variant> tintsSeen;     // tints asked for, with the frame (as `used`)
    };
    // Inserting into an unordered_map does not move its entries, so a pointer to one stays good
    // until that entry is erased.
    std::unordered_map<const void*, Cached> textures;
    Cached spot, white;
    std::vector<uint8_t> spotPixels;
    std::vector<int> pending;  // triangles waiting to be drawn as such
    // Every conversion overwrites this buffer. That works because SDL_UpdateTexture has taken its
    // copy by the time it returns.
    std::vector<uint32_t> scratch;

    // Textures belong to the renderer and the renderer draws into the surface, so they go in that
    // order. A renderer that was handed in is left alone, and must outlive this object because its
    // textures are destroyed here.
    ~Impl() {
        DropTextures();
        if (surface) {
            if (renderer) SDL_DestroyRenderer(renderer);
            SDL_FreeSurface(surface);
        }
    }

    // The owner, sizes and versions stay as they were, so the caller either fills them in again or
    // erases the entry.
    static void Destroy(Cached& c) {
        if (c.texture) SDL_DestroyTexture(c.texture);
        if (c.grey) SDL_DestroyTexture(c.grey);
        c.texture = c.grey = nullptr;
        for (auto& list : c.variants) {
            for (Variant& v : list) SDL_DestroyTexture(v.texture);
            list.clear();
        }
        c.tintsSeen.clear();
    }

    void DropTextures() {
        for (auto& [key, c] : textures) Destroy(c);
        textures.clear();
        Destroy(spot);
        Destroy(white);
    }

    // If the information cannot be had, the renderer counts as not software and gets plain
    // triangles, which any SDL renderer can draw.
    void Adopt(SDL_Renderer* r) {
        renderer = r;
        SDL_RendererInfo info;
        software = SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        SDL_GetRendererOutputSize(r, &width, &height);
    }

    // Into a surface of its own, or, with `rgba`, into those pixels (RGBA
    // bytes, rows from the top, which must outlive the renderer).
    bool MakeOffscreen(int w, int h, std::string* error, uint8_t* rgba = nullptr) {
        // Textures made with the old renderer must have been dropped before this, as Resize does.
        // The renderer goes before the surface it draws into.
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        renderer = nullptr;
        // A surface of its own is at least 1 x 1, even when asked for 0. The caller's pixels are
        // taken at exactly the given size, in rows of w * 4 bytes without padding.
        surface = rgba ? SDL_CreateRGBSurfaceWithFormatFrom(rgba, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32)
                       : SDL_CreateRGBSurfaceWithFormat(0, std::max(w, 1), std::max(h, 1), 32, kFormat);
        if (!surface) {
            if (error) *error = SdlError("SDL_CreateRGBSurfaceWithFormat");
            return false;
        }
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
        if (!r) {
            if (error) *error = SdlError("SDL_CreateSoftwareRenderer");
            return false;
        }
        Adopt(r);
        return true;
    }

    // The caller owns the result. A failure is logged and gives null, and the cache keeps that
    // null, so the next draw tries again.
    SDL_Texture* Upload(const uint32_t* argb, int w, int h) {
        SDL_Texture* t = SDL_CreateTexture(renderer, kFormat, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!t) {
            EngineLog::Write(LogKind::Error, SdlError("SDL_CreateTexture"));
            return nullptr;
        }
        SDL_UpdateTexture(t, nullptr, argb, w * 4);
        ++uploads;
        return t;
    }

    // The weights add up to 1, so white stays 255 and nothing overflows; pure red gives 0.299 *
    // 255 = 76.
    static uint8_t Grey(uint8_t r, uint8_t g, uint8_t b) {
        return static_cast<uint8_t>(std::lround(0.299f * r + 0.587f * g + 0.114f * b));
    }

    // Sets `opaque` only if every alpha is 255, which later lets DrawRect copy without blending.
    // Turning grey leaves alpha as it is.
    SDL_Texture* FromPixels(const PixelSource& src, bool grey, bool* opaque) {
        const int w = src.width, h = src.height;
        scratch.resize(size_t(w) * size_t(h));
        const uint8_t* p = src.rgba;
        bool full = true;
        for (size_t i = 0; i < scratch.size(); ++i, p += 4) {
            uint8_t r = p[0], g = p[1], b = p[2];
            if (grey) r = g = b = Grey(r, g, b);
            full = full && p[3] == 255;
            scratch[i] = Argb(r, g, b, p[3]);
        }
        if (opaque) *opaque = full;
        return Upload(scratch.data(), w, h);
    }

    // The region of the picture, resampled (bilinear) to w x h and turned
    // as asked.
    SDL_Texture* Resampled(const PixelSource& src, const Variant& v, bool grey) {
        scratch.resize(size_t(v.w) * size_t(v.h));
        // Picture pixels per pixel of the copy: below 1 when enlarging, above 1 when shrinking.
        const float kx = float(v.sw) / float(v.w), ky = float(v.sh) / float(v.h);
        auto at = [&](int x, int y, int k) {
            // Held to the region and not to the whole picture, so that neighbours on a sprite
            // sheet do not bleed in at the edges.
            x = std::clamp(x, v.sx, v.sx + v.sw - 1);
            y = std::clamp(y, v.sy, v.sy + v.sh - 1);
            return float(src.rgba[(size_t(y) * size_t(src.width) + size_t(x)) * 4 + size_t(k)]);
        };
        for (int y = 0; y < v.h; ++y) {
            const int ty = v.flipY ? v.h - 1 - y : y;
            // Pixel centres are matched, hence the half added before scaling and taken off after.
            // Shrinking 4 rows to 2 from sy 0 gives 0.5 and 2.5, each midway between two source
            // rows.
            const float fy = float(v.sy) + (float(ty) + 0.5f) * ky - 0.5f;
            // Floor and not a plain cast, because the position can be negative when enlarging.
            // From 2 rows to 4 the first is at -0.25: row -1 with weight 0.75 for row 0, and `at`
            // moves row -1 to row 0.
            const int y0 = static_cast<int>(std::floor(fy));
            const float wy = fy - float(y0);
            for (int x = 0; x < v.w; ++x) {
                const int tx = v.flipX ? v.w - 1 - x : x;
                const float fx = float(v.sx) + (float(tx) + 0.5f) * kx - 0.5f;
                const int x0 = static_cast<int>(std::floor(fx));
                const float wx = fx - float(x0);
                float c[4];
                for (int k = 0; k < 4; ++k) {
                    const float top = at(x0, y0, k) * (1 - wx) + at(x0 + 1, y0, k) * wx;
                    const float bottom = at(x0, y0 + 1, k) * (1 - wx) + at(x0 + 1, y0 + 1, k) * wx;
                    c[k] = top * (1 - wy) + bottom * wy;
                }
                auto q = [](float f) { return static_cast<uint8_t>(std::lround(std::clamp(f, 0.f, 255.f))); };
                uint8_t r = q(c[0]), g = q(c[1]), b = q(c[2]);
                // Grey comes before the tint, so that a tinted grey picture keeps the tint's hue.
                if (grey) r = g = b = Grey(r, g, b);
                // A product of two bytes brought back to 0..255 and rounded: 200 with 128 gives
                // 100, and a tint of 255 changes nothing.
                auto tint = [](uint8_t a, uint8_t k) { return static_cast<uint8_t>((a * k + 127) / 255); };
                scratch[size_t(y) * size_t(v.w) + size_t(x)] =
                    Argb(tint(r, v.tint.r), tint(g, v.tint.g), tint(b, v.tint.b), tint(q(c[3]), v.tint.a));
            }
        }
        return Upload(scratch.data(), v.w, v.h);
    }

    // Finding a variant also marks it as used in this frame, which keeps it from being the next
    // one thrown out.
    Variant* FindVariant(Cached& c, bool grey, const Variant& want) {
        for (Variant& v : c.variants[grey ? 1 : 0])
            if (v.Same(want)) {
                v.used = frames;
                return &v;
            }
        return nullptr;
    }

    // When the list is full, the variant unused for longest makes room. The pointer returned is
    // into the vector, so it holds only until the list next changes; it is null if no texture
    // could be made.
    Variant* MakeVariant(Cached& c, const PixelSource& src, bool grey, Variant want) {
        auto& list = c.variants[grey ? 1 : 0];
        if (list.size() >= kVariantsPerPicture) {
            auto oldest = std::min_element(list.begin(), list.end(),
                                           [](const Variant& a, const Variant& b) { return a.used < b.used; });
            SDL_DestroyTexture(oldest->texture);
            list.erase(oldest);
        }
        want.texture = Resampled(src, want, grey);
        if (!want.texture) return nullptr;
        want.used = frames;
        list.push_back(want);
        return &list.back();
    }

    // Whether the same tint was asked for in the frame before; notes this one.
    bool SteadyTint(Cached& c, const Variant& want) {
        for (Variant& seen : c.tintsSeen)
            if (seen.Same(want)) {
                // Last asked for in frame 7, a tint is steady in frame 8 (7 + 1 >= 8) but not in
                // frame 9. A second request within one frame counts as steady too. Size and facing
                // are part of the comparison, so a tinted picture that changes size each frame is
                // not steady.
                const bool steady = seen.used + 1 >= frames;
                seen.used = frames;
                return steady;
            }
        // The entry that was first noted longest ago goes, whenever it was last asked for.
        if (c.tintsSeen.size() >= kVariantsPerPicture) c.tintsSeen.erase(c.tintsSeen.begin());
        Variant seen = want;
        seen.used = frames;
        c.tintsSeen.push_back(seen);
        return false;
    }

    // Coverage as white of that alpha, rows [first, end).
    void CopyAtlasRows(SDL_Texture* t, const GlyphAtlas& atlas, int first, int end) {
        const int w = atlas.width();
        scratch.resize(size_t(w) * size_t(end - first));
        const uint8_t* src = atlas.pixels().data() + size_t(first) * size_t(w);
        // The atlas has one byte a pixel. Stored as white, a glyph takes the text's colour when it
        // is multiplied in at drawing.
        for (size_t i = 0; i < scratch.size(); ++i) scratch[i] = Argb(255, 255, 255, src[i]);
        SDL_Rect rows{0, first, w, end - first};
        SDL_UpdateTexture(t, &rows, scratch.data(), w * 4);
    }

    Cached* FromAtlas(const Font& font) {
        const GlyphAtlas& atlas = font.atlas();
        if (atlas.width() == 0) return nullptr;
        Cached& c = textures[&font];
        // Another font at the same address, or an atlas of another size, needs a new texture
        // filled from the first row. Otherwise only the rows changed since the noted version are
        // copied.
        if (c.owner.get() != &font || c.width != atlas.width() || c.height != atlas.height()) {
            Destroy(c);
            c.owner = const_cast<Font*>(&font);
            c.width = atlas.width();
            c.height = atlas.height();
            c.texture = SDL_CreateTexture(renderer, kFormat, SDL_TEXTUREACCESS_STATIC, c.width, c.height);
            if (!c.texture) return nullptr;
            // Glyph quads start between pixels: filtered, they keep their shape.
            SDL_SetTextureScaleMode(c.texture, SDL_ScaleModeLinear);
            CopyAtlasRows(c.texture, atlas, 0, c.height);
            c.atlasVersion = atlas.version();
            ++uploads;
        } else if (c.atlasVersion != atlas.version()) {
            int first = 0, end = 0;
            // The noted version tells the atlas what this texture already holds, so it is brought
            // up to date only after the rows are copied.
            atlas.ChangedRows(c.atlasVersion, first, end);
            if (end > first) CopyAtlasRows(c.texture, atlas, first, end);
            c.atlasVersion = atlas.version();
        }
        return &c;
    }

    // A soft round spot, for particles without a sprite.
    PixelSource SpotPixels() {
        constexpr int kSize = 32;
        // Made once and kept, since the PixelSource returned points into this vector.
        if (spotPixels.empty()) {
            spotPixels.reserve(kSize * kSize * 4);
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x) {
                    // Pixel centres are mapped to -1..1, from -0.96875 for the first to 0.96875
                    // for the last. Alpha falls evenly from the middle to 0 at distance 1. The
                    // corners lie at about 1.37, where the clamp keeps alpha from going below 0.
                    float dx = (float(x) + 0.5f) / kSize * 2 - 1, dy = (float(y) + 0.5f) / kSize * 2 - 1;
                    float a = std::clamp(1 - std::sqrt(dx * dx + dy * dy), 0.f, 1.f);
                    spotPixels.insert(spotPixels.end(), {255, 255, 255, static_cast<uint8_t>(std::lround(a * 255))});
                }
        }
        return {spotPixels.data(), kSize, kSize};
    }

    static PixelSource PixelsOf(const ImageAsset& image) {
        const int w = image.width(), h = image.height();
        // An image with no size, or with fewer bytes than its size calls for, gives an empty
        // source, so the copying loops do not read past its end. The sum is done in size_t because
        // a large picture could overflow an int.
        if (w <= 0 || h <= 0 || image.pixels().size() < size_t(w) * size_t(h) * 4) return {};
        return {image.pixels().data(), w, h};
    }

    // The cache entry and its texture for a call's picture; null texture for
    // plain colour (and for a picture that cannot be shown).
    SDL_Texture* Texture(const TextureRef& ref, Cached*& cached, PixelSource& pixels) {
        cached = nullptr;
        pixels = {};
        switch (ref.kind) {
            case TextureRef::Kind::None:
                return nullptr;
            case TextureRef::Kind::GlyphAtlas:
                // `pixels` stays null for an atlas, which is how DrawRect knows not to make
                // variants of it.
                cached = FromAtlas(*ref.font);
                return cached ? cached->texture : nullptr;
            case TextureRef::Kind::Spot: {
                pixels = SpotPixels();
                cached = &spot;
                if (!spot.texture) {
                    spot.texture = FromPixels(pixels, false, &spot.opaque);
                    spot.width = pixels.width;
                    spot.height = pixels.height;
                }
                return spot.texture;
            }
            case TextureRef::Kind::Image:
                break;
        }
        pixels = PixelsOf(*ref.image);
        if (!pixels.rgba) return nullptr;
        Cached& c = textures[ref.image];
        // New pixels or a new owner drop everything made from the old ones: both textures, all
        // variants and the tints seen.
        if (c.owner.get() != ref.image || c.imageVersion != ref.image->version()) {
            Destroy(c);
            c.owner = const_cast<ImageAsset*>(ref.image);
            c.imageVersion = ref.image->version();
            c.width = pixels.width;
            c.height = pixels.height;
        }
        cached = &c;
        SDL_Texture*& t = ref.grey ? c.grey : c.texture;
        // The colour and grey textures are each made when first asked for. Only the colour one
        // sets the opaque flag, so DrawRect leaves the flag aside for grey.
        if (!t) t = FromPixels(pixels, ref.grey, ref.grey ? nullptr : &c.opaque);
        return t;
    }

    // Textures of pictures and fonts that died.
    void Sweep() {
        for (auto it = textures.begin(); it != textures.end();) {
            if (!it->second.owner) {
                Destroy(it->second);
                // The erased iterator can no longer be advanced, so the loop goes on from the one
                // erase returns.
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }

    // A 1 x 1 white picture: translucent fills are drawn as copies of it,
    // which blend faster than the fill.
    PixelSource WhitePixel() {
        // Static, because the PixelSource returned points to it after the function has ended.
        static const uint8_t kWhite[4] = {255, 255, 255, 255};
        if (!white.texture) {
            white.texture = FromPixels({kWhite, 1, 1}, false, &white.opaque);
            white.width = white.height = 1;
        }
        return {kWhite, 1, 1};
    }

    // One quad through the software renderer's fast paths: an opaque fill,
    // or a copy of the picture at the size, facing and tint it is drawn at.
    void DrawRect(const DrawCall& call, SDL_Texture* t, Cached* cached, PixelSource pixels, const RectQuad& q) {
        // The edges are rounded, not the width, so quads that share an edge leave no gap. Spans 0
        // to 10.4 and 10.4 to 20.8 become 0 to 10 and 10 to 21.
        const int dx = static_cast<int>(std::lround(q.x0)), dy = static_cast<int>(std::lround(q.y0));
        const int dw = static_cast<int>(std::lround(q.x1)) - dx, dh = static_cast<int>(std::lround(q.y1)) - dy;
        if (dw <= 0 || dh <= 0) return;
        const SDL_Rect dst{dx, dy, dw, dh};
        const SDL_Color& k = q.color;
        const bool fullAlpha = k.a == 255 && call.blend == Blend::Alpha;
        RectQuad whole = q;
        if (!t) {
            if (fullAlpha || call.blend == Blend::Replace) {
                // Blending a colour of full alpha is replacing it.
                SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(renderer, k.r, k.g, k.b, k.a);
                SDL_RenderFillRect(renderer, &dst);
                return;
            }
            // Left here are translucent and additive fills. They go on as a picture of one white
            // pixel, used whole, with the fill's colour as its tint.
            pixels = WhitePixel();
            cached = &white;
            t = white.texture;
            whole.uLeft = whole.vTop = 0;
            whole.uRight = whole.vBottom = 1;
        }
        // Texture sets `cached` whenever it returns a texture, and the white pixel sets it above,
        // so it is not null here.
        const float tw = float(cached->width), th = float(cached->height);
        const float sx0 = std::min(whole.uLeft, whole.uRight) * tw, sx1 = std::max(whole.uLeft, whole.uRight) * tw;
        const float sy0 = std::min(whole.vTop, whole.vBottom) * th, sy1 = std::max(whole.vTop, whole.vBottom) * th;
        const bool flipX = whole.uLeft > whole.uRight, flipY = whole.vTop > whole.vBottom;
        // Native means that pixels can be copied one for one: not flipped, no larger than the
        // picture and within one pixel of the region's size. A region 31.6 wide drawn 32 wide in a
        // picture of 64 still counts.
        const bool native = std::fabs(sx1 - sx0 - float(dw)) <= 1 && std::fabs(sy1 - sy0 - float(dh)) <= 1 &&
                            float(dw) <= tw && float(dh) <= th && !flipX && !flipY;
        const bool tinted = !SameColor(k, SDL_Color{255, 255, 255, 255});
        const bool grey = t == cached->grey && t != nullptr;
        SDL_Texture* use = t;
        SDL_Rect src{static_cast<int>(std::lround(sx0)), static_cast<int>(std::lround(sy0)), dw, dh};
        SDL_Color mod = k;
        if (native) {
            // Rounding may push the region over the picture's edge. With a picture 64 wide and dw
            // 32, an x of 33 becomes 32. The upper bound is not negative, since native needs dw <=
            // tw.
            src.x = std::clamp(src.x, 0, int(tw) - dw);
            src.y = std::clamp(src.y, 0, int(th) - dh);
        }
        if (pixels.rgba && (!native || tinted)) {
            Variant want{};
            want.sx = native ? src.x : std::clamp(static_cast<int>(std::lround(sx0)), 0, pixels.width - 1);
            want.sy = native ? src.y : std::clamp(static_cast<int>(std::lround(sy0)), 0, pixels.height - 1);
            // At another size the region keeps at least one pixel and ends inside the picture,
            // which Resampled relies on.
            want.sw = native ? dw : std::clamp(static_cast<int>(std::lround(sx1)) - want.sx, 1, pixels.width - want.sx);
            want.sh = native ? dh : std::clamp(static_cast<int>(std::lround(sy1)) - want.sy, 1, pixels.height - want.sy);
            want.w = dw;
            want.h = dh;
            want.flipX = flipX;
            want.flipY = flipY;
            want.tint = k;
            // A tinted copy is used if there is one, and made if the tint is steady. Otherwise the
            // tint is applied while drawing, over an untinted copy or, at native size, over the
            // picture itself.
            Variant* v = tinted ? FindVariant(*cached, grey, want) : nullptr;
            if (!v && tinted && SteadyTint(*cached, want)) v = MakeVariant(*cached, pixels, grey, want);
            if (v) {
                // The tint is already in the copy's pixels; applied again it would darken them
                // twice.
                mod = {255, 255, 255, 255};
            } else if (!native) {
                want.tint = {255, 255, 255, 255};
                v = FindVariant(*cached, grey, want);
                if (!v) v = MakeVariant(*cached, pixels, grey, want);
            }
            if (v) {
                use = v->texture;
                // The variant holds just the region, so it is copied from its own corner.
                src = {0, 0, dw, dh};
            } else if (!native) {
                // No copy could be made at this size, so the quad is left out. At native size the
                // picture itself can still be drawn.
                return;
            }
        } else if (!native) {
            // A glyph atlas drawn at another size: the renderer scales it.
            SDL_FRect fdst{q.x0, q.y0, q.x1 - q.x0, q.y1 - q.y0};
            // A region of less than one pixel would be empty after the cast, so it is widened to
            // one.
            SDL_Rect fsrc{static_cast<int>(sx0), static_cast<int>(sy0), std::max(1, static_cast<int>(sx1 - sx0)),
                          std::max(1, static_cast<int>(sy1 - sy0))};
            const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
            SDL_SetTextureColorMod(t, k.r, k.g, k.b);
            SDL_SetTextureAlphaMod(t, k.a);
            SDL_SetTextureBlendMode(t, ToSdl(call.blend));
            SDL_RenderCopyExF(renderer, t, &fsrc, &fdst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
            return;
        }
        // SDL keeps these settings on the texture from one copy to the next, so they are set each
        // time, even to white.
        SDL_SetTextureColorMod(use, mod.r, mod.g, mod.b);
        SDL_SetTextureAlphaMod(use, mod.a);
        // When picture and tint both have full alpha, blending would give the same pixels as plain
        // copying, at more cost.
        const bool opaque = cached->opaque && !grey && fullAlpha;
        SDL_SetTextureBlendMode(use, opaque ? SDL_BLENDMODE_NONE : ToSdl(call.blend));
        SDL_RenderCopy(renderer, use, &src, &dst);
    }

    void DrawTriangles(const DrawList& list, const DrawCall& c, SDL_Texture* t, const int* indices, int count) {
        if (count == 0) return;
        if (t) {
            // The colours are in the vertices here, so a tint that DrawRect left on the texture
            // has to be cleared or it would be multiplied in as well.
            SDL_SetTextureColorMod(t, 255, 255, 255);
            SDL_SetTextureAlphaMod(t, 255);
            SDL_SetTextureBlendMode(t, ToSdl(c.blend));
        } else {
            SDL_SetRenderDrawBlendMode(renderer, ToSdl(c.blend));
        }
        // The indices count from the call's first vertex, not from the start of the list.
        SDL_RenderGeometry(renderer, t, reinterpret_cast<const SDL_Vertex*>(list.vertices.data() + c.firstVertex),
                           static_cast<int>(c.vertexCount), indices, count);
    }

    // Over what the target holds unless `clear`, which starts from black.
    void Draw(const DrawList& list, bool clear) {
        ++frames;
        // Starts without a clip, which is what `clipped = false` below takes for granted.
        SDL_RenderSetClipRect(renderer, nullptr);
        if (clear) {
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
        }
        bool clipped = false;
        PixelRect clip;
        auto setClip = [&](bool on, const PixelRect& r) {
            // Skips the SDL call when nothing changes; the rectangle matters only while clipping
            // is on.
            if (on == clipped && (!on || r == clip)) return;
            clipped = on;
            clip = r;
            SDL_Rect rect = ToSdl(clip);
            SDL_RenderSetClipRect(renderer, clipped ? &rect : nullptr);
        };
        for (const DrawCall& c : list.calls) {
            if (c.clipped && (c.clip.w <= 0 || c.clip.h <= 0)) continue;  // an empty clip shows nothing
            if (c.kind == DrawCall::Kind::Fill) {
                // A fill uses its clip as the rectangle to fill, or covers the whole target
                // without one, so a clip left by an earlier call must be off.
                setClip(false, {});
                SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(renderer, c.fill.r, c.fill.g, c.fill.b, c.fill.a);
                SDL_Rect r = ToSdl(c.clip);
                SDL_RenderFillRect(renderer, c.clipped ? &r : nullptr);
                continue;
            }
            setClip(c.clipped, c.clip);
            Cached* cached = nullptr;
            PixelSource pixels;
            SDL_Texture* t = Texture(c.texture, cached, pixels);
            // A null texture means plain colour only if the call names no picture. A picture that
            // cannot be shown is skipped, or its quads would appear as solid blocks.
            if (c.texture.kind != TextureRef::Kind::None && !t) continue;
            const int* indices = list.indices.data() + c.firstIndex;
            if (!software) {
                DrawTriangles(list, c, t, indices, static_cast<int>(c.indexCount));
                continue;
            }
            // Quads that are rectangles take the fast paths; the other
            // triangles are drawn as triangles, in their order.
            const auto* verts = reinterpret_cast<const SDL_Vertex*>(list.vertices.data() + c.firstVertex);
            pending.clear();
            RectQuad q;
            for (uint32_t i = 0; i < c.indexCount;) {
                // The count is checked first, because AsRect reads all six indices.
                if (i + 6 <= c.indexCount && AsRect(verts, indices + i, q)) {
                    // The triangles that came before this rectangle are drawn first, since later
                    // ones must cover earlier ones.
                    DrawTriangles(list, c, t, pending.data(), static_cast<int>(pending.size()));
                    pending.clear();
                    DrawRect(c, t, cached, pixels, q);
                    i += 6;
                } else {
                    // The min keeps a last, incomplete triangle from reading past the call's
                    // indices.
                    pending.insert(pending.end(), indices + i, indices + std::min(i + 3, c.indexCount));
                    i += 3;
                }
            }
            DrawTriangles(list, c, t, pending.data(), static_cast<int>(pending.size()));
        }
        SDL_RenderSetClipRect(renderer, nullptr);
        // SDL may queue its commands; flushing makes the finished picture present in the target
        // when Draw returns.
        SDL_RenderFlush(renderer);
        // Textures of dead pictures can stay for up to 60 frames. The sweep waits until the calls
        // are done, as it erases entries that they point to.
        if (frames % 60 == 0) Sweep();
    }
};

std::unique_ptr<SceneRenderer> SceneRendererAccess::IntoPixels(uint8_t* rgba, int width, int height,
                                                               std::string* error) {
    auto impl = std::make_unique<SceneRenderer::Impl>();
    if (!impl->MakeOffscreen(width, height, error, rgba)) return nullptr;
    return std::unique_ptr<SceneRenderer>(new SceneRenderer(std::move(impl)));
}

// The renderer is borrowed: it is not destroyed with the result and must live longer.
std::unique_ptr<SceneRenderer> SceneRendererAccess::Over(SDL_Renderer* renderer) {
    auto impl = std::make_unique<SceneRenderer::Impl>();
    impl->Adopt(renderer);
    return std::unique_ptr<SceneRenderer>(new SceneRenderer(std::move(impl)));
}

SceneRenderer::SceneRenderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
SceneRenderer::~SceneRenderer() = default;

std::unique_ptr<SceneRenderer> SceneRenderer::Offscreen(int width, int height, std::string* error) {
    auto impl = std::make_unique<Impl>();
    if (!impl->MakeOffscreen(width, height, error)) return nullptr;
    return std::unique_ptr<SceneRenderer>(new SceneRenderer(std::move(impl)));
}

int SceneRenderer::width() const { return impl_->width; }
int SceneRenderer::height() const { return impl_->height; }

bool SceneRenderer::Resize(int width, int height, std::string* error) {
    if (!impl_->surface) {
        if (error) *error = "only an off-screen target can be resized";
        return false;
    }
    // The same size keeps the renderer and its cache. A new size makes a new renderer, and since
    // textures belong to the old one, they are dropped first and made again when next drawn.
    if (width == impl_->width && height == impl_->height) return true;
    impl_->DropTextures();
    return impl_->MakeOffscreen(width, height, error);
}

DrawStats SceneRenderer::Render(World& world) {
    RenderTexture::DrawAll(world);
    // A renderer that was handed in may have changed its output size since the last frame. An
    // off-screen target changes only through Resize.
    if (!impl_->surface) SDL_GetRendererOutputSize(impl_->renderer, &impl_->width, &impl_->height);
    DrawStats stats = BuildDrawList(world, impl_->width, impl_->height, list_);
    impl_->Draw(list_, true);
    return stats;
}

// Draws over what the target already holds and, unlike Render, neither clears it nor draws the
// render textures first.
DrawStats SceneRenderer::RenderCamera(World& world, const Camera& camera) {
    DrawStats stats = BuildCameraDrawList(world, camera, impl_->width, impl_->height, list_);
    impl_->Draw(list_, false);
    return stats;
}

bool SceneRenderer::ReadPixels(std::vector<uint8_t>& rgba, std::string* error) {
    // Four bytes a pixel, rows without padding. SDL converts from the target's own format; if it
    // fails, the vector has its new size but not the picture.
    rgba.resize(size_t(impl_->width) * size_t(impl_->height) * 4);
    if (SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), impl_->width * 4) != 0) {
        if (error) *error = SdlError("SDL_RenderReadPixels");
        return false;
    }
    return true;
}

bool SceneRenderer::SavePng(const std::string& path, std::string* error) {
    std::vector<uint8_t> rgba;
    // Stops at the first step that fails, so the error is that step's.
    return ReadPixels(rgba, error) && WritePng(path, impl_->width, impl_->height, rgba, error);
}

uint64_t SceneRenderer::textureUploads() const { return impl_->uploads; }
// Counts pictures and fonts with an entry, plus the spot and the white pixel once made. Grey
// textures and variants are not counted by themselves.
size_t SceneRenderer::textureCount() const {
    return impl_->textures.size() + (impl_->spot.texture ? 1 : 0) + (impl_->white.texture ? 1 : 0);
}

// PNG -----------------------------------------------------------------------------------

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string* error) {
    const std::string bytes = ImageAsset::EncodePng(width, height, rgba, error);
    // An empty encoding means failure, and then nothing is written to the path.
    return !bytes.empty() && Files::WriteAtomic(path, bytes, error);
}

}  // namespace Hostrun
