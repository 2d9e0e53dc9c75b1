#pragma once
// Splits a tab-separated text into lines and cells and looks cells up by line
// number and column name. Lines end with LF (a CR right before it is dropped);
// text after the last LF forms no line. Cells are TAB-separated, unquoted and
// unescaped.
//
// Cells are views into the text, which the reader keeps (ParseData) or
// borrows (ParseView: the caller keeps it alive). Lines are split when they
// are looked at, one at a time: the cells of a line answered by GetARow or
// GetCells stay valid until another line is looked at, so the memory a parse
// needs does not grow with the number of cells. Walking the lines in order
// costs one pass over the text. A reader is made for one parse and thrown
// away; it can neither be copied nor moved.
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
    // The same over a text the caller keeps alive as long as the reader.
    // `lineFeeds`, when given, is the text's number of LFs, which the caller
    // has counted already.
    void ParseView(std::string_view text, int32_t start_line, int32_t colNameLine,
                   std::optional<size_t> lineFeeds = std::nullopt);

    // The column-name cells; absent when that line is not stored. Split on
    // the first call.
    const std::optional<std::vector<std::string_view>>& GetColName() const;
    // Cell count of the first stored line.
    int32_t GetCols() const { return m_ColCount; }
    int32_t GetRows() const { return m_Rows; }
    // Throws std::out_of_range outside the stored lines or the line's cells.
    std::string_view GetField(int32_t row, int32_t col) const;
    // Every cell of a stored line (std::out_of_range outside them).
    std::span<const std::string_view> GetARow(int32_t row) const;
    // The first cells of a stored line, at most `limit`; `more` tells whether
    // the line has further cells. Lines not cut short by the limit answer
    // all their cells.
    std::span<const std::string_view> GetCells(int32_t row, size_t limit, bool& more) const;
    // A stored line's text, without its LF and a CR before it
    // (std::out_of_range outside the stored lines).
    std::string_view GetLine(int32_t row) const { return Line(row); }
    // The number of cells of a stored line, counted without splitting it.
    size_t CountCells(int32_t row) const;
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
    // The text of a stored line, without its LF and a CR before it.
    std::string_view Line(int32_t row) const;
    void Split(int32_t row, size_t limit) const;

    std::string m_FileData;
    std::string_view m_Text;
    int32_t m_ColCount = 0;
    mutable std::optional<std::vector<std::string_view>> m_ColName;
    int32_t m_NameRow = -1;  // the stored line of the column names, if any
    mutable bool m_NamesSplit = false;
    int32_t m_Rows = 0;
    int32_t m_FirstStoredLine = 0;
    size_t m_FirstOffset = 0;  // where the first stored line starts

    // The line last found: lines are found by walking on from it.
    mutable int32_t m_AtRow = -1;
    mutable size_t m_AtStart = 0;
    mutable size_t m_AtEnd = 0;  // its LF
    // The cells of the line last split, and how far it was split.
    mutable std::vector<std::string_view> m_Cells;  // room; the first m_CellCount are the cells
    mutable size_t m_CellCount = 0;
    mutable int32_t m_CellsRow = -1;
    mutable size_t m_CellsLimit = 0;
    mutable bool m_CellsMore = false;
};

}  // namespace Ostra
