/*
 * Checks the map and list conveniences by their return values and by what the containers hold
 * afterwards. The random tests set the shared RandomHelper seed before each draw, because
 * GetRandomList advances it and the expected order depends on where it starts.
 */
#include "framework/core/extensions/CustomExtensionsCollections.h"

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/ordered_map.hpp>
#include <string>
#include <vector>

namespace Ostra {
namespace {

namespace CE = CustomExtensions;
using Strings = std::vector<std::string>;

TEST(CollectionExtensionsTest, Dictionaries) {
    // An ordered_map iterates in insertion order: z, a, m.
    nlohmann::ordered_map<std::string, int> dict;
    dict.emplace("z", 1);
    dict.emplace("a", 1);
    dict.emplace("m", 2);
    EXPECT_EQ(CE::GetKey(dict, 1), "a");  // the later entry in the map's order, not the lower key
    EXPECT_EQ(CE::GetKey(dict, 9), "");
    EXPECT_EQ(CE::GetValue(dict, std::string("m")), 2);
    EXPECT_EQ(CE::TryGetValue(dict, std::string("q")), 0);

    EXPECT_TRUE(CE::AddAndCover(dict, std::string("m"), 5));
    // A new key: the three entries become four, while covering "m" added none.
    EXPECT_FALSE(CE::AddAndCover(dict, std::string("n"), 6));
    EXPECT_EQ(dict.size(), 4u);
    EXPECT_EQ(dict.at("m"), 5);

    std::map<int, std::string> byId{{1, "one"}};
    EXPECT_EQ(CE::GetValue(byId, 2), "");
    // The replacing value is a string literal, so this also covers assigning another type to the
    // mapped one.
    EXPECT_TRUE(CE::AddAndCover(byId, 1, "uno"));
    EXPECT_EQ(byId.size(), 1u);
}

TEST(CollectionExtensionsTest, ListsWithoutRepeats) {
    std::vector<int> list{1, 2};
    EXPECT_FALSE(CE::AddNoRepeat(list, 2));
    EXPECT_TRUE(CE::AddNoRepeat(list, 3));
    EXPECT_TRUE(CE::AddRangeNoRepeat(list, {4, 5}));
    // 1 is refused, the first 6 is appended, the second 6 then counts as a repeat.
    EXPECT_FALSE(CE::AddRangeNoRepeat(list, {1, 6, 6}));  // the new one still goes in, once
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 4, 5, 6}));

    std::vector<int> many{1, 2, 1, 3, 2, 1};
    // The 9 is not in the list and has no effect.
    CE::RemoveListRange(many, {1, 2, 9});
    EXPECT_EQ(many, std::vector<int>{3});

    const std::vector<int> data{0, 1, 2, 3, 4};
    EXPECT_EQ(CE::SubArray(data, 1, 3), (std::vector<int>{1, 2, 3}));
    // An index equal to the size is allowed as long as the length is 0.
    EXPECT_EQ(CE::SubArray(data, 5, 0), std::vector<int>{});
    // From index 3 only 5 - 3 = 2 elements remain, one fewer than asked for.
    EXPECT_THROW(CE::SubArray(data, 3, 3), std::out_of_range);
    EXPECT_THROW(CE::SubArray(data, 6, 0), std::out_of_range);

    EXPECT_EQ(CE::ToStr(std::vector<int>{1, 22, -3}), "List ToString:122-3");
    EXPECT_EQ(CE::ToStr(Strings{"a", "b"}), "List ToString:ab");
    EXPECT_EQ(CE::ToStr(std::vector<float>{0.5f, 2}), "List ToString:0.52");
}

TEST(CollectionExtensionsTest, RandomOrders) {
    // GetRandomList draws from the shared sequence: the same seed, the same order.
    RandomHelper::seed = 42;
    Strings input{"a", "b", "b", "c", "d"};
    Strings first = CE::GetRandomList(input);
    EXPECT_TRUE(input.empty());
    RandomHelper::seed = 42;
    Strings again{"a", "b", "b", "c", "d"};
    EXPECT_EQ(CE::GetRandomList(again), first);
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, (Strings{"a", "b", "b", "c", "d"}));  // both equal elements come out

    // The draws are the generator's: index Range(0, count) each time.
    RandomHelper::seed = 7;
    // Distinct ids make removal of the first equal element the same as removal at the drawn index,
    // which the loop below relies on.
    std::vector<int> ids{10, 11, 12};
    std::vector<int> expected;
    {
        // The rehearsal draws move the seed, so it is put back for the real call to start from 7
        // again.
        const int32_t saved = RandomHelper::seed;
        std::vector<int> copy = ids;
        while (!copy.empty()) {
            const int32_t i = RandomHelper::Range(0, static_cast<int32_t>(copy.size()));
            expected.push_back(copy[static_cast<size_t>(i)]);
            copy.erase(copy.begin() + i);
        }
        RandomHelper::seed = saved;
    }
    EXPECT_EQ(CE::GetRandomList(ids), expected);

    // ShuffleList keeps the elements and leaves the shared sequence alone.
    RandomHelper::seed = 5;
    std::vector<int> deck(52);
    for (int i = 0; i < 52; ++i) deck[static_cast<size_t>(i)] = i;
    CE::ShuffleList(deck);
    EXPECT_EQ(RandomHelper::seed, 5);
    std::sort(deck.begin(), deck.end());
    // After sorting, value i at place i shows that no card was lost or doubled.
    for (int i = 0; i < 52; ++i) EXPECT_EQ(deck[static_cast<size_t>(i)], i);
    std::vector<int> none;
    // With fewer than two elements the shuffle loop never runs.
    CE::ShuffleList(none);
}

}  // namespace
}  // namespace Ostra
