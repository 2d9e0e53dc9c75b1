#pragma once
// Textures that cameras draw into instead of the screen, and temporary ones.
// A render texture owns its pixels as an image, which raw images show
// (RawImage::SetTexture(rt->image())) and which reads null once the texture is
// gone. Cameras that target it (Camera::SetTargetTexture) draw into it with
// the software renderer, lowest depth first, before the screen is drawn
// (SceneRenderer::Render); reading it back before that in a frame has them
// draw first, so it holds what they see in the current frame whether or not
// the frame is drawn (headless). Until a camera draws it is transparent.
//
// What a caller must know: ReadPixels is the one way pixels come back, and
// it reads the active render texture (SetActive), as the capture code of a
// screen does: make a temporary texture of the screen's size the target of
// the camera, draw it (Camera::Render), make it active, read. Temporary
// textures are assets of the world's store: ReleaseTemporary destroys one at
// once, and the world's end destroys the rest. Main thread only.
#include <cstdint>
#include <memory>

#include "platform/assets/Asset.h"
#include "platform/math/Math.h"

namespace Hostrun {

class Camera;
class SceneRenderer;
class World;

enum class RenderTextureFormat { ARGB32 = 0, Depth = 1, ARGBHalf = 2 };
enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1 };

class RenderTexture final : public Asset {
public:
    // Sizes below 1 are taken as 1. Whatever the format, pixels are 8-bit
    // RGBA.
    RenderTexture(int width, int height, int depth, RenderTextureFormat format);
    ~RenderTexture() override;

    int width() const { return width_; }
    int height() const { return height_; }
    int depth() const { return depth_; }
    RenderTextureFormat format() const { return format_; }
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;
    // What its cameras drew; null once the texture is released.
    ImageAsset* image() const { return image_.get(); }

    static RenderTexture* GetTemporary(int width, int height, int depth = 0,
                                       RenderTextureFormat format = RenderTextureFormat::ARGB32);
    static void ReleaseTemporary(RenderTexture* texture);

    // The texture reads go to, per world; null at first and once it is gone.
    static RenderTexture* active();
    static void SetActive(RenderTexture* texture);
    // The pixels of `region` (pixels from the lower left, rounded to whole
    // ones) of the active texture, as a new image of the region's size; what
    // lies outside the texture reads as transparent black. Null (logged)
    // without an active texture or with an empty region.
    static std::unique_ptr<ImageAsset> ReadPixels(const Rect& region);

    // Draws one camera over what the texture holds; false (logged) when the
    // software renderer cannot be made.
    bool DrawCamera(const Camera& camera);
    // Every enabled camera that targets a texture draws into it, lowest
    // depth first (the scene renderer's first step).
    static void DrawAll(World& world);

private:
    // Its cameras, unless they drew in the current frame.
    void DrawIfStale();
    int width_, height_, depth_;
    RenderTextureFormat format_;
    std::unique_ptr<ImageAsset> image_;
    // Draws into image_'s pixels, so it goes first.
    std::unique_ptr<SceneRenderer> renderer_;
    bool drawn_ = false;
    uint64_t drawnFrame_ = 0;
};

}  // namespace Hostrun
