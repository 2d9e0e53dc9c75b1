// Whole battles as a player plays them: started through the scene flow,
// fought only by the scripted pointer tapping the HUD's cards, ended in the
// result panel and collected back home.
#include <gtest/gtest.h>

#include "game/screens/battle/ResultPanels.h"
#include "game/screens/battle/SoliderTipsPanel.h"
#include "game/screens/testing/ScreensFixture.h"

namespace Tambro::Game {
namespace {

class BattlePlayTest : public Testing::RealBattleFixture {
protected:
    BattlePlayTest() { Ostra::AdsMgr::S().SetRewardAnswer(Ostra::AdsMgr::RewardAnswer::Shown); }
    // Taps the first card whenever the HUD shows enough power for it, for at
    // most `frames` frames or until a result panel opens. Answers the frames
    // it took; `onFrame` sees each frame.
    int PlayUntilResult(int frames, bool deploy, const std::function<void(int)>& onFrame = nullptr) {
        GamingPanel* hud = Hud();
        int frame = 0;
        for (; frame < frames; ++frame) {
            if (IsOpen(UIID::ResultPanel) || IsOpen(UIID::ResultEndlessPanel)) break;
            ChooseSoliderItem* card = hud->m_LstSoliders.front().get();
            if (deploy && Amount(hud->m_TxtPower) >= Amount(card->m_TxtPower)) {
                Tap(card->scenit());
                frame += 2;
            } else {
                Frames(1);
            }
            if (onFrame) onFrame(frame);
        }
        return frame;
    }
};

TEST_F(BattlePlayTest, LevelOneFoughtByTappingCardsIsWonAndItsCoinsComeHome) {
    ASSERT_TRUE(StartLevel(1));
    EXPECT_TRUE(Hud()->m_LstSoliders[0]->scenit()->activeSelf());
    EXPECT_FALSE(Hud()->m_LstSoliders[1]->scenit()->activeSelf()) << "one slot, one card";
    const Ostra::BigInteger coinsBefore = Record().GetCoins();
    bool shotTaken = false;
    const int frames = PlayUntilResult(60 * 120, true, [&](int) {
        BattleData* battle = Battle();
        const auto marchedIn = [](const auto& units) {
            return std::count_if(units.begin(), units.end(), [](const auto& u) { return u->data().isInit; });
        };
        if (!shotTaken && battle && marchedIn(battle->lstPlayerSolier()) >= 6 && marchedIn(battle->lstEnemySolier()) >= 2) {
            shotTaken = true;
            EXPECT_GT(Screenshot(Shot("battle.png")), 40u) << "field, units of both sides, HUD";
        }
    });
    EXPECT_TRUE(shotTaken);
    auto* result = Open<ResultPanel>(UIID::ResultPanel);
    ASSERT_TRUE(result) << "no result after " << frames << " frames";
    EXPECT_TRUE(result->isWin());
    EXPECT_TRUE(result->m_ObjWin->activeSelf());
    EXPECT_GT(result->reward(), 0);
    Frames(30);  // its show animation
    EXPECT_GT(Screenshot(Shot("result.png")), 20u);

    const int32_t reward = result->reward();
    Tap(result->m_BtnGetWin);
    EXPECT_EQ(Record().GetCoins(), coinsBefore + Ostra::BigInteger(reward));
    EXPECT_EQ(Record().currentLevel, 2) << "a won level advances";
    EXPECT_TRUE(StepUntil([this] { return AtHome(); }));
    EXPECT_FALSE(world.FindBehaviour<BattleMgr>()) << "the battle ended with its scene";
    EXPECT_FALSE(IsOpen(UIID::GamingPanel));
}

TEST_F(BattlePlayTest, ABattleWithoutDeploymentsIsLostAndTheDefeatPanelSendsThePlayerHome) {
    ASSERT_TRUE(StartLevel(1));
    PlayUntilResult(60 * 180, false);
    auto* result = Open<ResultPanel>(UIID::ResultPanel);
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->isWin());
    EXPECT_TRUE(result->m_ObjLose->activeSelf());
    EXPECT_FALSE(result->m_ObjWin->activeSelf());
    Frames(30);
    Tap(result->m_BtnGetLose);
    EXPECT_EQ(Record().currentLevel, 1);
    EXPECT_TRUE(StepUntil([this] { return AtHome(); }));
}

TEST_F(BattlePlayTest, ANewPlayersFirstBattleCountsDownWithoutKillAllOrBoxAndEndsInTheFirstPlayEnding) {
    // A new player's home screen sends it straight into the first battle.
    GameLibrary::Boot();
    ASSERT_TRUE(StepUntil([this] {
        return Scenes() && Scenes()->CurSceneEnum() == SceneEnum::Game && !Scenes()->loading() && Battle() && Hud();
    }));
    ASSERT_TRUE(Record().isNewPlayer);
    GamingPanel* hud = Hud();
    EXPECT_FALSE(hud->m_BtnKillAll->scenit()->activeSelf());
    EXPECT_TRUE(hud->m_TxtNewPlayTime->scenit()->activeSelf());
    for (size_t i = 0; i < hud->m_LstSoliders.size(); ++i)
        EXPECT_TRUE(hud->m_LstSoliders[i]->scenit()->activeSelf()) << "seven first-play soldiers fill the five cards";
    Frames(6);
    EXPECT_EQ(TextOf(hud->m_TxtNewPlayTime), "29s") << "whole seconds left";
    // Tapping the cards as power allows, for the 30 s the battle lasts.
    for (int frame = 0; frame < 60 * 32 && Record().isNewPlayer; ++frame) {
        ChooseSoliderItem* card = hud->m_LstSoliders[static_cast<size_t>(frame / 60) % 5].get();
        if (Amount(hud->m_TxtPower) >= Amount(card->m_TxtPower))
            Tap(card->scenit());
        else
            Frames(1);
    }
    EXPECT_FALSE(hud->m_ButtonBox->scenit()->activeSelf()) << "a first battle never arms a box";
    EXPECT_FALSE(Record().isNewPlayer) << "the first-play ending ran";
    EXPECT_EQ(Record().solidersDatas.chooseSoliders, std::vector<int32_t>{0});
    EXPECT_FALSE(IsOpen(UIID::ResultPanel)) << "the first battle has no result panel";
}

}  // namespace
}  // namespace Tambro::Game
