/*
 * Every lookup goes through GetResLoader, which makes a loader on the first request for a name and
 * returns the same one until ReleaseSpriteAtlas drops it.
 */
#include "game/flow/behaviours/SpriteLoadMgr.h"

#include "framework/data/resources/ResLoader.h"
#include "framework/data/resources/SpritesData.h"

namespace Tambro::Game {

Ostra::ResLoader* SpriteLoadMgr::GetResLoader(const std::string& atlasName) {
    auto it = m_DictLoaders.find(atlasName);
    if (it == m_DictLoaders.end())
        it = m_DictLoaders.emplace(atlasName, Ostra::ResLoader::Allocate("Atlas" + atlasName)).first;
    return it->second;
}

Ostra::SpritesData* SpriteLoadMgr::GetSpriteAtlas(const std::string& atlasName) {
    return dynamic_cast<Ostra::SpritesData*>(GetResLoader(atlasName)->LoadSync(atlasName));
}

Hostrun::Sprite* SpriteLoadMgr::GetSprite(const std::string& atlasName, std::string_view sprName) {
    Ostra::SpritesData* atlas = GetSpriteAtlas(atlasName);
    return atlas ? atlas->Find(sprName) : nullptr;
}

void SpriteLoadMgr::ReleaseSpriteAtlas(const std::string& atlasName) {
    // A name that was never requested gets a loader here and gives it straight back. The map entry
    // goes last, so no recycled pointer can be found by name.
    Ostra::ResLoader* loader = GetResLoader(atlasName);
    loader->ReleaseAllRes();
    loader->Recycle2Cache();
    m_DictLoaders.erase(atlasName);
}

}  // namespace Tambro::Game
