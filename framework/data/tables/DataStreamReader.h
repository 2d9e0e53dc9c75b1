#pragma once
// The cursor through which a table's row classes read its file: decodes the
// bytes as UTF-8, reads the three header lines (free header, type words,
// column names) and hands out the data cells row by row, column by column.
//
// The cells are views into the file's bytes: a reader made from a caller's
// bytes borrows them (they must outlive it), one made from bytes given over
// keeps them. Only bytes that are not valid UTF-8 are copied, once, to be
// mended. Rows are split as the cursor reaches them, so reading a table needs
// little more memory than its bytes. A file above MAX_TABLE_BYTES, or with
// header lines of more than MAX_TABLE_COLUMNS cells, is refused.
//
// Errors (no data, a header without its name line, a row too short for the
// column being read) throw TableReadError naming the file, the line and the
// column; the table loader catches it per table. A cell that does not convert
// reads as 0 or false, as the cell parsers give it, with a warning that names
// the place.
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math/Math.h"
#include "framework/data/tables/TxtReader.h"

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

// A fault in a cell that its row class finds once the row is read (a value
// it derives from the cell, out of bounds). Thrown from the row's Reset, it
// leaves the table's read as a TableReadError that names the file, the line
// and the column before `what`.
class TableCellError : public TableReadError {
public:
    TableCellError(std::string column, const std::string& what)
        : TableReadError(what), m_Column(std::move(column)) {}
    const std::string& column() const { return m_Column; }

private:
    std::string m_Column;
};

// The common cells, read without the general parsers, which give the same
// values for them.
namespace TableCells {
// Eight ASCII digits, the first the most significant, as one number; false
// when any byte is not a digit.
inline bool EightDigits(uint64_t w, uint32_t& out) {
    if (((w & 0xF0F0F0F0F0F0F0F0u) | (((w + 0x0606060606060606u) & 0xF0F0F0F0F0F0F0F0u) >> 4)) !=
        0x3333333333333333u)
        return false;
    w -= 0x3030303030303030u;
    w = w * 10 + (w >> 8);
    w = (((w & 0x000000FF000000FFu) * 0x000F424000000064u) + (((w >> 16) & 0x000000FF000000FFu) * 0x0000271000000001u)) >>
        32;
    out = static_cast<uint32_t>(w);
    return true;
}

// Up to nine digits with an optional '-'. `readable` is where the bytes that
// may be read end: up to eight digits are read at once when the eight bytes
// from the first digit are readable.
inline bool PlainInt(std::string_view s, const char* readable, int32_t& out) {
    const bool negative = !s.empty() && s[0] == '-';
    if (negative) s.remove_prefix(1);
    if (s.empty() || s.size() > 9) return false;
    int32_t v = 0;
    if (s.size() <= 8 && readable - s.data() >= 8) {
        uint64_t w;
        std::memcpy(&w, s.data(), 8);
        // The digits moved to the top bytes, '0's shifted in below them.
        const unsigned shift = static_cast<unsigned>(8 - s.size()) * 8;
        if (shift != 0) w = (w << shift) | (0x3030303030303030u >> (64 - shift));
        uint32_t digits;
        if (!EightDigits(w, digits)) return false;
        v = static_cast<int32_t>(digits);
    } else {
        for (char c : s) {
            const unsigned d = static_cast<unsigned>(c - '0');
            if (d > 9) return false;
            v = v * 10 + static_cast<int32_t>(d);
        }
    }
    out = negative ? -v : v;
    return true;
}

// Digits with an optional '-' and an optional point between digits, whose
// digits make at most 2^24 with at most 10 after the point. The digits and
// the power of ten are then exact floats, so one division gives the
// correctly rounded value.
inline bool PlainFloat(std::string_view s, float& out) {
    static constexpr float kPow10[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
    const char* p = s.data();
    const char* const end = p + s.size();
    const bool negative = p != end && *p == '-';
    if (negative) ++p;
    if (end - p > 19) return false;  // the digits then fit 64 bits
    const char* const first = p;
    uint64_t digits = 0;
    for (; p != end && static_cast<unsigned>(*p - '0') <= 9; ++p) digits = digits * 10 + static_cast<unsigned>(*p - '0');
    if (p == first) return false;
    ptrdiff_t fraction = 0;
    if (p != end) {
        if (*p != '.') return false;
        const char* const point = ++p;
        for (; p != end && static_cast<unsigned>(*p - '0') <= 9; ++p)
            digits = digits * 10 + static_cast<unsigned>(*p - '0');
        fraction = p - point;
        if (p != end || fraction == 0 || fraction > 10) return false;
    }
    if (digits > (uint64_t{1} << 24)) return false;
    const float v = static_cast<float>(digits) / kPow10[fraction];
    out = negative ? -v : v;
    return true;
}

// The same for one to eight characters after the sign whose eight bytes from
// the first are readable, read as one word instead of a branch per digit:
// the point is taken out and the digits left read at once.
inline bool PlainFloat(std::string_view s, const char* readable, float& out) {
    static constexpr float kPow10[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f};
    const bool negative = !s.empty() && s[0] == '-';
    const std::string_view d = s.substr(negative ? 1 : 0);
    if (d.size() - 1 >= 8 || readable - d.data() < 8) return PlainFloat(s, out);
    uint64_t w;
    std::memcpy(&w, d.data(), 8);
    // The characters moved to the top bytes, '0's shifted in below them.
    const unsigned shift = static_cast<unsigned>(8 - d.size()) * 8;
    w = (w << shift) | (0x3030303030303030u & ((uint64_t{1} << shift) - 1));
    const uint64_t x = w ^ 0x2E2E2E2E2E2E2E2Eu;  // zero bytes where the points are
    const uint64_t points = (x - 0x0101010101010101u) & ~x & 0x8080808080808080u;
    unsigned fraction = 0;
    if (points != 0) {
        // The first point, which needs a digit on each side; the bytes
        // before it move up over it.
        const unsigned at = static_cast<unsigned>(__builtin_ctzll(points)) / 8;
        if (at <= 8 - d.size() || at == 7) return PlainFloat(s, out);
        fraction = 7 - at;
        const uint64_t below = (uint64_t{1} << (8 * at)) - 1;
        w = (w & ~((below << 8) | 0xFF)) | ((w & below) << 8) | 0x30;
    }
    uint32_t digits;
    if (!EightDigits(w, digits) || digits > (uint32_t{1} << 24)) return PlainFloat(s, out);
    const float v = static_cast<float>(digits) / kPow10[fraction];
    out = negative ? -v : v;
    return true;
}
}  // namespace TableCells

class DataStreamReader {
public:
    enum class FieldType : int32_t { Unkown = 0, Int = 1, Float = 2, String = 3, Vector2 = 4, Vector3 = 5, Bool = 6 };
    static constexpr int32_t FILETYPE_ROW = 1;
    static constexpr int32_t FIELDNAME_ROW = 2;
    static constexpr int32_t SCHEME_ROW_LEN = 3;
    static constexpr size_t MAX_TABLE_BYTES = size_t{64} << 20;
    static constexpr size_t MAX_TABLE_COLUMNS = 65536;

