// The hub's install, retention and login statistics.
#include <limits>

#include "framework/core/app/DataAnalysisDefine.h"
#include "framework/core/events/EventSystem.h"
#include "framework/core/log/Log.h"
#include "framework/core/time/TimeHelper.h"
#include "framework/core/time/Timer.h"
#include "platform/io/StoredSettings.h"
#include "platform/text/DateTime.h"
#include "platform/text/Text.h"
#include "services/analytics/analysis/DataAnalysisMgr.h"

namespace Ostra {

using Hostrun::Boxed;
using Hostrun::StoredSettings;
using Hostrun::Text::ToString;

namespace {

// Dates the install by a tick count kept as text in the stored settings, and derives from it the
// day numbers that dated events carry. InitDataAnalysisEnv fixes these numbers, posts the start
// events on a timer and listens for the focus; when the timer fires, SendStartEvents uses the
// numbers and ends with the login counts of CustomEventExtension. CheckRetention stands apart,
// with a UTC stamp of its own. What must outlive a run is in the stored settings, so old values
// are read and compared before new ones are written.
constexpr int32_t kCappedDays = 30;
constexpr int32_t kFiveDays = 5;
constexpr int32_t kSevenDays = 7;
// Both the threshold and the end of the storage keys and event ids, as in Login_Daily_Count5:
// another number also starts new keys, and counts stored under the old ones are no longer read.
constexpr int32_t kDailyStarts = 5;
constexpr int32_t kDailyMinutes = 10;

std::string Numbered(std::string_view prefix, int32_t n) { return Hostrun::Text::Format("{0}{1}", prefix, n); }

// Days since tick zero, so two times compare by date and not by elapsed hours: 23:59 and 00:01 are
// one day apart.
int64_t DayOf(int64_t ticks) { return ticks / Hostrun::kTicksPerDay; }

}  // namespace

// A clock set in s_Clock wins over the system's. Install days run on local time, retention on UTC.
int64_t DataAnalysisMgr::LocalNow() { return s_Clock.localNow ? s_Clock.localNow() : TimeHelper::Now(); }
int64_t DataAnalysisMgr::UtcNow() { return s_Clock.utcNow ? s_Clock.utcNow() : Hostrun::UtcNowTicks(); }

// Counts from the first start to midnight of today. First start 1 March 15:00: on 2 March at any
// hour that is 9 hours, so 0; on 3 March it is 33 hours, so 1. On the first day the difference is
// -15 hours, which also cuts to 0.
int32_t DataAnalysisMgr::GetPassDay(int64_t installTicks) const {
    const int64_t now = LocalNow();
    const int64_t today = now - now % Hostrun::kTicksPerDay;
    // Whole days, cut toward zero: not a difference of calendar dates.
    const int64_t days = (today - installTicks) / Hostrun::kTicksPerDay;
    if (days > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (days < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(days);
}

void DataAnalysisMgr::InitDataAnalysisEnv() {
    std::string installText = StoredSettings::GetString(KEY_APP_INSTALL_TIME);
    // Only a first start finds no text. It then goes on through the same parsing as later starts
    // and comes out at day 0.
    if (installText.empty()) {
        installText = ToString(LocalNow());
        StoredSettings::SetString(KEY_APP_INSTALL_TIME, installText);
        StoredSettings::SetString(DataAnalysisDefine::FIRST_INSTALL_TIME, installText);
        StoredSettings::Save();
    }
    // The timer callbacks may outlive the hub, so they hold a handle and do nothing once it yields
    // null.
    Hostrun::Handle<DataAnalysisMgr> self(this);
    int64_t installTicks = 0;
    if (Hostrun::Text::TryParseInt64(installText, installTicks)) {
        m_InstallDays = GetPassDay(installTicks);
        m_InstallDaysString = ToString(m_InstallDays);
        // Day 29 stays 29, and from day 30 on the text is 30.
        m_InstallDaysStringMax = m_InstallDays < kCappedDays ? m_InstallDaysString : ToString(kCappedDays);
    } else {
        // The day fields keep what they held; the rest goes on.
        Timer::S()->Post2Really(Run<int>([self](int) {
                                    if (DataAnalysisMgr* hub = self.get()) hub->CustomEvent("s_parse_time_error");
                                }),
                                kStartEventsDelay);
    }
    // An event sent while no adapter is registered is lost, so the delay also gives registration
    // time to finish.
    Timer::S()->Post2Really(Run<int>([self](int) {
                                if (DataAnalysisMgr* hub = self.get()) hub->SendStartEvents();
                            }),
                            kStartEventsDelay);
    // A repeated set-up must not add a second handler, or one regained focus would send two warm
    // starts.
    if (!m_FocusRegistered)
        m_FocusRegistered = EventSystem::S().Register(EngineEventID::OnApplicationFocusChange,
                                                      OnEvent::Bind<&DataAnalysisMgr::OnFocusChange>(this));
}

// Uses the day numbers fixed at set-up and does not compute them anew, so a midnight during the
// delay does not move them.
void DataAnalysisMgr::SendStartEvents() {
    CustomEventWithAppsflyer("AppStart", Boxed("coldLa"));
    CustomEventDailySingle("Retain", "", false);
    // The capped day is in the label and so in the stored key, and the day is appended once more:
    // day 5 gives Retain_5_5 under the key RetainDailyRetain_5.
    CustomEventDailySingle("RetainDaily", "Retain_" + m_InstallDaysStringMax, true);
    CustomEventExtension();
}

void DataAnalysisMgr::OnFocusChange(int32_t /*key*/, std::span<const Boxed> args) {
    // A missing or non-bool argument counts as a lost focus and is ignored.
    if (args.empty() || !args[0].As<bool>(false)) return;
    CustomEventWithAppsflyer("AppStart", Boxed("hotLa"));
    OnApplicationFocus();
}

void DataAnalysisMgr::CustomEventExtension() {
    // Five-day start count: counted during the first five install days,
    // reported once from the fifth on.
    const std::string inDay = Numbered(DataAnalysisDefine::LOGIN_COUNT_INDAY, kFiveDays);
    // Days 0 to 4 count. Starts on days 0, 1 and 2 store 3, and the first start from day 5 on
    // reports 3. The once-only mark has a suffix because the bare id already holds the count.
    if (m_InstallDays < kFiveDays) {
        StoredSettings::SetInt(inDay, StoredSettings::GetInt(inDay, 0) + 1);
        StoredSettings::Save();
    } else if (MarkOncePerInstall(inDay + std::string(kLoginCountInDayMarkSuffix))) {
        CustomEventWithAppsflyer(inDay, Boxed(ToString(StoredSettings::GetInt(inDay, 0))));
    }

    // Seven-day mark.
    if (m_InstallDays > kSevenDays) CustomEventLifeCircleSingle(Numbered(DataAnalysisDefine::LOGIN_OUTDAY, kSevenDays));

    // Daily start count: on the first start of a new install day, the starts
    // of the last day with starts.
    const std::string dailyCount = Numbered(DataAnalysisDefine::LOGIN_DAILY_COUNT, kDailyStarts);
    const std::string counterKey = Hostrun::Text::Format("Log__Daily_Times{0}", kDailyStarts);
    // The first start ever stores 0, so the stored value is one less than the day's starts. After
    // five starts it is 4, and the next day's first start makes it 5, the full number for the day
    // before. After four starts it makes 4, too few to report.
    int32_t count = StoredSettings::GetInt(counterKey, -1) + 1;
    const int32_t last = StoredSettings::GetInt(dailyCount, -1);
    if (last != -1 && last != m_InstallDays) {
        // The day in the label is the day of this start, not the day whose starts were counted.
        if (count >= kDailyStarts) CustomEventWithDate(dailyCount, "", true);
        // Reset whether or not the day was reported; this start is then the new day's first,
        // stored as 0 like the first ever.
        count = 0;
    }
    StoredSettings::SetInt(counterKey, count);
    StoredSettings::SetInt(dailyCount, m_InstallDays);
    StoredSettings::Save();

    // Daily online time: nothing counts the minutes yet, so it goes out only
    // where a stored count says so.
    const std::string dailyTimes = Numbered(DataAnalysisDefine::LOGIN_DAILY_TIMES, kDailyMinutes);
    // The key with the number holds the last day seen, the bare key the minutes. Exactly 10
    // minutes are not reported, 11 are.
    const int32_t lastDay = StoredSettings::GetInt(dailyTimes, -1);
    if (lastDay != -1 && lastDay != m_InstallDays) {
        if (StoredSettings::GetInt(DataAnalysisDefine::LOGIN_DAILY_TIMES, 0) > kDailyMinutes)
            CustomEventWithDate(dailyTimes, "", true);
        StoredSettings::SetInt(DataAnalysisDefine::LOGIN_DAILY_TIMES, 0);
    }
    StoredSettings::SetInt(dailyTimes, m_InstallDays);
    StoredSettings::Save();
}

void DataAnalysisMgr::CheckRetention(bool /*isPauseCheck*/) {
    if (StoredSettings::GetInt(DataAnalysisDefine::HAS_RETENTION, 0) != 0) return;
    const std::string stamp = StoredSettings::GetString(DataAnalysisDefine::FIRST_INSTALL_TIMESTAMP);
    const int64_t now = UtcNow();
    // The first check only stores the stamp, so nothing can go out before a later call.
    if (stamp.empty()) {
        // As the framework's UTC time stamp writes it: rounded half to even.
        const double ms = static_cast<double>(now - Hostrun::kUnixEpochTicks) / Hostrun::kTicksPerMillisecond;
        StoredSettings::SetString(DataAnalysisDefine::FIRST_INSTALL_TIMESTAMP,
                                  ToString(static_cast<int64_t>(Hostrun::Text::RoundHalfEven(ms))));
        return;
    }
    int64_t ms = 0;
    // The upper bound keeps the tick sum below within the range of dates and free of overflow.
    if (!Hostrun::Text::TryParseInt64(stamp, ms) || ms < 0 ||
        ms > (Hostrun::kMaxDateTicks - Hostrun::kUnixEpochTicks) / Hostrun::kTicksPerMillisecond) {
        Log::e("Retention: the stored first time stamp is no time: " + stamp);
        return;
    }
    const int64_t first = Hostrun::kUnixEpochTicks + ms * Hostrun::kTicksPerMillisecond;
    // Exactly the next UTC date: from 1 March 15:00, a check on 2 March 09:00 sends after 18
    // hours. On 3 March the difference is 2, and later days can only be further off.
    if (DayOf(now) - DayOf(first) != 1) return;
    for (std::string_view event :
         {DataAnalysisDefine::W_RETENTION, std::string_view("Day1 Retention"), DataAnalysisDefine::DAY1_RETENTION})
        CustomEventSingleton(event, "7");
    // The keys of CustomEventSingleton last for one run; this flag stops a second start on the
    // same day from sending again.
    StoredSettings::SetInt(DataAnalysisDefine::HAS_RETENTION, 1);
}

}  // namespace Ostra
