#include "framework/core/crypto/Base64Simd.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "framework/core/crypto/EncryptUtil.h"
#include "platform/text/Text.h"

// GCC 12 takes the texts built here ("x" + std::string, inserts into a text)
// for overlapping copies: a false -Wrestrict of its own string code at -O2.
#pragma GCC diagnostic ignored "-Wrestrict"

namespace Ostra {
namespace {

constexpr std::string_view kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Plain Base64 one group at a time: what the vector blocks must agree with.
std::string Encoded(std::string_view bytes) {
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t n = std::min<size_t>(3, bytes.size() - i);
        uint32_t v = 0;
        for (size_t k = 0; k < 3; ++k) v = v << 8 | (k < n ? static_cast<uint8_t>(bytes[i + k]) : 0);
        for (size_t k = 0; k < 4; ++k) out += k <= n ? kDigits[(v >> (18 - 6 * k)) & 63] : '=';
    }
    return out;
}

// Plain digits (no padding or blanks) back to bytes, a group at a time.
std::string Decoded(std::string_view digits) {
    std::string out;
    for (size_t i = 0; i + 4 <= digits.size(); i += 4) {
        uint32_t v = 0;
        for (size_t k = 0; k < 4; ++k) v = v << 6 | static_cast<uint32_t>(kDigits.find(digits[i + k]));
        for (size_t k = 0; k < 3; ++k) out += static_cast<char>(v >> (16 - 8 * k));
    }
    return out;
}

// UnBase64 answers text: bytes that are not UTF-8 come back mended.
std::string Utf8(std::string bytes) {
    Hostrun::Text::MakeValidUtf8(bytes);
    return bytes;
}

using Base64Simd::Units;

// The widths this CPU has, each checked on its own against the plain code.
std::vector<Units> Widths() {
    std::vector<Units> widths;
    if (Base64Simd::Best() >= Units::kSsse3) widths.push_back(Units::kSsse3);
    if (Base64Simd::Best() >= Units::kAvx2) widths.push_back(Units::kAvx2);
    return widths;
}

const char* Name(Units units) { return units == Units::kAvx2 ? "AVX2" : "SSSE3"; }

// The blocks' own bytes, before any mending. Input and room are exactly as
// long as the callers' (three bytes for four characters, and four more), so a
// read or a store past them is seen by the address sanitizer.
std::string BlockBytes(std::string_view text, size_t expectedChars, Units units) {
    const std::vector<unsigned char> in(text.begin(), text.end());
    std::vector<uint8_t> out(text.size() / 4 * 3 + 4);
    const size_t chars = Base64Simd::Decode(out.data(), in.data(), in.size(), units);
    EXPECT_EQ(chars, expectedChars) << Name(units);
    return {reinterpret_cast<const char*>(out.data()), chars / 4 * 3};
}

// The blocks' digits, with the room the encoder gives: the digits of the
// whole groups.
std::string BlockDigits(std::string_view bytes, size_t expectedBytes, Units units) {
    const std::vector<uint8_t> in(bytes.begin(), bytes.end());
    std::vector<char> out(bytes.size() / 3 * 4);
    const size_t done = Base64Simd::Encode(out.data(), in.data(), in.size(), units);
    EXPECT_EQ(done, expectedBytes) << Name(units);
    return {out.data(), done / 3 * 4};
}

std::string Bytes(size_t n, unsigned seed) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += static_cast<char>((i * 151 + seed * 97 + 7) & 0xFF);
    return s;
}

// Every length and every start offset, so blocks begin at every alignment
// and the scalar code takes over at every remainder.
TEST(Base64Simd, EncodesAndDecodesAsThePlainCodeAtEveryLengthAndOffset) {
    const std::string pool = Bytes(200, 1);
    for (size_t offset = 0; offset < 16; ++offset) {
        for (size_t n = 0; offset + n <= 150; ++n) {
            const std::string_view bytes = std::string_view(pool).substr(offset, n);
            const std::string expected = Encoded(bytes);
            ASSERT_EQ(EncryptUtil::Base64(bytes), expected) << offset << " " << n;
            const std::string text = std::string(offset, ' ') + expected;  // starts the digits off alignment
            const std::string_view digits = std::string_view(text).substr(offset);
            ASSERT_EQ(EncryptUtil::UnBase64(digits), Utf8(std::string(bytes))) << offset << " " << n;
            // Blocks while sixteen bytes are left to load; whole blocks of
            // digits up to the one with padding.
            const size_t encoded = n < 16 ? 0 : (n - 4) / 12 * 12;
            const size_t chars = (n % 3 ? digits.size() - 4 : digits.size()) / 16 * 16;
            for (const Units units : Widths()) {
                ASSERT_EQ(BlockDigits(bytes, encoded, units), expected.substr(0, encoded / 3 * 4))
                    << Name(units) << " " << offset << " " << n;
                ASSERT_EQ(BlockBytes(digits, chars, units), bytes.substr(0, chars / 4 * 3))
                    << Name(units) << " " << offset << " " << n;
            }
        }
    }
}

