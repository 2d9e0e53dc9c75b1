#include "tables/TxtReader.h"

#include <algorithm>
#include <stdexcept>

#include "parse/Helper.h"
#include "text/Text.h"

namespace Ostra {

bool TxtReader::ParseData(std::optional<std::string> fileData, int32_t start_line, int32_t colNameLine) {
    if (!fileData) return false;
    m_FileData = std::move(*fileData);
    m_ColCount = 0;
    m_ColName.reset();
    _lines.clear();
    m_Cells.clear();
    m_FirstStoredLine = start_line <= 0 ? 0 : start_line - 1;

    const std::string_view text = m_FileData;
    // One pass that only counts, so the cell array is allocated once.
    m_Cells.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), '\t') +
                                        std::count(text.begin(), text.end(), '\n')));
    // Where each stored line's cells begin in m_Cells; the spans are made at
    // the end, once m_Cells no longer moves.
    std::vector<size_t> lineStarts;
    int32_t line = 0;
    // Whole lines first, then the cells of each: both searches are memchr.
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string_view::npos; start = end + 1, ++line) {
        if (start_line > 0 && line + 1 < start_line) continue;
        const size_t lineBegin = m_Cells.size();
        std::string_view rest = text.substr(start, end - start);
        if (!rest.empty() && rest.back() == '\r') rest.remove_suffix(1);
        for (size_t tab; (tab = rest.find('\t')) != std::string_view::npos; rest.remove_prefix(tab + 1))
            m_Cells.push_back(rest.substr(0, tab));
        m_Cells.push_back(rest);
        lineStarts.push_back(lineBegin);
        const size_t count = m_Cells.size() - lineBegin;
        if (m_ColCount == 0) m_ColCount = static_cast<int32_t>(count);
        if (line == colNameLine)
            m_ColName.emplace(m_Cells.begin() + static_cast<std::ptrdiff_t>(lineBegin), m_Cells.end());
    }
    // Text after the last LF forms no line.

    _lines.reserve(lineStarts.size());
    for (size_t k = 0; k < lineStarts.size(); ++k) {
        const size_t end = k + 1 < lineStarts.size() ? lineStarts[k + 1] : m_Cells.size();
        _lines.push_back({std::span<const std::string_view>(m_Cells.data() + lineStarts[k], end - lineStarts[k])});
    }
    return true;
}

void TxtReader::NoLine(int32_t row) const {
    throw std::out_of_range(Hostrun::Text::Format("no line {0}: {1} lines stored", row, GetRows()));
}

std::string_view TxtReader::GetField(int32_t row, int32_t col) const {
    const auto cells = GetARow(row);
    if (col < 0 || static_cast<size_t>(col) >= cells.size())
        throw std::out_of_range(
            Hostrun::Text::Format("line {0} has {1} cells, no cell {2}", FileLineOf(row), cells.size(), col + 1));
    return cells[static_cast<size_t>(col)];
}

int32_t TxtReader::GetColIndex(std::string_view colName) const {
    if (!m_ColName) return -1;
    for (size_t i = 0; i < m_ColName->size(); ++i)
        if ((*m_ColName)[i] == colName) return static_cast<int32_t>(i);
    return -1;
}

std::optional<std::string_view> TxtReader::GetData(int32_t row, std::string_view colName) const {
    if (row < 0 || row >= GetRows()) return std::nullopt;
    const int32_t col = GetColIndex(colName);
    if (col < 0) return std::nullopt;
    const auto cells = _lines[static_cast<size_t>(row)].col;
    if (static_cast<size_t>(col) >= cells.size())
        throw std::out_of_range(Hostrun::Text::Format("line {0} has {1} cells, no cell for column {2} (cell {3})",
                                                      FileLineOf(row), cells.size(), colName, col + 1));
    return cells[static_cast<size_t>(col)];
}

std::string_view TxtReader::ReadString(int32_t row, std::string_view colName) const {
    return GetData(row, colName).value_or(std::string_view());
}

int32_t TxtReader::ReadInt(int32_t row, std::string_view colName) const {
    const auto cell = GetData(row, colName);
    return cell ? Helper::String2Int(*cell) : 0;
}

int64_t TxtReader::ReadInt64(int32_t row, std::string_view colName) const {
    const auto cell = GetData(row, colName);
    return cell ? Helper::String2Int64(*cell) : 0;
}

float TxtReader::ReadFloat(int32_t row, std::string_view colName) const {
    const auto cell = GetData(row, colName);
    return cell ? Helper::String2Float(*cell) : 0.0f;
}

bool TxtReader::ReadBool(int32_t row, std::string_view colName) const {
    const auto cell = GetData(row, colName);
    return cell ? Helper::String2Bool(*cell) : false;
}

namespace {
template <class T, class Convert>
std::vector<T> SplitCell(const std::optional<std::string_view>& cell, char separator, Convert convert) {
    std::vector<T> out;
    if (!cell || !Helper::IsConfigStringValid(*cell)) return out;
    std::string_view rest = *cell;
    for (;;) {
        const size_t at = rest.find(separator);
        out.push_back(convert(rest.substr(0, at)));
        if (at == std::string_view::npos) break;
        rest.remove_prefix(at + 1);
    }
    return out;
}
}  // namespace

std::vector<int32_t> TxtReader::ReadIntArray(int32_t row, std::string_view colName, char separator) const {
    return SplitCell<int32_t>(GetData(row, colName), separator, Helper::String2Int);
}

std::vector<int64_t> TxtReader::ReadInt64Array(int32_t row, std::string_view colName, char separator) const {
    return SplitCell<int64_t>(GetData(row, colName), separator, Helper::String2Int64);
}

std::vector<std::string> TxtReader::ReadStringArray(int32_t row, std::string_view colName, char separator) const {
    return SplitCell<std::string>(GetData(row, colName), separator,
                                  [](std::string_view piece) { return std::string(piece); });
}

}  // namespace Ostra
