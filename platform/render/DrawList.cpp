/*
 * Turns the world's scenit tree into a flat list of vertices, indices and draw calls in target
 * pixels, y down. A Builder first collects cameras, canvases and world renderers with their
 * placements, then draws camera by camera in depth order, and last the canvases over the screen.
 * Meshes pass through a Projector to pixels and through a Style to colours, blending and clipping;
 * Finish then drops what misses the target or hands it to AddTriangles, which joins like
 * neighbours into one call. Since glyphs can move in an atlas while text is built, Build may
 * repeat the pass.
 */
#include "platform/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/render/Camera.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/Render.h"
#include "platform/scene/BehaviourCast.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/UiText.h"

namespace Hostrun {

// DrawList ---------------------------------------------------------------------------

void DrawList::Clear() {
    vertices.clear();
    indices.clear();
    calls.clear();
}

// A fill covers the whole target when `rect` is null. As a call of another kind it also ends the
// run of triangles before it, so later triangles are not joined across it.
void DrawList::AddFill(Color32 color, const PixelRect* rect) {
    DrawCall c;
    c.kind = DrawCall::Kind::Fill;
    c.fill = color;
    c.blend = Blend::Replace;
    if (rect) {
        c.clipped = true;
        c.clip = *rect;
    }
    calls.push_back(c);
}

// The caller has already appended its vertices, from `firstVertex` to the end of the list. The
// triangles join the last call when texture, blending and clipping agree; since only neighbours
// merge, the drawing order is kept.
void DrawList::AddTriangles(const TextureRef& texture, Blend blend, const PixelRect* clip, size_t firstVertex,
                            const int* localIndices, size_t indexCount) {
    if (indexCount == 0) return;
    const bool clipped = clip != nullptr;
    DrawCall* last = calls.empty() ? nullptr : &calls.back();
    const bool join = last && last->kind == DrawCall::Kind::Triangles && last->texture == texture &&
                      last->blend == blend && last->clipped == clipped && (!clipped || last->clip == *clip);
    if (!join) {
        DrawCall c;
        c.texture = texture;
        c.blend = blend;
        c.clipped = clipped;
        if (clip) c.clip = *clip;
        c.firstVertex = static_cast<uint32_t>(firstVertex);
        c.firstIndex = static_cast<uint32_t>(indices.size());
        calls.push_back(c);
        last = &calls.back();
    }
    // Indices count from the call's first vertex: for a call that starts at vertex 100 and a quad
    // added at 104, base is 4 and local index 2 becomes 6.
    const int base = static_cast<int>(firstVertex - last->firstVertex);
    for (size_t i = 0; i < indexCount; ++i) indices.push_back(base + localIndices[i]);
    last->indexCount += static_cast<uint32_t>(indexCount);
    // Runs to the end of the vertices, so a mesh that is dropped must take its vertices with it;
    // Finish sees to that.
    last->vertexCount = static_cast<uint32_t>(vertices.size() - last->firstVertex);
}

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// A scenit's placement in the world, carried down the tree: one step per
// scenit instead of a walk up the chain for every vertex.
struct Affine {
    Vec3 o, x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    Vec3 Point(Vec3 p) const { return o + x * p.x + y * p.y + z * p.z; }
    Vec3 Vector(Vec3 v) const { return x * v.x + y * v.y + z * v.z; }
    // The child's axes are scaled, turned and then carried through the parent's axes, so an uneven
    // scale above a turned child skews it rather than being lost.
    Affine Child(const Scenit& s) const {
        const Quat q = s.localRotation();
        const Vec3 k = s.localScale();
        return {Point(s.localPosition()), Vector(q * Vec3{k.x, 0, 0}), Vector(q * Vec3{0, k.y, 0}),
                Vector(q * Vec3{0, 0, k.z})};
    }
};

// World points to target pixels (y down), through a camera or, without one,
// over the screen (world x and y are pixels from the lower left).
struct Projector {
    const Camera* camera = nullptr;
    float height = 0;
    Vec3 position;
    Quat inverseRotation;
    Vec3 forward{0, 0, 1};
    Rect pixels;
    float aspect = 1, halfHeightPerDistance = 0;

