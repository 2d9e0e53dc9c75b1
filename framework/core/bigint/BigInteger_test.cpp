/*
 * Checks BigInteger and its word store DigitsArray in two ways: tables of fixed cases at the edges
 * of signs, words and radixes, then seeded random values compared with GMP. The tables build
 * operands by text, native integers or shifts, and compare results through == and ToString, so a
 * wrong word count shows up as well as a wrong value. The GMP tests pass operands through decimal
 * text: Of parses what GMP printed, and Same prints the result and parses it again. A fault in
 * parsing or printing can therefore surface as a failed sum or quotient, so look at the parse and
 * print tests first.
 */
#include "framework/core/bigint/BigInteger.h"

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

namespace Ostra {
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BigInteger. Without it a failed comparison would not show the decimal value.
void PrintTo(const BigInteger& value, std::ostream* os) {
    *os << value.ToString();
}
}  // namespace Ostra

namespace {

using Ostra::BigInteger;
using Ostra::DigitsArray;

// Builds 2^n through the left shift, so a shift fault spreads to the tables that use it. Because a
// count of 0 or less changes nothing, a negative n gives 1, not a fraction.
BigInteger Pow2(int n) {
    return BigInteger(1) << n;
}

// Runs f and checks that it throws E with a message naming `name`.
template <class E, class F>
void ExpectThrowNaming(F&& f, const std::string& name) {
    // An exception of another type is not caught here; it leaves the helper and GoogleTest reports
    // it as a failure of the test.
    try {
        f();
        ADD_FAILURE() << "nothing thrown, expected an error naming " << name;
    } catch (const E& e) {
        // The colon is part of the comparison, so an argument whose name merely starts with the
        // expected one does not pass. A message shorter than the name gives a shorter substring
        // and a plain mismatch, since substr from 0 does not throw.
        EXPECT_EQ(std::string(e.what()).substr(0, name.size() + 1), name + ":") << e.what();
    }
}

// ---- Text to value ---------------------------------------------------------

struct ParseCase {
    const char* text;
    int radix;
    const char* expected;  // decimal; nullptr when the text must be refused
};

// The sign alone and "-0" both parse to plain zero, while an empty or blank text is refused. The
// texts of nine and ten digits lie on either side of 10^9, the largest power of ten that fits a
// 32-bit word. In radix 36 "zz" is 35 * 36 + 35 = 1295.
TEST(BigIntegerParse, TextsInEveryRadix) {
    const ParseCase cases[] = {
        {"000123", 10, "123"},
        {" -42 ", 10, "-42"},
        {"\t7\r\n", 10, "7"},
        {"\xC2\xA0" "5" "\xE3\x80\x80", 10, "5"},  // no-break and ideographic spaces
        {"-", 10, "0"},
        {"-0", 10, "0"},
        {"ff", 16, "255"},
        {"FF", 16, "255"},
        {"-fF", 16, "-255"},
        {"zz", 36, "1295"},
        {"i", 36, "18"},   // ASCII case rules in every locale
        {"Z", 37, "35"},   // a radix above 36 takes every letter
        {"000", 1, "0"},   // radix 1 takes zeros only
        {"123456789", 10, "123456789"},
        {"1234567890", 10, "1234567890"},
        {"18446744073709551616", 10, "18446744073709551616"},
        {"-340282366920938463463374607431768211456", 10, "-340282366920938463463374607431768211456"},
        {"", 10, nullptr},
        {"   ", 10, nullptr},
        {"12a", 10, nullptr},
        {"+5", 10, nullptr},
        {"1,000", 10, nullptr},
        {"12 3", 10, nullptr},
        {"--5", 10, nullptr},
        {"5-", 10, nullptr},
        {"g", 16, nullptr},
        {"1", 1, nullptr},
        {"0", 0, nullptr},
        {"\xC4\xB0", 36, nullptr},  // capital dotted I is no digit
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "' radix " + std::to_string(c.radix));
        if (c.expected == nullptr) {
            // Refused texts go through the string_view constructor and accepted ones through the
            // const char* one, so both are exercised by one table.
            ExpectThrowNaming<std::out_of_range>([&] { (void)BigInteger(std::string_view(c.text), c.radix); }, "digits");
        } else {
            const BigInteger value(c.text, c.radix);
            EXPECT_EQ(value.ToString(), c.expected);
            // Text equality alone would miss leftover high words, for example from the leading
            // zeros of "000123". Comparing with a value parsed from the plain decimal form checks
            // the stored words too.
            EXPECT_EQ(value, BigInteger(c.expected));
        }
    }
}

TEST(BigIntegerParse, NullTextIsAnArgumentError) {
    // A typed pointer picks the const char* constructor, the one that can see a null. The error
    // type differs from that of a bad digit: invalid_argument, not out_of_range.
    const char* missing = nullptr;
    ExpectThrowNaming<std::invalid_argument>([&] { (void)BigInteger{missing}; }, "digits");
}

