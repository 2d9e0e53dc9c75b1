/*
 * Opens the real world UI panel over a small scene and checks the HP bars and coin labels it hands
 * out. SetUp registers the panel, builds a camera and two units, and opens the panel, so a test
 * body starts with `panel` ready. The tests then allocate through the panel, move game time on
 * with Run or Frame, and look at the outcome: fill amounts, visibility, text, pool state and, in
 * the last one, rendered pixels. Several of them take the same pooled copy twice, because what its
 * last use left behind must not show.
 */
#include "game/battle/bars/WorldUIBars.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "game/flow/ids/UIID.h"
#include "platform/render/SceneRenderer.h"
#include "framework/ui/root/UIRoot.h"
#include "framework/ui/panels/UIData.h"
#include "framework/ui/panels/UIMgr.h"
#include "platform/pool/InstancePools.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scenit.h"
#include "game/battle/testing/BattleViewTestSupport.h"

namespace Tambro::Game {
namespace {

using Hostrun::InstancePools;
using Hostrun::Scenit;

// The shipped world UI panel, opened as the home scene does, over a battle
// camera that looks at a soldier and an enemy.
class WorldUIBarsTest : public Testing::BattleViewWorld {
protected:
    void SetUp() override {
        Ostra::UIDataTable::Reset();
        Ostra::PanelData::PREFIX_PATH = std::string(GamePanels::PREFIX_PATH);
        Ostra::UIDataTable::AddPanelData(static_cast<int32_t>(UIID::WorldUIPanel), nullptr,
                                         "GamePanel/WorldUIPanel/WorldUIPanel", true, 0);
        Scenit* cam = Scenit::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->SetPosition({0, 0, -10});
        auto* c = cam->AddBehaviour<Hostrun::Camera>();
        c->orthographic = true;
        c->orthographicSize = 9.6f;
        soldier = Scenit::Create("Soldier");
        enemy = Scenit::Create("Enemy");
        enemy->SetPosition({3, 1, 0});
        // The instance is a static handle, so this also checks that no panel of an earlier test is
        // still reachable through it.
        EXPECT_EQ(WorldUIPanel::S(), nullptr) << "no panel before it opens";
        Ostra::UIMgr::S()->OpenPanel(static_cast<int32_t>(UIID::WorldUIPanel));
        Frame();
        panel = WorldUIPanel::S();
        // Fatal on purpose: the test bodies use `panel` without a check, and a fatal failure in
        // SetUp keeps them from running.
        ASSERT_NE(panel, nullptr);
    }
    // The panel table and the path prefix are static and outlive the fixture, so they are cleared
    // for whatever test runs next in the process.
    void TearDown() override {
        Ostra::UIDataTable::Reset();
        Ostra::PanelData::PREFIX_PATH.clear();
    }
    // Asks both the bar's own flag and the scene: the fill's parent is the group that gets hidden,
    // while the bar's scenit stays active. A bar back in its pool counts as not visible too, since
    // activeInHierarchy also looks at the ancestors.
    static bool Visible(const WorldUI_Hp& bar) {
        return bar.isShow() && bar.m_ImgHp->scenit()->parent()->activeInHierarchy();
    }

    WorldUIPanel* panel = nullptr;
    Scenit* soldier = nullptr;
    Scenit* enemy = nullptr;
};

TEST_F(WorldUIBarsTest, ABarIsShownFullOverItsUnitAndOnlyEnemiesShowTheSecondFill) {
    const struct {
        bool isPlayer;
        bool enemyFill;
    } cases[] = {{true, false}, {false, true}};
    // The second fill is checked for its active state only after the allocation; the fraction set
    // further down must reach it even for a player, where it is switched off.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.isPlayer ? "player" : "enemy");
        Scenit* unit = c.isPlayer ? soldier : enemy;
        WorldUI_Hp* bar = panel->AllocateHp(unit, c.isPlayer);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->scenit()->parent(), panel->scenit());
        EXPECT_TRUE(bar->scenit()->activeInHierarchy());
        EXPECT_EQ(bar->followTransform(), unit);
        EXPECT_EQ(bar->targetUI(), bar->scenit());
        EXPECT_EQ(bar->scenit()->localScale(), (Hostrun::Vec3{0.8f, 0.8f, 0.8f}));
        EXPECT_TRUE(Visible(*bar));
        EXPECT_FLOAT_EQ(bar->m_ImgHp->fillAmount(), 1);
        EXPECT_EQ(bar->m_ImgHpEnemy->scenit()->activeSelf(), c.enemyFill);

