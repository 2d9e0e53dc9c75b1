#pragma once
// The raw-image UI element: shows one texture while enabled. The engine has
// no UI elements yet; this stands in for one until the UI layer brings its
// own, and keeps only what the resource components set.
#include "Asset.h"
#include "Behaviour.h"
#include "Object.h"

namespace Ostra {

class RawImage : public Hostrun::Behaviour {
  public:
    Hostrun::ImageAsset* texture() const { return m_Texture.get(); }
    void texture(Hostrun::ImageAsset* value) { m_Texture = value; }

  private:
    Hostrun::Handle<Hostrun::ImageAsset> m_Texture;
};

}  // namespace Ostra
