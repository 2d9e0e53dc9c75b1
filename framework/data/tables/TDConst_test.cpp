/*
 * Tests two things: the constant table, queried by key and by member number, and ConfigMgr, whose
 * answers come from stored settings and the remote table. The constant tests parse five rows and
 * then build the array, in that order, because the array takes its rows from the key map. The
 * ConfigMgr tests write a setting or parse a remote table first and then ask. Both tables are
 * static, so their content outlasts a single test.
 */
#include "framework/data/tables/TDConst.h"

#include <gtest/gtest.h>

#include "framework/data/config/ConfigMgr.h"
#include "framework/core/parse/Helper.h"
#include "platform/io/StoredSettings.h"
#include "framework/data/tables/TDRemoteConfig.h"
#include "framework/data/testing/TableTestSupport.h"

using namespace Ostra;
using Ostra::Testing::Bytes;
using Ostra::Testing::LogRecorder;

namespace {

// The game's constant keys, as the game declares them.
enum class ConstType : int32_t {
    // These numbers must agree with kConstTypeMembers, since a query passes only the number and
    // the array was laid out from that list.
    SOUND_DEFAULT_BUTTON = 0,
    SOUND_MAINBGM = 1,
    GAME_TIP_COST = 2,
    SUPPLY_AD_REWARD_COINS = 3,
    SOUND_GAIN_COIN = 4,
    SOUND_CANCEL = 5,
    DEFAULT_DAILY_COIN = 6,
    DEFAULT_DAILY_DOUBLE = 7,
    MAX = 8,
};
// MAX is listed like the other members, so the array has nine slots, 0 to 8, and the last stays
// empty as no row has that key.
constexpr EnumMember kConstTypeMembers[] = {
    {0, "SOUND_DEFAULT_BUTTON"}, {1, "SOUND_MAINBGM"},   {2, "GAME_TIP_COST"},
    {3, "SUPPLY_AD_REWARD_COINS"}, {4, "SOUND_GAIN_COIN"}, {5, "SOUND_CANCEL"},
    {6, "DEFAULT_DAILY_COIN"},   {7, "DEFAULT_DAILY_DOUBLE"}, {8, "MAX"},
};

const std::string kConstHeader = "id\tkey\tvalue\nint\tstring\tstring\nId\tKey\tValue\n";

// The rows include a key that is no member and GAME_TIP_COST twice; several tests count on exactly
// these. The recorder is a member, so it exists before SetUp and holds the messages of the parse.
class TDConstTest : public ::testing::Test {
protected:
    void SetUp() override {
        TDConstTable::Parse(Bytes(kConstHeader +
                                  "1\tSOUND_DEFAULT_BUTTON\tclick\n"
                                  "2\tGAME_TIP_COST\t3.7\n"
                                  "3\tDEFAULT_DAILY_COIN\t250\n"
                                  "4\tNOT_A_MEMBER\t9\n"
                                  "5\tGAME_TIP_COST\t99\n"));
        TDConstTable::InitArrays(kConstTypeMembers);
    }
    LogRecorder log;
};

}  // namespace

TEST_F(TDConstTest, QueriesByMemberWithTypedDefaults) {
    EXPECT_EQ(TDConstTable::QueryString(ConstType::SOUND_DEFAULT_BUTTON, ""), "click");
    // The row exists, so its unreadable number gives 0 and not the default 5.
    EXPECT_EQ(TDConstTable::QueryInt(ConstType::SOUND_DEFAULT_BUTTON, 5), 0);
    EXPECT_FLOAT_EQ(TDConstTable::QueryFloat(ConstType::GAME_TIP_COST, 0), 3.7f);
    // "3.7" does not read as an int, so the result is 0, neither 3 nor the default -1.
    EXPECT_EQ(TDConstTable::QueryInt(ConstType::GAME_TIP_COST, -1), 0);
    EXPECT_EQ(TDConstTable::QueryString(ConstType::GAME_TIP_COST, ""), "3.7");
    EXPECT_EQ(TDConstTable::QueryInt(ConstType::DEFAULT_DAILY_COIN, 0), 250);
    // A member without a row: the default, quietly.
    EXPECT_EQ(TDConstTable::QueryInt(ConstType::SOUND_CANCEL, 42), 42);
    EXPECT_EQ(TDConstTable::QueryString(ConstType::MAX, "none"), "none");
    EXPECT_EQ(log.Errors().size(), 1u);  // the duplicate of the set-up, nothing from the queries
}

