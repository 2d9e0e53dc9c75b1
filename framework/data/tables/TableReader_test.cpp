/*
 * Checks the two layers that read table text: TxtReader, which splits a text into lines and cells
 * and finds cells by column name, and DataStreamReader, which reads a three-line header and then
 * walks the rows with a cursor, converting cells as it goes. Edge cases are written out with their
 * expected values, while quick paths are compared with slower ones on random input. The random
 * generators have fixed seeds, so a failing round comes back on the next run. Texts of warnings
 * and errors are compared too, so a change of wording shows up here.
 */
#include <gtest/gtest.h>

#include <bit>
#include <random>

#include "framework/core/parse/Helper.h"
#include "framework/data/tables/DataStreamReader.h"
#include "framework/data/testing/TableTestSupport.h"
#include "framework/data/tables/TxtReader.h"

// GCC 12 takes the texts built here ("x" + std::string, inserts into a text)
// for overlapping copies: a false -Wrestrict of its own string code at -O2.
#pragma GCC diagnostic ignored "-Wrestrict"

using Ostra::DataStreamReader;
using Ostra::TableReadError;
using Ostra::TxtReader;
using Ostra::Testing::Bytes;
using FieldType = DataStreamReader::FieldType;

namespace {

// Copies every cell into a string, so the result can be compared and kept without depending on the
// reader or its text.
std::vector<std::vector<std::string>> Lines(const TxtReader& r) {
    std::vector<std::vector<std::string>> out;
    for (int32_t i = 0; i < r.GetRows(); ++i) {
        auto& line = out.emplace_back();
        for (std::string_view c : r.GetARow(i)) line.emplace_back(c);
    }
    return out;
}

}  // namespace

TEST(TxtReaderTest, SplitsLinesAndCellsAsTheyStand) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::vector<std::string>> lines;
    };
    const Case cases[] = {
        {"lf", "a\tb\n c \t\n", {{"a", "b"}, {" c ", ""}}},
        {"crlf", "a\tb\r\n c \t\r\n", {{"a", "b"}, {" c ", ""}}},
        {"empty line is one empty cell", "\n\r\nx\n", {{""}, {""}, {"x"}}},
        {"no final lf drops the last line", "a\nb", {{"a"}}},
        {"cr inside a cell stays", "a\rb\tc\n", {{"a\rb", "c"}}},
        {"only the cr right before lf goes", "a\r\r\n", {{"a\r"}}},
        {"no complete line", "a\tb", {}},
        {"empty text", "", {}},
    };
    for (const Case& c : cases) {
        TxtReader r;
        // Parsing succeeds even where no complete line exists, as in the last two cases, and there
        // stores no rows.
        ASSERT_TRUE(r.ParseData(c.text, 0, 2)) << c.name;
        EXPECT_EQ(Lines(r), c.lines) << c.name;
    }
}

TEST(TxtReaderTest, AbsentTextStoresNothing) {
    TxtReader r;
    // Absent text is not the same as empty text: this call answers false, while "" in the test
    // above answers true with no rows.
    EXPECT_FALSE(r.ParseData(std::nullopt, 0, 2));
    EXPECT_EQ(r.GetRows(), 0);
    EXPECT_EQ(r.GetCols(), 0);
    EXPECT_FALSE(r.GetColName());
}

TEST(TxtReaderTest, StartLineDropsEarlierLinesAndNameLineCountsAllLines) {
    TxtReader r;
    ASSERT_TRUE(r.ParseData("h1\th2\th3\nskip\nId\tName\na\tb\n", 2, 2));
    EXPECT_EQ(Lines(r), (std::vector<std::vector<std::string>>{{"skip"}, {"Id", "Name"}, {"a", "b"}}));
    EXPECT_EQ(r.GetCols(), 1);  // the first stored line
    ASSERT_TRUE(r.GetColName());
    EXPECT_EQ(r.GetColName()->size(), 2u);
    EXPECT_EQ(r.ReadString(2, "Name"), "b");
    EXPECT_EQ(r.FileLineOf(2), 4);
}

