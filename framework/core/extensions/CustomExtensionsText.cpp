/*
 * Trims text, shortens numbers and reads colours, with malformed colour text ending in an
 * exception raised by Channel.
 */
#include "framework/core/extensions/CustomExtensionsText.h"

#include <cmath>

namespace Ostra::CustomExtensions {

std::string TrimHeadChar(std::string_view str, std::string_view item) {
    // An empty item would match forever without shortening str, so it must leave here.
    if (item.empty() || Hostrun::Text::Utf16Length(item) != 1) return std::string(str);
    while (!str.empty() && str.starts_with(item)) str.remove_prefix(item.size());
    return std::string(str);
}

std::string GetScienceValueString(float originValue, float floatnum) {
    // Cut in float, never through an integer: a large value must not overflow.
    auto cut = [floatnum](float v) { return std::trunc(v * floatnum) / floatnum; };
    // Negative values always take this branch: -5000 stays "-5000" and gets no k.
    if (originValue < 1000) return Hostrun::Text::ToString(cut(originValue));
    return Hostrun::Text::ToString(cut(originValue / 1000)) + "k";
}

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

float Channel(std::string_view hex, size_t at, std::string_view whole) {
    // Both digits of the pair must be present; one cut short by the end of the text is rejected
    // like a bad digit.
    const int hi = at + 1 < hex.size() ? HexDigit(hex[at]) : -1;
    const int lo = at + 1 < hex.size() ? HexDigit(hex[at + 1]) : -1;
    if (hi < 0 || lo < 0) throw std::invalid_argument("hex: not a colour: \"" + std::string(whole) + "\"");
    // The digits 80 give 8 * 16 + 0 = 128, so the channel is 128 / 255, about 0.502.
    return static_cast<float>(hi * 16 + lo) / 255.f;
}
}  // namespace

Hostrun::Color HexToColor(std::string_view hex, bool alpha) {
    std::string_view digits = hex;
    // The piece after the first "#", up to the next one.
    if (size_t mark = digits.find('#'); mark != std::string_view::npos) {
        digits = digits.substr(mark + 1);
        digits = digits.substr(0, digits.find('#'));
    }
    return {Channel(digits, 0, hex), Channel(digits, 2, hex), Channel(digits, 4, hex),
            alpha ? Channel(digits, 6, hex) : 1.f};
}

}  // namespace Ostra::CustomExtensions