// ---- Value to text ---------------------------------------------------------

TEST(BigIntegerPrint, TextsInEveryRadix) {
    // Values around 10^9 and 10^18 + 1 check the zeros inside a number: if digits are produced in
    // groups, a low group holding just 1 must still be padded to its full width. In radix 8, 2^31
    // is 2 * 8^10, hence a 2 followed by ten zeros.
    struct Case {
        BigInteger value;
        int radix;
        const char* expected;
    };
    const Case cases[] = {
        {0, 10, "0"},
        {0, 2, "0"},
        {255, 16, "ff"},
        {-255, 16, "-ff"},  // the sign is kept in every radix
        {5, 2, "101"},
        {-5, 2, "-101"},
        {35, 36, "z"},
        {-Pow2(31), 8, "-20000000000"},
        {Pow2(32), 16, "100000000"},
        {999999999, 10, "999999999"},
        {1000000000, 10, "1000000000"},
        {BigInteger(1000000000000000001LL), 10, "1000000000000000001"},
        {BigInteger(std::numeric_limits<std::uint64_t>::max()) + 1, 10, "18446744073709551616"},
        {BigInteger(std::numeric_limits<std::int64_t>::min()), 10, "-9223372036854775808"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.value.ToString(c.radix), c.expected);
        // Reads the expected text back in the same radix, so printing and parsing have to agree on
        // digits and sign.
        EXPECT_EQ(BigInteger(c.expected, c.radix), c.value);
    }
    EXPECT_EQ(BigInteger(-42).ToString(), "-42");
}

TEST(BigIntegerPrint, RadixOutsideTwoToThirtySixIsRefused) {
    // Printing is stricter than parsing: the parse table accepts radix 1 for zeros and radix 37
    // for letters, and both are refused here.
    for (int radix : {-10, 0, 1, 37}) {
        SCOPED_TRACE(radix);
        ExpectThrowNaming<std::out_of_range>([&] { (void)BigInteger(7).ToString(radix); }, "radix");
    }
}

// The hex form shows the words of the normal form, so it pins the used count.
TEST(BigIntegerPrint, HexStringShowsTheNormalFormWords) {
    // A non-negative value has no extra sign word, so 2^31 is the single word 80000000 although
    // its top bit is set. A negative value keeps one word of ones on top: -2^31 is FFFFFFFF
    // 80000000, and -1 takes two words. The entry 2^32 + 5 shows the lower word padded to eight
    // digits.
    const std::pair<BigInteger, const char*> cases[] = {
        {0, "0"},
        {255, "FF"},
        {Pow2(31), "80000000"},
        {Pow2(32), "100000000"},
        {Pow2(32) + 5, "100000005"},
        {Pow2(64) - 1, "FFFFFFFFFFFFFFFF"},
        {-1, "FFFFFFFFFFFFFFFF"},
        {-2, "FFFFFFFFFFFFFFFE"},
        {-Pow2(31), "FFFFFFFF80000000"},
        {-Pow2(32), "FFFFFFFF00000000"},
        {-Pow2(63), "FFFFFFFF8000000000000000"},
    };
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(value.ToString());
        EXPECT_EQ(value.ToHexString(), expected);
    }
}

// ---- Arithmetic ------------------------------------------------------------

TEST(BigIntegerCompare, OrderAcrossSignsAndWordCounts) {
    // The sign has to be decided before the words are compared: -1 and 2^64 - 1 both store
    // FFFFFFFF FFFFFFFF. Among negatives a longer number is the smaller one, as with -2^40 against
    // -1.
    struct Case {
        BigInteger a, b;
        int expected;
    };
    const Case cases[] = {
        {-Pow2(40), -1, -1},
        {-1, -Pow2(32), 1},
        {Pow2(32), Pow2(31), 1},
        {0, -BigInteger(0), 0},
        {-1, Pow2(64) - 1, -1},  // same words, different signs
        {Pow2(31), -Pow2(31), 1},
        {-Pow2(31), -Pow2(31) - 1, 1},
        {-Pow2(63), -Pow2(63) + 1, -1},
        {BigInteger("123456789012345678901234567890"), BigInteger("123456789012345678901234567891"), -1},
        {5, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a.ToString() + " vs " + c.b.ToString());
        EXPECT_EQ(BigInteger::Compare(c.a, c.b), c.expected);
        // Swapping the operands must negate the result, and the table expects exactly -1, 0 or 1,
        // not just a sign.
        EXPECT_EQ(c.b.CompareTo(c.a), -c.expected);
        EXPECT_EQ(c.a == c.b, c.expected == 0);
        EXPECT_EQ(c.a != c.b, c.expected != 0);
        EXPECT_EQ(c.a < c.b, c.expected < 0);
        EXPECT_EQ(c.a > c.b, c.expected > 0);
        EXPECT_EQ(c.a <= c.b, c.expected <= 0);
        EXPECT_EQ(c.a >= c.b, c.expected >= 0);
    }
}

