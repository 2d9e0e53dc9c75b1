#include "render/SceneRenderer.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <unordered_map>

#include "assets/Asset.h"
#include "io/Files.h"
#include "log/EngineLog.h"
#include "render/GlyphAtlas.h"
#include "render/SdlBackend.h"
#include "ui/Font.h"

namespace Hostrun {

static_assert(sizeof(DrawVertex) == sizeof(SDL_Vertex));
static_assert(offsetof(DrawVertex, x) == offsetof(SDL_Vertex, position));
static_assert(offsetof(DrawVertex, color) == offsetof(SDL_Vertex, color));
static_assert(offsetof(DrawVertex, u) == offsetof(SDL_Vertex, tex_coord));

namespace {

// Textures keep the target's own layout, so that drawing them needs no
// conversion on the way.
constexpr Uint32 kFormat = SDL_PIXELFORMAT_ARGB8888;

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

uint32_t Argb(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

}  // namespace

struct SceneRenderer::Impl {
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;  // off-screen only; owns the renderer then
    int width = 0, height = 0;
    uint64_t uploads = 0;

    struct Cached {
        Handle<Object> owner;  // the picture or the font it was made from
        SDL_Texture* texture = nullptr;
        SDL_Texture* grey = nullptr;
        int width = 0, height = 0;
        uint64_t atlasVersion = 0;
    };
    std::unordered_map<const void*, Cached> textures;
    SDL_Texture* spot = nullptr;
    uint64_t frames = 0;

    ~Impl() {
        DropTextures();
        if (surface) {
            if (renderer) SDL_DestroyRenderer(renderer);
            SDL_FreeSurface(surface);
        }
    }

    static void Destroy(Cached& c) {
        if (c.texture) SDL_DestroyTexture(c.texture);
        if (c.grey) SDL_DestroyTexture(c.grey);
        c.texture = c.grey = nullptr;
    }

    void DropTextures() {
        for (auto& [key, c] : textures) Destroy(c);
        textures.clear();
        if (spot) SDL_DestroyTexture(spot);
        spot = nullptr;
    }

    bool MakeOffscreen(int w, int h, std::string* error) {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        renderer = nullptr;
        surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(w, 1), std::max(h, 1), 32, kFormat);
        if (!surface) {
            if (error) *error = SdlError("SDL_CreateRGBSurfaceWithFormat");
            return false;
        }
        renderer = SDL_CreateSoftwareRenderer(surface);
        if (!renderer) {
            if (error) *error = SdlError("SDL_CreateSoftwareRenderer");
            return false;
        }
        width = surface->w;
        height = surface->h;
        return true;
    }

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

    SDL_Texture* FromImage(const ImageAsset& image, bool grey) {
        const int w = image.width(), h = image.height();
        if (w <= 0 || h <= 0 || image.pixels().size() < size_t(w) * size_t(h) * 4) return nullptr;
        std::vector<uint32_t> argb(size_t(w) * size_t(h));
        const uint8_t* p = image.pixels().data();
        for (size_t i = 0; i < argb.size(); ++i, p += 4) {
            uint8_t r = p[0], g = p[1], b = p[2];
            if (grey) r = g = b = static_cast<uint8_t>(std::lround(0.299f * r + 0.587f * g + 0.114f * b));
            argb[i] = Argb(r, g, b, p[3]);
        }
        return Upload(argb.data(), w, h);
    }

    // Coverage as white of that alpha, rows [first, end).
    void CopyAtlasRows(SDL_Texture* t, const GlyphAtlas& atlas, int first, int end) {
        const int w = atlas.width();
        std::vector<uint32_t> argb(size_t(w) * size_t(end - first));
        const uint8_t* src = atlas.pixels().data() + size_t(first) * size_t(w);
        for (size_t i = 0; i < argb.size(); ++i) argb[i] = Argb(255, 255, 255, src[i]);
        SDL_Rect rows{0, first, w, end - first};
        SDL_UpdateTexture(t, &rows, argb.data(), w * 4);
    }

    SDL_Texture* FromAtlas(const Font& font) {
        const GlyphAtlas& atlas = font.atlas();
        if (atlas.width() == 0) return nullptr;
        Cached& c = textures[&font];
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
            atlas.ChangedRows(c.atlasVersion, first, end);
            if (end > first) CopyAtlasRows(c.texture, atlas, first, end);
            c.atlasVersion = atlas.version();
        }
        return c.texture;
    }

