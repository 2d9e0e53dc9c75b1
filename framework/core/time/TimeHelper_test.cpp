/*
 * Checks tick parsing, spans and day comparisons against a clock fixed at 2024-03-01 00:30, and
 * the system clock in one test outside the fixture. The clock source is global, so the fixture
 * installs the fake before each test and puts the system clock back afterwards.
 */
#include "framework/core/time/TimeHelper.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/text/DateTime.h"

using namespace Ostra;
using Hostrun::kTicksPerSecond;
using Hostrun::TicksFromParts;

namespace {

int64_t g_Now = 0;
int64_t FakeNow() {
    return g_Now;
}

class TimeHelperTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Just after midnight, on the day after a leap day: yesterday's last second is only half
        // an hour back and in another month, so comparing elapsed hours or days of the month would
        // fail the cases below.
        g_Now = TicksFromParts(2024, 3, 1, 0, 30, 0);
        TimeHelper::SetNowSource(&FakeNow);
    }
    void TearDown() override { TimeHelper::SetNowSource(nullptr); }
};

TEST_F(TimeHelperTest, StoredTickTextsGiveDatesAndWholeSecondsSince) {
    EXPECT_EQ(TimeHelper::TicksToDateTime(""), 0);
    EXPECT_EQ(TimeHelper::TicksToDateTime(std::to_string(g_Now)), g_Now);
    EXPECT_EQ(TimeHelper::PassSecond(""), 2147483647);
    // One tick short of 96 s, so cutting toward zero must still give 95.
    EXPECT_EQ(TimeHelper::PassSecond(std::to_string(g_Now - 95 * kTicksPerSecond - 9'999'999)), 95);
    // A moment ahead gives negative seconds, cut toward zero.
    EXPECT_EQ(TimeHelper::PassSecond(std::to_string(g_Now + 15'000'000)), -1);

    // The last text is all digits but larger than a signed 64-bit integer can hold, so it fails in
    // parsing and not in the range check.
    for (const char* bad : {"12a", "1.5", "abc", "99999999999999999999"}) {
        EXPECT_THROW(TimeHelper::TicksToDateTime(bad), std::invalid_argument) << bad;
        EXPECT_THROW(TimeHelper::PassSecond(bad), std::invalid_argument) << bad;
    }
    // This one parses; only the calendar range refuses it, hence the other exception type.
    EXPECT_THROW(TimeHelper::TicksToDateTime("-1"), std::out_of_range);
}

TEST_F(TimeHelperTest, SpansRunBothWays) {
    EXPECT_EQ(TimeHelper::GetSurplusTime(g_Now + 7), 7);
    EXPECT_EQ(TimeHelper::GetPastTime(g_Now + 7), -7);
}

TEST_F(TimeHelperTest, TodayAndYesterdayCompareWholeCalendarDates) {
    struct Case {
        int64_t target;
        bool today, yesterday;
    };
    const Case cases[] = {
        {TicksFromParts(2024, 3, 1, 0, 0, 0), true, false},
        {TicksFromParts(2024, 3, 1, 23, 59, 59), true, false},
        {TicksFromParts(2024, 2, 29, 23, 59, 59), false, true},  // across a month end
        {TicksFromParts(2024, 2, 28, 12, 0, 0), false, false},
        {TicksFromParts(2024, 2, 1, 0, 30, 0), false, false},  // same day number, a month ago
        {TicksFromParts(2023, 3, 1, 0, 30, 0), false, false},  // a year ago
        {TicksFromParts(2024, 3, 2, 0, 0, 0), false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TimeHelper::IsToday(c.target), c.today) << c.target;
        EXPECT_EQ(TimeHelper::IsYesterday(c.target), c.yesterday) << c.target;
    }
}

TEST(TimeHelperClockTest, WithoutAFakeTheSystemsLocalClockIsUsed) {
    TimeHelper::SetNowSource(nullptr);
    int64_t before = Hostrun::LocalNowTicks();
    int64_t now = TimeHelper::Now();
    EXPECT_GE(now, before);
    // The minute leaves room for a slow run while still catching a clock of another unit or time
    // zone.
    EXPECT_LE(now - before, 60 * kTicksPerSecond);
}

}  // namespace
