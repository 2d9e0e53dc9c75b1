/*
 * Runs the table templates on texts built in memory, through row and table classes declared here,
 * and checks the rows, lookups and logged messages that come out. A table's rows sit in static
 * storage that outlives a test, so a test that looks at rows parses its own text first. Row values
 * are copied into a plain struct before comparing, which leaves no pointer into a table's block.
 * That matters because a later parse of equal size reads over the block when nothing outside the
 * table holds it, and several tests depend on which of the two happens.
 */
#include "framework/data/tables/TDTable.h"

#include <gtest/gtest.h>

#include <random>

#include "framework/data/tables/TDRemoteConfig.h"
#include "framework/data/testing/TableTestSupport.h"

// GCC 12 takes the texts built here ("x" + std::string, inserts into a text)
// for overlapping copies: a false -Wrestrict of its own string code at -O2.
#pragma GCC diagnostic ignored "-Wrestrict"

using Ostra::TableReadError;
using Ostra::Testing::Bytes;
using Ostra::Testing::LogRecorder;

namespace {

// Every field type, an int key, and a field derived in Reset().
class TDSample : public Ostra::TDRow<TDSample> {
public:
    int32_t id() const { return m_Id; }
    const std::string& name() const { return m_Name; }
    float rate() const { return m_Rate; }
    bool on() const { return m_On; }
    int32_t level() const { return m_Level; }
    int32_t resets() const { return m_Resets; }
    const std::string& label() const { return m_Label; }

    int32_t TableKey() const { return m_Id; }
    static std::span<const Column> Columns() {
        // Static, because the returned span points into this array. The order here sets the field
        // numbers (Id 0 up to Level 4), not the order in a file.
        static constexpr Column columns[] = {{"Id", &TDSample::m_Id},
                                             {"Name", &TDSample::m_Name},
                                             {"Rate", &TDSample::m_Rate},
                                             {"On", &TDSample::m_On},
                                             {"Level", &TDSample::m_Level}};
        return columns;
    }
    // Hides the empty Reset of TDRow; AddParsedRow calls it on the concrete row type, so nothing
    // is virtual. It runs after the cells are read, which is why the label can use them. Counting
    // up instead of setting 1 lets a test see a slot that was read over without being made fresh:
    // it would show 2.
    void Reset() {
        ++m_Resets;
        m_Label = m_Name + "#" + std::to_string(m_Level);
    }

private:
    int32_t m_Resets = 0;
    std::string m_Label;
    // The fields without an initializer still start at 0: the class has no constructor of its own,
    // and the templates make rows by value-initialization (Row() and make_shared of an array),
    // which zeroes them first. The tests with a missing column rely on it, and adding a
    // user-written constructor would end it.
    int32_t m_Id;
    std::string m_Name;
    float m_Rate;
    bool m_On;
    int32_t m_Level;
};

// Storage is per table class, not per row class, so this table and the strict one below share
// TDSample but no rows.
class TDSampleTable : public Ostra::TDTable<TDSampleTable, TDSample> {
public:
    static constexpr std::string_view TableName = "sample";
};

class TDStrictTable : public Ostra::TDTable<TDStrictTable, TDSample> {
public:
    static constexpr std::string_view TableName = "strict";
    // Hides the base's false; GetData picks the log level from it at compile time.
    static constexpr bool MissingKeyIsError = true;
};

const char* const kHeader = "id\tname\trate\ton\tlevel\nint\tstring\tfloat\tbool\tint\nId\tName\tRate\tOn\tLevel\n";

// A row's cells as plain values. The defaulted comparison is exact for floats too, and the stream
// operator lets gtest print rows that differ.
struct Row {
    int32_t id;
    std::string name;
    float rate;
    bool on;
    int32_t level;
    friend bool operator==(const Row&, const Row&) = default;
    friend std::ostream& operator<<(std::ostream& o, const Row& r) {
        return o << r.id << "," << r.name << "," << r.rate << "," << r.on << "," << r.level;
    }
};

// Copies values in file order. Keeping row pointers instead would hold the block and change how
// the next parse allocates.
std::vector<Row> Rows() {
    std::vector<Row> out;
    for (const auto& r : TDSampleTable::dataList()) out.push_back({r->id(), r->name(), r->rate(), r->on(), r->level()});
    return out;
}

// 0.5 and -2 have exact float forms, so exact comparison works.
const std::vector<Row> kExpected = {{1, "one", 0.5f, true, 10}, {2, "two words", -2.f, false, 20}};

class TDTableTest : public ::testing::Test {
protected:
    // The name is part of the static store, and the messages checked below quote it, as in
    // "config/sample.txt" and "In sample".
    void SetUp() override { TDSampleTable::metaData().SetTableName("sample"); }
    LogRecorder log;
};

}  // namespace

