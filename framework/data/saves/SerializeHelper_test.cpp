/*
 * Checks saving and loading from single numbers and texts up to whole files, often against an
 * independent answer from std::to_chars, std::from_chars or the JSON library. Small structs
 * declared with OSTRA_SAVED_MEMBERS serve as the saved classes, and Filled gives the object that
 * the round trips write, read and compare. The fixture gives each test its own folder and log
 * record, so file names can repeat between tests and warnings can be compared as a complete list.
 * Several tests reuse one object or one thread for many texts on purpose, to show that nothing of
 * an earlier text leaks into a later one.
 */
#include "framework/data/saves/SerializeHelper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

#include "framework/data/saves/DataTestSupport.h"
#include "framework/core/crypto/EncryptUtil.h"
#include "framework/core/files/FileMgr.h"
#include "platform/io/Files.h"
#include "framework/data/saves/SaveCipherKeys.h"
#include "platform/testing/TestLocale.h"

// GCC 12 takes the texts built here ("x" + std::string, inserts into a text)
// for overlapping copies: a false -Wrestrict of its own string code at -O2.
#pragma GCC diagnostic ignored "-Wrestrict"

using namespace Ostra;
using Ostra::Testing::LogRecord;
using Ostra::Testing::TempPersistentFolder;

namespace {

// Serves both as a nested member and as a list entry of Sample. Expected texts further down rely
// on label being written before count.
struct Part {
    std::string label;
    int32_t count = 0;
    OSTRA_SAVED_MEMBERS(Part, label, count)
};

// Has a member for each kind of value the writer and reader treat apart. The names are not in
// alphabetical order, so output that sorted its keys would be noticed, and the defaults make
// members absent from a text predictable.
struct Sample {
    int32_t zeta = 0;
    std::string alpha;
    float ratio = 0;
    double exact = 0;
    bool flag = false;
    int64_t big = 0;
    uint32_t mask = 0;
    std::vector<int32_t> numbers;
    std::vector<float> ratios;
    Part part;
    std::vector<Part> parts;
    OSTRA_SAVED_MEMBERS(Sample, zeta, alpha, ratio, exact, flag, big, mask, numbers, ratios, part, parts)
};

bool operator==(const Part& a, const Part& b) { return a.label == b.label && a.count == b.count; }
// Compares floats exactly, as round trips must be lossless; an object holding NaN therefore never
// equals itself. A member added to Sample but not here would go unchecked by every round trip that
// uses this operator.
bool operator==(const Sample& a, const Sample& b) {
    return a.zeta == b.zeta && a.alpha == b.alpha && a.ratio == b.ratio && a.exact == b.exact && a.flag == b.flag &&
           a.big == b.big && a.mask == b.mask && a.numbers == b.numbers && a.ratios == b.ratios && a.part == b.part &&
           a.parts == b.parts;
}

Sample Filled() {
    Sample s;
    s.zeta = -3;
    // Holds the five characters XML escapes, a letter beyond ASCII and a line break, so one text
    // exercises both the JSON and the XML escaping.
    s.alpha = "x <&> \"q\" 'a' é\n";
    s.ratio = 0.99f;
    s.exact = 1.0 / 3;
    s.flag = true;
    // This is -(2^53 + 1), which a double cannot hold: a path through double would give
    // -9007199254740992.
    s.big = -9007199254740993;
    // Above the largest int32_t, 2147483647, but within uint32_t, so a signed path would spoil it.
    s.mask = 4000000000u;
    s.numbers = {1, -2, 3};
    s.ratios = {0.1f, 2.5f};
    s.part = {"one", 1};
    s.parts = {{"two", 2}, {"", 0}};
    return s;
}

// Lists names in iteration order, which is what lets a test see whether the tree keeps declaration
// order.
std::vector<std::string> Keys(const SaveJson& j) {
    std::vector<std::string> keys;
    for (const auto& [k, v] : j.items()) keys.push_back(k);
    return keys;
}

// A new fixture object is made for each test, so each starts with a folder and a log record of its
// own.
class SerializeHelperTest : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return folder.path() + "/" + name; }
    TempPersistentFolder folder;
    LogRecord log;
};

TEST_F(SerializeHelperTest, JsonKeepsDeclarationOrderAndShortestFloats) {
    Sample s = Filled();
    const SaveJson j = s;
    EXPECT_EQ(Keys(j), (std::vector<std::string>{"zeta", "alpha", "ratio", "exact", "flag", "big", "mask", "numbers",
                                                 "ratios", "part", "parts"}));
    std::string text = SaveJsonText(s);
    // The tree conversion and the direct writer are separate ways to the same text, and this holds
    // them together.
    EXPECT_EQ(j.dump(), text) << "the tree form is the same text";
    // The trailing comma pins the end of the number: 0.99f widened to double is about
    // 0.9900000095, and printing that would fail here.
    EXPECT_NE(text.find("\"ratio\":0.99,"), std::string::npos) << text;
    EXPECT_NE(text.find("\"ratios\":[0.1,2.5]"), std::string::npos) << text;
    EXPECT_EQ(j.get<Sample>(), s);
}

TEST_F(SerializeHelperTest, NumbersAreShortestInTheJsonLibrarysLayout) {
    struct Case {
        double value;
        bool asFloat;
        const char* text;
    };
    // Covers the borders of the layout: whole numbers keep a ".0", negative zero keeps its sign,
    // 0.0001 is still written plainly while 1e-5 gets an exponent of at least two digits, and 1e15
    // is the first to switch to an exponent at the upper end.
    const Case cases[] = {
        {0, true, "0.0"},          {-0.0, false, "-0.0"},     {1, true, "1.0"},
        {0.99, true, "0.99"},      {100000, true, "100000.0"}, {1e20, true, "1e+20"},
        {1e-5, true, "1e-05"},     {0.0001, false, "0.0001"}, {1.0 / 3, false, "0.3333333333333333"},
        {1e15, false, "1e+15"},    {123456789012.5, false, "123456789012.5"},
    };
    for (const Case& c : cases) {
        // A new writer for each case, since a second value in the same writer would be preceded by
        // a comma.
        SaveWriter w;
        if (c.asFloat) w.Float(static_cast<float>(c.value));
        else w.Double(c.value);
        EXPECT_EQ(w.text(), c.text) << c.value;
        // The library reads it back to the same value.
        if (c.asFloat) EXPECT_EQ(static_cast<float>(SaveJson::parse(w.text()).get<double>()), static_cast<float>(c.value));
        else EXPECT_EQ(SaveJson::parse(w.text()).get<double>(), c.value);
    }
}