TEST(TxtReaderTest, LooksCellsUpByColumnName) {
    TxtReader r;
    ASSERT_TRUE(r.ParseData("h\th\th\th\nint\tint\tstring\tstring\nId\tList\tName\tName\n"
                            "7\t3|4||5\tfirst\tsecond\n"
                            "x\t-1\n",
                            0, 2));
    EXPECT_EQ(r.GetColIndex("Name"), 2);  // the first of that name
    EXPECT_EQ(r.GetColIndex("Missing"), -1);
    EXPECT_EQ(r.ReadString(3, "Name"), "first");
    EXPECT_EQ(r.ReadInt(3, "Id"), 7);
    EXPECT_EQ(r.ReadInt64(3, "Id"), 7);
    // The cell holds "x", which is no number and reads as 0.
    EXPECT_EQ(r.ReadInt(4, "Id"), 0);
    // An empty piece between two separators keeps its place: it is 0 in a number array and "" in a
    // string array, so later elements do not move up.
    EXPECT_EQ(r.ReadIntArray(3, "List", '|'), (std::vector<int32_t>{3, 4, 0, 5}));
    EXPECT_EQ(r.ReadInt64Array(3, "List", '|'), (std::vector<int64_t>{3, 4, 0, 5}));
    EXPECT_EQ(r.ReadStringArray(3, "List", '|'), (std::vector<std::string>{"3", "4", "", "5"}));
    // The cell "-1" means no array here, not an array with the one element -1.
    EXPECT_TRUE(r.ReadIntArray(4, "List", '|').empty());
    // Absent cells: a row past the end or an unknown column.
    EXPECT_FALSE(r.GetData(5, "Id"));
    EXPECT_EQ(r.ReadString(9, "Id"), "");
    EXPECT_EQ(r.ReadInt(3, "Missing"), 0);
    EXPECT_FALSE(r.ReadBool(3, "Missing"));
    EXPECT_EQ(r.ReadFloat(3, "Missing"), 0.f);
    EXPECT_TRUE(r.ReadIntArray(3, "Missing", '|').empty());
    // A stored line too short for the column is an error, not an absent cell.
    EXPECT_THROW(r.GetData(4, "Name"), std::out_of_range);
}

TEST(TxtReaderTest, LinesLookedAtInAnyOrderGiveTheSameCells) {
    // The six lines have 3, 1, 1, 6, 3 and 2 cells: an empty line is one empty cell, and two tabs
    // alone make three.
    const std::string text = "a\tb\tc\n\nx\r\n1\t2\t3\t4\t5\t6\n\t\t\nlast\tone\n";
    TxtReader inOrder;
    ASSERT_TRUE(inOrder.ParseData(text, 0, 0));
    const auto expected = Lines(inOrder);
    ASSERT_EQ(expected.size(), 6u);

    TxtReader r;
    ASSERT_TRUE(r.ParseData(text, 0, 0));
    struct Look {
        int32_t row;
        size_t limit;  // 0: the whole line
    };
    // Rows come out of order and some more than once. Row 3 is looked at up to 2 cells, then
    // whole, then up to 9, then up to 1, so whatever an earlier look leaves in the reader must not
    // change a later answer.
    const Look looks[] = {{5, 0}, {3, 2}, {3, 0}, {0, 1}, {4, 0}, {3, 9}, {1, 1}, {2, 0}, {0, 0}, {5, 1}, {3, 1}};
    for (const Look& l : looks) {
        SCOPED_TRACE(testing::Message() << "row " << l.row << " limit " << l.limit);
        const auto& want = expected[static_cast<size_t>(l.row)];
        std::vector<std::string> got;
        bool more = false;
        for (std::string_view c : l.limit == 0 ? r.GetARow(l.row) : r.GetCells(l.row, l.limit, more)) got.emplace_back(c);
        // A limit beyond the line gives just the cells there are: row 3 with limit 9 gives 6.
        const size_t n = l.limit == 0 ? want.size() : std::min(l.limit, want.size());
        EXPECT_EQ(got, std::vector<std::string>(want.begin(), want.begin() + static_cast<std::ptrdiff_t>(n)));
        if (l.limit != 0) {
            // The flag tells that cells remain after the limit. It is true for row 3 with limit 2
            // and false with limit 9.
            EXPECT_EQ(more, want.size() > l.limit);
        }
        // The count covers the whole line even when only its first cells have just been looked at.
        EXPECT_EQ(r.CountCells(l.row), want.size());
    }
    EXPECT_EQ(r.GetField(3, 5), "6");
    // Row 2 has a single cell and the text has six rows, so column 1 here and row 6 below are each
    // one past the end.
    EXPECT_THROW(r.GetField(2, 1), std::out_of_range);
    EXPECT_THROW(r.GetARow(6), std::out_of_range);
}

