#pragma once
// One frame's drawing as plain data: triangles in target pixels (x right,
// y down from the top left), with the picture, blending and clip rectangle
// each run of them draws with, in drawing order. The scene renderer fills it
// from the world (BuildDrawList) and hands it to the 2D backend; nothing here
// knows the backend.
#include <cstdint>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Math.h"

namespace Hostrun {

class Camera;
class Font;
class ImageAsset;
class World;

enum class Blend : uint8_t { Replace, Alpha, Add };

// What a run of triangles shows: nothing (white), a picture, a font's glyph
// atlas or the soft round spot of particles without a sprite; `grey` for
// the picture's luminance.
struct TextureRef {
    enum class Kind : uint8_t { None, Image, GlyphAtlas, Spot };
    Kind kind = Kind::None;
    const ImageAsset* image = nullptr;
    const Font* font = nullptr;
    bool grey = false;
    friend bool operator==(const TextureRef&, const TextureRef&) = default;
};

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// Laid out as the 2D backend's own vertex (SceneRenderer.cpp checks).
struct DrawVertex {
    float x, y;
    Color32 color;
    float u, v;  // texture coordinates, v down
};

struct DrawCall {
    enum class Kind : uint8_t { Fill, Triangles };
    Kind kind = Kind::Triangles;
    TextureRef texture;
    Blend blend = Blend::Alpha;
    bool clipped = false;
    PixelRect clip;
    Color32 fill;  // Fill: the colour the clip rectangle (or all) takes
    // Triangles: a run of DrawList::vertices, and of DrawList::indices
    // counted from the run's first vertex.
    uint32_t firstVertex = 0, vertexCount = 0;
    uint32_t firstIndex = 0, indexCount = 0;
};

struct DrawList {
    int width = 0, height = 0;
    std::vector<DrawVertex> vertices;
    std::vector<int> indices;
    std::vector<DrawCall> calls;

    void Clear();
    // Fills `rect` (all of the target when null) with `color`.
    void AddFill(Color32 color, const PixelRect* rect);
    // Appends triangles over vertices added since `firstVertex`; joins the
    // last call when it draws the same way.
    void AddTriangles(const TextureRef& texture, Blend blend, const PixelRect* clip, size_t firstVertex,
                      const int* localIndices, size_t indexCount);
};

struct DrawStats {
    size_t graphics = 0, sprites = 0, particles = 0, calls = 0, triangles = 0;
};

// What the world shows on a target of `width` x `height` pixels, in drawing
// order: for each camera (lowest depth first) its clear, then the world
// renderers and the canvases drawn through it sorted together, then the
// canvases over the screen by sorting order; cameras with a target texture
// are left to it. Graphics whose meshes are out of date are rebuilt here
// (texts whose glyph atlas moved on included).
DrawStats BuildDrawList(World& world, int width, int height, DrawList& out);
// What one camera shows on its target texture of `width` x `height` pixels:
// its clear, then its world renderers and the canvases drawn through it.
DrawStats BuildCameraDrawList(World& world, const Camera& camera, int width, int height, DrawList& out);

}  // namespace Hostrun