// Most integers and floats are written on paths of their own: each must give
// what to_chars gives, in the library's layout.
TEST_F(SerializeHelperTest, NumbersAreWrittenAsToCharsWritesThem) {
    auto expectedInt = [](auto v) {
        char b[32];
        return std::string(b, std::to_chars(b, b + sizeof b, v).ptr);
    };
    std::vector<int64_t> ints = {0, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()};
    // Walks the powers of ten, where the number of digits changes, as from 999 to 1000. The break
    // comes before p would overflow: the last p is 10^18, and even 5 * p - 1 still fits in
    // int64_t.
    for (int64_t p = 1;; p *= 10) {
        for (int64_t v : {p - 1, p, p + 1, 2 * p - 1, 5 * p - 1}) ints.insert(ints.end(), {v, -v});
        if (p > std::numeric_limits<int64_t>::max() / 10) break;
    }
    uint64_t bits = 99;
    for (int i = 0; i < 2000; ++i) {
        // A fixed-seed generator with defined unsigned wrap-around, so a failure can be repeated.
        // The shift by 0 to 63 bits spreads the values over short and long numbers alike.
        bits = bits * 6364136223846793005ull + 1442695040888963407ull;
        ints.push_back(static_cast<int64_t>(bits >> (bits % 64)));
    }
    for (int64_t v : ints) {
        SaveWriter w;
        w.Int(v);
        // The same bits written again as unsigned. Negative values become large ones: the minimum
        // of int64_t turns into 9223372036854775808. The comma in the expected text comes from the
        // writer itself.
        w.UInt(static_cast<uint64_t>(v));
        EXPECT_EQ(w.text(), expectedInt(v) + "," + expectedInt(static_cast<uint64_t>(v))) << v;
    }

    // Builds the expected text from to_chars: fixed form for zero and for magnitudes from 1e-4 up
    // to but not including 1e15, scientific form elsewhere. to_chars is given 62 of the 64 bytes,
    // so that ".0" can still be appended to whole numbers: 16777216 becomes "16777216.0".
    auto expectedFloat = [](float v) {
        char b[64];
        const float magnitude = std::fabs(v);
        const bool plain = magnitude == 0 || (magnitude >= 1e-4f && magnitude < 1e15f);
        char* end = std::to_chars(b, b + 62, v, plain ? std::chars_format::fixed : std::chars_format::scientific).ptr;
        if (plain && !std::memchr(b, '.', static_cast<size_t>(end - b))) end = std::copy_n(".0", 2, end);
        return std::string(b, end);
    };
    std::vector<float> floats;
    // Takes each power with its nearest float on either side, because the shortest text changes
    // length abruptly there.
    for (float p = 1e-5f; p < 1e9f; p *= 10)
        for (float v : {p, std::nextafter(p, 0.0f), std::nextafter(p, 1e30f)}) floats.insert(floats.end(), {v, -v});
    // 16777216 is 2^24, above which floats can no longer hold every whole number, and 8388607.5 is
    // the largest float that has a fraction. Their neighbours are added on both sides.
    for (float v : {16777216.0f, 16777215.0f, 16777215.5f, 8388607.5f, 0.5f, 0.1f, 1.0f / 3, 1e-4f, 2.5e-4f})
        floats.insert(floats.end(), {v, -v, std::nextafter(v, 0.0f), std::nextafter(v, 1e30f)});
    for (int i = 0; i < 5000; ++i) floats.push_back(static_cast<float>(i) * 1.25f + 0.1f);  // a save's kind
    // Every 997th float from below 1e-4 to beyond 2^24 (each float of that
    // range was checked once, outside the tests).
    for (uint32_t b = std::bit_cast<uint32_t>(9e-5f); b < std::bit_cast<uint32_t>(2e7f); b += 997)
        floats.push_back(std::bit_cast<float>(b));
    for (float v : floats) {
        SaveWriter w;
        w.Float(v);
        // Stops at the first mismatch, as a wrong rule would fail for thousands of values; the
        // hexadecimal form in the message identifies the float exactly.
        ASSERT_EQ(w.text(), expectedFloat(v)) << std::hexfloat << v;
    }
}

TEST_F(SerializeHelperTest, FloatsReadBackToTheSameFloat) {
    // Read through a double and then cut to a float, this one's shortest
    // text lands one step off.
    const float tricky = 7.038531e-26f;
    Sample s;
    s.ratio = tricky;
    // Adds the two ends of the range, the largest float and the smallest denormal, and reads them
    // as list entries instead of a single member.
    s.ratios = {-tricky, 0.99f, std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min()};
    Sample back;
    ReadSaveJson(SaveJsonText(s), back);
    EXPECT_EQ(back.ratio, tricky);
    EXPECT_EQ(back.ratios, s.ratios);
    ReadSaveJson(R"({"ratio":"7.038531e-26"})", back);  // a text, as the XML form holds it
    EXPECT_EQ(back.ratio, tricky);
    // The largest float is about 3.4e38. A number beyond it has to fail the read and not quietly
    // become infinity.
    EXPECT_THROW(ReadSaveJson(R"({"ratio":1e39})", back), std::invalid_argument) << "beyond a float";
}