// In each row a = quotient * b + remainder, and a nonzero remainder has the sign of a. For -7 / 2
// this gives -3 and -1, where rounding down would give -4 and 1. A dividend smaller than its
// divisor gives 0 and comes back whole as the remainder.
TEST(BigIntegerDivide, TruncatesTowardZero) {
    struct Case {
        BigInteger a, b, quotient, remainder;
    };
    const Case cases[] = {
        {7, 2, 3, 1},
        {-7, 2, -3, -1},
        {7, -2, -3, 1},
        {-7, -2, 3, -1},
        {-3, 5, 0, -3},
        {3, -5, 0, 3},
        {0, 5, 0, 0},
        {Pow2(64), Pow2(32), Pow2(32), 0},
        {-Pow2(64) - 1, Pow2(32), -Pow2(32), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a.ToString() + " / " + c.b.ToString());
        EXPECT_EQ(c.a / c.b, c.quotient);
        EXPECT_EQ(c.a % c.b, c.remainder);
    }
}

// Zero is among the dividends because a shortcut for small dividends must not return 0 before the
// divisor has been checked.
TEST(BigIntegerDivide, ByZeroFails) {
    for (const BigInteger& x : {BigInteger(0), BigInteger(5), -Pow2(100)}) {
        EXPECT_THROW(x / 0, std::domain_error);
        EXPECT_THROW(x % 0, std::domain_error);
    }
}

// The right shift rounds down, unlike division: -3 >> 1 is -2, and -2^32 >> 33 is -1, not 0. A
// negative value shifted by more than its width therefore stops at -1, while a positive one
// reaches 0.
TEST(BigIntegerShift, ArithmeticShifts) {
    struct Case {
        BigInteger value;
        bool left;
        int count;
        BigInteger expected;
    };
    const Case cases[] = {
        {-1, true, 1, -2},
        {1, true, 32, BigInteger(4294967296LL)},
        {-Pow2(31), true, 1, -Pow2(32)},
        {5, true, 0, 5},
        {5, true, -3, 5},  // a count of 0 or less changes nothing
        {-8, false, 1, -4},
        {-1, false, 40, -1},
        {-3, false, 1, -2},
        {1, false, 1, 0},
        {Pow2(32), false, 32, 1},
        {-Pow2(32), false, 33, -1},
        {Pow2(100) + 7, false, 100, 1},
        {5, false, -3, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.ToString() + (c.left ? " << " : " >> ") + std::to_string(c.count));
        EXPECT_EQ(c.left ? c.value << c.count : c.value >> c.count, c.expected);
    }
}

// Negative operands act as if their sign bits went on forever, so the shorter operand is extended
// by ones or zeros to the longer one's width. For example -6 ends in 1010 and 3 in 0011, so the
// exclusive or ends in 1001, which is -7. The complement of 2^64 - 1 needs a further word to hold
// its sign.
TEST(BigIntegerBitwise, TwosComplementSemantics) {
    EXPECT_EQ(BigInteger(-1) & 5, 5);
    EXPECT_EQ(BigInteger(-1) | 5, -1);
    EXPECT_EQ(BigInteger(-6) ^ 3, -7);
    EXPECT_EQ(Pow2(32) & -1, Pow2(32));
    EXPECT_EQ(-Pow2(32) | 1, -Pow2(32) + 1);
    EXPECT_EQ(~BigInteger(5), -6);
    EXPECT_EQ(~BigInteger(-1), 0);
    EXPECT_EQ(~BigInteger(0), -1);
    EXPECT_EQ(~(Pow2(64) - 1), -Pow2(64));
}

TEST(BigIntegerArithmetic, StepsAndCompoundForms) {
    BigInteger x = -1;
    EXPECT_EQ(++x, 0);
    EXPECT_EQ(--x, -1);
    // Stepping up from 2^32 - 1 carries into a new word and stepping down must drop it again. The
    // postfix forms return the value from before the step.
    BigInteger y = Pow2(32) - 1;
    EXPECT_EQ(y++, Pow2(32) - 1);
    EXPECT_EQ(y, Pow2(32));
    EXPECT_EQ(y--, Pow2(32));
    EXPECT_EQ(y, Pow2(32) - 1);
    BigInteger z = BigInteger("123456789012345678901234567890");
    // Both operands are the target object itself, so the result must not overwrite words that are
    // still to be read. The outcome is twice the square of z.
    z *= z;
    z += z;
    EXPECT_EQ(z.ToString(), "30483157506477673500990703125072397575003810399750038104200");
    EXPECT_EQ(BigInteger::Abs(-Pow2(31)), Pow2(31));
    // The top bit of the only word is set here, yet the value is positive, so Abs must not negate
    // it.
    EXPECT_EQ(BigInteger::Abs(Pow2(31)), Pow2(31));
    EXPECT_EQ(BigInteger(0).Negate(), 0);
    EXPECT_TRUE(BigInteger(0).IsZero());
    EXPECT_TRUE((Pow2(200) - Pow2(200)).IsZero());
    EXPECT_TRUE(BigInteger(-1).IsNegative());
    EXPECT_FALSE(Pow2(31).IsNegative());
}

