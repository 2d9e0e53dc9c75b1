/*
 * Finds a sprite by asking the loader for it directly, and only when that fails goes through a
 * sprite set, searched by one handler shared by every caller.
 */
#include "framework/data/resources/CustomExtensionsSprite.h"

#include "framework/data/resources/ResLoader.h"

namespace Ostra::CustomExtensions {

SpritesHandler& m_GlobalSprHandler() {
    static SpritesHandler handler;
    return handler;
}

Hostrun::Sprite* FindSprite(ResLoader* loader, const std::string& assetName, const std::string& spriteName) {
    if (!loader) return nullptr;
    if (auto* sprite = dynamic_cast<Hostrun::Sprite*>(loader->LoadSync(spriteName))) return sprite;
    // The cast gives null for a failed load as well as for another kind of asset; the handler then
    // keeps its previous set.
    auto* set = dynamic_cast<SpritesData*>(loader->LoadSync(assetName));
    if (!set) return nullptr;
    m_GlobalSprHandler().SetData({set});
    return m_GlobalSprHandler().FindSprite(spriteName);
}

}  // namespace Ostra::CustomExtensions
