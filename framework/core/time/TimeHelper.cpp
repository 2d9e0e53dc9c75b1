/*
 * Reads the local clock through a replaceable source and derives spans, whole seconds and
 * calendar-day comparisons from it. Whatever depends on the present goes through Now, so one
 * SetNowSource call redirects all of it. Stored tick texts share one strict parser that throws on
 * bad text; empty text is answered before it is reached.
 */
#include "framework/core/time/TimeHelper.h"

#include <atomic>
#include <stdexcept>
#include <string>

#include "platform/text/DateTime.h"
#include "platform/text/Text.h"

namespace Ostra {

namespace {

std::atomic<TimeHelper::NowSource> g_NowSource{nullptr};

int64_t ParseTicks(std::string_view text) {
    int64_t ticks = 0;
    if (!Hostrun::Text::TryParseInt64(text, ticks))
        throw std::invalid_argument("not a tick count: \"" + std::string(text) + "\"");
    return ticks;
}

// Floor division, so that ticks below 0 belong to the day before day 0: -1 gives 0 - 1 = -1, where
// plain truncation would put it in day 0. Exact multiples need no correction.
int64_t DayNumber(int64_t ticks) {
    int64_t day = ticks / Hostrun::kTicksPerDay;
    return ticks < 0 && ticks % Hostrun::kTicksPerDay != 0 ? day - 1 : day;
}

}  // namespace

int64_t TimeHelper::Now() {
    NowSource source = g_NowSource.load(std::memory_order_acquire);
    return source ? source() : Hostrun::LocalNowTicks();
}

void TimeHelper::SetNowSource(NowSource source) {
    g_NowSource.store(source, std::memory_order_release);
}

int64_t TimeHelper::TicksToDateTime(std::string_view text) {
    if (text.empty()) return 0;
    int64_t ticks = ParseTicks(text);
    if (ticks < 0 || ticks > Hostrun::kMaxDateTicks)
        throw std::out_of_range("ticks outside the calendar: " + std::string(text));
    return ticks;
}

int64_t TimeHelper::PassSecond(std::string_view text) {
    if (text.empty()) return 2147483647;
    int64_t stored = ParseTicks(text);
    // Wraps instead of overflowing for absurd stored values.
    auto diff = static_cast<int64_t>(static_cast<uint64_t>(Now()) - static_cast<uint64_t>(stored));
    return diff / Hostrun::kTicksPerSecond;
}

int64_t TimeHelper::GetSurplusTime(int64_t target) {
    return target - Now();
}

int64_t TimeHelper::GetPastTime(int64_t target) {
    return Now() - target;
}

bool TimeHelper::IsToday(int64_t target) {
    return DayNumber(target) == DayNumber(Now());
}

bool TimeHelper::IsYesterday(int64_t target) {
    // Day numbers run on across month and year ends: 1 March 2024 minus 29 February 2024 is 1.
    return DayNumber(Now()) - DayNumber(target) == 1;
}

}  // namespace Ostra
