#pragma once
// Operations on lists: a shuffle in which every element leaves its place,
// an exchange of two elements, and the text of a list. Draws come from the
// engine's random source. Main thread only.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/core/extensions/CustomExtensionsCollections.h"
#include "game/flow/util/EngineRandom.h"

namespace Tambro::Game {

class CollUtil {
public:
    CollUtil() = delete;

    // From the last index down to 1, element i changes place with one drawn
    // from 0 to i - 1, so no element stays where it was (two or more).
    template <class T>
    static void SortRandom(std::vector<T>& list) {
        for (size_t i = list.size(); i-- > 1;)
            Swap(list, i, static_cast<size_t>(EngineRandom::Range(0, static_cast<int32_t>(i))));
    }

    template <class T>
    static void Swap(std::vector<T>& list, size_t i, size_t j) {
        using std::swap;
        swap(list[i], list[j]);
    }

    // Each element's text followed by the separator.
    template <class T>
    static std::string Print(const std::vector<T>& items, std::string_view separator) {
        std::string text;
        for (const T& item : items) text += Ostra::CustomExtensions::detail::ElementText(item) + std::string(separator);
        return text;
    }
};

}  // namespace Tambro::Game
