/*
 * Tests the random helpers and the text helpers that sit beside them. The fixture seeds both the
 * engine's source and the framework's shared one before each of its tests, so draws from them
 * repeat from run to run. Results that depend on chance are checked over many draws with wide
 * margins, while ends, distinctness and refused input are checked exactly. The text tests use no
 * fixture and set the locale and the clock themselves.
 */
#include "game/flow/util/RandomUtil.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "framework/core/math/RandomHelper.h"
#include "platform/testing/TestLocale.h"
#include "framework/core/testing/TestSupport.h"
#include "platform/text/DateTime.h"
#include "framework/core/time/TimeHelper.h"
#include "game/flow/util/CollUtil.h"
#include "game/flow/util/CustomRandomHelper.h"
#include "game/flow/util/EngineRandom.h"
#include "game/flow/util/UtilTools.h"

namespace Tambro::Game {
namespace {

// Both sources start from known seeds, and the shared one is put back.
class RandomTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = Ostra::RandomHelper::seed;
        Ostra::RandomHelper::seed = 20240611;
        EngineRandom::InitState(7);
    }
    // Only the shared seed goes back; the engine's state stays where the test left it, and the
    // next SetUp sets it anew.
    void TearDown() override { Ostra::RandomHelper::seed = saved; }

    static std::vector<int> Iota(int n) {
        std::vector<int> v(static_cast<size_t>(n));
        std::iota(v.begin(), v.end(), 0);
        return v;
    }
    // Sorts its own copy of v, but compares with `of` as it stands, so `of` must already be in
    // ascending order.
    static bool IsPermutationOf(std::vector<int> v, const std::vector<int>& of) {
        std::sort(v.begin(), v.end());
        return v == of;
    }

    int32_t saved = 0;
};

TEST_F(RandomTest, EngineRangesKeepTheirEnds) {
    std::set<int32_t> ints;
    // Both hold the distance from 2, which runs from 0 to 2. Of 2000 even draws about 10 fall
    // within 0.01 of either end, enough for the two bounds below.
    float low = 1, high = 0;
    for (int i = 0; i < 2000; ++i) {
        ints.insert(EngineRandom::Range(-2, 3));
        const float f = EngineRandom::Range(2.f, 4.f);
        low = std::min(low, f - 2);
        high = std::max(high, f - 2);
        ASSERT_TRUE(f >= 2 && f <= 4) << f;
    }
    EXPECT_EQ(ints, (std::set<int32_t>{-2, -1, 0, 1, 2})) << "the top is left out";
    EXPECT_LT(low, 0.01f);
    EXPECT_GT(high, 1.99f);
    // Equal or reversed ends leave nothing to draw from, and the first argument comes back.
    EXPECT_EQ(EngineRandom::Range(5, 5), 5);
    EXPECT_EQ(EngineRandom::Range(5, -5), 5);
    // The width here is 4294967295, which would overflow if the ends were subtracted as int32_t.
    EXPECT_LT(EngineRandom::Range(INT32_MIN, INT32_MAX), INT32_MAX) << "a range wider than 32 bits";
}

TEST_F(RandomTest, SortRandomMovesEveryElement) {
    for (int n = 0; n <= 8; ++n)
        for (int round = 0; round < 50; ++round) {
            std::vector<int> v = Iota(n);
            CollUtil::SortRandom(v);
            ASSERT_TRUE(IsPermutationOf(v, Iota(n))) << n;
            // Since v started as 0, 1, 2 and so on, a value equal to its index is an element that
            // stayed in place. A single element has nowhere to go, so size 1 is left out.
            for (int i = 0; i < n && n > 1; ++i) ASSERT_NE(v[static_cast<size_t>(i)], i) << "size " << n;
        }
    // The separator follows the last element too.
    EXPECT_EQ(CollUtil::Print(std::vector<int>{1, 2, 3}, ", "), "1, 2, 3, ");
    EXPECT_EQ(CollUtil::Print(std::vector<float>{0.5f}, "|"), "0.5|");
}

