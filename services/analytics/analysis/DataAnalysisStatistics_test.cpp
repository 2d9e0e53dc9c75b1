// The hub's install, start, retention and login statistics, on a wall clock
// the test sets: each "start" is a new run that registers the adapters, sets
// up the statistics and lets 16 seconds of real time pass.
#include <gtest/gtest.h>

#include "framework/core/app/DataAnalysisDefine.h"
#include "framework/core/events/EventSystem.h"
#include "services/analytics/testing/AnalyticsTestSupport.h"

namespace Ostra {
namespace {

using Lines = std::vector<std::string>;
// Plays the life of an install as a series of starts at chosen wall-clock times, then checks what
// thinkingdata received and what stayed in the stored settings. StartAt makes each run: the first
// uses the hub the fixture provides, later ones restart it and keep the settings, so the day
// counts build up from one start to the next. Events takes the recorded lines, so a call whose
// result is unused drops what earlier starts sent. Most times are offsets from midnight of 1 March
// 2024.
constexpr int64_t kDay = Hostrun::kTicksPerDay;
constexpr int64_t kHour = Hostrun::kTicksPerHour;

class StatisticsTest : public Testing::HubFixture {
protected:
    // A new run at `ticks`, up to 16 s after its set-up.
    void StartAt(int64_t ticks, double seconds = 16) {
        if (m_Started) Restart();
        m_Started = true;
        // The clock must be right before Init, which stores or reads the first start against it.
        // The adapters come before the time step, or the start events would reach nobody.
        SetNow(ticks);
        RegisterBoth();
        Hub().Init();
        // The default of 16 seconds passes the 15-second delay of the start events; 0 leaves them
        // unsent, for tests that look only at the set-up.
        if (seconds > 0) world.Step(seconds);
    }
    // The thinkingdata adapter's CustomEvent lines, without the prefix.
    static Lines Events() {
        Lines out;
        // The space at the end keeps out CustomEventDic lines, which share the rest of the prefix.
        const std::string prefix = "thinkingdata CustomEvent ";
        for (const std::string& line : Take(prefix)) out.push_back(line.substr(prefix.size()));
        return out;
    }
    static bool Has(const Lines& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    const int64_t march1 = At(2024, 3, 1);

private:
    bool m_Started = false;
};

struct DaysCase {
    const char* what;
    int64_t first, later;  // from 1 March 00:00
    int32_t days;
    const char* capped;
};

class InstallDaysTest : public StatisticsTest, public ::testing::WithParamInterface<DaysCase> {};

TEST_P(InstallDaysTest, CountsWholeDaysFromTheFirstStartToTheStartOfToday) {
    const DaysCase& c = GetParam();
    StartAt(march1 + c.first, 0);
    const std::string stored = Hostrun::StoredSettings::GetString(DataAnalysisMgr::KEY_APP_INSTALL_TIME);
    // The exact tick count is stored, not the start of the day; the rows below with a first start
    // at 15:00 depend on that.
    EXPECT_EQ(stored, std::to_string(march1 + c.first));
    EXPECT_EQ(Hostrun::StoredSettings::GetString(DataAnalysisDefine::FIRST_INSTALL_TIME), stored);
    StartAt(march1 + c.later, 0);
    EXPECT_EQ(Hub().installDays(), c.days) << c.what;
    EXPECT_EQ(Hub().installDaysString(), std::to_string(c.days));
    EXPECT_EQ(Hub().installDaysStringMax(), c.capped);
    // The second start read the text and did not replace it with its own time.
    EXPECT_EQ(Hostrun::StoredSettings::GetString(DataAnalysisMgr::KEY_APP_INSTALL_TIME), stored) << "kept for good";
}

// In the last row 46 days less 15 hours are 45 whole days and 9 hours, so 45. The two rows for the
// next day differ only in the hour of the first start: from 15:00 it is 9 hours to midnight, so 0,
// while from midnight it is a full day, so 1.
INSTANTIATE_TEST_SUITE_P(Rows, InstallDaysTest,
                         ::testing::Values(DaysCase{"first start day", 15 * kHour, 20 * kHour, 0, "0"},
                                           DaysCase{"the next day", 15 * kHour, kDay + 23 * kHour, 0, "0"},
                                           DaysCase{"the day after", 15 * kHour, 2 * kDay, 1, "1"},
                                           DaysCase{"first start at midnight, next day", 0, kDay, 1, "1"},
                                           DaysCase{"45 days on: capped at 30", 15 * kHour, 46 * kDay, 45, "30"}));

TEST_F(StatisticsTest, TheStartEventsGoOutFifteenSecondsAfterTheSetUp) {
    StartAt(march1, 14.9);
    EXPECT_FALSE(Has(Events(), "AppStart|coldLa"));
    // Brings the time since set-up from 14.9 to 15.1 seconds, across the delay.
    world.Step(0.2);
    // The full list of a first start: the login counts only store numbers on day 0, and the
    // retention check finds no earlier day.
    EXPECT_EQ(Events(), (Lines{"AppStart|coldLa", "Retain|0", "RetainDaily|Retain_0_0"}));

    StartAt(march1 + 5 * kDay);
    const Lines day5 = Events();
    // Single lines are looked for here, because the five-day count goes out on day 5 as well.
    EXPECT_TRUE(Has(day5, "Retain|5"));
    EXPECT_TRUE(Has(day5, "RetainDaily|Retain_5_5"));
    // The mark's key has the label before the day is appended, and its value is the day.
    EXPECT_EQ(Hostrun::StoredSettings::GetInt("RetainDailyRetain_5", -1), 5);
}

struct DailyCase {
    int starts;
    bool sent;
};

class DailyStartsTest : public StatisticsTest, public ::testing::WithParamInterface<DailyCase> {};

TEST_P(DailyStartsTest, TheFirstStartOfANewDayReportsADayOfFiveStartsOrMore) {
    // Hourly starts from midnight; six of them end at 05:00, so all fall on install day 0.
    for (int i = 0; i < GetParam().starts; ++i) StartAt(march1 + i * kHour);
    Events();
    // The first start was at midnight, so exactly one day later is install day 1.
    StartAt(march1 + kDay);
    const Lines lines = Events();
    // The 1 in the label is the day of the report, though the starts counted were those of day 0.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Login_Daily_Count5|1"), GetParam().sent ? 1 : 0);
    EXPECT_EQ(Hostrun::StoredSettings::GetInt("Log__Daily_Times5", -1), 0) << "the new day's count starts again";
    EXPECT_EQ(Hostrun::StoredSettings::GetInt("Login_Daily_Count5", -1), 1);
}

INSTANTIATE_TEST_SUITE_P(Rows, DailyStartsTest,
                         ::testing::Values(DailyCase{6, true}, DailyCase{5, true}, DailyCase{4, false}));

TEST_F(StatisticsTest, EachRegainedFocusIsAWarmStart) {
    StartAt(march1);
    // Three of the four are true. The last two come in a row and both count, since the hub does
    // not remember the previous state.
    for (bool focus : {true, false, true, true})
        EventSystem::S().Send(EngineEventID::OnApplicationFocusChange, {Hostrun::Boxed(focus)});
    const Lines lines = Events();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "AppStart|hotLa"), 3);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "AppStart|coldLa"), 1);
    StartAt(march1 + kHour, 0);
    EventSystem::S().Send(EngineEventID::OnApplicationFocusChange, {Hostrun::Boxed(true)});
    // A handler left over from the earlier run's hub would make this 2.
    EXPECT_EQ(Count("appsflyer OnApplicationFocus "), 1u) << "the new run's handler alone";
}

