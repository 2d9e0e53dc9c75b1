#pragma once
// The key-value record: named texts, booleans, integers and floats kept as one
// text under the stored setting "DataRecord", as "|key:value" cells in the
// order their keys were first added. Keys hold neither ":" nor "|", values no
// "|". Numbers use "." as the decimal point whatever the locale. Main thread
// only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Ostra {

class IDataRecord {
public:
    virtual ~IDataRecord() = default;
    virtual void Init() = 0;
    virtual void Reset() = 0;
    virtual void Save() = 0;
    virtual bool GetBool(std::string_view key, bool defaultValue) = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue) = 0;
    virtual float GetFloat(std::string_view key, float defaultValue) = 0;
    virtual int32_t GetInt(std::string_view key, int32_t defaultValue) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void SetBool(std::string_view key, bool value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetInt(std::string_view key, int32_t value) = 0;
    virtual void AddInt(std::string_view key, int32_t offset) = 0;
};

class DataRecord {
public:
    DataRecord() = delete;

    // The installed record; the first use installs a DataRecord_Default and
    // runs its Init.
    static IDataRecord& S();
    // Installs another implementation (its Init is the caller's); null is
    // ignored.
    static void SetInstance(std::unique_ptr<IDataRecord> record);

private:
    static inline std::unique_ptr<IDataRecord> s_Record;
};

class DataRecord_Default : public IDataRecord {
public:
    static constexpr std::string_view kSettingKey = "DataRecord";

    class RecordCell {
    public:
        RecordCell(std::string key, std::string value) : m_Key(std::move(key)), m_Value(std::move(value)) {}
        const std::string& key() const { return m_Key; }
        const std::string& stringValue() const { return m_Value; }
        void stringValue(std::string_view v) {
            m_Value = v;
            m_Reported = false;
        }
        // True exactly for "1".
        bool boolValue() const { return m_Value == "1"; }
        void boolValue(bool v) { stringValue(v ? "1" : "0"); }
        // 0 for an empty text; nothing for a text that is no number.
        std::optional<int32_t> intValue() const;
        void intValue(int32_t v);
        std::optional<float> floatValue() const;
        void floatValue(float v);

        // Once per text: a warning that the cell is read as a default.
        void ReportNotANumber() const;

    private:
        std::string m_Key;
        std::string m_Value;
        mutable bool m_Reported = false;
    };

    void Init() override { LoadFromFile(); }
    // Replaces the map by the stored text; clean afterwards.
    void LoadFromFile();
    // Adds the cells of a stored text: pieces without ":" and keys already
    // present are skipped.
    void SetSerizlizeData(std::string_view data);
    std::string GetSerializeData() const;

    // When dirty: stores the text and writes the stored settings to disk.
    void Save() override;
    // Empties the map; the next Save stores the empty text.
    void Reset() override;

    bool GetBool(std::string_view key, bool defaultValue) override;
    std::string GetString(std::string_view key, std::string_view defaultValue) override;
    // A cell whose text is no number reads as `defaultValue`, with a warning
    // the first time that text is read.
    float GetFloat(std::string_view key, float defaultValue) override;
    int32_t GetInt(std::string_view key, int32_t defaultValue) override;
    void SetString(std::string_view key, std::string_view value) override;
    void SetBool(std::string_view key, bool value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetInt(std::string_view key, int32_t value) override;
    // A missing cell, or one whose text is no number, counts from 0.
    void AddInt(std::string_view key, int32_t offset) override;

    void OnApplicationQuit() { Save(); }
    // The persistent "Record/" folder (created) + "dataRecord.bin"; nothing
    // reads or writes that file.
    static std::string GetLocalFilePath();

    bool isDirty() const { return m_IsMapDirty; }

private:
    const RecordCell* Find(std::string_view key) const;
    RecordCell& FindOrAdd(std::string_view key);

    // Insertion order, with an index by key.
    std::vector<RecordCell> m_DataMap;
    std::unordered_map<std::string, size_t> m_Index;
    bool m_IsMapDirty = false;
};

}  // namespace Ostra