TEST(BigIntegerValue, CopiesAndMovesKeepTheValue) {
    // 2^1000 - 3 takes 32 words, so it and the one-word value cover the two sizes of storage in
    // copies, moves and vector growth.
    const BigInteger big = Pow2(1000) - 3;  // beyond the inline words
    const BigInteger small = -12345;
    std::vector<BigInteger> values;
    for (int i = 0; i < 50; ++i) values.push_back(i % 2 ? big : small);
    // The moved-from element is not read again; the moved value is checked where it lands, in
    // element 4.
    BigInteger moved = std::move(values[1]);
    values[2] = values[3];
    // Overwriting the source right after the copy shows that element 2 owns its words: it must
    // still hold the big value.
    values[3] = small;
    values[4] = std::move(moved);
    // Self-assignment must not release or clear the words before copying them. Index 5 is odd, so
    // the big value is expected.
    values[5] = values[5];
    EXPECT_EQ(values[2], big);
    EXPECT_EQ(values[3], small);
    EXPECT_EQ(values[4], big);
    EXPECT_EQ(values[5], big);
    EXPECT_EQ(values[49], big);
}

// ---- Construction and conversion -------------------------------------------

TEST(BigIntegerBytes, BigEndianAndNeverNegative) {
    using Bytes = std::vector<std::uint8_t>;
    // A leading byte of 0x80 or 0xFF is magnitude, not a sign. The inputs of five and six bytes do
    // not fill whole words, so the top word is built from one or two bytes. No bytes at all means
    // zero.
    const std::pair<Bytes, BigInteger> cases[] = {
        {{0x01, 0x00, 0x00, 0x00, 0x00}, Pow2(32)},
        {{0xFF}, 255},
        {{0x80, 0x00, 0x00, 0x00}, Pow2(31)},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, Pow2(40) - 1},
        {{0x01, 0x02, 0x03, 0x04, 0x05, 0x06}, BigInteger(0x010203040506LL)},
        {{}, 0},
    };
    for (const auto& [bytes, expected] : cases) {
        SCOPED_TRACE(expected.ToString());
        EXPECT_EQ(BigInteger(std::span<const std::uint8_t>(bytes)), expected);
    }
    const Bytes b = {0x09, 0x01, 0x02, 0x09};
    EXPECT_EQ(BigInteger(b, 1, 2), 0x0102);
    // The two-argument form takes a length, not an offset: it reads the first two bytes, 09 01.
    EXPECT_EQ(BigInteger(b, 2), 0x0901);
    // An offset equal to the array size is allowed as long as the length is 0.
    EXPECT_EQ(BigInteger(b, 4, 0), 0);
}

// The offset is judged by itself, so 4 in an array of three bytes is refused even with length 0.
// The length is then measured against what remains: offset 2 leaves one byte, so a length of 2 is
// blamed on "length".
TEST(BigIntegerBytes, RangeBeyondTheArrayIsRefused) {
    const std::vector<std::uint8_t> b = {1, 2, 3};
    ExpectThrowNaming<std::out_of_range>([&] { (void)BigInteger(b, 4, 0); }, "offset");
    ExpectThrowNaming<std::out_of_range>([&] { (void)BigInteger(b, -1, 1); }, "offset");
    ExpectThrowNaming<std::out_of_range>([&] { (void)BigInteger(b, 0, 4); }, "length");
    ExpectThrowNaming<std::out_of_range>([&] { (void)BigInteger(b, 4); }, "length");
    ExpectThrowNaming<std::out_of_range>([&] { (void)BigInteger(b, 2, 2); }, "length");
}