TEST_F(RandomTest, CollectionPicksWithAndWithoutRepeats) {
    const std::vector<int> five = Iota(5);
    // A negative count has to be caught before it is cast to size_t, where -1 would become a huge
    // size.
    for (int count : {-1, 0}) {
        EXPECT_TRUE(RandomUtil::GetFromCollNotSame(five, count).empty());
        EXPECT_TRUE(RandomUtil::GetFromCollSame(five, count).empty());
    }
    EXPECT_TRUE(RandomUtil::GetFromCollSame(std::vector<int>{}, 3).empty());
    EXPECT_THROW(RandomUtil::GetRandom(std::vector<int>{}), std::out_of_range);

    const std::vector<int> three = RandomUtil::GetRandom(five, 3, false);
    EXPECT_EQ(std::set<int>(three.begin(), three.end()).size(), 3u) << "no repeats";
    EXPECT_TRUE(IsPermutationOf(RandomUtil::GetFromCollNotSame(five, 9), five)) << "at most all of them";

    // With 200 draws from five elements, the chance that one of them never comes up is far below
    // one in a billion.
    const std::vector<int> many = RandomUtil::GetRandom(five, 200, true);
    EXPECT_EQ(many.size(), 200u);
    EXPECT_EQ(std::set<int>(many.begin(), many.end()), std::set<int>(five.begin(), five.end()))
        << "drawn with replacement from all of them";
}

TEST_F(RandomTest, WeightedDrawsFollowTheRunningSums) {
    const nlohmann::ordered_map<std::string, float> dict = {{"a", 1}, {"b", 0}, {"c", 3}};
    const auto t = RandomUtil::SetThreshold(dict);
    EXPECT_EQ(t.items, (std::vector<std::string>{"a", "b", "c"}));
    // "b" adds nothing, so its sum equals that of "a". A draw below 1 stops at "a", and from 1 on
    // the first sum above it is the 4 of "c", which gives "c" three quarters of the range.
    EXPECT_EQ(t.sums, (std::vector<float>{1, 1, 4}));

    std::map<std::string, int> counts;
    for (const std::string& item : RandomUtil::GetRandom(dict, 4000, true)) ++counts[item];
    EXPECT_EQ(counts["b"], 0) << "a weight of 0 is never drawn";
    EXPECT_NEAR(counts["c"] / 4000.0, 0.75, 0.03);

    // The zero weight comes first here, with a sum of 0. Even a draw of exactly 0 passes it by,
    // because the sum must be above the draw.
    const std::map<std::string, float> onlyZeroAndFive = {{"x", 0}, {"y", 5}};
    for (int i = 0; i < 50; ++i) EXPECT_EQ(RandomUtil::GetRandom(onlyZeroAndFive), "y");
}

TEST_F(RandomTest, WeightedDrawsWithoutRepeatsLowerTheSumsAfterADrawnItem) {
    // The heavy item goes first nearly always; the next draw must then be
    // even between the two light ones, which only holds when the sums after
    // the heavy one came down by its weight.
    const nlohmann::ordered_map<std::string, float> dict = {{"heavy", 98}, {"a", 1}, {"b", 1}};
    // Counts what comes second after "heavy". The sums 98, 99, 100 become 1, 2 once it is gone;
    // left at 99, 100 they would give "a" nearly every second draw.
    std::map<std::string, int> second;
    for (int i = 0; i < 400; ++i) {
        const auto drawn = RandomUtil::GetRandom(dict, 3, false);
        ASSERT_EQ(std::set<std::string>(drawn.begin(), drawn.end()).size(), 3u) << "each item once";
        // About 2 rounds in 100 start with a light item and are not counted. That leaves some 390,
        // or about 195 for each light item, well above the bound of 120.
        if (drawn[0] == "heavy") ++second[drawn[1]];
    }
    EXPECT_GT(second["a"], 120);
    EXPECT_GT(second["b"], 120);
    EXPECT_THROW(RandomUtil::GetRandom(dict, 4, false), std::invalid_argument);
    EXPECT_THROW(RandomUtil::GetRandom(std::map<int, float>{}), std::out_of_range);
}

TEST_F(RandomTest, ChancesAtAndBetweenTheirEnds) {
    int half = 0;
    for (int i = 0; i < 1000; ++i) {
        // The literal's type picks the overload: a plain 100 is a percentage, while 1.f is a
        // probability and certain. A plain 1 would mean one chance in a hundred.
        ASSERT_FALSE(RandomUtil::IsTrue(0));
        ASSERT_TRUE(RandomUtil::IsTrue(100));
        ASSERT_TRUE(RandomUtil::IsTrue(1.f));
        ASSERT_TRUE(RandomUtil::IsTrue(2.f));
        ASSERT_FALSE(RandomUtil::IsTrue(0.f));
        ASSERT_FALSE(RandomUtil::IsTrue(-1.f));
        half += RandomUtil::IsTrue(50);
    }
    EXPECT_NEAR(half / 1000.0, 0.5, 0.06);
}

