/*
 * Checks which sprite a name leads to when sprites are listed, added, cleared or read from JSON,
 * and when several sets are searched in turn. Most sprites live on the test's stack and the set
 * only refers to them; those read from JSON belong to the set instead.
 */
#include "framework/data/resources/SpritesData.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using Hostrun::Sprite;
using Ostra::SpritesData;
using Ostra::SpritesHandler;

namespace {

TEST(SpritesData, TheLaterSpriteOfANameWinsAndMissingOnesAreSkipped) {
    Sprite first("coin"), second("coin"), gem("gem");
    auto gone = std::make_unique<Sprite>("gem");
    SpritesData set;
    set.spritesList({&first, gone.get(), &second, nullptr, &gem});
    // Destroying a listed sprite leaves a dead entry between the living ones, next to the explicit
    // null; lookups must get past both.
    gone.reset();
    EXPECT_EQ(set.Find("coin"), &second);
    EXPECT_EQ(set.Find("gem"), &gem);
    EXPECT_EQ(set.Find("none"), nullptr);
    EXPECT_EQ(set.Find(""), nullptr);
    EXPECT_EQ(SpritesData().Find("coin"), nullptr);  // no list at all
}

TEST(SpritesData, AddingStartsAFreshListAndKeepsTheFirstOfAName) {
    Sprite authored("old"), a("a"), again("a");
    SpritesData set;
    set.spritesList({&authored});
    set.AddSprite(nullptr);
    // No lookup has built the map yet, so this addition drops the list holding "old"; the second
    // "a" is then refused because its name is taken.
    set.AddSprite(&a);
    set.AddSprite(&again);
    EXPECT_EQ(set.spritesList(), (std::vector<Sprite*>{&a}));
    EXPECT_EQ(set.Find("a"), &a);
    EXPECT_EQ(set.Find("old"), nullptr);
    set.ClearAllSprites();
    EXPECT_EQ(set.Find("a"), nullptr);
    EXPECT_TRUE(set.spritesList().empty());
}

TEST(SpritesData, AuthoredSpritesReadFromTheAsset) {
    SpritesData set;
    // The "x" in gem's rect resets the whole rect but keeps the sprite, and the bare 3 must not
    // stop the reading.
    set.Read(nlohmann::json::parse(R"({"type": "SpritesData", "atlasName": "icons",
        "sprites": [{"name": "coin", "rect": [0, 0, 16, 16]}, {"name": "gem", "rect": [16, 0, 8, "x"]}, 3]})"));
    EXPECT_EQ(set.atlasName(), "icons");
    ASSERT_NE(set.Find("coin"), nullptr);
    EXPECT_EQ(set.Find("coin")->rect(), (Hostrun::SpriteRect{0, 0, 16, 16}));
    ASSERT_NE(set.Find("gem"), nullptr);
    EXPECT_EQ(set.Find("gem")->rect(), Hostrun::SpriteRect{});
    // A copy shares the authored sprites.
    SpritesData copy = set;
    EXPECT_EQ(copy.Find("coin"), set.Find("coin"));
}

TEST(SpritesHandler, TheLaterSetWins) {
    Sprite early("coin"), late("coin"), only("gem");
    SpritesData a, b;
    a.spritesList({&early, &only});
    b.spritesList({&late});
    SpritesHandler handler;
    EXPECT_EQ(handler.FindSprite("coin"), nullptr);
    handler.SetData({&a, nullptr, &b});
    EXPECT_EQ(handler.FindSprite("coin"), &late);
    EXPECT_EQ(handler.FindSprite("gem"), &only);
    EXPECT_EQ(handler.FindSprite("none"), nullptr);
}

}  // namespace
