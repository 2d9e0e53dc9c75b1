/*
 * Builds the quads and triangle fans for pictures, whole or partly filled, and maps a sprite's
 * pixel rectangle to texture coordinates. Setters mark the mesh, and those that change the picture
 * mark the layout too, because preferred sizes come from it. When the mesh is next asked for,
 * OnPopulateMesh chooses between a full quad, a quad cut along one axis and AddRadial's fan. The
 * readers go through the setters where a value must be clamped or masked.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "platform/assets/BuiltIns.h"
#include "platform/scene/Fields.h"

namespace Hostrun {

namespace {

void AddQuad(VertexHelper& vh, const Rect& r, const Rect& uv, Color32 c) {
    UiVertex q[4] = {
        {{r.x, r.y, 0}, c, {uv.x, uv.y}},
        {{r.x, r.yMax(), 0}, c, {uv.x, uv.yMax()}},
        {{r.xMax(), r.yMax(), 0}, c, {uv.xMax(), uv.yMax()}},
        {{r.xMax(), r.y, 0}, c, {uv.xMax(), uv.y}},
    };
    vh.AddUIVertexQuad(q);
}

// Maps a point in `r` to the same relative place in `uv`, so a cut shape shows its part of the
// picture undistorted. A flat rectangle uses 0 instead of dividing by zero.
Vec2 UvAt(Vec2 p, const Rect& r, const Rect& uv) {
    float tx = r.width != 0 ? (p.x - r.x) / r.width : 0, ty = r.height != 0 ? (p.y - r.y) / r.height : 0;
    return {uv.x + tx * uv.width, uv.y + ty * uv.height};
}

}  // namespace

// A plain image is wrapped in a new Sprite that is handed to Assets, so each such call makes
// another one. Throws when the path gives neither a sprite nor an image.
Sprite* Sprite::LoadBuiltIn(const std::string& path) {
    std::string error;
    Asset* asset = BuiltIns::Load(path, &error);
    if (auto* sprite = dynamic_cast<Sprite*>(asset)) return sprite;
    if (auto* image = dynamic_cast<ImageAsset*>(asset))
        return static_cast<Sprite*>(Assets::Adopt(std::make_unique<Sprite>(image->name(), image)));
    throw std::runtime_error("\"sprite\": no sprite or image at \"" + path + "\"" + (error.empty() ? "" : ": " + error));
}

void SpriteRenderer::Read(const nlohmann::json& j) {
    Renderer::Read(j);
    std::string path;
    Fields::Read(j, "sprite", path);
    if (!path.empty()) SetSprite(Sprite::LoadBuiltIn(path));
    Fields::Read(j, "color", color);
    Fields::Read(j, "flipX", flipX);
    Fields::Read(j, "flipY", flipY);
}

Vec2 Sprite::pixelSize() const {
    // A sprite without a rectangle of its own stands for the whole texture.
    if (rect_.width > 0 && rect_.height > 0) return {float(rect_.width), float(rect_.height)};
    ImageAsset* t = texture();
    return t ? Vec2{float(t->width()), float(t->height())} : Vec2{};
}

Rect Sprite::uvRect() const {
    ImageAsset* t = texture();
    if (!t || t->width() == 0 || t->height() == 0 || rect_.width <= 0 || rect_.height <= 0) return {0, 0, 1, 1};
    float w = float(t->width()), h = float(t->height());
    // Sprite rects count rows from the top; texture coordinates from the bottom.
    return {float(rect_.x) / w, 1 - float(rect_.y + rect_.height) / h, float(rect_.width) / w, float(rect_.height) / h};
}

// Image ----------------------------------------------------------------------------

void Image::Changed() {
    SetVerticesDirty();
    SetLayoutDirty();
}

void Image::SetSprite(Sprite* sprite) {
    if (sprite == sprite_.get()) return;
    sprite_ = sprite;
    Changed();
}
void Image::SetType(Type t) {
    type_ = t;
    SetVerticesDirty();
}
void Image::SetFillMethod(FillMethod m) {
    fillMethod_ = m;
    SetVerticesDirty();
}
void Image::SetFillAmount(float amount) {
    // Clamped before the comparison, so setting 3 on a full image changes nothing.
    amount = Clamp01(amount);
    if (amount == fillAmount_) return;
    fillAmount_ = amount;
    SetVerticesDirty();
}
void Image::SetFillOrigin(int origin) {
    // Keeps the origin within the four-entry tables of AddRadial: 5 becomes 1 and -1 becomes 3.
    fillOrigin_ = origin & 3;
    SetVerticesDirty();
}
void Image::SetFillClockwise(bool clockwise) {
    fillClockwise_ = clockwise;
    SetVerticesDirty();
}

float Image::preferredWidth() const { return sprite() ? sprite()->pixelSize().x : 0; }
float Image::preferredHeight() const { return sprite() ? sprite()->pixelSize().y : 0; }

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !sprite()) return;
    // With the anchors brought together, the size delta is the whole size rather than an addition
    // to a stretched span.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(sprite()->pixelSize());
}

void Image::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    Rect uv = sprite() ? sprite()->uvRect() : Rect{0, 0, 1, 1};
    // A complete fill is the same quad whatever the method, so the code below handles partial
    // fills alone.
    if (type_ == Type::Simple || fillAmount_ >= 1) {
        AddQuad(vh, r, uv, vertexColor());
        return;
    }
    // Nothing is added, so the mesh is left empty.
    if (fillAmount_ <= 0) return;
    if (fillMethod_ == FillMethod::Horizontal || fillMethod_ == FillMethod::Vertical) {
        int axis = fillMethod_ == FillMethod::Horizontal ? 0 : 1;
        Rect part = r, partUv = uv;
        // The pointers let one calculation serve both axes. Position and texture coordinate lose
        // the same share, which keeps the picture's scale.
        float* pos = axis == 0 ? &part.x : &part.y;
        float* len = axis == 0 ? &part.width : &part.height;
        float* uvPos = axis == 0 ? &partUv.x : &partUv.y;
        float* uvLen = axis == 0 ? &partUv.width : &partUv.height;
        float cut = *len * (1 - fillAmount_), uvCut = *uvLen * (1 - fillAmount_);
        // Origin 1 fills from the far side: the cut comes off the near side.
        if ((fillOrigin_ & 1) == 1) {
            *pos += cut;
            *uvPos += uvCut;
        }
        *len -= cut;
        *uvLen -= uvCut;
        AddQuad(vh, part, partUv, vertexColor());
        return;
    }
    AddRadial(vh, r, uv);
}

// Builds a fan about `centre`: the sweep's two ends and every rectangle corner strictly between
// them are placed on the outline and joined in turning order. It relies on a fill amount between 0
// and 1, both excluded.
void Image::AddRadial(VertexHelper& vh, const Rect& r, const Rect& uv) {
    constexpr float kPi = std::numbers::pi_v<float>;
    // Centre of the turn and the range of angles (degrees) that stays inside.
    Vec2 centre;
    float lo = 0, range = 360;
    const int o = fillOrigin_;
    if (fillMethod_ == FillMethod::Radial90) {
        const Vec2 corners[4] = {{r.x, r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}};
        // The lowest angle that points into the rectangle from each corner: 0 to 90 from the
        // bottom left, -90 to 0 from the top left, 180 to 270 from the top right and 90 to 180
        // from the bottom right.
        const float los[4] = {0, -90, 180, 90};
        centre = corners[o];
        lo = los[o];
        range = 90;
    } else if (fillMethod_ == FillMethod::Radial180) {
        const Vec2 mids[4] = {{r.center().x, r.y}, {r.x, r.center().y}, {r.center().x, r.yMax()}, {r.xMax(), r.center().y}};
        const float los[4] = {0, -90, 180, 90};
        centre = mids[o];
        lo = los[o];
        range = 180;
    } else {
        // Down, right, up and left. The full turn taken off below is added again for `from`, so
        // origin 2 turned clockwise by 0.75 runs from 90 to -180.
        const float starts[4] = {-90, 0, 90, 180};
        centre = r.center();
        lo = starts[o] - 360;  // a full turn either way from the start
        range = 360;
    }
    // Clockwise turns from the top of the range down; a full circle starts at
    // its origin both ways.
    float sweep = range * fillAmount_;
    float from, to;
    if (range == 360) {
        from = lo + 360;
        to = fillClockwise_ ? from - sweep : from + sweep;
    } else {
        from = fillClockwise_ ? lo + range : lo;
        to = fillClockwise_ ? from - sweep : from + sweep;
    }
    // Follows a ray from the centre to the nearest edge ahead of it. The thresholds drop edges the
    // ray runs along: at 90 degrees the cosine may round to a tiny negative, and from a left
    // corner that would give a distance of 0 and collapse the point onto the centre.
    auto boundary = [&](float degrees) {
        Vec2 d{std::cos(degrees * kPi / 180), std::sin(degrees * kPi / 180)};
        float t = 1e30f;
        if (d.x > 1e-6f) t = std::min(t, (r.xMax() - centre.x) / d.x);
        if (d.x < -1e-6f) t = std::min(t, (r.x - centre.x) / d.x);
        if (d.y > 1e-6f) t = std::min(t, (r.yMax() - centre.y) / d.y);
        if (d.y < -1e-6f) t = std::min(t, (r.y - centre.y) / d.y);
        return centre + d * t;
    };
    std::vector<float> angles{from};
    const Vec2 corners[4] = {{r.x, r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}};
    std::vector<float> between;
    for (Vec2 c : corners) {
        Vec2 d = c - centre;
        // A corner that is the centre itself has no direction.
        if (d.SqrMagnitude() < 1e-12f) continue;
        float a = std::atan2(d.y, d.x) * 180 / kPi;
        // atan2 answers within -180 to 180 while a sweep can leave that range, so whole turns are
        // tried. In a square, the bottom-left corner at -135 is found at 225 when turning from 90
        // up to 360.
        for (float k = -720; k <= 720; k += 360) {
            float x = a + k;
            // Strict comparisons keep a corner lying on either end from being added twice.
            bool inside = from < to ? (x > from && x < to) : (x < from && x > to);
            if (inside) between.push_back(x);
        }
    }
    // Sorted the way the sweep turns, so neighbouring points make adjoining triangles.
    std::sort(between.begin(), between.end(), [&](float a, float b) { return from < to ? a < b : a > b; });
    angles.insert(angles.end(), between.begin(), between.end());
    angles.push_back(to);
    Color32 c = vertexColor();
    int base = vh.currentVertCount();
    vh.AddVert({centre.x, centre.y, 0}, c, UvAt(centre, r, uv));
    for (float a : angles) {
        Vec2 p = boundary(a);
        vh.AddVert({p.x, p.y, 0}, c, UvAt(p, r, uv));
    }
    const int points = static_cast<int>(angles.size());
    // N outline points make N - 1 triangles. A Radial90 half fill, clockwise from the bottom left
    // of a 200 by 100 rectangle, has points at 90 and 45 degrees and so one triangle, of area
    // 5000.
    for (int i = 1; i < points; ++i) vh.AddTriangle(base, base + i, base + i + 1);
}

void Image::Read(const nlohmann::json& j) {
    Graphic::Read(j);
    std::string path;
    Fields::Read(j, "sprite", path);
    if (!path.empty()) SetSprite(Sprite::LoadBuiltIn(path));
    // "type" names the behaviour itself.
    Fields::ReadEnum(j, "imageType", type_, {{"Simple", Type::Simple}, {"Filled", Type::Filled}});
    Fields::ReadEnum(j, "fillMethod", fillMethod_,
                     {{"Horizontal", FillMethod::Horizontal},
                      {"Vertical", FillMethod::Vertical},
                      {"Radial90", FillMethod::Radial90},
                      {"Radial180", FillMethod::Radial180},
                      {"Radial360", FillMethod::Radial360}});
    float amount = fillAmount_;
    Fields::Read(j, "fillAmount", amount);
    SetFillAmount(amount);
    int origin = fillOrigin_;
    Fields::Read(j, "fillOrigin", origin);
    // This marks the mesh even when the origin is unchanged, which also covers the type, method
    // and direction that are read straight into their fields.
    SetFillOrigin(origin);
    Fields::Read(j, "fillClockwise", fillClockwise_);
}

// RawImage --------------------------------------------------------------------------

void RawImage::SetTexture(ImageAsset* texture) {
    if (texture == texture_.get()) return;
    texture_ = texture;
    SetVerticesDirty();
    SetLayoutDirty();
}

void RawImage::SetUvRect(const Rect& r) {
    uvRect_ = r;
    SetVerticesDirty();
}

float RawImage::preferredWidth() const { return texture() ? float(texture()->width()) : 0; }
float RawImage::preferredHeight() const { return texture() ? float(texture()->height()) : 0; }

void RawImage::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !texture()) return;
    rt->SetAnchorMax(rt->anchorMin());
    // The size follows the part shown: a texture 64 wide with a uv width of 2 repeats to 128.
    rt->SetSizeDelta({float(texture()->width()) * uvRect_.width, float(texture()->height()) * uvRect_.height});
}

void RawImage::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    // Drawn without a texture too, as a plain quad in the vertex colour.
    if (RectTransform* rt = rectTransform()) AddQuad(vh, rt->rect(), uvRect_, vertexColor());
}

void RawImage::Read(const nlohmann::json& j) {
    Graphic::Read(j);
    std::string path;
    Fields::Read(j, "texture", path);
    if (!path.empty()) {
        auto* image = BuiltIns::Load<ImageAsset>(path);
        if (!image) throw std::runtime_error("\"texture\": no image at \"" + path + "\"");
        SetTexture(image);
    }
    // Seeded with the current rectangle, so an absent key keeps it.
    Rect uv = uvRect_;
    Fields::Read(j, "uvRect", uv);
    SetUvRect(uv);
}

}  // namespace Hostrun
