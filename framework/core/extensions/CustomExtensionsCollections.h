#pragma once
// The collection group of the framework's conveniences, over std::vector and
// any map with find() (std::map, std::unordered_map, nlohmann's ordered map).
// Lookups answer the type's default value (0, empty, null) for what is
// absent. Main thread only.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "framework/core/math/RandomHelper.h"
#include "platform/scene/Boxed.h"
#include "platform/text/Text.h"

namespace Ostra::CustomExtensions {

template <class Map, class Key>
typename Map::mapped_type GetValue(const Map& dict, const Key& key) {
    auto it = dict.find(key);
    return it == dict.end() ? typename Map::mapped_type{} : it->second;
}
template <class Map, class Key>
typename Map::mapped_type TryGetValue(const Map& dict, const Key& key) {
    return GetValue(dict, key);
}

// The key of the last entry, in the map's own order, whose value equals
// `value`; the key type's default when none does.
template <class Map, class Value>
typename Map::key_type GetKey(const Map& dict, const Value& value) {
    typename Map::key_type found{};
    for (const auto& [k, v] : dict)
        if (v == value) found = k;
    return found;
}

// True when the key was there and its value replaced; false when it was added.
template <class Map, class Key, class Value>
bool AddAndCover(Map& dict, Key&& key, Value&& value) {
    if (auto it = dict.find(key); it != dict.end()) {
        it->second = std::forward<Value>(value);
        return true;
    }
    dict.emplace(std::forward<Key>(key), typename Map::mapped_type(std::forward<Value>(value)));
    return false;
}

// Appends unless the list holds the value; true when appended.
template <class T, class V>
bool AddNoRepeat(std::vector<T>& list, const V& value) {
    if (std::find(list.begin(), list.end(), value) != list.end()) return false;
    list.push_back(value);
    return true;
}

// Appends, in order, each value the list does not hold yet; false when at
// least one was there already.
template <class T>
bool AddRangeNoRepeat(std::vector<T>& list, const std::vector<T>& valueList) {
    bool all = true;
    for (const T& v : valueList) all = AddNoRepeat(list, v) && all;
    return all;
}

// Removes every occurrence of every value of `valueList`.
template <class T>
void RemoveListRange(std::vector<T>& list, const std::vector<T>& valueList) {
    std::erase_if(list, [&](const T& e) { return std::find(valueList.begin(), valueList.end(), e) != valueList.end(); });
}

// Shuffles in place with a generator of its own, seeded from the clock, so
// the shared RandomHelper sequence does not move.
template <class T>
void ShuffleList(std::vector<T>& list) {
    std::mt19937 rng(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    for (size_t n = list.size(); n > 1; --n) {
        std::uniform_int_distribution<size_t> pick(0, n - 1);
        std::swap(list[n - 1], list[pick(rng)]);
    }
}

// Moves the elements into a new list in the order RandomHelper draws them;
// `inputList` ends empty.
template <class T>
std::vector<T> GetRandomList(std::vector<T>& inputList) {
    std::vector<T> out;
    out.reserve(inputList.size());
    while (!inputList.empty()) {
        const int32_t i = RandomHelper::Range(0, static_cast<int32_t>(inputList.size()));
        // The first equal one goes, as a removal by value would take it.
        auto first = std::find(inputList.begin(), inputList.end(), inputList[static_cast<size_t>(i)]);
        out.push_back(std::move(*first));
        inputList.erase(first);
    }
    return out;
}

// `length` elements from `index` on; a range outside `data` throws
// std::out_of_range.
template <class T>
std::vector<T> SubArray(const std::vector<T>& data, size_t index, size_t length) {
    if (index > data.size() || length > data.size() - index) throw std::out_of_range("SubArray: range outside the data");
    return std::vector<T>(data.begin() + static_cast<std::ptrdiff_t>(index),
                          data.begin() + static_cast<std::ptrdiff_t>(index + length));
}

namespace detail {
template <class T>
std::string ElementText(const T& v) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(v));
    } else if constexpr (std::is_same_v<T, char>) {
        return std::string(1, v);
    } else if constexpr (std::is_same_v<T, bool> || std::is_floating_point_v<T>) {
        return Hostrun::Text::ToString(v);
    } else if constexpr (std::is_integral_v<T>) {
        if constexpr (std::is_signed_v<T>)
            return Hostrun::Text::ToString(static_cast<int64_t>(v));
        else
            return Hostrun::Text::ToString(static_cast<uint64_t>(v));
    } else {
        return Hostrun::Boxed(v).ToString();
    }
}
}  // namespace detail

// "List ToString:" and every element's text, with no separator.
template <class T>
std::string ToStr(const std::vector<T>& list) {
    std::string out = "List ToString:";
    for (const T& v : list) out += detail::ElementText(v);
    return out;
}

}  // namespace Ostra::CustomExtensions