    static Projector Over(float height) {
        Projector p;
        p.height = height;
        return p;
    }
    static Projector Through(const Camera& c, float height) {
        Projector p;
        p.camera = &c;
        p.height = height;
        const Scenit* s = c.scenit();
        p.position = s->position();
        const Quat rotation = s->rotation();
        p.inverseRotation = rotation.Inverse();
        p.forward = rotation * Vec3{0, 0, 1};
        p.pixels = c.pixelRect();
        p.aspect = c.aspect();
        // Half the view angle in radians is degrees x pi / 360: 60 degrees gives tan 30 = 0.577,
        // so at distance 10 the view reaches 5.77 units up and down.
        p.halfHeightPerDistance = std::tan(c.fieldOfView * kPi / 360.f);
        return p;
    }
    // The camera's view space: x right, y up, z the distance in front.
    Vec3 View(Vec3 world) const { return inverseRotation * (world - position); }
    float HalfHeightAt(float distance) const {
        return camera->orthographic ? camera->orthographicSize : distance * halfHeightPerDistance;
    }
    Vec2 ToPixels(Vec3 world) const {
        if (!camera) return {world.x, height - world.y};
        const Vec3 v = View(world);
        const float halfH = HalfHeightAt(v.z), halfW = halfH * aspect;
        // At the camera's own plane a perspective view has no height; the middle of the rectangle
        // stands in for a division by zero.
        if (halfH == 0 || halfW == 0) return {pixels.center().x, height - pixels.center().y};
        // A view x of -halfW lands on the left edge of the pixel rectangle, 0 in the middle and
        // halfW on the right.
        const float sx = pixels.x + (0.5f + v.x / (2 * halfW)) * pixels.width;
        const float sy = pixels.y + (0.5f + v.y / (2 * halfH)) * pixels.height;
        return {sx, height - sy};
    }
    // Pixels per world unit at `distance` in front of the camera.
    float PixelsPerUnit(float distance) const {
        if (!camera) return 1;
        const float halfH = HalfHeightAt(distance);
        // An orthographic size of 5 on a rectangle 1920 pixels high gives 192. In perspective it
        // is 0 at or behind the camera, which DrawParticles takes as nothing to draw.
        return halfH > 0 ? pixels.height / (2 * halfH) : 0;
    }
    float Distance(Vec3 world) const { return camera ? Vec3::Dot(world - position, forward) : 0; }
};

PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    // Rectangles that do not overlap give a width or height of 0 rather than a negative one;
    // Finish tests for that.
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The pixels a box of projected points covers.
struct PixelBox {
    // Starts inside out, so the first point sets all four sides.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    void Add(Vec2 p) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    PixelRect Rounded() const {
        // Rounds the edges rather than the size, so boxes that share an edge still meet: 10.4 to
        // 20.6 becomes 10 to 21, width 11.
        const int l = static_cast<int>(std::lround(x0)), t = static_cast<int>(std::lround(y0));
        return {l, t, std::max(0, static_cast<int>(std::lround(x1)) - l), std::max(0, static_cast<int>(std::lround(y1)) - t)};
    }
    bool Misses(const PixelRect& r) const { return x1 < float(r.x) || y1 < float(r.y) || x0 > float(r.x + r.w) || y0 > float(r.y + r.h); }
};

uint8_t Scale8(uint8_t v, float f) {
    // Clamped before the cast: 200 x 1.5 is 300 and becomes 255 instead of wrapping.
    return static_cast<uint8_t>(std::lround(std::clamp(float(v) * f, 0.f, 255.f)));
}

Color32 Tinted(Color32 c, const Color& tint, bool grey) {
    if (grey) {
        // The weights add up to 1, so greys keep their value; pure red, 255, becomes 76. The tint
        // comes afterwards, so it can still colour the grey.
        const auto lum = static_cast<uint8_t>(std::lround(0.299f * c.r + 0.587f * c.g + 0.114f * c.b));
        c.r = c.g = c.b = lum;
    }
    return {Scale8(c.r, tint.r), Scale8(c.g, tint.g), Scale8(c.b, tint.b), Scale8(c.a, tint.a)};
}

// How a material draws: its blending, tint and clip rectangle.
struct Style {
    DrawMode mode = DrawMode::Ui;
    Blend blend = Blend::Alpha;
    bool grey = false;
    Color tint = Color::White();
    bool clipped = false;
    PixelRect clip;
};

// Factors as the material's integers name them: 0 zero, 1 one, 5 source
// alpha, 10 one minus source alpha.
Blend SurfaceBlend(const Material& m) {
    const int src = m.GetInt("_SrcBlend", 5), dst = m.GetInt("_DstBlend", 10);
    if (src == 1 && dst == 0) return Blend::Replace;
    if ((src == 1 || src == 5) && dst == 1) return Blend::Add;
    // (one, one minus source alpha) expects premultiplied pictures, which
    // ours are not: blended by alpha it looks the same where it is opaque.
    return Blend::Alpha;
}

Style StyleOf(const Material* m, DrawMode fallback, const PixelRect* clip, const Projector& proj, float worldZ) {
    Style s;
    // Without a material or shader the fallback decides. The callers here pass Ui or Sprite, so
    // the cases below that use `m` are reached only with a material.
    s.mode = m && m->shader ? m->shader->mode : fallback;
    if (clip) {
        s.clipped = true;
        s.clip = *clip;
    }
    if (m) s.tint = m->GetColor("_Color", Color::White());
    switch (s.mode) {
        case DrawMode::Additive:
            s.blend = Blend::Add;
            break;
        case DrawMode::Greyscale:
            s.grey = true;
            break;
        case DrawMode::Surface:
            s.blend = SurfaceBlend(*m);
            break;
        // The material's rectangle is in world units at depth `worldZ`. Its four corners are
        // projected, and the upright box round them narrows the clip that came in, so a mask above
        // still holds.
        case DrawMode::ClipRect: {
            PixelBox box;
            const float x0 = m->GetFloat("_MinX"), y0 = m->GetFloat("_MinY");
            const float x1 = m->GetFloat("_MaxX"), y1 = m->GetFloat("_MaxY");
            for (Vec3 c : {Vec3{x0, y0, worldZ}, Vec3{x0, y1, worldZ}, Vec3{x1, y1, worldZ}, Vec3{x1, y0, worldZ}})
                box.Add(proj.ToPixels(c));
            PixelRect r = box.Rounded();
            s.clip = s.clipped ? Intersect(s.clip, r) : r;
            s.clipped = true;
            break;
        }
        // Cutout and CircleReveal change the mesh itself; DrawGraphic handles them by the mode.
        default:
            break;
    }
    return s;
}

// A local mesh: positions, colours and texture coordinates (v up).
struct LocalVertex {
    Vec3 position;
    Color32 color;
    Vec2 uv;
};