    // Column name -> field number of a row class.
    using FieldSourceMap = std::map<std::string, int32_t, std::less<>>;

    // Absent bytes give a reader without text, whose every use throws.
    // `sourceName` (the file's path) only goes into messages.
    explicit DataStreamReader(const TableBytes& bytes, std::string sourceName = {});
    explicit DataStreamReader(TableBytes&& bytes, std::string sourceName = {});
    DataStreamReader(std::span<const uint8_t> bytes, std::string sourceName = {});
    DataStreamReader(const DataStreamReader&) = delete;
    DataStreamReader& operator=(const DataStreamReader&) = delete;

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
    // Throws the TableReadError of a fault in the column named `column` of
    // the row read last.
    [[noreturn]] void FailInLastRow(std::string_view column, std::string_view what) const;

    // Each reads the cursor's cell and moves one column right. The view lives
    // as long as the bytes.
    std::string_view ReadString() { return Next(); }
    int32_t ReadInt() { return IntCell(Next()); }
    float ReadFloat() { return FloatCell(Next()); }
    bool ReadBool() { return BoolCell(Next()); }
    // Reads the rest of the cursor's row in one walk: calls on(position,
    // cell) for each column position left, in order, then moves to the next
    // row like MoreFieldOnRow. The cell parsers below read what `on` is given,
    // as the Read calls would. Answers false, reading nothing, when the row is
    // missing or too short for a column: cell by cell reads then give the
    // error. The walk keeps the cursor in registers, where cell reads that
    // store into a row must reload it at every cell.
    template <class On>
    bool ReadRowCells(On&& on) {
        if (!SplitCursorRow()) return false;
        WalkRow(on);
        ++m_CurRow;
        m_CurCol = 0;
        return true;
    }

