/*
 * Parses both achievement tables from text built in memory and checks lookups, messages and field
 * values. The order counts, because the tables keep static state: the empty checks need a process
 * in which neither table was loaded before, and the later ones read the rows parsed halfway
 * through.
 */
#include "game/flow/tables/TDAchievement.h"

#include <gtest/gtest.h>

#include "game/flow/testing/GameTableTestSupport.h"
#include "framework/data/testing/TableTestSupport.h"

namespace Tambro::Game {
namespace {

using Testing::TableText;

TEST(AchievementTablesTest, EmptyUntilLoadedThenLikeEveryTable) {
    Ostra::Testing::LogRecorder log;
    EXPECT_EQ(TDAchievementTable::count(), 0);
    EXPECT_EQ(TDAchievementTypeTable::count(), 0);
    EXPECT_EQ(TDAchievementTable::GetData(1), nullptr);
    EXPECT_EQ(TDAchievementTypeTable::GetData(1), nullptr);
    // One warning for each failed lookup, in call order, naming the row class and not the table.
    EXPECT_EQ(log.Warnings(),
              (std::vector<std::string>{"Can't find key 1 in TDAchievement", "Can't find key 1 in TDAchievementType"}));
    EXPECT_EQ(TDAchievementTable::metaData().tableName(), "achievement");
    EXPECT_EQ(TDAchievementTypeTable::metaData().tableName(), "achievement_type");

    // Drops the two lookup warnings, so that what follows is judged by the parsing alone.
    log.Clear();
    // The second row repeats id 1 with other values, which makes it visible which of the two is
    // kept.
    TDAchievementTable::Parse(TableText("Id\tGroup\tRewardGold\tDescribe\tCondition1\tTitle\tCondition2",
                                        "int\tint\tint\tstring\tint\tint\tint",
                                        {"1\t2\t500\tWin ten levels\t10\t3\t0", "1\t9\t9\tsecond\t9\t9\t9"}));
    TDAchievementTypeTable::Parse(TableText("Id\tProcess", "int\tstring", {"2\tlevels"}));
    // The duplicate is an error, yet the parse still ends with its success line below.
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Invaild,  TDAchievementTable Id already exists 1"});
    EXPECT_EQ(log.Infos(),
              (std::vector<std::string>{"Parse Success TDAchievement", "Parse Success TDAchievementType"}));
    const TDAchievement* a = TDAchievementTable::GetData(1);
    // Fatal, since the checks below dereference the row.
    ASSERT_TRUE(a);
    EXPECT_EQ(TDAchievementTable::count(), 1);
    // 2 and not 9: the first row with the id was kept.
    EXPECT_EQ(a->group(), 2);
    EXPECT_EQ(a->rewardGold(), 500);
    EXPECT_EQ(a->describe(), "Win ten levels");
    EXPECT_EQ(a->condition1(), 10);
    EXPECT_EQ(a->title(), 3);
    EXPECT_EQ(TDAchievementTypeTable::GetData(2)->process(), "levels");
}

}  // namespace
}  // namespace Tambro::Game