// Each group reaches one value by different roads, such as parsing, shifting, dividing or
// cancelling to zero. Equality and hash both depend on the normal form, so an operation that
// leaves a surplus high word would break the group.
TEST(BigIntegerHash, EqualValuesBuiltDifferentlyHashEqually) {
    const std::vector<std::vector<BigInteger>> groups = {
        {BigInteger("4294967296"), Pow2(32), BigInteger(4294967296LL), BigInteger(4294967296ULL),
         BigInteger(std::vector<std::uint8_t>{1, 0, 0, 0, 0}), Pow2(33) / 2, (Pow2(32) - 1) + 1},
        {BigInteger("-5"), BigInteger(-5), BigInteger(0) - 5, -BigInteger(5), ~BigInteger(4), BigInteger(-10) >> 1},
        {BigInteger("0"), BigInteger(), BigInteger("-"), Pow2(70) - Pow2(70), BigInteger(-3) % 3},
        {BigInteger("-FFFFFFFFFFFFFFFF", 16), -(Pow2(64) - 1), BigInteger(-1) - (Pow2(64) - 2)},
    };
    std::unordered_set<BigInteger> distinct;
    for (const auto& group : groups) {
        SCOPED_TRACE(group[0].ToString());
        for (const BigInteger& v : group) {
            EXPECT_EQ(v, group[0]);
            EXPECT_TRUE(v.Equals(group[0]));
            EXPECT_EQ(v.GetHashCode(), group[0].GetHashCode());
            distinct.insert(v);
        }
    }
    // Equal values with different hashes would leave extra entries in the set; different values
    // taken as equal would leave too few.
    EXPECT_EQ(distinct.size(), groups.size());
}

// Limits are tested from both sides. 2^31 must come out of ToInt64 positive although the top bit
// of its word is set, and ToUInt64 has to refuse -1 by its sign, because its low 64 bits are the
// same as those of 2^64 - 1.
TEST(BigIntegerConvert, FixedSizeIntegersInRangeOnly) {
    EXPECT_EQ(BigInteger::ToInt16(BigInteger(-32768)), -32768);
    EXPECT_EQ(BigInteger::ToUInt16(BigInteger(65535)), 65535u);
    EXPECT_EQ(BigInteger::ToInt32(BigInteger(INT32_MIN)), INT32_MIN);
    EXPECT_EQ(BigInteger::ToInt32(BigInteger(INT32_MAX)), INT32_MAX);
    EXPECT_EQ(BigInteger::ToUInt32(Pow2(32) - 1), UINT32_MAX);
    EXPECT_EQ(BigInteger::ToInt64(BigInteger(INT64_MIN)), INT64_MIN);
    EXPECT_EQ(BigInteger::ToInt64(Pow2(63) - 1), INT64_MAX);
    EXPECT_EQ(BigInteger::ToInt64(Pow2(31)), 2147483648LL);
    EXPECT_EQ(BigInteger::ToUInt64(Pow2(64) - 1), UINT64_MAX);
    EXPECT_EQ(BigInteger::ToUInt64(BigInteger(0)), 0u);

    ExpectThrowNaming<std::overflow_error>([] { BigInteger::ToInt16(BigInteger(32768)); }, "value");
    ExpectThrowNaming<std::overflow_error>([] { BigInteger::ToUInt16(BigInteger(-1)); }, "value");
    ExpectThrowNaming<std::overflow_error>([] { BigInteger::ToInt32(BigInteger(INT32_MIN) - 1); }, "value");
    ExpectThrowNaming<std::overflow_error>([] { BigInteger::ToUInt32(Pow2(32)); }, "value");
    ExpectThrowNaming<std::overflow_error>([] { BigInteger::ToInt64(Pow2(63)); }, "value");
    ExpectThrowNaming<std::overflow_error>([] { BigInteger::ToInt64(-Pow2(63) - 1); }, "value");
    ExpectThrowNaming<std::overflow_error>([] { BigInteger::ToUInt64(Pow2(64)); }, "value");
    ExpectThrowNaming<std::overflow_error>([] { BigInteger::ToUInt64(BigInteger(-1)); }, "value");
}

// ---- Storage ---------------------------------------------------------------

DigitsArray ArrayOf(const std::vector<std::uint32_t>& words) {
    // The constructor takes the highest index, not the count, hence the minus one; an empty list
    // would pass -1, which it refuses. Words go in with the lowest first. The used count is not
    // settled here, so callers that need the normal form call ResetDataUsed.
    DigitsArray d(static_cast<int>(words.size()) - 1);
    int i = 0;
    for (std::uint32_t w : words) d.Set(i++, w);
    return d;
}

// The highest stored word decides the sign, then surplus words are dropped. {80000000, 0} is
// positive and keeps one word; {80000000, F, F} is negative and keeps one word of ones above the
// data. Zero still counts one used word.
TEST(DigitsArray, ResetDataUsedGivesTheNormalForm) {
    constexpr std::uint32_t F = DigitsArray::AllBits;
    struct Case {
        std::vector<std::uint32_t> words;
        int used;
        bool negative;
    };
    const Case cases[] = {
        {{0, 0, 0}, 1, false},
        {{5, 0, 0}, 1, false},
        {{0, 7, 0}, 2, false},
        {{0x80000000u, 0}, 1, false},
        {{F, F, F}, 2, true},
        {{0x80000000u, F, F}, 2, true},
        {{0, F}, 2, true},
        {{F, 0x7FFFFFFFu, F}, 3, true},
    };
    for (const Case& c : cases) {
        DigitsArray d = ArrayOf(c.words);
        d.ResetDataUsed();
        EXPECT_EQ(d.DataUsed(), c.used);
        EXPECT_EQ(d.IsNegative(), c.negative);
        // The index lies beyond the storage as well as the used words. Reading there gives the
        // sign extension, which lets operands of different lengths be combined without a bounds
        // check.
        EXPECT_EQ(d[d.DataUsed() + 5], c.negative ? F : 0u);  // sign word above
    }
}

