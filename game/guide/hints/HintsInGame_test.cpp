// The popup hints in the real game, from a fresh install: the screens ask,
// the shipped table decides, and the player answers with the scripted
// pointer only.
#include <gtest/gtest.h>

#include "game/battle/manager/BattleMgr.h"
#include "game/battle/rules/BattleData.h"
#include "game/flow/tables/TDSoldiersConfig.h"
#include "game/guide/hints/TestGuideMgr.h"
#include "game/guide/hints/TestGuidePanel.h"
#include "game/guide/start/TutorialStart.h"
#include "game/screens/battle/GamingPanel.h"
#include "game/screens/testing/ScreensFixture.h"

namespace Tambro::Game {
namespace {

using Ints = std::vector<int32_t>;

class HintsInGameTest : public Testing::RealBattleFixture {
protected:
    // The real tutorial in place of the screens' recording seam.
    HintsInGameTest() { StartTutorial(); }

    static TestGuidePanel* Hint() { return Open<TestGuidePanel>(UIID::TestGuidePanel); }
    static int32_t OpenHint() {
        TestGuidePanel* hint = Hint();
        return hint && hint->config() ? hint->config()->iD() : -1;
    }
    // The soldier of the card a hint copied, or -1 when the copy is no card.
    static int32_t CopiedSoldier() {
        TestGuidePanel* hint = Hint();
        const auto* card = hint && hint->target() ? hint->target()->GetBehaviour<ChooseSoliderItem>() : nullptr;
        return card ? card->id() : -1;
    }
    // A fresh install's start: the home screen sends the new player straight
    // into the first-play battle.
    bool StartFirstPlay() {
        GameLibrary::Boot();
        return StepUntil([this] {
            return Scenes() && Scenes()->CurSceneEnum() == SceneEnum::Game && !Scenes()->loading() && Battle() &&
                   Hud();
        }) && Record().isNewPlayer;
    }
};

TEST_F(HintsInGameTest, TheFirstPlayBattleShowsItsHintsInOrderAndEachTapOnTheCardDeploysIt) {
    ASSERT_TRUE(StartFirstPlay());
    Ints shown;
    bool shot = false;
    for (int frame = 0; frame < 60 * 40 && Record().isNewPlayer; ++frame) {
        const int32_t id = OpenHint();
        if (id < 0 || (!shown.empty() && shown.back() == id)) {
            Frames(1);
            continue;
        }
        shown.push_back(id);
        const int32_t soldier = CopiedSoldier();
        if (soldier < 0) {
            Tap(Hint()->target() ? Hint()->target() : Hint()->scenit());
            continue;
        }
        // A player reads the hint while the power grows: the card hints leave
        // the battle running.
        const int32_t cost = TDSoldiersConfigTable::GetData(soldier)->power();
        ASSERT_TRUE(StepUntil([&] { return Battle()->power() >= cost; }, 600)) << "hint " << id;
        if (id == 4 && !shot) {
            shot = true;
            EXPECT_GT(Screenshot(Shot("hint_over_hud.png")), 40u) << "the battle, the HUD, the mask, the copy, hand and tip";

        }
        const size_t units = Battle()->lstPlayerSolier().size();
        Tap(Hint()->target());
        EXPECT_GT(Battle()->lstPlayerSolier().size(), units) << "the tap on hint " << id << " deployed the card";
        EXPECT_NE(OpenHint(), id);
    }
    EXPECT_EQ(shown, (Ints{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(shot);
    for (int32_t id : {0, 1, 2, 3, 4, 5, 6}) EXPECT_EQ(TestGuideMgr::Counter(id), 1) << id;
    EXPECT_EQ(TestGuideMgr::Counter(8), 0) << "the second power hint waits for level 1";
}

}  // namespace
}  // namespace Tambro::Game
