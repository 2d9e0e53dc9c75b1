#pragma once
// Named constants: the table "const", keyed by the names of an enumeration's
// members and, once InitArrays has run, indexed by the members' numbers.
//
//   enum class ConstType : int32_t { SOUND_DEFAULT_BUTTON = 0, SOUND_MAINBGM = 1, MAX = 2 };
//   constexpr Ostra::EnumMember kConstTypeMembers[] = {
//       {0, "SOUND_DEFAULT_BUTTON"}, {1, "SOUND_MAINBGM"}, {2, "MAX"}};
//   TDConstTable::InitArrays(kConstTypeMembers);     // after the tables are read
//   TDConstTable::QueryString(ConstType::SOUND_MAINBGM, "");
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "framework/data/tables/TDTable.h"

namespace Ostra {

// One member of an enumeration: its number and its name.
struct EnumMember {
    int32_t value;
    std::string_view name;
};

class TDConst : public TDRow<TDConst> {
public:
    int32_t id() const { return m_Id; }
    const std::string& key() const { return m_Key; }
    const std::string& value() const { return m_Value; }
    // The value as a number; 0 when it is not one.
    int32_t IntVal() const { return m_IntVal; }
    float FloatVal() const { return m_FloatVal; }
    const std::string& StringVal() const { return m_Value; }

    const std::string& TableKey() const { return m_Key; }
    static std::span<const Column> Columns() {
        static constexpr Column columns[] = {
            {"Id", &TDConst::m_Id}, {"Key", &TDConst::m_Key}, {"Value", &TDConst::m_Value}};
        return columns;
    }
    void Reset();
    static DataStreamReader::FieldType GetFieldTypeInNew(std::string_view /*fieldName*/) {
        return DataStreamReader::FieldType::Unkown;
    }

private:
    int32_t m_Id = 0;
    std::string m_Key;
    std::string m_Value;
    bool m_IsInited = false;
    int32_t m_IntVal = 0;
    float m_FloatVal = 0;
};

class TDConstTable : public TDTable<TDConstTable, TDConst> {
public:
    static constexpr std::string_view TableName = "const";
    static constexpr bool MissingKeyIsError = true;

    // Computes the row's numbers before it is added by key.
    static void OnAddRow(const std::shared_ptr<TDConst>& row);
    static void AddParsedRow(const std::shared_ptr<TDConst>& row) { OnAddRow(row); }
    static int32_t Count() { return TDTable::count(); }

    // Slot i holds the row named by the member numbered i; the array ends at
    // the highest number. Rows stay in it until the next InitArrays, even
    // across a parse.
    static void InitArrays(std::span<const EnumMember> enumType);

    // By key text.
    using TDTable::GetData;
    // Slot `index`, empty or not; outside the array (or before InitArrays)
    // the missing-key error and null.
    static const TDConst* GetData(int32_t index);

    static int32_t QueryInt(int32_t member, int32_t defaultValue);
    static float QueryFloat(int32_t member, float defaultValue);
    static std::string QueryString(int32_t member, std::string_view defaultValue);
    template <class E>
        requires std::is_enum_v<E>
    static int32_t QueryInt(E member, int32_t defaultValue) {
        return QueryInt(static_cast<int32_t>(member), defaultValue);
    }
    template <class E>
        requires std::is_enum_v<E>
    static float QueryFloat(E member, float defaultValue) {
        return QueryFloat(static_cast<int32_t>(member), defaultValue);
    }
    template <class E>
        requires std::is_enum_v<E>
    static std::string QueryString(E member, std::string_view defaultValue) {
        return QueryString(static_cast<int32_t>(member), defaultValue);
    }

private:
    // The constants have no list in file order.
    using TDTable::count;
    using TDTable::dataList;

    static inline std::vector<std::shared_ptr<const TDConst>> m_DataArray;
};

}  // namespace Ostra
