// The battle's screens in a battle of the game started from its package:
// the HUD's power bar, double power and videos, the level box, the soldier
// card and the result panels.
#include <gtest/gtest.h>

#include <limits>

#include "game/battle/testing/BattleTestSupport.h"
#include "game/screens/battle/LevelBoxPanel.h"
#include "game/screens/battle/ResultPanels.h"
#include "game/screens/battle/SoliderTipsPanel.h"
#include "game/screens/testing/ScreensFixture.h"
#include "platform/io/StoredSettings.h"
#include "platform/ui/Image.h"

namespace Tambro::Game {
namespace {

using Hostrun::Boxed;
using Testing::EventTrace;

// Adds to the real battle fixture what these tests share: power events sent by hand, a look at the
// recorded hints, the check that an open panel holds the battle, and the opening of a level box.
class BattleScreensTest : public Testing::RealBattleFixture {
protected:
    // The ads manager is shared by the tests, so the answer is set again for each one; a test that
    // wants a failing video overrides it afterwards.
    BattleScreensTest() { Ostra::AdsMgr::S().SetRewardAnswer(Ostra::AdsMgr::RewardAnswer::Shown); }
    // Goes straight to the event system, so the HUD sees these numbers while the battle's own
    // power stays as it was. Rounds count from 0.
    static void PowerChange(int32_t power, int32_t maxPower, int32_t round, int32_t lastRound) {
        Ostra::EventSystem::S().Send(EventID::OnPowerChange,
                                     {Boxed(power), Boxed(maxPower), Boxed(round), Boxed(lastRound)});
    }
    const Testing::RecordingHints::Request* LastHint(int32_t hint) const {
        const auto& requests = hints.requests();
        // Searched from the newest request back, so an earlier request for the same hint cannot
        // stand in for the latest one. The pointer leads into the recorder's own list, so use it
        // before more hints are recorded.
        for (auto it = requests.rbegin(); it != requests.rend(); ++it)
            if (it->hintId == hint) return &*it;
        return nullptr;
    }
    // Once the panel has shown, the battle's power stands still for 1.5 s;
    // `close` closes it, and then the battle goes on.
    void ExpectFrozenUntil(const std::function<void()>& close) {
        // The freeze comes only once the panel has shown, so the power is read after the time
        // scale has reached 0; read earlier, it could still change. A failed ASSERT leaves this
        // helper only, and the calling test goes on.
        ASSERT_TRUE(UntilTimeScale(0)) << "frozen once shown";
        const int32_t power = Battle()->power();
        Frames(90);
        EXPECT_EQ(Battle()->power(), power);
        close();
        ASSERT_TRUE(UntilTimeScale(1));
        Frames(60);
        // Shows that the battle really runs again, which the time scale alone would not prove.
        EXPECT_NE(Battle()->power(), power);
    }
    // Opened on top, and through the pass that shows it.
    void OpenBox(const LevelBoxInfo& info) {
        UI().OpenTopPanel(UIID::LevelBoxPanel, nullptr, {Boxed::Of(info)});
        Frames(1);
    }
};

TEST_F(BattleScreensTest, ThePowerBarShowsPowerOverItsMaximumAndNeverAnUndefinedFill) {
    ASSERT_TRUE(StartLevel(1));
    Hostrun::Clock::SetTimeScale(0);  // the battle's own power ticks stand still
    struct Case {
        int32_t power, maxPower;
        float fill;
        const char* text;
    };
    // The last two cases have a maximum of 0, where power divided by maximum has no usable value:
    // the bar is then full if there is any power and empty if there is none.
    const Case cases[] = {{50, 100, 0.5f, "x50"}, {100, 100, 1, "x100"}, {5, 0, 1, "x5"}, {0, 0, 0, "x0"}};
    for (const Case& c : cases) {
        PowerChange(c.power, c.maxPower, 0, 2);
        EXPECT_FLOAT_EQ(Hud()->m_ImgPowerFill->fillAmount(), c.fill) << c.power << " of " << c.maxPower;
        EXPECT_EQ(TextOf(Hud()->m_TxtPower), c.text);
        EXPECT_EQ(TextOf(Hud()->m_TxtLevel), "Wave 1/3") << "round index + 1 of the last + 1";
    }
}

TEST_F(BattleScreensTest, InLevelTwoTheDoublePowerButtonComesAtTheTenthPowerChangeOfTheSecondRound) {
    ASSERT_TRUE(StartLevel(2));
    // The button depends on a count of power changes, so the battle's own changes must not mix
    // with the ones sent here.
    Hostrun::Clock::SetTimeScale(0);
    GamingPanel* hud = Hud();
    EXPECT_FALSE(hud->m_BtnDoubePower->scenit()->activeSelf()) << "hidden up to level 2";
    // Twelve changes are more than the ten that bring the button, so a count that took in the
    // first round would show up here.
    for (int i = 0; i < 12; ++i) PowerChange(10, 100, 0, 1);
    EXPECT_EQ(hud->guideTick(), 0) << "the first round does not count";
    for (int i = 1; i <= 10; ++i) {
        PowerChange(10, 100, 1, 1);
        // Checked after every change, so a button that comes early fails as well as one that comes
        // late.
        EXPECT_EQ(hud->m_BtnDoubePower->scenit()->activeSelf(), i == 10) << "power change " << i;
    }
    const Testing::RecordingHints::Request* hint = LastHint(7);
    ASSERT_TRUE(hint) << "FirstUseAddPower, with the button";
    EXPECT_EQ(hint->target.get(), hud->m_BtnDoubePower->scenit());
    EventTrace events({EventID::OnDoublePower});
    // Counted before the callback runs, so that the comparison below shows the hint asked for no
    // video.
    const size_t videos = Ostra::AdsMgr::S().requests().size();
    hint->callback();
    EXPECT_EQ(events.Count(EventID::OnDoublePower), 1u) << "the hint grants it without a video";
    EXPECT_EQ(Ostra::AdsMgr::S().requests().size(), videos);
    EXPECT_FALSE(hud->m_BtnDoubePower->interactable);
    EXPECT_EQ(Battle()->powerAdd(), 2);
}

TEST_F(BattleScreensTest, EndlessDoublePowerCountsItsMinuteDownAndThenOffersItselfAgain) {
    ASSERT_TRUE(StartLevel(3, {0}, true));
    GamingPanel* hud = Hud();
    ASSERT_TRUE(hud->isEndless());
    // No soldier is deployed in this test, so the base gets enough health to outlast more than
    // sixty seconds of attacks.
    Battle()->basement()->data().maxHp(1e9f);  // the run lasts past the minute
    Battle()->basement()->data().hp(1e9f);
    EXPECT_TRUE(hud->m_BtnGiveUp->scenit()->activeSelf());
    EXPECT_EQ(TextOf(hud->m_TxtLevel), "level 3") << "the saved level, first";
    hud->m_BtnDoubePower->Press();
    EXPECT_EQ(Ostra::AdsMgr::S().requests().back().tag, "OnClickDoublePower");
    // No frame runs between the press and these checks: the video's answer, the time scale and the
    // countdown text must all be in place when Press returns.
    EXPECT_EQ(Hostrun::Clock::TimeScale(), 1) << "the video answered: the battle goes on";
    EXPECT_EQ(TextOf(hud->m_TxtPowerTime), "01:00");
    EXPECT_TRUE(hud->m_TxtPowerTime->scenit()->activeSelf());
    EXPECT_FALSE(hud->m_BtnDoubePower->interactable);
    // One frame of half a second leaves 59.5 s, and the text drops the fraction. The 120 frames
    // that follow add 60 s, which carries the countdown past its end.
    Frames(1, 0.5);
    EXPECT_EQ(TextOf(hud->m_TxtPowerTime), "00:59");
    Frames(120, 0.5);
    EXPECT_FALSE(hud->m_TxtPowerTime->scenit()->activeSelf());
    EXPECT_TRUE(hud->m_BtnDoubePower->interactable) << "offered again";
    EXPECT_EQ(Battle()->powerAdd(), 1);
}

TEST_F(BattleScreensTest, AVideoThatFailsOrIsNotReadyGrantsNothingAndLeavesNoBattleFrozen) {
    ASSERT_TRUE(StartLevel(3));
    struct Case {
        Ostra::AdsMgr::RewardAnswer answer;
        const char* toast;  // or null
    };
    const Case cases[] = {{Ostra::AdsMgr::RewardAnswer::FailsToShow, nullptr},
                          {Ostra::AdsMgr::RewardAnswer::NotReady,
                           "Sorry, the video is not ready yet. Please try again later."}};
    for (const Case& c : cases) {
        Ostra::AdsMgr::S().SetRewardAnswer(c.answer);
        EventTrace events({EventID::OnKillAllEnemies});
        Tap(Hud()->m_BtnKillAll);
        // The request is recorded even though the video fails, which shows that the tap reached
        // the button and that the missing event is due to the answer.
        EXPECT_EQ(Ostra::AdsMgr::S().requests().back().tag, "OnClickKillAll");
        EXPECT_EQ(events.Count(EventID::OnKillAllEnemies), 0u);
        EXPECT_EQ(Hostrun::Clock::TimeScale(), 1);
        if (c.toast) {
            EXPECT_TRUE(Toasted(c.toast));
        }
    }
}

TEST_F(BattleScreensTest, TheBattleStandsStillWhileALevelBoxIsShownAndGoesOnWhenItIsBackedOutOf) {
    ASSERT_TRUE(StartLevel(3));
    // 400 frames are more than six seconds at 60 frames a second, well past the moment the button
    // is due.
    ASSERT_TRUE(StepUntil([this] { return Hud()->m_ButtonBox->scenit()->activeSelf(); }, 400))
        << "the box button comes 3 s after the HUD";
    Tap(Hud()->m_ButtonBox);
    ASSERT_TRUE(IsOpen(UIID::LevelBoxPanel));
    ExpectFrozenUntil([this] { Tap(Open<LevelBoxPanel>(UIID::LevelBoxPanel)->m_BtnBack); });
    EXPECT_FALSE(IsOpen(UIID::LevelBoxPanel));
    EXPECT_TRUE(Hud()->m_ButtonBox->scenit()->activeSelf()) << "backing out keeps the box";
}

TEST_F(BattleScreensTest, TheCardOfAnEnemyMetForTheFirstTimeHoldsTheBattleUntilItIsClosed) {
    ASSERT_TRUE(StartLevel(2));
    ASSERT_TRUE(StepUntil([&] { return IsOpen(UIID::SoliderTipsPanel); }, 600));
    auto* card = Open<SoliderTipsPanel>(UIID::SoliderTipsPanel);
    // The card's texts are checked inside the callback, after the battle has proved frozen and
    // while the card is still open; its last step is the tap that closes it.
    ExpectFrozenUntil([&] {
        EXPECT_FALSE(card->isShopUnlock());
        EXPECT_EQ(TextOf(card->m_TxtTitle), "New enemy!");
        EXPECT_EQ(TextOf(card->m_TxtName), "Raider");
        EXPECT_EQ(TextOf(card->m_TxtHp), "Health 50");
        EXPECT_GT(Screenshot(Shot("enemy_card.png")), 20u);
        Tap(card->m_BtnClose);
    });
    EXPECT_FALSE(IsOpen(UIID::SoliderTipsPanel));
    EXPECT_EQ(Hostrun::StoredSettings::GetInt("enemy_tips_101", 0), 1) << "never again";
}

TEST_F(BattleScreensTest, AnEnemyCardClosedByAnythingElseLetsTheBattleGoOn) {
    ASSERT_TRUE(StartLevel(2));
    ASSERT_TRUE(StepUntil([&] { return IsOpen(UIID::SoliderTipsPanel); }, 600));
    // Without this wait the test could pass for nothing, as the time scale is still 1 until the
    // card has shown.
    ASSERT_TRUE(UntilTimeScale(0));
    // Closes the panel through the UI manager, past the card's own button, so the battle must be
    // released by the closing itself and not by that button's handler.
    UI().ClosePanelAsUIID(UIID::SoliderTipsPanel);
    Frames(1);
    EXPECT_EQ(Hostrun::Clock::TimeScale(), 1);
}

TEST_F(BattleScreensTest, AnAssistBoxTakenForAVideoSendsThreeTimesItsGroupsOnceTheBoxHasClosed) {
    ASSERT_TRUE(StartLevel(1));
    EventTrace events({EventID::OnCreateAssistSolider, EventID::OnCloseLevelBox});
    // The box offers 2 groups of soldier 0. The video triples them, so the event carries {0, 6}.
    OpenBox({LevelBoxType::AssistsArmy, 0, 2, 1});
    auto* box = Open<LevelBoxPanel>(UIID::LevelBoxPanel);
    ASSERT_TRUE(box);
    ASSERT_EQ(box->m_Trans.size(), 3u);
    EXPECT_TRUE(box->m_Trans[2]->activeSelf());
    EXPECT_FALSE(box->m_Trans[0]->activeSelf());
    EXPECT_EQ(TextOf(box->m_TextSoliderNum), "X2");
    EXPECT_EQ(TextOf(box->m_TextBtnAd), "GetX3");
    ASSERT_TRUE(UntilTimeScale(0));
    // Taken while the battle is frozen, so no unit can join between this count and the tap.
    const size_t before = Battle()->lstPlayerSolier().size();
    Tap(box->m_BtnAds);
    EXPECT_EQ(Ostra::AdsMgr::S().requests().back().tag, "LevelBox_3");
    EXPECT_EQ(events.Ints(EventID::OnCreateAssistSolider), (std::vector<std::vector<int32_t>>{{0, 6}}));
    EXPECT_EQ(events.Count(EventID::OnCloseLevelBox), 1u);
    // The box is already spent by the video, so the free button must not send a second event.
    Tap(box->m_BtnGet);
    EXPECT_EQ(events.Count(EventID::OnCreateAssistSolider), 1u) << "taken once";
    EXPECT_FALSE(Hud()->m_ButtonBox->scenit()->activeSelf()) << "a taken box leaves the HUD";
    EXPECT_EQ(Battle()->lstPlayerSolier().size(), before) << "the groups wait for the battle to go on";
    ASSERT_TRUE(UntilTimeScale(1));
    Frames(4 * 60);
    EXPECT_EQ(Battle()->lstPlayerSolier().size(), before + 6 * 3) << "six groups of three riflemen";
}

TEST_F(BattleScreensTest, APowerBoxNeverGivesMoreThanTheMaximumAndAnyOtherArgumentClosesTheBox) {
    ASSERT_TRUE(StartLevel(1));
    // Stops the battle from earning power by itself, so the 90 set next is still 90 when the box
    // is taken: 90 + 20 would be 110, and the maximum of 100 holds.
    Hostrun::Clock::SetTimeScale(0);
    Battle()->power(90);
    OpenBox({LevelBoxType::Power, 0, 20, 1});
    auto* box = Open<LevelBoxPanel>(UIID::LevelBoxPanel);
    ASSERT_TRUE(box);
    EXPECT_EQ(TextOf(box->m_TextPowerNum), "X20");
    Tap(box->m_BtnGet);
    EXPECT_EQ(Battle()->power(), 100);

    // Gives the first box time to close, so the check below is about the second one.
    Frames(60);
    // An integer where the panel expects a LevelBoxInfo: it has to log an error and close instead
    // of showing a box.
    UI().OpenTopPanel(UIID::LevelBoxPanel, nullptr, {Boxed(5)});
    Frames(2);
    EXPECT_FALSE(IsOpen(UIID::LevelBoxPanel));
    EXPECT_FALSE(log.Texts(Hostrun::LogKind::Error).empty());
}

TEST_F(BattleScreensTest, TriplingTheCoinsCreditsThreeTimesWithoutWrappingAndACollectionRunsOnce) {
    ASSERT_TRUE(BootToHome());
    struct Case {
        int32_t reward;
        int32_t credited;
    };
    // The second reward is 1073741823; three times that is 3221225469, beyond 32 bits, so the
    // credit stops at the largest int32_t.
    const Case cases[] = {{35, 105}, {std::numeric_limits<int32_t>::max() / 2, std::numeric_limits<int32_t>::max()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reward);
        UI().OpenTopPanel(UIID::ResultPanel, nullptr, {Boxed(true), Boxed(c.reward)});
        Frames(1);
        auto* result = Open<ResultPanel>(UIID::ResultPanel);
        ASSERT_TRUE(result);
        Frames(30);
        // Coins and level are read just before the first tap, and both taps are measured against
        // them: the second must add neither coins nor a level.
        const Ostra::BigInteger coins = Record().GetCoins();
        const int32_t level = Record().currentLevel;
        Tap(result->m_BtnGetWin3X);
        EXPECT_EQ(result->reward(), c.credited);
        EXPECT_EQ(Record().GetCoins(), coins + Ostra::BigInteger(c.credited));
        if (c.reward == 35) {
            EXPECT_TRUE(Toasted("Coins +105"));
        }
        EXPECT_EQ(Record().currentLevel, level + 1);
        Tap(result->m_BtnGetWin);
        EXPECT_EQ(Record().GetCoins(), coins + Ostra::BigInteger(c.credited)) << "pressed twice: nothing more";
        EXPECT_EQ(Record().currentLevel, level + 1);
        // The next round opens the same panel, so this one must be gone and the home scene back
        // before it starts.
        ASSERT_TRUE(StepUntil([] { return !IsOpen(UIID::ResultPanel); }, 600));
        ASSERT_TRUE(StepUntil([this] { return AtHome(); }));
    }
}

TEST_F(BattleScreensTest, AnEndlessRunRecordsItsBestLevel) {
    ASSERT_TRUE(BootToHome());
    struct Case {
        int32_t reached, best;
        const char* shown;
        const char* history;
    };
    // The order matters, because the cases share one record: 9 sets the best level, 7 falls short
    // and leaves it at 9, and 12 raises it.
    const Case cases[] = {{9, 9, "9", "9"}, {7, 9, "7", "9"}, {12, 12, "12", "12"}};
    for (const Case& c : cases) {
        UI().OpenTopPanel(UIID::ResultEndlessPanel, nullptr, {Boxed(c.reached), Boxed(0)});
        Frames(1);
        auto* result = Open<ResultEndlessPanel>(UIID::ResultEndlessPanel);
        ASSERT_TRUE(result);
        EXPECT_EQ(TextOf(result->m_TxtLevel), c.shown);
        EXPECT_EQ(TextOf(result->m_TxtLevelHistory), c.history);
        EXPECT_EQ(Record().endlessLevel, c.best);
        // Closed so that the next case opens the panel anew with its own level.
        UI().ClosePanelAsUIID(UIID::ResultEndlessPanel);
        Frames(2);
    }
}

}  // namespace
}  // namespace Tambro::Game
