// The gameplay manager: the unlock rule, the stage fix-up of the deployment
// slots, and, on a started game, the writes on focus loss, the play-time
// record, the offline notice, the music and the common analytics data.
#include "game/flow/gameplay/GameplayMgr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "services/analytics/analysis/DataAnalysisMgr.h"
#include "framework/ui/audio/AudioMgr.h"
#include "framework/ui/audio/SoundButton.h"
#include "framework/core/bigint/BigInteger.h"
#include "game/flow/ids/UIID.h"
#include "game/flow/save/PlayerInfoMgr.h"
#include "framework/data/saves/DataTestSupport.h"
#include "platform/scene/World.h"
#include "game/flow/testing/GameBootFixture.h"
#include "game/flow/testing/GameTableTestSupport.h"
#include "game/flow/testing/RecordingHints.h"

namespace Tambro::Game {
namespace {

using Testing::TableText;

// Soldiers of stage 1 unless said: 1 and 2 unlocked; 3 to 7 locked with
// unlock types 1 to 4 and 0; 8 of stage 2, free to unlock; 41, 42 the
// first-play soldiers.
class GameplayRulesTest : public ::testing::Test {
protected:
    // The order matters: state left by earlier tests is dropped, the tables are parsed and the
    // manager is linked before the record's handler is made. Data() dereferences the record
    // unchecked, so it may be used only after that.
    GameplayRulesTest() {
        PlayerInfoMgr::ForgetForTests();
        // Soldiers 3 to 6 each test one unlock type, with a progress of 5, or 100 for coins.
        // Soldier 8 has type 1 with progress 0, so level 1 is enough: 1 - 1 >= 0.
        TDSoldiersConfigTable::Parse(TableText("ID\tIsSolider\tUnlock\tUnlockType\tUnlockProgress\tStage",
                                               "int\tbool\tbool\tint\tint\tint",
                                               {"41\t1\t1\t0\t0\t0", "42\t1\t1\t0\t0\t0", "1\t1\t1\t0\t0\t1",
                                                "2\t1\t1\t0\t0\t1", "3\t1\t0\t1\t5\t1", "4\t1\t0\t2\t100\t1",
                                                "5\t1\t0\t3\t5\t1", "6\t1\t0\t4\t5\t1", "7\t1\t0\t0\t0\t1",
                                                "8\t1\t0\t1\t0\t2", "1000\t1\t0\t0\t0\t0"}));
        Testing::LoadLevels(10);
        TDStageTable::Parse(TableText("ID\tLevel", "int\tint", {"1\t0", "2\t8"}));
        gameplay = GameplayMgr::S();
        PlayerInfoMgr::SetGameplay(gameplay);
        handler.emplace();
        Data().isNewPlayer = false;
        Data().curStage = 1;
    }
    // The record, the link and the tables are static and would otherwise carry over into the next
    // test.
    ~GameplayRulesTest() override {
        handler.reset();
        PlayerInfoMgr::ForgetForTests();
        PlayerInfoMgr::SetGameplay(nullptr);
        Testing::ClearGameTables();
    }
    static GameData& Data() { return *PlayerInfoMgr::data(); }
    static std::vector<int32_t>& Chosen() { return Data().solidersDatas.chooseSoliders; }

