#pragma once
// Date-time ticks: signed 64-bit counts of 100 ns since 0001-01-01 00:00:00
// in the proleptic Gregorian calendar, and a monotonic stopwatch.
#include <chrono>
#include <cstdint>

namespace Hostrun {

constexpr int64_t kTicksPerMillisecond = 10'000;
constexpr int64_t kTicksPerSecond = 1000 * kTicksPerMillisecond;
constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;
constexpr int64_t kUnixEpochTicks = 621355968000000000;
// 9999-12-31 23:59:59.9999999, the last tick of the calendar range.
constexpr int64_t kMaxDateTicks = 3155378975999999999;

int64_t UtcNowTicks();
// Local wall clock: UTC plus the zone's offset at this instant.
int64_t LocalNowTicks();
// Offset of local time from UTC at the given UTC instant, daylight saving
// included. The zone is read through the C library: a change of TZ takes
// effect after tzset().
int64_t LocalOffsetTicks(int64_t utcTicks);

struct DateParts {
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;
    int dayOfWeek = 1;  // 0 = Sunday
    int dayOfYear = 1;  // 1-based
    friend bool operator==(const DateParts&, const DateParts&) = default;
};

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
// Exact for ticks 0..kMaxDateTicks; outside it the calendar is extended.
DateParts PartsFromTicks(int64_t ticks);
// Throws std::out_of_range unless year 1..9999, month 1..12, day within the
// month, hour 0..23, minute and second 0..59, millisecond 0..999.
int64_t TicksFromParts(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0);

// Measures elapsed time on the monotonic clock; starts stopped.
class Stopwatch {
public:
    static Stopwatch StartNew();
    void Start();
    void Stop();
    void Reset();
    void Restart();
    bool IsRunning() const { return running_; }
    // In 100 ns ticks.
    int64_t ElapsedTicks() const;
    int64_t ElapsedMilliseconds() const { return ElapsedTicks() / kTicksPerMillisecond; }

private:
    using Clock = std::chrono::steady_clock;
    Clock::duration elapsed_{};
    Clock::time_point started_{};
    bool running_ = false;
};

}  // namespace Hostrun
