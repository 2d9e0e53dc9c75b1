/*
 * Pins the exact numbers of the generator, so that a change to its arithmetic is noticed. The
 * tests set the static seed, draw, and compare both the result and the seed left behind. They
 * cover empty and full-width ranges, float end points and draws from a seed of their own.
 */
#include "framework/core/math/RandomHelper.h"

#include <gtest/gtest.h>

#include <climits>

namespace Ostra {
namespace {

// The sequence is shared by everything; each test starts from its own seed.
class RandomHelperTest : public ::testing::Test {
protected:
    // The seed is process-wide; saving and restoring it keeps a test from shifting the draws of
    // whatever runs later.
    void SetUp() override { saved_ = RandomHelper::seed; }
    void TearDown() override { RandomHelper::seed = saved_; }
    int32_t saved_ = 0;
};

TEST_F(RandomHelperTest, FirstDrawFromSeedZero) {
    RandomHelper::seed = 0;
    // The seed steps to 2531011, and 2531011 ^ (2531011 >> 15) = 2531011 ^ 77 = 2530958, which
    // leaves 8 modulo 10.
    EXPECT_EQ(RandomHelper::Range(0, 10), 8);
    EXPECT_EQ(RandomHelper::seed, 2531011);
}

TEST_F(RandomHelperTest, SequenceFromSeedZero) {
    RandomHelper::seed = 0;
    const int32_t want[] = {58, 5, 53, 94, 25, 12};
    for (int32_t w : want) EXPECT_EQ(RandomHelper::Range(0, 100), w);
    EXPECT_EQ(RandomHelper::seed, 773150046);
}

TEST_F(RandomHelperTest, NegativeSeedsDrawNonNegative) {
    RandomHelper::seed = -5;
    // -5 * 214013 + 2531011 = 1460946, then 1460946 ^ 44 = 1460990, below the span and so
    // unchanged by the modulo.
    EXPECT_EQ(RandomHelper::Range(0, INT32_MAX), 1460990);
    EXPECT_EQ(RandomHelper::seed, 1460946);
    EXPECT_EQ(RandomHelper::CalSeed(-5), 1460946);
}

TEST_F(RandomHelperTest, EmptyRangesGiveMinAndStillStep) {
    const std::pair<int32_t, int32_t> ranges[] = {{5, 5}, {7, 3}};
    for (auto [lo, hi] : ranges) {
        RandomHelper::seed = 0;
        EXPECT_EQ(RandomHelper::Range(lo, hi), lo);
        EXPECT_EQ(RandomHelper::seed, 2531011);
    }
    RandomHelper::seed = 0;
    EXPECT_EQ(RandomHelper::Range(int64_t{9}, int64_t{9}), 9);
    EXPECT_EQ(RandomHelper::seed, 2531011);
    RandomHelper::seed = 0;
    EXPECT_EQ(RandomHelper::Range(1.0f, 1.0f), 1.0f);
    EXPECT_EQ(RandomHelper::seed, 2531011);
    EXPECT_EQ(RandomHelper::Range(2.0f, -1.0f), 2.0f);
}

TEST_F(RandomHelperTest, FullWidthSpansDoNotOverflow) {
    RandomHelper::seed = 0;
    // The span is 2^32 - 1, larger than the draw, so the draw is added to the minimum whole.
    EXPECT_EQ(RandomHelper::Range(INT32_MIN, INT32_MAX), INT32_MIN + 2530958);
    RandomHelper::seed = 0;
    EXPECT_EQ(RandomHelper::Range(INT64_MIN, INT64_MAX), INT64_MIN + 2530958);
    RandomHelper::seed = 0;
    EXPECT_EQ(RandomHelper::Range(int64_t{-10}, int64_t{10}), -10 + 2530958 % 20);
}

TEST_F(RandomHelperTest, FloatDraws) {
    // This seed steps to 0xFFFF1234: the upper 16 bits are all set.
    RandomHelper::seed = -1040583291;
    // 65535 times the factor rounds to 1, giving 3 * 1 + 2.
    EXPECT_EQ(RandomHelper::Range(2.0f, 5.0f), 5.0f);
    EXPECT_EQ(static_cast<uint32_t>(RandomHelper::seed), 0xFFFF1234u);
    // 42 steps to a seed whose upper 16 bits are 175.
    RandomHelper::seed = 42;
    // Multiplied in the same order as in Range, so the rounding agrees and exact equality holds.
    EXPECT_EQ(RandomHelper::Range(0.0f, 10.0f), 10.0f * (RandomHelper::precisionFactor * 175.0f));
    RandomHelper::seed = -1040583291 - 1;  // neighbours land at other points of the range
    float f = RandomHelper::Range(-1.0f, 1.0f);
    EXPECT_GE(f, -1.0f);
    EXPECT_LE(f, 1.0f);
}

TEST_F(RandomHelperTest, SeededDrawsLeaveTheSequence) {
    RandomHelper::seed = 123;
    int32_t first = RandomHelper::Range(0, 100, 42);
    EXPECT_EQ(first, 70);
    // Each call restarts from 42, so the result repeats.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(RandomHelper::Range(0, 100, 42), first);
    EXPECT_EQ(RandomHelper::Range(0.0f, 1.0f, 42), RandomHelper::Range(0.0f, 1.0f, 42));
    EXPECT_EQ(RandomHelper::seed, 123);
}

}  // namespace
}  // namespace Ostra