TEST(DigitsArray, NegativeTopWordGetsItsSignWordStored) {
    // With one word there is no room for a sign word, so ResetDataUsed has to enlarge the storage
    // from one word to two.
    DigitsArray d(0);
    d.Set(0, 0x80000000u);
    d.ResetDataUsed();
    EXPECT_EQ(d.DataUsed(), 2);
    EXPECT_EQ(d.Count(), 2);
    EXPECT_EQ(BigInteger(d), -Pow2(31));
}

TEST(DigitsArray, StorageShapes) {
    const DigitsArray fresh(3, 2);
    EXPECT_EQ(fresh.Count(), 4);
    EXPECT_EQ(fresh.DataUsed(), 2);
    EXPECT_EQ(fresh[1], 0u);
    EXPECT_TRUE(DigitsArray(3, 1).IsZero());
    EXPECT_TRUE(DigitsArray(2).IsZero());  // used count 0

    // Building from words adds a spare zero word on top. That keeps FFFFFFFF positive: without it
    // the set top bit would be read as a sign.
    const std::uint32_t words[] = {0xFFFFFFFFu};
    const DigitsArray fromWords{std::span<const std::uint32_t>(words)};
    EXPECT_EQ(fromWords.Count(), 2);
    EXPECT_EQ(fromWords.DataUsed(), 1);
    EXPECT_FALSE(fromWords.IsNegative());
    EXPECT_EQ(BigInteger(fromWords), Pow2(32) - 1);

    DigitsArray copy(fromWords);
    EXPECT_EQ(copy.DataUsed(), 1);
    EXPECT_EQ(copy[0], 0xFFFFFFFFu);

    std::uint32_t out[3] = {7, 7, 7};
    // The 1 is the offset in the target and the 2 a word count, so out[0] stays untouched and the
    // spare zero word is copied too.
    copy.CopyTo(out, 1, 2);
    EXPECT_EQ(out[0], 7u);
    EXPECT_EQ(out[1], 0xFFFFFFFFu);
    EXPECT_EQ(out[2], 0u);
    const std::uint32_t in[] = {1, 2, 3};
    // The offset in the source comes first, then the one in the array: words 2 and 3 of the input
    // land at indexes 0 and 1.
    copy.CopyFrom(in, 1, 0, 2);
    EXPECT_EQ(copy[0], 2u);

    EXPECT_THROW(copy.CopyTo(out, 2, 2), std::out_of_range);
    EXPECT_THROW(copy.CopyFrom(in, 2, 0, 2), std::out_of_range);
    EXPECT_THROW(copy.Set(2, 1), std::out_of_range);
    EXPECT_THROW(copy.SetDataUsed(3), std::out_of_range);
    EXPECT_THROW(DigitsArray(-1), std::out_of_range);
}

// The shifts work on raw words in place, fill with zeros and return the used count, which is at
// least 1 even when the result is zero. A shift by 33 moves one whole word and one bit, turning
// {1, 0} into {0, 2}.
TEST(DigitsArray, LogicalShifts) {
    std::uint32_t words[] = {1, 0};
    EXPECT_EQ(DigitsArray::ShiftLeft(words, 33), 2);
    EXPECT_EQ(words[0], 0u);
    EXPECT_EQ(words[1], 2u);
    EXPECT_EQ(DigitsArray::ShiftRight(words, 33), 1);
    EXPECT_EQ(words[0], 1u);
    EXPECT_EQ(words[1], 0u);
    EXPECT_EQ(DigitsArray::ShiftRight(words, 1), 1);
    EXPECT_EQ(words[0], 0u);

    std::uint32_t full[] = {0, 0x80000000u};
    // The fixed-size shift would lose the top bit, so it must fail before it changes a word.
    EXPECT_THROW(DigitsArray::ShiftLeft(full, 1), std::overflow_error);
    EXPECT_EQ(full[1], 0x80000000u);  // untouched

    DigitsArray d = ArrayOf({0x80000000u, 0});
    // This form grows the storage instead of failing. 2^31 shifted by 40 is 2^71, which is bit 7
    // of word 2, hence 0x80.
    EXPECT_EQ(d.ShiftLeftWithoutOverflow(40), 3);  // 2^71
    EXPECT_EQ(d.Count(), 3);
    EXPECT_EQ(d[0], 0u);
    EXPECT_EQ(d[1], 0u);
    EXPECT_EQ(d[2], 0x80u);
    EXPECT_EQ(d.ShiftRight(71), 1);
    EXPECT_EQ(d[0], 1u);
}

