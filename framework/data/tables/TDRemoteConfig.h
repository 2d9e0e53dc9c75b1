#pragma once
// Remote values by key, as text: the table "remote_config" (columns "Id" and
// "Value" in any order, others passed over), read as ints, floats, texts or
// "#"-separated lists with the caller's default for a missing key.
//
// What a caller must know: a missing key logs "Can't find key <key> in
// TDRemoteConfig" and answers the default; a value that is not a number
// reads as 0, not the default. A parse (at start on the table thread, again
// when a newer file was downloaded) reads the whole file aside and puts it
// in place in one step, so queries on the main thread see the old table or
// the new one, never a half-read one; a file that fails to read leaves the
// table as it was. Rows from GetData and dataList stay valid while held.
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/data/tables/TDTable.h"

namespace Ostra {

class TDRemoteConfig : public TDRow<TDRemoteConfig> {
public:
    const std::string& id() const { return m_Id; }
    const std::string& value() const { return m_Value; }

    const std::string& TableKey() const { return m_Id; }
    static std::span<const Column> Columns() {
        static constexpr Column columns[] = {{"Id", &TDRemoteConfig::m_Id}, {"Value", &TDRemoteConfig::m_Value}};
        return columns;
    }

private:
    std::string m_Id;
    std::string m_Value;
};

class TDRemoteConfigTable : public TDTable<TDRemoteConfigTable, TDRemoteConfig> {
public:
    static constexpr std::string_view TableName = "remote_config";

    // Replaces the content whole; a read failure throws TableReadError and
    // keeps the old content. Parses never overlap.
    static void Parse(const TableBytes& fileData);

    // The row, or null after the missing-key warning.
    static RowPtr GetData(std::string_view key);
    static int32_t count();
    // File order, without the rejected duplicates.
    static std::vector<RowPtr> dataList();

    static int32_t QueryInt(std::string_view key, int32_t defaultValue);
    static float QueryFloat(std::string_view key, float defaultValue);
    static std::string QueryString(std::string_view key, std::string_view defaultValue);
    // The value split at "#", a piece that is not a number giving 0; an
    // empty value gives an empty list.
    static std::vector<float> QueryFloatList(std::string_view key, std::vector<float> defaultValue);
    static std::vector<int32_t> QueryIntList(std::string_view key, std::vector<int32_t> defaultValue);

private:
    struct Content {
        TableIndex<std::string, RowPtr> cache;
        std::vector<RowPtr> list;
    };
    static std::shared_ptr<const Content> Current();

    static inline std::mutex s_ParseLock;
    // Guards the pointer only; a content is never changed once in place.
    static inline std::mutex s_ContentLock;
    static inline std::shared_ptr<const Content> s_Content = std::make_shared<const Content>();
};

}  // namespace Ostra