TEST_F(TDTableTest, ColumnOrderLineEndsAndUnknownColumnsDoNotChangeTheRows) {
    struct Case {
        const char* name;
        std::string text;
    };
    // The same two rows in four layouts; "permuted" also spells its bools as words in mixed case.
    const Case cases[] = {
        {"field order", std::string(kHeader) + "1\tone\t0.5\t1\t10\n2\ttwo words\t-2\t0\t20\n"},
        {"crlf", "id\tname\trate\ton\tlevel\r\nint\tstring\tfloat\tbool\tint\r\nId\tName\tRate\tOn\tLevel\r\n"
                 "1\tone\t0.5\t1\t10\r\n2\ttwo words\t-2\t0\t20\r\n"},
        {"permuted", "l\to\tn\tr\ti\nint\tbool\tstring\tfloat\tint\nLevel\tOn\tName\tRate\tId\n"
                     "10\ttrue\tone\t0.5\t1\n20\tFALSE\ttwo words\t-2\t2\n"},
        {"unknown column", "i\tx\tn\tr\to\tl\nint\tstring\tstring\tfloat\tbool\tint\nId\tNote\tName\tRate\tOn\tLevel\n"
                           "1\tskip me\tone\t0.5\t1\t10\n2\t\ttwo words\t-2\t0\t20\n"},
    };
    for (const Case& c : cases) {
        TDSampleTable::Parse(Bytes(c.text));
        EXPECT_EQ(Rows(), kExpected) << c.name;
        EXPECT_EQ(TDSampleTable::count(), 2) << c.name;
        ASSERT_NE(TDSampleTable::GetData(2), nullptr);
        EXPECT_EQ(TDSampleTable::GetData(2)->label(), "two words#20") << c.name;
        // From the second case on, the two slots of the previous parse are reused, so 1 also shows
        // that the old count was cleared.
        EXPECT_EQ(TDSampleTable::GetData(2)->resets(), 1) << c.name;
    }
    // One warning, from the one case with a Note column, against four success messages, one per
    // parse.
    EXPECT_EQ(log.Warnings(), (std::vector<std::string>{"Found a new Field :Note In sample"}));
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_EQ(log.Infos(), std::vector<std::string>(4, "Parse Success TDSample"));
}

TEST_F(TDTableTest, RowWithoutFinalLineEndIsNotRead) {
    TDSampleTable::Parse(Bytes(std::string(kHeader) + "1\tone\t0.5\t1\t10\n2\ttwo words\t-2\t0\t20"));
    // The last row has all its cells but no line end, and is dropped without an exception.
    EXPECT_EQ(Rows(), std::vector<Row>{kExpected[0]});
}