// ---- Differential test against GMP -----------------------------------------

class BigIntegerAgainstGmp : public ::testing::Test {
protected:
    // The GMP state must be initialised before seeding and cleared in the destructor. GoogleTest
    // builds a new fixture for each test, so both generators start again from their seeds and a
    // test's numbers do not depend on which tests ran before.
    BigIntegerAgainstGmp() {
        gmp_randinit_mt(m_state);
        gmp_randseed_ui(m_state, 20240611);
    }
    ~BigIntegerAgainstGmp() override { gmp_randclear(m_state); }

    // 1 to maxDigits decimal digits, spread evenly over the digit counts'
    // logarithm; half are long runs of ones and zeros, which find carry and
    // quotient-estimate faults; half are negative.
    mpz_class Random(int maxDigits = 1000) {
        // The exponent is drawn evenly, not the digit count: with a limit of 1000, about half the
        // numbers stay below 32 digits, so short operands are well covered.
        const double digits = std::exp(std::uniform_real_distribution<double>(0, std::log(maxDigits))(m_rng));
        // 3.3219281 is the base-2 logarithm of 10. 1000 digits give 3322 bits after rounding up,
        // and one more is added.
        const auto bits = static_cast<mp_bitcnt_t>(std::ceil(digits * 3.3219281)) + 1;
        mpz_class x;
        if (m_rng() % 2)
            mpz_rrandomb(x.get_mpz_t(), m_state, bits);
        else
            mpz_urandomb(x.get_mpz_t(), m_state, bits);
        if (m_rng() % 2) x = -x;
        return x;
    }

    static BigInteger Of(const mpz_class& x) { return BigInteger(x.get_str()); }

    // Checks the value first, through text, then the form, by parsing that text again. The result
    // type lets ASSERT_TRUE print which of the two failed, followed by the operands.
    static ::testing::AssertionResult Same(const BigInteger& got, const mpz_class& want) {
        const std::string text = got.ToString();
        if (text != want.get_str()) return ::testing::AssertionFailure() << "got " << text << ", want " << want;
        // Equality compares the stored words: a result outside normal form differs.
        if (got != BigInteger(text)) return ::testing::AssertionFailure() << "not in normal form: " << got.ToHexString();
        return ::testing::AssertionSuccess();
    }

    std::mt19937_64 m_rng{20240611};
    gmp_randstate_t m_state;
};

constexpr int kCases = 300;

// ASSERT stops at the first bad pair, so one fault does not print hundreds of long numbers.
TEST_F(BigIntegerAgainstGmp, AddSubtractMultiply) {
    for (int i = 0; i < kCases; ++i) {
        const mpz_class a = Random(), b = Random();
        const BigInteger A = Of(a), B = Of(b);
        ASSERT_TRUE(Same(A + B, a + b)) << a << " + " << b;
        ASSERT_TRUE(Same(A - B, a - b)) << a << " - " << b;
        ASSERT_TRUE(Same(A * B, a * b)) << a << " * " << b;
        ASSERT_TRUE(Same(-A, -a)) << "-" << a;
    }
}

