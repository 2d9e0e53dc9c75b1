// The start-up panels, each from its shipped template (the privacy notice from
// one of the test's): the splash countdown, the logo's show timer, the
// loading panel's letters, the privacy texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/core/events/EventSystem.h"
#include "game/flow/ids/EventID.h"
#include "game/flow/ids/UIID.h"
#include "game/flow/modules/UIDataModule.h"
#include "game/flow/panels/LoadingPanel.h"
#include "game/flow/panels/LogoPanel.h"
#include "game/flow/panels/PrivacyPanel.h"
#include "game/flow/panels/SplashPanel.h"
#include "platform/scene/Scenit.h"
#include "game/flow/standins/AdsMgr.h"
#include "game/flow/testing/GameBootFixture.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiText.h"
#include "platform/widgets/Button.h"

namespace Tambro::Game {
namespace {

// Registers the panels and builds the UI root, so that a test can open a panel by its id and then
// drive it by stepping the world's clock. Counters and panel pointers live in the test bodies.
class PanelsTest : public Testing::GameBootFixture {
protected:
    PanelsTest() {
        UIDataModule::RegisterStaticPanel();
        UIDataModule::RegisterAllPanel();
        // The UI root, placed on the screen before any panel opens.
        UI();
        world.Step(0, 0);
    }
    template <class T>
    T* Open(UIID id, Ostra::UIMgr::Args args = {}) {
        // The step of zero seconds lets the opening take effect without using up any of the time
        // that the tests measure. A panel of another type gives null, which the callers'
        // ASSERT_TRUE catches.
        UI().OpenTopPanel(id, nullptr, std::move(args));
        world.Step(0, 0);
        return dynamic_cast<T*>(UI().FindPanel(id));
    }
    // The callback holds a reference to the counter, so the counter must outlive any step that
    // could still call it.
    static Hostrun::Boxed Callback(int& calls) {
        return Hostrun::Boxed::Of(Ostra::Run<>([&calls] { ++calls; }));
    }
};

TEST_F(PanelsTest, TheSplashCountsDownThreeTwoOneZeroThenClosesAndCallsItsListenerOnce) {
    int calls = 0;
    Hostrun::UiText* text = nullptr;
    std::vector<std::string> shown;
    bool openAtCall = true;
    // text is captured by reference because it is still null here; it is filled in after the panel
    // opens and before the first tick, which needs a step of the clock.
    auto listener = Ostra::Run<>([&] {
        ++calls;
        shown.push_back(text->text());
        openAtCall = IsOpen(UIID::SplashPanel);
    });
    auto* splash = Open<SplashPanel>(UIID::SplashPanel, {Hostrun::Boxed::Of(listener)});
    ASSERT_TRUE(splash);
    AdVurErirView* ad = splash->adView();
    ASSERT_TRUE(ad);
    EXPECT_EQ(ad->adInterface(), "SplashVurErir");
    EXPECT_EQ(ad->retryDuration(), 1);
    EXPECT_EQ(ad->retryCount(), 2);
    EXPECT_TRUE(ad->showing());
    EXPECT_EQ(ad->x(), 0);
    EXPECT_EQ(ad->y(), 420) << "the view's anchored y, without its sign";
    EXPECT_EQ(ad->position(), AdPosition::Center);

    text = splash->scenit()->FindPath("BtnClose/TxtClose")->GetBehaviour<Hostrun::UiText>();
    // The panel is destroyed some time after it closes; the handle then turns false, where the raw
    // pointer would dangle.
    Hostrun::Handle<SplashPanel> alive(splash);
    Hostrun::Handle<AdVurErirView> view(ad);
    shown.push_back(text->text());
    // Up to 5 s in steps of 0.25 s, enough for a countdown of 3 s. The loop ends with the
    // callback, after which text may no longer be read.
    for (int i = 0; i < 20 && alive && calls == 0; ++i) {
        world.Step(0.25);
        // calls is tested first: once the listener has run it has recorded the last text itself,
        // and the label may go away with its panel.
        if (calls == 0 && text->text() != shown.back()) shown.push_back(text->text());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", "0"})) << "the last as the listener runs";
    EXPECT_FALSE(openAtCall) << "closed before its listener runs";
    EXPECT_EQ(calls, 1);
    // Five more seconds show that nothing calls the listener again, and give the closed panel time
    // to be destroyed.
    Frames(20, 0.25);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(alive) << "not cached";
}

TEST_F(PanelsTest, TheSplashsCloseButtonClosesAtOnceAndAReopenCountsFromTheStart) {
    int calls = 0;
    auto* splash = Open<SplashPanel>(UIID::SplashPanel, {Callback(calls)});
    ASSERT_TRUE(splash);
    auto* text = splash->scenit()->FindPath("BtnClose/TxtClose")->GetBehaviour<Hostrun::UiText>();
    // 1.25 s covers one tick of one second, so the label goes from 3 to 2. The same five steps
    // after the reopen give 2 again.
    Frames(5, 0.25);
    EXPECT_EQ(text->text(), "2");
    // Reopened while counting: from 3 again, one countdown only.
    Open<SplashPanel>(UIID::SplashPanel);
    EXPECT_EQ(text->text(), "3");
    Frames(5, 0.25);
    EXPECT_EQ(text->text(), "2");
    // The reopen passed no callback, so OnPanelOpen kept the one from the first opening; that is
    // why the press raises calls to 1.
    splash->scenit()->FindPath("BtnClose")->GetBehaviour<Hostrun::Button>()->Press();
    EXPECT_FALSE(IsOpen(UIID::SplashPanel));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(splash->closeTimer(), -1);
    // Longer than a whole countdown: a timer left running would reach zero and show up here.
    Frames(20, 0.25);
    EXPECT_EQ(calls, 1);
}

TEST_F(PanelsTest, ReopeningTheLogoRestartsItsShowTimerForTheNewListener) {
    int first = 0, second = 0;
    auto* logo = Open<LogoPanel>(UIID::LogoPanel, {Callback(first)});
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->showTime(), 1);
    // 0.75 s of the 1 s show time. After the reopen another 0.75 s makes 1.5 s in all, past the
    // first deadline but short of the second, so neither counter may have moved.
    Frames(3, 0.25);
    Open<LogoPanel>(UIID::LogoPanel, {Callback(second)});
    Frames(3, 0.25);  // the first timer would have ended by now
    EXPECT_EQ(first + second, 0);
    // Now 1.25 s after the reopen, the second timer has ended. The first callback was replaced in
    // m_Listener, so its counter stays at 0.
    Frames(2, 0.25);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    Frames(8, 0.25);
    EXPECT_EQ(second, 1);
}

TEST_F(PanelsTest, TheLoadingLettersJumpOneAfterAnotherAndTheWaveRepeats) {
    auto* loading = Open<LoadingPanel>(UIID::LoadingPanel);
    ASSERT_TRUE(loading);
    const auto& letters = loading->loadingTexts();
    ASSERT_EQ(letters.size(), 7u);
    // The expected 1.0 s equals six waits of 0.1 s plus one jump of 0.4 s for the seven letters.
    EXPECT_FLOAT_EQ(loading->totalDelay(), 1.0f);
    // In the panel's own units: a closed panel's root moves away from the screen.
    auto y = [&](size_t i) { return letters[i]->scenit()->localPosition().y; };
    // Resting heights are taken before any time passes, as later checks compare against them.
    std::vector<float> rest;
    for (size_t i = 0; i < letters.size(); ++i) rest.push_back(y(i));
    // A margin of one unit keeps a letter that is just leaving or reaching its resting place from
    // counting as up.
    auto up = [&](size_t i) { return y(i) > rest[i] + 1; };

    world.Step(0.05);
    EXPECT_TRUE(up(0));
    EXPECT_FALSE(up(1)) << "letter 1 waits 0.1 s";
    world.Step(0.1);  // 0.15 s
    EXPECT_TRUE(up(1));
    EXPECT_FALSE(up(2));
    world.Step(0.3);  // 0.45 s: letter 0's jump of 0.4 s is over
    EXPECT_FALSE(up(0));
    EXPECT_TRUE(up(3));
    Frames(6, 0.1);  // 1.05 s: the second wave began at 1.0 s
    // At 1.10 s letter 0 is 0.1 s into its second jump, while letter 1 is only due to start, so it
    // is still within the margin.
    world.Step(0.05);
    EXPECT_TRUE(up(0));
    EXPECT_FALSE(up(1));

    // The panel and its letters are still read after this close and for 3 s more, so the test
    // relies on the closed panel being kept, unlike the splash.
    UI().ClosePanelAsUIID(UIID::LoadingPanel);
    for (size_t i = 0; i < letters.size(); ++i) EXPECT_FLOAT_EQ(y(i), rest[i]) << "letter " << i << " completed";
    EXPECT_EQ(loading->timerId(), -1);
    Frames(30, 0.1);
    EXPECT_FALSE(up(0)) << "no wave while closed";
}

TEST_F(PanelsTest, TheSceneLoadedEventHidesTheOpenLoadingPanelWhichThenClosesItself) {
    ASSERT_TRUE(Open<LoadingPanel>(UIID::LoadingPanel));
    Frames(30);
    Ostra::EventSystem::S().Send(EventID::OnSceneLoaded);
    EXPECT_TRUE(IsOpen(UIID::LoadingPanel)) << "hiding first";
    Frames(30);
    EXPECT_FALSE(IsOpen(UIID::LoadingPanel));
    // Closed, it no longer listens.
    Ostra::EventSystem::S().Send(EventID::OnSceneLoaded);
    EXPECT_TRUE(Open<LoadingPanel>(UIID::LoadingPanel));
    // As many frames as were enough for the first panel to close after the event: still being open
    // shows that the event sent while it was closed left nothing behind.
    Frames(30);
    EXPECT_TRUE(IsOpen(UIID::LoadingPanel));
}

// Runs with a privacyType name as its parameter and writes that name into a template of its own.
// The template goes into a copy of the resources inside the temporary folder, so the shipped ones
// stay unchanged.
class PrivacyPanelTest : public PanelsTest, public ::testing::WithParamInterface<const char*> {
protected:
    PrivacyPanelTest() {
        // The resources member is already initialised when this body runs. The copy comes first,
        // then the extra template, and the folder is switched once both are in place.
        std::filesystem::copy(TAMBRO_TEST_RESOURCES, resources, std::filesystem::copy_options::recursive);
        std::filesystem::create_directories(resources / "UI/Panels/Test");
        std::ofstream(resources / "UI/Panels/Test/PrivacyPanel.template") << R"({
          "name": "PrivacyPanel", "layer": 5,
          "behaviours": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "GraphicRaycaster"},
            {"type": "PrivacyPanel", "btnOk": "Ok", "tarnwellPlayText": "Tarnwell", "dunmereText": "Dunmere",
             "privacyType": ")" + std::string(GetParam()) + R"("}],
          "children": [
            {"name": "Ok", "behaviours": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
            {"name": "Tarnwell", "behaviours": [{"type": "RectTransform"}, {"type": "UiText", "text": "T"}]},
            {"name": "Dunmere", "active": false,
             "behaviours": [{"type": "RectTransform"}, {"type": "UiText", "text": "D"}]}]})";
        Hostrun::BuiltIns::SetFolder(resources.string());
        Ostra::UIDataTable::AddPanelData(900, nullptr, "Test/PrivacyPanel");
    }
    ~PrivacyPanelTest() override {
        // The setting is changed before the tree is removed, so it does not go on naming a deleted
        // folder.
        Hostrun::BuiltIns::SetFolder("");
        std::error_code ec;
        // With an error code a failed removal does not throw, which would end the program from
        // inside a destructor.
        std::filesystem::remove_all(resources, ec);
    }
    std::filesystem::path resources = std::filesystem::path(folder.path()) / "resources";
};

// The template starts with Tarnwell active and Dunmere inactive. The Dunmere run therefore needs
// OnPanelOpen to switch both texts, while the TarnwellPlay run checks that it leaves them as they
// are.
TEST_P(PrivacyPanelTest, ShowsExactlyThePublishersTextAndOkCloses) {
    UI().OpenTopPanel(900);
    world.Step(0, 0);
    auto* panel = dynamic_cast<PrivacyPanel*>(UI().FindPanel(900));
    ASSERT_TRUE(panel);
    const bool dunmere = std::string(GetParam()) == "Dunmere";
    EXPECT_EQ(panel->scenit()->FindChild("Dunmere")->activeSelf(), dunmere);
    EXPECT_EQ(panel->scenit()->FindChild("Tarnwell")->activeSelf(), !dunmere);
    panel->scenit()->FindChild("Ok")->GetBehaviour<Hostrun::Button>()->Press();
    EXPECT_FALSE(UI().FindPanel(900));
}

// Both values must be names that PrivacyPanel::Read maps to its enum, since they go into the
// template as they stand.
INSTANTIATE_TEST_SUITE_P(Publishers, PrivacyPanelTest, ::testing::Values("Dunmere", "TarnwellPlay"));

}  // namespace
}  // namespace Tambro::Game