// Every byte value at every place of a block: digits decode to their value,
// blanks are skipped, anything else fails as it does without the blocks.
TEST(Base64Simd, EveryCharacterAtEveryPlaceOfABlock) {
    const std::string good = Encoded(Bytes(48, 2));  // four blocks of digits
    for (int c = 0; c < 256; ++c) {
        const auto ch = static_cast<char>(c);
        const bool digit = kDigits.find(ch) != std::string_view::npos;
        const bool blank = ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n';
        // A wide block and a narrow one; the last block is left out, where
        // '=' would be padding.
        for (size_t at = 0; at < 48; ++at) {
            std::string text = good;
            text[at] = ch;
            SCOPED_TRACE(testing::Message() << "byte " << c << " at " << at);
            if (digit) {
                std::string expected(Bytes(48, 2));
                const size_t v = kDigits.find(ch);
                // The group's bytes with the digit's six bits put in.
                const size_t group = at / 4 * 3, shift = 18 - 6 * (at % 4);
                uint32_t bits = static_cast<uint32_t>(static_cast<uint8_t>(expected[group]) << 16 |
                                                      static_cast<uint8_t>(expected[group + 1]) << 8 |
                                                      static_cast<uint8_t>(expected[group + 2]));
                bits = (bits & ~(63u << shift)) | static_cast<uint32_t>(v) << shift;
                for (size_t k = 0; k < 3; ++k) expected[group + k] = static_cast<char>(bits >> (16 - 8 * k));
                ASSERT_EQ(EncryptUtil::UnBase64(text), Utf8(expected));
                for (const Units units : Widths()) ASSERT_EQ(BlockBytes(text, 64, units), expected);
            } else if (blank) {
                ASSERT_THROW(EncryptUtil::UnBase64(text), EncryptError);  // a digit short
                std::string spaced = good;
                spaced.insert(at, 1, ch);
                ASSERT_EQ(EncryptUtil::UnBase64(spaced), Utf8(Bytes(48, 2)));
            } else {
                ASSERT_THROW(EncryptUtil::UnBase64(text), EncryptError);
                for (const Units units : Widths())
                    ASSERT_EQ(BlockBytes(text, at / 16 * 16, units), Bytes(48, 2).substr(0, at / 16 * 12));
            }
        }
    }
}

// The blocks stop before the first block that is not all digits and leave
// it, and the bytes' tail, to the scalar code.
TEST(Base64Simd, BlocksStopWhereTheyMust) {
    if (!Base64Simd::Available()) GTEST_SKIP() << "no SSSE3";
    const std::string bytes = Bytes(40, 3);
    for (const Units units : Widths()) {
        // The third block reads bytes 24 to 39; a fourth would read past 40.
        EXPECT_EQ(BlockDigits(bytes, 36, units), Encoded(std::string_view(bytes).substr(0, 36)));
        EXPECT_EQ(BlockDigits(std::string_view(bytes).substr(0, 15), 0, units), "");
    }

    const struct {
        const char* name;
        std::string text;
        size_t decoded;
    } cases[] = {
        {"all digits", Encoded(Bytes(36, 4)), 48},
        {"padding in the third block", Encoded(Bytes(35, 4)), 32},
        {"blank in the second block", Encoded(Bytes(24, 4)).insert(20, " "), 16},
        {"'/' and '+' mixed in a wide block", "+/+/////++++/+/+//++/+/+/+++//+/" + Encoded(Bytes(12, 4)), 48},
        {"bad character in the second half of a wide block", Encoded(Bytes(36, 4)).replace(24, 1, "-"), 16},
        {"short of a block", Encoded(Bytes(9, 4)), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Units units : Widths())
            EXPECT_EQ(BlockBytes(c.text, c.decoded, units), Decoded(c.text.substr(0, c.decoded)));
    }
}

}  // namespace
}  // namespace Ostra
