#pragma once
// Random picks from collections and from weighted items. Picks from
// collections and the chances come from the engine's random source; weighted
// draws from the framework's RandomHelper, so they move the shared sequence.
// Weighted items are a map from item to float weight, drawn in the map's own
// order (an insertion-ordered map keeps the order the weights were given in).
// Main thread only.
#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "framework/core/math/RandomHelper.h"
#include "game/flow/util/CollUtil.h"
#include "game/flow/util/EngineRandom.h"

namespace Tambro::Game {

template <class Map>
concept WeightedItems = requires {
    typename Map::key_type;
    typename Map::mapped_type;
} && std::convertible_to<typename Map::mapped_type, float>;

class RandomUtil {
public:
    RandomUtil() = delete;

    // The items in the map's order with the running sums of their weights.
    template <class K>
    struct Thresholds {
        std::vector<K> items;
        std::vector<float> sums;
    };

    // The first min(count, size) elements of a shuffled copy (CollUtil::SortRandom).
    template <class T>
    static std::vector<T> GetFromCollNotSame(const std::vector<T>& coll, int32_t count) {
        if (count <= 0) return {};
        std::vector<T> copy = coll;
        CollUtil::SortRandom(copy);
        copy.resize(std::min(copy.size(), static_cast<size_t>(count)));
        return copy;
    }
    // `count` elements drawn with replacement; none from an empty collection.
    template <class T>
    static std::vector<T> GetFromCollSame(const std::vector<T>& coll, int32_t count) {
        if (count <= 0 || coll.empty()) return {};
        std::vector<T> out;
        out.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) out.push_back(Pick(coll));
        return out;
    }
    // One element; an empty collection throws std::out_of_range.
    template <class T>
    static T GetRandom(const std::vector<T>& coll) {
        if (coll.empty()) throw std::out_of_range("RandomUtil::GetRandom: an empty collection");
        return Pick(coll);
    }
    template <class T>
    static std::vector<T> GetRandom(const std::vector<T>& coll, int32_t count, bool isSame) {
        return isSame ? GetFromCollSame(coll, count) : GetFromCollNotSame(coll, count);
    }

    template <WeightedItems Map>
    static Thresholds<typename Map::key_type> SetThreshold(const Map& dict) {
        Thresholds<typename Map::key_type> t;
        float sum = 0;
        for (const auto& [item, weight] : dict) {
            sum += static_cast<float>(weight);
            t.items.push_back(item);
            t.sums.push_back(sum);
        }
        return t;
    }
    // `count` weighted draws: each takes the item of the first running sum
    // above a float drawn from 0 to the last sum (a draw of the last sum
    // itself takes the first item that reaches it). With `isSame` they are independent; without,
    // a drawn item leaves the draws after it, and a count above the number
    // of items throws std::invalid_argument.
    template <WeightedItems Map>
    static std::vector<typename Map::key_type> GetRandom(const Map& dict, int32_t count, bool isSame) {
        auto t = SetThreshold(dict);
        if (!isSame && count > static_cast<int32_t>(t.items.size()))
            throw std::invalid_argument("RandomUtil::GetRandom: more draws without repeats than items");
        std::vector<typename Map::key_type> out;
        for (int32_t n = 0; n < count && !t.items.empty(); ++n) {
            const float r = Ostra::RandomHelper::Range(0.f, t.sums.back());
            auto it = std::find_if(t.sums.begin(), t.sums.end(), [r](float s) { return s > r; });
            if (it == t.sums.end()) it = std::find_if(t.sums.begin(), t.sums.end(), [r](float s) { return s >= r; });
            const size_t i = static_cast<size_t>(it - t.sums.begin());
            out.push_back(t.items[i]);
            if (isSame) continue;
            const float weight = t.sums[i] - (i > 0 ? t.sums[i - 1] : 0.f);
            t.items.erase(t.items.begin() + static_cast<std::ptrdiff_t>(i));
            t.sums.erase(t.sums.begin() + static_cast<std::ptrdiff_t>(i));
            for (size_t j = i; j < t.sums.size(); ++j) t.sums[j] -= weight;
        }
        return out;
    }
    // One weighted draw; no items throws std::out_of_range.
    template <WeightedItems Map>
    static typename Map::key_type GetRandom(const Map& dict) {
        auto drawn = GetRandom(dict, 1, true);
        if (drawn.empty()) throw std::out_of_range("RandomUtil::GetRandom: no items");
        return drawn.front();
    }

    // True when `percent` reaches an integer drawn from 1 to 100.
    static bool IsTrue(int32_t percent) { return percent >= EngineRandom::Range(1, 101); }
    // False at 0 or less, true at 1 or more, else true when `probability`
    // reaches a float drawn from 0 to 1.
    static bool IsTrue(float probability) {
        if (probability <= 0) return false;
        if (probability >= 1) return true;
        return probability >= EngineRandom::Range(0.f, 1.f);
    }

private:
    template <class T>
    static const T& Pick(const std::vector<T>& coll) {
        return coll[static_cast<size_t>(EngineRandom::Range(0, static_cast<int32_t>(coll.size())))];
    }
};

}  // namespace Tambro::Game
