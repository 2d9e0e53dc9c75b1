/*
 * Turns the engine's tick clock into delayed calls, decimal time stamps and a count of days since
 * a stored date. Most stamp texts are written through Rounded and read back through ParseMillis,
 * so they share one rounding rule and one kind of parse error. The day check cuts the local clock
 * to midnight, parses the stored text in up to two forms and writes a new date with DateText. Its
 * parse helpers pass -1 along for "no date", which can't clash with a result because midnight
 * ticks are never negative. The date under the day key is the only state that outlasts a call.
 */
#include "framework/core/time/CustomExtensionsTime.h"

#include <langinfo.h>
#include <locale.h>

#include <ctime>
#include <stdexcept>

#include "platform/log/EngineLog.h"
#include "platform/io/StoredSettings.h"
#include "platform/text/Text.h"
#include "platform/scene/World.h"

namespace Ostra::CustomExtensions {

using namespace Hostrun;

// Delayed calls ------------------------------------------------------------------------

Routine doCallWithDelay(std::function<void()> call, float delay) {
    // Waiting a frame even for a delay of 0 means the callback never runs inside CallWithDelay
    // itself, so a caller can finish its own work first. The callback is taken by value because
    // the routine's frame must own it across the wait; a reference could dangle by then.
    if (delay <= 0)
        co_await NextFrame();
    else
        co_await WaitRealSeconds(delay);
    if (call) call();
}

RoutineId CallWithDelay(Behaviour* obj, std::function<void()> call, float delay) {
    if (!obj) return {};
    return obj->StartRoutine(doCallWithDelay(std::move(call), delay));
}

RoutineId CallWithDelay(Behaviour* obj, RoutineId stopRoutine, std::function<void()> call, float delay) {
    if (!obj) return {};
    // The old routine is stopped before the new one starts, so a caller that passes the last id
    // each time has at most one call pending. An empty id skips the stop, which suits the first
    // call.
    if (stopRoutine) obj->StopRoutine(stopRoutine);
    return CallWithDelay(obj, std::move(call), delay);
}

// Time stamps ----------------------------------------------------------------------------

namespace {

// The quotient is rounded, not cut, and ties go to the even neighbour: with 10000 ticks per unit,
// 25000 ticks give 2.5 and the text "2", while 35000 give 3.5 and "4".
std::string Rounded(int64_t ticksSinceEpoch, double ticksPerUnit) {
    return Text::ToString(static_cast<int64_t>(Text::RoundHalfEven(static_cast<double>(ticksSinceEpoch) / ticksPerUnit)));
}

int64_t ParseMillis(std::string_view timestamp) {
    int64_t ms;
    if (!Text::TryParseInt64(timestamp, ms))
        throw std::invalid_argument("time stamp is not a decimal integer: " + std::string(timestamp));
    return ms;
}

}  // namespace

int64_t CurrentTimeMillis() { return CurrentTimeMillis(UtcNowTicks()); }
// Jan1st1970Ms holds ticks, so it is subtracted before the division. The integer division drops
// the part of a millisecond that GetTimeStampUni rounds, so the two can differ by one for the same
// instant.
int64_t CurrentTimeMillis(int64_t ticks) { return (ticks - Jan1st1970Ms) / kTicksPerMillisecond; }

std::string GetTimeStamp() { return Rounded(LocalNowTicks() - Jan1st1970Ms, kTicksPerMillisecond); }
std::string GetTimeStampSec() { return Rounded(LocalNowTicks() - Jan1st1970Ms, kTicksPerSecond); }
std::string GetTimeStampUni() { return Rounded(UtcNowTicks() - Jan1st1970Ms, kTicksPerMillisecond); }
std::string GetTimeStampUniSec() { return Rounded(UtcNowTicks() - Jan1st1970Ms, kTicksPerSecond); }

// Gives seconds, while the overload without an argument gives milliseconds. Its text must not go
// to GetTimeFromTimestamp, which reads milliseconds.
std::string GetTimeStamp(int64_t ticks) { return Text::ToString((ticks - Jan1st1970Ms) / kTicksPerSecond); }

int64_t GetTimeFromTimestamp(std::string_view timestamp) {
    // The lower bound below is midnight of year 1 (tick 0) and the upper one the last date tick,
    // both expressed in milliseconds from 1970.
    int64_t ms = ParseMillis(timestamp);
    // Checked before multiplying: a long text must not overflow.
    if (ms < -Jan1st1970Ms / kTicksPerMillisecond || ms > (kMaxDateTicks - Jan1st1970Ms) / kTicksPerMillisecond)
        throw std::out_of_range("time stamp beyond the calendar: " + std::string(timestamp));
    return Jan1st1970Ms + ms * kTicksPerMillisecond;
}

int64_t GetSecFromTimestamps(std::string_view timestamp) {
    // Measured against the local clock, so the stamp must be a local one such as GetTimeStamp()
    // returns; a UTC stamp would be off by the zone offset. The division cuts toward zero, so a
    // stamp 900 ms ahead gives 0.
    return (LocalNowTicks() - GetTimeFromTimestamp(timestamp)) / kTicksPerSecond;
}

std::string GetTimeStampAfterSec(std::string_view timestamp, double sec) {
    // Added as a double so that fractions of a second count: "-1000" and 0.0015 give -998.5, which
    // rounds to "-998".
    double ms = static_cast<double>(ParseMillis(timestamp)) + sec * 1000.0;
    return Text::ToString(static_cast<int64_t>(Text::RoundHalfEven(ms)));
}

void ProcessFuncRunTime(std::string_view tag, const std::function<void()>& run) {
    Stopwatch watch = Stopwatch::StartNew();
    if (run) run();
    watch.Stop();
    double ms = static_cast<double>(watch.ElapsedTicks()) / kTicksPerMillisecond;
    // The tag goes in as an argument, not as part of the format, so braces inside it are logged as
    // they stand.
    EngineLog::Write(LogKind::Message, Text::Format("{0} 运行用时 : {1} ", tag, ms));
}

// New-day check ----------------------------------------------------------------------------

namespace detail {

std::string DateText(int64_t ticks) {
    // The zero-padded four-digit year matters, since ParseInvariant refuses a year of any other
    // length: year 987 becomes "0987".
    DateParts p = PartsFromTicks(ticks);
    return Text::Format("{0:D2}/{1:D2}/{2:D4}", p.month, p.day, p.year);
}

namespace {

int64_t Midnight(int year, int month, int day) {
    try {
        // The calendar check is left to TicksFromParts, so a month 13 or a 30 February ends up as
        // -1 here.
        return TicksFromParts(year, month, day);
    } catch (const std::out_of_range&) {
        return -1;
    }
}

// The invariant form: month/day/year, one or two digits for month and day,
// four for the year.
int64_t ParseInvariant(std::string_view t) {
    int parts[3] = {0, 0, 0};
    size_t i = 0;
    for (int k = 0; k < 3; ++k) {
        size_t digits = 0;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
            parts[k] = parts[k] * 10 + (t[i] - '0');
            ++i;
            // Stopping at the fifth digit also keeps the int from overflowing on a long run of
            // digits.
            if (++digits > 4) return -1;
        }
        if (k < 2 ? (digits < 1 || digits > 2) : digits != 4) return -1;
        // The index steps past the slash inside the condition; after the year no separator is
        // read, so text left over fails the length test below.
        if (k < 2 && (i >= t.size() || t[i++] != '/')) return -1;
    }
    return i == t.size() ? Midnight(parts[2], parts[0], parts[1]) : -1;
}

// The short date form of the environment's culture (LC_ALL, LC_TIME, LANG),
// as a date written by a build that stored the culture's form.
int64_t ParseCulture(std::string_view t) {
    locale_t culture = newlocale(LC_TIME_MASK, "", nullptr);
    if (!culture) return -1;
    // The locale is switched for this thread only. It must stay in force for both nl_langinfo and
    // strptime, and the previous one must be back before this one is freed.
    locale_t previous = uselocale(culture);
    std::string text(t);
    std::tm tm{};
    const char* end = strptime(text.c_str(), nl_langinfo(D_FMT), &tm);
    uselocale(previous);
    freelocale(culture);
    // The whole text must be used up. Under the C form, "02/30/2024" takes "20" as its two-digit
    // year and leaves "24", so it is refused.
    if (!end || *end != '\0') return -1;
    return Midnight(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

}  // namespace

int64_t ParseStoredDate(std::string_view text) {
    std::string_view t = Text::Trim(text);
    if (t.empty()) return -1;
    // The fixed form goes first, so "01/06/2024" is 6 January under every culture, even one that
    // puts the day first.
    int64_t d = ParseInvariant(t);
    return d >= 0 ? d : ParseCulture(t);
}

int32_t CheckIsNewDayAt(std::string_view dayKey, int64_t localNowTicks) {
    // Both dates are midnights, so the span is a whole number of days, and 23:00 followed by 00:00
    // counts as one day.
    const int64_t today = localNowTicks - localNowTicks % kTicksPerDay;
    const std::string stored = StoredSettings::GetString(dayKey);
    if (stored.empty()) {
        StoredSettings::SetString(dayKey, DateText(today));
        return 999999;
    }
    const int64_t date = ParseStoredDate(stored);
    if (date < 0) {
        StoredSettings::SetString(dayKey, DateText(today));
        return -1;
    }
    const int64_t span = today - date;
    // A date of today or ahead is left alone. With 4 May stored and 1 May as today the span is -3
    // days, and the result stays negative until the clock catches up.
    if (span >= kTicksPerDay) StoredSettings::SetString(dayKey, DateText(today));
    return static_cast<int32_t>(span / kTicksPerDay);
}

}  // namespace detail

int32_t CheckIsNewDay(std::string_view dayKey) { return detail::CheckIsNewDayAt(dayKey, LocalNowTicks()); }

}  // namespace Ostra::CustomExtensions