// Short decimals are read on a path of their own: each must give what
// from_chars gives, to the bit, and the texts that are no JSON number fail.
TEST_F(SerializeHelperTest, FloatsReadAsFromCharsReadsThem) {
    // Picked around the limits of a short path: 16777217 lies halfway between two floats, others
    // have too many digits or decimal places, some carry exponents, and the last is close to the
    // smallest normal float.
    std::vector<std::string> texts = {"0", "-0", "0.5", "-0.0", "1.25", "0.1", "0.3", "16777216", "16777217",
                                      "16777215.5", "1.0000001", "0.0000000001", "0.00000000001", "9999999.9",
                                      "123456789012345678", "1234567890123456789", "0.000000000000000000001",
                                      "3.4028235e38", "1e5", "-1.5E-3", "2.5e+1", "1.17549435e-38"};
    uint32_t bits = 12345;
    for (int i = 0; i < 2000; ++i) {  // shortest texts of floats over the whole range
        bits = bits * 1664525u + 1013904223u;
        float f;
        std::memcpy(&f, &bits, sizeof f);
        // Infinities and NaN are written as null, which is no number text to compare.
        if (!std::isfinite(f)) continue;
        SaveWriter w;
        // Odd rounds take the raw bit pattern, so exponents of every size occur. Even rounds take
        // thousandths from 0 to 99.999, the short decimals that the special path is for.
        w.Float(i % 2 ? f : static_cast<float>(static_cast<int>(bits % 100000)) / 1000);
        texts.push_back(w.text());
    }
    for (const std::string& text : texts) {
        float expected = 0;
        std::from_chars(text.data(), text.data() + text.size(), expected);
        Sample s;
        ReadSaveJson(R"({"ratio":)" + text + "}", s);
        // Compared as bits, so that -0.0 and 0.0 count as different.
        EXPECT_EQ(std::bit_cast<uint32_t>(s.ratio), std::bit_cast<uint32_t>(expected)) << text;
        // Reads the number twice in a list as well, where it is followed once by a comma and once
        // by a bracket; the second entry shows that the first one ended at the right place.
        ReadSaveJson(R"({"ratios":[)" + text + "," + text + "]}", s);
        ASSERT_EQ(s.ratios.size(), 2u);
        EXPECT_EQ(std::bit_cast<uint32_t>(s.ratios[1]), std::bit_cast<uint32_t>(expected)) << text;
    }
    // from_chars alone would accept several of these, such as "01", "1." and ".5"; JSON's grammar
    // does not, so the reader has to check the form itself.
    for (const char* bad : {"01", "1.", "-", ".5", "1.e5", "-.5", "1.5.", "00.5", "1e", "+1"}) {
        Sample s;
        EXPECT_THROW(ReadSaveJson(std::string(R"({"ratio":)") + bad + "}", s), std::invalid_argument) << bad;
    }
}

// JSON has no notation for infinity or NaN, so both are written as null. The infinity is therefore
// lost and comes back as NaN, which has to be tested with isnan because NaN compares unequal to
// itself.
TEST_F(SerializeHelperTest, NonFiniteFloatsComeBackAsNaN) {
    Sample s;
    s.ratio = std::numeric_limits<float>::infinity();
    s.exact = std::nan("");
    const std::string text = SaveJsonText(s);
    EXPECT_NE(text.find("\"ratio\":null,\"exact\":null"), std::string::npos) << text;
    Sample back = SaveJson::parse(text).get<Sample>();
    EXPECT_TRUE(std::isnan(back.ratio));
    EXPECT_TRUE(std::isnan(back.exact));
}

