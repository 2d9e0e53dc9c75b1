/*
 * Lookups go through GetItemMap, which indexes the list once and hands out the handler's recorder,
 * so the recorder must be set before the first lookup.
 */
#include "framework/data/saves/ItemPair.h"

namespace Ostra {

const std::unordered_map<int32_t, size_t>& ItemPairHandler::GetItemMap() {
    if (!m_MapBuilt) {
        m_MapBuilt = true;
        m_ItemMap.clear();
        // Counts from the last position down to 0 without the unsigned index wrapping; an empty
        // list takes no step.
        for (size_t i = a.size(); i-- > 0;) {
            a[i].SetDirtyRecorder(m_Recorder);
            m_ItemMap.try_emplace(a[i].GetItemID(), i);
        }
    }
    return m_ItemMap;
}

ItemPair* ItemPairHandler::GetItemPair(int32_t itemID) {
    const auto& map = GetItemMap();
    auto it = map.find(itemID);
    return it == map.end() ? nullptr : &a[it->second];
}

int32_t ItemPairHandler::GetItemCount(int32_t itemID) {
    ItemPair* pair = GetItemPair(itemID);
    return pair ? pair->GetItemCount() : 0;
}

void ItemPairHandler::AddItemCount(int32_t itemID, int32_t count) {
    ItemPair* pair = GetItemPair(itemID);
    if (!pair) pair = &AddItemPair(itemID);
    pair->AddItemCount(count);
}

ItemPair& ItemPairHandler::AddItemPair(int32_t itemID) {
    GetItemMap();
    ItemPair& pair = a.emplace_back();
    pair.a = itemID;
    pair.SetDirtyRecorder(m_Recorder);
    pair.SetDataDirty();
    // Overwrites any entry of the same id, so the newest pair wins here too.
    m_ItemMap[itemID] = a.size() - 1;
    SetDataDirty();
    return pair;
}

}  // namespace Ostra
