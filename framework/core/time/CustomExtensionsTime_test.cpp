/*
 * Checks the delayed calls, the stamp conversions and the day counter against a stepped world,
 * fixed tick values and a settings directory of their own. The delay tests record the frame
 * numbers in which a callback ran, so they prove both when and how often it ran. The stamp tests
 * mix exact conversions with readings of the real clock, which get a tolerance. The day tests
 * mostly pass their own local time to detail::CheckIsNewDayAt, and each stored date carries over
 * to the next call, so the order of the calls within a test matters.
 */
#include "framework/core/time/CustomExtensionsTime.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "platform/log/EngineLog.h"
#include "framework/core/parse/Helper.h"
#include "platform/testing/TestLocale.h"
#include "platform/io/Paths.h"
#include "platform/io/StoredSettings.h"
#include "platform/text/Text.h"
#include "platform/scene/World.h"

namespace Ostra {
namespace {

namespace CE = CustomExtensions;
using Hostrun::kTicksPerDay;
using Hostrun::kTicksPerSecond;
using Hostrun::StoredSettings;
namespace fs = std::filesystem;

struct Host : Hostrun::Behaviour {};

class CallWithDelayTest : public ::testing::Test {
protected:
    // Declared first, so it is built before the scene objects below are created and destroyed
    // after those members.
    Hostrun::World world;
    Hostrun::Scenit* scenit = Hostrun::Scenit::Create("host");
    Host* host = scenit->AddBehaviour<Host>();
    std::vector<uint64_t> ranAt;  // frame numbers
    std::function<void()> Record() {
        // Captures the fixture, so the callback may only run while the fixture lives; the world
        // that runs it is a member and goes with it.
        return [this] { ranAt.push_back(world.frameCount()); };
    }
};

TEST_F(CallWithDelayTest, NoDelayRunsOnTheNextFrame) {
    for (float d : {0.f, -1.f}) {
        ranAt.clear();
        const uint64_t start = world.frameCount();
        CE::CallWithDelay(host, Record(), d);
        // Nothing may have run yet, since even a negative delay waits for a frame.
        EXPECT_TRUE(ranAt.empty()) << d;
        world.Step(0.016);
        // The second step would show a call that came a frame late or ran twice.
        world.Step(0.016);
        EXPECT_EQ(ranAt, std::vector<uint64_t>{start + 1}) << d;
    }
}

TEST_F(CallWithDelayTest, CountsRealTimeAlsoWhilePaused) {
    // Time scale 0 stops the scaled clock, which the last check still finds at 0, while the delay
    // goes on counting.
    world.SetTimeScale(0);
    CE::CallWithDelay(host, Record(), 0.5f);
    world.Step(0.2);  // 0.2
    world.Step(0.2);  // 0.4
    EXPECT_TRUE(ranAt.empty());
    world.Step(0.2);  // 0.6: the first frame at or past the deadline
    world.Step(0.2);
    EXPECT_EQ(ranAt, std::vector<uint64_t>{3});
    EXPECT_EQ(world.time(), 0.0);
}

TEST_F(CallWithDelayTest, StoppingTheOldRoutineKeepsOnlyTheNewCall) {
    bool oldRan = false;
    Hostrun::RoutineId first = CE::CallWithDelay(host, [&] { oldRan = true; }, 0.1f);
    CE::CallWithDelay(host, first, Record(), 0.1f);
    // Five steps make 0.25 seconds, well past both 0.1 second delays, so a routine that was not
    // stopped would have shown itself.
    for (int i = 0; i < 5; ++i) world.Step(0.05);
    EXPECT_FALSE(oldRan);
    EXPECT_EQ(ranAt.size(), 1u);
}

TEST_F(CallWithDelayTest, DiesWithItsOwner) {
    CE::CallWithDelay(host, Record(), 0.1f);
    Hostrun::Scenit* other = Hostrun::Scenit::Create("other");
    CE::CallWithDelay(other->AddBehaviour<Host>(), Record(), 0.1f);
    // Two ways for an owner to go, one destroyed and one only deactivated; both must silence the
    // pending call.
    Hostrun::Scenit::Destroy(scenit);
    other->SetActive(false);
    for (int i = 0; i < 5; ++i) world.Step(0.05);
    EXPECT_TRUE(ranAt.empty());
    // Without an owner the returned id is empty and tests as false.
    EXPECT_FALSE(CE::CallWithDelay(nullptr, Record(), 0));
}

TEST(TimeStamps, Conversions) {
    EXPECT_EQ(CE::Jan1st1970Ms, 621355968000000000);
    EXPECT_EQ(CE::GetTimeStamp(Hostrun::TicksFromParts(1970, 1, 2)), "86400");
    // Half a second before 1970 is -0.5 seconds, which the integer division cuts toward zero.
    EXPECT_EQ(CE::GetTimeStamp(Hostrun::TicksFromParts(1969, 12, 31, 23, 59, 59, 500)), "0");  // truncated
    EXPECT_EQ(CE::GetTimeStampAfterSec("1000", 2), "3000");
    EXPECT_EQ(CE::GetTimeStampAfterSec("-1000", 0.0015), "-998");  // -998.5 to even
    EXPECT_EQ(CE::GetTimeFromTimestamp("86400000"), Hostrun::TicksFromParts(1970, 1, 2));
    // 1 second and 5 ms make 1005; the extra 9999 ticks are one short of a further millisecond and
    // are dropped.
    EXPECT_EQ(CE::CurrentTimeMillis(Hostrun::TicksFromParts(1970, 1, 1, 0, 0, 1, 5) + 9999), 1005);
    EXPECT_THROW(CE::GetTimeFromTimestamp("12a"), std::invalid_argument);
    EXPECT_THROW(CE::GetTimeFromTimestamp("1e3"), std::invalid_argument);
    // The largest 64-bit value parses, so this reaches the calendar check, which must refuse it
    // before the multiplication could overflow.
    EXPECT_THROW(CE::GetTimeFromTimestamp("9223372036854775807"), std::out_of_range);
    EXPECT_THROW(CE::GetSecFromTimestamps("x"), std::invalid_argument);
}

TEST(TimeStamps, LocalAndUtcDifferByTheZoneOffset) {
    const char* oldTz = std::getenv("TZ");
    // Copied at once, because the pointer from getenv may no longer hold after setenv changes the
    // variable.
    std::string saved = oldTz ? oldTz : "";
    setenv("TZ", "UTC-5", 1);  // POSIX sign: five hours east
    tzset();
    int64_t local = Helper::String2Int64(CE::GetTimeStamp());
    int64_t utc = Helper::String2Int64(CE::GetTimeStampUni());
    int64_t millis = CE::CurrentTimeMillis();
    int64_t localSec = Helper::String2Int64(CE::GetTimeStampSec());
    int64_t utcSec = Helper::String2Int64(CE::GetTimeStampUniSec());
    // A variable that was unset is unset again, not set to an empty text, which need not mean the
    // same zone. The tzset that follows makes the C library take up the restored zone.
    if (oldTz)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    // Five hours are 18,000,000 ms. The tolerance covers the time that passes between the two
    // clock readings.
    EXPECT_NEAR(static_cast<double>(local - utc), 5 * 3600 * 1000.0, 1000);
    EXPECT_NEAR(static_cast<double>(localSec - utcSec), 5 * 3600.0, 1);
    EXPECT_NEAR(static_cast<double>(millis - utc), 0, 1000);
}

TEST(TimeStamps, SecondsFromStamps) {
    std::string now = CE::GetTimeStamp();
    EXPECT_NEAR(static_cast<double>(CE::GetSecFromTimestamps(now)), 0, 1);
    // 10,000 ms ahead of now, so the distance comes out near -10 seconds.
    int64_t ahead = Helper::String2Int64(now) + 10'000;
    EXPECT_NEAR(static_cast<double>(CE::GetSecFromTimestamps(Hostrun::Text::ToString(ahead))), -10, 1);
}

TEST(TimeStamps, RunTimeIsLogged) {
    std::vector<std::string> lines;
    Hostrun::EngineLog::SetEcho(false);
    int id = Hostrun::EngineLog::AddListener([&](const Hostrun::LogEntry& e) { lines.push_back(e.text); });
    bool ran = false;
    // The placeholder in the tag must reach the log unchanged, which shows that the tag is not
    // treated as a format.
    CE::ProcessFuncRunTime("load {0}", [&] { ran = true; });
    // The listener holds a reference to the local list, so it is removed before the ASSERT below
    // can leave the test early.
    Hostrun::EngineLog::RemoveListener(id);
    Hostrun::EngineLog::SetEcho(true);
    EXPECT_TRUE(ran);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("load {0} 运行用时 : ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[0].back(), ' ');
}

class NewDayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep runs side by side from sharing a directory.
        dir = fs::temp_directory_path() / ("newday_test_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        Hostrun::Paths::SetPersistentData(dir.string());
        // Comes after the path change, so that the settings are taken from the new directory and
        // not from the test before.
        StoredSettings::Reload();
    }
    void TearDown() override { fs::remove_all(dir); }
    static int64_t Day(int y, int m, int d, int h = 0) { return Hostrun::TicksFromParts(y, m, d, h); }
    static constexpr const char* kKey = "Gameplay_StartDate";
    fs::path dir;
};

TEST_F(NewDayTest, CountsDaysAndStoresTheNewDate) {
    EXPECT_EQ(CE::detail::CheckIsNewDayAt(kKey, Day(2024, 2, 28, 9)), 999999);
    EXPECT_EQ(StoredSettings::GetString(kKey), "02/28/2024");
    // Fourteen hours later but the same date, so 0; one hour after that the date has changed and
    // the count is 1.
    EXPECT_EQ(CE::detail::CheckIsNewDayAt(kKey, Day(2024, 2, 28, 23)), 0);
    EXPECT_EQ(CE::detail::CheckIsNewDayAt(kKey, Day(2024, 2, 29, 0)), 1);
    EXPECT_EQ(StoredSettings::GetString(kKey), "02/29/2024");
    EXPECT_EQ(CE::detail::CheckIsNewDayAt(kKey, Day(2024, 2, 29, 12)), 0);
    // From 29 February to 3 March is three days. The count spans all the days missed, not just
    // one.
    EXPECT_EQ(CE::detail::CheckIsNewDayAt(kKey, Day(2024, 3, 3, 1)), 3);
    EXPECT_EQ(StoredSettings::GetString(kKey), "03/03/2024");
    // The default key is separate.
    EXPECT_EQ(CE::CheckIsNewDay(), 999999);
    EXPECT_TRUE(StoredSettings::HasKey("lastsignstr--12354371"));
}

TEST_F(NewDayTest, NotADateThenFuture) {
    StoredSettings::SetString(kKey, "hello");
    EXPECT_EQ(CE::detail::CheckIsNewDayAt(kKey, Day(2024, 5, 1, 8)), -1);
    // The failed read before stored 1 May, so the same day now counts as 0.
    EXPECT_EQ(CE::detail::CheckIsNewDayAt(kKey, Day(2024, 5, 1, 20)), 0);

    StoredSettings::SetString(kKey, "05/04/2024");
    EXPECT_EQ(CE::detail::CheckIsNewDayAt(kKey, Day(2024, 5, 1, 8)), -3);
    EXPECT_EQ(StoredSettings::GetString(kKey), "05/04/2024");
    // In turn: no such month, no such day, a two-digit year with text after it, wrong separators,
    // and a five-digit year. Each must fail the culture's form too, not just the fixed one.
    for (const char* bad : {"13/01/2024", "02/30/2024", "1/2/24x", "2024-01-02", "01/02/20245"}) {
        StoredSettings::SetString(kKey, bad);
        EXPECT_EQ(CE::detail::CheckIsNewDayAt(kKey, Day(2024, 5, 1)), -1) << bad;
    }
}

TEST_F(NewDayTest, DayCountsHoldAcrossAChangeOfCulture) {
    std::string german = Hostrun::TestSupport::GermanLocale();
    if (german.empty()) GTEST_SKIP() << "no German locale and no localedef";
    EXPECT_EQ(CE::detail::CheckIsNewDayAt(kKey, Day(2024, 1, 5, 10)), 999999);
    {
        Hostrun::TestSupport::ScopedLocale scope(german);
        // The text "01/05/2024" was stored before the culture changed; reading it as 1 May would
        // give a negative count here.
        EXPECT_EQ(CE::detail::CheckIsNewDayAt(kKey, Day(2024, 1, 5, 22)), 0);
        EXPECT_EQ(CE::detail::CheckIsNewDayAt(kKey, Day(2024, 1, 6, 1)), 1);
        EXPECT_EQ(StoredSettings::GetString(kKey), "01/06/2024");
    }
    // Written under German, read back under the C culture: no day lost, no
    // day and month swapped.
    EXPECT_EQ(CE::detail::CheckIsNewDayAt(kKey, Day(2024, 1, 6, 2)), 0);
    EXPECT_EQ(CE::detail::CheckIsNewDayAt(kKey, Day(2024, 1, 9, 2)), 3);
}

TEST_F(NewDayTest, ReadsADateInTheCultureForm) {
    std::string german = Hostrun::TestSupport::GermanLocale();
    if (german.empty()) GTEST_SKIP() << "no German locale and no localedef";
    Hostrun::TestSupport::ScopedLocale scope(german);
    // The fixed form stops at the first dot, so the German short form reads it as 15 January,
    // three days before the 18th.
    StoredSettings::SetString(kKey, "15.01.2024");
    EXPECT_EQ(CE::detail::CheckIsNewDayAt(kKey, Day(2024, 1, 18, 7)), 3);
    EXPECT_EQ(StoredSettings::GetString(kKey), "01/18/2024");  // rewritten in the invariant form
}

TEST_F(NewDayTest, ParsesBothForms) {
    // Single digits are accepted for month and day, although DateText writes two.
    EXPECT_EQ(CE::detail::ParseStoredDate("1/5/2024"), Day(2024, 1, 5));
    EXPECT_EQ(CE::detail::ParseStoredDate(" 12/31/1999 "), Day(1999, 12, 31));
    // The C culture's own short form has a two-digit year.
    EXPECT_EQ(CE::detail::ParseStoredDate("01/05/24"), Day(2024, 1, 5));
    EXPECT_EQ(CE::detail::ParseStoredDate(""), -1);
    EXPECT_EQ(CE::detail::DateText(Day(987, 3, 4, 5)), "03/04/0987");
}

}  // namespace
}  // namespace Ostra
