// A player's way through the home side, as the executable starts the game
// and with the scripted pointer only: a fresh install plays the first battle,
// the comic sends it home, and from there every step is a tap.
#include <gtest/gtest.h>

#include <filesystem>

#include "framework/data/saves/SerializeHelper.h"
#include "game/battle/manager/BattleMgr.h"
#include "game/battle/rules/BattleData.h"
#include "game/battle/seams/BattleSeams.h"
#include "game/battle/start/BattleStart.h"
#include "game/screens/testing/ScreensFixture.h"

namespace Tambro::Game {
namespace {

class HomeJourneyTest : public Testing::RealBattleFixture {
protected:
    // The record as the save file holds it now.
    static std::unique_ptr<GameData> OnDisk() {
        return Ostra::SerializeHelper::DeserializeJson<GameData>(PlayerInfoMgr::dataFilePath(), true);
    }
};

TEST_F(HomeJourneyTest, AFreshInstallGoesThroughTheFirstBattleHomeAndIntoTheCurrentLevelByTapsAlone) {
    GameLibrary::Boot();
    // A new player's home screen sends it straight into the first battle,
    // whose end opens the comic, which sends it home.
    ASSERT_TRUE(StepUntil([&] { return Scenes() && Scenes()->CurSceneEnum() == SceneEnum::Game; }));
    ASSERT_TRUE(StepUntil([] { return IsOpen(UIID::NewPlayComicPanel); }, 4000));
    ASSERT_TRUE(StepUntil([&] { return AtHome() && IsOpen(UIID::HomePanel); }, 2000));
    EXPECT_FALSE(Record().isNewPlayer);
    Settle();
    EXPECT_GT(Screenshot(Shot("home.png")), 20u);

    // Free coins: closed once with its cross, then a video pays 3000.
    Tap(UIID::HomePanel, "BtnGetCoin");
    Settle();
    ASSERT_TRUE(IsOpen(UIID::GetFreeCoinPanel));
    Tap(UIID::GetFreeCoinPanel, "BtnClose");
    Settle();
    EXPECT_FALSE(IsOpen(UIID::GetFreeCoinPanel));
    const Ostra::BigInteger before = Record().GetCoins();
    Ostra::AdsMgr::S().SetVideoReady(true);
    Tap(UIID::HomePanel, "BtnGetCoin");
    Settle();
    Tap(UIID::GetFreeCoinPanel, "BtnGetCoin");
    Settle();
    EXPECT_FALSE(IsOpen(UIID::GetFreeCoinPanel));
    EXPECT_EQ(Record().GetCoins(), before + Ostra::BigInteger(3000));

    // An upgrade: paid, and written to disk at the next play-time record.
    Tap(UIID::HomePanel, "Upgrades/Atk/Button");
    EXPECT_EQ(Record().atkLevel, 2);
    EXPECT_EQ(Record().GetCoins(), before + Ostra::BigInteger(3000 - 100));
    world.Step(kFrame, GameplayMgr::kTimeRecordSeconds);
    std::unique_ptr<GameData> saved = OnDisk();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->atkLevel, 2);
    EXPECT_EQ(saved->strCoins.view(), (before + Ostra::BigInteger(2900)).ToString());

    // The barracks, and back.
    Tap(UIID::HomePanel, "BtnBarracks");
    Settle(2);  // the reward's coins and toast are gone
    ASSERT_TRUE(IsOpen(UIID::BarracksPanel));
    EXPECT_FALSE(IsOpen(UIID::HomePanel));
    EXPECT_GT(Screenshot(Shot("barracks.png")), 20u);
    Tap(UIID::BarracksPanel, "BtnClose");
    Settle();
    ASSERT_TRUE(IsOpen(UIID::HomePanel));

    // The sign-in card for viewing, closed again.
    Tap(UIID::HomePanel, "BtnSign");
    Settle();
    ASSERT_TRUE(IsOpen(UIID::SignPanel));
    EXPECT_GT(Screenshot(Shot("signin.png")), 20u);
    Tap(UIID::SignPanel, "BtnClose");
    Settle();
    EXPECT_FALSE(IsOpen(UIID::SignPanel));

    // Nothing in the game opens the settings.
    UI().OpenPanel(UIID::SettingPanel);
    Settle();
    ASSERT_TRUE(IsOpen(UIID::SettingPanel));
    EXPECT_GT(Screenshot(Shot("settings.png")), 20u);
    Tap(UIID::SettingPanel, "BtnClose");
    Settle();
    EXPECT_FALSE(IsOpen(UIID::SettingPanel));

    // Start: the battle of the current level.
    const int32_t level = Record().currentLevel;
    Tap(UIID::HomePanel, "BtnStart");
    ASSERT_TRUE(StepUntil([&] { return !Scenes()->loading() && Scenes()->CurSceneEnum() == SceneEnum::Game; }, 400));
    EXPECT_EQ(world.activeScene(), "Game");
    BattleMgr* battle = world.FindBehaviour<BattleMgr>();
    ASSERT_TRUE(battle && battle->data() && battle->data()->config());
    EXPECT_EQ(battle->data()->config()->iD(), level);
    EXPECT_FALSE(battle->data()->isEndless());
}

}  // namespace
}  // namespace Tambro::Game