TEST_F(TDConstTest, DuplicateKeyKeepsTheFirstRow) {
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"Invaild,  TDConstTable Id already exists GAME_TIP_COST"}));
    // Five rows less the rejected duplicate; NOT_A_MEMBER counts, because the key map knows
    // nothing of the enumeration.
    EXPECT_EQ(TDConstTable::Count(), 4);
    EXPECT_EQ(TDConstTable::GetData("GAME_TIP_COST")->value(), "3.7");
    EXPECT_EQ(log.Infos(), (std::vector<std::string>{"Parse Success TDConst"}));
}

TEST_F(TDConstTest, KeyThatIsNoMemberIsOnlyInTheKeyMap) {
    ASSERT_NE(TDConstTable::GetData("NOT_A_MEMBER"), nullptr);
    EXPECT_EQ(TDConstTable::GetData("NOT_A_MEMBER")->IntVal(), 9);
    // Walks all nine slots; the empty ones are skipped.
    for (int32_t i = 0; i <= 8; ++i)
        if (const TDConst* row = TDConstTable::GetData(i)) {
            EXPECT_NE(row->key(), "NOT_A_MEMBER");
        }
}

TEST_F(TDConstTest, IndexOutsideTheArrayLogsAnErrorAndGivesTheDefault) {
    // Drops the duplicate error of the set-up, so that the list below holds just the three failed
    // lookups.
    log.Clear();
    EXPECT_EQ(TDConstTable::GetData(9), nullptr);
    EXPECT_EQ(TDConstTable::QueryInt(-1, 7), 7);
    EXPECT_EQ(TDConstTable::GetData("nothing"), nullptr);
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"Can't find key 9 in TDConst", "Can't find key -1 in TDConst",
                                                      "Can't find key nothing in TDConst"}));
}

// The array shares ownership of its rows, so "click" and 250 outlive the parse that replaced them
// in the key map. After InitArrays slot 0 gives "tap", and DEFAULT_DAILY_COIN, absent from the new
// file, gives the default 0.
TEST_F(TDConstTest, ArrayKeepsItsRowsUntilTheNextInitArrays) {
    TDConstTable::Parse(Bytes(kConstHeader + "1\tSOUND_DEFAULT_BUTTON\ttap\n"));
    EXPECT_EQ(TDConstTable::QueryString(ConstType::SOUND_DEFAULT_BUTTON, ""), "click");
    EXPECT_EQ(TDConstTable::QueryInt(ConstType::DEFAULT_DAILY_COIN, 0), 250);
    TDConstTable::InitArrays(kConstTypeMembers);
    EXPECT_EQ(TDConstTable::QueryString(ConstType::SOUND_DEFAULT_BUTTON, ""), "tap");
    EXPECT_EQ(TDConstTable::QueryInt(ConstType::DEFAULT_DAILY_COIN, 0), 0);
}

// The highest number is 3, so slots 0 to 3 exist whatever the order of the members. Slot 0 is
// empty and silent, while index 4 is outside and logs an error.
TEST_F(TDConstTest, ArraySizeFollowsTheHighestMemberNumber) {
    const EnumMember sparse[] = {{3, "DEFAULT_DAILY_COIN"}, {1, "SOUND_DEFAULT_BUTTON"}};
    TDConstTable::InitArrays(sparse);
    log.Clear();
    EXPECT_EQ(TDConstTable::GetData(0), nullptr);  // no member 0: empty slot, no message
    EXPECT_EQ(TDConstTable::GetData(1)->value(), "click");
    EXPECT_EQ(TDConstTable::GetData(3)->value(), "250");
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_EQ(TDConstTable::GetData(4), nullptr);
    EXPECT_EQ(log.Errors().size(), 1u);
}