TEST_F(TDTableTest, DuplicateKeyKeepsTheFirstRowWithOneError) {
    TDSampleTable::Parse(Bytes(std::string(kHeader) + "1\tone\t0.5\t1\t10\n1\tagain\t0\t0\t0\n2\ttwo words\t-2\t0\t20\n"));
    // The dropped row takes a slot in the block but never enters the list, and reading goes on
    // with the row after it.
    EXPECT_EQ(Rows(), kExpected);
    EXPECT_EQ(TDSampleTable::count(), 2);
    EXPECT_EQ(TDSampleTable::GetData(1)->name(), "one");
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"Invaild,  TDSampleTable Id already exists 1"}));
}

TEST_F(TDTableTest, MissingKeyLogsByTheTablesLevel) {
    TDSampleTable::Parse(Bytes(std::string(kHeader) + "1\tone\t0.5\t1\t10\n"));
    TDStrictTable::Parse(Bytes(std::string(kHeader) + "1\tone\t0.5\t1\t10\n"));
    log.Clear();
    EXPECT_EQ(TDSampleTable::GetData(9), nullptr);
    EXPECT_EQ(TDStrictTable::GetData(8), nullptr);
    // Both messages name the row class, not the table, so the different keys 9 and 8 tell the
    // lookups apart.
    EXPECT_EQ(log.Warnings(), (std::vector<std::string>{"Can't find key 9 in TDSample"}));
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"Can't find key 8 in TDSample"}));
}

TEST_F(TDTableTest, SecondParseReplacesAllRows) {
    TDSampleTable::Parse(Bytes(std::string(kHeader) + "1\tone\t0.5\t1\t10\n2\ttwo words\t-2\t0\t20\n"));
    // Two rows, then one: the sizes differ, so this parse takes a new block.
    TDSampleTable::Reload(Bytes(std::string(kHeader) + "3\tthree\t3\t1\t30\n"));
    EXPECT_EQ(Rows(), (std::vector<Row>{{3, "three", 3.f, true, 30}}));
    EXPECT_EQ(TDSampleTable::count(), 1);
    log.Clear();
    EXPECT_EQ(TDSampleTable::GetData(1), nullptr);
}

// A parse of as many rows as the last one reads over the last one's rows
// when nothing else holds them: nothing of the old rows may show through.
TEST_F(TDTableTest, ParseOfTheSameSizeStartsEveryRowAfreshAndSparesHeldRows) {
    TDSampleTable::Parse(Bytes(std::string(kHeader) + "1\tone with a long name\t0.5\t1\t10\n2\ttwo\t-2\t0\t20\n"));
    // A row pointer shares the count of the whole block. With this one held, the count is still 2
    // after the caches are cleared, so the next parse allocates a new block and leaves the old
    // rows alone.
    const TDSampleTable::RowPtr held = TDSampleTable::dataList()[0];
    TDSampleTable::Parse(Bytes(std::string(kHeader) + "3\tthree\t3\t1\t30\n4\tfour\t4\t0\t40\n"));
    EXPECT_EQ(held->name(), "one with a long name");
    EXPECT_EQ(held->level(), 10);
    EXPECT_EQ(Rows(), (std::vector<Row>{{3, "three", 3.f, true, 30}, {4, "four", 4.f, false, 40}}));

    // Read over in place: the column the file lacks is empty, Reset ran once.
    TDSampleTable::Parse(Bytes("id\tname\nint\tstring\nId\tName\n5\tfive\n6\t\n"));
    // The slots last held rates 3 and 4 and levels 30 and 40; zeros here mean none of that came
    // through.
    EXPECT_EQ(Rows(), (std::vector<Row>{{5, "five", 0.f, false, 0}, {6, "", 0.f, false, 0}}));
    EXPECT_EQ(TDSampleTable::GetData(6)->resets(), 1);
    // Empty name, "#", then level 0.
    EXPECT_EQ(TDSampleTable::GetData(6)->label(), "#0");
    EXPECT_EQ(TDSampleTable::GetData(3), nullptr);
}

