/*
 * Builds the template records and keeps them in two maps: one by UI id, which owns them, and one
 * by short name, which only points into the first. A record settles its name once, in the
 * constructor, and the path for the loader is worked out from it on request. Adding fills both
 * maps, and lookups read one of them without changing anything.
 */
#include "framework/ui/panels/UIData.h"

#include "framework/core/log/Log.h"
#include "framework/core/parse/PathHelper.h"
#include "platform/text/Text.h"

namespace Ostra {

UIData::UIData(AnyUIID pID, const PanelClass* pType, std::string pName, bool abMode)
    : UIData(pID, pType, std::move(pName), true, 0, abMode) {}

UIData::UIData(AnyUIID pID, const PanelClass* pType, std::string pName, bool singleton, int32_t cacheCount,
               bool abMode)
    : m_Name(std::move(pName)),
      m_UIID(pID),
      m_PanelClassType(pType),
      m_CacheCount(cacheCount),
      m_IsSingleton(singleton),
      m_IsABMode(abMode) {
    ProcessNameAsABMode();
}

void UIData::ProcessNameAsABMode() {
    // In bundle mode both folder and suffix go: "Guide/GuideHandPanel.prefab" becomes
    // "GuideHandPanel". In path mode the name stays whole, since fullPath still needs its folders.
    if (m_IsABMode) m_Name = PathHelper::FullAssetPath2Name(m_Name);
}

std::string UIData::GenerateShortName(std::string_view name) {
    // Without a slash the whole name is returned; "LogoPanel/LogoPanel" gives "LogoPanel".
    const size_t slash = name.rfind('/');
    return std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
}

std::string UIData::fullPath() const {
    if (m_IsABMode) return m_Name;
    return Hostrun::Text::Format(prefixPath(), m_Name);
}

const std::string& UIData::prefixPath() const {
    static const std::string empty;
    return empty;
}

void UIDataTable::AddPanelData(AnyUIID uiID, const PanelClass* pType, std::string pName, bool singleton,
                               int32_t cacheCount) {
    Add(std::make_unique<PanelData>(uiID, pType, std::move(pName), singleton, cacheCount, s_IsABMode));
}

void UIDataTable::AddPageData(AnyUIID uiID, const PanelClass* pType, std::string pName) {
    Add(std::make_unique<PageData>(uiID, pType, std::move(pName), s_IsABMode));
}

void UIDataTable::Add(std::unique_ptr<UIData> data) {
    if (!data) return;
    const int32_t id = data->uiID();
    if (m_UIDataMap.contains(id)) {
        Log::w("Already Add UIData:" + std::to_string(id));
        return;
    }
    // Two ids whose names reduce alike: the first keeps the name.
    std::string shortName = data->shortName();
    // The loser of a name clash is still registered below and stays reachable by id. The name map
    // takes its plain pointer here, before ownership moves into the id map.
    if (auto it = m_UINameDataMap.find(shortName); it != m_UINameDataMap.end())
        Log::w("UIData " + std::to_string(id) + " shares the short name " + shortName + " of UIData " +
               std::to_string(it->second->uiID()) + ", which keeps it");
    else
        m_UINameDataMap.emplace(std::move(shortName), data.get());
    m_UIDataMap.emplace(id, std::move(data));
}

UIData* UIDataTable::Get(AnyUIID uiID) {
    auto it = m_UIDataMap.find(uiID);
    return it == m_UIDataMap.end() ? nullptr : it->second.get();
}

UIData* UIDataTable::Get(std::string_view shortName) {
    auto it = m_UINameDataMap.find(shortName);
    return it == m_UINameDataMap.end() ? nullptr : it->second;
}

int32_t UIDataTable::PanelName2UIID(std::string_view shortName) {
    const UIData* data = Get(shortName);
    return data ? data->uiID() : -1;
}

void UIDataTable::Reset() {
    // The name map goes first because its pointers refer to records the id map owns.
    m_UINameDataMap.clear();
    m_UIDataMap.clear();
    s_IsABMode = false;
}

}  // namespace Ostra
