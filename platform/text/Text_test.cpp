/*
 * Checks formatting, number printing, parsing, rounding and UTF-8 helpers against literal expected
 * texts and values. Single-argument formatting is table-driven: a row boxes its value, the fixture
 * hands it to one shared test body, and that body compares the printed text. Parsing tests start
 * from an output value that no failing row expects, so a failed call that forgets to clear its
 * output is noticed. Two tests change locale state, gather results while it is changed and assert
 * only afterwards. The last test has no table: it builds pseudo-random texts and compares the
 * UTF-8 check with the decoder and a plain count.
 */
#include "platform/text/Text.h"

#include "platform/testing/TestLocale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <limits>
#include <locale>
#include <random>
#include <string>
#include <vector>

#include <locale.h>

namespace Hostrun::Text {

// Kept by value in a box; prints as its type name.
struct TextTestStat {
    // Does not reach the printed text: a box of TextTestStat{3} prints "TextTestStat" without the
    // 3.
    int hp;
};

namespace {

// One row of the tables below. The two texts are plain pointers, which is enough because the rows
// point at string literals that live as long as the program.
struct FormatCase {
    const char* format;
    // Keeps the type written in the row, and the type changes the result: -1 as int prints
    // "ffffffff" with x, while int64_t{-1} prints sixteen digits with X. Rows box directly and so
    // bypass detail::BoxArg; unsigned and narrow integers are covered by the variadic test further
    // down.
    Boxed arg;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FormatCase. Without it a failing row would be shown as raw bytes.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << '"' << c.format << "\" of " << c.arg.ToString(); }

class FormatOneArg : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatOneArg, Prints) {
    const FormatCase& c = GetParam();
    // An array of boxes converts to the span, which the FormatArg concept excludes, so the call
    // takes the non-template Format and the row's box is used as it is.
    Boxed args[] = {c.arg};
    EXPECT_EQ(Format(c.format, args), c.expected);
}

// The number after X or D is a minimum of digits, not a width: X4 of 0x12345 keeps all five, and
// the sign is not counted, so D2 of -5 is "-05". E writes at least three exponent digits, G two.
// In patterns a trailing ',' divides by 1000 (12345 gives 12), '#' prints nothing for zero, and a
// second section replaces the minus sign, so -7 becomes "(7)".
INSTANTIATE_TEST_SUITE_P(Integers, FormatOneArg, ::testing::Values(
    FormatCase{"{0:X8}", 255, "000000FF"},
    FormatCase{"{0:X2}", 10, "0A"},
    FormatCase{"{0:X}", 0, "0"},
    FormatCase{"{0:x}", -1, "ffffffff"},
    FormatCase{"{0:X}", int64_t{-1}, "FFFFFFFFFFFFFFFF"},
    FormatCase{"{0:X4}", 0x12345, "12345"},
    FormatCase{"{0:D2}", -5, "-05"},
    FormatCase{"{0:D2}", 7, "07"},
    FormatCase{"{0:D1}", 123, "123"},
    FormatCase{"{0:D}", std::numeric_limits<int64_t>::min(), "-9223372036854775808"},
    FormatCase{"{0}", std::numeric_limits<int32_t>::min(), "-2147483648"},
    FormatCase{"{0:N0}", 1234567, "1,234,567"},
    FormatCase{"{0:N0}", 999, "999"},
    FormatCase{"{0:N0}", -1000, "-1,000"},
    FormatCase{"{0:N}", 1234, "1,234.00"},
    FormatCase{"{0:F2}", 5, "5.00"},
    FormatCase{"{0:F}", -3, "-3.00"},
    FormatCase{"{0:E2}", 12345, "1.23E+004"},
    FormatCase{"{0:G3}", 123456, "1.23E+05"},
    FormatCase{"{0:G}", 1000, "1000"},
    FormatCase{"{0:R}", 1000, "1000"},
    FormatCase{"{0:P0}", 12, "1,200 %"},
    FormatCase{"{0:00}", 5, "05"},
    FormatCase{"{0:00}", 123, "123"},
    FormatCase{"{0:00}", -5, "-05"},
    FormatCase{"{0:#,##0}", 1234567, "1,234,567"},
    FormatCase{"{0:#,##0}", 0, "0"},
    FormatCase{"{0:#}", 0, ""},
    FormatCase{"{0:0,}", 12345, "12"},
    FormatCase{"{0:'#'0}", 5, "#5"},
    FormatCase{"{0:\\#0}", 5, "#5"},
    FormatCase{"{0:0;(0);zero}", -7, "(7)"},
    FormatCase{"{0:0;(0);zero}", 0, "zero"}));

// The same number can round differently by specifier. 1.005 is stored slightly below its decimal
// text, so F2 gives "1.00"; the pattern 0.00 first cuts it to 15 digits, which makes it exactly
// 1.005, and then rounds up to "1.01". Rounding comes before grouping: 999.96 with N1 carries to
// 1000.0 and only then gets its comma.
INSTANTIATE_TEST_SUITE_P(Floating, FormatOneArg, ::testing::Values(
    // F and N round the exact binary value half away from zero.
    FormatCase{"{0:F2}", 0.125, "0.13"},
    FormatCase{"{0:F2}", -0.125, "-0.13"},
    FormatCase{"{0:F0}", 2.5, "3"},
    FormatCase{"{0:F0}", 0.5, "1"},
    FormatCase{"{0:F1}", 1.25, "1.3"},
    FormatCase{"{0:F2}", 1.005, "1.00"},  // 1.00499999999999989...
    FormatCase{"{0:F2}", 2.675, "2.67"},
    FormatCase{"{0:F}", 3.14159, "3.14"},
    FormatCase{"{0:F2}", 0.99f, "0.99"},
    FormatCase{"{0:F3}", 1e-10, "0.000"},
    FormatCase{"{0:F2}", -0.001, "-0.00"},
    FormatCase{"{0:F0}", 1e23, "99999999999999991611392"},
    FormatCase{"{0:F2}", 9.999, "10.00"},
    FormatCase{"{0:N2}", -1234.5, "-1,234.50"},
    FormatCase{"{0:N0}", 1234567.0, "1,234,567"},
    FormatCase{"{0:N1}", 999.96, "1,000.0"},
    FormatCase{"{0:E}", 1234.5, "1.234500E+003"},
    FormatCase{"{0:e2}", 0.000123, "1.23e-004"},
    FormatCase{"{0:E0}", 5.0, "5E+000"},
    FormatCase{"{0:G3}", 0.0001234, "0.000123"},
    FormatCase{"{0:G2}", 12345.0, "1.2E+04"},
    FormatCase{"{0:G}", 1e20, "1E+20"},
    FormatCase{"{0:R}", 0.1, "0.1"},
    FormatCase{"{0:P}", 0.125, "12.50 %"},
    FormatCase{"{0:P1}", -0.5, "-50.0 %"},
    // Digit patterns first keep 15 digits (float: 7), then round.
    FormatCase{"{0:0.00}", 1.005, "1.01"},
    FormatCase{"{0:0.00}", 1.5, "1.50"},
    FormatCase{"{0:0.00}", 0.125, "0.13"},
    FormatCase{"{0:0.00}", 0.99f, "0.99"},
    FormatCase{"{0:0.00}", -0.001, "-0.00"},
    FormatCase{"{0:0.##}", 1.5, "1.5"},
    FormatCase{"{0:0.##}", 2.0, "2"},
    FormatCase{"{0:00}", 7.0, "07"},
    FormatCase{"{0:00}", 59.6, "60"},
    FormatCase{"{0:#,##0.00}", 1234567.891, "1,234,567.89"},
    FormatCase{"{0:0%}", 0.25, "25%"},
    FormatCase{"{0:0.0;(0.0)}", -1.25, "(1.3)"},
    FormatCase{"{0:F2}", std::numeric_limits<double>::quiet_NaN(), "NaN"},
    FormatCase{"{0:N0}", -std::numeric_limits<float>::infinity(), "-Infinity"}));

// Width is neither bytes nor characters: the two-byte character is one unit and gets two spaces in
// a width of 3, the four-byte one is two units and gets one. Text that is too long is not cut.
// Braces are read from the left, so "{{{0}}}" is a literal brace, the item, and a literal brace.
INSTANTIATE_TEST_SUITE_P(OtherValues, FormatOneArg, ::testing::Values(
    FormatCase{"[{0}]", Boxed(), "[]"},
    FormatCase{"{0}", true, "True"},
    FormatCase{"{0:D2}", false, "False"},
    FormatCase{"{0:X8}", "abc", "abc"},
    FormatCase{"{0:0.00}", "1.5", "1.5"},
    // Alignment pads to the width in UTF-16 units.
    FormatCase{"[{0,5}]", 42, "[   42]"},
    FormatCase{"[{0,-5}]", 42, "[42   ]"},
    FormatCase{"[{0 , -5 }]", 42, "[42   ]"},
    FormatCase{"[{0,5:F1}]", 1.25, "[  1.3]"},
    FormatCase{"[{0,2}]", "abc", "[abc]"},
    FormatCase{"[{0,3}]", "\xC3\xA9", "[  \xC3\xA9]"},
    FormatCase{"[{0,3}]", "\xF0\x9F\x98\x80", "[ \xF0\x9F\x98\x80]"},
    FormatCase{"{{x}}", 1, "{x}"},
    FormatCase{"{{{0}}}", 1, "{1}"},
    FormatCase{"}}{{", 1, "}{"}));

// Goes through the variadic overload, so these arguments pass through detail::BoxArg before they
// are formatted.
TEST(Format, UsesArgumentsByIndexAndBoxesThemSelf) {
    EXPECT_EQ(Format("{0}{1}{0}", "a", 1), "a1a");
    // The uint8_t is boxed as int32_t and the uint32_t as int64_t, so the second stays positive
    // and prints eight digits, not sixteen.
    EXPECT_EQ(Format("{0:X2}{1:X2}", uint8_t{0xAB}, uint32_t{0xFFFFFFFF}), "ABFFFFFFFF");
    // This value is above INT64_MAX, so it travels as decimal text; a numeric specifier would have
    // no effect on it.
    EXPECT_EQ(Format("{0}", uint64_t{18446744073709551615u}), "18446744073709551615");
    EXPECT_EQ(Format("{0}:{1}", 'x', 0.5f), "x:0.5");
    // With no arguments the text is still parsed as a format, so literal braces must be doubled
    // here too.
    EXPECT_EQ(Format("no items {{}}"), "no items {}");
    EXPECT_EQ(Format("{0}:{1:D2}:{2:D2}", 1, 2, 3), "1:02:03");
}

// Turns "does this call compile" into a bool. As a template, a type that FormatArg refuses makes
// it false instead of stopping the build.
template <class T>
concept Formattable = requires(const T& t) { Format("{0}", t); };
// The two pointer types pass for different reasons: const char* converts to a string_view, and
// Object* points to Object or a class derived from it.
static_assert(Formattable<int> && Formattable<const char*> && Formattable<std::string> && Formattable<Object*>);
static_assert(!Formattable<int*> && !Formattable<const void*>, "a stray pointer must not print as a bool");

// Each entry must throw on its own. White space is refused before the index ("{ 0}") although the
// alignment rows above accept it after the index. "x{0}}" fails because the item ends at the first
// closing brace and leaves a lone one.
TEST(Format, BadFormatsThrow) {
    const char* bad[] = {
        "{1}",       // one argument only
        "{",         "}",       "a}b",    "{0",     "{0:X",    "{a}",     "{ 0}",
        "{-1}",      "{0,}",    "{0,x}",  "{0,5",   "{0:{x}}", "{0 x}",   "x{0}}",
        "{0:Z}",     "{0:C}",   "{0:0E0}", "{0:F1000}",
    };
    // An integer, so the specifier entries fail for what they ask and not for the type: Z and C
    // are unknown, 0E0 is an exponent in a pattern, and F1000 has too large a precision.
    Boxed one[] = {5};
    for (const char* f : bad) EXPECT_THROW(Format(f, one), FormatError) << f;

    // D and X are valid specifiers that the integer above would accept; here the type of the value
    // alone makes them fail.
    Boxed floating[] = {1.5};
    EXPECT_THROW(Format("{0:D2}", floating), FormatError);
    EXPECT_THROW(Format("{0:X}", floating), FormatError);
}

TEST(Format, ObjectArgumentsPrintTheirNameWhileAlive) {
    Boxed::ObjectRef empty;
    // Created with new so that the test can end its life while a box still refers to it.
    auto* obj = new Object;
    obj->SetName("Hero");
    Boxed live(obj);
    EXPECT_EQ(Format("{0}|{1}", live, Boxed(empty)), "Hero|");
    // The box does not own the object, so deleting it here is correct and leaves the box behind.
    // ToString must then notice the death and answer "null" instead of reading the old name.
    delete obj;
    EXPECT_EQ(live.ToString(), "null");

    EXPECT_EQ(Boxed::Of(TextTestStat{3}).ToString(), "TextTestStat");
}

// The box keeps float and double apart, which decides how many digits are needed: 0.1f prints
// "0.1", but the same value widened to double needs "0.10000000149011612".
struct ShortestCase {
    Boxed value;
    const char* expected;
};

// Pairs of rows mark where the scientific form begins: 1e14 is plain and 1e15 is not, 0.0001 is
// plain and 0.00001 is not. 16777216.0f lies above the float limit of 10^7 yet stays plain,
// because it needs all eight digits, while 1e7f needs one and prints "1E+07".
TEST(ToString, ShortestRoundTripOfItsOwnType) {
    const ShortestCase cases[] = {
        {0.99f, "0.99"},
        {0.1f, "0.1"},
        {0.1, "0.1"},
        {static_cast<double>(0.1f), "0.10000000149011612"},
        {1e20, "1E+20"},
        {1e20f, "1E+20"},
        {1e-7, "1E-07"},
        {1e-7f, "1E-07"},
        {1e15, "1E+15"},
        {1e14, "100000000000000"},
        {1234567890123456.0, "1234567890123456"},
        {1e7f, "1E+07"},
        {1234567.0f, "1234567"},
        {16777216.0f, "16777216"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {1.5e-7, "1.5E-07"},
        {-0.0, "-0"},
        {-0.0f, "-0"},
        {0.0, "0"},
        {-60.0, "-60"},
        {1.0 / 3, "0.3333333333333333"},
        {std::numeric_limits<double>::max(), "1.7976931348623157E+308"},
        {std::numeric_limits<float>::max(), "3.4028235E+38"},
        {5e-324, "5E-324"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value.ToString(), c.expected) << c.expected;

    // From here the free functions are called directly, without a box. The braced types choose the
    // overload.
    EXPECT_EQ(ToString(0.99f), "0.99");
    EXPECT_EQ(ToString(-2.5), "-2.5");
    EXPECT_EQ(ToString(true), "True");
    EXPECT_EQ(ToString(false), "False");
    EXPECT_EQ(ToString(int32_t{-7}), "-7");
    EXPECT_EQ(ToString(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(ToString(std::numeric_limits<uint32_t>::max()), "4294967295");
    EXPECT_EQ(ToString(std::numeric_limits<uint64_t>::max()), "18446744073709551615");
}

TEST(ToString, ShortestTextReadsBackToTheSameBits) {
    // Includes the edges of the range: 5e-324 is the smallest positive double and
    // 2.2250738585072014e-308 the smallest normal one. Zero and NaN are left out, since == could
    // not prove equal bits for them.
    const double doubles[] = {0.1, 1.0 / 3, 2.0 / 3, 1e-300, 123456.789e100, 4.35, 5e-324, 2.2250738585072014e-308};
    for (double d : doubles) {
        double back = 0;
        ASSERT_TRUE(TryParseDouble(ToString(d), back)) << ToString(d);
        EXPECT_EQ(back, d) << ToString(d);
    }
    // 16777217 has no float of its own and becomes 16777216 before the test sees it; 1e-45f is the
    // smallest positive float.
    const float floats[] = {0.1f, 1.0f / 3, 0.99f, 1e-45f, 3.4028235e38f, 16777217.0f};
    for (float f : floats) {
        float back = 0;
        ASSERT_TRUE(TryParseFloat(ToString(f), back)) << ToString(f);
        EXPECT_EQ(back, f) << ToString(f);
    }
}

TEST(Parse, Integers) {
    // Rows with ok false carry value 0, because a failed parse must also clear its output; both
    // are checked for each row.
    struct Case {
        const char* text;
        bool ok;
        int64_t value;
    };
    // The negative limit is one further from zero than the positive one, so "-2147483648" passes
    // while "2147483648" fails. White space is accepted around the number but not between sign and
    // digits.
    const Case int32Cases[] = {
        {" 42 ", true, 42},          {"\t12\n", true, 12},       {"+7", true, 7},
        {"-0", true, 0},             {"007", true, 7},           {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483648LL},
        {"2147483648", false, 0},    {"-2147483649", false, 0},  {"99999999999", false, 0},
        {"4.5", false, 0},           {"1,000", false, 0},        {"0x10", false, 0},
        {"1e3", false, 0},           {"", false, 0},             {"  ", false, 0},
        {"-", false, 0},             {"+-1", false, 0},          {"- 5", false, 0},
        {"5-", false, 0},            {"4 2", false, 0},          {"\xD9\xA3", false, 0},
    };
    for (const auto& c : int32Cases) {
        // Starts at 99, which no row expects, so an output left untouched by the parser fails the
        // comparison.
        int32_t v = 99;
        EXPECT_EQ(TryParseInt32(c.text, v), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(v, c.value) << '"' << c.text << '"';
    }
    // The last row has more digits than INT64_MAX but the value 1: overflow is decided by the
    // value, not by the length of the text.
    const Case int64Cases[] = {
        {"99999999999", true, 99999999999LL},
        {"9223372036854775807", true, std::numeric_limits<int64_t>::max()},
        {"-9223372036854775808", true, std::numeric_limits<int64_t>::min()},
        {"9223372036854775808", false, 0},
        {"-9223372036854775809", false, 0},
        {"00000000000000000000001", true, 1},
    };
    for (const auto& c : int64Cases) {
        int64_t v = 99;
        EXPECT_EQ(TryParseInt64(c.text, v), c.ok) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }

    uint32_t u32 = 9;
    EXPECT_TRUE(TryParseUInt32(" 4294967295", u32));
    EXPECT_EQ(u32, 4294967295u);
    EXPECT_TRUE(TryParseUInt32("-0", u32));
    EXPECT_EQ(u32, 0u);
    EXPECT_FALSE(TryParseUInt32("4294967296", u32));
    // A negative text fails instead of wrapping round to 4294967295.
    EXPECT_FALSE(TryParseUInt32("-1", u32));
    uint64_t u64 = 9;
    EXPECT_TRUE(TryParseUInt64("18446744073709551615", u64));
    EXPECT_EQ(u64, std::numeric_limits<uint64_t>::max());
    EXPECT_FALSE(TryParseUInt64("18446744073709551616", u64));
    // The variable held the maximum from the successful parse before, so the zero comes from the
    // failed call.
    EXPECT_EQ(u64, 0u);
}

TEST(Parse, Floating) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    // Out of range is not a failure: "1e400" succeeds with infinity and "1e-400" with zero. In
    // "0e99999999999" the exponent is huge but the digits are zero, so the result is zero, not
    // infinity. The hexadecimal form and "inf", which strtod would take, are refused.
    const Case cases[] = {
        {"1.5", true, 1.5},         {" 1.5 ", true, 1.5},       {".5", true, 0.5},
        {"5.", true, 5},            {"1e3", true, 1000},        {"1E+3", true, 1000},
        {"2.5e-1", true, 0.25},     {"-2e2", true, -200},       {"+.5", true, 0.5},
        {"5.e3", true, 5000},       {"007.50", true, 7.5},      {"Infinity", true, inf},
        {"-infinity", true, -inf},  {"+INFINITY", true, inf},   {"1e400", true, inf},
        {"-1e400", true, -inf},     {"1e-400", true, 0},        {"0e99999999999", true, 0},
        {"1,5", false, 0},          {"1.5.1", false, 0},        {".", false, 0},
        {"e3", false, 0},           {"1e", false, 0},           {"1e+", false, 0},
        {"0x1p3", false, 0},        {"inf", false, 0},          {"1.5f", false, 0},
        {"", false, 0},             {"- 1", false, 0},          {"1 000", false, 0},
        {"1_0", false, 0},          {"--1", false, 0},
    };
    for (const auto& c : cases) {
        double v = 99;
        EXPECT_EQ(TryParseDouble(c.text, v), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(v, c.value) << '"' << c.text << '"';
    }

    double d = 1;
    EXPECT_TRUE(TryParseDouble(" -0 ", d));
    // Negative zero compares equal to zero, so the sign needs its own check.
    EXPECT_TRUE(d == 0 && std::signbit(d));
    for (const char* nan : {"NaN", "-nan", "+NaN"}) {
        EXPECT_TRUE(TryParseDouble(nan, d)) << nan;
        // NaN is not equal even to itself, so these texts cannot be rows of the table above.
        EXPECT_TRUE(std::isnan(d)) << nan;
    }
    // A long mantissa is still read to the nearest double.
    EXPECT_TRUE(TryParseDouble("0.1000000000000000055511151231257827021181583404541015625000001", d));
    // The digits up to 5625 are the exact value of the double 0.1. The tail adds far less than
    // half a step to the next double, so the result must not move.
    EXPECT_EQ(d, 0.1);

    float f = 0;
    EXPECT_TRUE(TryParseFloat("0.99", f));
    EXPECT_EQ(f, 0.99f);
    EXPECT_TRUE(TryParseFloat("3.4028235e38", f));
    EXPECT_EQ(f, std::numeric_limits<float>::max());
    // Just past the largest float, so it becomes infinity and still succeeds, although a double
    // could hold it.
    EXPECT_TRUE(TryParseFloat("1e39", f));
    EXPECT_EQ(f, std::numeric_limits<float>::infinity());
    EXPECT_TRUE(TryParseFloat("-1e-50", f));
    EXPECT_TRUE(f == 0 && std::signbit(f));
    EXPECT_FALSE(TryParseFloat("1,5", f));
    EXPECT_EQ(f, 0.f);
}

// ',' as the decimal point, the way a German locale has it.
struct CommaPoint : std::numpunct<char> {
    // A stream using this facet would write 1.5 as "1,5", which makes any use of the global C++
    // locale visible in the results.
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
};

TEST(Parse, IgnoresTheCppGlobalLocale) {
    // The new locale owns the facet and deletes it. A locale combined this way has no name, so the
    // C locale need not follow it; the next test covers that one.
    std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaPoint));
    double d = 0;
    float f = 0;
    // Results are only stored here and checked after the old locale is back, so the test framework
    // does not write its messages under the changed one.
    bool okD = TryParseDouble("1.5", d), okF = TryParseFloat("1.5", f), comma = TryParseDouble("1,5", d);
    std::string printed = Format("{0}|{1:F2}|{2:N1}", 1.5, 2.25f, 1234.5);
    std::locale::global(previous);
    EXPECT_TRUE(okD);
    EXPECT_TRUE(okF);
    EXPECT_EQ(f, 1.5f);
    EXPECT_FALSE(comma);
    EXPECT_EQ(printed, "1.5|2.25|1,234.5");
}

TEST(Parse, IgnoresTheCLocale) {
    std::string german = Hostrun::TestSupport::GermanLocale();
    if (german.empty()) GTEST_SKIP() << "no locale with ',' as decimal point could be made";
    // Records whether the switch took effect. Without it the test would pass on a system where the
    // decimal point had stayed '.'.
    bool isComma = false;
    double d = 0;
    bool ok = false;
    std::string printed;
    {
        // Lives only to the end of this block, so the results are kept in variables declared
        // outside it.
        Hostrun::TestSupport::ScopedLocale scope(german);
        isComma = std::localeconv()->decimal_point[0] == ',';
        ok = TryParseDouble("1.5", d);
        printed = Format("{0}|{1:F1}", 1.5, 0.25);
    }
    ASSERT_TRUE(isComma);
    EXPECT_TRUE(ok);
    EXPECT_EQ(d, 1.5);
    EXPECT_EQ(printed, "1.5|0.3");
}

TEST(Round, HalfToEven) {
    // 0.49999999999999994 is the largest double below one half: adding 0.5 and taking the floor
    // would give 1. For 4503599627370497, which has no fraction, that method would give the next
    // even number.
    const std::pair<double, double> cases[] = {
        {0.5, 0},  {1.5, 2},   {2.5, 2},   {3.5, 4},   {-0.5, -0.0}, {-1.5, -2}, {-2.5, -2},
        {2.4, 2},  {2.6, 3},   {-2.6, -3}, {0.49999999999999994, 0},  {1e300, 1e300}, {4503599627370497.0, 4503599627370497.0},
    };
    for (auto [in, out] : cases) {
        EXPECT_EQ(RoundHalfEven(in), out) << in;
        // The float overload can see another input: 0.49999999999999994 becomes 0.5f, a true half,
        // which goes to the even 0.
        EXPECT_EQ(RoundHalfEven(static_cast<float>(in)), static_cast<float>(out)) << in;
    }
    // The -0.0 in the table equals 0 under ==, so the kept sign is tested here.
    EXPECT_TRUE(std::signbit(RoundHalfEven(-0.5)));
    EXPECT_TRUE(std::isnan(RoundHalfEven(std::numeric_limits<double>::quiet_NaN())));
}

TEST(Utf16Length, CountsCodeUnits) {
    // The literal is split before "b" because a hex escape takes all hex digits that follow:
    // "\x80b" would be read as one escape.
    const std::pair<const char*, size_t> cases[] = {
        {"", 0},
        {"abc", 3},
        {"\xC3\xA9t\xC3\xA9", 3},           // 2-byte characters
        {"\xE4\xB8\xAD\xE6\x96\x87", 2},    // 3-byte characters
        {"\xF0\x9F\x98\x80", 2},            // beyond U+FFFF: a surrogate pair
        {"a\xF0\x9F\x98\x80" "b", 4},
        {"a\xFF", 2},                       // invalid byte
        {"\xE4\xB8", 2},                    // cut sequence
        {"\xED\xA0\x80", 3},                // encoded surrogate
        {"\xC0\xAF", 2},                    // overlong
        {"\xF4\x90\x80\x80", 4},            // above U+10FFFF
        {"\x80" "a", 2},                    // stray continuation
    };
    // Ill-formed input is counted byte by byte, so a cut sequence of two bytes gives 2, while
    // ToValidUtf8 writes one U+FFFD for such a subpart. Counts before and after repair can
    // therefore differ.
    for (auto [text, units] : cases) EXPECT_EQ(Utf16Length(text), units) << text;
}

TEST(Ascii, CaseAndTrim) {
    // The two-byte character stays in its lower-case form here and in its upper-case form below,
    // because bytes outside ASCII are not mapped.
    EXPECT_EQ(AsciiToUpper("abc-XyZ \xC3\xA9"), "ABC-XYZ \xC3\xA9");
    EXPECT_EQ(AsciiToLower("ABC-xYz \xC3\x89"), "abc-xyz \xC3\x89");
    EXPECT_EQ(Trim(" \t\r\n\v\fa b\f "), "a b");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(Trim("\xC2\xA0x"), "\xC2\xA0x");  // only ASCII white space
}

}  // namespace
}  // namespace Hostrun::Text

TEST(Utf8, InvalidSequencesBecomeOneReplacementPerMaximalSubpart) {
    const std::string R = "\xEF\xBF\xBD";
    // A subpart lasts as long as the bytes could still begin a valid sequence. E2 82 could, so it
    // gives one replacement. ED does not allow A0 after it, so ED stands alone and the two bytes
    // left over are stray: three replacements.
    const std::pair<std::string, std::string> cases[] = {
        {"plain ascii text", "plain ascii text"},
        {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"a\xFF" "b", "a" + R + "b"},
        {"\xE2\x82", R},                        // truncated: one subpart
        {"\xE2\x82" "x", R + "x"},
        {"\xF0\x9F\x98", R},
        {"\xC0\xAF", R + R},                    // overlong lead: each byte alone
        {"\xED\xA0\x80", R + R + R},            // a surrogate
        {"\xF4\x90\x80\x80", R + R + R + R},    // past U+10FFFF
        {std::string("\x80\x80", 2), R + R},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(Hostrun::Text::ToValidUtf8(in), out) << in;
    std::string encoded;
    // One code point for each encoded length from one to four bytes, all appended to the same
    // string, so earlier content must survive.
    for (uint32_t cp : {0x24u, 0xA2u, 0x20ACu, 0x10348u}) Hostrun::Text::AppendUtf8(encoded, cp);
    EXPECT_EQ(encoded, "$\xC2\xA2\xE2\x82\xAC\xF0\x90\x8D\x88");
}

// The check that counts LFs against the decoder and a plain count, over texts
// of ASCII runs (some longer than the counters' 255 blocks), sequences of two
// to four bytes, ill-formed bytes, and LFs anywhere among them.
TEST(Utf8, CheckCountsTheLineFeedsOfValidText) {
    // Entries 7 and 8 are the ill-formed ones and are picked out by index below, so keep their
    // places when adding pieces. No piece starts with a continuation byte, so the cut sequence
    // cannot be completed by its neighbour.
    const char* const pieces[] = {"a", "\n", "\t", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\n\n",
                                  "\xFF", "\xE2\x82", "0123456789abcde\n"};
    // The fixed seed makes a failure repeatable, and the loop number in the message tells which
    // text it was.
    std::mt19937 rng(3);
    for (int t = 0; t < 300; ++t) {
        std::string text;
        const size_t size = rng() % 2 ? rng() % 64 : rng() % 9000;
        const bool valid = rng() % 4 != 0;  // most texts without the ill-formed pieces
        // The size is a lower bound; a last long run can carry the text several thousand bytes
        // past it.
        while (text.size() < size) {
            const size_t k = rng() % std::size(pieces);
            if (valid && (k == 7 || k == 8)) continue;
            // Long ASCII runs, so whole blocks and the counters' flush are used.
            text += rng() % 3 == 0 ? std::string(rng() % 5000, rng() % 2 ? 'x' : '\n') : pieces[k];
        }
        // An arbitrary start value, so a count that is never written, or is added to what was
        // there, shows up.
        size_t lineFeeds = 12345;
        const bool answer = Hostrun::Text::IsValidUtf8(text, lineFeeds);
        // Text is valid exactly when the decoder has nothing to replace, which gives an answer to
        // compare with.
        ASSERT_EQ(answer, Hostrun::Text::ToValidUtf8(text) == text) << t;
        ASSERT_EQ(answer, Hostrun::Text::IsValidUtf8(text)) << t;
        // The count is promised only for valid text, so it is not looked at otherwise.
        if (answer) {
            ASSERT_EQ(lineFeeds, static_cast<size_t>(std::count(text.begin(), text.end(), '\n'))) << t;
        }
    }
}