TEST_F(SerializeHelperTest, TextsAreEscapedAndAlwaysValidUtf8) {
    struct Case {
        std::string value;
        const char* json;
    };
    // EF BF BD is U+FFFD, the replacement character. It stands in once for each refused byte: the
    // overlong pair C0 AF gives two and the encoded surrogate ED A0 80 gives three. A sequence cut
    // off at the end of the text gives one. The slash is left unescaped.
    const Case cases[] = {
        {"plain é 😀", "\"plain é 😀\""},
        {"q\"b\\/\n\r\t\b\f\x01", R"("q\"b\\/\n\r\t\b\f\u0001")"},
        {"bad \xff byte", "\"bad \xEF\xBF\xBD byte\""},
        {"cut \xC3", "\"cut \xEF\xBF\xBD\""},
        {"overlong \xC0\xAF", "\"overlong \xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"surrogate \xED\xA0\x80", "\"surrogate \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
    };
    for (const Case& c : cases) {
        SaveWriter w;
        w.String(c.value);
        EXPECT_EQ(w.text(), c.json);
        EXPECT_NO_THROW(SaveJson::parse(w.text())) << w.text();
    }
}

// Plain runs are scanned several bytes at a time: a byte that needs escaping
// (or is not ASCII) must be found wherever it stands in the run.
// Texts are scanned eight bytes at a time, the last bytes in a word that
// overlaps the one before: a byte that needs a look must be found at every
// place of texts of every length, when written and when read back.
TEST_F(SerializeHelperTest, EveryByteThatNeedsEscapingIsFoundAnywhereInAText) {
    // Some of these bytes need an escape, 0x7F and the two-byte letter must pass unchanged, and
    // 0xFF has to be replaced. Lengths 0 to 20 cover texts shorter than one eight-byte word, whole
    // words and words with a remainder; each of the 8 entries is tried at 231 combinations of
    // length and place.
    for (const std::string_view odd : {"\"", "\\", "\x01", "\x1f", "\n", "\x7f", "\xc3\xa9", "\xff"}) {
        for (size_t length = 0; length <= 20; ++length) {
            for (size_t at = 0; at <= length; ++at) {
                std::string value(length, 'a');
                value.insert(at, odd);
                SaveWriter w;
                w.String(value);
                // The JSON library with its replace handler gives the expected text, so writer and
                // reader are each judged by something other than each other.
                const std::string expected =
                    SaveJson(value).dump(-1, ' ', false, SaveJson::error_handler_t::replace);
                ASSERT_EQ(w.text(), expected) << "at " << at << " of " << length;
                Part back;
                ReadSaveJson(R"({"label":)" + expected + "}", back);
                EXPECT_EQ(back.label, SaveJson::parse(expected).get<std::string>()) << "at " << at << " of " << length;
            }
        }
    }
}

TEST_F(SerializeHelperTest, IntegersReadExactlyOrFail) {
    struct Case {
        const char* text;
        int64_t value;
    };
    // Reaches both ends of int64_t. The last entry is a number within quotes, the form in which
    // the XML reader hands over its leaves.
    const Case good[] = {{"0", 0},
                         {"-0", 0},
                         {"7", 7},
                         {"-42", -42},
                         {"123456789012345678", 123456789012345678},
                         {"1234567890123456789", 1234567890123456789},
                         {"-9223372036854775808", std::numeric_limits<int64_t>::min()},
                         {"9223372036854775807", std::numeric_limits<int64_t>::max()},
                         {"\"-12\"", -12}};
    for (const Case& c : good) {
        Sample s;
        ReadSaveJson(std::string(R"({"big":)") + c.text + "}", s);
        EXPECT_EQ(s.big, c.value) << c.text;
    }
    // The first two are one beyond either end of the range. "1e3" is refused although its value is
    // whole: only plain digits count as an integer.
    for (const char* bad : {"9223372036854775808", "-9223372036854775809", "1.5", "1e3", "2E0", "007", "-", "--1"}) {
        Sample s;
        EXPECT_THROW(ReadSaveJson(std::string(R"({"big":)") + bad + "}", s), std::invalid_argument) << bad;
    }
}

TEST_F(SerializeHelperTest, NumbersIgnoreTheProcessLocale) {
    const std::string german = Hostrun::TestSupport::GermanLocale();
    if (german.empty()) GTEST_SKIP() << "no locale with a decimal comma";
    // With a decimal comma in force, number formatting that follows the locale would give 0,99,
    // which breaks the JSON text. Writing and parsing both take place while this locale is set.
    Hostrun::TestSupport::ScopedLocale comma(german);
    Sample s = Filled();
    std::string text = SaveJson(s).dump();
    EXPECT_NE(text.find("0.99"), std::string::npos) << text;
    EXPECT_EQ(SaveJson::parse(text).get<Sample>(), s);
}

TEST_F(SerializeHelperTest, ReadingKeepsDefaultsForMissingMembersAndSkipsUnknownOnes) {
    // Reads through the library's tree. The rule for missing members also holds one level down:
    // the part gets its count and keeps the default label.
    Sample s = SaveJson::parse(R"({"alpha":"a","gone":5,"part":{"count":4}})").get<Sample>();
    EXPECT_EQ(s.alpha, "a");
    EXPECT_EQ(s.zeta, 0);
    EXPECT_EQ(s.part.count, 4);
    EXPECT_EQ(s.part.label, "");
}

TEST_F(SerializeHelperTest, ReaderTakesAnyLayoutAndSkipsWhatItDoesNotKnow) {
    const std::string text = R"( {
        "unknown": {"deep": [1, {"x": null}, "s\"]"], "t": true},
        "alpha": "caf\u00e9 \ud83d\ude00 \/",
        "zeta": 1, "zeta": 2,
        "part": {"count": -4, "extra": [[]]},
        "numbers": [ ],
        "ratio": 2.5E-1
    } )";
    Sample s;
    ReadSaveJson(text, s);
    EXPECT_EQ(s.alpha, "café 😀 /");
    EXPECT_EQ(s.zeta, 2) << "the last of a repeated name wins";
    EXPECT_EQ(s.part.count, -4);
    EXPECT_TRUE(s.numbers.empty());
    EXPECT_EQ(s.ratio, 0.25f);
}

// Members that come in the order written are taken without a search; any
// other order, a repeat, a gap or an unknown name in between must read as
// before, the last of a repeated name winning.
TEST_F(SerializeHelperTest, MembersReadTheSameInOrderOrNot) {
    struct Case {
        const char* text;
        const char* expected;  // the part written back
    };
    // "countx" and "labe" are one letter longer and one shorter than a real name, so a comparison
    // of mere beginnings would take them for it. Each expected text is the complete part, defaults
    // included.
    const Case cases[] = {
        {R"({"label":"a","count":2})", R"({"label":"a","count":2})"},
        {R"({"count":2,"label":"a"})", R"({"label":"a","count":2})"},
        {R"({"label":"a"})", R"({"label":"a","count":0})"},
        {R"({"count":2})", R"({"label":"","count":2})"},
        {R"({})", R"({"label":"","count":0})"},
        {R"({"label":"a","count":2,"label":"b"})", R"({"label":"b","count":2})"},
        {R"({"label":"a","gone":[1,{"count":9}],"count":2})", R"({"label":"a","count":2})"},
        {R"({"label":"a","count":2,"gone":1})", R"({"label":"a","count":2})"},
        {R"({"label":"a", "count":2})", R"({"label":"a","count":2})"},
        {R"({"label":"a","countx":3,"count":2})", R"({"label":"a","count":2})"},
        {R"({"labe":"x","label":"a","count":2})", R"({"label":"a","count":2})"},
        {R"({"label":"a","count":2,"count":5})", R"({"label":"a","count":5})"},
    };
    for (const Case& c : cases) {
        Part p;
        ReadSaveJson(c.text, p);
        EXPECT_EQ(SaveJsonText(p), c.expected) << c.text;
    }
    Part p;
    // In turn a comma before the closing brace, a missing brace, a missing comma between members
    // and a text that ends within a member. The members themselves are in the written order, so
    // these errors meet the path without a search.
    for (const char* bad : {R"({"label":"a","count":2,})", R"({"label":"a","count":2)", R"({"label":"a""count":2})",
                            R"({"label":"a","count")"}) {
        EXPECT_THROW(ReadSaveJson(bad, p), std::invalid_argument) << bad;
    }
}

