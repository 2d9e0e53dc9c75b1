#include "framework/data/tables/DataStreamReader.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <boost/stacktrace.hpp>

#include "framework/core/parse/Helper.h"
#include "framework/core/log/Log.h"
#include "platform/text/Text.h"

namespace Ostra {

namespace {

// Bit i of `tabs` (`lfs`) tells whether p[i] is a TAB (an LF), for the `n`
// bytes from p, at most 64.
void SeparatorMasks(const char* p, size_t n, uint64_t& tabs, uint64_t& lfs) {
    tabs = lfs = 0;
#if defined(__SSE2__)
    if (n == 64) {
        const __m128i tab = _mm_set1_epi8('\t'), lf = _mm_set1_epi8('\n');
        for (unsigned k = 0; k < 4; ++k) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
            tabs |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, tab)))} << (16 * k);
            lfs |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, lf)))} << (16 * k);
        }
        return;
    }
#endif
    for (size_t i = 0; i < n; ++i) {
        tabs |= uint64_t{p[i] == '\t'} << i;
        lfs |= uint64_t{p[i] == '\n'} << i;
    }
}

// Bits set in m, without the library call that std::popcount makes where
// the processor's own instruction may not be used.
unsigned CountBits(uint64_t m) {
    m -= (m >> 1) & 0x5555555555555555u;
    m = (m & 0x3333333333333333u) + ((m >> 2) & 0x3333333333333333u);
    m = (m + (m >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    return static_cast<unsigned>((m * 0x0101010101010101u) >> 56);
}

// Splits the stored line that starts at `start` (an LF ends it within the
// `size` bytes of `text`) by the rules of TxtReader: bounds[0] = start - 1,
// bounds[k] the end of cell k - 1, the last cell without a CR right before
// the LF. Stops splitting past `limit` cells: answers the number split, at
// least `limit` when the line has that many, and at most limit + 63;
// `bounds` needs room for limit + 80. `next` becomes where the next line
// starts.
size_t SplitLine(const char* text, size_t size, uint32_t start, size_t limit, uint32_t* bounds, uint32_t& next) {
    bounds[0] = start - 1;
    size_t n = 0;  // the cells a TAB ended
    for (size_t at = start;; at += 64) {
        uint64_t tabs, lfs;
        SeparatorMasks(text + at, std::min<size_t>(64, size - at), tabs, lfs);
        const uint64_t firstLf = lfs & (0 - lfs);
        if (firstLf != 0) tabs &= firstLf - 1;
        const size_t count = CountBits(tabs);
        uint32_t* const out = bounds + n + 1;
        const auto base = static_cast<uint32_t>(at);
        // Sixteen stores whatever the count: a loop that stopped at the count
        // would mispredict its end at nearly every block.
        for (size_t i = 0; i < 16; ++i) {
            out[i] = base + static_cast<uint32_t>(__builtin_ctzll(tabs | uint64_t{1} << 63));
            tabs &= tabs - 1;
        }
        for (size_t i = 16; i < count; ++i) {
            out[i] = base + static_cast<uint32_t>(__builtin_ctzll(tabs));
            tabs &= tabs - 1;
        }
        n += count;
        if (firstLf != 0) {
            uint32_t lf = base + static_cast<uint32_t>(__builtin_ctzll(firstLf));
            next = lf + 1;
            if (lf > bounds[n] + 1 && text[lf - 1] == '\r') --lf;
            bounds[n + 1] = lf;
            return n + 1;
        }
        if (n >= limit) {
            // Enough cells; the LF is past this block (the last block of the
            // text holds it, so this one was a full 64 bytes).
            const void* lf = std::memchr(text + at + 64, '\n', size - at - 64);
            next = static_cast<uint32_t>(static_cast<const char*>(lf) - text) + 1;
            return n;
        }
    }
}

}  // namespace

TableReadError::TableReadError(const std::string& what)
    : std::runtime_error(what), m_Stack(boost::stacktrace::to_string(boost::stacktrace::stacktrace())) {}

std::string DecodeUtf8(std::span<const uint8_t> bytes) {
    return Hostrun::Text::ToValidUtf8({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

DataStreamReader::DataStreamReader(const TableBytes& bytes, std::string sourceName)
    : m_SourceName(std::move(sourceName)) {
    if (bytes) Init(*bytes);
}

DataStreamReader::DataStreamReader(TableBytes&& bytes, std::string sourceName)
    : m_SourceName(std::move(sourceName)), m_OwnedBytes(std::move(bytes)) {
    if (m_OwnedBytes) Init(*m_OwnedBytes);
}

DataStreamReader::DataStreamReader(std::span<const uint8_t> bytes, std::string sourceName)
    : m_SourceName(std::move(sourceName)) {
    Init(bytes);
}

void DataStreamReader::Init(std::span<const uint8_t> bytes) {
    if (bytes.size() > MAX_TABLE_BYTES)
        Fail(Hostrun::Text::Format("{0} bytes, more than the {1} a table file may have", bytes.size(),
                                   MAX_TABLE_BYTES));
    m_TxtReader = std::make_unique<TxtReader>();
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // The check counts the lines as it goes: one pass over valid text.
    size_t lineFeeds = 0;
    std::optional<size_t> lines;
    if (Hostrun::Text::IsValidUtf8(text, lineFeeds)) {
        lines = lineFeeds;
    } else {
        m_DecodedText = DecodeUtf8(bytes);
        text = m_DecodedText;
    }
    m_TxtReader->ParseView(text, 0, FIELDNAME_ROW, lines);
    m_Text = text.data();
    m_TextEnd = text.data() + text.size();
    m_CurRow = SCHEME_ROW_LEN;
    m_CurCol = 0;
    if (m_TxtReader->GetRows() == 0) return;  // no complete line: an empty table
    if (m_TxtReader->GetRows() <= FIELDNAME_ROW)
        Fail(Hostrun::Text::Format("the header has {0} of its 3 lines; line 3 (column names) is missing",
                                   m_TxtReader->GetRows()));
    // Checked before anything is kept per column.
    for (int32_t line = 0; line <= FIELDNAME_ROW; ++line) {
        const size_t cells = line == 0 ? static_cast<size_t>(m_TxtReader->GetCols()) : m_TxtReader->CountCells(line);
        if (cells > MAX_TABLE_COLUMNS)
            Fail(Hostrun::Text::Format("line {0} has {1} cells, more than the {2} a table may have", line + 1, cells,
                                       MAX_TABLE_COLUMNS));
    }
    m_SchemeNames = *m_TxtReader->GetColName();
    m_Col = m_TxtReader->GetCols();
    PreReadFieldType();
}

void DataStreamReader::PreReadFieldType() {
    bool more = false;
    const auto types = m_TxtReader->GetCells(FILETYPE_ROW, std::max<size_t>(m_SchemeNames.size(), 1), more);
    m_FieldTypes.assign(static_cast<size_t>(m_Col), FieldType::Unkown);
    m_NameColumn.assign(static_cast<size_t>(m_Col), -1);
    // The first column of each name, found once for all positions.
    std::unordered_map<std::string_view, int32_t> firstOfName;
    for (size_t k = 0; k < m_SchemeNames.size(); ++k) firstOfName.try_emplace(m_SchemeNames[k], static_cast<int32_t>(k));
    m_CellLimit = 1;
    for (int32_t i = 0; i < m_Col; ++i) {
        if (static_cast<size_t>(i) >= m_SchemeNames.size())
            Fail(Hostrun::Text::Format("line 3 has {0} column names, line 1 has {1} columns", m_SchemeNames.size(),
                                       m_Col));
        const std::string_view name = m_SchemeNames[static_cast<size_t>(i)];
        const int32_t col = firstOfName.at(name);
        if (static_cast<size_t>(col) >= types.size())
            Fail(Hostrun::Text::Format("line 2 has {0} type words, no type for column {1} (cell {2})", types.size(),
                                       name, col + 1));
        const std::string_view word = types[static_cast<size_t>(col)];
        FieldType type = FieldType::Unkown;
        if (word == "bool") type = FieldType::Bool;
        else if (word == "int") type = FieldType::Int;
        else if (word == "float") type = FieldType::Float;
        else if (word == "string") type = FieldType::String;
        m_FieldTypes[static_cast<size_t>(i)] = type;
        m_NameColumn[static_cast<size_t>(i)] = col;
        m_CellLimit = std::max(m_CellLimit, static_cast<size_t>(col) + 1);
    }
    m_RowAt = -1;  // the type line took the reader's split line
}

int32_t DataStreamReader::GetRowCount() const {
    if (!m_TxtReader) Fail("no data");
    return m_TxtReader->GetRows() - SCHEME_ROW_LEN;
}

DataStreamReader::FieldType DataStreamReader::NextFiledType() const {
    if (m_CurCol < 0 || m_CurCol >= static_cast<int32_t>(m_FieldTypes.size()))
        Fail(Hostrun::Text::Format("no column {0}: the table has {1}", m_CurCol + 1, m_FieldTypes.size()));
    return m_FieldTypes[static_cast<size_t>(m_CurCol)];
}

std::vector<int32_t> DataStreamReader::GetFieldIndex(const FieldSourceMap& fieldSourceMap) const {
    if (!m_TxtReader) Fail("no data");
    std::vector<int32_t> index(static_cast<size_t>(m_Col), -1);
    for (int32_t i = 0; i < m_Col; ++i) {
        auto it = fieldSourceMap.find(m_SchemeNames[static_cast<size_t>(i)]);
        if (it != fieldSourceMap.end()) index[static_cast<size_t>(i)] = it->second;
    }
    return index;
}

void DataStreamReader::CheckFieldMatch(const FieldSourceMap& fieldSourceMap, std::string_view tableName) const {
    const auto columns = std::span(m_SchemeNames).first(std::min(m_SchemeNames.size(), static_cast<size_t>(m_Col)));
    for (std::string_view name : columns)
        if (!fieldSourceMap.contains(name)) Log::w("Found a new Field :{0} In {1}", name, tableName);
    // In field order, so the messages come in the row class's order.
    std::vector<std::pair<int32_t, std::string_view>> fields;
    for (const auto& [name, number] : fieldSourceMap) fields.emplace_back(number, name);
    std::sort(fields.begin(), fields.end());
    for (const auto& [number, name] : fields)
        if (std::find(columns.begin(), columns.end(), name) == columns.end())
            Log::e("Field :{0}  removed In {1}", name, tableName);
}

std::span<const std::string_view> DataStreamReader::RowCells(int32_t row) {
    if (row != m_RowAt) {
        bool more = false;
        m_Row = m_TxtReader->GetCells(row, m_CellLimit, more);
        m_RowAt = row;
    }
    return m_Row;
}

std::string_view DataStreamReader::Cell(int32_t row, int32_t position) {
    if (!m_TxtReader) Fail("no data");
    if (row < 0 || row >= m_TxtReader->GetRows()) return {};
    if (position < 0 || position >= m_Col)
        Fail(Hostrun::Text::Format("line {0}: no column {1}, the table has {2}", row + 1, position + 1, m_Col));
    const int32_t col = m_NameColumn[static_cast<size_t>(position)];
    // A row shorter than the limit is split whole, so its size is its count.
    const auto cells = RowCells(row);
    if (static_cast<size_t>(col) >= cells.size())
        Fail(Hostrun::Text::Format("line {0} has {1} cells, no cell for column {2} (cell {3})", row + 1,
                                   cells.size(), m_SchemeNames[static_cast<size_t>(position)], col + 1));
    return cells[static_cast<size_t>(col)];
}

bool DataStreamReader::SplitCursorRow() {
    if (!m_TxtReader || m_CurRow < 0 || m_CurRow >= m_TxtReader->GetRows() || m_CurCol < 0) return false;
    if (m_CurRow != m_NextRow)
        m_NextStart = static_cast<uint32_t>(m_TxtReader->GetLine(m_CurRow).data() - m_Text);
    if (m_Bounds.size() < m_CellLimit + 80) m_Bounds.resize(m_CellLimit + 80);
    const size_t cells = SplitLine(m_Text, static_cast<size_t>(m_TextEnd - m_Text), m_NextStart, m_CellLimit,
                                   m_Bounds.data(), m_NextStart);
    m_NextRow = m_CurRow + 1;
    return cells >= m_CellLimit;
}

std::string_view DataStreamReader::NextSlow() {
    const std::string_view cell = Cell(m_CurRow, m_CurCol);
    ++m_CurCol;
    return cell;
}

void DataStreamReader::WarnBadCell(std::string_view kind, std::string_view cell, std::string_view readAs) const {
    // Next() has moved on: the cell was in the column left of the cursor.
    const int32_t position = m_CurCol - 1;
    Log::w("Bad {0} cell \"{1}\" read as {2} in {3} line {4} column {5}", kind, cell, readAs, m_SourceName,
           m_CurRow + 1, m_SchemeNames[static_cast<size_t>(position)]);
}

int32_t DataStreamReader::ReadIntSlow(std::string_view cell) const {
    int32_t v = Helper::String2Int(cell);
    int32_t check;
    if (v == 0 && !Hostrun::Text::Trim(cell).empty() && !Hostrun::Text::TryParseInt32(cell, check))
        WarnBadCell("int", cell, "0");
    return v;
}

float DataStreamReader::ReadFloatSlow(std::string_view cell) const {
    const float v = Helper::String2Float(cell);
    float check;
    if (v == 0 && !Hostrun::Text::Trim(cell).empty() && !Hostrun::Text::TryParseFloat(cell, check))
        WarnBadCell("float", cell, "0");
    return v;
}

bool DataStreamReader::ReadBoolSlow(std::string_view cell) const {
    const bool v = Helper::String2Bool(cell);
    if (!v) {
        const std::string_view t = Hostrun::Text::Trim(cell);
        int32_t check;
        if (!t.empty() && !Hostrun::Text::TryParseInt32(t, check) &&
            Hostrun::Text::AsciiToLower(std::string(t)) != "false")
            WarnBadCell("bool", cell, "False");
    }
    return v;
}

Hostrun::Vec2 DataStreamReader::ReadVector2() { return Helper::String2Vector2(ReadString(), ','); }

Hostrun::Vec3 DataStreamReader::ReadVector3() { return Helper::String2Vector3(ReadString(), ','); }

void DataStreamReader::FailInLastRow(std::string_view column, std::string_view what) const {
    // The cursor stands at the start of the next row: its index is the last
    // row's line counted from 1.
    Fail(Hostrun::Text::Format("line {0} column {1}: {2}", m_CurRow, column, what));
}

void DataStreamReader::Fail(const std::string& what) const {
    throw TableReadError(m_SourceName.empty() ? what : m_SourceName + ": " + what);
}

}  // namespace Ostra