TEST(TxtReaderTest, InvalidArrayCellsGiveEmptyArrays) {
    // An empty cell gives no elements at all, although an empty piece inside a longer list is kept
    // as an element.
    for (const char* cell : {"", "-1", "null", "Null", "NULL"}) {
        TxtReader r;
        ASSERT_TRUE(r.ParseData(std::string("L\n") + cell + "\n", 0, 0));
        EXPECT_TRUE(r.ReadIntArray(1, "L", '|').empty()) << cell;
        EXPECT_TRUE(r.ReadStringArray(1, "L", '|').empty()) << cell;
    }
}

// ---------------------------------------------------------------------------

TEST(DataStreamReaderTest, ReadsTheHeader) {
    DataStreamReader r(Bytes("i\tf\ts\tb\tx\td\n"
                             "int\tfloat\tstring\tbool\tvector\tint\n"
                             "A\tB\tC\tD\tE\tA\n"
                             "1\t2\t3\t4\t5\t6\n"),
                       "config/t.txt");
    EXPECT_EQ(r.GetRowCount(), 1);
    // Names are listed as they stand, the repeated one included. The word "vector" is not a known
    // type and gives Unkown below, without failing the header.
    EXPECT_EQ(r.GetSchemeName(), (std::vector<std::string_view>{"A", "B", "C", "D", "E", "A"}));
    // The second A takes the type word of the first.
    EXPECT_EQ(r.fieldTypes(), (std::vector<FieldType>{FieldType::Int, FieldType::Float, FieldType::String,
                                                      FieldType::Bool, FieldType::Unkown, FieldType::Int}));
    // The cursor starts at column 0, whose type is int.
    EXPECT_EQ(r.NextFiledType(), FieldType::Int);
}

TEST(DataStreamReaderTest, CursorWalksEveryColumnOfEveryRow) {
    DataStreamReader r(Bytes("h\th\th\nint\tint\tint\nA\tB\tA\n1\t2\t3\n4\t5\t6\n"));
    std::vector<int32_t> seen;
    for (int32_t row = 0; row < r.GetRowCount(); ++row) {
        // The call answers the cursor's column, or -1 when the row is used up, and with that -1
        // the cursor goes to the next row. Reads and skips are what move it within a row.
        for (int32_t c; (c = r.MoreFieldOnRow()) != -1;) {
            if (c == 1) {
                // A column that is not read has to be skipped, or the cursor would stay on it and
                // the loop would not end.
                r.SkipField();
                continue;
            }
            seen.push_back(r.ReadInt());
        }
    }
    // Both A positions read the first A column.
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 1, 4, 4}));
    EXPECT_EQ(r.MoreFieldOnRow(), 0);  // past the last row the columns start over
}

