#pragma once
// Sprite sets by atlas name, each held by a loader of its own ("Atlas" + the
// name) from the first request until ReleaseSpriteAtlas. Nothing in the game
// asks it yet. Main thread only.
#include <map>
#include <string>
#include <string_view>

#include "framework/core/app/Singleton.h"

namespace Hostrun {
class Sprite;
}

namespace Ostra {
class ResLoader;
class SpritesData;
}  // namespace Ostra

namespace Tambro::Game {

class SpriteLoadMgr : public Ostra::TSingleton<SpriteLoadMgr> {
public:
    Ostra::ResLoader* GetResLoader(const std::string& atlasName);
    // The resource of that name when it is a sprite set, else null.
    Ostra::SpritesData* GetSpriteAtlas(const std::string& atlasName);
    Hostrun::Sprite* GetSprite(const std::string& atlasName, std::string_view sprName);
    void ReleaseSpriteAtlas(const std::string& atlasName);

    const std::map<std::string, Ostra::ResLoader*, std::less<>>& dictLoaders() const { return m_DictLoaders; }

private:
    std::map<std::string, Ostra::ResLoader*, std::less<>> m_DictLoaders;
};

}  // namespace Tambro::Game
