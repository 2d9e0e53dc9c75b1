#pragma once
// Sprite sets: a configuration asset naming the sprites of one atlas, and the
// searcher over several sets that pages and scene conveniences ask by name.
//
// A ".config" file {"type": "SpritesData", "atlasName": "icons",
// "sprites": [{"name": "coin", "rect": [x, y, width, height]}, ...]} authors
// the list; the set owns the sprites it reads. Main thread only.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/scene/Object.h"
#include "platform/ui/Image.h"

namespace Ostra {

class SpritesData : public Hostrun::ConfigAsset {
  public:
    const std::string& atlasName() const { return m_AtlasName; }
    void atlasName(std::string name) { m_AtlasName = std::move(name); }
    // Null entries are sprites that are gone; no list at all reads empty.
    std::vector<Hostrun::Sprite*> spritesList() const;
    void spritesList(const std::vector<Hostrun::Sprite*>& sprites);

    // Adds a sprite whose name is new. The first addition to a set that has
    // no lookup map yet starts a new list (replacing an authored one).
    void AddSprite(Hostrun::Sprite* sprite);
    void ClearAllSprites();
    // The lookup map from the list; of two sprites of one name the later in
    // the list wins.
    void BuildMap();
    // By name; null for an empty name or a set without a list.
    Hostrun::Sprite* Find(std::string_view spriteName);

    void Read(const nlohmann::json& fields) override;

  private:
    std::string m_AtlasName;
    std::optional<std::vector<Hostrun::Handle<Hostrun::Sprite>>> m_SpriteList;
    std::optional<std::unordered_map<std::string, Hostrun::Handle<Hostrun::Sprite>>> m_SpritesMap;
    // The sprites read from the asset's own text; copies of the set share them.
    std::vector<std::shared_ptr<Hostrun::Sprite>> m_Authored;
};

class SpritesHandler {
  public:
    void SetData(std::vector<SpritesData*> data);
    // From the last set to the first, skipping missing sets; null when none
    // has the name.
    Hostrun::Sprite* FindSprite(std::string_view spriteName) const;

  private:
    std::vector<Hostrun::Handle<SpritesData>> m_SpritesData;
};

}  // namespace Ostra
