// The whole battle's start: the scene flow reaches the real battle manager
// through the seam it installs.
#include "game/battle/start/BattleStart.h"

#include <gtest/gtest.h>

#include "game/flow/sceneflow/BattleSeam.h"
#include "game/battle/manager/BattleMgr.h"
#include "game/battle/rules/EndlessData.h"
#include "game/battle/seams/BattleSeams.h"
#include "game/battle/testing/BattleTestSupport.h"

namespace Tambro::Game {
namespace {

class BattleStartTest : public Testing::BattleFixture {
protected:
    BattleStartTest() { StartBattle(); }
    ~BattleStartTest() override {
        IBattleSeam::Install(nullptr);
        BattleSeams::InstallScreens(nullptr);
        BattleSeams::InstallEffects(nullptr);
        BattleSeams::InstallHpBars(nullptr);
    }
    BattleMgr* Found() const { return world.FindBehaviour<BattleMgr>(); }
};

TEST_F(BattleStartTest, TheSceneFlowStartsAndEndsTheRealBattle) {
    IBattleSeam* seam = IBattleSeam::Installed();
    ASSERT_TRUE(seam);
    seam->EndBattle();  // leaving a battle scene that started none
    Step(0.05);
    EXPECT_FALSE(Found()) << "no manager is made only to be ended";

    seam->StartBattle(true);
    ASSERT_TRUE(Found());
    EXPECT_TRUE(dynamic_cast<EndlessData*>(Found()->data()));

    seam->EndBattle();
    Step(0.05);
    EXPECT_FALSE(Found());
}

}  // namespace
}  // namespace Tambro::Game