// The rectangle of the mesh's bounds less a circle round its centre, as
// quads between the circle and the edge; texture coordinates follow the
// bounds.
void CircleCover(const std::vector<UiVertex>& verts, float radiusFraction, std::vector<LocalVertex>& out,
                 std::vector<int>& indices) {
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f}, uvLo{1e30f, 1e30f}, uvHi{-1e30f, -1e30f};
    for (const UiVertex& v : verts) {
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y)};
        uvLo = {std::min(uvLo.x, v.uv0.x), std::min(uvLo.y, v.uv0.y)};
        uvHi = {std::max(uvHi.x, v.uv0.x), std::max(uvHi.y, v.uv0.y)};
    }
    // One colour for the whole cover, taken from the first vertex; the mesh must not be empty.
    const Color32 color = verts.front().color;
    const Rect r = Rect::MinMax(lo, hi);
    auto uvAt = [&](Vec2 p) {
        // A side without length would divide by zero; its points take the low texture coordinate.
        float tx = r.width > 0 ? (p.x - r.x) / r.width : 0, ty = r.height > 0 ? (p.y - r.y) / r.height : 0;
        return Vec2{LerpUnclamped(uvLo.x, uvHi.x, tx), LerpUnclamped(uvLo.y, uvHi.y, ty)};
    };
    auto add = [&](Vec2 p) {
        out.push_back({{p.x, p.y, 0}, color, uvAt(p)});
        return static_cast<int>(out.size()) - 1;
    };
    const Vec2 c = r.center();
    // A fraction of the diagonal: on a 300 by 400 rectangle 0.2 gives a radius of 100, and 0.5
    // gives 250, which reaches the corners.
    const float radius = radiusFraction * r.size().Length();
    // Without a circle there is nothing to go round, so the whole rectangle becomes one quad.
    if (radius <= 0) {
        int a = add(lo), b = add({lo.x, hi.y}), d = add(hi), e = add({hi.x, lo.y});
        indices.insert(indices.end(), {a, b, d, d, e, a});
        return;
    }
    // Directions: evenly round, and through the corners, so that each wedge
    // meets one edge only.
    constexpr int kSteps = 64;
    std::vector<float> angles;
    angles.reserve(kSteps + 4);
    for (int i = 0; i < kSteps; ++i) angles.push_back(2 * kPi * float(i) / kSteps);
    for (Vec2 corner : {lo, Vec2{lo.x, hi.y}, hi, Vec2{hi.x, lo.y}}) {
        float a = std::atan2(corner.y - c.y, corner.x - c.x);
        // atan2 answers -pi to pi; moved to 0 to 2 pi, the corners sort in among the even
        // directions.
        angles.push_back(a < 0 ? a + 2 * kPi : a);
    }
    std::sort(angles.begin(), angles.end());
    // How far a ray from the centre runs to the rectangle's edge: the nearest of the sides it
    // heads for. Sides almost parallel to it are left out, as they would divide by nearly zero.
    auto edgeDistance = [&](Vec2 d) {
        float t = 1e30f;
        if (d.x > 1e-6f) t = std::min(t, (hi.x - c.x) / d.x);
        if (d.x < -1e-6f) t = std::min(t, (lo.x - c.x) / d.x);
        if (d.y > 1e-6f) t = std::min(t, (hi.y - c.y) / d.y);
        if (d.y < -1e-6f) t = std::min(t, (lo.y - c.y) / d.y);
        return t;
    };
    for (size_t i = 0; i < angles.size(); ++i) {
        // The last wedge closes the ring by going on to the first angle one turn later.
        const float a0 = angles[i], a1 = i + 1 < angles.size() ? angles[i + 1] : angles[0] + 2 * kPi;
        // A corner that falls on an even direction, as at 45 degrees in a square, gives a wedge of
        // no width.
        if (a1 - a0 < 1e-6f) continue;
        const Vec2 d0{std::cos(a0), std::sin(a0)}, d1{std::cos(a1), std::sin(a1)};
        const float e0 = edgeDistance(d0), e1 = edgeDistance(d1);
        if (radius >= e0 && radius >= e1) continue;  // the circle reaches past this edge
        // Where the circle passes the edge at one end only, that end shrinks to a point on the
        // edge, so the quad becomes a triangle and nothing is drawn outside the rectangle.
        const Vec2 in0 = c + d0 * std::min(radius, e0), in1 = c + d1 * std::min(radius, e1);
        const int p = add(in0), q = add(c + d0 * e0), s = add(c + d1 * e1), t = add(in1);
        indices.insert(indices.end(), {p, q, s, s, t, p});
    }
}

// The hole of a cut-out material, in viewport fractions (y up): at a height
// `vy`, the span [left, right] it leaves open, empty outside its rows.
struct CutoutHole {
    int shape = 0;  // 0 none, 1 rectangle, 2 ellipse, 3 round corners
    float cx = 0, cy = 0, halfW = 0, halfH = 0, radiusX = 0, radiusY = 0;
    bool edged = false;
    Vec4 edge;  // x0, y0, x1, y1

