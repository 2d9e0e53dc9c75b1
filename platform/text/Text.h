#pragma once
// Invariant text of values: composite formatting, number printing and parsing.
// "." is the decimal point whatever the process locale; nothing here reads it.
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/scene/Boxed.h"

namespace Hostrun::Text {

// A format text that does not fit its arguments, or a format specifier that
// does not fit its value.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Composite formatting: literal text with items "{index[,alignment][:format]}";
// "{{" and "}}" stand for single braces. A positive alignment pads on the left,
// a negative one on the right, counted in UTF-16 units. Throws FormatError for
// an index without argument, a malformed item, a lone brace or a format
// specifier the value does not take.
std::string Format(std::string_view format, std::span<const Boxed> args);

// One value with a format specifier, as one format item prints it.
// Integers take D, X, F, N, E, G, P, R and digit patterns; floating values take
// F, N, E, G, P, R and digit patterns. Texts, bools, objects and null ignore
// the specifier. Digit patterns know 0 # . , % ; and quoted or \-escaped text.
// F, N, E, P and patterns round half away from zero. Floating values that are
// negative keep their minus sign when they round to zero ("-0.00").
std::string FormatValue(const Boxed& value, std::string_view formatString);

namespace detail {
// Above INT64_MAX the value is boxed as its decimal text.
Boxed BoxUnsigned64(uint64_t v);
// Unsigned and narrow integers have no box of their own; a char is a text.
template <class T>
Boxed BoxArg(const T& v) {
    if constexpr (std::is_same_v<T, bool>) {
        return Boxed(v);
    } else if constexpr (std::is_same_v<T, char>) {
        return Boxed(std::string(1, v));
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        if constexpr (sizeof(T) <= 4) return Boxed(static_cast<int32_t>(v));
        else return Boxed(static_cast<int64_t>(v));
    } else if constexpr (std::is_integral_v<T>) {
        if constexpr (sizeof(T) < 4) return Boxed(static_cast<int32_t>(v));
        else if constexpr (sizeof(T) == 4) return Boxed(static_cast<int64_t>(v));
        else return BoxUnsigned64(v);
    } else {
        return Boxed(v);
    }
}
}  // namespace detail

// What the variadic Format boxes: numbers, texts, objects and boxes. Other
// pointers and arrays would box as a bool, so they are refused.
template <class T>
concept FormatArg =
    !std::is_convertible_v<const T&, std::span<const Boxed>> &&
    (std::is_integral_v<T> ||
     (std::is_constructible_v<Boxed, const T&> &&
      (!std::is_pointer_v<std::decay_t<T>> || std::is_convertible_v<const T&, std::string_view> ||
       std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<std::decay_t<T>>>>)));

// Boxes the arguments and formats; see Format above.
template <FormatArg... A>
std::string Format(std::string_view f, const A&... a) {
    if constexpr (sizeof...(A) == 0) {
        return Format(f, std::span<const Boxed>());
    } else {
        const Boxed boxed[] = {detail::BoxArg(a)...};
        return Format(f, std::span<const Boxed>(boxed));
    }
}

// Invariant decimal text. Floating values give the shortest text that reads
// back to the same value of their own type, in scientific form ("1E+20",
// "1E-05") from 10^15 (float: 10^7) upwards, or a little more when the digits
// need it, and below 10^-4; NaN gives "NaN", infinities "Infinity" and
// "-Infinity", negative zero "-0". Bools give "True" and "False".
std::string ToString(int32_t v);
std::string ToString(int64_t v);
std::string ToString(uint32_t v);
std::string ToString(uint64_t v);
std::string ToString(float v);
std::string ToString(double v);
std::string ToString(bool v);
std::string ToString(const char*) = delete;  // would print as a bool

// Parsing with invariant rules. Accepted: optional leading and trailing ASCII
// white space (space, \t \n \v \f \r), one optional leading '+' or '-', then
// the number. On failure `out` is set to 0 and false returned.
//
// Integers: decimal digits only (no group separators, no decimal point, no
// exponent, no hex); a value that does not fit the type fails. The unsigned
// forms accept "-0" and nothing else negative.
bool TryParseInt32(std::string_view text, int32_t& out);
bool TryParseInt64(std::string_view text, int64_t& out);
bool TryParseUInt32(std::string_view text, uint32_t& out);
bool TryParseUInt64(std::string_view text, uint64_t& out);
// Floating: digits with at most one '.', at least one digit ("1.5", ".5",
// "5."), then an optional exponent 'e' or 'E' with optional sign and at least
// one digit. ',' is never accepted. Rounds to nearest; too large gives an
// infinity, too small a zero of the sign. "-0" gives negative zero. Also
// "Infinity", "+Infinity", "-Infinity", "NaN", "+NaN" and "-NaN" in any
// letter case.
bool TryParseFloat(std::string_view text, float& out);
bool TryParseDouble(std::string_view text, double& out);

// The maths "Round": to the nearest whole number, halves to the even one.
double RoundHalfEven(double v);
float RoundHalfEven(float v);

// Length of the well-formed UTF-8 sequence starting at s[i] (1 for ASCII), or
// 0 when the bytes there are not one (truncated, overlong, a surrogate, past
// U+10FFFF).
size_t Utf8SequenceLength(std::string_view s, size_t i);
// The bytes as valid UTF-8: each maximal ill-formed subpart becomes one
// U+FFFD, as a standard decoder does.
std::string ToValidUtf8(std::string_view bytes);
// True when the bytes are valid UTF-8 as they stand.
bool IsValidUtf8(std::string_view bytes);
// The same, and when true the number of LF bytes in them: the check and the
// line count of a text in one pass.
bool IsValidUtf8(std::string_view bytes, size_t& lineFeeds);
// ToValidUtf8 in place: valid text (the usual case) is neither copied nor moved.
void MakeValidUtf8(std::string& text);
// Appends the UTF-8 form of a code point (at most U+10FFFF).
void AppendUtf8(std::string& out, uint32_t codePoint);

// Length in UTF-16 code units: one per character, two for characters beyond
// U+FFFF. Each byte that is not part of a valid UTF-8 sequence counts as one
// unit, as it decodes to one U+FFFD.
size_t Utf16Length(std::string_view utf8);

// ASCII letters only; other bytes stay as they are.
std::string AsciiToUpper(std::string s);
std::string AsciiToLower(std::string s);
bool IsAsciiWhite(char c);
// Without leading and trailing ASCII white space.
std::string_view Trim(std::string_view s);

}  // namespace Hostrun::Text
