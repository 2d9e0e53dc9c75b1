#pragma once
// Shows a texture resource on a raw image, loaded over frames through its own
// loader. Setting another path drops the old one; a late answer for an
// older path is ignored. Template fields: "m_TexturePath", "m_AutoHide".
#include <string>

#include "platform/scene/Behaviour.h"
#include "framework/data/resources/IRes.h"
#include "platform/scene/Object.h"
#include "platform/ui/Image.h"

namespace Ostra {

class ResLoader;

class AsyncTexture : public Hostrun::Behaviour {
  public:
    AsyncTexture() = default;
    // A copy takes its own loader and raw image when it is created.
    AsyncTexture(const AsyncTexture& other);

    const std::string& texturePath() const { return m_TexturePath; }
    void texturePath(const std::string& path);
    // Shows the sprite's texture and enables the image; null clears the
    // texture and disables the image. Nothing without an image element. The
    // path and its loader are left as they are.
    void sprite(Hostrun::Sprite* sprite);
    // Its raw image; taken from its own scenit at creation when not set.
    Hostrun::RawImage* rawImage() const { return m_RawImage.get(); }
    void rawImage(Hostrun::RawImage* image) { m_RawImage = image; }
    bool autoHide() const { return m_AutoHide; }
    void autoHide(bool value) { m_AutoHide = value; }

    void OnCreated() override;
    void OnDestroyed() override;
    void Read(const nlohmann::json& fields) override;

  private:
    void LoadTexture(const std::string& path);
    void OnTextureLoaded(bool success, IRes* res);

    Hostrun::Handle<Hostrun::RawImage> m_RawImage;
    std::string m_TexturePath;
    bool m_AutoHide = true;
    ResLoader* m_ResLoader = nullptr;
};

}  // namespace Ostra
