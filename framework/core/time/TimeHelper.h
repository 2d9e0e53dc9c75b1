#pragma once
// Clock conversions on local date-time ticks (100 ns since 0001-01-01).
#include <cstdint>
#include <string_view>

namespace Ostra {

class TimeHelper {
  public:
    TimeHelper() = delete;

    using NowSource = int64_t (*)();
    // The local wall clock, in ticks: the system's, or the one a test put in.
    static int64_t Now();
    // Null puts the system clock back.
    static void SetNowSource(NowSource source);

    // The date of a stored tick count; the minimum date (0) for an empty
    // text. Throws std::invalid_argument for a text that is not a decimal
    // 64-bit integer, std::out_of_range for ticks outside the calendar.
    static int64_t TicksToDateTime(std::string_view text);
    // Whole seconds from the stored tick count to now, cut toward zero;
    // 2147483647 for an empty text. Throws as TicksToDateTime for bad text.
    static int64_t PassSecond(std::string_view text);
    // target - now and now - target, in ticks.
    static int64_t GetSurplusTime(int64_t target);
    static int64_t GetPastTime(int64_t target);
    // Calendar dates compared whole: day, month and year.
    static bool IsToday(int64_t target);
    static bool IsYesterday(int64_t target);
};

}  // namespace Ostra
