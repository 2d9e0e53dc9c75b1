#pragma once
// A saved list of (item id, count) pairs with a lookup by id, meant as a part
// of a saved class. Members "a" (id) and "b" (count) on a pair, "a" (the list)
// on the handler.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "framework/data/saves/DataDirtyHandler.h"
#include "framework/data/saves/SaveJson.h"

namespace Ostra {

class ItemPair : public DataDirtyHandler {
public:
    int32_t a = 0;  // item id
    int32_t b = 0;  // count

    int32_t GetItemID() const { return a; }
    void SetItemID(int32_t id) {
        a = id;
        SetDataDirty();
    }
    int32_t GetItemCount() const { return b; }
    void SetItemCount(int32_t count) {
        b = count;
        SetDataDirty();
    }
    // Wraps at the integer limit, like the key-value record's AddInt.
    void AddItemCount(int32_t count) {
        b = static_cast<int32_t>(static_cast<uint32_t>(b) + static_cast<uint32_t>(count));
        SetDataDirty();
    }
    bool GetIsEmpty() const { return b <= 0; }

    OSTRA_SAVED_MEMBERS(ItemPair, a, b)
};

class ItemPairHandler : public DataDirtyHandler {
public:
    std::vector<ItemPair> a;

    // Id -> position in `a`, built on first use from the end of the list
    // backwards, so the last pair of an id wins; attaches the handler's
    // recorder to every pair. Positions stay valid: pairs are only appended.
    const std::unordered_map<int32_t, size_t>& GetItemMap();
    // The pair of the id, or null; valid until the next AddItemPair.
    ItemPair* GetItemPair(int32_t itemID);
    int32_t GetItemCount(int32_t itemID);
    void AddItemCount(int32_t itemID, int32_t count);
    // A new pair with count 0 at the end of the list, sharing the recorder.
    ItemPair& AddItemPair(int32_t itemID);

    OSTRA_SAVED_MEMBERS(ItemPairHandler, a)

private:
    std::unordered_map<int32_t, size_t> m_ItemMap;
    bool m_MapBuilt = false;
};

}  // namespace Ostra