    // A soft round spot, for particles without a sprite.
    SDL_Texture* Spot() {
        if (spot) return spot;
        constexpr int kSize = 32;
        std::vector<uint32_t> argb(kSize * kSize);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                float dx = (float(x) + 0.5f) / kSize * 2 - 1, dy = (float(y) + 0.5f) / kSize * 2 - 1;
                float a = std::clamp(1 - std::sqrt(dx * dx + dy * dy), 0.f, 1.f);
                argb[size_t(y * kSize + x)] = Argb(255, 255, 255, static_cast<uint8_t>(std::lround(a * 255)));
            }
        spot = Upload(argb.data(), kSize, kSize);
        return spot;
    }

    SDL_Texture* Texture(const TextureRef& ref) {
        switch (ref.kind) {
            case TextureRef::Kind::None:
                return nullptr;
            case TextureRef::Kind::Spot:
                return Spot();
            case TextureRef::Kind::GlyphAtlas:
                return FromAtlas(*ref.font);
            case TextureRef::Kind::Image:
                break;
        }
        Cached& c = textures[ref.image];
        if (c.owner.get() != ref.image) {
            Destroy(c);
            c.owner = const_cast<ImageAsset*>(ref.image);
        }
        SDL_Texture*& t = ref.grey ? c.grey : c.texture;
        if (!t) t = FromImage(*ref.image, ref.grey);
        return t;
    }

    // Textures of pictures and fonts that died.
    void Sweep() {
        for (auto it = textures.begin(); it != textures.end();) {
            if (!it->second.owner) {
                Destroy(it->second);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }

    void Draw(const DrawList& list) {
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        bool clipped = false;
        PixelRect clip;
        auto setClip = [&](const DrawCall& c) {
            if (c.clipped == clipped && (!clipped || c.clip == clip)) return;
            clipped = c.clipped;
            clip = c.clip;
            SDL_Rect r = ToSdl(clip);
            SDL_RenderSetClipRect(renderer, clipped ? &r : nullptr);
        };
        for (const DrawCall& c : list.calls) {
            if (c.clipped && (c.clip.w <= 0 || c.clip.h <= 0)) continue;  // an empty clip shows nothing
            if (c.kind == DrawCall::Kind::Fill) {
                DrawCall whole;
                setClip(whole);
                SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(renderer, c.fill.r, c.fill.g, c.fill.b, c.fill.a);
                SDL_Rect r = ToSdl(c.clip);
                SDL_RenderFillRect(renderer, c.clipped ? &r : nullptr);
                continue;
            }
            setClip(c);
            SDL_Texture* t = Texture(c.texture);
            if (c.texture.kind != TextureRef::Kind::None && !t) continue;
            if (t) {
                SDL_SetTextureBlendMode(t, ToSdl(c.blend));
            } else {
                SDL_SetRenderDrawBlendMode(renderer, ToSdl(c.blend));
            }
            SDL_RenderGeometry(renderer, t, reinterpret_cast<const SDL_Vertex*>(list.vertices.data() + c.firstVertex),
                               static_cast<int>(c.vertexCount), list.indices.data() + c.firstIndex,
                               static_cast<int>(c.indexCount));
        }
        SDL_RenderSetClipRect(renderer, nullptr);
        if (++frames % 60 == 0) Sweep();
    }
};

std::unique_ptr<SceneRenderer> SceneRendererAccess::Over(SDL_Renderer* renderer) {
    auto impl = std::make_unique<SceneRenderer::Impl>();
    impl->renderer = renderer;
    SDL_GetRendererOutputSize(renderer, &impl->width, &impl->height);
    return std::unique_ptr<SceneRenderer>(new SceneRenderer(std::move(impl)));
}

SceneRenderer::SceneRenderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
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
    if (width == impl_->width && height == impl_->height) return true;
    impl_->DropTextures();
    return impl_->MakeOffscreen(width, height, error);
}

DrawStats SceneRenderer::Render(World& world) {
    if (!impl_->surface) SDL_GetRendererOutputSize(impl_->renderer, &impl_->width, &impl_->height);
    DrawStats stats = BuildDrawList(world, impl_->width, impl_->height, list_);
    impl_->Draw(list_);
    return stats;
}

bool SceneRenderer::ReadPixels(std::vector<uint8_t>& rgba, std::string* error) {
    rgba.resize(size_t(impl_->width) * size_t(impl_->height) * 4);
    if (SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), impl_->width * 4) != 0) {
        if (error) *error = SdlError("SDL_RenderReadPixels");
        return false;
    }
    return true;
}

bool SceneRenderer::SavePng(const std::string& path, std::string* error) {
    std::vector<uint8_t> rgba;
    return ReadPixels(rgba, error) && WritePng(path, impl_->width, impl_->height, rgba, error);
}

uint64_t SceneRenderer::textureUploads() const { return impl_->uploads; }
size_t SceneRenderer::textureCount() const { return impl_->textures.size() + (impl_->spot ? 1 : 0); }

// PNG -----------------------------------------------------------------------------------

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string* error) {
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) {
        if (error) *error = "no pixels to write";
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr)) {
        if (error) *error = std::string("PNG encoding failed: ") + image.message;
        return false;
    }
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), 0, nullptr)) {
        if (error) *error = std::string("PNG encoding failed: ") + image.message;
        return false;
    }
    bytes.resize(size);
    return Files::WriteAtomic(path, bytes, error);
}

}  // namespace Hostrun
