// Projectiles: their flights, hits, blasts and returns to the pool, shot by
// standing units in a battle without enemy rounds.
#include <gtest/gtest.h>

#include <optional>

#include "game/battle/testing/CombatTestSupport.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/tween/Tweens.h"

namespace Tambro::Game {
namespace {

using Hostrun::Vec3;
using Testing::EventTrace;

// A new fixture is built for each test, so every test body begins in its own freshly started quiet
// battle. Hits are observed through the attack event, not by polling health.
class BulletsTest : public Testing::CombatFixture {
protected:
    BulletsTest() { StartQuietBattle(); }

    // `at` is the time when the hitting frame began, so it may lie up to one frame of 0.05 s
    // before the moment the projectile's own clock reached the hit. That is why the tests allow
    // 0.051 around an expected time.
    struct Hit {
        int32_t id;
        float damage;
        double at;  // seconds after the shot
    };
    // Frames of 0.05 s for `seconds`, with what was hit and when.
    std::vector<Hit> Run(double seconds, const std::function<void(double)>& each = nullptr) {
        std::vector<Hit> hits;
        double t = 0;
        // The listener captures `hits` and `t` by reference, so it must be unregistered before
        // this call returns. Only hits dealt during these frames are collected; one dealt by the
        // shot itself, before Run, is not.
        Ostra::OnEvent listen([&](int32_t, std::span<const Hostrun::Boxed> args) {
            hits.push_back({args[0].As<int32_t>(), args[1].As<float>(), t});
        });
        Ostra::EventSystem::S().Register(EventID::OnAttackRole, listen);
        // The small margin keeps rounding in the repeated additions from adding a frame: without
        // it, a sum that ends just under `seconds` would step once more.
        for (; t < seconds - 1e-9; t += 0.05) {
            // The callback runs before the step, so whatever it changes is already in force in the
            // frame that starts at `t`.
            if (each) each(t);
            world.Step(0.05);
        }
        Ostra::EventSystem::S().UnRegister(EventID::OnAttackRole, listen);
        return hits;
    }
};

TEST_F(BulletsTest, AStraightShotHitsWithinAThirdInXWhateverTheHeightAndOtherwiseOnlyNearItsEnd) {
    struct Case {
        const char* what;
        std::optional<Vec3> targetMovesTo;  // right after the shot
        bool hits;
    };
    const Case cases[] = {
        {"passing within 0.3 in x of a target 6 higher hits before the flight ends", std::nullopt, true},
        {"a target that moved away is neither passed in x nor near the end: only the explosion shows",
         Vec3{4, 0, -0.2f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto shooter = Player(1, {-3, 0, -0.2f});
        const auto target = Enemy(101, {0, 6, -0.2f});
        // The target must be set before the shot, as the flight is aimed at where it stands then.
        shooter->data().target(target);
        BulletBase* shot = Shoot(shooter, "Shot_Base");
        ASSERT_TRUE(shot);
        // At (4, 0) the target is 4 away in x from the flight's end at (0, 6), so neither the pass
        // in x nor the arrival can touch it.
        if (c.targetMovesTo) target->trsModel()->SetPosition(*c.targetMovesTo);
        // The flight: sqrt(45) / 5 = 1.34 s; x is within 0.3 of 0 from 1.21 s on.
        const auto hits = Run(1.3);
        if (c.hits) {
            ASSERT_EQ(hits.size(), 1u);
            EXPECT_EQ(hits[0].id, target->id());
            EXPECT_FLOAT_EQ(hits[0].damage, 10);
            EXPECT_LT(hits[0].at, 1.3);
        } else {
            EXPECT_TRUE(hits.empty());
            // 1.3 + 0.2 = 1.5 s takes the flight past its end at 1.34 s, where the explosion
            // starts without a hit.
            Run(0.2);
            EXPECT_TRUE(shot->isHit());
            EXPECT_TRUE(shot->m_ParBomb->scenit()->activeSelf()) << "its explosion shows";
        }
        EXPECT_EQ(Flying("Shot_Base"), 1u) << "the explosion keeps it out for a second";
        // The hit at about 1.21 s frees the projectile near 2.21 s and the miss at 1.34 s near
        // 2.34 s; the checks come at 2.35 s and 2.55 s.
        Run(1.05);
        EXPECT_EQ(Flying("Shot_Base"), 0u);
        // Both units are killed so that the next case does not find them on the field.
        target->data().hp(0);
        shooter->data().hp(0);
    }
}

// Three ticks fall at 0, 0.2 and 0.4 s, and the flame leaves one interval after the last. The
// first is dealt inside Shoot, before Run listens, so the events show two hits while the health
// shows all three: 100 - 30 = 70.
TEST_F(BulletsTest, AFlameOfThreeTicksHitsAtOnceAndEveryFifthOfASecondThenGoesBackToItsPool) {
    const auto shooter = Player(7, {-1, 0, -0.2f});
    const auto target = Enemy(102, {0, 0, -0.2f});
    shooter->data().target(target);
    ASSERT_TRUE(Shoot(shooter, "Shot_Fire"));
    // Stopping at 0.55 s puts the check after the third tick but before the return at 0.6 s.
    const auto hits = Run(0.55);
    ASSERT_EQ(hits.size(), 2u) << "the first tick came with the shot";
    EXPECT_NEAR(hits[0].at, 0.2, 0.051);
    EXPECT_NEAR(hits[1].at, 0.4, 0.051);
    EXPECT_FLOAT_EQ(target->data().hp(), 100 - 3 * 10);
    EXPECT_EQ(Flying("Shot_Fire"), 1u);
    Run(0.1);
    EXPECT_EQ(Flying("Shot_Fire"), 0u) << "back at 0.6 s";
}

TEST_F(BulletsTest, ALaserHitsAfterEightTenthsOfRealTimeAndLeavesASecondLaterTargetOrNot) {
    for (bool keepsTarget : {true, false}) {
        SCOPED_TRACE(keepsTarget ? "target kept" : "target lost meanwhile");
        const auto shooter = Player(9, {-1, 0, -0.2f});
        const auto target = Enemy(102, {2, 0, -0.2f});
        shooter->data().target(target);
        // With game time stopped, a laser driven by the game clock would never hit; the hit below
        // proves that it counts real time.
        world.SetTimeScale(0);  // real time goes on
        ASSERT_TRUE(Shoot(shooter, "Shot_Laser"));
        const auto hits = Run(1.0, [&](double t) {
            // The window around 0.4 s picks a single frame in spite of rounding in `t`. It lies
            // halfway to the hit, so the laser has to look at the target again at 0.8 s.
            if (!keepsTarget && t > 0.39 && t < 0.41) shooter->data().target(nullptr);
        });
        if (keepsTarget) {
            ASSERT_EQ(hits.size(), 1u);
            EXPECT_NEAR(hits[0].at, 0.8, 0.051);
        } else {
            EXPECT_TRUE(hits.empty());
        }
        EXPECT_EQ(Flying("Shot_Laser"), 1u);
        // The total of 1.9 s is just past 0.8 s for the hit plus the second that the laser stays.
        Run(0.9);
        EXPECT_EQ(Flying("Shot_Laser"), 0u);
        // The world is shared by both rounds, so the time scale is put back before the next one
        // sets up its units.
        world.SetTimeScale(1);
        target->data().hp(0);
        shooter->data().hp(0);
    }
}

TEST_F(BulletsTest, AnEnemyBlastHitsTheBaseOnlyWhenThePlayerHasNoLivingUnit) {
    const Vec3 base = Data().basement()->trsModel()->position();
    for (bool playerLives : {false, true}) {
        SCOPED_TRACE(playerLives ? "a player unit lives far away" : "no player unit");
        std::shared_ptr<PlayerSolider> far;
        if (playerLives) far = Player(1, {3, 3, -0.2f});
        // The bomb falls (0.5, -1.5) in half a second, onto the base.
        const auto bomber = Enemy(103, base + Vec3{-0.5f, 1.5f, 0});
        ASSERT_TRUE(Shoot(bomber, "Shot_Bomb"));
        const auto hits = Run(0.7);
        // Id 1 is taken as the base here; other hits in the same run do not matter.
        const bool baseHit = std::any_of(hits.begin(), hits.end(), [&](const Hit& h) { return h.id == 1; });
        EXPECT_EQ(baseHit, !playerLives);
        bomber->data().hp(0);
        if (far) far->data().hp(0);
        // These frames run with the round's units dead, and their hits are dropped, so what is
        // left of this blast cannot count in the next round.
        Run(1.1);
    }
}

TEST_F(BulletsTest, AGrenadeArcsOverTheMidpointAndItsBlastHitsEveryEnemyInRange) {
    const auto shooter = Player(8, {-3, 0, -0.2f});
    const auto target = Enemy(102, {1, 0, -0.2f});
    // This one stands about 0.71 from the target and the next one 2 away, so the blast's reach
    // must lie between the two.
    const auto beside = Enemy(102, {1.5f, 0.5f, -0.2f});
    const auto away = Enemy(102, {3, 0, -0.2f});
    shooter->data().target(target);
    BulletBase* grenade = Shoot(shooter, "Shot_Grenade");
    ASSERT_TRUE(grenade);
    float top = -10;
    // The height is sampled once a frame, so the highest sample can miss the true top a little;
    // hence the tolerance of 0.1. At the middle of a quadratic curve the control point weighs one
    // half: 0.5 * 2 = 1.
    const auto hits = Run(1.0, [&](double) { top = std::max(top, grenade->scenit()->position().y); });
    EXPECT_NEAR(top, 1, 0.1) << "the curve's control point is 2 above the middle: its top is at 1";
    std::set<int32_t> hit;
    // The set drops repeats: the test settles who was hit, not how often.
    for (const Hit& h : hits) hit.insert(h.id);
    EXPECT_EQ(hit, (std::set<int32_t>{target->id(), beside->id()}));
}

TEST_F(BulletsTest, APelletHitsTheFirstFoeInItsWayAndOneThatReachesTheEdgeDealsNothing) {
    for (bool foeInTheWay : {true, false}) {
        SCOPED_TRACE(foeInTheWay ? "a foe in the way" : "nobody");
        const auto shooter = Player(6, {-3, 0, -0.2f});
        std::shared_ptr<EnemySolider> foe;
        if (foeInTheWay) foe = Enemy(102, {0, 0, -0.2f});
        // No target is set by this test, so the hit has to come from what stands in the pellet's
        // way.
        ASSERT_TRUE(Shoot(shooter, "Shot_Pellet"));
        const auto hits = Run(1.6);  // 10.8 - (-3) at 10 to 11 a second
        if (foeInTheWay) {
            ASSERT_EQ(hits.size(), 1u);
            EXPECT_EQ(hits[0].id, foe->id());
            // The foe is removed so that the second round's way is really empty.
            foe->data().hp(0);
        } else {
            EXPECT_TRUE(hits.empty());
        }
        EXPECT_EQ(Flying("Shot_Pellet"), 0u) << "no explosion: back at once";
        shooter->data().hp(0);
    }
}

}  // namespace
}  // namespace Tambro::Game
