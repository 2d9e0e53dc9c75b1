#pragma once
// Images as data: sprites, the sprite renderer and the raw image of scene
// objects. There is
// no drawing backend; these hold what one would show, and a renderer shows
// nothing while it is disabled.
#include <memory>
#include <string>

#include "assets/Asset.h"
#include "scene/Behaviour.h"
#include "scene/Object.h"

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

  private:
    std::unique_ptr<Asset> Clone() const override { return std::make_unique<Sprite>(*this); }
    Handle<ImageAsset> texture_;
    SpriteRect rect_;
};

// A scene object drawn as a sprite.
class SpriteRenderer : public Behaviour {
  public:
    Sprite* sprite() const { return sprite_.get(); }
    void SetSprite(Sprite* sprite) { sprite_ = sprite; }

  private:
    Handle<Sprite> sprite_;
};

// A UI element that shows one texture while enabled.
class RawImage : public Behaviour {
  public:
    ImageAsset* texture() const { return texture_.get(); }
    void texture(ImageAsset* value) { texture_ = value; }

  private:
    Handle<ImageAsset> texture_;
};

}  // namespace Hostrun