// ---------------------------------------------------------------------------

class ConfigMgrTest : public ::testing::Test {
protected:
    Ostra::Testing::DataFolder folder;
    LogRecorder log;
};

TEST_F(ConfigMgrTest, FirstOpenTimeIsStoredOnceAndKept) {
    // Taken before the manager is created, so that the stored time can be bracketed between two
    // readings of the clock.
    const int64_t before = Helper::GetCurrentTimeSecond();
    const int64_t first = ConfigMgr::ResetInstance().firstOpenTimeTicks();
    EXPECT_GE(first, before);
    EXPECT_LE(first, Helper::GetCurrentTimeSecond());
    EXPECT_EQ(Hostrun::StoredSettings::GetString(ConfigMgr::STARTTIMEKEY), std::to_string(first));

    // A stored number is taken over as it is by the next instance, however far it lies from the
    // current time.
    Hostrun::StoredSettings::SetString(ConfigMgr::STARTTIMEKEY, "63800000000");
    EXPECT_EQ(ConfigMgr::ResetInstance().firstOpenTimeTicks(), 63800000000);

    // Text that is not a number counts as no stored time: the current time is used and written
    // over it.
    Hostrun::StoredSettings::SetString(ConfigMgr::STARTTIMEKEY, "soon");
    EXPECT_GE(ConfigMgr::ResetInstance().firstOpenTimeTicks(), before);
    EXPECT_NE(Hostrun::StoredSettings::GetString(ConfigMgr::STARTTIMEKEY), "soon");
}

// One instance is kept throughout, so the changing answers show that the setting is read at each
// call. Case and outer spaces do not matter, but the hyphen does: "nonorganic" gives false.
TEST_F(ConfigMgrTest, BigBoomFollowsTheAttribution) {
    const ConfigMgr& mgr = ConfigMgr::ResetInstance();
    EXPECT_FALSE(mgr.isBigBoomOpen());  // before the first attribution callback
    struct Case {
        const char* stored;
        bool open;
    };
    for (const Case& c : {Case{"non-organic", true}, Case{"  Non-Organic ", true}, Case{"organic", false},
                          Case{"nonorganic", false}}) {
        Hostrun::StoredSettings::SetString("AppsFlyerAttr", c.stored);
        EXPECT_EQ(mgr.isBigBoomOpen(), c.open) << c.stored;
    }
    // The last case left isBigBoomOpen false, yet the answer for time 0 is true.
    EXPECT_TRUE(mgr.GetBigBoomStateByTime(0));
}

// A missing key means online, while a key with an empty value means offline. Other values are
// compared without regard to case or outer spaces.
TEST_F(ConfigMgrTest, AppIsOnlineUnlessTheRemoteValueSaysOtherwise) {
    const ConfigMgr& mgr = ConfigMgr::ResetInstance();
    struct Case {
        const char* table;
        bool online;
    };
    const std::string header = "i\tv\nstring\tstring\nId\tValue\n";
    const Case cases[] = {
        {"other\tx\n", true},
        {"key_app_state\t  OFFLINE \n", false},
        {"key_app_state\t Online  \n", true},
        {"key_app_state\t\n", false},
    };
    for (const Case& c : cases) {
        // Each parse replaces the remote table whole, so no row of the previous case is left to
        // answer.
        TDRemoteConfigTable::Parse(Bytes(header + c.table));
        EXPECT_EQ(mgr.isAppOnline(), c.online) << c.table;
    }
    // Only the first case lacks the key; the empty value is a row that was found and logs nothing.
    EXPECT_EQ(log.Warnings(), (std::vector<std::string>{"Can't find key key_app_state in TDRemoteConfig"}));
}
