#pragma once
// Draws of distinct numbers and of list elements in random order (from the
// framework's RandomHelper, so they move the shared sequence), a split at
// "|", and yesterday's date as a text. Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/log/Log.h"
#include "framework/core/math/RandomHelper.h"

namespace Tambro::Game {

class UtilTools {
public:
    UtilTools() = delete;

    // `number` distinct integers from min to max - 1, each redrawn while it
    // equals an earlier one. More than max - min of them throws
    // std::invalid_argument (they could never all differ).
    static std::vector<int32_t> GetRandomArray(int32_t number, int32_t min, int32_t max);

    // `sum` elements of a copy of `list`, taken without replacement, in the
    // order drawn. When the list is shorter, logs the error
    // "tempLst.Count = <count>  sum = <sum>" and answers nothing.
    template <class T>
    static std::optional<std::vector<T>> GetRandomArray(const std::vector<T>& list, int32_t sum) {
        std::vector<T> rest = list;
        if (static_cast<int64_t>(rest.size()) < sum) {
            Ostra::Log::e("tempLst.Count = " + std::to_string(rest.size()) + "  sum = " + std::to_string(sum));
            return std::nullopt;
        }
        std::vector<T> out;
        for (int32_t n = 0; n < sum; ++n) {
            const auto i = Ostra::RandomHelper::Range(0, static_cast<int32_t>(rest.size()));
            out.push_back(std::move(rest[static_cast<size_t>(i)]));
            rest.erase(rest.begin() + i);
        }
        return out;
    }
    // All of `list` in random order.
    template <class T>
    static std::vector<T> GetDisturbArray(const std::vector<T>& list) {
        return *GetRandomArray(list, static_cast<int32_t>(list.size()));
    }

    // The parts between the "|"s, empty ones kept: "" gives one empty part.
    static std::vector<std::string> GetArrStringSplit(std::string_view text);

    // Yesterday's full month name in the environment's culture, a space,
    // the day of the month and "th" (whatever the day): "December 17th".
    static std::string GetYesterdayMonthStrDay();
};

}  // namespace Tambro::Game