TEST(DataStreamReaderTest, ConvertsCellsByColumnType) {
    struct Case {
        const char* cell;
        int32_t asInt;
        float asFloat;
        bool asBool;
    };
    // An int cell may have a sign and spaces around it but must fit 32 bits, so 99999999999 gives
    // 0 as an int and 1e11 as a float. A bool is true for the word TRUE or an int above 0, so "2"
    // is true, while "-3", "yes" and "1.5e2" are false.
    const Case cases[] = {
        {"12", 12, 12.f, true},       {"-3", -3, -3.f, false},    {"0", 0, 0.f, false},
        {"", 0, 0.f, false},          {" 7 ", 7, 7.f, true},      {"abc", 0, 0.f, false},
        {"1,5", 0, 0.f, false},       {"1.5e2", 0, 150.f, false}, {"-0.25", 0, -0.25f, false},
        {"2", 2, 2.f, true},          {"TRUE", 0, 0.f, true},     {"yes", 0, 0.f, false},
        {"99999999999", 0, 1e11f, false}, {"2147483647", 2147483647, 2147483647.f, true},
        {"-123456789", -123456789, -123456789.f, false}, {"007", 7, 7.f, true},
        {"+5", 5, 5.f, true},         {"-", 0, 0.f, false},       {"1", 1, 1.f, true},
    };
    for (const Case& c : cases) {
        const std::string text = std::string("h\th\th\th\nint\tfloat\tbool\tstring\nI\tF\tB\tS\n") + c.cell + "\t" +
                                 c.cell + "\t" + c.cell + "\t" + c.cell + "\n";
        DataStreamReader r(Bytes(text));
        EXPECT_EQ(r.ReadInt(), c.asInt) << c.cell;
        EXPECT_FLOAT_EQ(r.ReadFloat(), c.asFloat) << c.cell;
        EXPECT_EQ(r.ReadBool(), c.asBool) << c.cell;
        // A string cell is not trimmed: " 7 " keeps its spaces although it reads as the number 7.
        EXPECT_EQ(r.ReadString(), c.cell);
    }
}

// The reader's own quick paths for plain numbers against the general cell
// parsers, over many cells: the values must be the same to the bit.
TEST(DataStreamReaderTest, PlainNumberCellsReadAsTheGeneralParsersGiveThem) {
    std::mt19937 rng(11);
    const auto digits = [&](size_t n) {
        std::string s;
        for (size_t i = 0; i < n; ++i) s += static_cast<char>('0' + rng() % 10);
        return s;
    };
    std::vector<std::pair<std::string, std::string>> cells;  // int cell, float cell
    for (int i = 0; i < 3000; ++i) {
        // One to ten digits, so some of the values do not fit 32 bits and must be treated alike by
        // both parsers.
        std::string n = (rng() % 4 == 0 ? "-" : "") + digits(1 + rng() % 10);
        // About one cell in 16 gets one character replaced. The characters '/' and ':' stand right
        // before '0' and right after '9' in ASCII, where a digit test that is off by one would let
        // them through.
        if (rng() % 16 == 0) n[rng() % n.size()] = "a+ .e/:"[rng() % 7];
        std::string f = (rng() % 4 == 0 ? "-" : "") + digits(1 + rng() % 9);
        // The fraction has 0 to 11 digits, so cells that end in a bare dot, such as "12.", occur
        // as well.
        if (rng() % 3 != 0) f += "." + digits(rng() % 12);
        if (rng() % 16 == 0) f[rng() % f.size()] = "a+ -e/:"[rng() % 7];
        cells.emplace_back(n, f);
    }
    std::string text = "h\th\nint\tfloat\nI\tF\n";
    for (const auto& [n, f] : cells) text += n + "\t" + f + "\n";
    Ostra::Testing::LogRecorder quiet;  // bad cells warn
    DataStreamReader r(Bytes(text));
    ASSERT_EQ(r.GetRowCount(), static_cast<int32_t>(cells.size()));
    for (const auto& [n, f] : cells) {
        EXPECT_EQ(r.ReadInt(), Ostra::Helper::String2Int(n)) << n;
        const float got = r.ReadFloat(), want = Ostra::Helper::String2Float(f);
        // The bits are compared because == would take -0 for 0.
        EXPECT_EQ(std::bit_cast<uint32_t>(got), std::bit_cast<uint32_t>(want)) << f;
        // Both columns have been read, so this call finds the row used up and moves on to the
        // next.
        r.MoreFieldOnRow();
    }
}

