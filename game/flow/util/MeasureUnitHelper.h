#pragma once
// A non-negative count kept in four levels of base 1000 (billions, millions,
// thousands, units) in the stored settings under "Bill_count_key",
// "mill_count_key", "thousand_count_key" and "normal_count_key" (0 when
// absent). Every operation reads the stored levels first; only a whole
// successful AddCount writes them (to the stored settings, which reach their
// file at their next save). Main thread only.
#include <cstdint>
#include <string>
#include <string_view>

namespace Tambro::Game {

class MeasureUnitHelper {
public:
    MeasureUnitHelper() = delete;

    static constexpr std::string_view THOUSAND = "K";
    static constexpr std::string_view MILLION = "M";
    static constexpr std::string_view BILLION = "B";
    static constexpr int32_t SCALE = 1000;

    static constexpr std::string_view BILL_KEY = "Bill_count_key";
    static constexpr std::string_view MILL_KEY = "mill_count_key";
    static constexpr std::string_view THOUSAND_KEY = "thousand_count_key";
    static constexpr std::string_view NORMAL_KEY = "normal_count_key";

    // The four levels, highest first.
    struct Count {
        int32_t billions = 0, millions = 0, thousands = 0, units = 0;
        friend bool operator==(const Count&, const Count&) = default;
    };

    // The stored count.
    static Count Init();
    // Adds the units, then the thousands, the millions and the billions.
    // A level that goes past 999 carries 1 up; one that goes below 0
    // borrows 1 from the next level up, which may borrow further, and fails
    // when every level above is 0; the billions fail below 0 or past what
    // the stored integer holds. Stores the four levels and answers true when
    // all four additions succeed; otherwise stores nothing and answers
    // false. Each change must lie between -999 and 999
    // (std::invalid_argument otherwise).
    static bool AddCount(int32_t billions, int32_t millions, int32_t thousands, int32_t units);
    // Whether the stored count is at least the given one.
    static bool CompareToTotal(int32_t billions, int32_t millions, int32_t thousands, int32_t units);
    // The count in its largest level with the next as a fraction: "1.5B",
    // "999.999M", "2K"; below a thousand the plain units ("0", "999").
    static std::string GetTotalCount();
};

}  // namespace Tambro::Game