TEST_F(RandomTest, DistinctNumbersAndElementsInRandomOrder) {
    // From 5 to 14 there are exactly 10 numbers, so the last ones are found only by redrawing
    // until a free one turns up.
    const std::vector<int32_t> all = UtilTools::GetRandomArray(10, 5, 15);
    EXPECT_TRUE(IsPermutationOf(all, [] {
        std::vector<int> v(10);
        std::iota(v.begin(), v.end(), 5);
        return v;
    }())) << "as many as the range holds";
    const std::vector<int32_t> some = UtilTools::GetRandomArray(3, 0, 100);
    EXPECT_EQ(std::set<int32_t>(some.begin(), some.end()).size(), 3u);
    EXPECT_THROW(UtilTools::GetRandomArray(11, 5, 15), std::invalid_argument) << "they could never all differ";

    const std::vector<int> list = Iota(6);
    EXPECT_TRUE(IsPermutationOf(UtilTools::GetDisturbArray(list), list));
    const auto four = UtilTools::GetRandomArray(list, 4);
    ASSERT_TRUE(four.has_value());
    EXPECT_EQ(std::set<int>(four->begin(), four->end()).size(), 4u);

    Ostra::Testing::LogSink log;
    EXPECT_FALSE(UtilTools::GetRandomArray(std::vector<int>{1, 2}, 3).has_value());
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"tempLst.Count = 2  sum = 3"}));
}

TEST_F(RandomTest, StepsOnAGridWithBothEnds) {
    std::set<float> floats;
    std::set<int32_t> ints;
    for (int i = 0; i < 500; ++i) {
        floats.insert(CustomRandomHelper::Range(1.f, 2.f, 0.25f));
        ints.insert(CustomRandomHelper::Range(10, 21, 5));
    }
    // Multiples of 0.25 are exact in a float, so the set can be compared without a tolerance. The
    // integer grid stops at 20, since 25 would pass 21.
    EXPECT_EQ(floats, (std::set<float>{1.f, 1.25f, 1.5f, 1.75f, 2.f}));
    EXPECT_EQ(ints, (std::set<int32_t>{10, 15, 20}));
    EXPECT_EQ(CustomRandomHelper::Range(3.f, 9.f, 0.f), 3.f);
    EXPECT_EQ(CustomRandomHelper::Range(3, 9, 0), 3);
    // 6 divided by 1e-12 is about 6e12 steps, so the count has to be checked before it is turned
    // into an int.
    EXPECT_EQ(CustomRandomHelper::Range(3.f, 9.f, 1e-12f), 3.f) << "more steps than an int holds";
    EXPECT_EQ(CustomRandomHelper::Range(9, 3, 2), 9) << "no step fits";
}

TEST(UtilToolsTextTest, SplitAtBars) {
    struct Case {
        const char* text;
        std::vector<std::string> parts;
    };
    const Case cases[] = {
        {"a|b|c", {"a", "b", "c"}},
        {"", {""}},
        {"a||", {"a", "", ""}},
        {"|", {"", ""}},
        {"no bar", {"no bar"}},
    };
    for (const Case& c : cases) EXPECT_EQ(UtilTools::GetArrStringSplit(c.text), c.parts) << c.text;
}

TEST(UtilToolsTextTest, YesterdayInTheCultureOfTheEnvironment) {
    // Static, so that the clock's lambda reads it without a capture and later assignments move the
    // clock.
    static int64_t now = Hostrun::TicksFromParts(2028, 3, 1, 0, 30);
    Ostra::TimeHelper::SetNowSource([] { return now; });
    {
        Hostrun::TestSupport::ScopedLocale plain("C");
        EXPECT_EQ(UtilTools::GetYesterdayMonthStrDay(), "February 29th") << "a leap year";
    }
    if (const std::string german = Hostrun::TestSupport::GermanLocale(); !german.empty()) {
        Hostrun::TestSupport::ScopedLocale scoped(german);
        now = Hostrun::TicksFromParts(2027, 4, 2);
        EXPECT_EQ(UtilTools::GetYesterdayMonthStrDay(), "April 1th") << "'th' whatever the day";
        // April is spelled alike in English and German, so this second date is the one that shows
        // the month name follows the locale.
        now = Hostrun::TicksFromParts(2027, 4, 1);
        EXPECT_EQ(UtilTools::GetYesterdayMonthStrDay(), "März 31th");
    }
    // Clears the source, which would otherwise go on giving this test's date to tests run later in
    // the same process.
    Ostra::TimeHelper::SetNowSource(nullptr);
}

}  // namespace
}  // namespace Tambro::Game
