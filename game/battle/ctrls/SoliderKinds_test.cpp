// The unit view controllers of ranged units: the body animations, the march
// in, the facing, and how each kind shoots.
#include <gtest/gtest.h>

#include "game/battle/testing/CombatTestSupport.h"
#include "game/battle/manager/Battlefield.h"
#include "platform/anim/Skeletal.h"

namespace Tambro::Game {
namespace {

using Hostrun::Vec3;

// Tests either place units directly with Player and Enemy, or use Deployed when the way in
// matters. Time moves in steps of 0.05 s through Frames.
class SoliderKindsTest : public Testing::CombatFixture {
protected:
    SoliderKindsTest() { StartQuietBattle(); }

    // A player unit of `row` made as a deployment makes it: at the left
    // entry, marching in.
    std::shared_ptr<PlayerSolider> Deployed(int32_t row, float y = 0) {
        const float x0 = Battlefield::PlayerEntryX();
        auto unit = PlayerSolider::Create(1, 1, TDSoldiersConfigTable::GetSoliderById(row), {x0, y, -0.2f}, x0,
                                          Mgr().scenit(), BattleMgr::resLoader());
        Data().CreatePlayerSolider(unit);
        return unit;
    }
    void Frames(double seconds, const std::function<void()>& each = nullptr) {
        // The 1e-9 absorbs the rounding of repeated additions of 0.05, which could otherwise add a
        // frame. `each` runs after the step, so it sees the state that the step left.
        for (double t = 0; t < seconds - 1e-9; t += 0.05) {
            world.Step(0.05);
            if (each) each();
        }
    }
};

TEST_F(SoliderKindsTest, ABodyAnimationAlreadyPlayingWithTheSameLoopGoesOn) {
    const auto unit = Player(1, {0, 0, -0.2f});
    auto* ctrl = CtrlAs<SoliderAnimCtrl>(*unit);
    ASSERT_TRUE(ctrl);
    Hostrun::SkeletalEntry* move = ctrl->PlayBodyAnim("move");
    ASSERT_TRUE(move);
    Frames(0.2);
    // Entries are compared by address: the same pointer and a track time of four frames, 0.2 s,
    // show that the second call left the running entry alone.
    EXPECT_EQ(ctrl->PlayBodyAnim("move"), move) << "not restarted";
    EXPECT_NEAR(move->trackTime(), 0.2, 1e-4);
    Hostrun::SkeletalEntry* once = ctrl->PlayBodyAnim("move", false);
    EXPECT_NE(once, move) << "another loop flag starts it again";
    EXPECT_FALSE(once->loop());
}

TEST_F(SoliderKindsTest, AfterItsThreeSecondMarchARangedUnitAttacksAtItsFirstTickWithATarget) {
    const auto unit = Deployed(1);
    auto* ctrl = CtrlAs<SoliderAnimCtrl>(*unit);
    ASSERT_TRUE(ctrl);
    EXPECT_TRUE(ctrl->BodyPlays("move"));
    // At 2.9 s the march is not over. The 0.15 s below carries it past 3 s, one more frame brings
    // the attack, and another 0.2 s brings the shot.
    Frames(2.9);
    EXPECT_FALSE(unit->data().isInit) << "no target while it marches";
    EXPECT_LT(unit->trsModel()->localPosition().x, -0.4f);
    const auto foe = Enemy(101, {3, 0, -0.2f});
    Frames(0.15);
    ASSERT_TRUE(unit->data().isInit);
    EXPECT_TRUE(unit->data().canAttack);
    EXPECT_NEAR(unit->trsModel()->localPosition().x, Battlefield::BaseX() + 4, 1e-4) << "base x + 4 - r, r = 0";
    // Its attack timer starts full: the first tick that finds it with a
    // target attacks, and the shot follows after atkTimeOffset.
    Frames(0.05);
    EXPECT_TRUE(ctrl->BodyPlays("attack"));
    EXPECT_EQ(unit->data().target(), foe);
    EXPECT_EQ(Flying("Shot_Base"), 0u);
    Frames(0.2);
    EXPECT_EQ(Flying("Shot_Base"), 1u);
}

TEST_F(SoliderKindsTest, AShooterFacesItsTargetAndOneStraightAboveOrBelowItFacesRight) {
    struct Case {
        const char* what;
        float targetX;
        float scaleX;
    };
    const Case cases[] = {
        {"a target on the left turns it left", -2, -1},
        {"a target at its own x faces right", 0, 1},
        {"a target on the right faces right", 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto unit = Player(1, {0, 0, -0.2f});
        const auto foe = Enemy(101, {c.targetX, 2, -0.2f});
        // The model starts mirrored, so the two cases that expect 1 pass only if OpenFire really
        // turns it.
        unit->trsModel()->SetLocalScale({-1, 1, 1});
        unit->data().target(foe);
        unit->animCtrl()->OpenFire();
        EXPECT_EQ(unit->trsModel()->localScale().x, c.scaleX);
        // With no hp left, neither unit counts as a living target in the next case.
        unit->data().hp(0);
        foe->data().hp(0);
    }
}

TEST_F(SoliderKindsTest, ACartStrikesOnlyWhenAnAttackFallsNearItsHitLine) {
    struct Case {
        const char* what;
        int32_t row;
        size_t hits;
    };
    const Case cases[] = {
        {"attacking every twentieth of a second: one strike in the pass", 3, 1},
        {"attacking every 100 s: its first attack never comes in the pass", 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Testing::EventTrace events({EventID::OnAttackRole});
        // The foe has to exist before the cart: the first pass picks its target and its height at
        // deployment, and with no foe the cart would run at its own y = 0.
        const auto foe = Enemy(101, {4, 1.5f, -0.2f});
        const auto cart = Deployed(c.row);
        EXPECT_TRUE(cart->data().isInit) << "a target from its first frame";
        EXPECT_FLOAT_EQ(cart->trsModel()->position().y, 1.5f) << "the pass runs at its target's height";
        // From -6.4 to 5.4 at 2 a second; the hit line x = 3 comes at 4.7 s.
        Frames(5.5);
        // 5.5 s is less than the 5.9 s of a pass, so BeginPass has not renewed the attack and the
        // count belongs to one pass. Row 3 attacks often enough to meet the short span around the
        // line, and canAttack then holds it to one strike.
        EXPECT_EQ(events.Count(EventID::OnAttackRole), c.hits);
        if (c.hits) {
            EXPECT_EQ(events.Ints(EventID::OnAttackRole)[0][0], foe->id());
        }
        cart->data().hp(0);
        foe->data().hp(0);
    }
}

// The foe at x = 7 is past the aim limit of 6.5, so the plane keeps the player's line x = 3 and
// may start its volley between 2 and 4.
TEST_F(SoliderKindsTest, APlaneWhoseTargetStandsFarRightDropsItsBombsAroundItsOwnHitLine) {
    Enemy(101, {7, 0, -0.2f});
    const auto plane = Deployed(4);
    std::vector<float> dropped;
    size_t before = 0;
    Frames(6, [&] {
        // A rise in the number of flying bombs marks a drop. `before` also follows the number
        // down, so a bomb that has ended does not hide the next drop.
        const size_t now = Flying("Shot_Bomb");
        if (now > before) dropped.push_back(plane->trsModel()->position().x);
        before = now;
    });
    ASSERT_EQ(dropped.size(), 3u) << "atkCount bombs, 0.2 s apart";
    // At 2 units a second the plane moves 0.4 between bombs. A volley that starts just past x = 2
    // therefore ends near 2.8, well inside the upper bound.
    for (float x : dropped) {
        EXPECT_GT(x, 2);
        EXPECT_LT(x, 4.3f);
    }
}

TEST_F(SoliderKindsTest, AShotgunFiresItsPelletsInOneFrameAndStopsAtTheFirstThePoolRefuses) {
    const auto unit = Player(6, {0, 0, -0.2f});
    unit->data().target(Enemy(101, {3, 0, -0.2f}));
    // The capacity belongs to the pool of this template, so it must be set on the same prefab that
    // the unit shoots. The third request then gets null, which ends the loop in OpenFire.
    Hostrun::InstancePools::Current().SetCapacity(*EffectControl::S()->GetEffPrefab("Shot_Pellet"), 2);
    unit->animCtrl()->OpenFire();
    EXPECT_EQ(Flying("Shot_Pellet"), 2u) << "five asked, two given";
}

}  // namespace
}  // namespace Tambro::Game