TEST_F(TDTableTest, ShortRowFailsAndKeepsTheRowsBeforeIt) {
    try {
        TDSampleTable::Parse(Bytes(std::string(kHeader) + "1\tone\t0.5\t1\t10\n2\ttwo\n3\tthree\t3\t1\t30\n"));
        FAIL() << "no error";
    } catch (const TableReadError& e) {
        EXPECT_STREQ(e.what(), "config/sample.txt: line 5 has 2 cells, no cell for column Rate (cell 3)");
    }
    // A row is added after it has been read completely, so the short row never gets in, and the
    // exception ends the parse before the third row. The success message comes after the last row
    // and is not logged.
    EXPECT_EQ(Rows(), std::vector<Row>{kExpected[0]});
    EXPECT_TRUE(log.Infos().empty());
}

// Full rows are read in one walk: the warnings must still name each bad
// cell's own line and column, and a repeated name still reads the first
// column of that name.
TEST_F(TDTableTest, BadCellsInFullRowsAreNamedByTheirLineAndColumn) {
    TDSampleTable::Parse(Bytes("id\tname\trate\ton\tlevel\tname\n"
                               "int\tstring\tfloat\tbool\tint\tstring\n"
                               "Id\tName\tRate\tOn\tLevel\tName\n"
                               "1\tone\t0.5\tyes\t10\tuno\n"
                               "2\ttwo\t1,5\t0\tx2\tdos\n"));
    EXPECT_EQ(Rows(), (std::vector<Row>{{1, "one", 0.5f, false, 10}, {2, "two", 0.f, false, 0}}));
    // Rate is reported before Level although the plan converts ints before floats: a row with a
    // refused cell is read again in column order, and the warnings come from that reading.
    EXPECT_EQ(log.Warnings(), (std::vector<std::string>{
                                  "Bad bool cell \"yes\" read as False in config/sample.txt line 4 column On",
                                  "Bad float cell \"1,5\" read as 0 in config/sample.txt line 5 column Rate",
                                  "Bad int cell \"x2\" read as 0 in config/sample.txt line 5 column Level"}));
}

TEST_F(TDTableTest, MissingColumnIsReportedAndLeavesItsFieldEmpty) {
    TDSampleTable::Parse(Bytes("id\tname\trate\ton\nint\tstring\tfloat\tbool\nId\tName\tRate\tOn\n1\tone\t0.5\t1\n"));
    EXPECT_EQ(Rows(), (std::vector<Row>{{1, "one", 0.5f, true, 0}}));
    // A missing column is logged as an error, yet the parse goes on and the field keeps its fresh
    // 0.
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"Field :Level  removed In sample"}));
}

TEST_F(TDTableTest, MissingBytesFailAndLeaveTheTableEmpty) {
    TDSampleTable::Parse(Bytes(std::string(kHeader) + "1\tone\t0.5\t1\t10\n"));
    // Parse clears the caches before it builds the reader, so a failure there leaves an empty
    // table, not the old rows.
    EXPECT_THROW(TDSampleTable::Parse(std::nullopt), TableReadError);
    EXPECT_TRUE(TDSampleTable::dataList().empty());
    EXPECT_EQ(TDSampleTable::count(), 0);
}

