/*
 * Checks decoding at an offset, the count of consumed bytes, input that ends too early and values
 * that do not fit 32 bits.
 */
#include "framework/core/crypto/Decoder.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace Ostra {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(DecoderVarint, ReadsFromAnOffsetAndCountsBytes) {
    // The leading 0xFF must be skipped by the offset. AC 02 is 44 + 2 * 128 = 300.
    const Bytes bytes{0xFF, 0xAC, 0x02, 0x05};
    size_t length = 99;
    EXPECT_EQ(Decoder::decodeUInt32(1, bytes, length), 300u);
    EXPECT_EQ(length, 2u);
    EXPECT_EQ(Decoder::decodeUInt32(3, bytes, length), 5u);
    EXPECT_EQ(length, 1u);
    // An offset equal to the size is allowed and consumes nothing; one further throws.
    EXPECT_EQ(Decoder::decodeUInt32(4, bytes, length), 0u);
    EXPECT_EQ(length, 0u);
    EXPECT_THROW(Decoder::decodeUInt32(5, bytes, length), std::out_of_range);
}

TEST(DecoderVarint, UnterminatedRunGivesTheSumSoFar) {
    size_t length = 0;
    EXPECT_EQ(Decoder::decodeUInt32(0, Bytes{0x85}, length), 5u);
    EXPECT_EQ(length, 1u);
    EXPECT_EQ(Decoder::decodeUInt32(0, Bytes{0xAC, 0x82}, length), 300u);
    EXPECT_EQ(length, 2u);
    EXPECT_EQ(Decoder::decodeUInt32(Bytes{}), 0u);
}

TEST(DecoderVarint, BeyondThirtyTwoBitsOverflows) {
    // In the first row the fifth group is 16, and 16 << 28 is 2^32, one more than fits.
    const Bytes overflowing[] = {
        {0xFF, 0xFF, 0xFF, 0xFF, 0x10},        // fifth group above 15
        {0xFF, 0xFF, 0xFF, 0xFF, 0x8F, 0x01},  // sixth group not zero
        {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01},
    };
    for (const auto& bytes : overflowing)
        EXPECT_THROW(Decoder::decodeUInt32(bytes), std::overflow_error);
    size_t length = 0;
    // The sixth byte adds nothing to the value but is still counted as consumed.
    const Bytes zeroSixth{0xFF, 0xFF, 0xFF, 0xFF, 0x8F, 0x00};
    EXPECT_EQ(Decoder::decodeUInt32(0, zeroSixth, length), std::numeric_limits<uint32_t>::max());
    EXPECT_EQ(length, 6u);
}

}  // namespace
}  // namespace Ostra