    static CutoutHole Of(const Material& m) {
        CutoutHole h;
        h.shape = m.GetInt("_Shape");
        h.cx = m.GetFloat("_CenterX");
        h.cy = m.GetFloat("_CenterY");
        // Both sizes are used as half extents: a centre of 0.5 with a width of 0.2 opens 0.3 to
        // 0.7.
        h.halfW = m.GetFloat("_Width");
        h.halfH = m.GetFloat("_Height");
        // Written as "not greater than zero" so that NaN also turns the hole off.
        if (h.shape < 1 || h.shape > 3 || !(h.halfW > 0) || !(h.halfH > 0)) h.shape = 0;
        if (h.shape == 3) {
            // A radius across the width, as tall on the screen as it is wide.
            float radio = m.GetFloat("_Radio", 1);
            if (!(radio > 0)) radio = 1;
            h.radiusX = std::clamp(m.GetFloat("_Radium"), 0.f, h.halfW);
            // On a view of 1080 by 1920, 0.1 of the width is 108 pixels, or 0.05625 of the height;
            // a ratio of 1920 / 1080 turns the one into the other.
            h.radiusY = std::min(h.radiusX / radio, h.halfH);
        }
        h.edged = m.GetFloat("_CheckEdge", -1) > 0;
        if (h.edged) h.edge = m.GetVector("_Edge");
        return h;
    }
    float bottom() const { return edged ? std::max(cy - halfH, edge.y) : cy - halfH; }
    float top() const { return edged ? std::min(cy + halfH, edge.w) : cy + halfH; }
    // Half the open width at `vy`, before the edge.
    float HalfWidthAt(float vy) const {
        const float dy = std::fabs(vy - cy);
        // Negative tells Span that the row is outside; a width of 0 is still a row, as at the tip
        // of an ellipse.
        if (dy > halfH) return -1;
        switch (shape) {
            case 2: {
                const float t = dy / halfH;
                // Guarded against rounding below zero. At 0.6 of the half height the ellipse has
                // 0.8 of its half width.
                return halfW * std::sqrt(std::max(0.f, 1 - t * t));
            }
            case 3: {
                // Rows within `straight` of the centre have the full width; above and below, the
                // side follows a quarter ellipse from halfW in to halfW - radiusX.
                const float straight = halfH - radiusY;
                if (dy <= straight || radiusY <= 0) return halfW;
                const float t = (dy - straight) / radiusY;
                return halfW - radiusX + radiusX * std::sqrt(std::max(0.f, 1 - t * t));
            }
            default:
                return halfW;
        }
    }
    bool Span(float vy, float& left, float& right) const {
        const float hw = HalfWidthAt(vy);
        if (hw < 0) return false;
        left = cx - hw;
        right = cx + hw;
        if (edged) {
            left = std::max(left, edge.x);
            right = std::min(right, edge.z);
        }
        return left < right;
    }
    // Heights to sample, bottom to top: the ends, and for curves enough
    // between them that straight pieces pass for the curve.
    std::vector<float> Rows(float lo, float hi) const {
        std::vector<float> rows{lo, hi};
        if (shape == 2 || shape == 3) {
            constexpr int kSteps = 48;
            for (int i = 1; i < kSteps; ++i) rows.push_back(cy - halfH + 2 * halfH * float(i) / kSteps);
            // The heights where the corners begin, so that the straight sides end exactly there.
            if (shape == 3)
                for (float y : {cy - halfH + radiusY, cy + halfH - radiusY}) rows.push_back(y);
        }
        // Drops samples outside the part that shows. `lo` and `hi` themselves stay, so with lo <
        // hi there are at least two rows.
        std::erase_if(rows, [&](float y) { return y < lo || y > hi; });
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        return rows;
    }
};

// One pass over the world into one list. Run is meant to be called once per Builder, as the lists
// it collects are not emptied between runs.
class Builder {
public:
    // With `only`, the list holds that camera's drawing alone (a render
    // texture's), and no canvases over the screen.
    Builder(World& world, int width, int height, DrawList& out, const Camera* only = nullptr)
        : world_(world), out_(out), only_(only) {
        out.Clear();
        out.width = width;
        out.height = height;
        target_ = {0, 0, width, height};
    }

