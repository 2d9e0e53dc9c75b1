/*
 * Checks Encoder against fixed byte sequences and feeds the same bytes to Decoder, so the two must
 * agree on the format and not merely with each other. The text forms are tried with accepted and
 * refused spellings.
 */
#include "framework/core/crypto/Encoder.h"

#include <gtest/gtest.h>

#include <limits>

#include "framework/core/crypto/Decoder.h"

namespace Ostra {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(EncoderVarint, UnsignedExamples) {
    struct Case {
        uint32_t value;
        Bytes bytes;
    };
    // The values sit where the length changes: 127 is the last one-byte value, 128 the first of
    // two bytes and 16384, 2^14, the first of three.
    const Case cases[] = {
        {0, {0x00}},
        {1, {0x01}},
        {127, {0x7F}},
        {128, {0x80, 0x01}},
        {300, {0xAC, 0x02}},
        {16384, {0x80, 0x80, 0x01}},
        {std::numeric_limits<uint32_t>::max(), {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Encoder::encodeUInt32(c.value), c.bytes);
        size_t length = 0;
        EXPECT_EQ(Decoder::decodeUInt32(0, c.bytes, length), c.value);
        EXPECT_EQ(length, c.bytes.size());
    }
}

TEST(EncoderVarint, SignedExamplesUseZigZag) {
    struct Case {
        int32_t value;
        Bytes bytes;
    };
    // -64 maps to 127 and still fits one byte, while 64 maps to 128 and needs two. The two
    // extremes map to the top two unsigned values.
    const Case cases[] = {
        {0, {0x00}},
        {-1, {0x01}},
        {1, {0x02}},
        {-2, {0x03}},
        {2, {0x04}},
        {-64, {0x7F}},
        {64, {0x80, 0x01}},
        {std::numeric_limits<int32_t>::min(), {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
        {std::numeric_limits<int32_t>::max(), {0xFE, 0xFF, 0xFF, 0xFF, 0x0F}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Encoder::encodeSInt32(c.value), c.bytes);
        EXPECT_EQ(Decoder::decodeSInt32(c.bytes), c.value);
    }
}

TEST(EncoderVarint, TextForms) {
    EXPECT_EQ(Encoder::encodeUInt32(" 300 "), (Bytes{0xAC, 0x02}));
    EXPECT_EQ(Encoder::encodeUInt32("+4294967295"), (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x0F}));
    // A minus sign is accepted for an unsigned number as long as the result is in range, and
    // negated zero is 0.
    EXPECT_EQ(Encoder::encodeUInt32("-0"), Bytes{0x00});
    // Leading zeros leave the running value at 0, so the number of digits is not limited.
    EXPECT_EQ(Encoder::encodeUInt32("000000000000000000001"), Bytes{0x01});
    EXPECT_EQ(Encoder::encodeSInt32("-1"), Bytes{0x01});
    EXPECT_EQ(Encoder::encodeSInt32("-2147483648"), (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x0F}));
    // The twenty nines would overflow 64 bits if parsing did not stop once the value passes the
    // limit.
    for (std::string_view bad :
         {"", " ", "-1", "4294967296", "99999999999999999999", "12a", "1 2", "0x10", "+", "1.0"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(Encoder::encodeUInt32(bad), std::invalid_argument);
    }
    for (std::string_view bad : {"2147483648", "-2147483649", "--1", "abc"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(Encoder::encodeSInt32(bad), std::invalid_argument);
    }
}

TEST(EncoderVarint, ByteLengthCountsUtf8Bytes) {
    EXPECT_EQ(Encoder::byteLength(""), 0);
    EXPECT_EQ(Encoder::byteLength("abc"), 3);
    // Two characters of three UTF-8 bytes each.
    EXPECT_EQ(Encoder::byteLength("士兵"), 6);
}

}  // namespace
}  // namespace Ostra
