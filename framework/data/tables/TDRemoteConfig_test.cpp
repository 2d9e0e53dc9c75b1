// The remote value table: its typed queries and defaults, duplicates,
// reloads put in place whole, and queries on the main thread while the table
// thread reloads.
#include "framework/data/tables/TDRemoteConfig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "framework/data/testing/TableTestSupport.h"

namespace Ostra {
namespace {

using Testing::Bytes;

constexpr std::string_view kHeader = "id\tvalue\nstring\tstring\nId\tValue\n";

TableBytes Table(std::string_view rows) {
    return Bytes(std::string(kHeader) + std::string(rows));
}

class TDRemoteConfigTest : public ::testing::Test {
  protected:
    // The rows cover a list with a piece that is no number, plain text, a number between spaces, a
    // list of floats and an empty value. The log is cleared so that tests see only their own
    // messages.
    TDRemoteConfigTest() {
        TDRemoteConfigTable::Parse(
            Table("list\t3#x#5\n"
                  "word\tabc\n"
                  "rate\t 1.5 \n"
                  "rates\t0.5#2\n"
                  "blank\t\n"));
        log.Clear();
    }
    // The table is static, so a file with headers and no rows empties it for whatever test comes
    // next.
    ~TDRemoteConfigTest() override { TDRemoteConfigTable::Parse(Table("")); }

