#pragma once
// Test support for the drawing tests: a UI world drawn off screen by the
// software renderer, with its pixels read back by screen point (from the
// lower left, as the scene model counts them), and pictures of plain colours.
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/SceneRenderer.h"
#include "platform/testing/UiTestSupport.h"
#include "platform/ui/Font.h"

namespace Hostrun::Testing {

// A picture of `w` x `h` pixels; `paint` gives the colour of a pixel by
// column and row from the top.
template <class F>
ImageAsset* Picture(int w, int h, F&& paint) {
    std::vector<uint8_t> rgba;
    rgba.reserve(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color32 c = paint(x, y);
            rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
        }
    return static_cast<ImageAsset*>(Assets::Adopt(std::make_unique<ImageAsset>(w, h, std::move(rgba))));
}

inline ImageAsset* SolidPicture(int w, int h, Color32 c) {
    return Picture(w, h, [c](int, int) { return c; });
}

inline Sprite* SpriteOf(ImageAsset* image, float pixelsPerUnit) {
    auto* s = static_cast<Sprite*>(Assets::Adopt(std::make_unique<Sprite>(image->name(), image)));
    s->SetPixelsPerUnit(pixelsPerUnit);
    return s;
}

class DrawnWorld : public UiWorld {
public:
    explicit DrawnWorld(int width = 240, int height = 320) : UiWorld(width, height) {
        Font::SetDefault(TestFont());
        std::string error;
        renderer = SceneRenderer::Offscreen(width, height, &error);
        if (!renderer) throw std::runtime_error(error);
    }

    // An orthographic main camera at z = -10 showing `halfHeight` world units
    // above and below its centre.
    Camera* AddMainCamera(float halfHeight = 5) {
        Scenit* s = Scenit::Create("Main Camera");
        s->SetTag("MainCamera");
        s->SetLocalPosition({0, 0, -10});
        Camera* c = s->AddBehaviour<Camera>();
        c->orthographic = true;
        c->orthographicSize = halfHeight;
        return c;
    }

    // A frame, then a drawing of it.
    DrawStats Draw() {
        Frame();
        DrawStats stats = renderer->Render(world);
        std::string error;
        if (!renderer->ReadPixels(pixels, &error)) throw std::runtime_error(error);
        return stats;
    }

    // The drawn colour at a screen point (pixels from the lower left).
    Color32 At(int x, int y) const {
        const int w = renderer->width(), h = renderer->height();
        if (x < 0 || y < 0 || x >= w || y >= h) throw std::out_of_range("outside the screen");
        const size_t i = (size_t(h - 1 - y) * size_t(w) + size_t(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
    Color32 At(Vec2 p) const { return At(int(p.x), int(p.y)); }

    std::unique_ptr<SceneRenderer> renderer;
    std::vector<uint8_t> pixels;
};

// Channels within `tolerance` of each other (alpha ignored).
inline bool Near(Color32 a, Color32 b, int tolerance = 3) {
    auto d = [](uint8_t x, uint8_t y) { return x > y ? x - y : y - x; };
    return d(a.r, b.r) <= tolerance && d(a.g, b.g) <= tolerance && d(a.b, b.b) <= tolerance;
}

}  // namespace Hostrun::Testing

namespace Hostrun {
inline std::ostream& operator<<(std::ostream& o, Color32 c) {
    return o << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
}  // namespace Hostrun
