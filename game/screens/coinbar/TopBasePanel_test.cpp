// The coin bar over the home screen, following the record's coin events.
#include "game/screens/coinbar/TopBasePanel.h"

#include <gtest/gtest.h>

#include <clocale>

#include "game/flow/gameplay/FlyCoinPool.h"
#include "game/screens/testing/ScreensFixture.h"
#include "platform/testing/TestLocale.h"

namespace Tambro::Game {
namespace {

// Boots the game with a chosen coin amount and watches the bar from outside: its text, its current
// number and the count of coins taken from the pool. BootWithCoins must succeed before the other
// helpers are used.
class TopBasePanelTest : public Testing::ScreensFixture {
protected:
    static TopBasePanel* Bar() { return Open<TopBasePanel>(UIID::TopBasePanel); }
    static std::string Text() { return Find(UIID::TopBasePanel, "Coin/Text")->GetBehaviour<Hostrun::UiText>()->text(); }
    size_t Flying() const { return Gameplay()->flyCoinPool()->spawnedCount(); }
    bool BootWithCoins(const char* coins) {
        GameData record = ReturningPlayer();
        record.strCoins = coins;
        return BootWith(record);
    }
};

TEST_F(TopBasePanelTest, OpeningDrawsTheCoinsInShortForm) {
    ASSERT_TRUE(BootWithCoins("1234"));
    EXPECT_EQ(Text(), "1.23K");
    EXPECT_FLOAT_EQ(Bar()->curCoinValue(), 1.23f);
}

TEST_F(TopBasePanelTest, ASpendRedrawsAtOnceAndThrowsNoCoins) {
    ASSERT_TRUE(BootWithCoins("5000"));
    // Taken as a baseline, so the test checks the change and does not rely on the pool being
    // unused after the boot.
    const size_t flying = Flying();
    ASSERT_TRUE(Record().UseCoin(Ostra::BigInteger(1000)));
    EXPECT_EQ(Text(), "4.00K");
    EXPECT_EQ(Flying(), flying);
}

TEST_F(TopBasePanelTest, AGainFliesFortyCoinsThenCountsWithTheNewUnitForSixTenthsOfASecond) {
    // A process locale with decimal commas changes no text.
    const std::string german = Hostrun::TestSupport::GermanLocale();
    // Copied into a string, because a later setlocale call may overwrite the text the returned
    // pointer refers to.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    // On a machine without a German locale the test still runs, just without the decimal comma
    // check having any effect.
    if (!german.empty()) std::setlocale(LC_ALL, german.c_str());
    ASSERT_TRUE(BootWithCoins("999"));
    const size_t flying = Flying();
    // 999 and 201 make 1200, which crosses into the next unit, so the letter K can only come from
    // the new amount.
    ASSERT_TRUE(Record().AddCoin(Ostra::BigInteger(201), false));
    EXPECT_EQ(Flying(), flying + TopBasePanel::kFlyCoins);

    const double start = world.realTime();
    std::vector<std::string> counted;
    // Runs for 2.1 s: the 1.4 s wait, the 0.6 s count and a small margin for the final redraw.
    while (world.realTime() - start < TopBasePanel::kCountDelay + TopBasePanel::kCountSeconds + 0.1) {
        world.Step(kFrame);
        const double t = world.realTime() - start;
        // One frame of slack keeps the check from failing on the frame where the count begins.
        if (t < TopBasePanel::kCountDelay - kFrame) ASSERT_EQ(Text(), "999") << t << " s: not yet";
        else if (Text() != "999") counted.push_back(Text());
    }
    ASSERT_GE(counted.size(), 30u) << "about 0.6 s of frames";
    for (const std::string& text : counted) {
        EXPECT_EQ(text.back(), 'K') << text;
        EXPECT_EQ(text.find(','), std::string::npos) << text;
    }
    EXPECT_NE(counted.front(), "1.20K") << "it counts up";
    EXPECT_EQ(Text(), "1.20K") << "and ends on the exact text";
    EXPECT_FLOAT_EQ(Bar()->curCoinValue(), 1.2f);
    // The longest trip is 1.7 s, so by now each coin has landed.
    EXPECT_EQ(Flying(), flying) << "every coin is back in the pool";
    // The locale belongs to the whole process and would otherwise leak into later tests.
    std::setlocale(LC_ALL, before.c_str());
}

}  // namespace
}  // namespace Tambro::Game
