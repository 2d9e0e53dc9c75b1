#pragma once
// The text and name group of the framework's conveniences: trimming,
// the short science text of a value, colours from hexadecimal text,
// enumeration members by name, and handlers made by class name from a
// registry of allowed types. Main thread only.
#include <concepts>
#include <cstdint>
#include <exception>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "framework/core/log/Log.h"
#include "platform/math/Color.h"
#include "platform/scene/Registry.h"
#include "platform/text/Text.h"

namespace Ostra::CustomExtensions {

// Removes leading characters while the text starts with `item`; an `item`
// that is not exactly one character (one UTF-16 unit) removes nothing.
std::string TrimHeadChar(std::string_view str, std::string_view item);

// Below 1000 the value cut to `floatnum` steps (toward zero); from 1000 up
// the thousands cut the same way, followed by "k": 999.999 gives "999.99",
// 1000 "1k", 1234.5 "1.23k".
std::string GetScienceValueString(float originValue, float floatnum = 100);

// "#RRGGBB" or "RRGGBB" (one leading "#" is dropped); with `alpha` two more
// digits give the alpha, else it is 1. Text that is not hexadecimal, or too
// short, throws std::invalid_argument.
Hostrun::Color HexToColor(std::string_view hex, bool alpha = false);

// An enumeration takes part in GetStringEnum by declaring, beside it,
//   std::span<const EnumMember<E>> EnumMembers(E);
// listing its members with their names.
template <class E>
struct EnumMember {
    E value;
    std::string_view name;
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    { EnumMembers(e) } -> std::convertible_to<std::span<const EnumMember<E>>>;
};

// The member whose name is `val` (exact case), or the value of a decimal
// number that fits the enumeration's type; anything else throws
// std::invalid_argument.
template <NamedEnum E>
E GetStringEnum(std::string_view val) {
    for (const EnumMember<E>& m : EnumMembers(E{}))
        if (m.name == val) return m.value;
    using U = std::underlying_type_t<E>;
    int64_t number = 0;
    if (Hostrun::Text::TryParseInt64(val, number) && std::in_range<U>(number)) return static_cast<E>(number);
    throw std::invalid_argument("Requested value '" + std::string(val) + "' was not found.");
}

// A new object of the type allowed under `className` in the registry of
// Base, as a T. Null for an empty name, for a type that is no T, and when
// making it throws (logged); a name the registry does not allow logs
// "Not Find Handler Class:" with the name.
template <class T, class Base = T>
std::unique_ptr<T> CreateHandler(std::string_view className) {
    static_assert(std::is_polymorphic_v<Base>, "handlers are made through a polymorphic base");
    if (className.empty()) return nullptr;
    const auto& registry = Hostrun::Registry<Base>::Global();
    if (!registry.Contains(className)) {
        Log::e("Not Find Handler Class:" + std::string(className));
        return nullptr;
    }
    std::unique_ptr<Base> made;
    try {
        made = registry.Create(className);
    } catch (const std::exception& e) {
        Log::e(e);
        return nullptr;
    }
    if constexpr (std::is_same_v<T, Base>) {
        return made;
    } else {
        T* t = dynamic_cast<T*>(made.get());
        if (!t) return nullptr;
        made.release();
        return std::unique_ptr<T>(t);
    }
}

}  // namespace Ostra::CustomExtensions
