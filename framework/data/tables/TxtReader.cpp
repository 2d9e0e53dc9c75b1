/*
 * Finds LFs and TABs in a tab-separated text and answers rows, cells and converted values from it,
 * with a 16-byte SSE2 path where the compiler offers one. ParseView fixes where the stored lines
 * start and how many there are, and everything else relies on those numbers, so it has to run
 * first. Line and Split share one remembered position and move it forward, while Split also keeps
 * the cells of one row in a reused buffer. Named lookups go from GetData through GetColIndex to
 * GetCells, and the typed readers convert what comes back. Because const methods update this
 * shared state, two threads can't use one reader at the same time without locking.
 */
#include "framework/data/tables/TxtReader.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "framework/core/parse/Helper.h"
#include "platform/text/Text.h"

namespace Ostra {

namespace {

// Occurrences of `c` in [p, p + n).
size_t CountByte(const char* p, size_t n, char c) {
    size_t count = 0;
    size_t i = 0;
#if defined(__SSE2__)
    // A matching byte compares as 0xFF, which is -1, so subtracting the result adds 1 to that
    // byte's counter. The inner loop stops after 255 blocks (4080 bytes) because one more match
    // could wrap a counter to 0. The sum then arrives in two halves of eight counters each, at
    // most 8 * 255 = 2040, so reading 16 bits of the upper half loses nothing.
    const __m128i needle = _mm_set1_epi8(c);
    while (i + 16 <= n) {
        // Byte counters of matches (each match adds 1), summed before any
        // of them can pass 255.
        __m128i counters = _mm_setzero_si128();
        for (int k = 0; k < 255 && i + 16 <= n; ++k, i += 16) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            counters = _mm_sub_epi8(counters, _mm_cmpeq_epi8(block, needle));
        }
        const __m128i sums = _mm_sad_epu8(counters, _mm_setzero_si128());
        count += static_cast<size_t>(_mm_cvtsi128_si32(sums)) + static_cast<size_t>(_mm_extract_epi16(sums, 4));
    }
#endif
    for (; i < n; ++i) count += p[i] == c;
    return count;
}

const char* FindByte(const char* p, const char* end, char c) {
    return static_cast<const char*>(std::memchr(p, c, static_cast<size_t>(end - p)));
}

// Calls `on` with each TAB from `p` on, in order, until the first LF or
// until `on` answers false. The text must hold an LF at or after `p`.
// Answers the LF, or null when `on` stopped first.
template <class On>
const char* ScanSeparators(const char* p, const char* end, On on) {
#if defined(__SSE2__)
    const __m128i tab = _mm_set1_epi8('\t'), lf = _mm_set1_epi8('\n');
    for (; p + 16 <= end; p += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        unsigned tabs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, tab)));
        const unsigned lfs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, lf)));
        // Isolates the lowest LF bit and subtracts 1 to get a mask of the bits below it: lfs =
        // 10100 gives 00100, then 00011. Without it, TABs of the following line would be reported
        // as part of this one.
        if (lfs != 0) tabs &= (lfs & (0u - lfs)) - 1;  // the TABs before the first LF
        // Clears the lowest set bit each round, so TABs are reported from left to right.
        for (; tabs != 0; tabs &= tabs - 1)
            if (!on(p + __builtin_ctz(tabs))) return nullptr;
        if (lfs != 0) return p + __builtin_ctz(lfs);
    }
#endif
    for (; p < end; ++p) {
        if (*p == '\n') return p;
        if (*p == '\t' && !on(p)) return nullptr;
    }
    return nullptr;  // not reached for a stored line
}

}  // namespace

bool TxtReader::ParseData(std::optional<std::string> fileData, int32_t start_line, int32_t colNameLine) {
    if (!fileData) return false;
    m_FileData = std::move(*fileData);
    // The view points into the reader's own m_FileData, so the text must be in its final place
    // before it is parsed, and that string must not change afterwards.
    ParseView(m_FileData, start_line, colNameLine);
    return true;
}

