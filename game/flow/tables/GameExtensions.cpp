#include "tables/GameExtensions.h"

#include <vector>

#include "math/RandomHelper.h"

namespace Tambro::Game {

namespace {
// Running sums in 64 bits: weights from a table may add up past 32 bits.
std::vector<int64_t> RunningSums(std::span<const int32_t> weights) {
    std::vector<int64_t> sums(weights.begin(), weights.end());
    for (size_t i = 1; i < sums.size(); ++i) sums[i] += sums[i - 1];
    return sums;
}
}  // namespace

int32_t GameExtensions::IndexOfDraw(std::span<const int32_t> weights, int64_t r) {
    const std::vector<int64_t> s = RunningSums(weights);
    if (s.empty() || r < s[0]) return 0;
    for (size_t i = 1; i < s.size(); ++i)
        if (s[i - 1] <= r && r < s[i]) return static_cast<int32_t>(i);
    return 0;
}

int32_t GameExtensions::RandomByWeight(std::span<const int32_t> weights, int32_t maxIndex) {
    if (weights.size() < 2) return maxIndex;
    const int64_t total = RunningSums(weights).back();
    // Also a total of 0 or less steps the shared sequence (and draws 0).
    const int64_t r = Ostra::RandomHelper::Range(int64_t{0}, total);
    return IndexOfDraw(weights, r);
}

}  // namespace Tambro::Game
