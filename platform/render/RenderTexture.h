#pragma once
// Textures that cameras draw into instead of the screen, and temporary ones.
// A render texture owns its pixels as an image, which raw images show
// (RawImage::SetTexture(rt->image())) and which reads null once the texture is
// gone; until a renderer draws, it stays transparent. Temporary textures are
// assets of the world's store: ReleaseTemporary destroys one at once, and the
// world's end destroys the rest. Main thread only.
#include <memory>

#include "platform/assets/Asset.h"

namespace Hostrun {

enum class RenderTextureFormat { ARGB32 = 0, Depth = 1, ARGBHalf = 2 };
enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1 };

class RenderTexture final : public Asset {
public:
    // Sizes below 1 are taken as 1.
    RenderTexture(int width, int height, int depth, RenderTextureFormat format);

    int width() const { return width_; }
    int height() const { return height_; }
    int depth() const { return depth_; }
    RenderTextureFormat format() const { return format_; }
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;
    // What a camera drew; null once the texture is released.
    ImageAsset* image() const { return image_.get(); }

    static RenderTexture* GetTemporary(int width, int height, int depth = 0,
                                       RenderTextureFormat format = RenderTextureFormat::ARGB32);
    static void ReleaseTemporary(RenderTexture* texture);

private:
    int width_, height_, depth_;
    RenderTextureFormat format_;
    std::unique_ptr<ImageAsset> image_;
};

}  // namespace Hostrun