TEST_F(TDTableTest, EmptyFileIsAnEmptyTable) {
    TDSampleTable::Parse(Bytes(""));
    EXPECT_EQ(TDSampleTable::count(), 0);
    // No "removed" errors for the five columns, since ReadRows checks the fields only when the
    // reader has a scheme name.
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(TDTableTest, FieldHeadIndexNumbersTheColumnsInOrder) {
    EXPECT_EQ(TDSample::GetFieldHeadIndex(),
              (Ostra::DataStreamReader::FieldSourceMap{{"Id", 0}, {"Name", 1}, {"Rate", 2}, {"On", 3}, {"Level", 4}}));
    EXPECT_EQ(TDSampleTable::metaData().tableName(), "sample");
    EXPECT_TRUE(TDSampleTable::metaData().onParse());
}

TEST_F(TDTableTest, RemoteConfigIsKeyedByText) {
    Ostra::TDRemoteConfigTable::Parse(Bytes("k\tv\nstring\tstring\nId\tValue\nkey_app_state\tonline\n"));
    // For a std::string key, GetData takes a string_view, so the literal needs no temporary
    // string.
    const auto row = Ostra::TDRemoteConfigTable::GetData("key_app_state");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->value(), "online");
    EXPECT_EQ(Ostra::TDRemoteConfigTable::GetData("other"), nullptr);
    EXPECT_EQ(log.Warnings(), (std::vector<std::string>{"Can't find key other in TDRemoteConfig"}));
    EXPECT_EQ(log.Infos(), (std::vector<std::string>{"Parse Success TDRemoteConfig"}));
    EXPECT_EQ(Ostra::TDRemoteConfigTable::metaData().tableName(), "remote_config");
}

// Full rows convert their cells by type, and a row with a cell that needs
// the general parsers is read again in column order: the rows and the
// warnings must be those of reading every cell in order by its column's
// type, whatever mix of plain and other cells a row holds.
TEST_F(TDTableTest, RowsConvertedByTypeMatchCellByCellReads) {
    // Includes the largest int32_t, 2147483647, and a number beyond its range.
    const char* const ints[] = {"12", "-3", "0", "", " 7 ", "x2", "+5", "007", "2147483647", "99999999999", "-"};
    // 12345678 is below 2^24 and exact as a float; 99999999 is not and rounds to 100000000.
    const char* const floats[] = {"0.5", "-2", "3.25", "1,5", "1e3", "12345678", "99999999", ".5", "5.", "-0.125", ""};
    const char* const bools[] = {"0", "1", "true", "FALSE", "yes", "", "2", " 1"};
    const char* const texts[] = {"", "one", "two words", "a\rb", "Shield of the North and more"};
    // A fixed seed keeps a build's runs repeatable. The pick calls within one expression have no
    // fixed order, so the text may differ between compilers; the test expects no particular text.
    std::mt19937 rng(9);
    const auto pick = [&](const auto& pool) { return std::string(pool[rng() % std::size(pool)]); };
    // Columns permuted, one the row lacks.
    std::string text = "l\to\tx\tn\tr\ti\nint\tbool\tstring\tstring\tfloat\tint\nLevel\tOn\tNote\tName\tRate\tId\n";
    // The id is the loop counter, so no row is dropped as a duplicate and both readings line up
    // row by row.
    for (int i = 0; i < 400; ++i) {
        const bool plain = rng() % 2 == 0;  // half the rows all plain
        text += (plain ? std::to_string(rng() % 1000) : pick(ints)) + "\t" + (plain ? "1" : pick(bools)) + "\t" +
                pick(texts) + "\t" + pick(texts) + "\t" + (plain ? "2.5" : pick(floats)) + "\t" + std::to_string(i) +
                "\n";
    }
    std::vector<Row> want;
    {
        // The reference reading. It is given the path the table would use, so that its warnings
        // match word for word.
        Ostra::DataStreamReader r(Bytes(text), "config/sample.txt");
        for (int32_t row = 0; row < r.GetRowCount(); ++row) {
            Row w{};
            w.level = r.ReadInt();
            w.on = r.ReadBool();
            r.ReadString();
            w.name = std::string(r.ReadString());
            w.rate = r.ReadFloat();
            w.id = r.ReadInt();
            // Called after the last cell to finish the row, like the call that returns -1 and ends
            // the loop in TDRow::ReadRow.
            r.MoreFieldOnRow();
            want.push_back(w);
        }
    }
    const auto warnings = log.Warnings();
    // Guards against comparing two empty lists further down.
    ASSERT_FALSE(warnings.empty());
    log.Clear();
    TDSampleTable::Parse(Bytes(text));
    EXPECT_EQ(Rows(), want);
    std::vector<std::string> parseWarnings = log.Warnings();
    ASSERT_FALSE(parseWarnings.empty());
    EXPECT_EQ(parseWarnings.front(), "Found a new Field :Note In sample");
    // This one comes from the table's check of the head, which the reference reading never makes.
    // The rest must agree in text and order.
    parseWarnings.erase(parseWarnings.begin());
    EXPECT_EQ(parseWarnings, warnings);
}

