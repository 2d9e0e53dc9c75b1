/*
 * Checks the results of Helper's functions for parsing, text, paths, argument lists, angles and
 * scene trees. The parsing tests share one convention: text that does not parse gives 0 or false
 * instead of an error, and lists and vectors apply this piece by piece, so a bad piece leaves its
 * neighbours intact. Tests that expect logged errors hook the engine log through ErrorLog. Scene
 * tests run on HelperScene, whose tree is built anew for each test, so a test may move, relayer or
 * destroy its scenits.
 */
#include "framework/core/parse/Helper.h"

#include <gtest/gtest.h>

#include <boost/stacktrace.hpp>

#include <clocale>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/text/DateTime.h"
#include "platform/log/EngineLog.h"
#include "platform/testing/TestLocale.h"
#include "platform/scene/Physics.h"
#include "platform/render/Render.h"
#include "platform/scene/World.h"

namespace Ostra {
namespace {

using Hostrun::Boxed;
using Hostrun::Color;
using Hostrun::Scenit;
using Hostrun::Vec3;

// Collects the engine log's errors for one test.
class ErrorLog {
public:
    ErrorLog() {
        Hostrun::EngineLog::SetEcho(false);
        // The listener captures this, so the object has to stay at one address until the
        // destructor takes the listener out again.
        id_ = Hostrun::EngineLog::AddListener([this](const Hostrun::LogEntry& e) {
            if (e.kind == Hostrun::LogKind::Error) errors.push_back(e.text);
        });
    }
    ~ErrorLog() {
        Hostrun::EngineLog::RemoveListener(id_);
        Hostrun::EngineLog::SetEcho(true);
    }
    std::vector<std::string> errors;

private:
    int id_;
};

// The trimmed text must be one whole decimal integer, with at most one sign directly before the
// digits. A value outside int32 gives 0 and is not clamped: 2147483647 is kept, 2147483648 is one
// too many. A result of 0 therefore does not tell bad text from a real zero.
TEST(HelperNumbers, IntegerRule) {
    const std::pair<const char*, int32_t> cases[] = {
        {" 42 ", 42},       {"42", 42},         {"-7", -7},         {"+7", 7},      {"\t5\n", 5},
        {"2147483647", 2147483647}, {"-2147483648", INT32_MIN},
        {"4.5", 0},         {"1,000", 0},       {"0x10", 0},        {"99999999999", 0},
        {"2147483648", 0},  {"", 0},            {"- 5", 0},         {"5-", 0},      {"1e3", 0},
        {"--1", 0},         {"abc", 0},
    };
    for (auto [text, want] : cases) EXPECT_EQ(Helper::String2Int(text), want) << '"' << text << '"';
}

TEST(HelperNumbers, Int64Rule) {
    EXPECT_EQ(Helper::String2Int64("99999999999"), 99999999999LL);
    EXPECT_EQ(Helper::String2Int64(" -9223372036854775808 "), INT64_MIN);
    EXPECT_EQ(Helper::String2Int64("9223372036854775808"), 0);
    EXPECT_EQ(Helper::String2Int64("1.0"), 0);
}

// Equality is exact, so "+1E-1" has to yield the very float that the literal .1f denotes. Digits
// on one side of the point are enough, but an exponent needs its own. Hex floats, NaN and
// infinities give 0, although strtof would accept them.
TEST(HelperNumbers, FloatRule) {
    const std::pair<const char*, float> cases[] = {
        {"1.5", 1.5f}, {" 3 ", 3.f}, {"-2e2", -200.f}, {".5", .5f}, {"5.", 5.f}, {"+1E-1", .1f},
        {"0.99", 0.99f},
        {"1,5", 0.f},  {"1.2.3", 0.f}, {"", 0.f}, {"1e", 0.f}, {"NaN", 0.f}, {"Infinity", 0.f},
        {"-Infinity", 0.f}, {"0x1p3", 0.f}, {"1 000", 0.f},
    };
    for (auto [text, want] : cases) EXPECT_EQ(Helper::String2Float(text), want) << '"' << text << '"';
    EXPECT_EQ(Helper::String2Double("0.1"), 0.1);
    EXPECT_EQ(Helper::String2Double("1,5"), 0.0);
}

TEST(HelperNumbers, FloatIgnoresCommaLocale) {
    std::string german = Hostrun::TestSupport::GermanLocale();
    if (german.empty()) GTEST_SKIP() << "no German locale and no localedef";
    Hostrun::TestSupport::ScopedLocale scope(german);
    // Without this check the test would also pass when the locale had not taken effect, as a point
    // locale gives the same results.
    ASSERT_EQ(std::localeconv()->decimal_point[0], ',');
    EXPECT_EQ(Helper::String2Float("1.5"), 1.5f);
    EXPECT_EQ(Helper::String2Float("1,5"), 0.f);
    EXPECT_EQ(Helper::String2Double("-2.25"), -2.25);
    EXPECT_EQ(Helper::String2ListFloat("0.5;1,5"), (std::vector<float>{0.5f, 0.f}));
    EXPECT_EQ(Helper::String2Vector3("1.5,2.5"), (Vec3{1.5f, 2.5f, 0}));
}

// True takes an integer above zero or the word true in any letter case, after trimming. "-1" is
// false because it is not positive, "1.0" because it is no integer, "2147483648" because it does
// not fit an int32.
TEST(HelperNumbers, BoolRule) {
    for (const char* t : {"1", "7", "TRUE", "true", " true ", "True", "\ttRuE", "+3"})
        EXPECT_TRUE(Helper::String2Bool(t)) << '"' << t << '"';
    for (const char* t : {"0", "-1", "", "yes", "false", "1.0", "2147483648", "truex", "t"})
        EXPECT_FALSE(Helper::String2Bool(t)) << '"' << t << '"';
}

TEST(HelperLists, SplitOnFirstSeparatorCharacterKeepingEmptyPieces) {
    using V = std::vector<int32_t>;
    EXPECT_EQ(Helper::String2ListInt("1;2;x"), (V{1, 2, 0}));
    // A piece between two separators, or after a trailing one as in "1;", still counts and
    // converts to 0, so list positions match text positions.
    EXPECT_EQ(Helper::String2ListInt("1;;3"), (V{1, 0, 3}));
    EXPECT_EQ(Helper::String2ListInt(" 4 ;5"), (V{4, 5}));
    EXPECT_EQ(Helper::String2ListInt("1;"), (V{1, 0}));
    EXPECT_EQ(Helper::String2ListInt("5|6", "|"), (V{5, 6}));
    // Only '|' of "|;" counts: "6;7" is one piece, and no integer.
    EXPECT_EQ(Helper::String2ListInt("5|6;7", "|;"), (V{5, 0}));
    // Empty text gives no pieces, not one empty piece. An empty separator also gives an empty
    // list, not the unsplit text as a single piece.
    EXPECT_EQ(Helper::String2ListInt(""), V{});
    EXPECT_EQ(Helper::String2ListInt("1;2", ""), V{});

    EXPECT_EQ(Helper::String2ListString("a;;b; c"), (std::vector<std::string>{"a", "", "b", " c"}));
    EXPECT_EQ(Helper::String2ListString(""), std::vector<std::string>{});
    EXPECT_EQ(Helper::String2ListFloat("1.5;x;-2"), (std::vector<float>{1.5f, 0, -2}));
    EXPECT_EQ(Helper::String2ListBool("1;0;true;;x"), (std::vector<bool>{true, false, true, false, false}));

    auto boxes = Helper::String2ObjectArray("a;;7");
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].As<std::string>(), "a");
    EXPECT_EQ(boxes[1].As<std::string>("?"), "");
    EXPECT_EQ(boxes[2].As<std::string>(), "7");
    EXPECT_TRUE(Helper::String2ObjectArray("").empty());
}

