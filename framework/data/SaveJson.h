#pragma once
// The JSON form of saved classes. C++ has no reflection, so a saved class
// lists its members once, in declaration order, and the text keeps that order:
//
//   struct GameData : Ostra::IDataClass {
//       int32_t level = 1;
//       float playTime = 0;
//       std::vector<Ostra::ItemPair> items;
//       OSTRA_SAVED_MEMBERS(GameData, level, playTime, items)
//   };
//
// Reading leaves members the text lacks at their defaults (files of older
// builds) and skips names the class does not know. A float is written as the
// shortest text that reads back to the same float ("0.99", not
// "0.9900000095367432"). Numbers and booleans are also read from texts, which
// is what the XML form holds.
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace Ostra {

using SaveJson = nlohmann::ordered_json;

namespace SaveJsonDetail {

double FloatAsDouble(float value);
// Texts of the XML form; std::invalid_argument when the text is no such value.
int64_t ParseSigned(const std::string& text);
uint64_t ParseUnsigned(const std::string& text);
double ParseFloating(const std::string& text);
bool ParseBool(const std::string& text);
[[noreturn]] void ThrowNotObject(const char* typeName);

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class V>
SaveJson Put(const V& value) {
    if constexpr (std::is_same_v<V, float>) {
        return FloatAsDouble(value);
    } else if constexpr (IsVector<V>::value) {
        SaveJson array = SaveJson::array();
        for (const auto& element : value) array.push_back(Put<typename V::value_type>(element));
        return array;
    } else {
        return SaveJson(value);
    }
}

template <class V, class N>
V Narrow(N v) {
    if (!std::in_range<V>(v)) throw std::invalid_argument("number out of range: " + std::to_string(v));
    return static_cast<V>(v);
}

template <class V>
void Take(const SaveJson& j, V& value) {
    if constexpr (std::is_same_v<V, bool>) {
        value = j.is_string() ? ParseBool(j.get_ref<const std::string&>()) : j.get<bool>();
    } else if constexpr (std::is_integral_v<V>) {
        // Out of range or with a fraction: the file does not fit the class.
        if (j.is_string()) {
            const auto& text = j.get_ref<const std::string&>();
            if constexpr (std::is_signed_v<V>) value = Narrow<V>(ParseSigned(text));
            else value = Narrow<V>(ParseUnsigned(text));
        } else if (j.is_number_unsigned()) {
            value = Narrow<V>(j.get<uint64_t>());
        } else if (j.is_number_integer()) {
            value = Narrow<V>(j.get<int64_t>());
        } else {
            throw std::invalid_argument("expected an integer, found " + j.dump());
        }
    } else if constexpr (std::is_floating_point_v<V>) {
        value = static_cast<V>(j.is_string() ? ParseFloating(j.get_ref<const std::string&>()) : j.get<double>());
    } else if constexpr (IsVector<V>::value) {
        // An array; from XML also an element of differently named children or
        // an empty element.
        value.clear();
        if (j.is_string() && j.get_ref<const std::string&>().empty()) return;
        if (!j.is_array() && !j.is_object()) throw std::invalid_argument("expected a list");
        for (const auto& element : j) {
            typename V::value_type v{};
            Take(element, v);
            value.push_back(std::move(v));
        }
    } else {
        j.get_to(value);
    }
}

}  // namespace SaveJsonDetail
}  // namespace Ostra

#define OSTRA_SAVED_MEMBER_PUT(member) ostra_j[#member] = ::Ostra::SaveJsonDetail::Put(ostra_o.member);
#define OSTRA_SAVED_MEMBER_TAKE(member) \
    if (auto ostra_it = ostra_j.find(#member); ostra_it != ostra_j.end()) \
        ::Ostra::SaveJsonDetail::Take(*ostra_it, ostra_o.member);

// Defines the JSON conversions of `Type` over the listed members (up to 63).
#define OSTRA_SAVED_MEMBERS(Type, ...)                                                          \
    friend void to_json(::Ostra::SaveJson& ostra_j, const Type& ostra_o) {                      \
        ostra_j = ::Ostra::SaveJson::object();                                                  \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(OSTRA_SAVED_MEMBER_PUT, __VA_ARGS__))          \
    }                                                                                           \
    friend void from_json(const ::Ostra::SaveJson& ostra_j, Type& ostra_o) {                    \
        if (ostra_j.is_string() && ostra_j.get_ref<const std::string&>().empty()) return;      \
        if (!ostra_j.is_object()) ::Ostra::SaveJsonDetail::ThrowNotObject(#Type);               \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(OSTRA_SAVED_MEMBER_TAKE, __VA_ARGS__))         \
    }