    Testing::LogRecorder log;
};

TEST_F(TDRemoteConfigTest, QueriesReadTheValueAndOnlyAMissingKeyGivesTheDefault) {
    // The middle piece "x" becomes 0 and keeps its place, so the positions of 3 and 5 do not
    // shift.
    EXPECT_EQ(TDRemoteConfigTable::QueryIntList("list", {9}), (std::vector<int32_t>{3, 0, 5}));
    EXPECT_EQ(TDRemoteConfigTable::QueryInt("word", 7), 0) << "not a number is 0, not the default";
    EXPECT_EQ(TDRemoteConfigTable::QueryFloat("rate", 7), 1.5f);
    EXPECT_EQ(TDRemoteConfigTable::QueryFloatList("rates", {}), (std::vector<float>{0.5f, 2.f}));
    // The row exists with an empty value, so the result is an empty list and not the default {9}.
    EXPECT_EQ(TDRemoteConfigTable::QueryIntList("blank", {9}), std::vector<int32_t>{});
    EXPECT_EQ(TDRemoteConfigTable::QueryString("word", "d"), "abc");
    EXPECT_TRUE(log.Warnings().empty());

    EXPECT_EQ(TDRemoteConfigTable::QueryInt("absent", 7), 7);
    EXPECT_EQ(TDRemoteConfigTable::QueryFloat("absent", 2.5f), 2.5f);
    EXPECT_EQ(TDRemoteConfigTable::QueryString("absent", "d"), "d");
    EXPECT_EQ(TDRemoteConfigTable::QueryIntList("absent", {4, 2}), (std::vector<int32_t>{4, 2}));
    // One warning for each of the four queries above; a repeated miss is logged again.
    EXPECT_EQ(log.Warnings(),
              std::vector<std::string>(4, "Can't find key absent in TDRemoteConfig"));
}

// The new file has only "word", so the other four rows of the fixture must vanish and not be
// merged with it.
TEST_F(TDRemoteConfigTest, AReloadReplacesTheTableWhole) {
    TDRemoteConfigTable::Parse(Table("word\tnew\n"));
    EXPECT_EQ(TDRemoteConfigTable::QueryString("word", "d"), "new");
    EXPECT_EQ(TDRemoteConfigTable::QueryInt("list", -99), -99)
        << "a key the new file lacks is gone";
    EXPECT_EQ(log.Warnings(), std::vector<std::string>{"Can't find key list in TDRemoteConfig"});
    EXPECT_EQ(TDRemoteConfigTable::count(), 1);
}

// The second "k" is rejected from the map and from the list alike, so both report one row and the
// value stays 1. The Note column lies between the two known ones, which shows that columns are
// found by name and not by position.
TEST_F(TDRemoteConfigTest, ADuplicateIdKeepsTheFirstRowAndAnExtraColumnIsPassedOver) {
    TDRemoteConfigTable::Parse(
        Bytes("id\tnote\tvalue\nstring\tstring\tstring\nId\tNote\tValue\n"
              "k\tfirst row\t1\n"
              "k\tsecond row\t2\n"));
    EXPECT_EQ(TDRemoteConfigTable::count(), 1);
    ASSERT_EQ(TDRemoteConfigTable::dataList().size(), 1u);
    EXPECT_EQ(TDRemoteConfigTable::QueryInt("k", 0), 1);
    EXPECT_EQ(log.Errors(),
              std::vector<std::string>{"Invaild,  TDRemoteConfigTable Id already exists k"});
}

// The first file fails at "short", which has no second cell, after the good row "word" was already
// read. That row went into the content set aside, so "abc" and all five rows remain. Absent bytes
// throw the same error.
TEST_F(TDRemoteConfigTest, AFileThatFailsToReadLeavesTheTableAsItWas) {
    EXPECT_THROW(TDRemoteConfigTable::Parse(Table("word\tnew\nshort\n")), TableReadError);
    EXPECT_THROW(TDRemoteConfigTable::Parse(std::nullopt), TableReadError);
    EXPECT_EQ(TDRemoteConfigTable::QueryString("word", "d"), "abc");
    EXPECT_EQ(TDRemoteConfigTable::count(), 5);
}

// The table thread reloads two files of different sizes and values over and
// over; every look the main thread takes shows one of them whole.
TEST(TDRemoteConfigThreadedTest, QueriesDuringReloadsNeverSeeAHalfTable) {
    // Gives rows k0, k1 and so on, all with the same value, so that a single row from the other
    // file would be noticed.
    auto file = [](int rows, char value) {
        std::string text;
        for (int i = 0; i < rows; ++i) text += "k" + std::to_string(i) + "\t" + value + "\n";
        return Table(text);
    };
    // The sizes differ so that the row count alone tells which value to expect: 40 rows of "a" or
    // 60 of "b".
    const TableBytes a = file(40, 'a'), b = file(60, 'b');
    Testing::LogRecorder quiet;
    // Parsed before the thread starts; otherwise the first look could find an empty table, which
    // is neither size.
    TDRemoteConfigTable::Parse(a);
    std::atomic<bool> stop{false};
    std::thread reloader([&] {
        // Starts with b, since a is already in place, so the first reload is a real change.
        for (int i = 0; !stop.load(); ++i) TDRemoteConfigTable::Reload(i % 2 ? a : b);
    });
    for (int look = 0; look < 2000; ++look) {
        // One call gives one snapshot, and its rows stay valid while held, so size and values can
        // be compared even if reloads happen during the loop.
        const auto rows = TDRemoteConfigTable::dataList();
        ASSERT_TRUE(rows.size() == 40 || rows.size() == 60) << rows.size();
        const std::string expected = rows.size() == 40 ? "a" : "b";
        for (const auto& row : rows) ASSERT_EQ(row->value(), expected);
        // A separate look, which may already see the next content, so it is checked against both
        // sizes and not against rows.size().
        const int32_t count = TDRemoteConfigTable::count();
        ASSERT_TRUE(count == 40 || count == 60) << count;
        // k0 is in both files, so it must be found whichever one is in place.
        ASSERT_NE(TDRemoteConfigTable::GetData("k0"), nullptr);
    }
    stop = true;
    // The thread uses stop, a and b by reference, so it has to end before they go out of scope,
    // and before the last parse if that is to have the final word.
    reloader.join();
    // There is no fixture here to empty the static table afterwards.
    TDRemoteConfigTable::Parse(Table(""));
}

}  // namespace
}  // namespace Ostra