    DrawStats Run() {
        // The tree is walked before anything is drawn, so the collected lists no longer grow and
        // DrawCamera can keep pointers to their entries.
        for (auto& root : world_.roots())
            if (root->activeInHierarchy() && !root->destroyPending()) Collect(*root, Affine().Child(*root));
        if (only_) {
            DrawCamera(*only_);
            return Finished();
        }
        std::stable_sort(cameras_.begin(), cameras_.end(),
                         [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
        // With no camera to clear the target, a default camera's background fills it before the
        // canvases over the screen.
        if (cameras_.empty()) out_.AddFill(Color32::From(Camera().backgroundColor), nullptr);
        for (const Camera* camera : cameras_) DrawCamera(*camera);
        // Over the screen: by sorting order, then tree order.
        std::vector<const CanvasEntry*> overlay;
        for (const CanvasEntry& e : canvases_)
            if (!e.camera) overlay.push_back(&e);
        std::stable_sort(overlay.begin(), overlay.end(),
                         [](const CanvasEntry* a, const CanvasEntry* b) { return a->order < b->order; });
        const Projector over = Projector::Over(float(out_.height));
        for (const CanvasEntry* e : overlay) DrawCanvas(*e, over);
        return Finished();
    }

    // A text made later in the frame moved the glyphs of one drawn before.
    bool atlasMoved() const {
        // Compares the generation noted at an atlas's first text with its present one; a
        // difference means vertices already in the list may point at old glyph places.
        return std::any_of(atlases_.begin(), atlases_.end(), [](auto& a) { return a.first->generation() != a.second; });
    }

private:
    DrawStats Finished() {
        stats_.calls = out_.calls.size();
        stats_.triangles = out_.indices.size() / 3;
        return stats_;
    }

    struct CanvasEntry {
        Canvas* canvas;
        Scenit* scenit;
        Affine place;
        const Camera* camera;  // null: over the screen
        int order;
    };
    struct WorldEntry {
        Renderer* renderer = nullptr;  // a sprite renderer, or a particle system's (may be null)
        ParticleSystem* particles = nullptr;
        Scenit* scenit;
        Affine place;
    };

    void Collect(Scenit& s, const Affine& place) {
        SpriteRenderer* sprite = nullptr;
        ParticleSystem* particles = nullptr;
        ParticleSystemRenderer* particleRenderer = nullptr;
        for (auto& b : s.behaviours()) {
            Behaviour* p = b.get();
            if (p->destroyPending() || !p->enabled()) continue;
            if (auto* c = BehaviourCast<Canvas>(p)) {
                AddCanvas(*c, s, place);
            } else if (auto* cam = BehaviourCast<Camera>(p)) {
                // One with a target texture draws into it instead.
                if (!only_ && !cam->targetTexture() && cam->targetWidth <= 0 && cam->targetHeight <= 0)
                    cameras_.push_back(cam);
            } else if (auto* sr = BehaviourCast<SpriteRenderer>(p)) {
                sprite = sr;
            } else if (auto* ps = BehaviourCast<ParticleSystem>(p)) {
                particles = ps;
            } else if (auto* pr = BehaviourCast<ParticleSystemRenderer>(p)) {
                particleRenderer = pr;
            }
        }
        if (sprite && sprite->sprite()) worldRenderers_.push_back({sprite, nullptr, &s, place});
        // A system without a renderer is still drawn, with the defaults in DrawParticles;
        // GetBehaviour tells that case from a renderer that is switched off.
        if (particles && particles->particleCount() > 0) {
            // A system whose renderer is switched off shows nothing.
            bool hidden = !particleRenderer && s.GetBehaviour<ParticleSystemRenderer>() != nullptr;
            if (!hidden) worldRenderers_.push_back({particleRenderer, particles, &s, place});
        }
        for (auto& c : s.children())
            if (c->activeInHierarchy() && !c->destroyPending()) Collect(*c, place.Child(*c));
    }

    void AddCanvas(Canvas& c, Scenit& s, const Affine& place) {
        // A canvas below another that keeps its order draws inside the
        // other's walk; one that overrides sorting is drawn on its own.
        if (!c.isRootCanvas() && !c.overrideSorting) return;
        Canvas* root = c.rootCanvas();
        // Nested canvases follow the root's camera. A camera canvas with no camera set gets null
        // here and so is drawn over the screen.
        const Camera* camera = root->renderMode == RenderMode::Camera ? root->worldCamera() : nullptr;
        canvases_.push_back({&c, &s, place, camera, c.renderOrder()});
    }

    void DrawCamera(const Camera& camera) {
        const Projector proj = Projector::Through(camera, float(out_.height));
        const Rect pr = camera.pixelRect();
        PixelBox area;
        // Two opposite corners, flipped to y down; rounding and then cutting to the target gives
        // the clip for what this camera draws.
        area.Add({pr.x, float(out_.height) - pr.y});
        area.Add({pr.xMax(), float(out_.height) - pr.yMax()});
        const PixelRect view = Intersect(area.Rounded(), target_);
        if (camera.clearFlags == Camera::ClearFlags::SolidColor)
            out_.AddFill(Color32::From(camera.backgroundColor), &view);
        // World renderers it shows and the canvases drawn through it, sorted
        // together.
        struct Item {
            int layer, order;
            float distance;
            size_t seq;
            const WorldEntry* world;
            const CanvasEntry* canvas;
        };
        std::vector<Item> items;
        size_t seq = 0;
        for (const WorldEntry& w : worldRenderers_) {
            if (!camera.ShowsLayer(w.scenit->layer())) continue;
            const Renderer* r = w.renderer;
            // Without a renderer, layer and order are 0. Distance is that of the scenit's origin,
            // so a sprite sorts as a whole.
            items.push_back({r ? r->sortingLayer : 0, r ? r->sortingOrder : 0, proj.Distance(w.place.o), seq++, &w,
                             nullptr});
        }
        // Canvases take sorting layer 0 and their plane distance, so sprites of the same order can
        // fall in front of or behind them.
        for (const CanvasEntry& c : canvases_)
            if (c.camera == &camera) items.push_back({0, c.order, c.canvas->planeDistance, seq++, nullptr, &c});
        // Layer first, then order, then the farther first so that nearer things cover it: at equal
        // layer and order, distance 10 draws before 5. `seq` settles ties, in tree order with
        // world renderers before canvases.
        std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
            if (a.layer != b.layer) return a.layer < b.layer;
            if (a.order != b.order) return a.order < b.order;
            if (a.distance != b.distance) return a.distance > b.distance;
            return a.seq < b.seq;
        });
        for (const Item& i : items) {
            if (i.canvas) {
                DrawCanvas(*i.canvas, proj, &view);
            } else if (i.world->particles) {
                DrawParticles(*i.world, proj, view);
            } else {
                DrawSprite(*i.world, proj, view);
            }
        }
    }

    // Canvases ---------------------------------------------------------------------

    void DrawCanvas(const CanvasEntry& e, const Projector& proj, const PixelRect* view = nullptr) {
        Walk(*e.scenit, e.place, proj, view, true);
    }