        bar->SetValue(0.25f);
        EXPECT_FLOAT_EQ(bar->m_ImgHp->fillAmount(), 0.25f);
        EXPECT_FLOAT_EQ(bar->m_ImgHpEnemy->fillAmount(), 0.25f) << "both fills show the same fraction";
    }
}

TEST_F(WorldUIBarsTest, ABarHidesOneSecondOfGameTimeAfterTheLastChange) {
    WorldUI_Hp* bar = panel->AllocateHp(enemy, false);
    ASSERT_NE(bar, nullptr);
    // The second change has to restart the timer. If it did not, the bar would hide 1.0 s after
    // the first change, only 0.4 s after the second.
    Run(0.6);
    bar->SetValue(0.5f);  // a second hit 0.6 s later
    Run(0.9);
    EXPECT_TRUE(Visible(*bar)) << "1.5 s after the first change, 0.9 s after the second";
    // 0.1 s of the interval is left here. Five seconds at time scale 0 must use up none of it; the
    // 0.2 s after the scale is back at 1 then make 1.1 s and pass the limit.
    world.SetTimeScale(0);
    Run(5);
    EXPECT_TRUE(Visible(*bar)) << "a paused battle keeps it";
    world.SetTimeScale(1);
    Run(0.2);
    EXPECT_FALSE(Visible(*bar));
    EXPECT_TRUE(bar->scenit()->activeSelf()) << "only the visible group goes";
    bar->SetValue(0.4f);
    EXPECT_TRUE(Visible(*bar)) << "a heal shows it again";
}

// The first use leaves every trace a reused copy could carry over: a fraction of 0.1, a hidden
// group, the enemy fill switched on and the enemy as followed unit. The second allocation is for a
// player, so each of them has to change.
TEST_F(WorldUIBarsTest, AReturnedBarComesBackFullAndShownForItsNextUnit) {
    WorldUI_Hp* bar = panel->AllocateHp(enemy, false);
    bar->SetValue(0.1f);
    Run(2);
    ASSERT_FALSE(Visible(*bar));
    InstancePools::Current().Despawn(bar->scenit());
    EXPECT_FALSE(bar->scenit()->activeInHierarchy());

    WorldUI_Hp* again = panel->AllocateHp(soldier, true);
    // Without this the checks below would prove nothing, since a fresh copy would pass them as
    // well.
    ASSERT_EQ(again, bar) << "the pool gives the same copy back";
    EXPECT_TRUE(Visible(*again));
    EXPECT_FLOAT_EQ(again->m_ImgHp->fillAmount(), 1);
    EXPECT_FALSE(again->m_ImgHpEnemy->scenit()->activeSelf());
    EXPECT_EQ(again->followTransform(), soldier);
    EXPECT_EQ(again->scenit()->parent(), panel->scenit());
}

TEST_F(WorldUIBarsTest, WithoutACopyFromThePoolThereIsNoBar) {
    // With room for one copy, the soldier's bar uses up the pool and the enemy's request must give
    // null.
    InstancePools::Current().SetCapacity(*panel->hpTemplate()->scenit(), 1);
    EXPECT_NE(panel->AllocateHp(soldier, true), nullptr);
    EXPECT_EQ(panel->AllocateHp(enemy, false), nullptr);
}

