#pragma once
// A sprite object that loads its sprite by resource name through its own
// loader, asynchronously or at once. A loaded asset that is not a sprite
// clears the renderer's sprite. Main thread only.
#include <string>

#include "platform/scene/Behaviour.h"
#include "framework/data/resources/IRes.h"
#include "platform/scene/Object.h"
#include "platform/ui/Image.h"

namespace Ostra {

class ResLoader;

class AsyncSpriteRenderer : public Hostrun::Behaviour {
  public:
    AsyncSpriteRenderer() = default;
    // A copy takes its own loader and sprite renderer when it is created.
    AsyncSpriteRenderer(const AsyncSpriteRenderer& other);

    void SetSpriteRenderer(Hostrun::SpriteRenderer* renderer) { m_SpriteRenderer = renderer; }
    const std::string& spriteName() const { return m_SpriteName; }
    void SetSpriteName(std::string name) { m_SpriteName = std::move(name); }
    bool isAsync() const { return m_IsAsync; }
    void SetAsync(bool async) { m_IsAsync = async; }

    // Nothing without a renderer or with an empty name.
    void Load(const std::string& spriteName);

    void OnCreated() override;
    void OnDestroyed() override;

  private:
    void OnSpriteLoaded(bool success, IRes* res);

    Hostrun::Handle<Hostrun::SpriteRenderer> m_SpriteRenderer;
    std::string m_SpriteName;
    bool m_IsAsync = true;
    ResLoader* m_Loader = nullptr;
};

}  // namespace Ostra
