/*
 * Checks the rules of battle units: stats at creation, the march, hit points and death, the attack
 * timer, the choice of targets, the base's warnings and the card for a new enemy type. Every test
 * starts a battle whose levels bring no enemies, adds its units by hand and moves them on with
 * ticks, world steps, hits or the hp setter. Results are read from the units' data and from
 * recording doubles for controllers, HP bars and opened panels.
 */
#include <gtest/gtest.h>

#include "platform/io/StoredSettings.h"
#include "game/battle/testing/BattleTestSupport.h"
#include "game/battle/melee/CloseCombatCtrls.h"
#include "platform/ui/Image.h"

namespace Tambro::Game {
namespace {

using Hostrun::Vec3;
using Testing::EventTrace;

// The width behind the march sums: kW / 200 = 5.4 is the distance from the middle to either side
// in world units, and groups start one unit beyond it, at -6.4 or 6.4.
constexpr float kW = 1080;

class UnitsTest : public Testing::BattleFixture {
protected:
    // A battle of a level without enemies, so that nothing but the test moves.
    void StartQuietBattle() {
        Testing::LoadLevels({"0\t\t2", "1\t\t2", "2\t\t2", "3\t\t2"});
        Mgr().Init(false);
    }
    static const TDSoldiersConfig& Row(int32_t id) { return TDSoldiersConfigTable::GetSoliderById(id); }
    static Hostrun::Color TintOf(const SoliderBase& unit) {
        return unit.trsModel()->GetBehaviourInChildren<Hostrun::SpriteRenderer>(true)->color;
    }
};

TEST_F(UnitsTest, StatsComeFromTheUpgradeLaddersAndTheSignInBonusesGoToPlayerSoldiersOnly) {
    enum class Side { Player, Enemy, Base };
    struct Case {
        const char* what;
        Side side;
        int32_t row;
        int32_t atkLv, hpLv;
        bool bonuses;
        float maxHp, atk;
    };
    // Each level has its own factor, and a bonus multiplies by 1.5 on top. In the second row
    // attack level 3 gives 50 * 1.5 * 1.5 = 112.5 and hp level 2 gives 100 * 1.2 * 1.5 = 180. The
    // enemy gets 50 * 1.3 = 65 and 10 * 1.5 = 15 although both flags are on, and the base doubles
    // its 1300 to 2600.
    const Case cases[] = {
        {"plain rows at level 1", Side::Player, 1, 1, 1, false, 100, 50},
        {"hp 100 at factor 1.2 with the bonus is 180", Side::Player, 1, 3, 2, true, 180, 50 * 1.5f * 1.5f},
        {"the sign-in soldier gets the bonuses too", Side::Player, 1000, 1, 1, true, 300, 60},
        {"enemies never", Side::Enemy, 101, 3, 3, true, 50 * 1.3f, 10 * 1.5f},
        {"the base takes the base factor and no bonus", Side::Base, 10002, 2, 3, true, 1300 * 2, 0},
    };
    StartQuietBattle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The record outlives the case, so both flags are written every time, off as well as on,
        // and before Create, which works out the stats.
        Record().isHp50Get = c.bonuses;
        Record().isAtk50Get = c.bonuses;
        std::shared_ptr<SoliderBase> unit;
        switch (c.side) {
            case Side::Player:
                unit = PlayerSolider::Create(c.atkLv, c.hpLv, Row(c.row), {}, 0, Mgr().scenit(), BattleMgr::resLoader());
                break;
            case Side::Enemy:
                unit = EnemySolider::Create(1, c.atkLv, c.hpLv, Row(c.row), {}, 0, Mgr().scenit(), BattleMgr::resLoader());
                break;
            case Side::Base:
                unit = Basement::Create(c.atkLv, c.hpLv, Row(c.row), {}, Mgr().scenit(), BattleMgr::resLoader());
                break;
        }
        EXPECT_FLOAT_EQ(unit->data().maxHp(), c.maxHp);
        EXPECT_FLOAT_EQ(unit->data().hp(), c.maxHp);
        EXPECT_FLOAT_EQ(unit->data().GetRealAtk(), c.atk);
        EXPECT_EQ(unit->isPlayer(), c.side != Side::Enemy);
        EXPECT_EQ(unit->isBasement(), c.side == Side::Base);
        EXPECT_EQ(unit->id(), -1) << "until registered";
    }
}

TEST_F(UnitsTest, GroupsMarchToTheirLinesFacingTheirFoesInTheirColours) {
    StartQuietBattle();
    Data().basement()->trsModel()->SetPosition({-3, 0, -0.1f});  // the march reads the base's model
    Testing::TestSoliderCtrl::marchSeconds = 1e6f;
    const float x0 = -kW / 200 - 1, x1 = kW / 200 + 1;
    struct Case {
        const char* what;
        int32_t row;
        bool player;
        float slotX, r;
        float marchTo;
        Hostrun::Color tint;
    };
    const Hostrun::Color blue{44 / 255.f, 108 / 255.f, 194 / 255.f, 1}, grey{57 / 255.f, 57 / 255.f, 57 / 255.f, 1};
    // Create gets the unit's own x and a second x, and their difference carries over to the line.
    // In the first row -5.95 and -6.1 differ by 0.15, and with base x -3 and offset 4 the march
    // ends at 1.15. The enemy starts at 5.95 against 6.7, a difference of -0.75, so 5.4 - 4 - 0.75
    // gives 0.65.
    const Case cases[] = {
        {"a player slot ends at slot x - r + base x + 4", 1, true, 0.45f, 0.3f, 0.45f - 0.3f - 3 + 4, blue},
        {"the sign-in soldier stops 2 nearer the base and keeps its colours", 1000, true, 0, -0.5f, 0.5f - 3 + 2,
         Hostrun::Color::White()},
        {"an enemy slot ends at W/200 - 4 - slot x - r", 101, false, 0.45f, 0.3f, kW / 200 - 4 - 0.45f - 0.3f, grey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::shared_ptr<SoliderBase> unit;
        if (c.player)
            unit = PlayerSolider::Create(1, 1, Row(c.row), {x0 + c.slotX, 1, -0.2f}, x0 + c.r, Mgr().scenit(),
                                         BattleMgr::resLoader());
        else
            unit = EnemySolider::Create(1, 1, 1, Row(c.row), {x1 - c.slotX, 1, -0.2f}, x1 + c.r, Mgr().scenit(),
                                        BattleMgr::resLoader());
        Testing::TestSoliderCtrl* ctrl = CtrlOf(*unit);
        ASSERT_TRUE(ctrl);
        if (!c.player) {
            EXPECT_TRUE(ctrl->calls.empty()) << "enemies wait their row's delay first";
            // With the time scale at 0 game time stands still, so only a wait in real time can run
            // out. The first step stops 0.05 s short of the row's delay and the second goes 0.05 s
            // past it.
            world.SetTimeScale(0);
            Step(Row(c.row).delayTime() - 0.05, 0.05);
            EXPECT_TRUE(ctrl->calls.empty());
            Step(0.1, 0.05);
            world.SetTimeScale(1);
        }
        EXPECT_EQ(ctrl->calls, std::vector<std::string>{"MoveToStart"}) << "the delay is real time";
        EXPECT_NEAR(ctrl->marchTo, c.marchTo, 1e-5f);
        EXPECT_EQ(ctrl->context, unit);
        EXPECT_EQ(unit->trsModel()->localScale().x, c.player ? 1 : -1) << "facing the other side";
        EXPECT_EQ(TintOf(*unit), c.tint);
        ASSERT_FALSE(seams.barSides.empty());
        EXPECT_EQ(seams.barSides.back(), c.player);
    }
}

TEST_F(UnitsTest, HitPointsClampAndAtZeroTheUnitIsCleanedAndReportsItsDeathEachTime) {
    StartQuietBattle();
    EventTrace events({EventID::OnSoliderDeath});
    const auto unit = AddPlayer(1, {0, 0, -0.2f});
    auto* bar = dynamic_cast<Testing::TestHpBar*>(unit->hpUI());
    ASSERT_TRUE(bar);
    // Taken now because hpUI() is null once the unit has died, and the pool is asked about this
    // object afterwards.
    Hostrun::Scenit* barScenit = bar->scenit();

    // Row 1 has 100 hit points: 250 is cut to 100 and shows as 1, then 40 shows as 40 / 100 = 0.4.
    unit->data().hp(250);
    unit->data().hp(40);
    EXPECT_EQ(bar->values, (std::vector<float>{1, 0.4f}));
    EXPECT_EQ(events.Count(EventID::OnSoliderDeath), 0u);

    unit->data().hp(-5);
    EXPECT_EQ(unit->data().hp(), 0);
    EXPECT_EQ(events.Ints(EventID::OnSoliderDeath), (std::vector<std::vector<int32_t>>{{unit->id()}}));
    EXPECT_EQ(unit->hpUI(), nullptr) << "the bar went back to its pool";
    EXPECT_FALSE(Hostrun::InstancePools::Current().IsSpawned(barScenit));
    EXPECT_TRUE(Data().lstPlayerSolier().empty()) << "the manager removed it before the setter returned";
    EXPECT_TRUE(unit->trsModel()->destroyPending());
    // Still the two values from before: Clean has given the bar back by the time the setter would
    // draw, so the zero never reaches it.
    EXPECT_EQ(bar->values.size(), 2u);

    unit->data().hp(0);
    EXPECT_EQ(events.Count(EventID::OnSoliderDeath), 2u) << "a second zero reports again; nobody minds";
    Hit(unit->id(), 10);
    EXPECT_EQ(events.Count(EventID::OnSoliderDeath), 2u) << "a dead unit no longer listens";
}

TEST_F(UnitsTest, TheAttackTimerStrikesEveryAtkTimeAndTheShotFollowsAfterItsOffsetAtTheNearestFoe) {
    Testing::LoadSoldiers({
        "5\t1\t2\tSolider_Ranged\t1\t50\t0.5\t100\t10\t0\t0\t1\t1\t1",
        "103\t0\t0\tEnemy_Ranged\t1\t500\t0\t100000\t0\t1\t0\t1\t1\t1",
        "10001\t0\t0\tBasement\t0\t0\t0\t1000\t0\t0\t0\t0\t1\t1",
    });
    Record().solidersDatas.chooseSoliders = {5};
    StartQuietBattle();
    const auto unit = AddPlayer(5, {0, 0, -0.2f}, false);
    Testing::TestSoliderCtrl& ctrl = *CtrlOf(*unit);
    ctrl.calls.clear();
    ctrl.seeks = false;  // the unit's own search only

    unit->Tick(5);
    EXPECT_EQ(ctrl.ticks, 0) << "the controller runs only once the unit is in";
    EXPECT_TRUE(ctrl.calls.empty());
    unit->data().isInit = true;
    unit->data().canAttack = true;
    unit->Tick(0.25f);
    EXPECT_FALSE(unit->data().hasTarget());
    EXPECT_EQ(unit->data().attackTime, 0) << "no target: it only looks for one";

    const auto far = AddEnemy(103, {3, 0, -0.2f});
    std::vector<std::string> perTick;
    auto tick = [&] {
        ctrl.calls.clear();
        unit->Tick(0.25f);
        std::string line;
        for (const std::string& call : ctrl.calls) line += call + " ";
        perTick.push_back(line);
    };
    tick();
    EXPECT_EQ(unit->data().target(), far);
    EXPECT_EQ(unit->data().attackTime, 0) << "the frame it found one";
    // The tick before this loop found the target with the timer at 0. These four bring it to 0.25,
    // 0.5, 0.75 and 1.0, and at 1.0 the unit attacks and the timer starts over. The shot opens one
    // tick later, and the second attack comes four ticks after the first.
    for (int i = 0; i < 4; ++i) tick();
    const auto near = AddEnemy(103, {1, 0, -0.2f});  // arrives between the attack and its shot
    for (int i = 0; i < 4; ++i) tick();
    EXPECT_EQ(perTick, (std::vector<std::string>{"", "", "", "", "Attack ", "OpenFire ", "", "", "Attack "}));
    // Only one shot of 50 has landed, as the second attack's shot is still due. The target is
    // picked when the shot opens, so the enemy at x 1 takes it, not the one at x 3 that the attack
    // had aimed at.
    EXPECT_EQ(near->data().hp(), 100000 - 50) << "the shot re-aimed at the nearest";
    EXPECT_EQ(far->data().hp(), 100000);
    EXPECT_EQ(ctrl.ticks, 10);

    unit->data().hp(0);
    ctrl.calls.clear();
    unit->Tick(1);
    EXPECT_TRUE(ctrl.calls.empty()) << "a dead unit does nothing";
}

TEST_F(UnitsTest, TheBaseWarnsAfterEveryHitThatLeavesItBelowHalf) {
    StartQuietBattle();  // base 10001: 1000 hit points
    EventTrace events({EventID::OnBasementDangers});
    struct HitCase {
        std::vector<Hostrun::Boxed> hit;
        float hp;
        size_t warnings;
    };
    // The steps build on each other, so their order matters: 1000 - 400 = 600, then 500, two hits
    // without effect, then 499, 490 and 0. A warning needs less than half, so 500 gives none and
    // 499 the first. Id 1 is the base's.
    const HitCase steps[] = {
        {{Hostrun::Boxed(1), Hostrun::Boxed(400.f)}, 600, 0},
        {{Hostrun::Boxed(1), Hostrun::Boxed(100.f)}, 500, 0},  // exactly half
        {{Hostrun::Boxed(2), Hostrun::Boxed(100.f)}, 500, 0},  // another unit's id
        {{Hostrun::Boxed(1)}, 500, 0},                          // no damage given
        {{Hostrun::Boxed(1), Hostrun::Boxed(1.f)}, 499, 1},
        {{Hostrun::Boxed(1), Hostrun::Boxed(int32_t{9})}, 490, 2},  // damage boxed as an integer
        {{Hostrun::Boxed(1), Hostrun::Boxed(5000.f)}, 0, 3},        // the fatal hit too
    };
    for (const HitCase& s : steps) {
        Ostra::EventSystem::S().Send(EventID::OnAttackRole, s.hit);
        EXPECT_FLOAT_EQ(Data().basement()->data().hp(), s.hp);
        EXPECT_EQ(events.Count(EventID::OnBasementDangers), s.warnings);
    }
    // The fatal hit ends the battle once. The base stays reachable in the battle data after its
    // death, which the last row above relies on to read its 0.
    EXPECT_EQ(seams.Opened(UIID::ResultPanel).size(), 1u);
}

TEST_F(UnitsTest, AUnitWhoseTargetDiesGoesIdleOnlyOnceItIsIn) {
    StartQuietBattle();
    const auto enemy = AddEnemy(101, {2, 0, -0.2f});
    const auto marching = AddPlayer(1, {-6, 0, -0.2f}, false);
    const auto in = AddPlayer(1, {0, 0, -0.2f}, true);
    EXPECT_EQ(marching->data().target(), enemy) << "units aim while they stand off-screen";
    EXPECT_EQ(in->data().target(), enemy);
    CtrlOf(*marching)->calls.clear();
    CtrlOf(*in)->calls.clear();
    const auto other = AddEnemy(101, {3, 0, -0.2f});

    Hit(other->id(), 1000);
    EXPECT_EQ(in->data().target(), enemy) << "another unit's death changes nothing";
    Hit(enemy->id(), 1000);
    // Both units drop the dead target at once, but only the one that is in is sent to Idle; the
    // controller of the marching one hears nothing.
    EXPECT_FALSE(marching->data().hasTarget());
    EXPECT_FALSE(in->data().hasTarget());
    EXPECT_TRUE(CtrlOf(*marching)->calls.empty());
    EXPECT_EQ(CtrlOf(*in)->calls, std::vector<std::string>{"Idle"});
}

TEST_F(UnitsTest, EnemiesPreferSoldiersOverTheBase) {
    StartQuietBattle();
    const Vec3 base = Data().basement()->trsModel()->position();
    const auto ranged = AddEnemy(101, base + Vec3(0.5f, 0, 0));
    const auto melee = AddEnemy(102, base + Vec3(0.5f, 0, 0));
    ranged->GetTarget();
    melee->GetTarget();
    EXPECT_EQ(ranged->data().target(), Data().basement()) << "nobody else on the field";
    EXPECT_EQ(melee->data().target(), Data().basement());

    // The sign-in soldier is not in the slots: it is not counted as living,
    // so the base stays in reach, and the melee enemy turns to the soldier.
    const auto signIn = AddPlayer(1000, {2, 0, -0.2f});
    ranged->GetTarget();
    melee->GetTarget();
    EXPECT_EQ(ranged->data().target(), signIn);
    EXPECT_EQ(melee->data().target(), signIn) << "the base found in reach gives way to the nearest soldier";

    // Being counted as living and being a possible target are separate: this soldier takes the
    // base off the list, yet cannot be aimed at until it is in. GetTarget therefore clears the old
    // target and finds none in reach, while GetRandomTarget, which is not bound to reach, still
    // finds the sign-in soldier.
    AddPlayer(1, {3, 0, -0.2f}, false);  // a counted soldier, still marching
    melee->GetTarget();
    EXPECT_FALSE(melee->data().hasTarget()) << "in reach there is nobody, and the base is no longer offered";
    melee->GetRandomTarget();
    EXPECT_EQ(melee->data().target(), signIn) << "a melee enemy's random pick is the nearest";
    ranged->FireGetTarget();
    EXPECT_EQ(ranged->data().target(), signIn);
}

TEST_F(UnitsTest, MeleeUnitsGetTheMeleeControllerOfTheirSideWithTheFireAndMoveParticles) {
    StartQuietBattle();
    const auto player = AddPlayer(2, {0, 0, -0.2f});
    const auto enemy = AddEnemy(102, {1, 0, -0.2f});
    auto* mine = dynamic_cast<SoliderPlayerCloseCombatAnimCtrl*>(player->animCtrl());
    auto* theirs = dynamic_cast<SoliderEnemyCombatAnimCtrl*>(enemy->animCtrl());
    ASSERT_TRUE(mine);
    ASSERT_TRUE(theirs);
    // The particle systems are looked up by the child names fire and move. Both children are
    // optional: without them the pointers are null, as with the enemy here.
    EXPECT_EQ(mine->parFire(), player->trsModel()->FindChild("fire")->GetBehaviour<Hostrun::ParticleSystem>());
    EXPECT_EQ(mine->parMove(), player->trsModel()->FindChild("move")->GetBehaviour<Hostrun::ParticleSystem>());
    EXPECT_EQ(theirs->parFire(), nullptr) << "its template has neither child";
    EXPECT_EQ(theirs->parMove(), nullptr);
}

TEST_F(UnitsTest, TheFirstEnemyOfANewTypeShowsItsCardOnceFromTheRightLevel) {
    struct Case {
        const char* what;
        int32_t level;
        int32_t hintSeen;  // the popup hint already seen, 0 for none
        bool newPlayer;
        bool opens;
    };
    // Levels 1, 3 and 5 hold the card back until their own hint has been seen: 6, 13 and 17. Level
    // 3 with hint 6 stored still shows nothing, so an earlier hint is not enough.
    const Case cases[] = {
        {"level 1 before popup hint 6", 1, 0, false, false},
        {"level 1 after it", 1, 6, false, true},
        {"level 2 always", 2, 0, false, true},
        {"level 3 before hint 13", 3, 6, false, false},
        {"level 3 after it", 3, 13, false, true},
        {"level 4 always", 4, 0, false, true},
        {"level 5 before hint 17", 5, 0, false, false},
        {"level 5 after it", 5, 17, false, true},
        {"level 6 and on always", 9, 0, false, true},
        {"never in the first-play battle", 2, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Seen cards and hints are kept in the stored settings. Without the wipe the key
        // enemy_tips_102 written by one case would suppress the card in the next.
        Hostrun::StoredSettings::DeleteAll();
        if (c.hintSeen) Hostrun::StoredSettings::SetInt("test_guide_" + std::to_string(c.hintSeen), 1);
        Record().currentLevel = c.level;
        Record().isNewPlayer = c.newPlayer;
        seams.opened.clear();
        StartQuietBattle();
        AddEnemy(102, {2, 0, -0.2f});
        AddEnemy(102, {2, 1, -0.2f});
        const auto cards = seams.Opened(UIID::SoliderTipsPanel);
        ASSERT_EQ(cards.size(), c.opens ? 1u : 0u);
        EXPECT_EQ(Hostrun::StoredSettings::GetInt("enemy_tips_102"), c.opens ? 1 : 0);
        if (c.opens) {
            ASSERT_EQ(cards[0]->args.size(), 2u);
            const auto* row = cards[0]->args[0].TryGet<std::reference_wrapper<const TDSoldiersConfig>>();
            ASSERT_TRUE(row);
            EXPECT_EQ(row->get().iD(), 102);
            EXPECT_FALSE(cards[0]->args[1].As<bool>(true)) << "an enemy's card";
            // The opened list is not cleared here, so a count of 1 after the second battle means
            // that battle added nothing.
            Mgr().Clean();
            StartQuietBattle();
            AddEnemy(102, {2, 0, -0.2f});
            EXPECT_EQ(seams.Opened(UIID::SoliderTipsPanel).size(), 1u) << "never again, in any later battle";
        }
        Mgr().Clean();
    }
}

}  // namespace
}  // namespace Tambro::Game
