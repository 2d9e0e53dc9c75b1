/*
 * Drives the rules state directly, standing in for the battle manager: a test prepares tables or
 * the save record, builds a BattleData, EndlessData or NewPlayData, then calls Tick, the
 * registration operations and the death reports. Results are read through the accessors and
 * through an EventTrace of the listed event types. Tables and record have to be set before the
 * object is built, because the constructors read them. Events arrive synchronously, so counts can
 * be checked right after the call that caused them.
 */
#include "game/battle/rules/BattleData.h"

#include <gtest/gtest.h>

#include "game/battle/rules/EndlessData.h"
#include "game/battle/rules/NewPlayData.h"
#include "game/battle/testing/BattleTestSupport.h"

namespace Tambro::Game {
namespace {

using Testing::EventTrace;

class BattleDataTest : public Testing::BattleFixture {
protected:
    // Player units of `id` registered with the rules state, without models.
    static void AddUnits(BattleData& data, int32_t id, int count) {
        const TDSoldiersConfig& row = TDSoldiersConfigTable::GetSoliderById(id);
        for (int i = 0; i < count; ++i) data.CreatePlayerSolider(PlayerSolider::Create(1, 1, row, {}, 0, nullptr, nullptr));
    }
    // Reports deaths without registering any enemy first: the kill counters, reward and best level
    // depend only on the row and the level passed in, not on the list of living enemies.
    static void Kill(BattleData& data, int32_t enemy, int times, int32_t passlevel = 1) {
        for (int i = 0; i < times; ++i) data.EnemyDeath(TDSoldiersConfigTable::GetSoliderById(enemy), passlevel);
    }
};

TEST_F(BattleDataTest, RoundsAreCountedByShapeAndTheLastKillOfTheLastRoundCompletesTheLevel) {
    // Round 0: two copies of 101 in shape 3 (4 units each); round 1: one 102 in shape 3.
    Testing::LoadLevels({"0\t101,1,1,1\t2", "1\t101,1,2,3;102,2,1,3\t5"});
    // Shape 3 holds 4 units, so the kill counters become 2 x 4 = 8 for round 0 and 1 x 4 = 4 for
    // round 1, while the queues count groups, not units.
    Testing::LoadShapes({"1\t1", "3\t4"});
    EventTrace events({EventID::OnGameCompleted});
    BattleData data;

    ASSERT_EQ(data.config()->iD(), 1);
    EXPECT_EQ(data.dicCanCreateEnemy().at(0).size(), 2u);
    EXPECT_EQ(data.dicCanCreateEnemy().at(1), (std::vector<LevelEnemyInfo>{{102, 2, 1, 3}}));
    EXPECT_EQ(data.lstAllEnemiesCount(), (std::vector<int32_t>{8, 4}));
    EXPECT_EQ(data.maxRound(), 1);
    EXPECT_EQ(data.passlevel(), 1);
    EXPECT_EQ(data.power(), 10);
    EXPECT_EQ(data.maxPower(), 100);
    EXPECT_EQ(data.dicPlayerSolidersCount(), (std::map<int32_t, int32_t>{{-1, 0}, {1, 0}, {2, 0}}))
        << "every slot is admitted, the empty one too";
    ASSERT_TRUE(data.chooseSolider());
    EXPECT_EQ(data.chooseSolider()->iD(), 1);

    // Stops one short of the 8 units of round 0, so that the next kill alone proves where the
    // round changes.
    Kill(data, 101, 7);
    EXPECT_EQ(data.round(), 0);
    Kill(data, 101, 1);
    EXPECT_EQ(data.round(), 1) << "the eighth kill ends round 0";
    Kill(data, 102, 3);
    EXPECT_EQ(events.Count(EventID::OnGameCompleted), 0u);
    Kill(data, 102, 1);
    EXPECT_EQ(events.Count(EventID::OnGameCompleted), 1u);
    Kill(data, 101, 1);
    EXPECT_EQ(events.Count(EventID::OnGameCompleted), 2u) << "every further kill completes again";
    // The kill after completion pays as well: 8 + 1 kills of 101 at 5 coins and 4 of 102 at 7 give
    // 73.
    EXPECT_EQ(data.reward(), 9 * 5 + 4 * 7);
}

TEST_F(BattleDataTest, ALevelWithoutRoundsNeverSpawns) {
    Testing::LoadLevels({"0\t\t2", "1\t\t2"});
    EventTrace events({EventID::OnCreateNewEnemy});
    BattleData data;
    EXPECT_EQ(data.maxRound(), 1);
    EXPECT_TRUE(data.dicCanCreateEnemy().empty());
    EXPECT_TRUE(data.lstAllEnemiesCount().empty());
    // Long enough to make spawns and a power gain due, yet there is no queue to draw from. The
    // death that follows finds an empty list of kill counters and has to cope with that too.
    data.Tick(3);
    data.EnemyDeath(TDSoldiersConfigTable::GetSoliderById(101), 1);
    EXPECT_EQ(events.Count(EventID::OnCreateNewEnemy), 0u);
}

TEST_F(BattleDataTest, TheFirstTickSpawnsAndPowerComesEveryHalfSecondAtMostOncePerFrame) {
    EventTrace events({EventID::OnCreateNewEnemy, EventID::OnPowerChange});
    BattleData data;
    data.Tick(0.1f);
    ASSERT_EQ(events.Count(EventID::OnCreateNewEnemy), 1u) << "the spawn timer starts full";
    EXPECT_EQ(events.Of(EventID::OnCreateNewEnemy)[0][0].As<LevelEnemyInfo>(), (LevelEnemyInfo{101, 1, 0, 1}));
    EXPECT_EQ(data.dicCanCreateEnemy().at(0).size(), 0u) << "the spawned group left its queue";
    EXPECT_EQ(events.Count(EventID::OnPowerChange), 0u);
    // Together with the first tick this makes 0.4 s, still below the 0.5 s interval; the fifth
    // tick reaches it and pays 1.
    for (int i = 0; i < 3; ++i) data.Tick(0.1f);
    EXPECT_EQ(data.power(), 10);
    data.Tick(0.1f);
    EXPECT_EQ(data.power(), 11);
    EXPECT_EQ(events.Ints(EventID::OnPowerChange).back(), (std::vector<int32_t>{11, 100, 0, 1}));

    // 1.3 s would cover two intervals, but a frame pays at most one gain, and the timer restarts
    // from 0 instead of keeping the remainder.
    data.Tick(1.3f);
    EXPECT_EQ(data.power(), 12) << "a long frame gains once; the excess is dropped";
    // From 99 the first gain fills the bar and the second would make 101, which the setter clamps
    // to 100 while still sending its event.
    data.power(99);
    data.Tick(0.5f);
    data.Tick(0.5f);
    EXPECT_EQ(data.power(), 100);
    EXPECT_EQ(events.Ints(EventID::OnPowerChange).back()[0], 100) << "a full bar still reports every gain";
    EXPECT_EQ(events.Count(EventID::OnCreateNewEnemy), 1u) << "round 1 waits until round 0 is killed";
}

TEST_F(BattleDataTest, TheGroupCapCountsGroupsRoundedUpAgainstMaxNumUpgradeAndBonus) {
    // Soldier 3: five units per group, two groups before upgrade and bonus.
    Testing::LoadSoldiers({"3\t1\t2\tSolider_Ranged\t1\t1\t0\t10\t1\t0\t0\t1\t1\t5", "4\t1\t2\tSolider_Ranged\t1\t1\t0\t10\t1\t0\t0\t1\t1\t5"});
    struct Case {
        const char* what;
        int countLevel;
        bool oneMore;
        int living;
        bool allowed;
    };
    // The type may deploy while its groups, rounded up, are below the cap. With count level 1 and
    // no bonus the cap is 2: 5 units are 1 group and pass, 6 units are 2 groups and fail. Count
    // level 2 and the bonus add one each, making 4: 15 units are 3 groups, 16 are 4. Without the
    // bonus the cap is 3, which 15 units already fill.
    const Case cases[] = {
        {"no units", 1, false, 0, true},
        {"one unit is one group", 1, false, 5, true},
        {"a part group counts whole", 1, false, 6, false},
        {"upgrade and bonus: three groups of 15 allow a fourth", 2, true, 15, true},
        {"16 units are four groups", 2, true, 16, false},
        {"without the bonus 15 is the cap", 2, false, 15, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The record is changed before the rules state is built, since the constructor takes the
        // slots and the upgrade level from it; a fresh object per case also starts with an empty
        // tally.
        Record().countLevel = c.countLevel;
        Record().is1MoreSoliderGet = c.oneMore;
        Record().solidersDatas.chooseSoliders = {3};
        BattleData data;
        AddUnits(data, 3, c.living);
        EXPECT_EQ(data.CreateSoliderByMaxCount(), c.allowed);
    }
    // Without slots no type is chosen and none is admitted. The steps below supply the two
    // conditions one at a time: first a choice, then the admission.
    Record().solidersDatas.chooseSoliders = {};
    BattleData none;
    EXPECT_FALSE(none.CreateSoliderByMaxCount()) << "nothing chosen";
    none.ChooseSolider(4);
    EXPECT_FALSE(none.CreateSoliderByMaxCount()) << "a type not in the slots";
    none.AddTrialDicPlayerSolidersCount(4);
    EXPECT_TRUE(none.CreateSoliderByMaxCount()) << "a trial soldier is admitted";
    none.ChooseSolider(999);
    EXPECT_EQ(none.chooseSolider()->iD(), 4) << "an unknown id keeps the choice";
}

TEST_F(BattleDataTest, PowerPaysOnlyWhenThereIsEnough) {
    EventTrace events({EventID::OnPowerChange});
    BattleData data;  // soldier 1 costs 10 of the 10 at the start
    EXPECT_TRUE(data.CreateSoliderByPower());
    EXPECT_EQ(data.power(), 0);
    EXPECT_EQ(events.Count(EventID::OnPowerChange), 1u);
    // The refusal must leave no trace: power stays at 0 and the event count stays at 1, so the HUD
    // is told only of real payments.
    EXPECT_FALSE(data.CreateSoliderByPower());
    EXPECT_EQ(data.power(), 0);
    EXPECT_EQ(events.Count(EventID::OnPowerChange), 1u);
}

TEST_F(BattleDataTest, RegistrationGivesIdsAndTalliesWithEventsForChosenTypesOnly) {
    EventTrace events({EventID::OnCreateSolider});
    BattleData data;
    // The base takes its id from the same counter as the units, so the three soldiers registered
    // next get 2, 3 and 4.
    data.CreateBasement(Basement::Create(1, 1, TDSoldiersConfigTable::GetSoliderById(10001), {}, nullptr, nullptr));
    EXPECT_EQ(data.basement()->id(), 1);

    AddUnits(data, 2, 3);  // two per group
    // Each event holds the type, its groups and its cap. With two units per group, 1 and 2 units
    // are one group and the third opens a second one.
    EXPECT_EQ(events.Ints(EventID::OnCreateSolider),
              (std::vector<std::vector<int32_t>>{{2, 1, 2}, {2, 1, 2}, {2, 2, 2}}));
    const std::shared_ptr<PlayerSolider> first = data.lstPlayerSolier().front();
    EXPECT_EQ(first->id(), 2);
    EXPECT_EQ(data.lstPlayerSolier().back()->id(), 4);

    events.Clear();
    AddUnits(data, 1000, 1);
    EXPECT_EQ(events.Ints(EventID::OnCreateSolider), (std::vector<std::vector<int32_t>>{{1000, 0, 1}}))
        << "a type outside the slots is not tallied";
    // After this the type has a tally entry, unlike after the ordinary registration above, so the
    // total is 3 units of type 2 plus this one.
    data.CreateAssistSolider2(
        PlayerSolider::Create(1, 1, TDSoldiersConfigTable::GetSoliderById(1000), {}, 0, nullptr, nullptr));
    EXPECT_EQ(events.Count(EventID::OnCreateSolider), 1u) << "assist units send nothing";
    EXPECT_EQ(data.dicPlayerSolidersCount().at(1000), 1) << "and admit their type";
    EXPECT_EQ(data.GetPlayerSolidersCount(), 4);

    events.Clear();
    // One of three units dies, and the remaining two make one group again. Only the tally changes
    // here; taking the unit out of the list is a separate call.
    data.PlayerDeath(first->data().config());
    EXPECT_EQ(events.Ints(EventID::OnCreateSolider), (std::vector<std::vector<int32_t>>{{2, 1, 2}}));
    data.PlayerDeath(TDSoldiersConfigTable::GetSoliderById(41));
    EXPECT_EQ(events.Count(EventID::OnCreateSolider), 1u) << "the death of a type never admitted";
    // Admission writes 0 over the 2 units still counted, which leaves only the assist unit in the
    // total.
    data.AddTrialDicPlayerSolidersCount(2);
    EXPECT_EQ(data.dicPlayerSolidersCount().at(2), 0) << "a trial resets a type that has units";
    EXPECT_EQ(data.GetPlayerSolidersCount(), 1);
}

TEST_F(BattleDataTest, DoublePowerInANormalBattleLastsToItsEnd) {
    BattleData data;
    // The gain becomes 2, so one interval lifts power from 10 to 12. The remaining time stays 0
    // because a normal battle keeps no countdown for it; the 120 s tick shows that nothing
    // switches the gain back.
    data.UpgradePowerReset();
    data.Tick(0.5f);
    EXPECT_EQ(data.power(), 12);
    EXPECT_EQ(data.doublePowerTime(), 0);
    data.Tick(120);
    EXPECT_EQ(data.powerAdd(), 2);
}

TEST_F(BattleDataTest, TheDormantHpPairClampsAndReportsTheEnd) {
    EventTrace events({EventID::OnGameOver, EventID::OnBasementHpChange});
    BattleData data;
    // Both calls go past a limit: 5000 is cut to 1000 and -3 is raised to 0. Each sends the change
    // event with the clamped value, and only the second also ends the game.
    data.hp(5000);
    EXPECT_EQ(data.hp(), 1000);
    data.hp(-3);
    EXPECT_EQ(data.hp(), 0);
    EXPECT_EQ(events.Count(EventID::OnGameOver), 1u);
    EXPECT_EQ(events.Ints(EventID::OnBasementHpChange),
              (std::vector<std::vector<int32_t>>{{1000, 1000}, {0, 1000}}));
}

// Endless runs.

class EndlessDataTest : public BattleDataTest {
protected:
    // Levels from `first` on, each one round of one 101, `seconds` apart.
    void LoadRun(std::initializer_list<std::pair<int32_t, float>> levels, int32_t stageLevel) {
        // The table text starts with three header lines, names, types and names again, before the
        // data rows. Row 0 is included in every run, so the levels passed in need not start at 0.
        std::string text = "ID\tEnemies\tRefreshTime\nint\tstring\tfloat\nID\tEnemies\tRefreshTime\n0\t101,1,1,1\t2\n";
        for (auto [id, seconds] : levels)
            text += std::to_string(id) + "\t101,1,1,1\t" + std::to_string(seconds) + "\n";
        TDLevelConfigTable::Parse(std::vector<uint8_t>(text.begin(), text.end()));
        // An endless run starts one level after the stage's level, so a caller passes the wanted
        // first level minus 1.
        TDStageTable::Parse(Testing::TableText("ID\tLevel", "int\tint", {("1\t" + std::to_string(stageLevel)).c_str()}));
    }
    // Ticks `data` in steps of a quarter second (exact in binary) for
    // `seconds`; the times of the spawns, counted from this call.
    static std::vector<float> SpawnTimes(BattleData& data, float seconds, EventTrace& events) {
        std::vector<float> times;
        size_t seen = events.Count(EventID::OnCreateNewEnemy);
        // Four ticks make a second. Quarter steps add up without rounding, which lets the callers
        // compare times with exact equality; a step of 0.1 would not allow that. Two spawns within
        // one tick would be noted as a single time.
        for (int i = 1; i <= static_cast<int>(seconds * 4); ++i) {
            data.Tick(0.25f);
            if (events.Count(EventID::OnCreateNewEnemy) > seen) {
                times.push_back(static_cast<float>(i) / 4);
                seen = events.Count(EventID::OnCreateNewEnemy);
            }
        }
        return times;
    }
};

TEST_F(EndlessDataTest, TheRunStartsAtTheStagesFirstLevelWithoutKillCounting) {
    LoadRun({{5, 6}, {6, 6}}, 4);
    EndlessData data;
    EXPECT_EQ(data.config()->iD(), 5);
    EXPECT_TRUE(data.isEndless());
    EXPECT_EQ(data.passlevel(), 1);
    // A normal battle counts kills per round; an endless one must end up without those counters,
    // as its rounds advance by empty queues.
    EXPECT_TRUE(data.lstAllEnemiesCount().empty());
    EXPECT_EQ(data.dicCanCreateEnemy().size(), 1u);
    EXPECT_EQ(data.maxRound(), 0);

    // 5 / 2 gives 2 and 7 / 2 gives 3 in integer division. The second enemy comes from level 6,
    // which must not lower the best level of 7.
    data.EnemyDeath(TDSoldiersConfigTable::GetSoliderById(101), 7);
    data.EnemyDeath(TDSoldiersConfigTable::GetSoliderById(102), 6);
    EXPECT_EQ(data.reward(), 2 + 3) << "half rewards, cut down";
    EXPECT_EQ(data.passlevel(), 7) << "the best level an enemy died in";
}

TEST_F(EndlessDataTest, TheNextLevelWaitsLongerTheFurtherTheRunGot) {
    struct Case {
        int32_t finished;
        float wait;
    };
    // The extra wait is 5 + (finished - 20) / 5, truncated toward zero: 12 gives 5 - 1 = 4, 20
    // gives 5 and 30 gives 5 + 2 = 7. Truncation makes levels 16 to 24 all wait 5 s.
    for (const Case& c : {Case{12, 4}, Case{20, 5}, Case{30, 7}}) {
        SCOPED_TRACE(c.finished);
        LoadRun({{c.finished, 6}, {c.finished + 1, 6}}, c.finished - 1);
        EventTrace events({EventID::OnCreateNewEnemy, EventID::OnEndlessPassLevel});
        EndlessData data;
        // The recorded toasts outlive one pass of the loop, so the previous case's tip has to go
        // before this one is compared.
        seams.toasts.clear();
        // For level 12 the first group comes at 0.25 s, the level passes at 6.25 s and the second
        // group comes at 10.25 s, just inside the window of 10.5 s.
        const std::vector<float> times = SpawnTimes(data, 6 + c.wait + 0.5f, events);
        ASSERT_EQ(times.size(), 2u);
        EXPECT_EQ(times[0], 0.25f);
        EXPECT_EQ(times[1] - times[0], 6 + c.wait) << "the level changes 6 s after the first spawn";
        EXPECT_EQ(events.Ints(EventID::OnEndlessPassLevel), (std::vector<std::vector<int32_t>>{{c.finished + 1}}));
        EXPECT_EQ(seams.toasts, std::vector<std::string>{"NextRoundTip"});
    }
}

TEST_F(EndlessDataTest, RoundsAdvanceByTheQueueAndTheLastLevelRepeats) {
    TDLevelConfigTable::Parse(Testing::TableText("ID\tEnemies\tRefreshTime", "int\tstring\tfloat",
                                                 {"0\t101,1,1,1\t2", "1\t101,1,1,1;102,1,1,1\t2"}));
    EventTrace events({EventID::OnCreateNewEnemy, EventID::OnEndlessPassLevel});
    EndlessData data;  // stage 1 starts at level 0 + 1, the last row
    ASSERT_EQ(data.config()->iD(), 1);
    const std::vector<float> times = SpawnTimes(data, 4.25f, events);
    EXPECT_EQ(times, (std::vector<float>{0.25f, 4.25f}))
        << "round 0 at once; the empty queue moves to round 1 at 2.25 s, its group comes a refresh later";
    EXPECT_EQ(data.round(), 1);
    // The timer is due again at 6.25 s with round 1 empty and no later round, so the level passes.
    // Asking for level 2 yields the last row, 1, and the run is back at round 0.
    SpawnTimes(data, 2, events);
    EXPECT_EQ(events.Ints(EventID::OnEndlessPassLevel), (std::vector<std::vector<int32_t>>{{1}}));
    EXPECT_EQ(data.config()->iD(), 1);
    EXPECT_EQ(data.round(), 0);
}

TEST_F(EndlessDataTest, DoublePowerLastsAMinuteAndRestartsWhenBoughtAgain) {
    EndlessData data;
    data.UpgradePowerReset();
    data.Tick(30);
    // Buying again sets the time to 60 s and does not add to the 30 s left, so 59 s later 1 s
    // remains.
    data.UpgradePowerReset();
    data.Tick(59);
    EXPECT_EQ(data.powerAdd(), 2);
    EXPECT_FLOAT_EQ(data.doublePowerTime(), 1);
    data.Tick(2);
    EXPECT_EQ(data.powerAdd(), 1);
    EXPECT_LT(data.doublePowerTime(), 0) << "the time left goes below 0 and stays";
}

// The first-play battle.

TEST_F(BattleDataTest, TheFirstPlayBattleRunsFastPowerAndEndsAfterThirtySeconds) {
    // Gives the player a higher count upgrade than the first one, so the bonus check below can
    // tell which of the two was used.
    Record().countLevel = 3;
    EventTrace events({EventID::OnPowerChange});
    NewPlayData data;
    EXPECT_EQ(data.config()->iD(), 0);
    EXPECT_EQ(data.passlevel(), 0);
    EXPECT_EQ(data.addSoliderMaxCount(), 0) << "the cap bonus of the first upgrade, not the player's";
    for (int i = 0; i < 10; ++i) data.Tick(0.1f);
    EXPECT_EQ(data.power(), 20) << "ten gains a second";
    // With the ten ticks above this is 29.9 s. The closing tick of 0.2 s goes clearly past zero,
    // so small rounding errors in the sum cannot decide the result.
    for (int i = 0; i < 289; ++i) data.Tick(0.1f);
    EXPECT_FALSE(data.isGameEnd);
    EXPECT_GT(data.endTime, 0);
    data.Tick(0.2f);
    EXPECT_TRUE(data.isGameEnd) << "enemies are still queued";
    EXPECT_EQ(data.endTime, 0);
    // Nothing was killed, so round 0 did not end and the groups of round 1 are still waiting when
    // time runs out.
    EXPECT_FALSE(data.dicCanCreateEnemy().at(1).empty());
}

}  // namespace
}  // namespace Tambro::Game
