/*
 * Holds the remote values as one immutable content behind a shared pointer, which a parse replaces
 * in a single step. Parse fills a new content that no reader can reach, then swaps the pointer
 * under a short lock. Lookups take their own reference through Current and work on it without a
 * lock, so a reload cannot change what they are reading. The typed queries all go through GetData
 * and convert the text at each call.
 */
#include "framework/data/tables/TDRemoteConfig.h"

#include "framework/core/parse/Helper.h"

namespace Ostra {

void TDRemoteConfigTable::Parse(const TableBytes& fileData) {
    // Held for the whole parse, so a second parse waits and then replaces the first one's content.
    // Readers do not take this lock.
    std::lock_guard parse(s_ParseLock);
    auto next = std::make_shared<Content>();
    DataStreamReader reader(fileData, TableHelper::GetTableFilePath(metaData().tableName()));
    const int32_t rows = reader.GetRowCount();
    const DataStreamReader::FieldSourceMap head = TDRemoteConfig::GetFieldHeadIndex();
    const std::vector<int32_t> fieldIndex = reader.GetFieldIndex(head);
    if (!reader.GetSchemeName().empty()) reader.CheckFieldMatch(head, metaData().tableName());
    if (rows > 0) {
        next->cache.reserve(static_cast<size_t>(rows));
        next->list.reserve(static_cast<size_t>(rows));
        // From the first read to the last row an exception leaves s_Content untouched, as only
        // `next` has been filled.
        const auto plan = TDRemoteConfig::Plan(reader, TDRemoteConfig::ResolveFields(fieldIndex));
        for (int32_t i = 0; i < rows; ++i) {
            auto row = std::make_shared<TDRemoteConfig>();
            row->ReadRow(reader, plan);
            // The first row with an id wins. A later one enters neither the map nor the list, so
            // both keep the same rows.
            auto [entry, added] = next->cache.try_emplace(row->id(), row);
            if (added)
                next->list.push_back(entry->second);
            else
                Log::e(DuplicateMessage(), row->id());
        }
    }
    // Declared outside the locked block so that freeing a large old table does not keep readers
    // waiting.
    std::shared_ptr<const Content> old;
    {
        std::lock_guard lock(s_ContentLock);
        old = std::exchange(s_Content, std::move(next));
    }
    // The old rows go outside the lock, once their last reader lets go.
    old.reset();
    Log::i(SuccessMessage());
}

std::shared_ptr<const TDRemoteConfigTable::Content> TDRemoteConfigTable::Current() {
    std::lock_guard lock(s_ContentLock);
    return s_Content;
}

TDRemoteConfigTable::RowPtr TDRemoteConfigTable::GetData(std::string_view key) {
    // This reference keeps the map alive during the search even if a parse swaps the content
    // meanwhile.
    const std::shared_ptr<const Content> content = Current();
    if (auto* entry = content->cache.find(key)) return entry->second;
    Log::w(MissingKeyMessage(), key);
    return nullptr;
}

int32_t TDRemoteConfigTable::count() {
    return static_cast<int32_t>(Current()->cache.size());
}

std::vector<TDRemoteConfigTable::RowPtr> TDRemoteConfigTable::dataList() {
    return Current()->list;
}

int32_t TDRemoteConfigTable::QueryInt(std::string_view key, int32_t defaultValue) {
    const RowPtr row = GetData(key);
    // The default depends on the row alone: a row with "abc" gives 0 even when the default is 7.
    return row ? Helper::String2Int(row->value()) : defaultValue;
}

float TDRemoteConfigTable::QueryFloat(std::string_view key, float defaultValue) {
    const RowPtr row = GetData(key);
    return row ? Helper::String2Float(row->value()) : defaultValue;
}

std::string TDRemoteConfigTable::QueryString(std::string_view key, std::string_view defaultValue) {
    const RowPtr row = GetData(key);
    return row ? row->value() : std::string(defaultValue);
}

std::vector<float> TDRemoteConfigTable::QueryFloatList(std::string_view key,
                                                       std::vector<float> defaultValue) {
    const RowPtr row = GetData(key);
    return row ? Helper::String2ListFloat(row->value(), "#") : std::move(defaultValue);
}

std::vector<int32_t> TDRemoteConfigTable::QueryIntList(std::string_view key,
                                                       std::vector<int32_t> defaultValue) {
    const RowPtr row = GetData(key);
    return row ? Helper::String2ListInt(row->value(), "#") : std::move(defaultValue);
}

}  // namespace Ostra
