/*
 * Checks the battle manager through whole battles: a test prepares the save record and tables,
 * calls Init, then acts by taps, sent events and direct hits, and steps a simulated clock. Results
 * are read back from the rules state, the unit models and the recorded panels, toasts and effects.
 * Because events are handled before their send returns, many checks follow an action with no frame
 * between; a step is needed only where time itself matters. Record, tables and formation files are
 * set before Init. A second battle on the same manager begins only after Clean.
 */
#include "game/battle/manager/BattleMgr.h"

#include <gtest/gtest.h>

#include <set>

#include "game/battle/rules/EndlessData.h"
#include "game/battle/rules/NewPlayData.h"
#include "game/battle/testing/BattleTestSupport.h"

namespace Tambro::Game {
namespace {

using Hostrun::Vec3;
using Testing::EventTrace;

// Adds shorthands for the counts and sends that the tests repeat. They read the rules state
// through Data(), so they are meant for the time between Init and Clean.
class BattleMgrTest : public Testing::BattleFixture {
protected:
    // The units of the player's side on the field, the base excluded.
    static size_t Players() { return Data().lstPlayerSolier().size(); }
    // Counts enemies from the moment they spawn, still marching or not, so the number can be
    // higher than what the target queries would find at the same moment.
    static size_t Enemies() { return Data().lstEnemySolier().size(); }
    // Handlers have finished when this returns, so a caller may check their effect on the next
    // line without stepping a frame.
    static void Send(EventID id, std::vector<Hostrun::Boxed> args = {}) { Ostra::EventSystem::S().Send(id, args); }
};

// Runs three battles in turn on the save record's settings and checks which rules class, base row
// and hit points each one gets, then that Clean takes the rules state and the loader away again.
TEST_F(BattleMgrTest, InitChoosesTheRulesAndPlacesTheBaseOfTheStage) {
    struct Case {
        const char* what;
        bool newPlayer;
        bool endless;
        int32_t stage;
        int32_t hpLevel;
        int32_t baseRow;
        float baseHp;  // row hp x basementHpAdd of the hp level
    };
    // The last case asks for endless and stage 2 as well, to show that a new player overrides
    // both: the base row is 10000, not 10002. The hp level still counts, giving 3000 x 1.5 = 4500
    // hit points.
    const Case cases[] = {
        {"a normal level of stage 1", false, false, 1, 1, 10001, 1000},
        {"endless in stage 2 at hp level 3", false, true, 2, 3, 10002, 1300 * 2},
        {"a new player gets the first-play battle, endless or not", true, true, 2, 2, 10000, 3000 * 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Record().isNewPlayer = c.newPlayer;
        Record().curStage = c.stage;
        Record().hpLevel = c.hpLevel;
        Mgr().Init(c.endless);
        ASSERT_TRUE(Mgr().data());
        EXPECT_NE(BattleMgr::resLoader(), nullptr);
        // The derived kinds are recognised by dynamic_cast, but the normal one needs typeid: both
        // other classes are also BattleData, so a cast to it would succeed for them too.
        if (c.newPlayer)
            EXPECT_TRUE(dynamic_cast<NewPlayData*>(Mgr().data()));
        else if (c.endless)
            EXPECT_TRUE(dynamic_cast<EndlessData*>(Mgr().data()));
        else
            EXPECT_EQ(typeid(*Mgr().data()), typeid(BattleData));

        const std::shared_ptr<Basement>& base = Data().basement();
        ASSERT_TRUE(base && base->trsModel());
        EXPECT_EQ(base->id(), 1);
        EXPECT_EQ(base->data().config().iD(), c.baseRow);
        EXPECT_FLOAT_EQ(base->data().maxHp(), c.baseHp);
        EXPECT_FLOAT_EQ(base->data().hp(), c.baseHp);
        const Vec3 at = base->trsModel()->position();
        EXPECT_FLOAT_EQ(at.x, -1080.f / 200 + 1) << "-4.4 on a 1080-wide canvas";
        EXPECT_FLOAT_EQ(at.z, -0.1f);
        Hostrun::Scenit* bg = Mgr().scenit()->FindChild("SceneBg_01");
        ASSERT_TRUE(bg);
        EXPECT_FLOAT_EQ(bg->position().z, 1);

        Mgr().Clean();
        EXPECT_EQ(Mgr().data(), nullptr);
        EXPECT_EQ(BattleMgr::resLoader(), nullptr);
        // Clean leaves the units' scenits below the manager's, so the case destroys that scenit
        // itself and runs a short frame before the next Init.
        Hostrun::Scenit::Destroy(Mgr().scenit());
        world.Step(0.01);
    }
}

// Follows one deployment from the tap to the end of its lane marker: the price, the units and
// their places, the events sent, and the marker's lifetime.
TEST_F(BattleMgrTest, ADeploymentPaysAndSendsAGroupWithALaneMarkerThatLastsThreeAndAHalfSeconds) {
    Mgr().Init(false);
    EventTrace events({EventID::OnCreateSolider});
    Tap(2);  // melee, two per group, costs 5 of the 10

    EXPECT_EQ(Data().power(), 5);
    ASSERT_EQ(Players(), 2u);
    // The group of two gives two sends with the same three numbers, not one for the whole group.
    EXPECT_EQ(events.Ints(EventID::OnCreateSolider), (std::vector<std::vector<int32_t>>{{2, 1, 2}, {2, 1, 2}}));
    std::vector<int32_t> ids;
    for (const auto& unit : Data().lstPlayerSolier()) {
        ids.push_back(unit->id());
        const Vec3 at = unit->trsModel()->position();
        // Half of the 1080-wide canvas is 1080 / 200 = 5.4 world units, so the left edge is at
        // -5.4 and the units start at -6.4.
        EXPECT_FLOAT_EQ(at.x, -1080.f / 200 - 1) << "enters just left of the screen";
        EXPECT_FLOAT_EQ(at.z, -0.2f);
    }
    EXPECT_EQ(ids, (std::vector<int32_t>{2, 3})) << "slot order, after the base";
    // The lane height differs from group to group, so neither y is known beforehand; only the gap
    // between the two formation slots is fixed.
    EXPECT_NEAR(Data().lstPlayerSolier()[0]->trsModel()->position().y -
                    Data().lstPlayerSolier()[1]->trsModel()->position().y,
                0.7f, 1e-5f)
        << "the formation's heights";
    ASSERT_EQ(TipsLines().size(), 1u);
    EXPECT_FLOAT_EQ(TipsLines()[0]->position().x, -1080.f / 200 + 3);
    EXPECT_FLOAT_EQ(TipsLines()[0]->position().z, -0.2f);

    // The two looks at 3.4 s and 3.6 s lie on either side of the 3.5 s limit. Looking at exactly
    // 3.5 s would depend on how 35 additions of 0.1 round.
    Step(3.4, 0.1);
    EXPECT_EQ(TipsLines().size(), 1u);
    Step(0.2, 0.1);
    EXPECT_TRUE(TipsLines().empty()) << "gone after 3.5 s";
}

// Deploys many tall groups on both sides and checks that no unit stands more than 3.2 above or
// below the middle, wherever its lane was drawn.
TEST_F(BattleMgrTest, EveryGroupStaysInsideTheLaneBand) {
    resources.Write("Formations/pos_5.json",
                    Testing::FormationText({{0, 0}, {0, 1}, {0, 2}, {0, -1}, {0, -2}}));  // 4 tall
    Testing::LoadSoldiers({"1\t1\t99\tSolider_Ranged\t1\t1\t0\t10\t0\t0\t0\t1\t1\t5",
                           "101\t0\t0\tEnemy_Ranged\t1\t1\t0\t10\t0\t0\t0\t1\t1\t5",
                           "10001\t0\t0\tBasement\t0\t0\t0\t1000\t0\t0\t0\t0\t1\t1"});
    Mgr().Init(false);
    // The slots reach 2 above and below the lane, so a lane within 1.2 of the middle fits the band
    // of 3.2 as it is. The marker keeps the lane height from before the shift: with a marker at
    // 2.0 the top slot would be at 4.0, and the group has to move down by 0.8. Seeing both true
    // and false proves that groups of both sorts were drawn.
    std::set<bool> lanesBeyondTheBand;
    for (int i = 0; i < 40; ++i) {
        Tap(1);
        Send(EventID::OnCreateNewEnemy, {Hostrun::Boxed::Of(LevelEnemyInfo{101, 1, 0, 5})});
        lanesBeyondTheBand.insert(std::abs(TipsLines().back()->position().y) > 1.2f);
    }
    EXPECT_EQ(lanesBeyondTheBand, (std::set<bool>{false, true})) << "some groups had to be shifted";
    // 40 rounds with five units per group on each side. No frame is stepped in the loop, so nobody
    // has moved and the enemies' x can be compared with the entry point, 5.4 + 1 = 6.4.
    ASSERT_EQ(Players(), 200u);
    ASSERT_EQ(Enemies(), 200u);
    for (const auto& unit : Data().lstPlayerSolier()) {
        EXPECT_LE(std::abs(unit->trsModel()->position().y), 3.2f + 1e-5f);
    }
    for (const auto& unit : Data().lstEnemySolier()) {
        EXPECT_FLOAT_EQ(unit->trsModel()->position().x, 1080.f / 200 + 1);
        EXPECT_LE(std::abs(unit->trsModel()->position().y), 3.2f + 1e-5f);
    }
}

// Covers both reasons to refuse a deployment, too little power and the cap on groups of a type,
// and the pause between their toasts. The levels have no enemies, so nothing ends the battle
// meanwhile.
TEST_F(BattleMgrTest, RefusalsCostNothingAndToastAtMostOnceInTwoSeconds) {
    Testing::LoadLevels({"0\t\t2", "1\t\t2"});
    Mgr().Init(false);
    Tap(1);  // costs all 10
    ASSERT_EQ(Players(), 1u);
    Tap(1);
    EXPECT_TRUE(seams.toasts.empty()) << "no toast before the first frame";

    world.Step(0.1);
    for (int i = 0; i < 3; ++i) Tap(1);
    EXPECT_EQ(seams.toasts, std::vector<std::string>{"tips_energy"});
    // The refusal at 1.8 s after the toast is still silent; 0.3 s later, at 2.1 s, the two-second
    // interval has passed and the next refusal is shown. Power has grown by one each half second,
    // to 4 by then, so the price of 10 is still out of reach.
    Step(1.8, 0.1);
    Tap(1);
    EXPECT_EQ(seams.toasts.size(), 1u);
    Step(0.3, 0.1);
    Tap(1);
    EXPECT_EQ(seams.toasts.size(), 2u);

    Data().power(100);
    Tap(1);  // the second of two groups
    ASSERT_EQ(Players(), 2u);
    EXPECT_EQ(Data().power(), 90);
    // This wait also lets the toast interval run out, so that the next refusal can be seen. Power
    // goes from 90 to 94, enough for the price of 10, which leaves the cap of two groups as the
    // only reason to refuse.
    Step(2.1, 0.1);  // four more gains; one tick of 0.1 s is left over
    const int32_t power = Data().power();
    Tap(1);
    EXPECT_EQ(Players(), 2u);
    EXPECT_EQ(Data().power(), power) << "the cap is asked first: a capped type never costs power";
    EXPECT_EQ(seams.toasts.back(), "tips_maximum");
}

// Lets one ranged unit fight a complete level and checks the result panel's arguments, then that
// the rules state stands still once the battle is decided.
TEST_F(BattleMgrTest, ALevelIsWonWhenItsLastRoundDiesAndThenNothingTicks) {
    Mgr().Init(false);
    Tap(1);  // ranged, one shot kills an enemy 101
    Step(8);
    ASSERT_EQ(seams.Opened(UIID::ResultPanel).size(), 1u);
    const auto& args = seams.Opened(UIID::ResultPanel)[0]->args;
    ASSERT_EQ(args.size(), 2u);
    EXPECT_TRUE(args[0].As<bool>(false)) << "a victory";
    EXPECT_EQ(args[1].As<int32_t>(), 10) << "two enemies of reward 5";
    EXPECT_TRUE(Data().isGameEnd);
    EXPECT_EQ(Enemies(), 0u);

    const int32_t power = Data().power();
    // Three seconds would bring six more points of power if the rules were still ticked, so an
    // unchanged value shows that they are not.
    Step(3);
    EXPECT_EQ(Data().power(), power) << "a decided battle is not ticked";
    EXPECT_EQ(seams.Opened(UIID::ResultPanel).size(), 1u);
}

// Kills the base in each kind of battle and checks which ending opens, with which arguments, and
// that it opens once. An enemy worth 7 dies first so that the reward in the arguments is not zero.
TEST_F(BattleMgrTest, TheFallOfTheBaseDecidesByTheKindOfBattle) {
    struct Case {
        const char* what;
        bool newPlayer;
        bool endless;
        UIID panel;
    };
    const Case cases[] = {
        {"a normal level is lost", false, false, UIID::ResultPanel},
        {"an endless run ends", false, true, UIID::ResultEndlessPanel},
        {"the first play goes to the comic", true, false, UIID::NewPlayComicPanel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both fields are written again for each case because the first-play ending changes them:
        // it clears the new-player flag and replaces the chosen soldiers.
        Record().isNewPlayer = c.newPlayer;
        Record().solidersDatas.chooseSoliders = {1, 2, -1};
        // The list of opened panels outlives a battle, so it is emptied here; otherwise the size
        // checks would count the panels of earlier cases.
        seams.opened.clear();
        Mgr().Init(c.endless);
        const auto enemy = AddEnemy(102, {2, 0, -0.2f});
        Hit(enemy->id(), 1000);
        // Id 1 is the base, and the damage is far above any base's hit points, whatever the case's
        // row and hp level give.
        Hit(1, 1e9f);
        // A second report of the same death, after the hit has already decided the battle; it must
        // not open another panel.
        Send(EventID::OnSoliderDeath, {Hostrun::Boxed(1)});
        EXPECT_TRUE(Data().isGameEnd);
        if (c.newPlayer) {
            EXPECT_TRUE(seams.opened.empty()) << "the comic waits 1.45 s";
            Step(1.5);
        }
        ASSERT_EQ(seams.opened.size(), 1u) << "once, whatever reports the death again";
        EXPECT_EQ(seams.opened[0].id, c.panel);
        const auto& args = seams.opened[0].args;
        if (c.panel == UIID::ResultPanel) {
            ASSERT_EQ(args.size(), 2u);
            EXPECT_FALSE(args[0].As<bool>(true));
            EXPECT_EQ(args[1].As<int32_t>(), 7);
        } else if (c.panel == UIID::ResultEndlessPanel) {
            ASSERT_EQ(args.size(), 2u);
            EXPECT_EQ(args[0].As<int32_t>(), 1) << "the best level reached";
            // The endless result pays half the reward in whole numbers: 7 / 2 gives 3.
            EXPECT_EQ(args[1].As<int32_t>(), 3) << "half of 7";
        } else {
            EXPECT_TRUE(args.empty());
        }
        // Read again after the ending, so that the comparison shows only what the enemy killed
        // next adds.
        const int32_t reward = Data().reward();
        Hit(AddEnemy(101, {2, 0, -0.2f})->id(), 1000);
        EXPECT_GT(Data().reward(), reward) << "deaths still count in a decided battle";
        Mgr().Clean();
    }
}

// Lets the first-play battle run out by its clock, checks what changes at once, then what follows
// only after the real-time delay.
TEST_F(BattleMgrTest, TheFirstPlayEndingWaitsRealTimeThenKillsThePlayersAndOpensTheComic) {
    Record().isNewPlayer = true;
    Record().solidersDatas.chooseSoliders = {41, -1};
    Testing::LoadLevels({"0\t\t2"});  // nothing to fight: only the clock ends it
    Mgr().Init(false);
    Tap(41);
    Tap(41);
    ASSERT_EQ(Players(), 2u);
    // Clears the flag after the setup and the deployments, so that finding it set later proves the
    // ending itself marked the record as changed.
    Record().ResetDataDirty();

    int frames = 0;
    // The limit of 400 frames makes the test fail rather than hang if the battle does not end by
    // itself.
    while (!Data().isGameEnd && frames < 400) {
        world.Step(0.1);
        ++frames;
    }
    EXPECT_NEAR(frames, 300, 1) << "thirty seconds of game time";
    EXPECT_EQ(seams.closed, std::vector<UIID>{UIID::TestGuidePanel});
    EXPECT_FALSE(Record().isNewPlayer);
    EXPECT_EQ(Record().solidersDatas.chooseSoliders, std::vector<int32_t>{0});
    EXPECT_TRUE(Record().GetIsDataDirty());
    ASSERT_EQ(seams.effects.size(), 1u);
    EXPECT_EQ(seams.effects[0].name, "VFX_War_KillAll_0");
    EXPECT_EQ(seams.effects[0].position, Vec3(0, 0, 0));

    // With the time scale at 0 game time stands still, so only a timer on real time can fire. It
    // is still waiting at 1.4 s and has fired at 1.5 s, on either side of 1.45 s.
    world.SetTimeScale(0);
    Step(1.4, 0.1);
    EXPECT_EQ(Players(), 2u);
    EXPECT_TRUE(seams.opened.empty());
    Step(0.1, 0.1);
    EXPECT_EQ(Players(), 0u) << "real time goes on while the game is paused";
    ASSERT_EQ(seams.opened.size(), 1u);
    EXPECT_EQ(seams.opened[0].id, UIID::NewPlayComicPanel);

    // The ending has already cleared the new-player flag, so this direct call returns without a
    // second effect.
    Mgr().OverNewPlayerGame();
    EXPECT_EQ(seams.effects.size(), 1u) << "only while the player is new";
}

// Sends the same give-up event to a normal and to an endless battle: the first ignores it, the
// second loses its base and opens the endless result with half of the reward of 7.
TEST_F(BattleMgrTest, GivingUpEndsAnEndlessRunOnceAndNothingElse) {
    Mgr().Init(false);
    Send(EventID::OnEndlessGiveUp);
    EXPECT_FALSE(Data().isGameEnd);
    EXPECT_GT(Data().basement()->data().hp(), 0);
    Mgr().Clean();

    Mgr().Init(true);
    Hit(AddEnemy(102, {2, 0, -0.2f}, true)->id(), 1000);
    Send(EventID::OnEndlessGiveUp);
    ASSERT_EQ(seams.Opened(UIID::ResultEndlessPanel).size(), 1u);
    EXPECT_EQ(seams.opened.back().args[1].As<int32_t>(), 3);
    EXPECT_EQ(Data().basement()->data().hp(), 0);
}

// The kill-all acts on whoever is on the field when its delay ends, not when it is requested.
// Enemies that arrive in between die too, while those still queued for the next round stay.
TEST_F(BattleMgrTest, KillAllKillsEveryEnemyOnTheFieldAfterTheDelayButNotTheQueue) {
    Record().curStage = 2;
    // Round 0: three single 101s half a second apart; round 1 keeps its group.
    Testing::LoadLevels({"0\t101,1,1,1\t2", "1\t101,1,3,1;101,1,1,1\t0.5"});
    Mgr().Init(false);
    // The first enemy comes with this frame, the others near 0.5 s and 1.0 s, so all of round 0
    // has arrived before the delay ends at about 1.55 s.
    world.Step(0.1);
    ASSERT_EQ(Enemies(), 1u);
    Send(EventID::OnKillAllEnemies);
    ASSERT_EQ(seams.effects.size(), 1u);
    EXPECT_EQ(seams.effects[0].name, "VFX_War_KillAll_2");
    const auto early = Data().lstEnemySolier()[0];
    Hit(early->id(), 1000);  // dies in the meantime, and is paid once
    Step(1.3, 0.1);
    ASSERT_EQ(Enemies(), 2u) << "two more arrived during the delay";
    // Stopping game time keeps round 1 from sending its group in the last 0.2 s and shows that the
    // delay goes on in real time: 1.3 + 0.2 = 1.5 s is past 1.45 s.
    world.SetTimeScale(0);
    Step(0.2, 0.1);
    EXPECT_EQ(Enemies(), 0u) << "1.45 s of real time after the request";
    // Three enemies of reward 5. The one that died during the delay is counted once, though it was
    // on the field when the kill-all was requested.
    EXPECT_EQ(Data().reward(), 15);
    EXPECT_EQ(Data().round(), 1) << "the kills count as usual";
    EXPECT_EQ(Data().dicCanCreateEnemy().at(1).size(), 1u);
    EXPECT_FALSE(Data().isGameEnd);
}

// Asks for three assist groups and records the number of players after each frame, then repeats
// the request with a count of 0 while game time is stopped.
TEST_F(BattleMgrTest, AssistGroupsArriveHalfASecondApartInGameTime) {
    Testing::LoadLevels({"0\t\t2", "1\t\t2"});
    Mgr().Init(false);
    EventTrace events({EventID::OnCreateSolider});
    Send(EventID::OnCreateAssistSolider, {Hostrun::Boxed(1000), Hostrun::Boxed(3)});
    std::vector<size_t> seen;
    for (int i = 0; i < 16; ++i) {
        // 0.125 has an exact binary form, so four frames make exactly 0.5 s and the groups arrive
        // on frames 4, 8 and 12 without rounding doubts.
        world.Step(0.125);
        seen.push_back(Players());
    }
    EXPECT_EQ(seen, (std::vector<size_t>{0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3}));
    EXPECT_EQ(TipsLines().size(), 3u) << "each group marks its lane";
    EXPECT_EQ(events.Count(EventID::OnCreateSolider), 0u);
    EXPECT_EQ(Data().dicPlayerSolidersCount().at(1000), 3) << "admitted by the assist";
    // The 16 frames are 2 s, which bring four points at one per half second; the three groups took
    // nothing from them.
    EXPECT_EQ(Data().power(), 10 + 4) << "assists are free";

    Send(EventID::OnCreateAssistSolider, {Hostrun::Boxed(1), Hostrun::Boxed(0)});
    world.SetTimeScale(0);
    Step(2, 0.125);
    EXPECT_EQ(Players(), 3u) << "the wait is in game time";
    world.SetTimeScale(1);
    Step(2, 0.125);
    EXPECT_EQ(Players(), 4u) << "a count of 0 still brings one group";
}

// Cleans up in the middle of a battle with a unit on the field and two assist groups pending, then
// checks that neither the manager nor the units react to anything sent later.
TEST_F(BattleMgrTest, CleanDetachesTheUnitsAndStopsWhatIsPending) {
    Mgr().Init(false);
    Tap(1);
    // These copies keep the unit and the base alive past Clean, which drops the rules state, so
    // that they can still be hit and read afterwards.
    const std::shared_ptr<PlayerSolider> unit = Data().lstPlayerSolier()[0];
    const std::shared_ptr<Basement> base = Data().basement();
    // The scenit is fetched now because the unit gives up its hpUI in Clean; the pointer is then
    // used to ask the pool whether the bar went back.
    Hostrun::Scenit* bar = unit->hpUI()->scenit();
    ASSERT_TRUE(Hostrun::InstancePools::Current().IsSpawned(bar));
    Send(EventID::OnCreateAssistSolider, {Hostrun::Boxed(1), Hostrun::Boxed(2)});

    Mgr().Clean();
    for (EventID key : {EventID::OnChooseNextSolider, EventID::OnSoliderDeath, EventID::OnCreateAssistSolider,
                        EventID::OnAttackRole})
        EXPECT_EQ(Ostra::EventSystem::S().ListenerCount(key), 0u) << static_cast<int>(key);
    EXPECT_FALSE(Hostrun::InstancePools::Current().IsSpawned(bar));
    EXPECT_EQ(unit->hpUI(), nullptr);
    Hit(unit->id(), 10);
    Hit(base->id(), 10);
    EXPECT_EQ(unit->data().hp(), unit->data().maxHp()) << "no more listening";
    EXPECT_EQ(base->data().hp(), base->data().maxHp());
    Tap(1);
    Send(EventID::OnCreateNewEnemy, {Hostrun::Boxed::Of(LevelEnemyInfo{101, 1, 0, 1})});
    // Two seconds are more than the two pending groups would need, at half a second each, so they
    // would have shown up by now.
    Step(2);
    EXPECT_EQ(Mgr().data(), nullptr);
    // The one unit left is the one deployed before Clean: its scenit stays a child of the
    // manager's, while the later tap, enemy event and assist groups added none.
    size_t units = 0;
    for (const auto& child : Mgr().scenit()->children()) units += child->GetBehaviour<Testing::TestSoliderCtrl>() ? 1 : 0;
    EXPECT_EQ(units, 1u) << "no assist came";
}

// Gives controllers one frame and counts their ticks, with one unit dying during its own tick, to
// fix what happens when a list shrinks while it is being walked.
TEST_F(BattleMgrTest, EachFrameTicksTheRulesThenThePlayersThenTheEnemiesOverTheLiveLists) {
    Testing::LoadLevels({"0\t\t2", "1\t\t2"});
    Mgr().Init(false);
    std::vector<std::shared_ptr<SoliderBase>> units = {AddPlayer(1, {0, 0, -0.2f}), AddPlayer(1, {0, 1, -0.2f}),
                                                       AddPlayer(1, {0, 2, -0.2f}), AddEnemy(101, {2, 0, -0.2f}),
                                                       AddEnemy(101, {2, 1, -0.2f})};
    units.push_back(AddEnemy(101, {3, 0, -0.2f}, false));
    std::vector<Testing::TestSoliderCtrl*> ctrls;
    for (const auto& unit : units) ctrls.push_back(CtrlOf(*unit));
    // When unit 0 dies, unit 1 moves to index 0 and the loop goes on at index 1, which now holds
    // unit 2. Unit 1 therefore gets no tick in this frame, which is the first 0 in the expected
    // list.
    ctrls[0]->diesOnTick = true;
    world.SetTimeScale(0.5f);  // half a second of game time
    world.Step(1);
    std::vector<int> ticks;
    for (size_t i = 1; i < ctrls.size(); ++i) ticks.push_back(ctrls[i]->ticks);
    EXPECT_EQ(ticks, (std::vector<int>{0, 1, 1, 1, 0}))
        << "the unit after the one that died moved into its place; the marching one is not driven";
    // One step of 1 s at half speed is 0.5 s of game time, enough for one gain: 10 + 1.
    EXPECT_EQ(Data().power(), 11) << "the rules state ticked with the frame's delta";
    EXPECT_EQ(Players(), 2u);
}

// Target queries: candidates are units that marched in, distances are full
// 3-D from the centre to each model, lists are read in creation order.
TEST_F(BattleMgrTest, NearestQueriesSkipUnitsStillMarchingAndTheEarliestWinsTies) {
    Mgr().Init(false);
    // This z is the plane of most units here, so their distances come from x and y alone, and the
    // one unit placed at another depth tests z.
    const Vec3 centre{0, 0, -0.2f};
    EXPECT_EQ(Mgr().GetNearestEnemySolider(centre), nullptr);
    EXPECT_EQ(Mgr().GetNearestPlayerSolider(centre), Data().basement()) << "the base stands in for no players";

    // At 0.1 this is by far the closest enemy, so any query that forgot to skip marching units
    // would return it. The next three are all 1.0 away, which leaves creation order to choose
    // between them.
    const auto marching = AddEnemy(101, {0.1f, 0, -0.2f}, false);
    const auto tiedFirst = AddEnemy(101, {0, 1, -0.2f});
    const auto tiedSecond = AddEnemy(101, {0, -1, -0.2f});
    const auto deeper = AddEnemy(101, {0, 0, 0.8f});  // 1.0 away in z only
    EXPECT_EQ(Mgr().GetNearestEnemySolider(centre), tiedFirst);
    Hit(tiedFirst->id(), 1000);
    EXPECT_EQ(Mgr().GetNearestEnemySolider(centre), tiedSecond);
    EXPECT_EQ(Mgr().GetEnemySolidersRange(centre, 1.f), (std::vector<std::shared_ptr<EnemySolider>>{tiedSecond, deeper}))
        << "a radius counts inclusively and z counts";
    EXPECT_TRUE(Mgr().GetEnemySolidersRange(centre, 0.99f).empty());

    // For the nearest and random queries a marching unit is no candidate, so the base still stands
    // in for it. The range queries judge this differently: there any living unit keeps the base
    // out.
    const auto playerMarching = AddPlayer(1, {0.1f, 0, -0.2f}, false);
    EXPECT_EQ(Mgr().GetNearestPlayerSolider(centre), Data().basement());
    EXPECT_EQ(Mgr().GetRandomPlayerSolider(centre), Data().basement());
    const auto player = AddPlayer(1, {3, 0, -0.2f});
    EXPECT_EQ(Mgr().GetNearestPlayerSolider(centre), player);
    EXPECT_EQ(Mgr().GetRandomPlayerSolider(centre), player);
    (void)marching;
    (void)playerMarching;
}

// Checks when the range queries may return the base, from a point 0.5 away from it: with no player
// unit, with one far off and still marching, and with two in reach.
TEST_F(BattleMgrTest, TheBaseIsInReachOnlyWhenNoPlayerUnitLives) {
    Mgr().Init(false);
    const Vec3 nearBase = Data().basement()->trsModel()->position() + Vec3(0.5f, 0, 0);
    EXPECT_EQ(Mgr().GetPlayerSolidersRange(nearBase, 1), std::vector<std::shared_ptr<SoliderBase>>{Data().basement()});
    EXPECT_EQ(Mgr().GetPlayerSolidersRangeNearest(nearBase, 1), Data().basement());
    EXPECT_EQ(Mgr().GetPlayerSolidersRangeNearest(nearBase, 0.4f), nullptr) << "the base too must be in reach";

    const auto farAway = AddPlayer(1, {4, 0, -0.2f}, false);
    EXPECT_TRUE(Mgr().GetPlayerSolidersRange(nearBase, 1).empty())
        << "a living player unit, even one still marching, keeps the base out";
    EXPECT_EQ(Mgr().GetPlayerSolidersRangeNearest(nearBase, 1), nullptr);

    // These are 0.6 and 0.3 away, and the farther one is created first. The range list therefore
    // reads a, b in creation order while the nearest query answers b.
    const auto a = AddPlayer(2, nearBase + Vec3(0.6f, 0, 0));
    const auto b = AddPlayer(2, nearBase + Vec3(0, 0.3f, 0));
    EXPECT_EQ(Mgr().GetPlayerSolidersRange(nearBase, 1), (std::vector<std::shared_ptr<SoliderBase>>{a, b}));
    EXPECT_EQ(Mgr().GetPlayerSolidersRangeNearest(nearBase, 1), b);
    (void)farAway;
}

// Shows that random picks fall back to ranged enemies only when no melee one is a candidate, both
// over the whole field and within a radius.
TEST_F(BattleMgrTest, RandomPicksPreferMeleeEnemies) {
    Mgr().Init(false);
    const Vec3 centre{0, 0, -0.2f};
    EXPECT_EQ(Mgr().GetRandomEnemySolider(centre), nullptr);
    EXPECT_EQ(Mgr().GetEnemySolidersRangeNearest(centre, 1), nullptr);
    const auto ranged = AddEnemy(101, {0.2f, 0, -0.2f});
    EXPECT_EQ(Mgr().GetRandomEnemySolider(centre), ranged) << "all of them when none is melee";
    EXPECT_EQ(Mgr().GetEnemySolidersRangeNearest(centre, 1), ranged);

    // Outside the radius of 1 this one may be drawn only by the query without a radius. The other,
    // at 0.5, is the only melee enemy in reach and wins over the ranged one, though that is nearer
    // at 0.2.
    const auto meleeA = AddEnemy(102, {5, 0, -0.2f});
    const auto meleeB = AddEnemy(102, {0.5f, 0, -0.2f});
    AddEnemy(102, {0.3f, 0, -0.2f}, false);  // not in yet
    std::set<std::shared_ptr<EnemySolider>> anywhere, inReach;
    // With two equally likely enemies, 60 draws miss one of them with a chance of about 1 in 2 to
    // the power 59, so the set can be expected to hold both.
    for (int i = 0; i < 60; ++i) {
        anywhere.insert(Mgr().GetRandomEnemySolider(centre));
        inReach.insert(Mgr().GetEnemySolidersRangeNearest(centre, 1));
    }
    EXPECT_EQ(anywhere, (std::set<std::shared_ptr<EnemySolider>>{meleeA, meleeB})) << "the centre is not used";
    EXPECT_EQ(inReach, std::set<std::shared_ptr<EnemySolider>>{meleeB});
}

}  // namespace
}  // namespace Tambro::Game
