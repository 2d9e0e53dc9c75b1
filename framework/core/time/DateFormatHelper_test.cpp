/*
 * Checks the duration and day-number texts against a small word table with short, distinct
 * entries, so an expected text shows which key was looked up. The fixture installs the table
 * through SetTextLookup and takes it out after each test. That matters because the lookup is
 * shared by the whole process, and the last test runs without the fixture and expects bare keys.
 */
#include "framework/core/time/DateFormatHelper.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/text/Text.h"

namespace Ostra {
namespace {

std::string Words(std::string_view key) {
    // The transparent comparator lets find take the string_view key without building a string.
    // "Hours" and "HoursEx" have different words, so a formatter using the wrong one fails.
    static const std::map<std::string, std::string, std::less<>> table = {
        {"One", "1w"},     {"Two", "2w"},     {"Three", "3w"}, {"Four", "4w"}, {"Five", "5w"},
        {"Six", "6w"},     {"Seven", "7w"},   {"Eight", "8w"}, {"Nine", "9w"}, {"Ten", "10w"},
        {"Day", "d"},      {"Hours", "h"},    {"HoursEx", "hx"}, {"Minute", "m"}, {"Second", "s"},
        {"UI_Summon_Today", "today"}, {"UI_Summon_Tomorrow", "tomorrow"}, {"UI_Summon_Days", "in {0} days"},
    };
    auto it = table.find(key);
    // An unknown key comes back as itself, so a wrong key shows up in the failed comparison.
    return it == table.end() ? std::string(key) : it->second;
}

class DateFormatHelperTest : public ::testing::Test {
protected:
    void SetUp() override { DateFormatHelper::SetTextLookup(&Words); }
    // Null brings back the fallback in which a key stands for itself.
    void TearDown() override { DateFormatHelper::SetTextLookup(nullptr); }
};

TEST_F(DateFormatHelperTest, DayNumbersInWords) {
    // The edges lie at 10 and 11, where the single word turns into two, and at 19, 20 and 21,
    // where the tens word changes and a round number ends in ten. Numbers without a word give an
    // empty text.
    const std::pair<int32_t, const char*> cases[] = {
        {0, ""}, {1, "1w"}, {10, "10w"}, {11, "10w1w"}, {19, "10w9w"}, {20, "2w10w"},
        {21, "2w1w"}, {99, "9w9w"}, {105, "10w5w"}, {110, "10w"}, {-3, ""},
    };
    for (auto [n, want] : cases) EXPECT_EQ(DateFormatHelper::FormatCaseDayNum(n), want) << n;
    EXPECT_EQ(DateFormatHelper::FormatCaseOneToTen(11), "");
    EXPECT_EQ(DateFormatHelper::FormatDateDayNum(1), "today");
    EXPECT_EQ(DateFormatHelper::FormatDateDayNum(2), "tomorrow");
    EXPECT_EQ(DateFormatHelper::FormatDateDayNum(3), "in 2w days");
    // Day 22 is 21 days ahead, worded as two one and placed into the table's format.
    EXPECT_EQ(DateFormatHelper::FormatDateDayNum(22), "in 2w1w days");
}

TEST_F(DateFormatHelperTest, UnitTexts) {
    // One row holds a duration and the text expected from each of the six formatters, so their
    // choice of units can be compared side by side.
    struct Case {
        int64_t t;
        const char *one, *two, *colour, *colourEx, *clock, *remain;
    };
    // 90061 has 1 of every unit and 86400 is the first value with days. 3725 is 1 hour, 2 minutes
    // and 5 seconds, 125 is 2 minutes and 5 seconds, and 59 and 0 lie below a minute, where the
    // one-unit and remaining-time texts drop the minutes but the two-unit texts keep them.
    const Case cases[] = {
        {90061, "1d", "1d1h", "[a1ee3e]1[-]d[a1ee3e]1[-]h", "[a1ee3e]1d1hx[-]", "1:01", "1d1hx1m1s"},
        {86400, "1d", "1d0h", "[a1ee3e]1[-]d[a1ee3e]0[-]h", "[a1ee3e]1d0hx[-]", "1:00", "1d0hx0m0s"},
        {3725, "1h", "1h2m", "[a1ee3e]1[-]h[a1ee3e]2[-]m", "[a1ee3e]1hx2m[-]", "01:02", "1hx2m5s"},
        {125, "2m", "2m5s", "[a1ee3e]2[-]m[a1ee3e]5[-]s", "[a1ee3e]2m5s[-]", "02:05", "2m5s"},
        {59, "59s", "0m59s", "[a1ee3e]0[-]m[a1ee3e]59[-]s", "[a1ee3e]0m59s[-]", "00:59", "59s"},
        {0, "0s", "0m0s", "[a1ee3e]0[-]m[a1ee3e]0[-]s", "[a1ee3e]0m0s[-]", "00:00", "0s"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DateFormatHelper::FormatMaxUnitDayOutOne(c.t), c.one) << c.t;
        EXPECT_EQ(DateFormatHelper::FormatMaxUnitDayOutTwo(c.t), c.two) << c.t;
        EXPECT_EQ(DateFormatHelper::FormatColorMaxUnitDayOutTwo(c.t), c.colour) << c.t;
        EXPECT_EQ(DateFormatHelper::FormatColorMaxUnitDayOutTwoEx(c.t), c.colourEx) << c.t;
        EXPECT_EQ(DateFormatHelper::FormatMaxUnitTimeOutTwo(c.t), c.clock) << c.t;
        EXPECT_EQ(DateFormatHelper::FormatRemainTime(c.t), c.remain) << c.t;
    }
}

TEST_F(DateFormatHelperTest, ClockTimes) {
    EXPECT_EQ(DateFormatHelper::FormatTime(65), "01:05");
    // The flag forces the hour field even though 65 seconds have no hours.
    EXPECT_EQ(DateFormatHelper::FormatTime(65, true), "00:01:05");
    EXPECT_EQ(DateFormatHelper::FormatTime(3600), "01:00:00");
    // The last value without an hour field; one second more switches the form.
    EXPECT_EQ(DateFormatHelper::FormatTime(3599), "59:59");
    EXPECT_EQ(DateFormatHelper::FormatTime(360000), "100:00:00");
    EXPECT_EQ(DateFormatHelper::FormatTime(-3600), "-01:00:00");
    EXPECT_EQ(DateFormatHelper::FormatTime(-65), "-01:-05");
}

TEST(DateFormatHelperSeam, KeysStandForThemselvesWithoutTable) {
    // 7200 seconds are exactly 2 hours, and the word is the key itself.
    EXPECT_EQ(DateFormatHelper::FormatMaxUnitDayOutOne(7200), "2Hours");
    EXPECT_EQ(DateFormatHelper::FormatDateDayNum(1), "UI_Summon_Today");
    // The key as its own format has no placeholder: the argument is dropped.
    EXPECT_EQ(DateFormatHelper::FormatDateDayNum(3), "UI_Summon_Days");
}

}  // namespace
}  // namespace Ostra
