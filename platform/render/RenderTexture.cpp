/*
 * Draws cameras into pixel buffers in memory and copies regions of them back. Drawing goes through
 * DrawCamera, reached from DrawAll for every targeted texture or from DrawIfStale for the one
 * being read, both in the order TextureCameras gives. DrawCamera notes the world's frame number,
 * which lets later reads in that frame reuse the pixels. The active texture belongs to the current
 * world, so reading and drawing need one.
 */
#include "platform/render/RenderTexture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/log/EngineLog.h"
#include "platform/render/Camera.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/SdlBackend.h"
#include "platform/scene/World.h"

namespace Hostrun {

namespace {

// Kept as a service of the world, so each world has its own active texture. The handle reads null
// once the texture is destroyed, which keeps active() from returning a dangling pointer.
struct ActiveTexture final : WorldService {
    Handle<RenderTexture> texture;
};

// Enabled cameras with a live target, lowest depth first (creation order
// among equals).
std::vector<Camera*> TextureCameras() {
    std::vector<Camera*> cameras = Camera::all();
    std::erase_if(cameras, [](const Camera* c) { return !c->targetTexture(); });
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cameras;
}

}  // namespace

RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), depth_(depth), format_(format) {
    // Four zero bytes per pixel make transparent black. The casts come before the multiplication
    // so that large sizes do not overflow int.
    std::vector<uint8_t> pixels(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
    image_ = std::make_unique<ImageAsset>(width_, height_, std::move(pixels));
}

RenderTexture::~RenderTexture() = default;

RenderTexture* RenderTexture::GetTemporary(int width, int height, int depth, RenderTextureFormat format) {
    return static_cast<RenderTexture*>(Assets::Adopt(std::make_unique<RenderTexture>(width, height, depth, format)));
}

void RenderTexture::ReleaseTemporary(RenderTexture* texture) {
    if (texture) Assets::Destroy(texture);
}

RenderTexture* RenderTexture::active() {
    World* w = World::Current();
    return w ? w->Service<ActiveTexture>().texture.get() : nullptr;
}

void RenderTexture::SetActive(RenderTexture* texture) {
    if (World* w = World::Current()) w->Service<ActiveTexture>().texture = texture;
}

bool RenderTexture::DrawCamera(const Camera& camera) {
    World* world = World::Current();
    if (!world) return false;
    // Made on the first draw and kept. The renderer is given the address of the image's pixels, so
    // that buffer must not be resized or replaced while the renderer lives.
    if (!renderer_) {
        std::string error;
        renderer_ = SceneRendererAccess::IntoPixels(image_->EditPixels().data(), width_, height_, &error);
        if (!renderer_) {
            EngineLog::Write(LogKind::Error, "RenderTexture \"" + name() + "\" cannot be drawn: " + error);
            return false;
        }
    }
    image_->EditPixels();  // what showed it is copied again
    renderer_->RenderCamera(*world, camera);
    drawn_ = true;
    drawnFrame_ = world->frameCount();
    return true;
}

void RenderTexture::DrawIfStale() {
    World* world = World::Current();
    // `drawn_` is needed beside the frame number: `drawnFrame_` starts at 0, so in frame 0 an
    // undrawn texture would otherwise pass for current.
    if (!world || (drawn_ && drawnFrame_ == world->frameCount())) return;
    for (Camera* c : TextureCameras())
        if (c->targetTexture() == this) DrawCamera(*c);
    // Set even when no camera targets the texture, so further reads in this frame do not search
    // again.
    drawn_ = true;
    drawnFrame_ = world->frameCount();
}

// Does not look at `drawn_`, so a texture already drawn for a read is drawn again here.
void RenderTexture::DrawAll(World& /*world*/) {
    for (Camera* c : TextureCameras())
        if (RenderTexture* t = c->targetTexture()) t->DrawCamera(*c);
}

std::unique_ptr<ImageAsset> RenderTexture::ReadPixels(const Rect& region) {
    RenderTexture* source = active();
    if (!source) {
        EngineLog::Write(LogKind::Error, "ReadPixels: there is no active render texture");
        return nullptr;
    }
    // lround rounds halves away from zero, so 0.5 becomes 1 and -0.5 becomes -1. Position and size
    // are rounded separately.
    const long x0 = std::lround(region.x), y0 = std::lround(region.y);
    const long w = std::lround(region.width), h = std::lround(region.height);
    // The shift binds tighter than the comparison: a side may be up to 32768 pixels, that value
    // included.
    if (w <= 0 || h <= 0 || w > 1 << 15 || h > 1 << 15) {
        EngineLog::Write(LogKind::Error, "ReadPixels: the region is empty or too large");
        return nullptr;
    }
    source->DrawIfStale();
    const std::vector<uint8_t>& from = source->image_->pixels();
    const long W = source->width_, H = source->height_;
    std::vector<uint8_t> out(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    // Row r of the result (from the top) is row y0 + h - 1 - r from the
    // bottom of the texture.
    const long left = std::max(x0, 0L), right = std::min(x0 + w, W);
    // Only the columns shared with the texture are copied, and the rest of `out` stays zero. With
    // x0 = -2, w = 4 and W = 4, left is 0 and right is 2, so two pixels land at column 2 of the
    // result. A region wholly beside the texture has left >= right and copies nothing.
    for (long r = 0; r < h && left < right; ++r) {
        const long fromBottom = y0 + h - 1 - r;
        if (fromBottom < 0 || fromBottom >= H) continue;
        // Both images store rows from the top while the region counts from the bottom. With H = 4,
        // y0 = 0 and h = 2, result row 0 comes from row 2 and result row 1 from row 3.
        const long row = H - 1 - fromBottom;
        std::memcpy(out.data() + (static_cast<size_t>(r) * static_cast<size_t>(w) + static_cast<size_t>(left - x0)) * 4,
                    from.data() + (static_cast<size_t>(row) * static_cast<size_t>(W) + static_cast<size_t>(left)) * 4,
                    static_cast<size_t>(right - left) * 4);
    }
    return std::make_unique<ImageAsset>(static_cast<int>(w), static_cast<int>(h), std::move(out));
}

}  // namespace Hostrun