void TxtReader::ParseView(std::string_view text, int32_t start_line, int32_t colNameLine,
                          std::optional<size_t> lineFeeds) {
    m_Text = text;
    m_ColName.reset();
    m_AtRow = -1;
    m_CellsRow = -1;
    m_CellCount = 0;
    m_FirstStoredLine = start_line <= 0 ? 0 : start_line - 1;

    // Skip the lines before the first stored one; text after the last LF
    // forms no line.
    const char* const begin = m_Text.data();
    const char* const end = begin + m_Text.size();
    const char* p = begin;
    for (int32_t skipped = 0; skipped < m_FirstStoredLine && p; ++skipped) {
        const char* lf = FindByte(p, end, '\n');
        p = lf ? lf + 1 : nullptr;
    }
    // When the text has too few lines to skip, the offset is the text's end, which makes the row
    // count 0.
    m_FirstOffset = p ? static_cast<size_t>(p - begin) : m_Text.size();
    // The caller's count is the whole text's: the lines from the first.
    const size_t lines = lineFeeds && m_FirstOffset == 0
                             ? *lineFeeds
                             : CountByte(begin + m_FirstOffset, m_Text.size() - m_FirstOffset, '\n');
    if (lines > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        throw std::length_error("a text of more than 2^31 lines");
    m_Rows = static_cast<int32_t>(lines);
    // Needs m_Rows and m_FirstOffset set already, since CountCells goes through Line, which checks
    // the one and starts from the other.
    m_ColCount = m_Rows > 0 ? static_cast<int32_t>(CountCells(0)) : 0;

    // Turns a line number over all lines into a stored row. With start_line 3, m_FirstStoredLine
    // is 2, so colNameLine 2 becomes row 0, while colNameLine 1 becomes -1 and leaves the names
    // absent.
    const int32_t nameRow = colNameLine - m_FirstStoredLine;
    m_NameRow = nameRow >= 0 && nameRow < m_Rows ? nameRow : -1;
    m_NamesSplit = false;
}

// The names are copied out of the cell buffer, which the next split overwrites; the views
// themselves point into the text and stay good. The separate flag also remembers an absent result.
// The first call may split the name row, which replaces the cells of whichever row was split
// before.
const std::optional<std::vector<std::string_view>>& TxtReader::GetColName() const {
    if (!m_NamesSplit) {
        m_NamesSplit = true;
        if (m_NameRow >= 0) {
            const auto names = GetARow(m_NameRow);
            m_ColName.emplace(names.begin(), names.end());
        }
    }
    return m_ColName;
}

std::string_view TxtReader::Line(int32_t row) const {
    if (row < 0 || row >= m_Rows) NoLine(row);
    const char* const begin = m_Text.data();
    const char* const end = begin + m_Text.size();
    // Positions are only followed forwards, so an earlier row restarts from the first stored line.
    // Reading rows backwards therefore rescans the text for each one.
    if (row < m_AtRow || m_AtRow < 0) {
        m_AtRow = 0;
        m_AtStart = m_FirstOffset;
        m_AtEnd = static_cast<size_t>(FindByte(begin + m_AtStart, end, '\n') - begin);
    }
    // For "a\tb\nc\n", row 0 spans offsets 0 to 3 and row 1 starts at 4 and ends at 5. The search
    // result isn't tested for null: a row below m_Rows has an LF, which holds only if a caller's
    // lineFeeds was right.
    while (m_AtRow < row) {
        ++m_AtRow;
        m_AtStart = m_AtEnd + 1;
        m_AtEnd = static_cast<size_t>(FindByte(begin + m_AtStart, end, '\n') - begin);
    }
    std::string_view line = m_Text.substr(m_AtStart, m_AtEnd - m_AtStart);
    // Only the answered view loses the CR; m_AtEnd stays on the LF, from which the next row's
    // start is computed.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

void TxtReader::Split(int32_t row, size_t limit) const {
    if (row < 0 || row >= m_Rows) NoLine(row);
    if (limit == 0) limit = 1;
    // Cells already split are reused if they were split at least this far, or if the whole line
    // fitted within the earlier limit.
    if (m_CellsRow == row && (m_CellsLimit >= limit || !m_CellsMore)) return;
    const char* const begin = m_Text.data();
    const char* const end = begin + m_Text.size();
    // The next line in order is found by the same pass that splits it.
    if (row != m_AtRow + 1 || m_AtRow < 0) Line(row);
    const size_t start = row == m_AtRow ? m_AtStart : m_AtEnd + 1;

    // Cells are written into room made ahead, grown when a line needs more.
    if (m_Cells.size() < 64) m_Cells.resize(64);
    std::string_view* out = m_Cells.data();
    size_t room = m_Cells.size();
    size_t count = 0;
    // Growing the buffer moves it, so the local pointer and size are refreshed. The buffer never
    // shrinks, so later rows reuse the room.
    const auto add = [&](const char* from, const char* to) {
        if (count == room) {
            m_Cells.resize(room * 2);
            out = m_Cells.data();
            room = m_Cells.size();
        }
        out[count++] = std::string_view(from, static_cast<size_t>(to - from));
    };
    m_CellsMore = false;
    const char* cell = begin + start;
    const char* lf = ScanSeparators(cell, end, [&](const char* tab) {
        add(cell, tab);
        cell = tab + 1;
        // Stops at the TAB that closes the last wanted cell. With limit 2, "a\tb\tc" stops at the
        // second TAB, while "a\tb" reaches the LF and counts as complete.
        return count < limit;
    });
    if (lf) {
        const char* last = lf;
        // The first test keeps an empty last cell from looking at a byte before its own start.
        if (last > cell && last[-1] == '\r') --last;
        add(cell, last);
    } else {
        m_CellsMore = true;
        // The rest of a line cut short is still searched for its LF, so the next row can start
        // from m_AtEnd + 1.
        lf = FindByte(cell, end, '\n');
    }
    m_CellCount = count;
    m_AtRow = row;
    m_AtStart = start;
    m_AtEnd = static_cast<size_t>(lf - begin);
    m_CellsRow = row;
    m_CellsLimit = limit;
}

std::span<const std::string_view> TxtReader::GetARow(int32_t row) const {
    Split(row, std::numeric_limits<size_t>::max());
    return std::span<const std::string_view>(m_Cells).first(m_CellCount);
}

std::span<const std::string_view> TxtReader::GetCells(int32_t row, size_t limit, bool& more) const {
    Split(row, limit);
    // The row may have been split further by an earlier call. If three cells are held and limit is
    // 2, the first two are answered and `more` is true.
    more = m_CellsMore || m_CellCount > limit;
    return std::span<const std::string_view>(m_Cells).first(std::min(m_CellCount, limit));
}

size_t TxtReader::CountCells(int32_t row) const {
    const std::string_view line = Line(row);
    // An empty line counts as one cell, just as Split yields one empty cell for it.
    return CountByte(line.data(), line.size(), '\t') + 1;
}

// Reports the row as counted from 0 among the stored lines, whereas GetField and GetData report
// the file's line number.
void TxtReader::NoLine(int32_t row) const {
    throw std::out_of_range(Hostrun::Text::Format("no line {0}: {1} lines stored", row, GetRows()));
}

std::string_view TxtReader::GetField(int32_t row, int32_t col) const {
    bool more = false;
    // A negative column still asks for one cell, so a bad row is reported before a bad column. The
    // message below counts the cells afresh because that split may have been cut short.
    const auto cells = GetCells(row, col < 0 ? 1 : static_cast<size_t>(col) + 1, more);
    if (col < 0 || static_cast<size_t>(col) >= cells.size())
        throw std::out_of_range(
            Hostrun::Text::Format("line {0} has {1} cells, no cell {2}", FileLineOf(row), CountCells(row), col + 1));
    return cells[static_cast<size_t>(col)];
}

int32_t TxtReader::GetColIndex(std::string_view colName) const {
    const auto& names = GetColName();
    if (!names) return -1;
    for (size_t i = 0; i < names->size(); ++i)
        if ((*names)[i] == colName) return static_cast<int32_t>(i);
    return -1;
}

// The column is looked up before the row is split, since the first name lookup may itself use the
// cell buffer. If the cell is missing, the split reached the line's end, so cells.size() in the
// message is the full count.
std::optional<std::string_view> TxtReader::GetData(int32_t row, std::string_view colName) const {
    if (row < 0 || row >= GetRows()) return std::nullopt;
    const int32_t col = GetColIndex(colName);
    if (col < 0) return std::nullopt;
    bool more = false;
    const auto cells = GetCells(row, static_cast<size_t>(col) + 1, more);
    if (static_cast<size_t>(col) >= cells.size())
        throw std::out_of_range(Hostrun::Text::Format("line {0} has {1} cells, no cell for column {2} (cell {3})",
                                                      FileLineOf(row), cells.size(), colName, col + 1));
    return cells[static_cast<size_t>(col)];
}

// An absent row or column reads the same as an empty cell; the exception for a line that is too
// short still passes through.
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
// With ';' as separator, "1;2;" gives the pieces "1", "2" and "". The last piece has no separator
// after it, so it is converted before the loop ends.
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