TEST_F(StatisticsTest, AFirstStartThatIsNoNumberIsReportedAndTheStartGoesOn) {
    // Stored before the first start, so the set-up finds a text and does not write its own time.
    Hostrun::StoredSettings::SetString(DataAnalysisMgr::KEY_APP_INSTALL_TIME, "not a tick count");
    StartAt(march1);
    const Lines lines = Events();
    EXPECT_TRUE(Has(lines, "s_parse_time_error"));
    EXPECT_TRUE(Has(lines, "AppStart|coldLa"));
    // The day fields keep their initial values, as the failed parse does not touch them.
    EXPECT_EQ(Hub().installDays(), 0);
    EXPECT_EQ(Hub().installDaysString(), "");
}

struct RetentionCase {
    const char* what;
    // Offsets from midnight of 1 March; the first start itself is at 15:00.
    std::vector<int64_t> laterStarts;  // after a first start on 1 March
    int sent;
};

class RetentionTest : public StatisticsTest, public ::testing::WithParamInterface<RetentionCase> {};

TEST_P(RetentionTest, DayOneRetentionGoesOutOnlyOnTheDayAfterTheFirstCheck) {
    StartAt(march1 + 15 * kHour);
    Events();
    // On 2 March at 09:00 the dates differ by one and the events go out; the start at 20:00 finds
    // the stored flag and adds nothing. The same day gives 0 and 3 March gives 2, so neither
    // sends.
    for (int64_t at : GetParam().laterStarts) StartAt(march1 + at);
    const Lines lines = Events();
    for (const char* event : {"w_retention|7", "Day1 Retention|7", "day1_retention|7"})
        EXPECT_EQ(std::count(lines.begin(), lines.end(), event), GetParam().sent) << GetParam().what << ": " << event;
    // The flag is 1 where the events went out and still 0 where they did not.
    EXPECT_EQ(Hostrun::StoredSettings::GetInt(DataAnalysisDefine::HAS_RETENTION), GetParam().sent);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RetentionTest,
    ::testing::Values(RetentionCase{"used on 2 March, twice", {kDay + 9 * kHour, kDay + 20 * kHour}, 1},
                      RetentionCase{"used the same day", {18 * kHour}, 0},
                      RetentionCase{"used only on 3 March", {2 * kDay + 9 * kHour}, 0}));

TEST_F(StatisticsTest, TheFiveDayCountGoesOutOnceFromDayFiveAndTheSevenDayMarkFromDayEight) {
    for (int64_t day : {0, 1, 2}) StartAt(march1 + day * kDay);
    // One start on each of the days 0, 1 and 2; this is the number that day 5 reports.
    EXPECT_EQ(Hostrun::StoredSettings::GetInt("Login_Count_InDay5"), 3);
    Events();
    Lines sent;
    // Day 5 is the first past the five counted days and day 8 the first above seven. Days 6 and 9
    // show that neither event comes twice.
    for (int64_t day : {5, 6, 8, 9}) {
        StartAt(march1 + day * kDay);
        for (const std::string& line : Events())
            if (line.rfind("Login_Count", 0) == 0) sent.push_back(std::to_string(day) + ": " + line);
    }
    EXPECT_EQ(sent, (Lines{"5: Login_Count_InDay5|3", "8: Login_Count_OutDay7"}));
}

}  // namespace
}  // namespace Ostra
