/*
 * Draws distinct integers by redrawing repeats, splits a text at its bars and writes yesterday's
 * date in words. The draws move the framework's shared random sequence, and the date follows the
 * framework's clock and the environment's locale.
 */
#include "game/flow/util/UtilTools.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <stdexcept>

#include "platform/text/DateTime.h"
#include "framework/core/time/TimeHelper.h"

namespace Tambro::Game {

std::vector<int32_t> UtilTools::GetRandomArray(int32_t number, int32_t min, int32_t max) {
    // Computed in 64 bits, since max - min can overflow an int32_t. Without this check the redraw
    // loop below would never end once the range was used up.
    if (number > int64_t{max} - min)
        throw std::invalid_argument("UtilTools::GetRandomArray: more distinct numbers than the range holds");
    std::vector<int32_t> out;
    for (int32_t n = 0; n < number; ++n) {
        int32_t drawn = Ostra::RandomHelper::Range(min, max);
        while (std::find(out.begin(), out.end(), drawn) != out.end()) drawn = Ostra::RandomHelper::Range(min, max);
        out.push_back(drawn);
    }
    return out;
}

std::vector<std::string> UtilTools::GetArrStringSplit(std::string_view text) {
    std::vector<std::string> parts;
    for (size_t from = 0;;) {
        const size_t bar = text.find('|', from);
        // With no bar left, bar - from is still a huge length, which substr cuts to the end of the
        // text.
        parts.emplace_back(text.substr(from, bar - from));
        if (bar == std::string_view::npos) return parts;
        from = bar + 1;
    }
}

namespace {
// The full name of month 1..12 in the culture of the environment (LC_ALL,
// LC_TIME, LANG), or in English where that names no usable locale.
std::string MonthName(int month) {
    locale_t culture = newlocale(LC_TIME_MASK, "", nullptr);
    if (!culture) culture = newlocale(LC_TIME_MASK, "C", nullptr);
    // The name is copied before freelocale, because the returned text may belong to the locale.
    std::string name = nl_langinfo_l(static_cast<nl_item>(MON_1 + month - 1), culture);
    freelocale(culture);
    return name;
}
}  // namespace

std::string UtilTools::GetYesterdayMonthStrDay() {
    // Taking the day off the ticks first lets month ends and leap years come out right.
    const Hostrun::DateParts yesterday = Hostrun::PartsFromTicks(Ostra::TimeHelper::Now() - Hostrun::kTicksPerDay);
    return MonthName(yesterday.month) + " " + std::to_string(yesterday.day) + "th";
}

}  // namespace Tambro::Game