    // Draws a scenit's graphics, then its children, so children and later siblings lie on top.
    // `top` marks the scenit the walk began at, whose own canvas must not end it.
    void Walk(Scenit& s, const Affine& place, const Projector& proj, const PixelRect* clip, bool top) {
        // Lives as long as this scenit's walk, since `clip` may point at it for the graphics and
        // children below.
        PixelRect own;
        for (auto& b : s.behaviours()) {
            Behaviour* p = b.get();
            if (p->destroyPending()) continue;
            if (auto* c = top ? nullptr : BehaviourCast<Canvas>(p)) {
                // Drawn on its own, in its order (or not at all while it is
                // switched off); one that keeps the order above is part of
                // this walk.
                if (!c->enabled() || c->overrideSorting) return;
            }
            // Masks are looked for before the graphics are drawn, so a mask also clips the
            // graphics on its own scenit. Its rectangle's corners are projected, and the upright
            // box round them is cut with the clip from above.
            if (auto* m = BehaviourCast<Mask>(p); m && m->enabled())
                if (RectTransform* rt = RectTransform::Of(&s)) {
                    PixelBox box;
                    for (Vec3 corner : rt->LocalCorners()) box.Add(proj.ToPixels(place.Point(corner)));
                    own = clip ? Intersect(*clip, box.Rounded()) : box.Rounded();
                    clip = &own;
                }
        }
        for (auto& b : s.behaviours())
            if (auto* g = BehaviourCast<Graphic>(b.get()); g && !b->destroyPending() && g->isActiveAndEnabled())
                DrawGraphic(*g, place, proj, clip);
        for (auto& c : s.children())
            if (c->activeInHierarchy() && !c->destroyPending()) Walk(*c, place.Child(*c), proj, clip, false);
    }

    void DrawGraphic(Graphic& g, const Affine& place, const Projector& proj, const PixelRect* clip) {
        if (g.color().a <= 0) return;
        TextureRef tex;
        if (auto* text = dynamic_cast<UiText*>(&g)) {
            Font* font = text->font();
            if (!font) return;
            GlyphAtlas& atlas = font->atlas();
            // Glyphs have moved since this text was built; its mesh must be made anew before it is
            // read.
            if (text->glyphAtlasGeneration() != atlas.generation()) text->SetVerticesDirty();
            // Noted once per atlas and before g.mesh() runs, so a move caused by this very text is
            // noticed too and leads to another pass.
            if (std::none_of(atlases_.begin(), atlases_.end(), [&](auto& a) { return a.first == &atlas; }))
                atlases_.push_back({&atlas, atlas.generation()});
            tex.kind = TextureRef::Kind::GlyphAtlas;
            tex.font = font;
        } else if (const ImageAsset* image = g.mainTexture()) {
            tex.kind = TextureRef::Kind::Image;
            tex.image = image;
        }
        const UiMesh& mesh = g.mesh();
        if (mesh.indices.empty()) return;
        // Counted before clipping, so graphics off the target are in the count.
        ++stats_.graphics;
        const Style style = StyleOf(g.material, DrawMode::Ui, clip, proj, place.o.z);
        if (style.mode == DrawMode::Cutout) {
            DrawCutout(mesh, *g.material, place, proj, style, tex);
            return;
        }
        if (style.mode == DrawMode::CircleReveal) {
            local_.clear();
            localIndices_.clear();
            CircleCover(mesh.vertices, g.material->GetFloat("_Radium", 0.5f), local_, localIndices_);
            EmitLocal(local_, localIndices_, place, proj, style, tex);
            return;
        }
        const size_t first = out_.vertices.size();
        PixelBox box;
        for (const UiVertex& v : mesh.vertices) {
            const Vec2 p = proj.ToPixels(place.Point(v.position));
            box.Add(p);
            out_.vertices.push_back({p.x, p.y, Tinted(v.color, style.tint, style.grey), v.uv0.x, 1 - v.uv0.y});
        }
        Finish(first, box, mesh.indices.data(), mesh.indices.size(), style, tex);
    }