TEST_F(BigIntegerAgainstGmp, DivideAndModulus) {
    for (int i = 0; i < kCases; ++i) {
        const mpz_class a = Random();
        // Mostly divisors no longer than the dividend, so that the long
        // division does real work.
        const int maxDigits = i % 4 == 0 ? 1000 : static_cast<int>(std::max<std::size_t>(2, a.get_str().size()));
        mpz_class b = Random(maxDigits);
        // The generator can return zero, and GMP cannot divide by it either.
        if (b == 0) b = 7;
        const BigInteger A = Of(a), B = Of(b);
        mpz_class q, r;
        // Of GMP's division families this one truncates toward zero and gives the remainder the
        // dividend's sign, as BigInteger does. The floor family would disagree whenever the signs
        // differ and the division is not exact.
        mpz_tdiv_qr(q.get_mpz_t(), r.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
        ASSERT_TRUE(Same(A / B, q)) << a << " / " << b;
        ASSERT_TRUE(Same(A % B, r)) << a << " % " << b;
    }
}

// In the first pair the dividend is (2^32 - 1) * 2^95 and the divisor 2^95 + 1. The top words
// suggest a quotient of 2^32 - 1, and the divisor's second word is 0, so the correction sees
// nothing wrong. The full product is too large by 2^32 - 1, and the true quotient is 2^32 - 2.
TEST_F(BigIntegerAgainstGmp, DivisionThatAddsTheDivisorBack) {
    // Quotient estimates that are still one too large after the two-word
    // correction, for 32-bit words and for 64-bit limbs.
    const char* cases[][2] = {
        {"7FFFFFFF800000000000000000000000", "800000000000000000000001"},
        {"800000000000000000000003", "200000000000000000000001"},
        {"FFFFFFFFFFFFFFFF0000000000000000", "FFFFFFFF0000000000000001"},
        // The same over 64-bit limbs.
        {"800000000000000000000000000000000000000000000003", "200000000000000000000000000000000000000000000001"},
        {"C000000000000000FFFFFFFFFFFFFFFF8000000000000000FFFFFFFFFFFFFFFE",
         "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"},
        {"8000000000000001C00000000000000000000000000000000000000000000001C000000000000000",
         "C00000000000000000000000000000008000000000000001"},
    };
    for (const auto& [u, v] : cases) {
        // Bit 0 negates the dividend and bit 1 the divisor, so each pair runs in its four sign
        // combinations.
        for (int signs = 0; signs < 4; ++signs) {
            mpz_class a(u, 16), b(v, 16);
            if (signs & 1) a = -a;
            if (signs & 2) b = -b;
            mpz_class q, r;
            mpz_tdiv_qr(q.get_mpz_t(), r.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
            ASSERT_TRUE(Same(Of(a) / Of(b), q)) << a << " / " << b;
            ASSERT_TRUE(Same(Of(a) % Of(b), r)) << a << " % " << b;
        }
    }
}

TEST_F(BigIntegerAgainstGmp, ShiftsAndBitwise) {
    for (int i = 0; i < kCases; ++i) {
        const mpz_class a = Random(), b = Random();
        const BigInteger A = Of(a), B = Of(b);
        // Counts run from -5 to 294, which covers the counts that change nothing as well as shifts
        // over several words.
        const int n = static_cast<int>(m_rng() % 300) - 5;
        // Both expectations start as a and stay so for a count of 0 or less. GMP takes unsigned
        // counts, so a negative one must not reach it.
        mpz_class left = a, right = a;
        if (n > 0) {
            mpz_mul_2exp(left.get_mpz_t(), a.get_mpz_t(), static_cast<mp_bitcnt_t>(n));
            // The floor version rounds toward minus infinity, as the right shift of BigInteger
            // does; the truncating one would differ for negative values.
            mpz_fdiv_q_2exp(right.get_mpz_t(), a.get_mpz_t(), static_cast<mp_bitcnt_t>(n));
        }
        ASSERT_TRUE(Same(A << n, left)) << a << " << " << n;
        ASSERT_TRUE(Same(A >> n, right)) << a << " >> " << n;
        ASSERT_TRUE(Same(A & B, a & b)) << a << " & " << b;
        ASSERT_TRUE(Same(A | B, a | b)) << a << " | " << b;
        ASSERT_TRUE(Same(A ^ B, a ^ b)) << a << " ^ " << b;
        ASSERT_TRUE(Same(~A, ~a)) << "~" << a;
    }
}

TEST_F(BigIntegerAgainstGmp, TextRoundTrips) {
    for (int i = 0; i < kCases; ++i) {
        const mpz_class a = Random();
        const std::string text = a.get_str();
        const BigInteger value(text);
        ASSERT_EQ(value.ToString(), text);

        // The byte constructor builds the same words by another road.
        const mpz_class magnitude = abs(a);
        // Rounds the bit count up to whole bytes. For zero, GMP reports one digit, so the buffer
        // gets one byte while the export writes none; the resize then leaves an empty array, which
        // reads as zero.
        std::vector<std::uint8_t> bytes((mpz_sizeinbase(magnitude.get_mpz_t(), 2) + 7) / 8);
        std::size_t count = 0;
        // The arguments ask for the most significant byte first, in units of one byte with no
        // unused bits, which is the order the byte constructor reads.
        mpz_export(bytes.data(), &count, 1, 1, 1, 0, magnitude.get_mpz_t());
        bytes.resize(count);
        const BigInteger fromBytes(bytes);
        // The bytes carry just the magnitude, so the sign is put back before comparing.
        ASSERT_EQ(a < 0 ? -fromBytes : fromBytes, value) << text;

        ASSERT_EQ(value.ToString(16), a.get_str(16));
        ASSERT_EQ(value.ToString(36), a.get_str(36));
        ASSERT_EQ(BigInteger(a.get_str(-16), 16), value);  // upper-case digits
        ASSERT_EQ(BigInteger(a.get_str(7), 7), value);
        // For a negative value ToHexString shows two's complement words, while GMP prints a sign
        // and the magnitude, so the two texts agree only from zero up.
        if (a >= 0) {
            ASSERT_EQ(value.ToHexString(), a.get_str(-16));
        }
    }
}

}  // namespace