// Unlike String2ListInt, empty text gives one element, 0, so a caller may read index 0 without
// checking the size.
TEST(HelperLists, IntArrayAlwaysHasAnElement) {
    using V = std::vector<int32_t>;
    EXPECT_EQ(Helper::String2IntArray("2020-1-15"), (V{2020, 1, 15}));
    EXPECT_EQ(Helper::String2IntArray(""), (V{0}));
    EXPECT_EQ(Helper::String2IntArray("3"), (V{3}));
    // The default separator eats the sign.
    EXPECT_EQ(Helper::String2IntArray("-5"), (V{0, 5}));
    EXPECT_EQ(Helper::String2IntArray("1,2", ","), (V{1, 2}));
}

// Missing or unreadable components become 0, and pieces past the last component are dropped. "a, 2
// ," splits into "a", " 2 " and "", which gives 0, 2, 0.
TEST(HelperVectors, Components) {
    using Hostrun::Vec2;
    EXPECT_EQ(Helper::String2Vector3("1,2"), (Vec3{1, 2, 0}));
    EXPECT_EQ(Helper::String2Vector3("1|2|3", '|'), (Vec3{1, 2, 3}));
    EXPECT_EQ(Helper::String2Vector3(""), (Vec3{0, 0, 0}));
    EXPECT_EQ(Helper::String2Vector3("1,2,3,4"), (Vec3{1, 2, 3}));
    EXPECT_EQ(Helper::String2Vector3("a, 2 ,"), (Vec3{0, 2, 0}));
    EXPECT_EQ(Helper::String2Vector2("1.5,-2"), (Vec2{1.5f, -2}));
    EXPECT_EQ(Helper::String2Vector2("7"), (Vec2{7, 0}));
    EXPECT_EQ(Helper::String2Vector2("7;8", ';'), (Vec2{7, 8}));
}

