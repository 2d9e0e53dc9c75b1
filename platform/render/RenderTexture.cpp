#include "platform/render/RenderTexture.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Hostrun {

RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), depth_(depth), format_(format) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
    image_ = std::make_unique<ImageAsset>(width_, height_, std::move(pixels));
}

RenderTexture* RenderTexture::GetTemporary(int width, int height, int depth, RenderTextureFormat format) {
    return static_cast<RenderTexture*>(Assets::Adopt(std::make_unique<RenderTexture>(width, height, depth, format)));
}

void RenderTexture::ReleaseTemporary(RenderTexture* texture) {
    if (texture) Assets::Destroy(texture);
}

}  // namespace Hostrun