// Runs of up to seven digits are read as one word where eight bytes are left
// in the text, digit by digit nearer its end: each length must read the same
// wherever it stands, as an integer and split by a point as a float.
TEST_F(SerializeHelperTest, NumbersOfEveryLengthReadTheSameWhereverTheyStand) {
    // Eighteen digits are the most that fit in int64_t whatever their value, so no prefix can
    // overflow.
    const std::string all = "987654321098765432";
    // The first tail ends the text right after the number; the second leaves well over eight
    // bytes, so the reading by words can take place.
    const std::string tails[] = {"}", R"(,"alpha":"well past the number"})"};
    for (size_t len = 1; len <= all.size(); ++len) {
        for (const std::string sign : {"", "-"}) {
            const std::string digits = sign + all.substr(0, len);
            for (const std::string& tail : tails) {
                Sample s;
                ReadSaveJson(R"({"big":)" + digits + tail, s);
                EXPECT_EQ(s.big, std::stoll(digits)) << digits << tail;
                // Point 0 means no decimal point. With the digits "-987" and point 1 the number
                // becomes "-9.87": the sign's length is added so that the split counts digits
                // only.
                for (size_t point = 0; point < len; ++point) {
                    const std::string number =
                        point == 0 ? digits : digits.substr(0, sign.size() + point) + "." + digits.substr(sign.size() + point);
                    float expected = 0;
                    std::from_chars(number.data(), number.data() + number.size(), expected);
                    ReadSaveJson(R"({"ratio":)" + number + tail, s);
                    EXPECT_EQ(std::bit_cast<uint32_t>(s.ratio), std::bit_cast<uint32_t>(expected)) << number << tail;
                }
            }
        }
    }
}

// The names have 1, 7, 8 and 24 letters: less than a word, one short of it, exactly one, and three
// whole words.
struct Named {
    int32_t a = 0;
    int32_t sevenCh = 0;
    int32_t exactly8 = 0;
    int32_t aMemberNameOfManyLetters = 0;
    OSTRA_SAVED_MEMBERS(Named, a, sevenCh, exactly8, aMemberNameOfManyLetters)
};

// Member names are scanned eight bytes at a time: an escape, a byte beyond
// ASCII or a control character anywhere in a name of any length must still
// be read as the general reader reads it.
TEST_F(SerializeHelperTest, MemberNamesReadWhateverTheyHoldWhereverItStands) {
    const std::string names[] = {"a", "sevenCh", "exactly8", "aMemberNameOfManyLetters"};
    for (size_t m = 0; m < std::size(names); ++m) {
        const std::string& name = names[m];
        // Answers the member under test after a read in which another member follows. That second
        // one makes sure the reader goes on at the right place behind the name.
        auto read = [&](const std::string& key) {
            Named n;
            ReadSaveJson("{\"" + key + "\":7,\"" + (m == 0 ? "sevenCh" : "a") + "\":1}", n);  // and one more
            const int32_t values[] = {n.a, n.sevenCh, n.exactly8, n.aMemberNameOfManyLetters};
            return values[m];
        };
        EXPECT_EQ(read(name), 7) << name;
        for (size_t at = 0; at < name.size(); ++at) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", name[at]);
            EXPECT_EQ(read(name.substr(0, at) + escaped + name.substr(at + 1)), 7) << name << " " << at;
            // An inserted letter makes it a different, unknown name, so the value is skipped and
            // the member keeps its default 0. The raw tab and the unknown escape below are errors
            // instead, even though the name would not match anyway.
            EXPECT_EQ(read(name.substr(0, at) + "\xc3\xa9" + name.substr(at)), 0) << name << " " << at;
            EXPECT_THROW(read(name.substr(0, at) + "\t" + name.substr(at)), std::invalid_argument) << name << " " << at;
            EXPECT_THROW(read(name.substr(0, at) + "\\q" + name.substr(at)), std::invalid_argument) << name << " " << at;
        }
    }
}

// Contains a list of its own type, so reading an inner list begins while the outer one is still
// being filled.
struct Tree {
    int32_t v = 0;
    std::vector<Tree> kids;
    OSTRA_SAVED_MEMBERS(Tree, v, kids)
};

// Lists are read with room made ahead from the last list of their type: a
// list within an element of its own type, a read that failed halfway and
// fresh elements after full ones must not see each other.
TEST_F(SerializeHelperTest, ListsReadAloneWhateverWasReadBefore) {
    const std::string text = R"({"v":1,"kids":[{"v":2,"kids":[{"v":3,"kids":[]},{"v":5,"kids":[]}]},{"v":4,"kids":[]}]})";
    Tree tree;
    ReadSaveJson(text, tree);
    EXPECT_EQ(SaveJsonText(tree), text);
    // Fails two lists deep, after some elements were already read. The next read, into a new
    // object, must give nothing but defaults and the lists in its own text.
    EXPECT_THROW(ReadSaveJson(R"({"kids":[{"v":2},{"kids":[{"v":"x"}]}]})", tree), std::invalid_argument);
    Tree fresh;
    ReadSaveJson(R"({"kids":[{},{"kids":[{}]}]})", fresh);
    EXPECT_EQ(SaveJsonText(fresh), R"({"v":0,"kids":[{"v":0,"kids":[]},{"v":0,"kids":[{"v":0,"kids":[]}]}]})");

    // The first read leaves full entries and the second fails within a list. The third then names
    // an empty part, which must show the defaults and not "a" and 5.
    Sample s;
    ReadSaveJson(R"({"parts":[{"label":"a","count":5},{"label":"b","count":6}],"numbers":[1,2,3]})", s);
    EXPECT_THROW(ReadSaveJson(R"({"numbers":[4,"x"]})", s), std::invalid_argument);
    ReadSaveJson(R"({"parts":[{}],"numbers":[9]})", s);
    EXPECT_EQ(s.parts, (std::vector<Part>{{"", 0}}));
    EXPECT_EQ(s.numbers, (std::vector<int32_t>{9}));

    // A list is read into room for as many elements as the last list of
    // its type held; a short one after a long one keeps none of that room.
    std::string longList = R"({"numbers":[0)";
    for (int i = 1; i < 5000; ++i) longList += "," + std::to_string(i);
    ReadSaveJson(longList + "]}", s);
    EXPECT_EQ(s.numbers.size(), 5000u);
    Sample shortOne;
    ReadSaveJson(R"({"numbers":[1,2]})", shortOne);
    EXPECT_EQ(shortOne.numbers, (std::vector<int32_t>{1, 2}));
    // The bound is loose because the exact capacity is up to the implementation; it only has to
    // show that room for 5000 entries was not kept for two.
    EXPECT_LT(shortOne.numbers.capacity(), 100u);
}

