#pragma once
// Durations and day counts as texts, built from words of the language table.
// Durations are seconds; numbers are plain decimal.
#include <cstdint>
#include <string>
#include <string_view>

namespace Ostra {

class DateFormatHelper {
public:
    // The language table's text of a key. The data library's start sequence
    // installs the table's lookup; without one a key stands for itself.
    using TextLookup = std::string (*)(std::string_view key);
    static void SetTextLookup(TextLookup lookup);

    // "One" .. "Ten" for 1 .. 10; "" otherwise.
    static std::string FormatCaseOneToTen(int32_t dayNum);
    // Day numbers in words: 11 is ten one, 20 two ten, 21 two one.
    static std::string FormatCaseDayNum(int32_t dayNum);
    // Today, tomorrow, or "UI_Summon_Days" with the words of dayNum - 1.
    static std::string FormatDateDayNum(int32_t dayNum);

    // The largest unit: number then word.
    static std::string FormatMaxUnitDayOutOne(int64_t timestamp);
    // The two largest units, number and word each.
    static std::string FormatMaxUnitDayOutTwo(int64_t timestamp);
    static std::string FormatColorMaxUnitDayOutTwo(int64_t timestamp);
    static std::string FormatColorMaxUnitDayOutTwoEx(int64_t timestamp);
    // Clock form of the two largest units: "1:01", "01:02".
    static std::string FormatMaxUnitTimeOutTwo(int64_t timestamp);
    static std::string FormatRemainTime(int64_t timestamp);
    // "mm:ss", or "hh:mm:ss" with `showHour` or from an hour on; hours are
    // not cut at a day.
    static std::string FormatTime(int32_t seconds, bool showHour = false);
};

}  // namespace Ostra
