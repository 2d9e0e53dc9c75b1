/*
 * Encodes 32-bit integers as varints. The text forms parse and range-check first, then call the
 * number forms, and signed values are ZigZag-mapped on their way into encodeUInt32.
 */
#include "framework/core/crypto/Encoder.h"

#include <climits>
#include <stdexcept>
#include <string>

namespace Ostra {

namespace {

bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// An integer text as the number parser of the platform reads it: blanks
// around, one optional sign, decimal digits.
int64_t ParseInteger(std::string_view text, int64_t min, int64_t max) {
    const auto fail = [] { return std::invalid_argument("n: not a number in range"); };
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Reached with nothing left for empty or blank text and for a lone sign.
    if (text.empty()) throw fail();
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') throw fail();
        value = value * 10 + (c - '0');
        // One above `max` is let through because the sign is applied later: "-2147483648" has the
        // magnitude INT32_MAX + 1. The range check after the loop decides.
        if (value > max + int64_t{1}) throw fail();  // keeps the sum far from overflow
    }
    if (negative) value = -value;
    if (value < min || value > max) throw fail();
    return value;
}

}  // namespace

std::vector<uint8_t> Encoder::encodeUInt32(uint32_t n) {
    std::vector<uint8_t> out;
    while (n >= 0x80) {
        // The cast keeps the low eight bits: 300 is 0x12C, which gives AC, and 300 >> 7 leaves 2
        // as the last byte.
        out.push_back(static_cast<uint8_t>(n | 0x80));
        n >>= 7;
    }
    out.push_back(static_cast<uint8_t>(n));
    return out;
}

std::vector<uint8_t> Encoder::encodeUInt32(std::string_view n) {
    return encodeUInt32(static_cast<uint32_t>(ParseInteger(n, 0, UINT32_MAX)));
}

std::vector<uint8_t> Encoder::encodeSInt32(int32_t n) {
    const auto bits = static_cast<uint32_t>(n);
    // Worked on unsigned bits: -2 is FFFFFFFE, doubled FFFFFFFC, and flipped it is 3.
    return encodeUInt32((bits << 1) ^ (n < 0 ? UINT32_MAX : 0u));
}

std::vector<uint8_t> Encoder::encodeSInt32(std::string_view n) {
    return encodeSInt32(static_cast<int32_t>(ParseInteger(n, INT32_MIN, INT32_MAX)));
}

int32_t Encoder::byteLength(std::string_view msg) {
    if (msg.size() > INT32_MAX) throw std::length_error("msg: longer than 2 GB");
    return static_cast<int32_t>(msg.size());
}

}  // namespace Ostra