TEST(DataStreamReaderTest, CellsViewTheCallersBytesAndOnlyBadUtf8IsCopied) {
    const auto inside = [](std::string_view cell, const Ostra::TableBytes& bytes) {
        const auto* p = reinterpret_cast<const uint8_t*>(cell.data());
        // True when the cell lies wholly within the caller's buffer, that is, when nothing was
        // copied for it.
        return p >= bytes->data() && p + cell.size() <= bytes->data() + bytes->size();
    };
    const Ostra::TableBytes good = Bytes("h\nstring\nS\n\xC3\xA9t\xC3\xA9\n");
    DataStreamReader borrowed(good);
    const std::string_view cell = borrowed.ReadString();
    EXPECT_EQ(cell, "\xC3\xA9t\xC3\xA9");
    EXPECT_TRUE(inside(cell, good));

    // The byte FF is not valid anywhere in UTF-8. Its replacement takes three bytes instead of
    // one, so the cell can't be a view of the original buffer.
    const Ostra::TableBytes bad = Bytes("h\nstring\nS\na\xFF\n");
    DataStreamReader mended(bad);
    const std::string_view fixed = mended.ReadString();
    EXPECT_EQ(fixed, "a\xEF\xBF\xBD");
    EXPECT_FALSE(inside(fixed, bad));
}

TEST(DataStreamReaderTest, FilesAndHeadersBeyondTheBoundsAreRefusedNamingTheFile) {
    const std::string wide(DataStreamReader::MAX_TABLE_COLUMNS, '\t');  // one cell more than allowed
    struct Case {
        const char* what;
        Ostra::TableBytes bytes;
        std::string error;
    };
    const Case cases[] = {
        {"too many bytes", std::vector<uint8_t>(DataStreamReader::MAX_TABLE_BYTES + 1, 'a'),
         "config/big.txt: 67108865 bytes, more than the 67108864 a table file may have"},
        {"too wide a header", Bytes(wide + "\nint\nId\n1\n"),
         "config/big.txt: line 1 has 65537 cells, more than the 65536 a table may have"},
        {"too many names", Bytes("h\nint\nId" + wide + "\n1\n"),
         "config/big.txt: line 3 has 65537 cells, more than the 65536 a table may have"},
    };
    for (const Case& c : cases) {
        try {
            DataStreamReader r(c.bytes, "config/big.txt");
            ADD_FAILURE() << "no error: " << c.what;
        } catch (const TableReadError& e) {
            EXPECT_EQ(e.what(), c.error) << c.what;
        }
    }
}

TEST(DataStreamReaderTest, ReadsVectors) {
    // Parts that the cell does not have read as 0: the empty cell gives (0, 0) and "4" as a Vec3
    // gives (4, 0, 0).
    DataStreamReader r(Bytes("h\th\th\th\nstring\tstring\tstring\tstring\nA\tB\tC\tD\n1.5,2\t\t1,2,3\t4\n"));
    const Hostrun::Vec2 a = r.ReadVector2();
    const Hostrun::Vec2 b = r.ReadVector2();
    const Hostrun::Vec3 c = r.ReadVector3();
    const Hostrun::Vec3 d = r.ReadVector3();
    EXPECT_EQ((std::pair(a.x, a.y)), (std::pair(1.5f, 2.f)));
    EXPECT_EQ((std::pair(b.x, b.y)), (std::pair(0.f, 0.f)));
    EXPECT_EQ((std::tuple(c.x, c.y, c.z)), (std::tuple(1.f, 2.f, 3.f)));
    EXPECT_EQ((std::tuple(d.x, d.y, d.z)), (std::tuple(4.f, 0.f, 0.f)));
}