    // Declared first and so destroyed last: the temporary save folder outlasts everything that may
    // write to it.
    Ostra::Testing::TempPersistentFolder folder;
    Ostra::Testing::LogRecord log;
    Hostrun::World world;
    GameplayMgr* gameplay = nullptr;
    // Optional, so that the constructor can make it after the tables and the link, and the
    // destructor can end it before they go.
    std::optional<PlayerInfoMgr> handler;
};

TEST_F(GameplayRulesTest, ASoldierIsUnlockableByItsTypesThreshold) {
    struct Case {
        const char* what;
        int32_t id;
        std::function<void(GameData&)> set;
        bool unlockable;
    };
    // Each counted type has a pair of cases, one exactly at its threshold and one just below, so a
    // > in place of >= or an off-by-one would show.
    const Case cases[] = {
        {"levels passed: level 6 is five passed", 3, [](GameData& d) { d.currentLevel = 6; }, true},
        {"levels passed: level 5 is four passed", 3, [](GameData& d) { d.currentLevel = 5; }, false},
        {"coins: exactly the price", 4, [](GameData& d) { d.AddCoin(100, true); }, true},
        {"coins: one short", 4, [](GameData& d) { d.AddCoin(99, true); }, false},
        {"play days: five", 5, [](GameData& d) { d.playDays = 5; }, true},
        {"play days: four", 5, [](GameData& d) { d.playDays = 4; }, false},
        {"endless levels passed: six reached", 6, [](GameData& d) { d.endlessLevel = 6; }, true},
        {"endless levels passed: five reached", 6, [](GameData& d) { d.endlessLevel = 5; }, false},
        {"rewarded videos: never reported", 7, [](GameData& d) {
             // Level and coins are high and the row's progress is 0, so only the type itself can
             // account for the refusal.
             d.currentLevel = 9;
             d.AddCoin(Ostra::BigInteger(1000000), true);
         }, false},
        {"a soldier the table lacks", 999, [](GameData&) {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh record. Otherwise the 100 coins of one case would join the
        // 99 of the next, and 199 would pass where 99 must fail.
        Data() = GameData();
        Data().InitWithEmptyData();
        Data().OnDataLoadFinish();
        c.set(Data());
        EXPECT_EQ(gameplay->IsSoliderCanUnlock(c.id), c.unlockable);
    }
}

TEST_F(GameplayRulesTest, TheUnlockMarkerCountsOnlyLockedSoldiersOfTheCurrentStage) {
    EXPECT_FALSE(gameplay->HasSoliderCanUnlock()) << "soldier 8 is free but of stage 2";
    // Level 6 means five passed, just what soldier 3 asks, while the other locked soldiers of
    // stage 1 stay out of reach. Unlocking 3 therefore turns the marker off again below.
    Data().currentLevel = 6;
    EXPECT_TRUE(gameplay->HasSoliderCanUnlock());
    Data().solidersDatas.GetData(3)->isUnlock = true;
    EXPECT_FALSE(gameplay->HasSoliderCanUnlock()) << "already unlocked";
    // Only the stage changes: soldier 8 was free all along and now counts.
    Data().curStage = 2;
    EXPECT_TRUE(gameplay->HasSoliderCanUnlock());
}

TEST_F(GameplayRulesTest, TheStageFixUpRefillsTheSlotsWithUpToThreeUnlockedStageSoldiers) {
    struct Case {
        const char* what;
        std::vector<int32_t> before;
        std::vector<int32_t> unlockAlso;
        std::vector<int32_t> after;
    };
    // The third case has four unlocked soldiers of stage 1, namely 1, 2, 3 and 4, and the limit
    // leaves out 4. In the last case 41 is unlocked but of stage 0, so it is not chosen.
    const Case cases[] = {
        // The cleaning leaves [1000]; the first choice replaces it.
        {"first-play slots with the sign-in soldier", {41, 42, 1000}, {}, {1, 2}},
        {"no slots", {}, {}, {1, 2}},
        {"more stage soldiers than three", {41}, {3, 4}, {1, 2, 3}},
        {"the first-play soldiers are of stage 0", {1, 2}, {41}, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Chosen() = c.before;
        for (int32_t id : c.unlockAlso) Data().solidersDatas.GetData(id)->isUnlock = true;
        // Cleared first, so that a dirty record afterwards can come only from the fix-up, even
        // where the slots end as they began.
        PlayerInfoMgr::dataDirtyRecorder.SetIsDirty(false);
        gameplay->CleanAndChooseNewStageSolider();
        EXPECT_EQ(Chosen(), c.after);
        EXPECT_TRUE(PlayerInfoMgr::dataDirtyRecorder.GetIsDirty());
        // Locks them again, as the cases share one record and an extra unlocked soldier would
        // change the next result.
        for (int32_t id : c.unlockAlso) Data().solidersDatas.GetData(id)->isUnlock = false;
    }
}

// Runs against a game booted as far as the home scene, so StartGameplay has already run when a
// test begins. The save file serves as evidence: a test removes it and then looks whether a write
// brought it back.
class StartedGameTest : public Testing::GameBootFixture {
protected:
    void SetUp() override { ASSERT_TRUE(BootToHome()); }
    bool SaveFileExists() { return std::filesystem::exists(PlayerInfoMgr::dataFilePath()); }
    void RemoveSaveFile() {
        std::filesystem::remove(PlayerInfoMgr::dataFilePath());
        ASSERT_FALSE(SaveFileExists());
    }
    static GameData& Data() { return *PlayerInfoMgr::data(); }

    // A member, so it exists before SetUp boots the game and can count the Init call made during
    // the start.
    Testing::RecordingHints hints;
};

TEST_F(StartedGameTest, ThePopupHintsAreResetOnceAsPlayStarts) { EXPECT_EQ(hints.initCount(), 1); }

TEST_F(StartedGameTest, LosingTheFocusWritesTheRecordOnlyWhenItChanged) {
    ASSERT_TRUE(SaveFileExists()) << "the first play-time record saved it";
    RemoveSaveFile();
    // The record is unchanged since its last save, so losing the focus must not bring the file
    // back.
    world.SendFocus(false);
    EXPECT_FALSE(SaveFileExists()) << "nothing changed, nothing written";
    Data().AddCoin(5, true);
    // The record is dirty by now, so a missing file shows that gaining the focus does not save,
    // rather than that there was nothing to save.
    world.SendFocus(true);
    EXPECT_FALSE(SaveFileExists()) << "gaining the focus writes nothing";
    world.SendFocus(false);
    EXPECT_TRUE(SaveFileExists());
    // The write also clears the dirty mark, so another loss of focus would write nothing.
    EXPECT_FALSE(PlayerInfoMgr::dataDirtyRecorder.GetIsDirty());
}

TEST_F(StartedGameTest, ThePlayTimeIsRecordedAndSavedEverySixtySecondsOfRealTime) {
    // Once to find the beat, then a whole period.
    RemoveSaveFile();
    // The boot took an unknown part of the period, so this steps to the next record first. From
    // there 59 s must pass without a write, and two more steps reach 61 s, beyond the 60 s period.
    ASSERT_TRUE(StepUntil([&] { return SaveFileExists(); }, 61, 1.0));
    RemoveSaveFile();
    const std::string before = Data().lastPlayTimeString;
    Frames(59, 1.0);
    EXPECT_FALSE(SaveFileExists());
    Frames(2, 1.0);
    EXPECT_TRUE(SaveFileExists());
    EXPECT_GE(std::stoll(Data().lastPlayTimeString), std::stoll(before));
}

TEST_F(StartedGameTest, TheOfflineNoticeFollowsTheNetworkAtTheTwoSecondChecks) {
    using R = Hostrun::NetworkReachability;
    const double start = world.time();
    Hostrun::Device::SetInternetReachability(R::NotReachable);
    ASSERT_TRUE(StepUntil([] { return IsOpen(UIID::OfflinePanel); }));
    // The network may drop just after a check, so a full period, and a frame for the step, can
    // pass before the notice opens.
    EXPECT_LE(world.time() - start, GameplayMgr::kNetworkCheckSeconds + kFrame);
    EXPECT_TRUE(Gameplay()->isOfflinePanelShowing());
    // The notice opens during a check, so this time marks the beat from which the following ones
    // are counted.
    const double check = world.time();

    // Back and gone again between two checks: the notice stays.
    Frames(30);
    Hostrun::Device::SetInternetReachability(R::ReachableViaCarrierDataNetwork);
    Frames(30);
    Hostrun::Device::SetInternetReachability(R::NotReachable);
    // Two periods after the opening, at least one more check has run and found the network gone
    // again.
    StepUntil([&] { return world.time() >= check + 2 * GameplayMgr::kNetworkCheckSeconds; });
    EXPECT_TRUE(IsOpen(UIID::OfflinePanel));

    Hostrun::Device::SetInternetReachability(R::ReachableViaCarrierDataNetwork);
    const double back = world.time();
    ASSERT_TRUE(StepUntil([] { return !IsOpen(UIID::OfflinePanel); }));
    EXPECT_LE(world.time() - back, GameplayMgr::kNetworkCheckSeconds + kFrame);
    EXPECT_FALSE(Gameplay()->isOfflinePanelShowing());

    // Paused, the game does not check.
    world.SetTimeScale(0);
    Hostrun::Device::SetInternetReachability(R::NotReachable);
    // The check timer follows game time, which stands still at scale 0, so no number of frames
    // brings a check. Once the scale is back at 1, the next one opens the notice.
    Frames(600);
    EXPECT_FALSE(IsOpen(UIID::OfflinePanel));
    world.SetTimeScale(1);
    EXPECT_TRUE(StepUntil([] { return IsOpen(UIID::OfflinePanel); }, 200));
}

TEST_F(StartedGameTest, MusicClickSoundAndCommonAnalyticsDataAreSetAtTheStart) {
    EXPECT_EQ(Ostra::SoundButton::defaultClickSound(), "Resources/Sound/Click");
    EXPECT_GT(Ostra::AudioMgr::S()->GetBGID(), 0) << "the music plays";
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    // A lambda, so each call reads the record as it is then; the second comparison expects the
    // changed values.
    auto expected = [] {
        GameData& d = Data();
        return Pairs{{"player_level", std::to_string(d.currentLevel)}, {"player_coins", d.GetCoins().ToString()},
                     {"player_diamonds", std::to_string(d.diamondCounts)}, {"player_hp", std::to_string(d.hpLevel)},
                     {"player_atk", std::to_string(d.atkLevel)}, {"player_soliders", std::to_string(d.countLevel)},
                     // The device account's, added by the hub: the default account's on this host.
                     {"open_udid", Hostrun::Device::deviceUniqueIdentifier()}};
    };
    // The pairs are compared in order, so the common data must keep the order in which it was
    // filled, with open_udid last. Index 1 below is therefore player_coins.
    auto common = [] {
        Pairs out;
        for (const auto& [key, value] : *Ostra::DataAnalysisMgr::S()->dicCommonData())
            out.emplace_back(key, value.ToString());
        return out;
    };
    EXPECT_EQ(common(), expected());
    // The test does not refresh the analytics data itself: changing the coins and the hp level
    // must do it through the record's link to the manager.
    Data().AddCoin(Ostra::BigInteger(12345), true);
    Data().AddHpLevel();
    EXPECT_EQ(common(), expected());
    EXPECT_EQ(common()[1].second, (Data().GetCoins()).ToString());
}

TEST_F(StartedGameTest, ResumingLogsAndPausingDoesNothingOfItsOwn) {
    world.SendPause(true);
    // Looked up before resuming, so that the line found later can come only from the resume.
    EXPECT_FALSE(log.Find("Game Unpause."));
    world.SendPause(false);
    EXPECT_TRUE(log.Find("Game Unpause."));
}

}  // namespace
}  // namespace Tambro::Game
