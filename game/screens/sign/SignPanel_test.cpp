// The sign-in card: viewing, claiming each day's reward, the seventh day.
#include "game/screens/sign/SignPanel.h"

#include <gtest/gtest.h>

#include "game/screens/testing/ScreensFixture.h"
#include "platform/text/DateTime.h"

namespace Tambro::Game {
namespace {

// Works on the booted game through its real panels. The helpers look the card up by its UI id on
// each call, so Card() gives null once the card is gone.
class SignPanelTest : public Testing::ScreensFixture {
protected:
    // The local date-time of a claim.
    static inline const int64_t kClaimTicks = Hostrun::TicksFromParts(2026, 1, 1, 10, 0, 0);

    static SignPanel* Card() { return Open<SignPanel>(UIID::SignPanel); }
    static bool Shown(const std::string& path) { return Active(Find(UIID::SignPanel, path)); }
    // Opens the card as the daily check does, ready to claim.
    void OpenToClaim(int64_t ticks = kClaimTicks) {
        UI().OpenTopPanel(UIID::SignPanel, nullptr, {Hostrun::Boxed(ticks)});
        // Gives the show animation time to play before anything is tapped. The assertion after it
        // ends only this helper, not the test that called it.
        Settle(0.4);
        ASSERT_TRUE(Card());
    }
    void Claim() {
        Tap(UIID::SignPanel, "BtnGet");
        // The 200 frames have to cover both the close delay and the hide animation after it.
        ASSERT_TRUE(StepUntil([] { return !IsOpen(UIID::SignPanel); }, 200));
    }
};

TEST_F(SignPanelTest, OpenedForViewingShowsTheSignedDaysAndOnlyTheCloseButton) {
    GameData record = ReturningPlayer();
    record.curSignDay = 3;
    record.lastSignDateString = std::to_string(kClaimTicks);
    ASSERT_TRUE(BootWith(record));
    Tap(UIID::HomePanel, "BtnSign");
    Settle(0.4);
    ASSERT_TRUE(Card());
    EXPECT_EQ(Card()->localTimeTick(), 0);
    EXPECT_FALSE(Shown("BtnGet"));
    EXPECT_TRUE(Shown("BtnClose"));
    struct Day {
        bool old, ing, will;
    };
    // One row per day with three signed: "old" up to day 3, "ing" for day 4 only, and "will" from
    // day 4 on, so day 4 has two marks at once.
    const Day days[] = {{true, false, false}, {true, false, false}, {true, false, false}, {false, true, true},
                        {false, false, true}, {false, false, true}, {false, false, true}};
    for (int d = 0; d < 7; ++d) {
        const std::string item = "Items/Day" + std::to_string(d + 1) + "/";
        EXPECT_EQ(Shown(item + "old"), days[d].old) << d + 1;
        EXPECT_EQ(Shown(item + "ing"), days[d].ing) << d + 1;
        EXPECT_EQ(Shown(item + "will"), days[d].will) << d + 1;
    }
    Tap(UIID::SignPanel, "BtnClose");
    ASSERT_TRUE(StepUntil([] { return !IsOpen(UIID::SignPanel); }, 60));
    // Viewing must leave the record as it was.
    EXPECT_EQ(Record().curSignDay, 3);
}

TEST_F(SignPanelTest, TheFirstClaimPaysAThousandCoinsStampsTheDayAndClosesASecondLater) {
    ASSERT_TRUE(BootWith(ReturningPlayer()));
    OpenToClaim();
    EXPECT_TRUE(Shown("BtnGet"));
    EXPECT_FALSE(Shown("BtnClose"));
    Tap(UIID::SignPanel, "BtnGet");
    // Read after the tap's own two frames, so the card's delay may have begun slightly earlier
    // than this moment.
    const double claimed = world.realTime();
    EXPECT_EQ(Record().GetCoins(), Ostra::BigInteger(1000));
    EXPECT_TRUE(Toasted("Coins +1000"));
    EXPECT_EQ(Record().curSignDay, 1);
    // The record keeps the claim's ticks as decimal text.
    EXPECT_EQ(Record().lastSignDateString.view(), std::to_string(kClaimTicks));
    EXPECT_TRUE(Shown("Items/Day1/old"));
    EXPECT_FALSE(Shown("Items/Day1/ing"));
    Tap(UIID::SignPanel, "BtnGet");  // once per opening
    EXPECT_EQ(Record().GetCoins(), Ostra::BigInteger(1000));

    // Checks on each frame that the card is still open, stopping 0.05 s short of the delay to
    // leave room for frame steps and the late start of the measurement.
    while (world.realTime() - claimed < SignPanel::kCloseDelay - 0.05) {
        ASSERT_TRUE(IsOpen(UIID::SignPanel)) << world.realTime() - claimed;
        world.Step(kFrame);
    }
    // These frames cover the rest of the delay and the hide animation.
    EXPECT_TRUE(StepUntil([] { return !IsOpen(UIID::SignPanel); }, 40)) << "closed after its hide";
}

TEST_F(SignPanelTest, EachDayGrantsItsReward) {
    struct Case {
        int32_t signedDays;
        int32_t coins;
        bool GameData::*flag;
    };
    // A coin amount of 0 means the balance must not change, and a null flag means there is no
    // bonus to look for. The count of 6 has its own test, as its reward touches the soldiers.
    const Case cases[] = {{0, 1000, nullptr},
                          {1, 0, &GameData::isAtk50Get},
                          {2, 5000, nullptr},
                          {3, 0, &GameData::isHp50Get},
                          {4, 10000, nullptr},
                          {5, 0, &GameData::is1MoreSoliderGet}};
    ASSERT_TRUE(BootWith(ReturningPlayer()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signedDays);
        // Set before the card opens, because the panel copies the count at init. It also makes
        // each row independent of the one before.
        Record().curSignDay = c.signedDays;
        // All rows share one booted game and its coins add up, so each reward is measured against
        // the balance just before it.
        const Ostra::BigInteger before = Record().GetCoins();
        OpenToClaim();
        Claim();
        EXPECT_EQ(Record().GetCoins(), before + Ostra::BigInteger(c.coins));
        if (c.flag) {
            EXPECT_TRUE(Record().*c.flag);
        }
        EXPECT_EQ(Record().curSignDay, c.signedDays + 1);
    }
}

TEST_F(SignPanelTest, TheSeventhDayUnlocksSoldierThousandIntoTheFifthSlotAndEndsTheSignIn) {
    GameData record = ReturningPlayer();
    record.curSignDay = 6;
    ASSERT_TRUE(BootWith(record));
    // Without this check, a soldier unlocked from the start would let the test pass with no reward
    // given.
    ASSERT_FALSE(Record().solidersDatas.GetData(1000)->isUnlock);
    OpenToClaim();
    Claim();
    EXPECT_TRUE(Record().solidersDatas.GetData(1000)->isUnlock);
    // The returning player has only soldier 0 chosen, so the list grows to five entries: 1000
    // lands at index 4 and -1 fills the slots between.
    EXPECT_EQ(Record().solidersDatas.chooseSoliders, (std::vector<int32_t>{0, -1, -1, -1, 1000}));
    EXPECT_EQ(Record().curSignDay, 7);

    // The home screen is closed and opened anew so that it decides on its sign button with the
    // count at 7; the frame between lets the close take effect.
    UI().ClosePanelAsUIID(UIID::HomePanel);
    world.Step(kFrame);
    UI().OpenPanel(UIID::HomePanel);
    world.Step(kFrame);
    EXPECT_FALSE(Active(Find(UIID::HomePanel, "BtnSign"))) << "the sign-in is over";
}

}  // namespace
}  // namespace Tambro::Game
