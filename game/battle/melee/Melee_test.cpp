// The melee AI: the state machine, and the two machines of the melee units
// in a battle without enemy rounds.
#include <gtest/gtest.h>

#include <functional>

#include "game/battle/testing/CombatTestSupport.h"

namespace Tambro::Game {
namespace {

using Hostrun::Vec3;

// The three states log their calls as "A.exit" and so on, and A is the default. Each case starts
// inside A with an empty log, so the log holds what that case alone caused, in order.
TEST(FSMTest, SwitchesHappenAtTheNextUpdateInOneCall) {
    struct Case {
        const char* what;
        std::function<void(FSM&)> run;  // after the machine entered "A"
        std::vector<std::string> calls;
        std::string current;
    };
    const Case cases[] = {
        {"the current state asked again is ignored",
         [](FSM& m) {
             m.SetNextState("A");
             m.Update();
         },
         {"A.update"}, "A"},
        {"with repeatState it exits and enters again",
         [](FSM& m) {
             m.SetNextState("A", false, true);
             m.Update();
         },
         {"A.exit", "A.enter"}, "A"},
        {"the new state's update first runs at the Update after the switch",
         [](FSM& m) {
             m.SetNextState("B");
             m.Update();
             m.Update();
         },
         {"A.exit", "B.enter", "B.update"}, "B"},
        {"a later request replaces one not yet taken",
         [](FSM& m) {
             m.SetNextState("B");
             // C overwrites B before any Update, so none of B's callbacks run.
             m.SetNextState("C");
             m.Update();
         },
         {"A.exit", "C.enter"}, "C"},
        {"immediate switches inside the call",
         [](FSM& m) { m.SetNextState("B", true); },
         {"A.exit", "B.enter"}, "B"},
        {"a name that is no state changes nothing",
         [](FSM& m) {
             m.SetNextState("Nowhere");
             m.Update();
         },
         {"A.update"}, "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before the machine, whose callbacks hold a reference to it; the state's name is
        // captured by copy because it must outlast the loop's pass.
        std::vector<std::string> calls;
        FSM fsm;
        for (const char* name : {"A", "B", "C"}) {
            const std::string n = name;
            fsm.AddState(
                n, [&calls, n] { calls.push_back(n + ".enter"); }, [&calls, n] { calls.push_back(n + ".update"); },
                [&calls, n] { calls.push_back(n + ".exit"); }, n == "A");
        }
        EXPECT_EQ(fsm.GetNextState(), "A") << "the default is requested";
        fsm.Update();
        ASSERT_EQ(calls, std::vector<std::string>{"A.enter"});
        calls.clear();
        c.run(fsm);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(fsm.GetCurrState(), c.current);
    }
}

class MeleeTest : public Testing::CombatFixture {
protected:
    MeleeTest() { StartQuietBattle(); }
    // Steps the battle in frames of 0.05 s and calls `each` after every one. 0.1 s gives two
    // frames, and the 1e-9 keeps rounding in the sum from adding one more.
    void Frames(double seconds, const std::function<void()>& each = nullptr) {
        for (double t = 0; t < seconds - 1e-9; t += 0.05) {
            world.Step(0.05);
            if (each) each();
        }
    }
    // Empty for a unit without a melee controller or without a machine, so a comparison fails
    // instead of a null being followed.
    static std::string StateOf(const SoliderBase& unit) {
        auto* ctrl = dynamic_cast<SoliderCloseCombatAnimCtrl*>(unit.animCtrl());
        return ctrl && ctrl->fsm() ? ctrl->fsm()->GetCurrState() : "";
    }
};

TEST_F(MeleeTest, APlayerUnitPastItsBoundWithNoEnemyWalksBackAndStands) {
    // 3.5 lies past the bound whatever was drawn, since m_MaxR is at most 2.5.
    const auto unit = Arrived(AddPlayer(2, {0, 0, -0.2f}), {3.5f, 1, -0.2f});
    auto* ctrl = CtrlAs<SoliderPlayerCloseCombatAnimCtrl>(*unit);
    ASSERT_TRUE(ctrl);
    EXPECT_EQ(StateOf(*unit), "Patrol") << "on arrival";
    // The first frame finds nobody and requests Idle, the second enters it.
    Frames(0.1);
    EXPECT_EQ(StateOf(*unit), "Idle") << "past its bound, with nobody on the field";
    float lastX = 10;
    Frames(3, [&] {
        const float x = unit->trsModel()->localPosition().x;
        EXPECT_LE(x, lastX + 1e-5f) << "it only walks back";
        lastX = x;
    });
    const float x = unit->trsModel()->localPosition().x;
    EXPECT_LE(x, ctrl->m_MaxR);
    EXPECT_GT(x, ctrl->m_MaxR - 0.2f) << "it stops as soon as it is inside";
    EXPECT_EQ(ctrl->lrSide(), 1) << "and stands facing right";
    Frames(1);
    EXPECT_FLOAT_EQ(unit->trsModel()->localPosition().x, x);
}

TEST_F(MeleeTest, AMeleePairLocksOnAndOnlyThePlayersKillPauseStopsItsStrikes) {
    struct Case {
        const char* what;
        bool playerKills;
        bool canAttackInPause;
        double pause;
    };
    const Case cases[] = {
        {"the player's pause after a kill: no strikes for half a second", true, false, 0.5},
        {"the enemy's pause: its attack timer goes on for its atkTime", false, true, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto player = Arrived(AddPlayer(2, {0, 0, -0.2f}), {0, 0, -0.2f});
        // 0.8 apart is inside the player's reach of 1.0. Its goal lies 0.7 in front of the enemy,
        // near x 0.1, already within the 0.3 that starts an attack; the enemy has to close to
        // under 0.6.
        const auto enemy = Arrived(AddEnemy(102, {0, 0, -0.2f}), {0.8f, 0, -0.2f});
        Frames(0.1);
        EXPECT_EQ(enemy->data().target(), player) << "the player's search locked the enemy on";
        Frames(0.5);
        ASSERT_EQ(StateOf(*player), "Attack");
        ASSERT_EQ(StateOf(*enemy), "Attack");
        // The cast gives both arms the type SoliderBase, so `winner` refers to the unit itself;
        // the next statement kills the other one.
        const auto& winner = c.playerKills ? static_cast<const SoliderBase&>(*player) : *enemy;
        (c.playerKills ? static_cast<SoliderBase&>(*enemy) : *player).data().hp(0);
        world.SetTimeScale(0);  // the pauses count real time
        // One frame lets AttackUpdate see the dead target and start the pause.
        Frames(0.05);
        EXPECT_EQ(winner.data().canAttack, c.canAttackInPause);
        EXPECT_TRUE(dynamic_cast<SoliderCloseCombatAnimCtrl*>(winner.animCtrl())->isKillCold());
        // For the player 0.35 s pass here, short of its 0.5, and the 0.2 s further down make it
        // 0.55. For the enemy it is 0.85 and then 1.05 against 1.0.
        Frames(c.pause - 0.15);
        EXPECT_EQ(StateOf(winner), "Attack");
        Frames(0.2);
        EXPECT_EQ(StateOf(winner), "Patrol");
        world.SetTimeScale(1);
        // The winner dies too, so the next case's pair meets no living unit of this one.
        const_cast<SoliderBase&>(winner).data().hp(0);
    }
}

TEST_F(MeleeTest, AnEnemyAtItsBoundAttacksTheBaseAndTurnsToASoldierThatComesRightOfIt) {
    const auto enemy = Arrived(AddEnemy(102, {0, 0, -0.2f}), {0, 0, -0.2f});
    auto* ctrl = CtrlAs<SoliderEnemyCombatAnimCtrl>(*enemy);
    ASSERT_TRUE(ctrl);
    // Just short of the bound: one frame crosses it and requests Attack, the next enters it.
    enemy->trsModel()->SetLocalPosition({ctrl->m_MinL + 0.05f, 0, -0.2f});
    Frames(0.1);
    EXPECT_EQ(StateOf(*enemy), "Attack");
    EXPECT_EQ(enemy->data().target(), Data().basement());
    EXPECT_TRUE(enemy->data().canAttack);
    // It looks for a soldier once a second while it strikes the base.
    const auto soldier = Standing(AddPlayer(1, {2, 0, -0.2f}));
    // AttackEnter sets the look timer to 1 s, so this span covers the first look. The soldier
    // stands right of the bound, which is what sends the enemy back to Patrol.
    Frames(1.05);
    EXPECT_EQ(enemy->data().target(), soldier);
    EXPECT_EQ(StateOf(*enemy), "Patrol");
}

}  // namespace
}  // namespace Tambro::Game