    // The cells of a row split by its bounds: cell k runs from bounds[k] + 1
    // to bounds[k + 1]. Valid until the cursor's next row is split.
    struct SplitCells {
        const char* text;
        const uint32_t* bounds;
        std::string_view operator[](size_t k) const {
            const uint32_t from = bounds[k] + 1;
            return {text + from, bounds[k + 1] - from};
        }
    };
    // The column a position reads (the first of its name).
    int32_t CellOfPosition(int32_t position) const { return m_NameColumn[static_cast<size_t>(position)]; }
    // Reads the cursor's whole row in two steps: `batch(cells)` converts
    // the cells it wants in any order, writing nothing outside the row, and
    // answers false when a cell needs the general parsers; the row is then
    // walked again in order through `on`, as ReadRowCells does, so warnings
    // come in column order. False, reading nothing, as for ReadRowCells, or
    // when the cursor is not at the row's first column.
    template <class Batch, class On>
    bool ReadRowBatch(Batch&& batch, On&& on) {
        if (m_CurCol != 0 || !SplitCursorRow()) return false;
        if (!batch(SplitCells{m_Text, m_Bounds.data()})) WalkRow(on);
        ++m_CurRow;
        m_CurCol = 0;
        return true;
    }
    // The quick conversions of IntCell, FloatCell and BoolCell alone: false
    // where those would fall back to the general parsers.
    // Cells of this reader's text only.
    bool PlainIntCell(std::string_view cell, int32_t& v) const { return TableCells::PlainInt(cell, m_TextEnd, v); }
    bool PlainFloatCell(std::string_view cell, float& v) const { return TableCells::PlainFloat(cell, m_TextEnd, v); }
    // out = cell, the room out has kept. A short cell is copied as the
    // fifteen bytes from its start, then cut to its size: one size of copy
    // for every short cell instead of a branch on its size (text cells are
    // mostly short and of every size).
    void CopyCell(std::string& out, std::string_view cell) const {
        constexpr size_t kShort = 15;
        out.clear();
        if (cell.size() <= kShort && out.capacity() >= kShort && m_TextEnd - cell.data() >= ptrdiff_t{kShort}) {
            out.append(cell.data(), kShort);
            out.erase(cell.size());
        } else {
            out.append(cell.data(), cell.size());
        }
    }
    static bool PlainBoolCell(std::string_view cell, bool& v) {
        // Without a branch on the digit, which is as often 0 as 1. The byte
        // at an empty cell is its separator, inside the text.
        const unsigned digit = static_cast<unsigned char>(*cell.data()) - unsigned{'0'};
        const bool one = cell.size() == 1;
        v = one & (digit == 1);
        return one & (digit <= 1);
    }
    int32_t IntCell(std::string_view cell) const {
        int32_t v;
        return TableCells::PlainInt(cell, m_TextEnd, v) ? v : ReadIntSlow(cell);
    }
    float FloatCell(std::string_view cell) const {
        float v;
        return TableCells::PlainFloat(cell, m_TextEnd, v) ? v : ReadFloatSlow(cell);
    }
    bool BoolCell(std::string_view cell) const {
        if (cell.size() == 1 && (cell[0] == '0' || cell[0] == '1')) return cell[0] == '1';
        return ReadBoolSlow(cell);
    }
    Hostrun::Vec2 ReadVector2();
    Hostrun::Vec3 ReadVector3();

    const std::string& sourceName() const { return m_SourceName; }

private:
    void Init(std::span<const uint8_t> bytes);
    std::string_view Next() {
        // The cursor's row is split and holds the column: the common case.
        if (m_CurRow == m_RowAt && static_cast<uint32_t>(m_CurCol) < static_cast<uint32_t>(m_Col)) {
            const size_t col = static_cast<size_t>(m_NameColumn[static_cast<size_t>(m_CurCol)]);
            if (col < m_Row.size()) {
                ++m_CurCol;
                return m_Row[col];
            }
        }
        return NextSlow();
    }
    std::string_view NextSlow();
    // Splits the cursor's row into m_Bounds; false when it is missing or
    // short.
    bool SplitCursorRow();
    // Calls on(position, cell) for the cursor's split row from the cursor's
    // column on; the cursor then stands past the last column.
    template <class On>
    void WalkRow(On& on) {
        const SplitCells cells{m_Text, m_Bounds.data()};
        const int32_t* const columns = m_NameColumn.data();
        const int32_t count = m_Col;
        for (int32_t c = m_CurCol; c < count; ++c) {
            m_CurCol = c + 1;  // where a bad cell's warning looks
            on(c, cells[static_cast<size_t>(columns[c])]);
        }
    }
    // The general cell parsers, which warn about a cell they read as 0.
    int32_t ReadIntSlow(std::string_view cell) const;
    float ReadFloatSlow(std::string_view cell) const;
    bool ReadBoolSlow(std::string_view cell) const;
    std::string_view Cell(int32_t row, int32_t position);
    std::span<const std::string_view> RowCells(int32_t row);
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
    TableBytes m_OwnedBytes;    // bytes given over to the reader
    const char* m_TextEnd = nullptr;
    std::string m_DecodedText;  // the text mended, when the bytes were not valid UTF-8
    // The cells of the row last reached, up to the last column any position
    // reads.
    size_t m_CellLimit = 1;
    int32_t m_RowAt = -1;
    std::span<const std::string_view> m_Row;
    // The rows split whole, in order, for ReadRowCells and ReadRowBatch:
    // where the next row starts, and the bounds of the last one split.
    const char* m_Text = nullptr;
    int32_t m_NextRow = -1;
    uint32_t m_NextStart = 0;
    std::vector<uint32_t> m_Bounds;
};

// UTF-8 as a whole; each invalid sequence becomes U+FFFD.
std::string DecodeUtf8(std::span<const uint8_t> bytes);

}  // namespace Ostra