namespace {

// Columns only, with padding between the bool and the text: a row read over
// in place is spared its reset when nothing outside its fields differs from
// a fresh row.
class TDPlain : public Ostra::TDRow<TDPlain> {
public:
    int32_t TableKey() const { return m_Id; }
    static std::span<const Column> Columns() {
        static constexpr Column columns[] = {
            {"Id", &TDPlain::m_Id}, {"On", &TDPlain::m_On}, {"Name", &TDPlain::m_Name}, {"Rate", &TDPlain::m_Rate}};
        return columns;
    }
    // Row is the comparison struct above; the template parameter of that name in TDRow is not
    // visible here. Level has no counterpart and is set to 0.
    Row Fields() const { return {m_Id, m_Name, m_Rate, m_On, 0}; }

private:
    int32_t m_Id = 0;
    bool m_On = false;
    std::string m_Name;
    float m_Rate = 0;
};

class TDPlainTable : public Ostra::TDTable<TDPlainTable, TDPlain> {
public:
    static constexpr std::string_view TableName = "plain";
};
// Same rows in separate storage, so one table can reuse its block while the other is made to
// allocate.
class TDPlainOnceTable : public Ostra::TDTable<TDPlainOnceTable, TDPlain> {
public:
    static constexpr std::string_view TableName = "plain_once";
};

template <class Table>
std::vector<Row> FieldsOf() {
    std::vector<Row> out;
    // Values, not pointers: a pointer kept from TDPlainTable would stop the reuse under test.
    for (const auto& r : Table::dataList()) out.push_back(r->Fields());
    return out;
}

}  // namespace

// Each file read over the rows of the one before it, of as many rows, must
// give the rows a first parse of it gives: plain and unusual cells, long and
// short texts, and a file without the float column, whose field must come
// out fresh.
TEST_F(TDTableTest, RowsReadOverInPlaceMatchAFirstParse) {
    const char* const cells[] = {"", "7", "-3", "x", "1", "0", "2.5", "Shield of the North and more", "ab"};
    std::mt19937 rng(5);
    const auto pick = [&] { return std::string(cells[rng() % std::size(cells)]); };
    std::vector<TDPlainOnceTable::RowPtr> kept;  // so each parse takes a new block
    // Round 0 fills a block and rounds 1 to 5 can read over it. Two cycles of three also put a
    // file with rates after one without.
    for (int round = 0; round < 6; ++round) {
        // True in rounds 2 and 5. Without the column, the bytes of m_Rate count among those
        // compared with a fresh row, so a slot left with 2.5 differs and is reset.
        const bool noRate = round % 3 == 2;
        std::string text = noRate ? "i\to\tn\nint\tbool\tstring\nId\tOn\tName\n"
                                  : "i\tr\to\tn\nint\tfloat\tbool\tstring\nId\tRate\tOn\tName\n";
        for (int i = 0; i < 50; ++i)
            text += std::to_string(i) + (noRate ? "" : "\t" + pick()) + "\t" + pick() + "\t" + pick() + "\n";
        TDPlainOnceTable::Parse(Bytes(text));
        // One row is enough to hold the whole block.
        kept.push_back(TDPlainOnceTable::dataList()[0]);
        TDPlainTable::Parse(Bytes(text));
        ASSERT_EQ(FieldsOf<TDPlainTable>(), FieldsOf<TDPlainOnceTable>()) << "round " << round;
    }
}
