/*
 * Values live in memory as text, so a typed read parses a cell and a typed write formats one.
 * Loading splits the stored text into cells; getters reach them through Find and leave the dirty
 * flag alone, while setters go through FindOrAdd, which raises it, and Save joins the cells again
 * only when it is raised. m_Index holds positions in m_DataMap, so the two have to change
 * together. Load before the first write, because loading discards the cells already present.
 */
#include "framework/data/saves/DataRecord.h"

#include "framework/core/files/FilePath.h"
#include "framework/core/log/Log.h"
#include "platform/io/StoredSettings.h"
#include "platform/text/Text.h"

namespace Ostra {

namespace Text = Hostrun::Text;

IDataRecord& DataRecord::S() {
    if (!s_Record) {
        // s_Record is set before Init runs, so a call of S() from within Init would get this same
        // object instead of creating another.
        s_Record = std::make_unique<DataRecord_Default>();
        s_Record->Init();
    }
    return *s_Record;
}

void DataRecord::SetInstance(std::unique_ptr<IDataRecord> record) {
    // Replacing destroys the previous record: references obtained from S() end with it, and
    // nothing here saves it first.
    if (record) s_Record = std::move(record);
}

std::optional<int32_t> DataRecord_Default::RecordCell::intValue() const {
    // An empty text is a value, not a failed parse, so GetInt(key, 9) on an empty cell gives 0 and
    // not 9.
    if (m_Value.empty()) return 0;
    int32_t v = 0;
    if (!Text::TryParseInt32(m_Value, v)) return std::nullopt;
    return v;
}

void DataRecord_Default::RecordCell::intValue(int32_t v) { stringValue(Text::ToString(v)); }

std::optional<float> DataRecord_Default::RecordCell::floatValue() const {
    if (m_Value.empty()) return 0.f;
    float v = 0;
    if (!Text::TryParseFloat(m_Value, v)) return std::nullopt;
    return v;
}

void DataRecord_Default::RecordCell::floatValue(float v) { stringValue(Text::ToString(v)); }

void DataRecord_Default::RecordCell::ReportNotANumber() const {
    if (m_Reported) return;
    m_Reported = true;
    Log::w("DataRecord cell {0} holds \"{1}\", not a number: read as the default", m_Key, m_Value);
}

void DataRecord_Default::LoadFromFile() {
    // SetSerizlizeData keeps the keys it finds, so without emptying both containers a reload would
    // retain old values.
    m_DataMap.clear();
    m_Index.clear();
    SetSerizlizeData(Hostrun::StoredSettings::GetString(kSettingKey, ""));
    m_IsMapDirty = false;
}

void DataRecord_Default::SetSerizlizeData(std::string_view data) {
    size_t start = 0;
    // For "|a:1" the pieces are "" and "a:1"; after the second, start is 5, past the size of 4,
    // which ends the loop.
    while (start <= data.size()) {
        size_t end = data.find('|', start);
        if (end == std::string_view::npos) end = data.size();
        std::string_view piece = data.substr(start, end - start);
        start = end + 1;
        // Only the first colon separates, so "time:12:30" gives the key "time" and the value
        // "12:30".
        size_t colon = piece.find(':');
        if (colon == std::string_view::npos) continue;  // empty pieces too
        std::string key(piece.substr(0, colon));
        if (m_Index.contains(key)) continue;
        // The size before the append is the new cell's position. The key is copied here because
        // the next line moves it away.
        m_Index.emplace(key, m_DataMap.size());
        m_DataMap.emplace_back(std::move(key), std::string(piece.substr(colon + 1)));
    }
}

std::string DataRecord_Default::GetSerializeData() const {
    std::string out;
    for (const RecordCell& cell : m_DataMap) {
        // The separator leads each cell, so a non-empty record starts with "|"; the loader drops
        // the empty piece before it.
        out += '|';
        out += cell.key();
        out += ':';
        out += cell.stringValue();
    }
    return out;
}

void DataRecord_Default::Save() {
    if (!m_IsMapDirty) return;
    Hostrun::StoredSettings::SetString(kSettingKey, GetSerializeData());
    Hostrun::StoredSettings::Save();
    // Cleared last, so an exception while storing leaves the map dirty for another Save.
    m_IsMapDirty = false;
}

void DataRecord_Default::Reset() {
    m_DataMap.clear();
    m_Index.clear();
    m_IsMapDirty = true;
}

// The pointer leads into the vector and holds only until a cell is added or the map is emptied.
const DataRecord_Default::RecordCell* DataRecord_Default::Find(std::string_view key) const {
    auto it = m_Index.find(std::string(key));
    return it == m_Index.end() ? nullptr : &m_DataMap[it->second];
}

DataRecord_Default::RecordCell& DataRecord_Default::FindOrAdd(std::string_view key) {
    // For a known key emplace changes nothing and returns the existing position. The map becomes
    // dirty either way, even when the caller then writes the same value.
    auto [it, added] = m_Index.emplace(std::string(key), m_DataMap.size());
    if (added) m_DataMap.emplace_back(std::string(key), std::string());
    m_IsMapDirty = true;
    return m_DataMap[it->second];
}

bool DataRecord_Default::GetBool(std::string_view key, bool defaultValue) {
    const RecordCell* c = Find(key);
    // The default covers only a missing key; a present cell holding "true" reads as false.
    return c ? c->boolValue() : defaultValue;
}

std::string DataRecord_Default::GetString(std::string_view key, std::string_view defaultValue) {
    const RecordCell* c = Find(key);
    return c ? c->stringValue() : std::string(defaultValue);
}

// A stored text that is no number must not end the game from whatever screen
// reads it: it reads as the caller's default, as the other stored values do.
float DataRecord_Default::GetFloat(std::string_view key, float defaultValue) {
    const RecordCell* c = Find(key);
    if (!c) return defaultValue;
    if (std::optional<float> v = c->floatValue()) return *v;
    c->ReportNotANumber();
    return defaultValue;
}

int32_t DataRecord_Default::GetInt(std::string_view key, int32_t defaultValue) {
    const RecordCell* c = Find(key);
    if (!c) return defaultValue;
    if (std::optional<int32_t> v = c->intValue()) return *v;
    c->ReportNotANumber();
    return defaultValue;
}

#pragma GCC diagnostic push
// GCC 12 takes "x" + std::string for an overlapping copy: a false -Wrestrict
// of its own string code at -O2.
#pragma GCC diagnostic ignored "-Wrestrict"
void DataRecord_Default::SetString(std::string_view key, std::string_view value) { FindOrAdd(key).stringValue(value); }
void DataRecord_Default::SetBool(std::string_view key, bool value) { FindOrAdd(key).boolValue(value); }
void DataRecord_Default::SetFloat(std::string_view key, float value) { FindOrAdd(key).floatValue(value); }
void DataRecord_Default::SetInt(std::string_view key, int32_t value) { FindOrAdd(key).intValue(value); }
#pragma GCC diagnostic pop

void DataRecord_Default::AddInt(std::string_view key, int32_t offset) {
    RecordCell& cell = FindOrAdd(key);
    std::optional<int32_t> old = cell.intValue();
    // The warning quotes the old text, so it has to come before the write below replaces it.
    if (!old) cell.ReportNotANumber();
    // Wraps like the record's other integer arithmetic instead of overflowing.
    cell.intValue(static_cast<int32_t>(static_cast<uint32_t>(old.value_or(0)) + static_cast<uint32_t>(offset)));
}

std::string DataRecord_Default::GetLocalFilePath() { return FilePath::GetPersistentPath("Record/") + "dataRecord.bin"; }

}  // namespace Ostra