TEST(DataStreamReaderTest, BadNumberWarnsWithFileLineAndColumn) {
    Ostra::Testing::LogRecorder log;
    DataStreamReader r(Bytes("h\th\th\th\nint\tfloat\tbool\tint\nCount\tRate\tOn\tEmpty\n"
                             "1\t1\t1\t\n"
                             "x1\t1,5\tyes\t \n"),
                       "config/t.txt");
    for (int32_t row = 0; row < r.GetRowCount(); ++row) {
        r.ReadInt();
        r.ReadFloat();
        r.ReadBool();
        r.ReadInt();
        // Ends the row. Without this call the next ReadInt would not start on the following row.
        r.MoreFieldOnRow();
    }
    EXPECT_EQ(log.Warnings(), (std::vector<std::string>{
                                  "Bad int cell \"x1\" read as 0 in config/t.txt line 5 column Count",
                                  "Bad float cell \"1,5\" read as 0 in config/t.txt line 5 column Rate",
                                  "Bad bool cell \"yes\" read as False in config/t.txt line 5 column On",
                              }));
}

TEST(DataStreamReaderTest, ShortRowFailsNamingFileLineAndColumn) {
    DataStreamReader r(Bytes("h\th\th\nint\tint\tint\nId\tLevel\tCost\n1\t2\n"), "config/t.txt");
    // The two cells that exist are read normally. A short row is noticed only when a cell it lacks
    // is asked for.
    EXPECT_EQ(r.ReadInt(), 1);
    EXPECT_EQ(r.ReadInt(), 2);
    try {
        r.ReadInt();
        FAIL() << "no error";
    } catch (const TableReadError& e) {
        // Line and cell are counted from 1 in the message, so the third column is cell 3.
        EXPECT_STREQ(e.what(), "config/t.txt: line 4 has 2 cells, no cell for column Cost (cell 3)");
        EXPECT_FALSE(e.stack().empty());
    }
}

TEST(DataStreamReaderTest, EmptyAndHeaderOnlyFilesHaveNoRows) {
    for (const char* text : {"", "no line end", "h\nint\nId\n", "h\r\nint\r\nId\r\n"}) {
        DataStreamReader r(Bytes(text));
        // The check allows a count below 0, so a loop over the rows should compare with < and not
        // with !=.
        EXPECT_LE(r.GetRowCount(), 0) << text;
    }
}

TEST(DataStreamReaderTest, BrokenHeadersFail) {
    struct Case {
        const char* text;
        const char* what;
    };
    const Case cases[] = {
        {"h\n", "config/t.txt: the header has 1 of its 3 lines; line 3 (column names) is missing"},
        {"h\nint\n", "config/t.txt: the header has 2 of its 3 lines; line 3 (column names) is missing"},
        {"h\th\nint\tint\nId\n", "config/t.txt: line 3 has 1 column names, line 1 has 2 columns"},
        {"h\th\nint\nId\tName\n", "config/t.txt: line 2 has 1 type words, no type for column Name (cell 2)"},
    };
    for (const Case& c : cases) {
        try {
            DataStreamReader r(Bytes(c.text), "config/t.txt");
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const TableReadError& e) {
            EXPECT_STREQ(e.what(), c.what);
        }
    }
}

TEST(DataStreamReaderTest, NoDataFailsOnEveryUse) {
    // Absent bytes are accepted by the constructor, and the error comes with the first use. Empty
    // text, in contrast, is a table with no rows.
    DataStreamReader r(Ostra::TableBytes{}, "config/t.txt");
    EXPECT_THROW(r.GetRowCount(), TableReadError);
    EXPECT_THROW(r.ReadString(), TableReadError);
    EXPECT_THROW(r.GetFieldIndex({}), TableReadError);
}

TEST(DataStreamReaderTest, ByteOrderMarkStaysInTheFreeHeader) {
    const std::string body = "h\th\nstring\tint\nName\tId\nabc\t5\n";
    DataStreamReader plain(Bytes(body));
    DataStreamReader marked(Bytes("\xEF\xBB\xBF" + body));
    EXPECT_EQ(marked.GetSchemeName(), plain.GetSchemeName());
    EXPECT_EQ(marked.fieldTypes(), plain.fieldTypes());
    EXPECT_EQ(marked.ReadString(), "abc");
    EXPECT_EQ(marked.ReadInt(), 5);
}

