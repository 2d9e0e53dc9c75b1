// The free-coins offer and the settings panel over the home screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "framework/ui/audio/AudioMgr.h"
#include "game/flow/gameplay/FlyCoinPool.h"
#include "game/screens/coinbar/TopBasePanel.h"
#include "game/screens/freecoins/GetFreeCoinPanel.h"
#include "game/screens/settings/SettingPanel.h"
#include "game/screens/testing/ScreensFixture.h"
#include "platform/device/UrlOpener.h"
#include "platform/widgets/Toggle.h"

namespace Tambro::Game {
namespace {

class HomeOffersTest : public Testing::ScreensFixture {
protected:
    // The privacy address and the opener program are static overrides, so they are put back here
    // or they would carry over into later tests.
    ~HomeOffersTest() override {
        SettingPanel::SetPrivacyUrl(std::nullopt);
        Hostrun::UrlOpener::SetProgram(std::nullopt);
    }
    // The wait of 0.4 s gives the show animation time to finish before a test taps inside the
    // offer.
    void OpenFreeCoins() {
        Tap(UIID::HomePanel, "BtnGetCoin");
        Settle(0.4);
        ASSERT_TRUE(IsOpen(UIID::GetFreeCoinPanel));
    }
    static std::string Text(UIID id, const std::string& path) {
        return Find(id, path)->GetBehaviour<Hostrun::UiText>()->text();
    }
};

struct FreeCoinsCase {
    bool cheating;
    int32_t reward;
};

// Runs the same payment once for each build, with the amount that build is expected to pay.
class FreeCoinsTest : public HomeOffersTest, public ::testing::WithParamInterface<FreeCoinsCase> {};

TEST_P(FreeCoinsTest, AVideoPaysTheRewardWithTheFlyEffectAndTheOfferHides) {
    // Set before the boot and so before the panel opens, because `OnPanelOpen` is where the cheat
    // build's amount is chosen.
    GameplayMgr::buildSettings.isCheating = GetParam().cheating;
    ASSERT_TRUE(BootWith(ReturningPlayer()));
    OpenFreeCoins();
    EXPECT_TRUE((UI().FindPanel(Ostra::EngineUI::MaskPanel) != nullptr)) << "the mask under the offer";
    // The text is written before the cheat build raises the amount, so 3000 reads "3.00K" even
    // when 100000 will be paid.
    EXPECT_EQ(Text(UIID::GetFreeCoinPanel, "Coin/Text"), "3.00K") << "the usual offer, whatever the build";
    EXPECT_EQ(Open<GetFreeCoinPanel>(UIID::GetFreeCoinPanel)->reward(), GetParam().reward);

    Ostra::AdsMgr::S().SetVideoReady(true);
    // Counted before the tap, so the check below sees only the coins this reward sends flying.
    const size_t flying = Gameplay()->flyCoinPool()->spawnedCount();
    Tap(UIID::GetFreeCoinPanel, "BtnGetCoin");
    // The returning player starts with no coins, so the balance equals the reward exactly; a
    // callback that paid twice would show here.
    EXPECT_EQ(Record().GetCoins(), Ostra::BigInteger(GetParam().reward));
    EXPECT_EQ(Gameplay()->flyCoinPool()->spawnedCount(), flying + TopBasePanel::kFlyCoins);
    EXPECT_TRUE(Toasted("Coins +" + std::to_string(GetParam().reward)));
    EXPECT_EQ(Ostra::AdsMgr::S().requests().back().tag, "OnClickGet3X");
    ASSERT_TRUE(StepUntil([] { return !IsOpen(UIID::GetFreeCoinPanel); }, 60));
    // The mask was opened as a dependent of the offer, so it must go when the offer does.
    EXPECT_FALSE((UI().FindPanel(Ostra::EngineUI::MaskPanel) != nullptr));
}

INSTANTIATE_TEST_SUITE_P(Builds, FreeCoinsTest,
                         ::testing::Values(FreeCoinsCase{false, GetFreeCoinPanel::kReward},
                                           FreeCoinsCase{true, GetFreeCoinPanel::kCheatReward}));

// No video is made ready here, so the tap ends in the ad manager's toast and the reward callback
// must not run.
TEST_F(HomeOffersTest, WithoutAVideoTheOfferStaysAndPaysNothing) {
    ASSERT_TRUE(BootWith(ReturningPlayer()));
    OpenFreeCoins();
    Tap(UIID::GetFreeCoinPanel, "BtnGetCoin");
    EXPECT_TRUE(Toasted(std::string(Ostra::AdsMgr::kNotReadyTryLater)));
    // Long enough for a hide animation to have finished had one been started, so the check that
    // follows means the offer really stayed.
    Settle(0.5);
    EXPECT_TRUE(IsOpen(UIID::GetFreeCoinPanel));
    EXPECT_EQ(Record().GetCoins(), Ostra::BigInteger(0));
}

TEST_F(HomeOffersTest, SettingsShowTheSwitchesAsTheyAreAndChangeThemAtOnce) {
    ASSERT_TRUE(BootWith(ReturningPlayer()));
    // Sound is turned off before the panel opens and music is left on. The two switches must then
    // differ, which shows that each reads its own setting and not the template's state.
    Ostra::AudioMgr::S()->isSoundEnable(false);
    UI().OpenPanel(UIID::SettingPanel);
    Settle(0.4);
    auto* sound = Find(UIID::SettingPanel, "TogSound")->GetBehaviour<Hostrun::Toggle>();
    Hostrun::Scenit* knob = Find(UIID::SettingPanel, "TogSound/Knob");
    EXPECT_FALSE(sound->isOn());
    // The knob rests at x = -25 for off and x = 25 for on.
    EXPECT_FLOAT_EQ(knob->localPosition().x, -25);
    EXPECT_TRUE(Find(UIID::SettingPanel, "TogMusic")->GetBehaviour<Hostrun::Toggle>()->isOn());
    EXPECT_EQ(Text(UIID::SettingPanel, "TxtVer"), "v1.0.0");
    EXPECT_FALSE(Active(Find(UIID::SettingPanel, "BtnWarn")));

    Tap(UIID::SettingPanel, "TogSound");
    // The setting is checked before the knob has had its 0.2 s to slide, since the change must not
    // wait for the animation.
    EXPECT_TRUE(Ostra::AudioMgr::S()->isSoundEnable());
    Settle(0.2);
    EXPECT_FLOAT_EQ(knob->localPosition().x, 25) << "the knob slid over";

    Tap(UIID::SettingPanel, "BtnResume");
    EXPECT_TRUE(Toasted("You don't have anything to resume"));
}

TEST_F(HomeOffersTest, ThePrivacyPageOpensThroughTheDesktopsOpenerOnlyForAWebAddress) {
    // An opener that writes down, for each run, its number of arguments and the first.
    const std::string dir = folder.path() + "/opener";
    std::filesystem::create_directories(dir);
    const std::string opener = dir + "/open", runs = dir + "/runs";
    // The script appends, so every run leaves a line of its own and a second run could not hide
    // behind the first.
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> '" << runs << "'\n";
    ::chmod(opener.c_str(), 0755);
    Hostrun::UrlOpener::SetProgram(opener);
    ASSERT_TRUE(BootWith(ReturningPlayer()));
    UI().OpenPanel(UIID::SettingPanel);
    Settle(0.4);

    // A file address must be turned down with a log line and without starting the opener.
    SettingPanel::SetPrivacyUrl("file:///etc/passwd");
    Tap(UIID::SettingPanel, "BtnPrivacy");
    EXPECT_TRUE(log.Find("UrlOpener: not a web address, not opened: file:///etc/passwd"));
    // The characters in this address would be split or expanded by a shell, so finding it
    // unchanged shows it was passed directly as one argument.
    SettingPanel::SetPrivacyUrl("https://tambro.example/privacy?a=1&b=$(id);x y");
    Tap(UIID::SettingPanel, "BtnPrivacy");
    auto lines = [&] {
        std::vector<std::string> out;
        std::ifstream in(runs);
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    };
    // The opener is a separate process that finishes in its own time, not in stepped frames, hence
    // the very high step limit.
    ASSERT_TRUE(StepUntil([&] { return !lines().empty(); }, 100000));
    // A single line also proves that the file address tapped earlier ran nothing.
    EXPECT_EQ(lines(), std::vector<std::string>{"1|https://tambro.example/privacy?a=1&b=$(id);x y"})
        << "one run, the address as one argument, untouched";
}

}  // namespace
}  // namespace Tambro::Game
