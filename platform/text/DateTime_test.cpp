/*
 * Checks the tick conversions against fixed values, against a walk over each day from year 1 to
 * 9999, and against the C library's clock and zone rules. Tests that depend on the zone go through
 * a fixture that changes TZ for the whole process and restores it afterwards. Comparisons with a
 * running clock use bounds instead of exact values, since time passes between two readings.
 */
#include "platform/text/DateTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <stdexcept>
#include <string>

namespace Hostrun {
namespace {

TEST(DateTime, UtcNowCountsFromTheUnixEpoch) {
    int64_t before = static_cast<int64_t>(std::time(nullptr));
    int64_t ticks = UtcNowTicks();
    int64_t after = static_cast<int64_t>(std::time(nullptr));
    int64_t unixTicks = ticks - kUnixEpochTicks;
    // time() reads the kernel's coarse clock, which can lag the precise one
    // by a few milliseconds across a second's boundary: one second of slack.
    EXPECT_GE(unixTicks, (before - 1) * kTicksPerSecond);
    // Plus two: one because `after` is cut to whole seconds, and one for the slack.
    EXPECT_LT(unixTicks, (after + 2) * kTicksPerSecond);
}

// Sets TZ for one test and puts the old value back.
class FixedZone : public ::testing::Test {
protected:
    // tzset has to follow setenv, for localtime_r need not read TZ again by itself.
    void Use(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
    }
    void SetUp() override {
        const char* old = std::getenv("TZ");
        hadTz_ = old != nullptr;
        // Copied, because a later setenv may invalidate the pointer getenv returned.
        if (old) oldTz_ = old;
    }
    void TearDown() override {
        // An unset TZ and an empty one can mean different zones, so the flag decides between
        // restoring and removing.
        if (hadTz_)
            setenv("TZ", oldTz_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool hadTz_ = false;
    std::string oldTz_;
};

TEST_F(FixedZone, LocalMinusUtcIsTheZoneOffset) {
    // The POSIX sign counts westwards, so -05:30 is a zone ahead of UTC; the name in angle
    // brackets has no effect on the offset.
    Use("<+0530>-05:30");
    int64_t utc = UtcNowTicks();
    EXPECT_EQ(LocalOffsetTicks(utc), 5 * kTicksPerHour + 30 * kTicksPerMinute);
    int64_t local = LocalNowTicks();
    // LocalNowTicks took its UTC reading before this one, so the difference is zero or slightly
    // negative as long as the clock is not set back.
    int64_t diff = local - UtcNowTicks() - (5 * kTicksPerHour + 30 * kTicksPerMinute);
    EXPECT_LE(diff, 0);
    EXPECT_GT(diff, -60 * kTicksPerSecond);

    Use("UTC+3");  // POSIX sign: three hours behind UTC
    EXPECT_EQ(LocalOffsetTicks(utc), -3 * kTicksPerHour);
}

TEST_F(FixedZone, OffsetFollowsDaylightSavingAtTheGivenInstant) {
    // Central European rules: +1 in winter, +2 from the last Sunday of March.
    Use("CET-1CEST,M3.5.0,M10.5.0/3");
    EXPECT_EQ(LocalOffsetTicks(TicksFromParts(2024, 1, 15, 12)), kTicksPerHour);
    EXPECT_EQ(LocalOffsetTicks(TicksFromParts(2024, 7, 15, 12)), 2 * kTicksPerHour);
    // The switch is at 01:00 UTC on 2024-03-31.
    EXPECT_EQ(LocalOffsetTicks(TicksFromParts(2024, 3, 31, 0, 59, 59)), kTicksPerHour);
    EXPECT_EQ(LocalOffsetTicks(TicksFromParts(2024, 3, 31, 1)), 2 * kTicksPerHour);
}

TEST(DateTime, CivilDates) {
    struct Case {
        DateParts parts;
        int64_t ticks;
    };
    // 1 March 1900 and 29 February 2000 are both day 60, since only 2000 has a leap day. The last
    // row has whole milliseconds, so it lies 9999 ticks before the end of the range.
    const Case cases[] = {
        {{1, 1, 1, 0, 0, 0, 0, 1, 1}, 0},
        {{1970, 1, 1, 0, 0, 0, 0, 4, 1}, kUnixEpochTicks},
        {{2000, 2, 29, 0, 0, 0, 0, 2, 60}, 630873792000000000},
        {{2000, 12, 31, 0, 0, 0, 0, 0, 366}, 631138176000000000},
        {{1900, 3, 1, 0, 0, 0, 0, 4, 60}, 599317056000000000},
        {{2024, 3, 31, 1, 2, 3, 456, 0, 91}, 638474437234560000},
        {{9999, 12, 31, 23, 59, 59, 999, 5, 365}, kMaxDateTicks - 9999},
    };
    for (const auto& c : cases) {
        const DateParts& p = c.parts;
        EXPECT_EQ(TicksFromParts(p.year, p.month, p.day, p.hour, p.minute, p.second, p.millisecond), c.ticks)
            << p.year << '-' << p.month << '-' << p.day;
        EXPECT_EQ(PartsFromTicks(c.ticks), p) << c.ticks;
    }
    DateParts last = PartsFromTicks(kMaxDateTicks);
    EXPECT_EQ(last.year, 9999);
    EXPECT_EQ(last.millisecond, 999);
    // The tick before midnight belongs to the day before.
    DateParts eve = PartsFromTicks(TicksFromParts(2001, 1, 1) - 1);
    EXPECT_EQ(eve, (DateParts{2000, 12, 31, 23, 59, 59, 999, 0, 366}));
}

TEST(DateTime, EveryDayOfTheRangeRoundTrips) {
    int64_t day = 0;
    // 1 is Monday, the weekday of 0001-01-01; it runs on through month and year ends without a
    // reset, as the day number does.
    int weekday = 1;
    for (int y = 1; y <= 9999; ++y) {
        int dayOfYear = 1;
        for (int m = 1; m <= 12; ++m) {
            for (int d = 1; d <= DaysInMonth(y, m); ++d, ++day, ++dayOfYear, weekday = (weekday + 1) % 7) {
                int64_t ticks = day * kTicksPerDay;
                ASSERT_EQ(TicksFromParts(y, m, d), ticks) << y << '-' << m << '-' << d;
                ASSERT_EQ(PartsFromTicks(ticks), (DateParts{y, m, d, 0, 0, 0, 0, weekday, dayOfYear})) << ticks;
            }
        }
    }
    // After the loop `day` is the number of days in the range, so its first tick is one past the
    // maximum.
    EXPECT_EQ(day * kTicksPerDay - 1, kMaxDateTicks);
}

TEST(DateTime, LeapYearsAndMonthLengths) {
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_TRUE(IsLeapYear(2024));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_FALSE(IsLeapYear(2023));
    EXPECT_EQ(DaysInMonth(2024, 2), 29);
    EXPECT_EQ(DaysInMonth(2100, 2), 28);
    EXPECT_EQ(DaysInMonth(2023, 4), 30);
}

// Each call has one part out of range. 29 February fails through the month length of 2023, a
// common year.
TEST(DateTime, InvalidPartsThrow) {
    EXPECT_THROW(TicksFromParts(0, 1, 1), std::out_of_range);
    EXPECT_THROW(TicksFromParts(10000, 1, 1), std::out_of_range);
    EXPECT_THROW(TicksFromParts(2023, 13, 1), std::out_of_range);
    EXPECT_THROW(TicksFromParts(2023, 2, 29), std::out_of_range);
    EXPECT_THROW(TicksFromParts(2023, 1, 0), std::out_of_range);
    EXPECT_THROW(TicksFromParts(2023, 1, 1, 24), std::out_of_range);
    EXPECT_THROW(TicksFromParts(2023, 1, 1, 0, 60), std::out_of_range);
    EXPECT_THROW(TicksFromParts(2023, 1, 1, 0, 0, 60), std::out_of_range);
    EXPECT_THROW(TicksFromParts(2023, 1, 1, 0, 0, 0, 1000), std::out_of_range);
}

TEST(Stopwatch, AccumulatesOnlyWhileRunning) {
    Stopwatch w;
    EXPECT_FALSE(w.IsRunning());
    EXPECT_EQ(w.ElapsedTicks(), 0);
    w.Start();
    EXPECT_TRUE(w.IsRunning());
    int64_t a = w.ElapsedTicks();
    int64_t b = w.ElapsedTicks();
    EXPECT_GE(b, a);
    w.Stop();
    int64_t stopped = w.ElapsedTicks();
    // Two reads after Stop must agree exactly, as a stopped watch no longer looks at the clock.
    EXPECT_EQ(w.ElapsedTicks(), stopped);
    w.Start();
    EXPECT_GE(w.ElapsedTicks(), stopped);
    w.Reset();
    EXPECT_FALSE(w.IsRunning());
    EXPECT_EQ(w.ElapsedTicks(), 0);
    Stopwatch s = Stopwatch::StartNew();
    EXPECT_TRUE(s.IsRunning());
    EXPECT_EQ(s.ElapsedMilliseconds(), s.ElapsedTicks() / kTicksPerMillisecond);
}

}  // namespace
}  // namespace Hostrun
