/*
 * Finds sprites by name, within one set or across several. A set keeps a list and a name map that
 * the first lookup builds from it; reading JSON refills the list and drops the map. The handler
 * asks its sets from last to first, so a later set hides an equal name in an earlier one.
 */
#include "framework/data/resources/SpritesData.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace Ostra {

std::vector<Hostrun::Sprite*> SpritesData::spritesList() const {
    std::vector<Hostrun::Sprite*> out;
    if (m_SpriteList)
        for (const auto& sprite : *m_SpriteList) out.push_back(sprite.get());
    return out;
}

void SpritesData::spritesList(const std::vector<Hostrun::Sprite*>& sprites) {
    m_SpriteList.emplace(sprites.begin(), sprites.end());
}

void SpritesData::AddSprite(Hostrun::Sprite* sprite) {
    if (!sprite) return;
    if (!m_SpritesMap) {
        m_SpritesMap.emplace();
        m_SpriteList.emplace();
    }
    // The first sprite of a name wins here; a second one enters neither the map nor the list.
    if (m_SpritesMap->emplace(sprite->name(), sprite).second) m_SpriteList->emplace_back(sprite);
}

void SpritesData::ClearAllSprites() {
    if (m_SpritesMap) m_SpritesMap->clear();
    if (m_SpriteList) m_SpriteList->clear();
}

void SpritesData::BuildMap() {
    m_SpritesMap.emplace();
    if (!m_SpriteList) return;
    // Walks backwards because emplace keeps the first entry: of two sprites with equal names, the
    // later in the list is found.
    for (auto it = m_SpriteList->rbegin(); it != m_SpriteList->rend(); ++it)
        if (Hostrun::Sprite* sprite = it->get()) m_SpritesMap->emplace(sprite->name(), sprite);
}

Hostrun::Sprite* SpritesData::Find(std::string_view spriteName) {
    // Leaves before the map is built, so a set without a list stays unindexed.
    if (spriteName.empty() || !m_SpriteList) return nullptr;
    if (!m_SpritesMap) BuildMap();
    auto it = m_SpritesMap->find(std::string(spriteName));
    return it == m_SpritesMap->end() ? nullptr : it->second.get();
}

void SpritesData::Read(const nlohmann::json& fields) {
    m_AtlasName = fields.value("atlasName", std::string());
    m_SpriteList.reset();
    m_SpritesMap.reset();
    m_Authored.clear();
    auto sprites = fields.find("sprites");
    if (sprites == fields.end() || !sprites->is_array()) return;
    m_SpriteList.emplace();
    for (const nlohmann::json& entry : *sprites) {
        if (!entry.is_object()) continue;
        Hostrun::SpriteRect rect;
        auto r = entry.find("rect");
        // Anything but four integers, such as [0, 0, 32.5, 32], keeps the default rectangle, and
        // the sprite is still added.
        if (r != entry.end() && r->is_array() && r->size() == 4 &&
            std::all_of(r->begin(), r->end(),
                        [](const nlohmann::json& v) { return v.is_number_integer(); }))
            rect = {(*r)[0].get<int>(), (*r)[1].get<int>(), (*r)[2].get<int>(), (*r)[3].get<int>()};
        auto name = entry.find("name");
        std::string text = name != entry.end() && name->is_string() ? name->get<std::string>() : "";
        // m_Authored shares ownership of the sprites made here; the list is given only the raw
        // pointer.
        m_Authored.push_back(std::make_shared<Hostrun::Sprite>(text, nullptr, rect));
        m_SpriteList->emplace_back(m_Authored.back().get());
    }
}

void SpritesHandler::SetData(std::vector<SpritesData*> data) {
    m_SpritesData.assign(data.begin(), data.end());
}

Hostrun::Sprite* SpritesHandler::FindSprite(std::string_view spriteName) const {
    for (auto it = m_SpritesData.rbegin(); it != m_SpritesData.rend(); ++it)
        if (SpritesData* set = it->get())
            if (Hostrun::Sprite* sprite = set->Find(spriteName)) return sprite;
    return nullptr;
}

}  // namespace Ostra
