#pragma once
// Splits a tab-separated text into lines and cells and looks cells up by line
// number and column name. Lines end with LF (a CR right before it is dropped);
// text after the last LF forms no line. Cells are TAB-separated, unquoted and
// unescaped. The cells are views into the kept text, so a reader can neither
// be copied nor moved; it is made for one parse and thrown away.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Ostra {

class TxtReader {
public:
    struct LineData {
        std::span<const std::string_view> col;
    };

    TxtReader() = default;
    TxtReader(const TxtReader&) = delete;
    TxtReader& operator=(const TxtReader&) = delete;

    // Stores the lines from `start_line` (counted from 1; 0 or less: all) on;
    // the line numbered `colNameLine` (from 0, over all lines) gives the
    // column names. False, storing nothing, when there is no text.
    bool ParseData(std::optional<std::string> fileData, int32_t start_line, int32_t colNameLine);

    // The column-name cells; absent until that line was stored.
    const std::optional<std::vector<std::string_view>>& GetColName() const { return m_ColName; }
    // Cell count of the first stored line.
    int32_t GetCols() const { return m_ColCount; }
    int32_t GetRows() const { return static_cast<int32_t>(_lines.size()); }
    // Throws std::out_of_range outside the stored lines or the line's cells.
    std::string_view GetField(int32_t row, int32_t col) const;
    std::span<const std::string_view> GetARow(int32_t row) const {
        if (row < 0 || row >= GetRows()) NoLine(row);
        return _lines[static_cast<size_t>(row)].col;
    }
    // First column of that name; -1 for an unknown name.
    int32_t GetColIndex(std::string_view colName) const;

    // Absent for a line past the stored ones or an unknown column. A stored
    // line too short to hold the column throws std::out_of_range.
    std::optional<std::string_view> GetData(int32_t row, std::string_view colName) const;
    std::string_view ReadString(int32_t row, std::string_view colName) const;
    int32_t ReadInt(int32_t row, std::string_view colName) const;
    int64_t ReadInt64(int32_t row, std::string_view colName) const;
    float ReadFloat(int32_t row, std::string_view colName) const;
    bool ReadBool(int32_t row, std::string_view colName) const;
    // Empty for a cell the configuration rules call invalid ("", "-1",
    // "null"...); else every piece between separators, empty ones included.
    std::vector<int32_t> ReadIntArray(int32_t row, std::string_view colName, char separator) const;
    std::vector<int64_t> ReadInt64Array(int32_t row, std::string_view colName, char separator) const;
    std::vector<std::string> ReadStringArray(int32_t row, std::string_view colName, char separator) const;

    // The file's line number, from 1, of a stored line (for messages).
    int32_t FileLineOf(int32_t row) const { return row + m_FirstStoredLine + 1; }

private:
    [[noreturn]] void NoLine(int32_t row) const;

    std::string m_FileData;
    int32_t m_ColCount = 0;
    std::optional<std::vector<std::string_view>> m_ColName;
    std::vector<LineData> _lines;
    // Every stored cell, line after line; each LineData views its part.
    std::vector<std::string_view> m_Cells;
    int32_t m_FirstStoredLine = 0;
};

}  // namespace Ostra
