/*
 * Turns seconds and day numbers into display texts, with the words taken from a lookup that can be
 * replaced. Every word passes through Word and thus through the one global lookup, so installing a
 * table changes all the formatters at once. Units splits a duration, and each formatter then picks
 * the units to show by size, from days downward. Smaller units are cut off, not rounded up.
 */
#include "framework/core/time/DateFormatHelper.h"

#include "platform/text/Text.h"

namespace Ostra {

namespace {

std::string KeyItself(std::string_view key) { return std::string(key); }

// Never null: it starts at the fallback, and SetTextLookup puts the fallback back when given null.
// Word relies on this and calls it unchecked.
DateFormatHelper::TextLookup g_Lookup = &KeyItself;

std::string Word(std::string_view key) { return g_Lookup(key); }

// The language table's format: an empty text stays empty.
template <class... A>
std::string WordFormat(std::string_view key, const A&... args) {
    std::string text = Word(key);
    return text.empty() ? text : Hostrun::Text::Format(text, args...);
}

struct Units {
    int64_t days, hours, minutes, seconds;
    // Each part is what the next larger unit leaves over: 90061 gives 1 day, 1 hour, 1 minute and
    // 1 second.
    explicit Units(int64_t t)
        : days(t / 86400), hours(t % 86400 / 3600), minutes(t % 3600 / 60), seconds(t % 60) {}
};

// The four parts of the two largest units, in `format`.
std::string TwoUnits(int64_t t, std::string_view format, std::string_view hoursKey) {
    Units u(t);
    // The format takes number, word, number, word in that order. Other marks in it, such as the
    // bracketed ones, are copied as they stand. The key for hours is a parameter because one
    // caller uses a different word.
    if (t > 86399) return Hostrun::Text::Format(format, u.days, Word("Day"), u.hours, Word(hoursKey));
    if (t % 86400 >= 3600) return Hostrun::Text::Format(format, u.hours, Word(hoursKey), u.minutes, Word("Minute"));
    // Below an hour the minutes are shown even when they are 0, so 59 gives "0", the minute word,
    // "59" and the second word.
    return Hostrun::Text::Format(format, u.minutes, Word("Minute"), u.seconds, Word("Second"));
}

std::string N(int64_t v) { return Hostrun::Text::ToString(v); }

}  // namespace

void DateFormatHelper::SetTextLookup(TextLookup lookup) { g_Lookup = lookup ? lookup : &KeyItself; }

std::string DateFormatHelper::FormatCaseOneToTen(int32_t dayNum) {
    static constexpr std::string_view kKeys[] = {"One", "Two", "Three", "Four", "Five",
                                                 "Six", "Seven", "Eight", "Nine", "Ten"};
    // Guards the array index; callers rely on the empty text when a number has no word of its own.
    if (dayNum < 1 || dayNum > 10) return {};
    return Word(kKeys[dayNum - 1]);
}

std::string DateFormatHelper::FormatCaseDayNum(int32_t dayNum) {
    if (dayNum <= 10) return FormatCaseOneToTen(dayNum);
    // Only 11 to 19 arrive here, so the remainder is 1 to 9: 11 becomes the words for ten and one.
    if (dayNum < 20) return FormatCaseOneToTen(10) + FormatCaseOneToTen(dayNum % 10);
    int32_t units = dayNum % 10;
    // A round number ends in the word for ten, so 20 is two ten, while 21 is two one.
    return FormatCaseOneToTen(dayNum / 10) + FormatCaseOneToTen(units == 0 ? 10 : units);
}

std::string DateFormatHelper::FormatDateDayNum(int32_t dayNum) {
    if (dayNum == 1) return Word("UI_Summon_Today");
    if (dayNum == 2) return Word("UI_Summon_Tomorrow");
    // Day 1 is today, so day 3 lies two days ahead and is worded with 2.
    return WordFormat("UI_Summon_Days", FormatCaseDayNum(dayNum - 1));
}

std::string DateFormatHelper::FormatMaxUnitDayOutOne(int64_t t) {
    Units u(t);
    if (t > 86399) return N(u.days) + Word("Day");
    // Under a day the remainder is the value itself. Minutes are dropped, so 7199 seconds still
    // read as 1 hour.
    if (t % 86400 >= 3600) return N(u.hours) + Word("Hours");
    if (t % 3600 >= 60) return N(u.minutes) + Word("Minute");
    return N(u.seconds) + Word("Second");
}

std::string DateFormatHelper::FormatMaxUnitDayOutTwo(int64_t t) { return TwoUnits(t, "{0}{1}{2}{3}", "Hours"); }

std::string DateFormatHelper::FormatColorMaxUnitDayOutTwo(int64_t t) {
    return TwoUnits(t, "[a1ee3e]{0}[-]{1}[a1ee3e]{2}[-]{3}", "Hours");
}

std::string DateFormatHelper::FormatColorMaxUnitDayOutTwoEx(int64_t t) {
    return TwoUnits(t, "[a1ee3e]{0}{1}{2}{3}[-]", "HoursEx");
}

std::string DateFormatHelper::FormatMaxUnitTimeOutTwo(int64_t t) {
    Units u(t);
    // Days are not padded, hours are: 90061 gives "1:01". Below a day both parts have two digits,
    // and the text alone does not tell hours and minutes from minutes and seconds.
    if (t > 86399) return Hostrun::Text::Format("{0}:{1:D2}", u.days, u.hours);
    if (t % 86400 >= 3600) return Hostrun::Text::Format("{0:D2}:{1:D2}", u.hours, u.minutes);
    return Hostrun::Text::Format("{0:D2}:{1:D2}", u.minutes, u.seconds);
}

std::string DateFormatHelper::FormatRemainTime(int64_t t) {
    Units u(t);
    std::string s = N(u.seconds) + Word("Second");
    if (t > 86399) return N(u.days) + Word("Day") + N(u.hours) + Word("HoursEx") + N(u.minutes) + Word("Minute") + s;
    if (t >= 3600) return N(u.hours) + Word("HoursEx") + N(u.minutes) + Word("Minute") + s;
    // Units above the largest one in use are left out, but zeros below it stay: 86400 shows 1 day,
    // 0 hours, 0 minutes and 0 seconds.
    if (t < 60) return s;
    return N(u.minutes) + Word("Minute") + s;
}

std::string DateFormatHelper::FormatTime(int32_t seconds, bool showHour) {
    int32_t m = seconds % 3600 / 60, s = seconds % 60;
    // 3599 still gives "59:59" and 3600 gives "01:00:00". Hours run on past a day, so 360000 gives
    // "100:00:00".
    if (showHour || seconds >= 3600 || seconds <= -3600)
        return Hostrun::Text::Format("{0:D2}:{1:D2}:{2:D2}", seconds / 3600, m, s);
    return Hostrun::Text::Format("{0:D2}:{1:D2}", m, s);
}

}  // namespace Ostra
