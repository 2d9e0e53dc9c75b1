// The home screen in the started game: its buttons tapped, its texts and
// parts read off the screen, the hints and videos it asked for read off the
// stand-ins.
#include "game/screens/home/HomePanel.h"

#include <gtest/gtest.h>

#include "game/flow/testing/DaytimeServersForTests.h"
#include "game/screens/sign/SignPanel.h"
#include "game/screens/testing/ScreensFixture.h"
#include "platform/text/DateTime.h"
#include "platform/ui/Image.h"

namespace Tambro::Game {
namespace {

using Hostrun::TicksFromParts;

// Shared helpers for the tests that drive the booted home screen. They read it by template path
// through the live panel, so what they return holds for the current opening; after `Reopen` a test
// has to look its objects up again.
class HomePanelTest : public Testing::ScreensFixture {
protected:
    static HomePanel* Home() { return Open<HomePanel>(UIID::HomePanel); }
    static bool Shown(const std::string& path) { return Active(Find(UIID::HomePanel, path)); }
    static std::string Text(const std::string& path) {
        Hostrun::Scenit* s = Find(UIID::HomePanel, path);
        Hostrun::UiText* t = s ? s->GetBehaviour<Hostrun::UiText>() : nullptr;
        return t ? t->text() : "<none>";
    }
    // The ids keep the order of the requests, which the tests compare as well as the ids
    // themselves.
    std::vector<int32_t> HintsAsked() const { return hints.hintIds(); }
    // The home screen opened once more (it is made anew at each opening).
    void Reopen() {
        // The frame between closing and opening lets the close finish, and the assertion after it
        // proves that the next open makes a new panel. An ASSERT here leaves this helper alone:
        // the calling test records the failure but runs on.
        UI().ClosePanelAsUIID(UIID::HomePanel);
        world.Step(kFrame);
        ASSERT_FALSE(IsOpen(UIID::HomePanel));
        UI().OpenPanel(UIID::HomePanel);
        world.Step(kFrame);
        ASSERT_TRUE(IsOpen(UIID::HomePanel));
    }
    // A daytime reply with the date written at index 7, as the usual servers do.
    static std::string DaytimeReply(const std::string& date) { return "\n61041 " + date + " 00 0 0  48.9 UTC(NIST) *\n"; }
};

struct EndlessCase {
    int32_t level;
    bool locked;
};

class EndlessTest : public HomePanelTest, public ::testing::WithParamInterface<EndlessCase> {};

// The lock, the hint and the tap must agree on one boundary. A locked button still takes the tap
// and answers with a toast, so the locked case ends after checking that no scene change began.
TEST_P(EndlessTest, OpensAboveLevelTwentyAndIsHintedThere) {
    GameData record = ReturningPlayer();
    record.currentLevel = GetParam().level;
    record.curStage = 4;
    ASSERT_TRUE(BootWith(record));
    EXPECT_EQ(Shown("BtnEndless/Lock"), GetParam().locked);
    const std::vector<int32_t> hints = HintsAsked();
    // The id is counted rather than the whole list compared, because other hints may be asked for
    // at these levels. The list was copied before the tap, so it holds the opening's requests.
    EXPECT_EQ(std::count(hints.begin(), hints.end(), 21), GetParam().locked ? 0 : 1) << "PassLevel10";

    Tap(UIID::HomePanel, "BtnEndless");
    if (GetParam().locked) {
        EXPECT_TRUE(Toasted("Endless mode opens after level 20"));
        EXPECT_FALSE(Scenes()->loading());
        return;
    }
    ASSERT_TRUE(Scenes()->loading());
    ASSERT_TRUE(StepUntil([&] { return Scenes()->CurSceneEnum() == SceneEnum::Game && !Scenes()->loading(); }));
    EXPECT_EQ(Testing::RecordedBattle::S()->initCount(), 1);
    EXPECT_TRUE(Testing::RecordedBattle::S()->isEndless());
}

// Levels 20 and 21 are the two sides of `kEndlessLockedUpTo`: 20 is still locked and 21 is the
// first open level.
INSTANTIATE_TEST_SUITE_P(Levels, EndlessTest, ::testing::Values(EndlessCase{20, true}, EndlessCase{21, false}));

// One game is booted and home is reopened for each level. Forgetting the earlier requests just
// before `Reopen` makes the list hold that opening alone; without it the ids of the previous level
// would still be in front.
TEST_F(HomePanelTest, HintsAreAskedForTheLevelInTheirOrderAtTheirControls) {
    struct Case {
        int32_t level;
        std::vector<int32_t> hints;
        std::vector<std::string> targets;
    };
    const Case cases[] = {
        {1, {23, 12}, {"BtnStart", "BtnStart"}},
        {2, {24, 12}, {"BtnStart", "BtnStart"}},
        {5, {9, 14, 16, 12}, {"BtnBarracks", "BtnBarracks", "Upgrades/Count/Button", "BtnStart"}},
    };
    GameData record = ReturningPlayer();
    ASSERT_TRUE(BootWith(record));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Record().currentLevel = c.level;
        hints.ForgetRequests();
        Reopen();
        // This is an ASSERT because the loop below indexes the requests by the expected targets
        // and would run past the end of a shorter list.
        ASSERT_EQ(HintsAsked(), c.hints);
        for (size_t i = 0; i < c.targets.size(); ++i)
            EXPECT_EQ(hints.requests()[i].target.get(), Find(UIID::HomePanel, c.targets[i])) << i;
    }
    // The count upgrade's hint buys the upgrade when tapped.
    Record().AddCoin(Ostra::BigInteger(300), true);
    // The last case left level 5 on screen, whose ids are 9, 14, 16, 12, so index 2 is the hint at
    // the count upgrade's button. Reordering the cases would break this lookup.
    const auto& count = hints.requests()[2];
    ASSERT_TRUE(count.callback);
    count.callback();
    EXPECT_EQ(Record().countLevel, 2);
}

// The time server is running and would give a valid date, so zero connections at the end means
// that home never asked, not that nobody answered. It must be set up before the boot, since
// opening home is what starts the check.
TEST_F(HomePanelTest, ANewPlayerGoesStraightIntoTheBattleWithoutHintsOrSignInCheck) {
    Testing::LoopbackReplyServer server(DaytimeReply("26-01-01 08:00:00"));
    PointTimeServerAt(server.port());
    GameData record = ReturningPlayer();
    record.isNewPlayer = true;
    WriteRecord(record);
    GameLibrary::Boot();
    ASSERT_TRUE(StepUntil([] { return IsOpen(UIID::HomePanel); }));
    // Checked as soon as home is seen open: the change to the battle has to begin within the
    // opening itself, without a tap.
    EXPECT_TRUE(Scenes()->loading());
    EXPECT_TRUE(Home()->isSceneChanged());
    ASSERT_TRUE(StepUntil([&] { return Scenes()->CurSceneEnum() == SceneEnum::Game && !Scenes()->loading(); }));
    EXPECT_EQ(Testing::RecordedBattle::S()->initCount(), 1);
    EXPECT_FALSE(Testing::RecordedBattle::S()->isEndless());
    EXPECT_TRUE(hints.requests().empty());
    // Read after the battle has loaded, which gives a check on the worker thread time to show up
    // as a connection.
    EXPECT_EQ(server.connections(), 0) << "no sign-in check";
}

// The 150 coins cover either upgrade but not both: attack takes 100 and leaves 50, which is short
// of the 120 for health. The price shown belongs to the next row, so at level 2 the button must
// show row 3.
TEST_F(HomePanelTest, UpgradesPayTheNextRowOrTellThatCoinsAreShort) {
    GameData record = ReturningPlayer();
    record.strCoins = "150";
    ASSERT_TRUE(BootWith(record));
    EXPECT_EQ(Text("Upgrades/Atk/Level"), "LV.1");
    EXPECT_EQ(Text("Upgrades/Atk/Button/Price"), "100");
    EXPECT_EQ(Text("Upgrades/Hp/Button/Price"), "120");

    Tap(UIID::HomePanel, "Upgrades/Atk/Button");
    EXPECT_EQ(Record().atkLevel, 2);
    EXPECT_EQ(Record().GetCoins(), Ostra::BigInteger(50));
    EXPECT_EQ(Text("Upgrades/Atk/Level"), "LV.2");
    EXPECT_EQ(Text("Upgrades/Atk/Button/Price"), std::to_string(TDUpgradeAtkConfigTable::GetData(3)->price()));
    EXPECT_EQ(Find(UIID::TopBasePanel, "Coin/Text")->GetBehaviour<Hostrun::UiText>()->text(), "50")
        << "the coin bar shows a payment at once";

    Tap(UIID::HomePanel, "Upgrades/Hp/Button");
    EXPECT_TRUE(Toasted("Not enough coins"));
    // A refused purchase must change neither the level nor the coins.
    EXPECT_EQ(Record().hpLevel, 1);
    EXPECT_EQ(Record().GetCoins(), Ostra::BigInteger(50));
}

// The buttons are gone once the next row is the table's last: attack shows at 28 and hides at 29
// of 30, count shows at 4 and hides at 5 of 6. Levels 45 and 9 lie beyond the tables and must
// still draw their level text.
TEST_F(HomePanelTest, TheLastRowOfALadderHidesItsButtonAndALevelPastItDoesNotFail) {
    struct Case {
        int32_t atkLevel, countLevel;
        bool atkShown, countShown;
    };
    // UpgradeAtkConfig has rows 1 to 30, UpgradeMaxConfig 1 to 6.
    for (const Case c : {Case{28, 4, true, true}, Case{29, 5, false, false}, Case{45, 9, false, false}}) {
        SCOPED_TRACE(c.atkLevel);
        GameData record = ReturningPlayer();
        record.atkLevel = c.atkLevel;
        record.countLevel = c.countLevel;
        // There is no player data until the first pass boots the game. Later passes change the
        // live record and reopen home, so their local `record` goes unused.
        if (!PlayerInfoMgr::data()) {
            ASSERT_TRUE(BootWith(record));
        } else {
            Record().atkLevel = c.atkLevel;
            Record().countLevel = c.countLevel;
            Reopen();
        }
        EXPECT_EQ(Shown("Upgrades/Atk/Button"), c.atkShown);
        EXPECT_EQ(Shown("Upgrades/Count/Button"), c.countShown);
        EXPECT_EQ(Text("Upgrades/Atk/Level"), "LV." + std::to_string(c.atkLevel));
    }
    // Hidden buttons alone would not show that a row past the end was looked up; an error in the
    // log would.
    EXPECT_EQ(log.Texts(Hostrun::LogKind::Error), std::vector<std::string>{});
}

// A price of -1 marks a level bought with a video. The record holds 100000 coins so that a lack of
// coins cannot explain the first refusal, and so that a wrongly charged payment would show in the
// balance.
TEST_F(HomePanelTest, ASoldierCountLevelPricedMinusOneIsBoughtWithARewardedVideo) {
    GameData record = ReturningPlayer();
    record.countLevel = 2;  // the next row costs -1
    record.strCoins = "100000";
    ASSERT_TRUE(BootWith(record));
    EXPECT_TRUE(Shown("Upgrades/Count/Button/Ads"));
    EXPECT_FALSE(Shown("Upgrades/Count/Button/Coin"));

    Tap(UIID::HomePanel, "Upgrades/Count/Button");
    ASSERT_EQ(Ostra::AdsMgr::S().requests().size(), 1u);
    EXPECT_EQ(Ostra::AdsMgr::S().requests()[0].tag, "upgrade_max_solider");
    EXPECT_EQ(Ostra::AdsMgr::S().requests()[0].adInterface, "Reward0");
    // The request is recorded even though no video can play, but the level may rise only after a
    // video was available; the same tap is repeated below with one ready.
    EXPECT_EQ(Record().countLevel, 2) << "no video was ready";
    EXPECT_TRUE(Toasted(std::string(Ostra::AdsMgr::kNotReadyTryLater)));

    Ostra::AdsMgr::S().SetVideoReady(true);
    Tap(UIID::HomePanel, "Upgrades/Count/Button");
    EXPECT_EQ(Record().countLevel, 3);
    EXPECT_EQ(Record().GetCoins(), Ostra::BigInteger(100000)) << "a video, not coins";
    EXPECT_FALSE(Shown("Upgrades/Count/Button/Ads")) << "the next level is paid in coins";
    EXPECT_TRUE(Shown("Upgrades/Count/Button/Coin"));
}

// The slots exist but hold -1, which stands for an empty slot. Whether a soldier is chosen
// therefore depends on the values in the list, not on its length.
TEST_F(HomePanelTest, StartWithNoSoldierChosenTellsSoAndOpensTheBarracksOverHome) {
    GameData record = ReturningPlayer();
    record.solidersDatas.chooseSoliders = {-1, -1};
    ASSERT_TRUE(BootWith(record));
    Tap(UIID::HomePanel, "BtnStart");
    EXPECT_TRUE(Toasted("Choose a soldier in the barracks first"));
    EXPECT_FALSE(Scenes()->loading());
    EXPECT_TRUE(IsOpen(UIID::BarracksPanel));
    EXPECT_TRUE(IsOpen(UIID::HomePanel)) << "start leaves home open under the barracks";
    EXPECT_EQ(hints.initCount(), 2) << "the start of play, then the tap";
}

// The cheat flag is set before the boot so that home's first opening already sees it. The number
// typed lies beyond the last level, so the record must end at `MaxLevel()`, and the same tap goes
// on into the battle.
TEST_F(HomePanelTest, TheCheatBuildsLevelFieldSetsTheLevelOnlyForAWholeNumber) {
    GameplayMgr::buildSettings.isCheating = true;
    ASSERT_TRUE(BootWith(ReturningPlayer()));
    ASSERT_TRUE(Shown("BtnCheat"));
    Tap(UIID::HomePanel, "BtnCheat");
    ASSERT_TRUE(Shown("InputCheat"));
    Hostrun::UiText* input = Find(UIID::HomePanel, "InputCheat")->GetBehaviour<Hostrun::UiText>();
    input->SetText("99");  // clamped to the last level
    Tap(UIID::HomePanel, "BtnStart");
    EXPECT_EQ(Record().currentLevel, GameData::MaxLevel());
    EXPECT_TRUE(Scenes()->loading());
}

TEST(HomeStageProgress, IsTheShareOfTheStagesLevelsAndFullWhereNoneRemain) {
    struct Case {
        int32_t level, stageLevel, next;
        float progress;
    };
    // Level 5 in a stage from 0 to 8 gives (5 - 0 - 1) / 8 = 0.5. The row 8, 8, 8 would divide by
    // zero and 9, 8, 6 by a negative span, so both must be caught before the division and count as
    // full.
    const Case cases[] = {
        {1, 0, 8, 0},       // a stage begins at L + 1
        {5, 0, 8, 0.5f},
        {21, 20, -1, 1},    // the last stage
        {8, 8, 8, 1},       // a next stage that needs no more levels
        {9, 8, 6, 1},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(HomePanel::StageProgress(c.level, c.stageLevel, c.next), c.progress) << c.level;
}

TEST(HomeStageProgress, WholePercentsCountSevenDigitsNotTheFloatsBinaryValue) {
    // The float nearest 0.29 lies slightly below it, so cutting its exact value times 100 would
    // give 28; going through seven digits restores 0.29 and gives 29. The result is cut, not
    // rounded: 0.999999 stays at 99, and -0.5 gives -50.
    const std::pair<float, int32_t> cases[] = {{0.29f, 29}, {0.57f, 57}, {0.1f, 10}, {1, 100}, {0, 0},
                                               {1.0f / 3, 33}, {0.999999f, 99}, {-0.5f, -50}};
    for (auto [value, percent] : cases) EXPECT_EQ(HomePanel::WholePercent(value), percent) << value;
}

TEST_F(HomePanelTest, TheStageBarFillsToTheProgressAndAStageUpReplaysFromEmpty) {
    GameData record = ReturningPlayer();
    record.currentLevel = 5;  // stage 1 runs from level 0 to 8
    ASSERT_TRUE(BootWith(record));
    auto* bar = Find(UIID::HomePanel, "Stage/Bar")->GetBehaviour<Hostrun::Image>();
    // Waits a little longer than the fill lasts, so the bar has reached its final value: (5 - 0 -
    // 1) / 8 = 0.5.
    Settle(HomePanel::kProgressSeconds + 0.1);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.5f);
    EXPECT_EQ(Text("Stage/Bar/Value"), "50%");
    EXPECT_EQ(Text("Stage/Tip/Text"), "Next stage in 8 levels");
    EXPECT_FALSE(Shown("Fx/Up2"));

    // A win reached stage 2 (from level 8 to 14): full over 4 s, then 0 to the new share.
    Record().currentLevel = 11;
    Record().curStage = 2;
    Gameplay()->canPlayStageUpgradeAnim = true;
    Reopen();
    EXPECT_TRUE(Shown("Fx/Up2"));
    // The flag is used up by the opening that plays the effect, so a later opening does not replay
    // it.
    EXPECT_FALSE(Gameplay()->canPlayStageUpgradeAnim);
    // Reopening made a new panel, so the earlier pointer belongs to the old one and must not be
    // used.
    bar = Find(UIID::HomePanel, "Stage/Bar")->GetBehaviour<Hostrun::Image>();
    // The three waits add up: 3.8 s is just before the first fill ends, 4.1 s just after the
    // restart, and by 5.3 s the second fill must be done. Its target is (11 - 8 - 1) / (14 - 8) =
    // 2/6, shown as 33%.
    Settle(HomePanel::kStageUpProgressSeconds - 0.2);
    EXPECT_GT(bar->fillAmount(), 0.9f) << "still filling towards full";
    Settle(0.3);
    EXPECT_LE(bar->fillAmount(), 0.05f) << "restarted from empty";
    Settle(1.2);
    EXPECT_NEAR(bar->fillAmount(), 2.0f / 6, 1e-6);
    EXPECT_EQ(Text("Stage/Bar/Value"), "33%");
}

TEST_F(HomePanelTest, TheDaySevenSoldierKeepsTheFifthSlot) {
    GameData record = ReturningPlayer();
    record.solidersDatas.chooseSoliders = {0};
    ASSERT_TRUE(BootWith(record));
    EXPECT_EQ(Record().solidersDatas.chooseSoliders, std::vector<int32_t>{0}) << "1000 is still locked";
    Record().solidersDatas.GetData(1000)->isUnlock = true;
    Reopen();
    // The list had one entry, so it is padded with -1 up to index 4 and 1000 goes there; the
    // player's own choice in the first slot stays.
    EXPECT_EQ(Record().solidersDatas.chooseSoliders, (std::vector<int32_t>{0, -1, -1, -1, 1000}));
}

// Sign-in --------------------------------------------------------------------------

TEST(HomeSignIn, IsDueOnANewCalendarDateOnly) {
    const int64_t jan1 = TicksFromParts(2026, 1, 1, 8, 0, 0);
    auto text = [](int64_t ticks) { return std::to_string(ticks); };
    struct Case {
        const char* what;
        int64_t net;
        int32_t offset;
        std::string last;
        int64_t due;
    };
    // Whole local dates are compared, not elapsed hours or the day of the month: the 31st at 23:00
    // to the 1st at 08:00 is nine hours and a smaller day number, yet due. The offset is added in
    // hours before comparing, so 23:30 plus 1 becomes 00:30 on the 2nd, and that shifted time is
    // returned.
    const Case cases[] = {
        {"no network time", -1, 0, "", -1},
        {"the offset not taken yet", jan1, GameData::kUtcOffsetNotTaken, "", -1},
        {"never signed", jan1, 0, "", jan1},
        {"the 31st, then the 1st", jan1, 0, text(TicksFromParts(2025, 12, 31, 23, 0, 0)), jan1},
        {"earlier the same date", jan1, 0, text(TicksFromParts(2026, 1, 1, 0, 30, 0)), -1},
        {"a later date (a clock set back)", jan1, 0, text(TicksFromParts(2026, 1, 2, 9, 0, 0)), -1},
        {"the offset moves now past midnight", TicksFromParts(2026, 1, 1, 23, 30, 0), 1,
         text(TicksFromParts(2026, 1, 1, 10, 0, 0)), TicksFromParts(2026, 1, 2, 0, 30, 0)},
        {"a last sign-in that is no number", jan1, 0, "yesterday", jan1},
    };
    for (const Case& c : cases) EXPECT_EQ(HomePanel::SignDueTicks(c.net, c.offset, c.last), c.due) << c.what;
}

// The network time is read on the worker thread and handed back.
class HomeSignInThreadedTest : public HomePanelTest {};

TEST_F(HomeSignInThreadedTest, TheTimeServersAnswerOpensTheCardOnceADate) {
    Testing::LoopbackReplyServer server(DaytimeReply("26-01-01 08:00:00"));
    PointTimeServerAt(server.port());
    GameData record = ReturningPlayer();
    record.savedUtcOffset = 2;
    record.lastSignDateString = std::to_string(TicksFromParts(2025, 12, 31, 21, 0, 0));
    ASSERT_TRUE(BootWith(record));
    // The answer crosses from the worker thread to the main thread, so frames have to be stepped
    // until it arrives; a fixed single step would depend on thread timing.
    ASSERT_TRUE(StepUntil([] { return IsOpen(UIID::SignPanel); }, 300));
    // The server says 08:00 and the saved offset is 2, so the card must get 10:00. The last
    // sign-in on December 31 makes that date due.
    EXPECT_EQ(Open<SignPanel>(UIID::SignPanel)->localTimeTick(), TicksFromParts(2026, 1, 1, 10, 0, 0))
        << "network time plus the saved offset";
    Settle();
    Tap(UIID::SignPanel, "BtnGet");
    ASSERT_TRUE(StepUntil([] { return !IsOpen(UIID::SignPanel); }, 200));
    EXPECT_EQ(Record().curSignDay, 1);

    // Home again the same date: the server answers, the card stays closed.
    const int before = server.connections();
    Reopen();
    // Waiting for a further connection proves that the second opening really asked the server. The
    // pause after it gives the answer time to come back; otherwise a closed card could just mean
    // that the reply was still on its way.
    ASSERT_TRUE(StepUntil([&] { return server.connections() > before; }, 300));
    Settle(0.5);
    EXPECT_FALSE(IsOpen(UIID::SignPanel));
}

TEST_F(HomeSignInThreadedTest, ASilentTimeServerLeavesHomeWorkingAndTheCardClosed) {
    Testing::HoldingServer server;
    PointTimeServerAt(server.port(), 5000);
    GameData record = ReturningPlayer();
    record.lastSignDateString = "";
    ASSERT_TRUE(BootWith(record));
    // The connection must be accepted before the tap, or the tap would not show that home works
    // during a pending read.
    ASSERT_TRUE(StepUntil([&] { return server.accepted() > 0; }, 300));
    // While the read waits, the screen takes taps.
    Tap(UIID::HomePanel, "BtnGetCoin");
    Settle(0.3);
    EXPECT_TRUE(IsOpen(UIID::GetFreeCoinPanel));
    // If the client had given up already, the panel could have opened after the wait instead of
    // during it, and the test would prove nothing.
    EXPECT_FALSE(server.clientGaveUp()) << "the read was still waiting";
    server.Release();  // an empty reply: no time
    Settle(0.5);
    EXPECT_FALSE(IsOpen(UIID::SignPanel));
}

TEST_F(HomePanelTest, AllSevenDaysSignedHideTheSignButtonAndAskNoTime) {
    Testing::LoopbackReplyServer server(DaytimeReply("26-01-01 08:00:00"));
    PointTimeServerAt(server.port());
    GameData record = ReturningPlayer();
    record.curSignDay = 7;
    ASSERT_TRUE(BootWith(record));
    EXPECT_FALSE(Shown("BtnSign"));
    // The pause leaves time for a read on the worker thread to reach the server, which is ready to
    // answer; checking at once could miss a late connection.
    Settle(0.3);
    EXPECT_EQ(server.connections(), 0);
    EXPECT_FALSE(IsOpen(UIID::SignPanel));
}

}  // namespace
}  // namespace Tambro::Game