TEST_F(SerializeHelperTest, ReaderRefusesTextThatIsNotJson) {
    const char* const bad[] = {
        "",
        R"({"zeta":1,})",
        R"({"zeta":1} x)",
        R"({"zeta" 1})",
        R"({zeta:1})",
        R"({"alpha":"a\qb"})",
        R"({"alpha":"\ud800"})",
        R"({"alpha":"\udc00x"})",
        "{\"alpha\":\"tab\there\"}",
        "{\"alpha\":\"\xff\"}",
        R"({"zeta":01})",
        R"({"zeta":1.})",
        R"({"zeta":-})",
        R"({"flag":tru})",
        R"({"alpha":"open)",
    };
    for (const char* text : bad) {
        Sample s;
        EXPECT_THROW(ReadSaveJson(text, s), std::invalid_argument) << text;
    }
    Sample s;
    EXPECT_THROW(ReadSaveJson(R"({"part":)" + std::string(600, '[') + std::string(600, ']') + "}", s),
                 std::invalid_argument)
        << "nesting is bounded";
}

struct Odd {
    std::map<std::string, int32_t> counts;  // through the JSON library
    std::vector<std::vector<int32_t>> grid;
    OSTRA_SAVED_MEMBERS(Odd, counts, grid)
};

TEST_F(SerializeHelperTest, OtherMemberTypesGoThroughTheJsonLibrary) {
    Odd o;
    // Given in the order b, a; std::map sorts its keys, so the text has a first.
    o.counts = {{"b", 2}, {"a", 1}};
    o.grid = {{1, 2}, {}, {3}};
    const std::string text = SaveJsonText(o);
    EXPECT_EQ(text, R"({"counts":{"a":1,"b":2},"grid":[[1,2],[],[3]]})");
    Odd back;
    ReadSaveJson(text, back);
    EXPECT_EQ(back.counts, o.counts);
    EXPECT_EQ(back.grid, o.grid);
}

TEST_F(SerializeHelperTest, MistypedMembersFailTheRead) {
    // 3000000000 exceeds int32_t, 1.0 is not written as an integer, -1 is no unsigned value and 1
    // is not taken for true. Any exception will do, since the library and the saved types may
    // raise different ones.
    for (const char* text : {R"({"zeta":"seven"})", R"({"numbers":5})", R"({"part":[1]})", R"([1,2])",
                             R"({"zeta":3000000000})", R"({"zeta":1.0})", R"({"mask":-1})", R"({"flag":1})",
                             R"({"alpha":5})"}) {
        EXPECT_ANY_THROW(SaveJson::parse(text).get<Sample>()) << text;
    }
}

// Absent references are written as null: such a member reads as one the
// text lacks, so the loading class can make it; a null number is no value.
TEST_F(SerializeHelperTest, NullReferencesReadAsAbsentAndNullNumbersFail) {
    struct Case {
        const char* text;
        const char* expected;  // written back
    };
    // A null within a list still counts as an element and gives one with defaults, so positions
    // are kept: the second entry remains the second.
    const Case cases[] = {
        {R"({"alpha":null,"numbers":null,"ratios":null,"part":null,"parts":null,"zeta":4})",
         R"({"zeta":4,"alpha":"","ratio":0.0,"exact":0.0,"flag":false,"big":0,"mask":0,"numbers":[],"ratios":[],)"
         R"("part":{"label":"","count":0},"parts":[]})"},
        {R"({"parts":[null,{"label":null,"count":2}], "part" : null })",
         R"({"zeta":0,"alpha":"","ratio":0.0,"exact":0.0,"flag":false,"big":0,"mask":0,"numbers":[],"ratios":[],)"
         R"("part":{"label":"","count":0},"parts":[{"label":"","count":0},{"label":"","count":2}]})"},
    };
    for (const Case& c : cases) {
        Sample s;
        ReadSaveJson(c.text, s);
        EXPECT_EQ(SaveJsonText(s), c.expected) << c.text;
    }
    Odd o;
    ReadSaveJson(R"({"counts":null,"grid":[null,[1]]})", o);
    EXPECT_TRUE(o.counts.empty());
    EXPECT_EQ(o.grid, (std::vector<std::vector<int32_t>>{{}, {1}}));
    // Numbers and flags have no absent state, so null fails for them, also within a list. The last
    // text is a literal cut short, which must not pass for null.
    for (const char* text : {R"({"zeta":null})", R"({"flag":null})", R"({"numbers":[null]})", R"({"big":nul})"}) {
        Sample s;
        EXPECT_THROW(ReadSaveJson(text, s), std::invalid_argument) << text;
    }
}

TEST_F(SerializeHelperTest, EncryptedFileRoundTrip) {
    Sample s = Filled();
    std::string path = Path("sample");
    ASSERT_TRUE(SerializeHelper::SerializeJson(path, &s, true));
    std::string file = *Hostrun::Files::Read(path);
    EXPECT_EQ(file.find_first_of("\r\n{"), std::string::npos) << "one line of Base64";
    // Decodes the file on its own first, so a failure can be told apart: the writing side is
    // checked here, the reading side by DeserializeJson below.
    EXPECT_EQ(SerializeHelper::DecodeJson(file, true), SaveJsonText(s));
    auto back = SerializeHelper::DeserializeJson<Sample>(path, true);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, s);
}