TEST(DataStreamReaderTest, InvalidUtf8BecomesReplacementCharacters) {
    struct Case {
        std::string in;
        std::string out;
    };
    const std::string R = "\xEF\xBF\xBD";
    // A sequence that breaks off gives one mark for the part that was valid so far, and decoding
    // goes on at the byte that did not fit: E2 82 before x gives one mark and then x. C0 can't
    // begin a sequence at all, so C0 AF gives a mark for each of its bytes.
    const Case cases[] = {
        {"plain", "plain"},
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},            // été
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},              // U+1F600
        {"a\xFF" "b", "a" + R + "b"},                           // never a lead byte
        {"a\xC3", "a" + R},                                     // cut short at the end
        {"\xE2\x82" "x", R + "x"},                              // one U+FFFD for the valid prefix
        {"\xC0\xAF", R + R},                                    // overlong: each byte on its own
        {"\xED\xA0\x80", R + R + R},                            // a surrogate
        {"\xF4\x90\x80\x80", R + R + R + R},                    // beyond U+10FFFF
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> bytes(c.in.begin(), c.in.end());
        EXPECT_EQ(Ostra::DecodeUtf8(bytes), c.out);
    }
}

TEST(DataStreamReaderTest, CheckFieldMatchReportsNewAndRemovedFields) {
    Ostra::Testing::LogRecorder log;
    DataStreamReader r(Bytes("h\th\th\nint\tstring\tstring\nId\tNote\tName\n"));
    // The map holds the fields the code knows. Note is only in the file and gives a warning; Level
    // and Cost are only in the map and give errors, which are listed by field number, 1 before 3.
    r.CheckFieldMatch({{"Id", 0}, {"Level", 1}, {"Name", 2}, {"Cost", 3}}, "TDSample");
    EXPECT_EQ(log.Warnings(), (std::vector<std::string>{"Found a new Field :Note In TDSample"}));
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"Field :Level  removed In TDSample",
                                                      "Field :Cost  removed In TDSample"}));
    // One entry per column of the file: the number given for its name, or -1 for a name that is
    // not in the map, here Note.
    EXPECT_EQ(r.GetFieldIndex({{"Id", 0}, {"Name", 2}}), (std::vector<int32_t>{0, -1, 2}));
}

