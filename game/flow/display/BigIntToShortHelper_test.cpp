/*
 * Checks the short texts in two independent ways: a table of hand-written edge cases, and a second
 * implementation on GMP compared over unit edges and random amounts up to 10^330. The table runs
 * both under the default locale and under one with a decimal comma. The remaining tests cover the
 * neighbouring StringHelper, whose money format treats a unit's threshold differently, and whose
 * bonus format draws from a shared random generator.
 */
#include "game/flow/display/BigIntToShortHelper.h"

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/flow/display/StringHelper.h"
#include "framework/data/i18n/TDLanguage.h"
#include "framework/core/math/RandomHelper.h"
#include "framework/data/testing/TableTestSupport.h"
#include "platform/testing/TestLocale.h"

namespace Tambro::Game {
namespace {

using Ostra::BigInteger;
using Style = BigIntToShortHelper::ShortType;

// Builds the power as text, a 1 followed by n zeros, since most of these values fit no built-in
// integer; n must not be negative.
BigInteger Pow10(int n) { return BigInteger("1" + std::string(static_cast<size_t>(n), '0')); }

struct ShortCase {
    const char* what;
    BigInteger amount;
    std::string separator;
    Style style;
    std::string text;
};

// Most rows sit at a threshold or just above it, because the strict comparison decides the unit
// there. Amounts too large for an int literal are built from strings or powers. The last rows vary
// the separator and the style, whose effect differs between K, the units M to T, and the letter
// pairs.
std::vector<ShortCase> ShortCases() {
    return {
        {"below the first unit", 999, "", Style::ShortLine, "999"},
        {"the threshold itself is not above it", 1000, "", Style::ShortLine, "1000"},
        {"just above", 1001, "", Style::ShortLine, "1.00K"},
        {"two decimals", 1234, "", Style::ShortLine, "1.23K"},
        {"cut, not rounded", 1999, "", Style::ShortLine, "1.99K"},
        {"one million stays in K", 1000000, "", Style::ShortLine, "1000.00K"},
        {"two million minus one", 1999999, "", Style::ShortLine, "1.99M"},
        {"a zero decimal keeps its place", 12045678, "", Style::ShortLine, "12.04M"},
        {"billions", BigInteger("45600000001"), "", Style::ShortLine, "45.60B"},
        {"trillions", Pow10(13) + BigInteger(5), "", Style::ShortLine, "10.00T"},
        {"the first two-letter unit", Pow10(15) + BigInteger(1), "", Style::ShortLine, "1.00aa"},
        {"the last doubled lower-case", Pow10(90) * BigInteger(7) , "", Style::ShortLine, "7.00zz"},
        {"lower then upper", Pow10(93) + BigInteger(1), "", Style::ShortLine, "1.00aA"},
        {"its last", Pow10(168) * BigInteger(2), "", Style::ShortLine, "2.00zZ"},
        {"upper then lower", Pow10(171) + BigInteger(1), "", Style::ShortLine, "1.00Aa"},
        {"its last", Pow10(246) * BigInteger(3), "", Style::ShortLine, "3.00Zz"},
        {"doubled upper-case", Pow10(249) + BigInteger(1), "", Style::ShortLine, "1.00AA"},
        {"the last unit", Pow10(324) + BigInteger(1), "", Style::ShortLine, "1.00ZZ"},
        {"nothing above the last unit", Pow10(330), "", Style::ShortLine, "1000000.00ZZ"},
        {"zero", 0, "", Style::ShortLine, "0"},
        {"a negative amount is plain", BigInteger("-123456789"), "", Style::ShortLine, "-123456789"},
        {"ShortLine puts the separator before two letters only", Pow10(15) + BigInteger(1), " ", Style::ShortLine,
         "1.00 aa"},
        {"ShortLine keeps K and M tight", 2500000, " ", Style::ShortLine, "2.50M"},
        {"LongLine names millions", 2500000, " ", Style::LongLine, "2.50 Million"},
        {"LongLine names billions", BigInteger("3000000001"), " ", Style::LongLine, "3.00 Billion"},
        {"LongLine names trillions", Pow10(12) + BigInteger(1), "", Style::LongLine, "1.00Trillion"},
        {"LongLine separates K", 1234, " ", Style::LongLine, "1.23 K"},
        {"LongLine drops the decimals of two letters", Pow10(15) + BigInteger(1), " ", Style::LongLine, "1 aa"},
        {"NoFloat keeps two decimals up to T", 2500000, " ", Style::NoFloat, "2.50M"},
        {"NoFloat separates K", 1234, " ", Style::NoFloat, "1.23 K"},
        {"NoFloat drops the decimals of two letters", Pow10(16) * BigInteger(45), " ", Style::NoFloat, "450 aa"},
    };
}

// Kept apart from the tests so that the same expectations can run under different locales.
void ExpectShortTexts() {
    for (const ShortCase& c : ShortCases())
        EXPECT_EQ(BigIntToShortHelper::BigToShortString(c.amount, c.separator, c.style), c.text) << c.what;
    struct FloatCase {
        BigInteger amount;
        float value;
    };
    // The floats are compared exactly, so each text has to parse to the same float as the literal.
    // The -42 case shows that the sign survives the removal of letters.
    for (const FloatCase& c : {FloatCase{1234, 1.23f}, FloatCase{999, 999.0f}, FloatCase{1000000, 1000.0f},
                               FloatCase{Pow10(15) + BigInteger(1), 1.0f}, FloatCase{Pow10(330), 1000000.0f},
                               FloatCase{-42, -42.0f}})
        EXPECT_EQ(BigIntToShortHelper::BigToShortFloat(c.amount), c.value) << c.amount.ToString();
}

TEST(BigIntToShortHelperTest, EdgeValues) { ExpectShortTexts(); }

TEST(BigIntToShortHelperTest, EdgeValuesUnderACommaDecimalLocale) {
    const std::string german = Hostrun::TestSupport::GermanLocale();
    if (german.empty()) GTEST_SKIP() << "no German locale here";
    Hostrun::TestSupport::ScopedLocale scoped(german);
    // Confirms that the comma is really in force; otherwise the run below would only repeat the
    // plain test.
    ASSERT_EQ(std::string(localeconv()->decimal_point), ",");
    ExpectShortTexts();
}

TEST(BigIntToShortHelperTest, BuildingStepsAlone) {
    // The remainder 50 of 1050 / 1000 has to appear as "05", not "5".
    EXPECT_EQ(BigIntToShortHelper::GetString(1050, 1000, "K", "_"), "1.05_K");
    // The quotient is cut: 7999 / 1000 gives 7.
    EXPECT_EQ(BigIntToShortHelper::GetStringNofloat(7999, 1000, "aa", ""), "7aa");
}

// The symbol of unit n (10^(3n)), spelled out independently of the helper.
std::string Symbol(int n) {
    static const char* const first[] = {"K", "M", "B", "T"};
    // Counts units from 1, while the helper's table counts from 0, so the letter pairs begin at n
    // = 5.
    if (n <= 4) return first[n - 1];
    // For n = 31 the index is 0 and the group 1, which gives "aA", the unit of 10^93.
    const int i = (n - 5) % 26, group = (n - 5) / 26;
    const char lower = static_cast<char>('a' + i), upper = static_cast<char>('A' + i);
    switch (group) {
        case 0: return {lower, lower};
        case 1: return {lower, upper};
        case 2: return {upper, lower};
        default: return {upper, upper};
    }
}

// What the short text must be, computed with GMP.
std::string Expected(const mpz_class& x) {
    for (int n = 108; n >= 1; --n) {
        mpz_class unit;
        mpz_ui_pow_ui(unit.get_mpz_t(), 10, static_cast<unsigned long>(3 * n));
        // Strict like the helper's comparison, so an amount equal to a unit is written in the next
        // smaller one.
        if (!(unit < x)) continue;
        const mpz_class q = x / unit;
        // The remainder is measured in hundredths of the unit, which gives 0 to 99: for 1050 it is
        // 50 / 10 = 5.
        const mpz_class d = (x % unit) / (unit / 100);
        const unsigned long dd = d.get_ui();
        // Writing the tens and ones separately keeps a leading zero, so 5 becomes "05".
        return q.get_str() + "." + std::to_string(dd / 10) + std::to_string(dd % 10) + Symbol(n);
    }
    return x.get_str();
}

TEST(BigIntToShortHelperTest, AgreesWithGmpFromThousandsTo10To330) {
    gmp_randclass random(gmp_randinit_mt);
    // A fixed seed gives the same amounts on every run, so a failure can be repeated.
    random.seed(20240521);
    std::vector<mpz_class> amounts;
    // Every unit's edges, then random amounts of every length.
    for (int n = 1; n <= 110; ++n) {
        mpz_class unit;
        mpz_ui_pow_ui(unit.get_mpz_t(), 10, static_cast<unsigned long>(3 * n));
        if (n * 3 > 330) break;
        // These three values straddle the strict comparison: 999999 and 1000000 are still in K,
        // and 1000001 is the first in M.
        for (int delta : {-1, 0, 1}) amounts.push_back(unit + delta);
    }
    for (int i = 0; i < 1000; ++i) {
        // The range gives 0 to 326, so adding 4 gives every length the same chance. Drawing plain
        // values below 10^330 would almost never produce short ones.
        const unsigned long digits = 4 + mpz_class(random.get_z_range(327)).get_ui();  // 4 to 330 digits
        mpz_class low, span;
        mpz_ui_pow_ui(low.get_mpz_t(), 10, digits - 1);
        // From low up to, but not including, low + 9 * low lie exactly the numbers of this length:
        // for 4 digits, 1000 to 9999.
        span = low * 9;
        amounts.push_back(low + random.get_z_range(span));
    }
    mpz_class top;
    mpz_ui_pow_ui(top.get_mpz_t(), 10, 330);
    amounts.push_back(top);
    for (const mpz_class& x : amounts) {
        // Decimal text carries the value from GMP's type to the game's, and also names the amount
        // when the check fails.
        const std::string digits = x.get_str();
        ASSERT_EQ(BigIntToShortHelper::BigToShortString(BigInteger(digits)), Expected(x)) << digits;
    }
}

TEST(StringHelperTest, MoneyTakesAUnitItReaches) {
    struct Case {
        BigInteger amount;
        std::string text;
    };
    // Here 1000 already reads "1.00K", where BigToShortString leaves it plain. 10^81 still reads
    // in A, the unit shown for 10^78.
    const Case cases[] = {{999, "999"},          {1000, "1.00K"},        {1999, "1.99K"},
                          {Pow10(15), "1.00Q"},   {Pow10(78), "1.00A"},    {Pow10(81), "1000.00A"},
                          {Pow10(33) * BigInteger(25), "25.00N"}, {-5000, "-5000"}};
    for (const Case& c : cases) EXPECT_EQ(StringHelper::FormatBigMoney(c.amount), c.text) << c.amount.ToString();
}

TEST(StringHelperTest, BonusDrawsItsDigitFromTheSharedGenerator) {
    // Fixes the shared generator's state, so the 200 draws below are the same on every run.
    Ostra::RandomHelper::seed = 11;
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        // The test draws first to learn the digit, then puts the seed back so that the helper
        // makes the same draw.
        const int32_t seed = Ostra::RandomHelper::seed;
        const int32_t digit = Ostra::RandomHelper::Range(1, 9);
        Ostra::RandomHelper::seed = seed;
        const std::string text = StringHelper::FormatBigBonus(2500);
        // The decimal is the drawn digit, not the amount's own: 2500 need not read "2.5K".
        EXPECT_EQ(text, "2." + std::to_string(digit) + "K");
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 8u) << "digits 1 to 8";
    // An amount below the first unit stays plain and gets no drawn digit.
    EXPECT_EQ(StringHelper::FormatBigBonus(12), "12");
}

TEST(StringHelperTest, TextUtilities) {
    EXPECT_EQ(StringHelper::TurnLine("~"), "\n");
    EXPECT_EQ(StringHelper::TurnLine("a~b~"), "a\nb\n");
    EXPECT_EQ(StringHelper::TurnLine(""), "");
    // Three heading rows come before the one data row, whose text holds the mark that is to become
    // a line break.
    Ostra::TDLanguageTable::Parse(Ostra::Testing::Bytes("k\tt\nstring\tstring\nId\tText\nhello\tone~two\n"));
    EXPECT_EQ(StringHelper::TurnLineFromLanguageTable("hello"), "one\ntwo");
    EXPECT_EQ(StringHelper::TurnLineFromLanguageTable(""), "");
    // The table is static, so it is parsed again without data once this test is done with its
    // entry.
    Ostra::TDLanguageTable::Parse(std::nullopt);

    const StringHelper helper;
    // Empty pieces are dropped. A lone separator therefore gives an empty list, which differs from
    // empty input, where there is no list at all.
    EXPECT_EQ(helper.GetStringArror("a||b|"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(helper.GetStringArror("|"), std::vector<std::string>{});
    EXPECT_EQ(helper.GetStringArror(""), std::nullopt);
}

}  // namespace
}  // namespace Tambro::Game