    // The rectangle the mesh spans on the target, less the material's hole:
    // bands above and below it, and in its rows the pieces left and right of
    // it, straight between the rows sampled.
    void DrawCutout(const UiMesh& mesh, const Material& m, const Affine& place, const Projector& proj,
                    const Style& style, const TextureRef& tex) {
        PixelBox box;
        Vec2 uvLo{1e30f, 1e30f}, uvHi{-1e30f, -1e30f};
        for (const UiVertex& v : mesh.vertices) {
            box.Add(proj.ToPixels(place.Point(v.position)));
            uvLo = {std::min(uvLo.x, v.uv0.x), std::min(uvLo.y, v.uv0.y)};
            uvHi = {std::max(uvHi.x, v.uv0.x), std::max(uvHi.y, v.uv0.y)};
        }
        // Leaves out empty meshes and those without width or height, which `add` would divide by.
        if (!(box.x1 > box.x0) || !(box.y1 > box.y0)) return;
        const Color32 color = Tinted(mesh.vertices.front().color, style.tint, style.grey);
        // Viewport fractions (y up) and target pixels (y down).
        const Rect view = proj.camera ? proj.camera->pixelRect() : Rect{0, 0, float(out_.width), float(out_.height)};
        const float H = float(out_.height);
        // Clamped to the mesh's box, so a hole that reaches past it adds nothing outside.
        auto px = [&](float vx) { return std::clamp(view.x + vx * view.width, box.x0, box.x1); };
        // Rows on whole pixels, so that bands drawn as rectangles and as
        // triangles meet without overlapping.
        auto py = [&](float vy) { return std::clamp(std::round(H - (view.y + vy * view.height)), box.y0, box.y1); };
        auto vyOf = [&](float y) { return view.height != 0 ? (H - y - view.y) / view.height : 0; };

        const size_t first = out_.vertices.size();
        localIndices_.clear();
        auto add = [&](float x, float y) {
            const float tx = (x - box.x0) / (box.x1 - box.x0), ty = (y - box.y0) / (box.y1 - box.y0);
            out_.vertices.push_back({x, y, color, LerpUnclamped(uvLo.x, uvHi.x, tx),
                                     LerpUnclamped(1 - uvHi.y, 1 - uvLo.y, ty)});
            return static_cast<int>(out_.vertices.size() - first) - 1;
        };
        // Corners top left, bottom left, bottom right, top right; a piece
        // with no area is left out.
        auto piece = [&](float tlx, float blx, float brx, float trx, float top, float bottom) {
            if (bottom - top <= 0 || (trx - tlx <= 0 && brx - blx <= 0)) return;
            const int a = add(tlx, top), b = add(blx, bottom), c = add(brx, bottom), d = add(trx, top);
            localIndices_.insert(localIndices_.end(), {a, b, c, c, d, a});
        };

        const CutoutHole hole = CutoutHole::Of(m);
        // The part of the hole's height that lies in the mesh's box; the box's lower edge, y1, is
        // the smaller fraction. If none is left the mesh is drawn whole.
        const float lo = std::max(hole.bottom(), vyOf(box.y1)), hi = std::min(hole.top(), vyOf(box.y0));
        if (hole.shape == 0 || !(lo < hi)) {
            piece(box.x0, box.x0, box.x1, box.x1, box.y0, box.y1);
        } else {
            const std::vector<float> rows = hole.Rows(lo, hi);
            // On a full 1080 by 1920 screen, a rectangle with centre 0.5 and half extents 0.25 has
            // lo 0.25 and hi 0.75: the bands are y 0 to 480 and 1440 to 1920, and the pieces
            // between them x 0 to 270 and 810 to 1080.
            piece(box.x0, box.x0, box.x1, box.x1, box.y0, py(hi));
            piece(box.x0, box.x0, box.x1, box.x1, py(lo), box.y1);
            for (size_t i = rows.size() - 1; i > 0; --i) {
                // From the higher row (smaller y on the target) to the lower.
                const float upper = rows[i], lower = rows[i - 1];
                float ul = 0, ur = 0, ll = 0, lr = 0;
                // Where a row is closed, the left and right pieces meet in the middle and cover it
                // fully.
                const float mid = (box.x0 + box.x1) / 2;
                const bool openUp = hole.Span(upper, ul, ur), openDown = hole.Span(lower, ll, lr);
                const float uL = openUp ? px(ul) : mid, uR = openUp ? px(ur) : mid;
                const float lL = openDown ? px(ll) : mid, lR = openDown ? px(lr) : mid;
                piece(box.x0, box.x0, lL, uL, py(upper), py(lower));
                piece(uR, lR, box.x1, box.x1, py(upper), py(lower));
            }
        }
        Finish(first, box, localIndices_.data(), localIndices_.size(), style, tex);
    }

    void EmitLocal(const std::vector<LocalVertex>& verts, const std::vector<int>& indices, const Affine& place,
                   const Projector& proj, const Style& style, const TextureRef& tex) {
        const size_t first = out_.vertices.size();
        PixelBox box;
        for (const LocalVertex& v : verts) {
            const Vec2 p = proj.ToPixels(place.Point(v.position));
            box.Add(p);
            out_.vertices.push_back({p.x, p.y, Tinted(v.color, style.tint, style.grey), v.uv.x, 1 - v.uv.y});
        }
        Finish(first, box, indices.data(), indices.size(), style, tex);
    }

    // Keeps the vertices added since `first` when they can show.
    void Finish(size_t first, const PixelBox& box, const int* indices, size_t count, const Style& style,
                TextureRef tex) {
        const PixelRect bounds = style.clipped ? Intersect(style.clip, target_) : target_;
        if (out_.vertices.size() == first || box.Misses(bounds) || bounds.w == 0 || bounds.h == 0) {
            // Cutting the vertices off keeps the list free of gaps, which AddTriangles relies on
            // when it joins calls.
            out_.vertices.resize(first);
            return;
        }
        // The vertex colours are grey already; the flag is for the picture's own. `tex` is a copy,
        // so the caller's stays as it was.
        if (style.grey && tex.kind == TextureRef::Kind::Image) tex.grey = true;
        out_.AddTriangles(tex, style.blend, style.clipped ? &style.clip : nullptr, first, indices, count);
    }

    // World renderers -------------------------------------------------------------

