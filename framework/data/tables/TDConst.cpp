/*
 * Converts each constant's text to numbers as its row is added, and lays the rows out in an array
 * indexed by member number. Queries by number read that array and use the default only when no row
 * is there. InitArrays copies row pointers out of the key map, so it has to run after each parse
 * whose rows should be seen.
 */
#include "framework/data/tables/TDConst.h"

#include <algorithm>

#include "framework/core/parse/Helper.h"

namespace Ostra {

// Both numbers come from the same text: "3.7" gives 0 as an int and 3.7 as a float.
void TDConst::Reset() {
    m_IntVal = Helper::String2Int(m_Value);
    m_FloatVal = Helper::String2Float(m_Value);
}

void TDConstTable::OnAddRow(const std::shared_ptr<TDConst>& row) {
    row->Reset();
    TDTable::OnAddRow(row);
}

void TDConstTable::InitArrays(std::span<const EnumMember> enumType) {
    // Starting at -1 gives an empty enumeration an array of size 0; members 3 and 1 give four
    // slots.
    int32_t last = -1;
    for (const EnumMember& m : enumType) last = std::max(last, m.value);
    m_DataArray.assign(static_cast<size_t>(last + 1), nullptr);
    const auto& cache = Store().m_DataCache;
    for (int32_t i = 0; i <= last; ++i) {
        // The first member of that number names it.
        auto member = std::find_if(enumType.begin(), enumType.end(), [i](const EnumMember& m) { return m.value == i; });
        if (member == enumType.end()) continue;
        auto it = cache.find(member->name);
        // A member without a row leaves its slot null, which GetData later returns without a
        // message.
        if (it != cache.end()) m_DataArray[static_cast<size_t>(i)] = it->second;
    }
}

const TDConst* TDConstTable::GetData(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= m_DataArray.size()) {
        Log::e(MissingKeyMessage(), index);
        return nullptr;
    }
    return m_DataArray[static_cast<size_t>(index)].get();
}

int32_t TDConstTable::QueryInt(int32_t member, int32_t defaultValue) {
    const TDConst* row = GetData(member);
    return row ? row->IntVal() : defaultValue;
}

float TDConstTable::QueryFloat(int32_t member, float defaultValue) {
    const TDConst* row = GetData(member);
    return row ? row->FloatVal() : defaultValue;
}

std::string TDConstTable::QueryString(int32_t member, std::string_view defaultValue) {
    const TDConst* row = GetData(member);
    return row ? row->StringVal() : std::string(defaultValue);
}

}  // namespace Ostra