// Channels are divided by 255 without a clamp, so 300 gives about 1.18. Empty text is opaque
// white, but once there is some text a missing colour channel is 0 and a missing alpha is 1. Hex
// is read two digits at a time: "ABC" is AB = 171, then the lone C = 12, then no blue.
TEST(HelperColours, IntegerAndHexChannels) {
    auto near = [](Color a, Color b) {
        return std::fabs(a.r - b.r) < 1e-6f && std::fabs(a.g - b.g) < 1e-6f && std::fabs(a.b - b.b) < 1e-6f &&
               std::fabs(a.a - b.a) < 1e-6f;
    };
    const std::pair<Color, Color> cases[] = {
        {Helper::String2Color("255,0,0", ','), {1, 0, 0, 1}},
        {Helper::String2Color("", ','), {1, 1, 1, 1}},
        {Helper::String2Color("0|0|255|128", '|'), {0, 0, 1, 128 / 255.f}},
        {Helper::String2Color("300,x", ','), {300 / 255.f, 0, 0, 1}},
        {Helper::String2Color("51", ','), {0.2f, 0, 0, 1}},
        {Helper::String2ColorHex("00FF0080"), {0, 1, 0, 128 / 255.f}},
        {Helper::String2ColorHex("ff0000"), {1, 0, 0, 1}},
        {Helper::String2ColorHex(""), {1, 1, 1, 1}},
        {Helper::String2ColorHex("ABC"), {0xAB / 255.f, 0xC / 255.f, 0, 1}},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_TRUE(near(cases[i].first, cases[i].second))
            << i << ": " << cases[i].first.r << "," << cases[i].first.g << "," << cases[i].first.b << ","
            << cases[i].first.a;
}

TEST(HelperTexts, ConfigStringValidity) {
    for (const char* t : {"", "-1", "null", "Null", "NULL"}) EXPECT_FALSE(Helper::IsConfigStringValid(t)) << t;
    for (const char* t : {" ", "nULL", "-1 ", "0", "nul"}) EXPECT_TRUE(Helper::IsConfigStringValid(t)) << t;
}

TEST(HelperTexts, SmallConveniences) {
    const int32_t list[] = {1, -2, 3};
    EXPECT_EQ(Helper::ListInt2String(list), "1;-2;3");
    EXPECT_EQ(Helper::ListInt2String(list, ", "), "1, -2, 3");
    EXPECT_EQ(Helper::ListInt2String({}), "");

    EXPECT_TRUE(Helper::StringStartWith("abc", ""));
    EXPECT_TRUE(Helper::StringStartWith("abc", "ab"));
    EXPECT_FALSE(Helper::StringStartWith("ab", "abc"));
    EXPECT_FALSE(Helper::StringStartWith("abc", "b"));

    // From 10000 up, thousands are cut, not rounded: 25999 gives 25K. A negative amount stays
    // written out.
    const std::pair<int64_t, const char*> amounts[] = {
        {9999, "9999"}, {10000, "10K"}, {25999, "25K"}, {123456, "123K"}, {-50000, "-50000"}, {0, "0"}};
    for (auto [n, want] : amounts) EXPECT_EQ(Helper::FormatAmount(n), want) << n;

    // ASCII counts 1 and the other characters here count 2 per UTF-16 unit: 2 + 2 = 4 for the
    // Chinese text, 1 + 2 * 2 = 5 for the last case.
    EXPECT_EQ(Helper::GetCharacterCount("ab"), 2);
    EXPECT_EQ(Helper::GetCharacterCount("中文"), 4);
    EXPECT_EQ(Helper::GetCharacterCount("a\xF0\x9F\x98\x80"), 5);  // a surrogate pair is two units
    EXPECT_EQ(Helper::StringClone("x"), "x");
}

TEST(HelperTexts, SafeFormat) {
    ErrorLog log;
    EXPECT_EQ(Helper::SafeFormat("{0}+{1}", "a;b"), "a+b");
    const Boxed one[] = {Boxed(1)};
    EXPECT_EQ(Helper::SafeFormat("{0:D3}", one), "001");
    EXPECT_TRUE(log.errors.empty());

    // A pattern that asks for more arguments than it gets comes back unformatted, and the failure
    // goes to the log, not to the caller.
    EXPECT_EQ(Helper::SafeFormat("{0} and {1}", one), "{0} and {1}");
    ASSERT_EQ(log.errors.size(), 1u);
    // The reason, then the stack of the caller.
    EXPECT_NE(log.errors[0].find("SafeFormat"), std::string::npos) << log.errors[0];
    EXPECT_EQ(Helper::SafeFormat("{1}", "only"), "{1}");
    EXPECT_EQ(log.errors.size(), 2u);
}

TEST(HelperTexts, UrlParameters) {
    // An entry needs exactly one '='. "b=" has one and stays with an empty value, while "c" has
    // none and "d=1=2" has two, so both are dropped.
    auto d = Helper::GetUrlParmDict("a=1&b=&c&d=1=2");
    EXPECT_EQ(d, (std::map<std::string, std::string>{{"a", "1"}, {"b", ""}}));
    EXPECT_TRUE(Helper::GetUrlParmDict("").empty());
}

TEST(HelperTexts, Paths) {
    EXPECT_EQ(Helper::GetFileNameFromPath("dir/sub\\name.tar.gz"), "name.tar");
    // A name without a suffix gives "", whereas PathHelper::FileNameWithoutSuffix returns a text
    // without a dot whole.
    EXPECT_EQ(Helper::GetFileNameFromPath("a.b/name"), "");
    EXPECT_EQ(Helper::GetFileNameFromPath("name.txt"), "name");
    EXPECT_EQ(Helper::GetDirFromPath("a\\b/c.txt"), "a/b");
    EXPECT_EQ(Helper::BackDir("a/b/c/d", 2), "a/b");
    EXPECT_EQ(Helper::BackDir("a/b/c/d"), "a/b/c");
    EXPECT_EQ(Helper::BackDir("a/b/c/d", 0), "a/b/c/d");
    EXPECT_EQ(Helper::BackDir("a/b/c/d", -1), "a/b/c/d");
}

TEST(HelperTexts, FunctionTexts) {
    EXPECT_EQ(Helper::GetFuncName("Play (a, b)"), "Play");
    EXPECT_EQ(Helper::GetFuncName(" Set Value)x("), "SetValue");
    EXPECT_EQ(Helper::GetFuncName("Stop"), "Stop");
    using S = std::vector<std::string>;
    EXPECT_EQ(Helper::GetFuncParams("Play (a, b)"), (S{"a", "b"}));
    EXPECT_EQ(Helper::GetFuncParams("F( x ,y ) (z)"), (S{"x", "y"}));
    EXPECT_EQ(Helper::GetFuncParams(""), S{});

    // The part from "_#" up to the suffix is taken out. A name without that marker gives "", not
    // the name itself.
    EXPECT_EQ(Helper::GetClassName("Hero_#3.asset"), "Hero.asset");
    EXPECT_EQ(Helper::GetClassName("Hero_#3"), "Hero");
    EXPECT_EQ(Helper::GetClassName("Hero.asset"), "");
    EXPECT_EQ(Helper::GetClassName(""), "");
}

// Real frames even in optimised builds: no inlining, no tail calls.
struct StackProbe {
    [[gnu::noinline, gnu::optimize("no-optimize-sibling-calls")]] static std::string Outer() {
        std::string s = Inner();
        // Something has to follow the call: as the last action it could become a jump, and Outer's
        // frame would be gone while Inner runs.
        asm volatile("");
        return s;
    }
    [[gnu::noinline, gnu::optimize("no-optimize-sibling-calls")]] static std::string Inner() {
        std::string s = Helper::GetStackTraceModelName();
        asm volatile("");
        return s;
    }
};

TEST(HelperTexts, StackTraceModelNameEndsWithTheDirectCaller) {
    // The chain stops at the first frame without a source line.
    if (boost::stacktrace::stacktrace(0, 1)[0].source_line() == 0) GTEST_SKIP() << "built without debug information";
    std::string chain = StackProbe::Outer();
    const std::string tail = "StackProbe::Outer()->StackProbe::Inner()";
    // Checked first, because the subtraction below would wrap around for a chain shorter than
    // tail, and substr would throw.
    ASSERT_GE(chain.size(), tail.size()) << chain;
    EXPECT_EQ(chain.substr(chain.size() - tail.size()), tail) << chain;
}

TEST(HelperTexts, FileBytes) {
    auto path = std::filesystem::temp_directory_path() / ("helper_bytes_" + std::to_string(::getpid()));
    {
        // The inner block closes the stream, and so flushes it, before the file is read back.
        std::ofstream f(path, std::ios::binary);
        f.write("a\0b", 3);
    }
    EXPECT_EQ(Helper::LoadDataFromFile(path.string()), (std::vector<uint8_t>{'a', 0, 'b'}));
    std::filesystem::remove(path);
    EXPECT_THROW(Helper::LoadDataFromFile(path.string()), std::runtime_error);
}

TEST(HelperTexts, CurrentTimeSecond) {
    // Helper's clock is read first, so it should not be ahead of ticks. Two seconds of slack cover
    // the cut to whole seconds and a slow run.
    int64_t s = Helper::GetCurrentTimeSecond();
    int64_t ticks = Hostrun::UtcNowTicks();
    EXPECT_LE(s, ticks / Hostrun::kTicksPerSecond);
    EXPECT_GE(s + 2, ticks / Hostrun::kTicksPerSecond);
}

TEST(HelperArgs, CopiesAndQueries) {
    const std::vector<Boxed> args = {Boxed(5), Boxed(" 7 "), Boxed("x"), Boxed(1.5f), Boxed(int64_t{9}),
                                     Boxed(),  Boxed(true), Boxed(2.5)};
    EXPECT_EQ(Helper::NewArgList(args, 6).size(), 2u);
    EXPECT_TRUE(Helper::NewArgList(args, 8).empty());
    EXPECT_TRUE(Helper::NewArgList(args, -1).empty());
    const std::vector<std::string> texts = {"a", "b", "c"};
    EXPECT_EQ(Helper::NewStringList(texts, 1), (std::vector<std::string>{"b", "c"}));
    EXPECT_TRUE(Helper::NewStringList(texts, 3).empty());

    // An int is read as it is and text is parsed, so " 7 " gives 7. The other types give 0, even
    // the int64 9, whose value would fit, and the boolean true.
    const int32_t ints[] = {5, 7, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Helper::QueryIntArgs(args, i), ints[i]) << i;
    EXPECT_EQ(Helper::QueryIntArgs(args, 8), 0);
    EXPECT_EQ(Helper::QueryIntArgs(args, -1), 0);

    EXPECT_TRUE(Helper::QueryBoolArgs(args, 6));
    const std::vector<Boxed> boolText = {Boxed("true"), Boxed(1)};
    EXPECT_FALSE(Helper::QueryBoolArgs(boolText, 0));
    EXPECT_FALSE(Helper::QueryBoolArgs(boolText, 1));
    EXPECT_EQ(Helper::QueryFloatArgs(args, 3), 1.5f);
    EXPECT_EQ(Helper::QueryFloatArgs(args, 7), 0.f);  // a double is not a float
    EXPECT_EQ(Helper::QueryFloatArgs(args, 20), 0.f);

    const int a[] = {1, 2}, b[] = {3};
    EXPECT_EQ(Helper::MergerArray<int>(a, b), (std::vector<int>{1, 2, 3}));
}

TEST(HelperAngles, Fit) {
    // AngleFit maps into [-180, 180): 180 itself becomes -180, and 540 - 720 = -180.
    const std::pair<float, float> fit[] = {{190, -170}, {-180, -180}, {180, -180}, {540, -180}, {-190, 170},
                                           {0, 0},      {359, -1},    {-360, 0},   {725, 5}};
    for (auto [in, want] : fit) EXPECT_EQ(Helper::AngleFit(in), want) << in;
    // AngleFit2 maps into [0, 360): -450 + 720 = 270, and 360 becomes 0.
    const std::pair<float, float> fit2[] = {{-90, 270}, {360, 0}, {725, 5}, {-450, 270}, {10, 10}};
    for (auto [in, want] : fit2) EXPECT_EQ(Helper::AngleFit2(in), want) << in;
    EXPECT_EQ(Helper::EulerFit({190, -190, 30}), (Vec3{-170, 170, 30}));
    // 350 to 10 is a turn of +20, not -340.
    EXPECT_EQ(Helper::GetSmoothEulerDest({0, 350, 0}, {0, 10, 0}), (Vec3{0, 370, 0}));
    EXPECT_FLOAT_EQ(Helper::Angle2Radian(180), 3.1415927f);
    EXPECT_FLOAT_EQ(Helper::Radian2Angle(3.1415927f), 180);
}

TEST(HelperAngles, Distances) {
    EXPECT_FLOAT_EQ(Helper::Distance({0, 0, 0}, {3, 4, 12}), 13);
    EXPECT_FLOAT_EQ(Helper::Distance2D({0, 100, 0}, {3, -5, 4}), 5);
    // The comparison is strict: a distance of exactly 5 is not longer than 5.
    EXPECT_FALSE(Helper::IsDistanceLonger({0, 0, 0}, {3, 4, 0}, 5));
    EXPECT_TRUE(Helper::IsDistanceLonger({0, 0, 0}, {3, 4, 0.1f}, 5));
    EXPECT_EQ(Helper::IgnoreHeight({1, 2, 3}), (Vec3{1, 0, 3}));
}

// Three scenits share the name "t", so that search order shows in the results. The branch under
// off is inactive, and offT sits on layer 7 between scenits on 5, which tests whether a walk stops
// there.
class HelperScene : public ::testing::Test {
protected:
    // root
    //   a (layer 5)
    //     t      (layer 5)
    //     off    (inactive, layer 5)
    //       t    (layer 7)
    //         deep (layer 5)
    //   t (layer 5)
    void SetUp() override {
        root = Scenit::Create("root");
        root->SetLayer(5);
        a = Scenit::Create("a", root);
        aT = Scenit::Create("t", a);
        off = Scenit::Create("off", a);
        offT = Scenit::Create("t", off);
        deep = Scenit::Create("deep", offT);
        rootT = Scenit::Create("t", root);
        for (Scenit* s : {a, aT, off, deep, rootT}) s->SetLayer(5);
        offT->SetLayer(7);
        off->SetActive(false);
    }
    Hostrun::World world;
    Scenit *root, *a, *aT, *off, *offT, *deep, *rootT;
};

TEST_F(HelperScene, FindDepthFirstWithInactive) {
    // The branch of a is walked to its end before root's own t is looked at, so aT comes first.
    // Inactive scenits are searched too, as deep shows.
    EXPECT_EQ(Helper::FindChildRecursively(root, "t"), aT);
    EXPECT_EQ(Helper::FindChildRecursively(root, "deep"), deep);
    EXPECT_EQ(Helper::FindChildRecursively(root, "root"), nullptr);  // itself does not count
    EXPECT_EQ(Helper::FindChildRecursively(nullptr, "t"), nullptr);
    EXPECT_EQ(Helper::FindChildrenRecursively(root, "t"), (std::vector<Scenit*>{aT, offT, rootT}));
    // The list version counts the start itself, unlike FindChildRecursively above.
    EXPECT_EQ(Helper::FindChildrenRecursively(root, "root"), (std::vector<Scenit*>{root}));

    struct Mark : Hostrun::Behaviour {};
    offT->AddBehaviour<Mark>();
    rootT->AddBehaviour<Mark>();
    // aT matches the name but has no Mark, so two of the three remain.
    EXPECT_EQ(Helper::FindChildrenRecursively<Mark>(root, "t").size(), 2u);
    EXPECT_EQ(Helper::FindChildComponent<Mark>(a, "off/t"), offT->GetBehaviour<Mark>());
    EXPECT_EQ(Helper::FindChildComponent<Mark>(a, "t"), nullptr);
    EXPECT_EQ(Helper::FindChildComponent<Mark>(a, ""), nullptr);
    Mark* added = Helper::AddComponent<Mark>(aT);
    EXPECT_EQ(Helper::AddComponent<Mark>(aT), added);
}

TEST_F(HelperScene, Ancestry) {
    // Depth does not matter, deep being four levels below root, but a scenit is not its own child.
    EXPECT_TRUE(Helper::IsMyChild(root, deep));
    EXPECT_TRUE(Helper::IsMyChild(a, aT));
    EXPECT_FALSE(Helper::IsMyChild(aT, aT));
    EXPECT_FALSE(Helper::IsMyChild(rootT, aT));
}

TEST_F(HelperScene, Layers) {
    Helper::SwitchLayerRecursively(root, 10, 5);
    // Everything on 5 moves, also below the scenit on 7, which stays.
    for (Scenit* s : {root, a, aT, off, deep, rootT}) EXPECT_EQ(s->layer(), 10) << s->name();
    EXPECT_EQ(offT->layer(), 7);
    Helper::SwitchLayerRecursively(offT, 1, 10);  // offT is not on 10: nothing
    // deep is on 10 and still stays: a start that is not on the old layer ends the call, although
    // such a scenit further down did not stop the first one.
    EXPECT_EQ(deep->layer(), 10);

    Helper::SetLayerRecursively(a, 3);
    for (Scenit* s : {a, aT, off, offT, deep}) EXPECT_EQ(s->layer(), 3);
    EXPECT_EQ(root->layer(), 10);
    // root's layer 10 goes to off and what hangs under it. aT is a sibling of off and keeps 3.
    Helper::PassLayer(root, off);
    EXPECT_EQ(deep->layer(), 10);
    EXPECT_EQ(aT->layer(), 3);
}

TEST_F(HelperScene, TransformsAndParents) {
    aT->SetLocalPosition({1, 2, 3});
    aT->SetLocalScale({2, 2, 2});
    Helper::SetParent(aT, rootT);
    EXPECT_EQ(aT->parent(), rootT);
    EXPECT_EQ(aT->localPosition(), (Vec3{}));
    EXPECT_EQ(aT->localScale(), (Vec3{1, 1, 1}));

    rootT->SetLocalPosition({5, 0, 0});
    Helper::SetLocalPosition(deep, 1, 1, 1);
    Helper::SetParent(deep, rootT, false);  // keeps the world placement
    EXPECT_EQ(deep->parent(), rootT);
    // deep stood at (1, 1, 1) in the world, as its ancestors were not moved. Seen from rootT at x
    // = 5, that is 1 - 5 = -4.
    EXPECT_TRUE(Hostrun::ApproxEqual(deep->localPosition(), Vec3{-4, 1, 1}));
    Helper::SetParent(nullptr, rootT);
    Helper::ResetTransform(nullptr);
}

TEST_F(HelperScene, DestroyChildren) {
    Helper::DestroyChildren(root);
    // Stepping the world before counting lets the check hold even if removal waits for the end of
    // a frame.
    world.Step(0.016);
    EXPECT_EQ(root->childCount(), 0u);
}

TEST_F(HelperScene, ShadersAndColliders) {
    Hostrun::Shader s{"fx"};
    Hostrun::Material m1, m2, m3;
    a->AddBehaviour<Hostrun::Renderer>()->material = &m1;
    deep->AddBehaviour<Hostrun::Renderer>()->material = &m2;
    rootT->AddBehaviour<Hostrun::Renderer>()->material = &m3;
    rootT->AddBehaviour<Hostrun::ParticleSystem>();
    aT->AddBehaviour<Hostrun::Renderer>();  // no material
    Helper::SetShaderRecursively(root, &s);
    EXPECT_EQ(m1.shader, &s);
    EXPECT_EQ(m2.shader, &s);
    // rootT also carries a ParticleSystem, and its material is left alone. m2 hangs under an
    // inactive scenit and is still reached, unlike c3 below.
    EXPECT_EQ(m3.shader, nullptr);

    auto* c1 = a->AddBehaviour<Hostrun::Collider>();
    auto* c2 = aT->AddBehaviour<Hostrun::Collider>();
    auto* c3 = deep->AddBehaviour<Hostrun::Collider>();
    Helper::SetCollider(a, false);
    EXPECT_FALSE(c1->enabled());
    EXPECT_FALSE(c2->enabled());
    EXPECT_TRUE(c3->enabled());  // under an inactive scenit
}

}  // namespace
}  // namespace Ostra