    void DrawSprite(const WorldEntry& w, const Projector& proj, const PixelRect& view) {
        // Collect enters a renderer without particles only when it is a SpriteRenderer, so the
        // cast holds.
        auto* sr = static_cast<SpriteRenderer*>(w.renderer);
        Sprite* sprite = sr->sprite();
        const Vec2 size = sprite->pixelSize() / sprite->pixelsPerUnit();
        const Vec2 pivot = sprite->pivot();
        // A picture of 200 by 100 pixels at 100 to the unit, with the pivot in the middle, spans x
        // -1 to 1 and y -0.5 to 0.5.
        const float x0 = -pivot.x * size.x, y0 = -pivot.y * size.y, x1 = x0 + size.x, y1 = y0 + size.y;
        Rect uv = sprite->uvRect();
        float u0 = uv.x, u1 = uv.xMax(), v0 = uv.y, v1 = uv.yMax();
        // Mirrors the picture and not the quad, so the pivot and bounds are unchanged.
        if (sr->flipX) std::swap(u0, u1);
        if (sr->flipY) std::swap(v0, v1);
        const Color32 color = Color32::From(sr->color);
        const LocalVertex quad[4] = {{{x0, y0, 0}, color, {u0, v0}},
                                     {{x0, y1, 0}, color, {u0, v1}},
                                     {{x1, y1, 0}, color, {u1, v1}},
                                     {{x1, y0, 0}, color, {u1, v0}}};
        // What it covers in the world, for code that asks.
        Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
        for (const LocalVertex& v : quad) {
            Vec3 p = w.place.Point(v.position);
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
        // Set before the near plane test, so a sprite too close to be drawn still has its bounds.
        sr->bounds = {(lo + hi) * 0.5f, hi - lo};
        if (proj.Distance(w.place.o) < proj.camera->nearClipPlane && !proj.camera->orthographic) return;
        ++stats_.sprites;
        TextureRef tex;
        if (ImageAsset* image = sprite->texture()) {
            tex.kind = TextureRef::Kind::Image;
            tex.image = image;
        }
        const Style style = StyleOf(sr->material, DrawMode::Sprite, &view, proj, w.place.o.z);
        static const int kQuad[6] = {0, 1, 2, 2, 3, 0};
        const size_t first = out_.vertices.size();
        PixelBox box;
        for (const LocalVertex& v : quad) {
            const Vec2 p = proj.ToPixels(w.place.Point(v.position));
            box.Add(p);
            out_.vertices.push_back({p.x, p.y, Tinted(v.color, style.tint, style.grey), v.uv.x, 1 - v.uv.y});
        }
        Finish(first, box, kQuad, 6, style, tex);
    }

    void DrawParticles(const WorldEntry& w, const Projector& proj, const PixelRect& view) {
        const auto* pr = static_cast<const ParticleSystemRenderer*>(w.renderer);
        TextureRef tex;
        tex.kind = TextureRef::Kind::Spot;
        Rect uv{0, 0, 1, 1};
        if (Sprite* sprite = pr ? pr->sprite() : nullptr; sprite && sprite->texture()) {
            tex.kind = TextureRef::Kind::Image;
            tex.image = sprite->texture();
            uv = sprite->uvRect();
        }
        const Color tint = pr ? pr->color : Color::White();
        const Style style = StyleOf(pr ? pr->material : nullptr, DrawMode::Sprite, &view, proj, w.place.o.z);
        const PixelRect bounds = Intersect(style.clip, target_);
        for (const Particle& p : w.particles->particles()) {
            // The scenit's placement moves the particle but does not scale its size, which is
            // taken in world units.
            const Vec3 at = w.place.Point(p.position);
            const float distance = proj.Distance(at);
            if (!proj.camera->orthographic && distance < proj.camera->nearClipPlane) continue;
            const Vec2 c = proj.ToPixels(at);
            // With size 2 at 192 pixels per unit, half is 192. The squares are built in pixels, so
            // they face the camera however the scenit is turned.
            const float half = 0.5f * p.size * proj.PixelsPerUnit(distance);
            PixelBox box;
            box.Add({c.x - half, c.y - half});
            box.Add({c.x + half, c.y + half});
            if (half <= 0 || box.Misses(bounds)) continue;
            ++stats_.particles;
            const Color32 color = Tinted(Color32::From(p.color * tint), style.tint, style.grey);
            const size_t first = out_.vertices.size();
            const float v0 = 1 - uv.y, v1 = 1 - uv.yMax();
            out_.vertices.push_back({c.x - half, c.y + half, color, uv.x, v0});
            out_.vertices.push_back({c.x - half, c.y - half, color, uv.x, v1});
            out_.vertices.push_back({c.x + half, c.y - half, color, uv.xMax(), v1});
            out_.vertices.push_back({c.x + half, c.y + half, color, uv.xMax(), v0});
            static const int kQuad[6] = {0, 1, 2, 2, 3, 0};
            // Particles of one system share texture and style, so their quads can join into one
            // call.
            Finish(first, box, kQuad, 6, style, tex);
        }
    }

    World& world_;
    DrawList& out_;
    const Camera* only_;
    PixelRect target_;
    DrawStats stats_;
    std::vector<const Camera*> cameras_;
    std::vector<CanvasEntry> canvases_;
    std::vector<WorldEntry> worldRenderers_;
    std::vector<LocalVertex> local_;
    std::vector<int> localIndices_;
    std::vector<std::pair<const GlyphAtlas*, uint64_t>> atlases_;
};

DrawStats Build(World& world, int width, int height, DrawList& out, const Camera* only) {
    // The second pass finds every glyph in place; a third only when an atlas
    // had to start again.
    DrawStats stats;
    // Each pass starts a fresh Builder, which empties the list, so the statistics are those of the
    // last pass alone.
    for (int pass = 0; pass < 3; ++pass) {
        Builder b(world, width, height, out, only);
        stats = b.Run();
        if (!b.atlasMoved()) break;
    }
    return stats;
}

}  // namespace

// The screen's list: the cameras without a target of their own, then the canvases over the screen.
DrawStats BuildDrawList(World& world, int width, int height, DrawList& out) {
    return Build(world, width, height, out, nullptr);
}

// The list for one camera, drawn here whether or not it is enabled; depth and the other cameras
// play no part.
DrawStats BuildCameraDrawList(World& world, const Camera& camera, int width, int height, DrawList& out) {
    return Build(world, width, height, out, &camera);
}

}  // namespace Hostrun