TEST_F(WorldUIBarsTest, ACoinLabelRisesFadesAndGoesBackAfterOnePointTwoSeconds) {
    WorldUI_AddCoin* label = panel->AllocateAddCoin(soldier, Ostra::BigInteger(1234));
    ASSERT_NE(label, nullptr);
    Hostrun::UiText* text = label->m_Label.get();
    EXPECT_EQ(text->text(), "+ $1.23K");
    EXPECT_FLOAT_EQ(text->color().a, 1);
    const float y = text->scenit()->localPosition().y;
    EXPECT_GE(y, 80);
    EXPECT_LE(y, 160);
    EXPECT_EQ(label->scenit()->localScale().x, 0) << "it grows from nothing";
    Run(0.2, 0.05);
    EXPECT_NEAR(label->scenit()->localScale().x, 1, 1e-4);
    // 0.2 + 0.9 = 1.1 s have passed, just short of the 1.2 s lifetime: nearly transparent, but
    // still out. The next 0.15 s make 1.25 s and must send it back.
    Run(0.9, 0.05);
    EXPECT_TRUE(InstancePools::Current().IsSpawned(label->scenit()));
    EXPECT_LT(text->color().a, 0.2f);
    Run(0.15, 0.05);
    EXPECT_FALSE(InstancePools::Current().IsSpawned(label->scenit()));

    // The same copy again, last seen almost faded out, so both its text and its alpha have to be
    // set anew.
    WorldUI_AddCoin* again = panel->AllocateAddCoin(enemy, Ostra::BigInteger(7));
    ASSERT_EQ(again, label);
    EXPECT_EQ(text->text(), "+ $7");
    EXPECT_FLOAT_EQ(text->color().a, 1) << "a reused label is opaque again";
}

// The bars as drawn: the fills from the left, the enemy's red over the green,
// the back showing past the fraction.
TEST_F(WorldUIBarsTest, TheShippedBarsDrawTheirFractionInTheirSidesColour) {
    // Moves the soldier from the origin, away from the enemy at (3, 1), so that each bar is
    // sampled on its own.
    soldier->SetPosition({-2, -3, 0});
    WorldUI_Hp* mine = panel->AllocateHp(soldier, true);
    WorldUI_Hp* theirs = panel->AllocateHp(enemy, false);
    mine->SetValue(0.5f);
    theirs->SetValue(0.5f);
    // The fractions and positions are set before this frame, so that the bars are in place over
    // their units when the picture is taken.
    Frame();
    auto renderer = Hostrun::SceneRenderer::Offscreen(1080, 1920);
    ASSERT_NE(renderer, nullptr);
    renderer->Render(world);
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(renderer->ReadPixels(rgba));
    const Hostrun::Camera* ui = Ostra::UIMgr::S()->uiRoot()->uiCamera();
    // The pixel `dx` screen pixels right of the bar's centre.
    auto at = [&](const WorldUI_Hp* bar, int dx) {
        const Hostrun::Vec3 p = ui->WorldToScreenPoint(bar->scenit()->position());
        const auto x = static_cast<size_t>(p.x + static_cast<float>(dx));
        // Screen y counts up from the bottom and the pixel rows count down from the top: a point
        // at y 1900 is in row 20. Each pixel takes four bytes, so column 10 of row 2 starts at (2
        // * 1080 + 10) * 4 = 8680.
        const auto y = static_cast<size_t>(1920 - p.y);
        const uint8_t* px = &rgba[(y * 1080 + x) * 4];
        return std::array<int, 3>{px[0], px[1], px[2]};
    };
    const std::array<int, 3> green{0x4C, 0xD9, 0x64}, red{0xE5, 0x48, 0x3D};
    // At a fraction of 0.5 the fill ends at the bar's centre, so 25 pixels to the left lie inside
    // it and 25 to the right lie past it.
    EXPECT_EQ(at(mine, -25), green);
    EXPECT_EQ(at(theirs, -25), red);
    for (const WorldUI_Hp* bar : {mine, theirs}) {
        const std::array<int, 3> back = at(bar, 25);
        // The sum of the three channels separates the back from either fill: the green adds up to
        // 393 and the red to 362.
        EXPECT_LT(back[0] + back[1] + back[2], 150) << "the dark back past the fraction";
    }
}

}  // namespace
}  // namespace Tambro::Game
