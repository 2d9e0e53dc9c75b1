#pragma once
// The cursor through which a table's row classes read its file: decodes the
// bytes as UTF-8, reads the three header lines (free header, type words,
// column names) and hands out the data cells row by row, column by column.
//
// Errors (no data, a header without its name line, a row too short for the
// column being read) throw TableReadError naming the file, the line and the
// column; the table loader catches it per table. A cell that does not convert
// reads as 0 or false, as the cell parsers give it, with a warning that names
// the place.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "math/Math.h"
#include "tables/TxtReader.h"

namespace Ostra {

// A table file's bytes; absent when the file could not be read.
using TableBytes = std::optional<std::vector<uint8_t>>;

class TableReadError : public std::runtime_error {
public:
    // Captures the stack of the throwing code.
    explicit TableReadError(const std::string& what);
    const std::string& stack() const { return m_Stack; }

private:
    std::string m_Stack;
};

class DataStreamReader {
public:
    enum class FieldType : int32_t { Unkown = 0, Int = 1, Float = 2, String = 3, Vector2 = 4, Vector3 = 5, Bool = 6 };
    static constexpr int32_t FILETYPE_ROW = 1;
    static constexpr int32_t FIELDNAME_ROW = 2;
    static constexpr int32_t SCHEME_ROW_LEN = 3;

    // Column name -> field number of a row class.
    using FieldSourceMap = std::map<std::string, int32_t, std::less<>>;

    // Absent bytes give a reader without text, whose every use throws.
    // `sourceName` (the file's path) only goes into messages.
    explicit DataStreamReader(const TableBytes& bytes, std::string sourceName = {});
    DataStreamReader(std::span<const uint8_t> bytes, std::string sourceName = {});

    void PreReadFieldType();
    // Stored lines minus the header; zero or less means no data rows.
    int32_t GetRowCount() const;
    const std::vector<std::string_view>& GetSchemeName() const { return m_SchemeNames; }
    const std::vector<FieldType>& fieldTypes() const { return m_FieldTypes; }
    FieldType NextFiledType() const;
    void SkipSchemeName() { m_CurRow += SCHEME_ROW_LEN; }

    // Per column position: the field number of its name, or -1.
    std::vector<int32_t> GetFieldIndex(const FieldSourceMap& fieldSourceMap) const;
    // Warns about columns the map lacks, reports as errors map names no
    // column carries. Changes nothing.
    void CheckFieldMatch(const FieldSourceMap& fieldSourceMap, std::string_view tableName) const;

    // The cursor's column position while the row has columns left; at the end
    // of the row moves to the next row and answers -1.
    int32_t MoreFieldOnRow() {
        if (m_CurCol < m_Col) return m_CurCol;
        ++m_CurRow;
        m_CurCol = 0;
        return -1;
    }
    void SkipField() { ++m_CurCol; }

    // Each reads the cursor's cell and moves one column right. The view lives
    // as long as the reader.
    std::string_view ReadString() { return Next(); }
    int32_t ReadInt();
    float ReadFloat();
    bool ReadBool();
    Hostrun::Vec2 ReadVector2();
    Hostrun::Vec3 ReadVector3();

    const std::string& sourceName() const { return m_SourceName; }

private:
    void Init(std::span<const uint8_t> bytes);
    std::string_view Next();
    std::string_view Cell(int32_t row, int32_t position) const;
    void WarnBadCell(std::string_view kind, std::string_view cell, std::string_view readAs) const;
    [[noreturn]] void Fail(const std::string& what) const;

    std::unique_ptr<TxtReader> m_TxtReader;
    std::vector<std::string_view> m_SchemeNames;
    int32_t m_Col = 0;
    int32_t m_CurRow = 0;
    int32_t m_CurCol = 0;
    std::vector<FieldType> m_FieldTypes;
    // Per column position, the column its name finds (the first of that
    // name): the name search done once instead of at every cell.
    std::vector<int32_t> m_NameColumn;
    std::string m_SourceName;
};

// UTF-8 as a whole; each invalid sequence becomes U+FFFD.
std::string DecodeUtf8(std::span<const uint8_t> bytes);

}  // namespace Ostra
