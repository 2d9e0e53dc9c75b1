/*
 * Turns system clock readings and calendar parts into 100 ns ticks and back, by way of a whole day
 * number plus the ticks within that day. The day number is counted from 1970 inside the two
 * civil-date helpers and from year 1 outside them, with kUnixEpochDays added or taken off at the
 * border. Parts are range-checked before they are combined, while ticks are taken as they come.
 * The stopwatch shares only the tick unit with the rest.
 */
#include "platform/text/DateTime.h"

#include <ctime>
#include <stdexcept>
#include <string>

namespace Hostrun {

namespace {

using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;

// Rounds towards minus infinity where plain division rounds towards zero, so that with a positive
// `b` the remainder left over is never negative: FloorDiv(-1, 400) is -1, not 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Days from 1970-01-01 of a civil date (the days-from-civil algorithm).
int64_t DaysFromCivil(int64_t y, int m, int d) {
    y -= m <= 2;
    const int64_t era = FloorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    // The year is counted from March, so the leap day comes last and shifts no other month: 1
    // March is day 0 and 29 February is day 365.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Inverse of DaysFromCivil. January and February belong to the March-based year before, hence the
// one added back to `y` at the end.
void CivilFromDays(int64_t z, int64_t& y, int& m, int& d) {
    z += 719468;
    const int64_t era = FloorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = yoe + era * 400 + (m <= 2);
}

constexpr int64_t kUnixEpochDays = kUnixEpochTicks / kTicksPerDay;  // 0001-01-01 to 1970-01-01

void Check(bool ok, const char* what, int value) {
    if (!ok) throw std::out_of_range(std::string("date part out of range: ") + what + " " + std::to_string(value));
}

}  // namespace

int64_t UtcNowTicks() {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    return kUnixEpochTicks + std::chrono::floor<Ticks>(since).count();
}

int64_t LocalOffsetTicks(int64_t utcTicks) {
    // Floored, so that an instant before 1970 with a fraction falls in the second that holds it.
    std::time_t t = static_cast<std::time_t>(FloorDiv(utcTicks - kUnixEpochTicks, kTicksPerSecond));
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return 0;
    return static_cast<int64_t>(tm.tm_gmtoff) * kTicksPerSecond;
}

int64_t LocalNowTicks() {
    int64_t utc = UtcNowTicks();
    return utc + LocalOffsetTicks(utc);
}

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    Check(month >= 1 && month <= 12, "month", month);
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

DateParts PartsFromTicks(int64_t ticks) {
    const int64_t days = FloorDiv(ticks, kTicksPerDay);
    const int64_t inDay = ticks - days * kTicksPerDay;
    DateParts p;
    int64_t y;
    CivilFromDays(days - kUnixEpochDays, y, p.month, p.day);
    p.year = static_cast<int>(y);
    p.hour = static_cast<int>(inDay / kTicksPerHour);
    p.minute = static_cast<int>(inDay / kTicksPerMinute % 60);
    p.second = static_cast<int>(inDay / kTicksPerSecond % 60);
    p.millisecond = static_cast<int>(inDay / kTicksPerMillisecond % 1000);
    // 0001-01-01 was a Monday.
    p.dayOfWeek = static_cast<int>((days % 7 + 7 + 1) % 7);
    p.dayOfYear = static_cast<int>(days - (DaysFromCivil(y, 1, 1) + kUnixEpochDays) + 1);
    return p;
}

int64_t TicksFromParts(int y, int mo, int d, int h, int mi, int s, int ms) {
    Check(y >= 1 && y <= 9999, "year", y);
    // An invalid month is reported from inside DaysInMonth, so this check has to come before the
    // days are computed.
    Check(d >= 1 && d <= DaysInMonth(y, mo), "day", d);
    Check(h >= 0 && h <= 23, "hour", h);
    Check(mi >= 0 && mi <= 59, "minute", mi);
    Check(s >= 0 && s <= 59, "second", s);
    Check(ms >= 0 && ms <= 999, "millisecond", ms);
    const int64_t days = DaysFromCivil(y, mo, d) + kUnixEpochDays;
    return days * kTicksPerDay + h * kTicksPerHour + mi * kTicksPerMinute + s * kTicksPerSecond +
           ms * kTicksPerMillisecond;
}

Stopwatch Stopwatch::StartNew() {
    Stopwatch w;
    w.Start();
    return w;
}

void Stopwatch::Start() {
    // A second Start must not move started_, or the time since the first would be lost.
    if (running_) return;
    started_ = Clock::now();
    running_ = true;
}

void Stopwatch::Stop() {
    if (!running_) return;
    elapsed_ += Clock::now() - started_;
    running_ = false;
}

void Stopwatch::Reset() {
    elapsed_ = {};
    running_ = false;
}

void Stopwatch::Restart() {
    elapsed_ = {};
    started_ = Clock::now();
    running_ = true;
}

int64_t Stopwatch::ElapsedTicks() const {
    auto total = elapsed_ + (running_ ? Clock::now() - started_ : Clock::duration{});
    return std::chrono::duration_cast<Ticks>(total).count();
}

}  // namespace Hostrun