// The save path writes and reads through room kept per thread: whatever a
// longer text left in it, each text is the one EncodeJson and DecodeJson give.
TEST_F(SerializeHelperTest, KeptRoomGivesTheAnsweredTextsWhateverItHeldBefore) {
    // The lengths go from long to very short, to middling, to longest, so the kept room has both
    // stale bytes behind a shorter text and a need to grow.
    std::vector<Sample> samples(4, Filled());
    samples[0].alpha = std::string(5000, 'L');
    samples[1].alpha.clear();
    samples[1].parts.clear();
    samples[2].alpha = std::string(300, 'M') + "é";
    samples[3].alpha = std::string(9000, 'N');
    for (bool encrypt : {true, false}) {
        for (const Sample& s : samples) {
            SCOPED_TRACE(testing::Message() << encrypt << " " << s.alpha.size());
            const std::string expected = SerializeHelper::EncodeJson(SaveJsonText(s), encrypt);
            // The view is used within the same expression: the answered SaveRoom lives until its
            // end and gives its room back afterwards.
            EXPECT_EQ(SerializeHelper::EncodeObject(s, encrypt).text, expected);
            EXPECT_EQ(SerializeHelper::DecodeText(expected, encrypt).text,
                      SerializeHelper::DecodeJson(expected, encrypt));
            const std::string path = Path("kept");
            ASSERT_TRUE(SerializeHelper::SerializeJson(path, &s, encrypt));
            EXPECT_EQ(*Hostrun::Files::Read(path), expected);
            EXPECT_EQ(*SerializeHelper::DeserializeJson<Sample>(path, encrypt), s);
        }
    }
    // Decrypted text that is not UTF-8 is mended the same way.
    const std::string broken = SerializeHelper::EncodeJson("{\"alpha\":\"\xff\xfe\"}", true);
    // The first check shows that decoding does change the invalid bytes; without it, two paths
    // that both left them alone would pass the comparison below.
    EXPECT_NE(SerializeHelper::DecodeJson(broken, true), "{\"alpha\":\"\xff\xfe\"}");
    EXPECT_EQ(SerializeHelper::DecodeText(broken, true).text, SerializeHelper::DecodeJson(broken, true));
}

// A use that comes back in while the thread's room is taken gets its own.
TEST_F(SerializeHelperTest, NestedRoomsDoNotShareTheirText) {
    const Sample a = Filled();
    Sample b = Filled();
    b.alpha = "other";
    // Keeps the thread's file room claimed, so the next line has to fall back on a string of its
    // own. The JSON room was already given back when EncodeObject returned.
    const SaveRoom outer = SerializeHelper::EncodeObject(a, true);
    const SaveRoom inner = SerializeHelper::EncodeObject(b, true);
    EXPECT_EQ(outer.text, SerializeHelper::EncodeJson(SaveJsonText(a), true));
    EXPECT_EQ(inner.text, SerializeHelper::EncodeJson(SaveJsonText(b), true));
    const SaveRoom plain = SerializeHelper::DecodeText(outer.text, true);
    // Decodes while plain still holds the decrypting room; the check on plain after it shows that
    // its text was not overwritten.
    EXPECT_EQ(SerializeHelper::DecodeText(inner.text, true).text, SaveJsonText(b));
    EXPECT_EQ(plain.text, SaveJsonText(a));
}

TEST_F(SerializeHelperTest, PlainFileHoldsTheJsonText) {
    Sample s = Filled();
    std::string path = Path("plain.json");
    ASSERT_TRUE(SerializeHelper::SerializeJson(path, &s, false));
    EXPECT_EQ(*Hostrun::Files::Read(path), SaveJsonText(s));
    EXPECT_EQ(*SerializeHelper::DeserializeJson<Sample>(path, false), s);
}

TEST_F(SerializeHelperTest, ReplacesAnExistingFile) {
    std::string path = Path("sample");
    Sample s = Filled();
    ASSERT_TRUE(SerializeHelper::SerializeJson(path, &s, false));
    s.zeta = 99;
    ASSERT_TRUE(SerializeHelper::SerializeJson(path, &s, false));
    EXPECT_EQ(SerializeHelper::DeserializeJson<Sample>(path, false)->zeta, 99);
    // The folder belongs to this test alone, so any other entry could only be a leftover of the
    // two writes.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        EXPECT_EQ(entry.path().filename(), "sample") << "no temporary file left";
}

TEST_F(SerializeHelperTest, BadArgumentsWarnAndAnswerNothing) {
    Sample s;
    // A typed pointer, because the template takes the saved class from it and could not do so from
    // a bare nullptr.
    const Sample* none = nullptr;
    EXPECT_FALSE(SerializeHelper::SerializeJson("", &s, true));
    EXPECT_FALSE(SerializeHelper::SerializeJson(Path("x"), none, true));
    EXPECT_FALSE(SerializeHelper::DeserializeJson<Sample>(std::string(), true));
    EXPECT_FALSE(SerializeHelper::DeserializeJson<Sample>(std::unique_ptr<std::istream>(), true));
    EXPECT_FALSE(SerializeHelper::DeserializeJsonRelativePath<Sample>("", true));
    EXPECT_FALSE(SerializeHelper::SerializeXML("", &s));
    EXPECT_FALSE(SerializeHelper::SerializeXML(Path("x"), none));
    EXPECT_FALSE(SerializeHelper::DeserializeXML<Sample>(""));
    // Compares the whole list in call order, so a missing, doubled or additional warning fails as
    // well.
    EXPECT_EQ(log.Warnings(),
              (std::vector<std::string>{"SerializeJson Without Valid Path.", "SerializeJson obj is Null.",
                                        "DeserializeJson Without Valid Path.", "DeserializeJson Failed!",
                                        "DeserializeJson Without Valid Path.", "SerializeXML Without Valid Path.",
                                        "SerializeXML obj is Null.", "DeserializeXML Without Valid Path."}));
    EXPECT_FALSE(std::filesystem::exists(Path("x")));
}

