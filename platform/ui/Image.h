#pragma once
// Images: sprites (named regions of textures), the sprite renderer of world
// scenits, and the two UI graphics that show pictures: Image (a sprite, with
// an optional fill that reveals part of it) and RawImage (a whole texture, or
// a region of it by texture coordinates). Both ask for the picture's pixel size
// as their preferred size.
#include <memory>
#include <string>

#include "platform/assets/Asset.h"
#include "platform/layout/Layout.h"
#include "platform/render/Render.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/ui/Graphic.h"

namespace Hostrun {

// Pixels of a texture's region, from its top left corner.
struct SpriteRect {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const SpriteRect&, const SpriteRect&) = default;
};

// A named region of a texture (the whole texture when the rect is empty).
class Sprite final : public Asset {
public:
    explicit Sprite(std::string_view name, ImageAsset* texture = nullptr, SpriteRect rect = {})
        : texture_(texture), rect_(rect) {
        SetName(name);
    }
    // Null when it has none or the texture is gone.
    ImageAsset* texture() const { return texture_.get(); }
    const SpriteRect& rect() const { return rect_; }
    // The region's size in pixels: the rect's, or the whole texture's.
    Vec2 pixelSize() const;
    // The region in texture coordinates (0..1, y up).
    Rect uvRect() const;
    // Where the sprite is held, in fractions of its region from the lower
    // left, and how many of its pixels make one world unit (sprite renderers).
    Vec2 pivot() const { return pivot_; }
    void SetPivot(Vec2 pivot) { pivot_ = pivot; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    void SetPixelsPerUnit(float ppu) { pixelsPerUnit_ = ppu > 0 ? ppu : 100; }

    // A picture named in a template: the built-in sprite at `path`, or the
    // built-in image there shown whole. Throws naming the path when there is
    // neither.
    static Sprite* LoadBuiltIn(const std::string& path);

private:
    std::unique_ptr<Asset> Clone() const override { return std::make_unique<Sprite>(*this); }
    Handle<ImageAsset> texture_;
    SpriteRect rect_;
    Vec2 pivot_{0.5f, 0.5f};
    float pixelsPerUnit_ = 100;
};

// A scene object drawn as a sprite: the sprite's region, its pixel size over
// its pixels per unit, held at its pivot, tinted by `color`. A negative scale
// mirrors it (a unit facing the other way); flipX and flipY do the same
// without touching the transform.
class SpriteRenderer : public Renderer {
public:
    Sprite* sprite() const { return sprite_.get(); }
    void SetSprite(Sprite* sprite) { sprite_ = sprite; }
    Color color = Color::White();
    bool flipX = false, flipY = false;

    // Fields: those of Renderer, "sprite" (a built-in sprite or image),
    // "color", "flipX", "flipY".
    void Read(const nlohmann::json& fields) override;

private:
    Handle<Sprite> sprite_;
};

class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // Where a fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom,
    // 1 top. Radial90 turns about a corner (0 lower left, 1 upper left,
    // 2 upper right, 3 lower right), Radial180 about the middle of an edge
    // (0 bottom, 1 left, 2 top, 3 right), Radial360 about the centre starting
    // towards an edge (0 bottom, 1 right, 2 top, 3 left).

    Sprite* sprite() const { return sprite_.get(); }
    void SetSprite(Sprite* sprite);
    Type type() const { return type_; }
    void SetType(Type t);
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m);
    // 0..1, clamped.
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin);
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool clockwise);

    float preferredWidth() const override;
    float preferredHeight() const override;
    void SetNativeSize() override;
    ImageAsset* mainTexture() const override { return sprite() ? sprite()->texture() : nullptr; }
    void Read(const nlohmann::json& fields) override;

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    void Changed();
    void AddRadial(VertexHelper& vh, const Rect& r, const Rect& uv);
    Handle<Sprite> sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    float fillAmount_ = 1;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
};

// A texture shown whole (or the part `uvRect` picks), while enabled.
class RawImage : public Graphic, public ILayoutElement {
public:
    ImageAsset* texture() const { return texture_.get(); }
    void SetTexture(ImageAsset* texture);
    const Rect& uvRect() const { return uvRect_; }
    void SetUvRect(const Rect& r);

    float preferredWidth() const override;
    float preferredHeight() const override;
    void SetNativeSize() override;
    ImageAsset* mainTexture() const override { return texture(); }
    void Read(const nlohmann::json& fields) override;

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    Handle<ImageAsset> texture_;
    Rect uvRect_{0, 0, 1, 1};
};

}  // namespace Hostrun