// Whole rows are split in blocks of 64 bytes apart from the line reader:
// every row read whole must give the cells that reading cell by cell gives,
// whatever the cells hold and wherever the blocks fall; a row short of a
// column must be refused and left to the cell reads.
TEST(DataStreamReaderTest, RowsReadWholeGiveTheCellsOfCellByCellReads) {
    std::mt19937 rng(5);
    // The pieces of 15 and 70 characters move the cell borders to ever new places within the
    // 64-byte blocks, and the longer one spans more than a block. The lone carriage return must
    // stay in a cell unless it stands right before the line feed.
    const std::string pieces[] = {"", "a", "\r", "12", " x ", "\xC3\xA9", std::string(15, 'q'), std::string(70, 'w')};
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        const int columns = 1 + static_cast<int>(rng() % 40);
        // A repeated name now and then: both positions read its first
        // column, and a row needs cells up to the last column read.
        std::string free, types, names;
        int needed = 0;
        for (int c = 0; c < columns; ++c) {
            const char* sep = c + 1 < columns ? "\t" : "\n";
            free += "h" + std::string(sep);
            types += "string" + std::string(sep);
            const bool repeat = c > 0 && rng() % 5 == 0;
            names += (repeat ? std::string("C0") : "C" + std::to_string(c)) + sep;
            // One past the last column with a name of its own. A repeated C0 reads column 0 and so
            // asks for no further cell: with the names C0, C1, C0 a row of two cells is enough.
            if (!repeat) needed = c + 1;
        }
        std::string text = free + types + names;
        std::vector<bool> full;
        for (int row = 0; row < 30; ++row) {
            // Mostly full rows, some wider, some short of a column.
            const int width = std::max(1, columns + static_cast<int>(rng() % 5) - (rng() % 4 == 0 ? 3 : 1));
            // With 10 columns a row gets 9 to 13 cells, or 7 to 11 one time in four. Whether it
            // can be read whole depends on the last column that is really read, not on the number
            // of names.
            full.push_back(width >= needed);
            for (int c = 0; c < width; ++c) {
                std::string cell;
                for (int k = static_cast<int>(rng() % 3); k > 0; --k) cell += pieces[rng() % std::size(pieces)];
                // About a third of the lines end in CR LF, so both line ends occur within one
                // text.
                text += cell + (c + 1 < width ? "\t" : rng() % 3 == 0 ? "\r\n" : "\n");
            }
        }
        // The last rows end within the text's last 64 bytes, some rounds with
        // a line the reader does not store after them.
        if (round % 2) text += "tail\twithout\tline end";
        // Two readers over equal text, each with its own cursor. They have to finish every row
        // together, or the rows after it would be compared out of step.
        DataStreamReader whole(Bytes(text)), byCell(Bytes(text));
        ASSERT_EQ(whole.GetRowCount(), 30);
        for (int row = 0; row < 30; ++row) {
            SCOPED_TRACE(row);
            std::vector<std::pair<int32_t, std::string>> got;
            const bool read = whole.ReadRowCells([&](int32_t c, std::string_view cell) { got.emplace_back(c, cell); });
            EXPECT_EQ(read, full[static_cast<size_t>(row)]);
            std::vector<std::pair<int32_t, std::string>> want;
            for (int32_t c; (c = byCell.MoreFieldOnRow()) != -1;) {
                try {
                    want.emplace_back(c, byCell.ReadString());
                } catch (const TableReadError&) {
                    // A failed read leaves the cursor on its column. Skipping it lets the loop
                    // reach the end of the row.
                    byCell.SkipField();
                }
            }
            if (!read) {
                // Nothing read, the cursor still on the row: move it on.
                EXPECT_TRUE(got.empty());
                while (whole.MoreFieldOnRow() != -1) whole.SkipField();
                continue;
            }
            // Column numbers are compared along with the cells, so a cell handed over under the
            // wrong column fails as well.
            EXPECT_EQ(got, want);
        }
    }
}

// The word-at-once float read against the digit loop, on every length of
// cell, with the readable end right after the cell or further.
TEST(DataStreamReaderTest, FloatCellsReadAtOnceGiveTheDigitLoopsValues) {
    std::mt19937 rng(3);
    // The dot is listed twice to make it likelier, so cells with two dots come up often. The array
    // also holds the terminating zero, which the draw below leaves out by the - 1.
    const char alphabet[] = "0123456789..-x";
    for (int i = 0; i < 200000; ++i) {
        std::string cell;
        // Lengths run from 0 to 10, so the empty cell is covered too.
        const size_t length = rng() % 11;
        for (size_t k = 0; k < length; ++k) cell += alphabet[rng() % (sizeof(alphabet) - 1)];
        // A leading minus is set on about a third of the cells, since drawing it in first place by
        // chance would be rare.
        if (rng() % 3 == 0 && !cell.empty()) cell[0] = '-';
        // Zero to nine digits follow the cell in readable memory without belonging to it. A quick
        // read that takes in one of them would change the value and show up below.
        const std::string padded = cell + std::string(rng() % 10, '5');
        const char* readable = padded.data() + padded.size();
        float fast = 0, slow = 0;
        const bool fastOk = Ostra::TableCells::PlainFloat(std::string_view(padded.data(), cell.size()), readable, fast);
        const bool slowOk = Ostra::TableCells::PlainFloat(cell, slow);
        // Both must accept or refuse the same cells. Values are compared only for accepted ones,
        // as a refused cell has no result to rely on.
        ASSERT_EQ(fastOk, slowOk) << cell;
        if (fastOk) {
            ASSERT_EQ(std::bit_cast<uint32_t>(fast), std::bit_cast<uint32_t>(slow)) << cell;
        }
    }
}