TEST_F(SerializeHelperTest, MissingOrEmptyFileIsNothingWithoutMessage) {
    EXPECT_FALSE(SerializeHelper::DeserializeJson<Sample>(Path("absent"), true));
    ASSERT_TRUE(Hostrun::Files::WriteAtomic(Path("empty"), ""));
    EXPECT_FALSE(SerializeHelper::DeserializeJson<Sample>(Path("empty"), true));
    // A save that does not exist yet is an ordinary case, so nothing at all may be logged, not
    // even below the level of a warning.
    EXPECT_EQ(log.All(), "");
}

TEST_F(SerializeHelperTest, UnreadableContentsThrow) {
    Sample s = Filled();
    const std::string json = SaveJson(s).dump();
    const std::string cipher = SerializeHelper::EncodeJson(json, true);
    struct Case {
        const char* what;
        std::string text;
    };
    // Each text is meant to fail at a different stage. Cutting eight characters removes two whole
    // Base64 groups, so what is left is still valid Base64; the last one decrypts properly and
    // fails only in the JSON reader. The exception type therefore differs, and any is accepted.
    const Case cases[] = {
        {"plain JSON read as encrypted", json},
        {"not Base64", "@@@@"},
        {"cut short", cipher.substr(0, cipher.size() - 8)},
        {"wrong key", EncryptUtil::AesStr(json, "anotherkeytext", SaveCipherKeys::ivText())},
        {"encrypted text that is no JSON", EncryptUtil::AesStr("{\"zeta\":", SaveCipherKeys::keyText(),
                                                               SaveCipherKeys::ivText())},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Hostrun::Files::WriteAtomic(Path("bad"), c.text));
        EXPECT_ANY_THROW(SerializeHelper::DeserializeJson<Sample>(Path("bad"), true)) << c.what;
    }
}

TEST_F(SerializeHelperTest, StreamAndRelativePathForms) {
    Sample s = Filled();
    // The stream is moved in and closed by the call; its text comes from the tree form, which the
    // reader must take just like the direct writer's text.
    auto in = std::make_unique<std::istringstream>(SerializeHelper::EncodeJson(SaveJson(s).dump(), true));
    EXPECT_EQ(*SerializeHelper::DeserializeJson<Sample>(std::move(in), true), s);

    ASSERT_TRUE(SerializeHelper::SerializeJson(FilePath::persistentDataPath4Res() + "guide/info.json", &s, false));
    FileMgr::ResetInstance();  // search folders of this test's persistent folder
    EXPECT_EQ(*SerializeHelper::DeserializeJsonRelativePath<Sample>("guide/info.json", false), s);
    EXPECT_FALSE(SerializeHelper::DeserializeJsonRelativePath<Sample>("guide/none.json", false));
}

TEST_F(SerializeHelperTest, XmlRoundTrip) {
    Sample s = Filled();
    s.parts = {{"only", 1}};  // a one-entry list reads back as a list
    // An empty list is written as <ratios />, which the XML reader gives back as an empty text, so
    // the list member has to accept that as no entries.
    s.ratios.clear();
    std::string path = Path("sample.xml");
    ASSERT_TRUE(SerializeHelper::SerializeXML(path, &s));
    std::string xml = *Hostrun::Files::Read(path);
    EXPECT_TRUE(xml.starts_with("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Sample><zeta>-3</zeta>")) << xml;
    EXPECT_NE(xml.find("<alpha>x &lt;&amp;&gt; &quot;q&quot; &apos;a&apos; é\n</alpha>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<ratios />"), std::string::npos) << xml;
    // The texts in the XML carry no types: "-3" or "true" become numbers and flags again only
    // because the members of Sample ask for them.
    auto back = SerializeHelper::DeserializeXML<Sample>(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, s);
}

TEST_F(SerializeHelperTest, XmlReaderForms) {
    struct Case {
        const char* xml;
        const char* json;
    };
    // Leaves stay texts even when they look like numbers. The second tag's attribute holds a '>'
    // that must not end the tag, and the indented case shows that white space around child
    // elements is not kept.
    const Case cases[] = {
        {"<r/>", R"("")"},
        {"<r>text</r>", R"("text")"},
        {"<?xml version=\"1.0\"?><!-- c --><r a=\"x>y\"><b>1</b><c/></r>", R"({"b":"1","c":""})"},
        {"<r><item>1</item><item>2</item></r>", R"(["1","2"])"},
        {"<r>\n  <b>&#65;&#x42;&lt;</b>\n</r>\n", R"({"b":"AB<"})"},
        {"<r><![CDATA[<x>&]]></r>", R"("<x>&")"},
    };
    for (const Case& c : cases) EXPECT_EQ(SerializeHelper::XmlToJson(c.xml), SaveJson::parse(c.json)) << c.xml;
    // In turn no element at all, an open element, a wrong end tag, an unknown entity, a second
    // root and text without a tag.
    for (const char* bad : {"", "<r>", "<r></s>", "<r>&bogus;</r>", "<r/><r/>", "text"})
        EXPECT_THROW(SerializeHelper::XmlToJson(bad), std::invalid_argument) << bad;
}

TEST_F(SerializeHelperTest, UnreadableXmlWarnsAndAnswersNothing) {
    // Well-formed XML whose value does not fit the member, so it passes the parser and fails while
    // being mapped. The missing file fails earlier, yet both have to end in a warning of the same
    // form.
    ASSERT_TRUE(Hostrun::Files::WriteAtomic(Path("bad.xml"), "<Sample><zeta>seven</zeta></Sample>"));
    EXPECT_FALSE(SerializeHelper::DeserializeXML<Sample>(Path("bad.xml")));
    EXPECT_FALSE(SerializeHelper::DeserializeXML<Sample>(Path("none.xml")));
    auto warnings = log.Warnings();
    ASSERT_EQ(warnings.size(), 2u);
    // Only the beginning is compared, as the reason in parentheses comes from the exception.
    EXPECT_TRUE(warnings[0].starts_with("DeserializeXML Failed:" + Path("bad.xml"))) << warnings[0];
    EXPECT_TRUE(warnings[1].starts_with("DeserializeXML Failed:" + Path("none.xml"))) << warnings[1];
}

}  // namespace
