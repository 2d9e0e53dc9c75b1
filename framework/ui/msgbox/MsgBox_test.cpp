// Message boxes (the shipped template, in path mode): what each style shows,
// the builder's reset, the buttons pressed through the pointer, modality; and
// the mask panel's fade in game time.
#include "framework/ui/msgbox/MsgBox.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/ui/msgbox/MyMaskPanel.h"
#include "platform/pointer/GraphicRaycaster.h"
#include "platform/pointer/PointerRouter.h"
#include "framework/ui/testing/PanelTestSupport.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiText.h"
#include "platform/widgets/Button.h"

namespace Ostra {
namespace {

using Hostrun::Scenit;
using Style = MsgBoxUIStyle;

// Runs the real template through frames and pointer input. Part and Label dereference what they
// look up, so a test may call them only while the box is open and the path exists under "Dialog".
class MsgBoxTest : public Testing::PanelFixture {
protected:
    // Tap feeds raw mouse input, so the router has to be in the scene before a test presses a
    // button.
    MsgBoxTest() { Scenit::Create("Router")->AddBehaviour<Hostrun::PointerRouter>(); }

    void RegisterBox() { UIDataTable::AddPanelData(EngineUI::MsgBoxPanel, nullptr, "Common/MsgBoxPanel", true, 1); }
    MsgBoxPanel* Box() { return Find<MsgBoxPanel>(EngineUI::MsgBoxPanel); }
    Scenit* Part(const char* path) { return Box()->scenit()->FindPath(std::string("Dialog/") + path); }
    std::string Label(const char* path) { return Part(path)->GetBehaviour<Hostrun::UiText>()->text(); }
    // Press and release get a frame each, so that both are seen as separate input changes. The
    // element's position is converted through the UI camera because the input takes screen points.
    void Tap(const char* path) {
        const Hostrun::Vec2 at =
            Hostrun::RectUtility::WorldToScreenPoint(mgr().uiRoot()->uiCamera(), Part(path)->position());
        world.input().MouseDown(at);
        Frame();
        world.input().MouseUp(at);
        Frame();
    }
};

TEST_F(MsgBoxTest, EachStyleShowsExactlyItsElements) {
    RegisterBox();
    struct Row {
        Style style;
        bool title, context, ok, cancel, center;
    };
    // In this order: the first show of 0 leaves the template's arrangement
    // (everything shown), and each later style differs from the one before.
    const Row rows[] = {
        {Style::NONE, true, true, true, true, true},
        {Style::Default, true, true, true, true, false},
        {Style::S_Context_OK, false, true, false, false, true},
        {Style::ShowTwoButton, false, false, true, true, false},
        {Style::S_Title_Context_OK, true, true, false, false, true},
        {Style::S_Title_YesNo, true, false, true, true, false},
        {Style::ShowOneButton, false, false, false, false, true},
    };
    // The box is never closed between rows, so each style is applied over what the last one left.
    // S_Title_Context_OK, for example, is 7 = 1 + 2 + 4: it must bring the title back and swap the
    // two buttons for the centre one.
    for (const Row& row : rows) {
        MsgBox::S().Show("T", "C", false, row.style);
        Frame();
        const int32_t style = static_cast<int32_t>(row.style);
        ASSERT_NE(Box(), nullptr) << style;
        EXPECT_EQ(Part("Title")->activeSelf(), row.title) << style;
        EXPECT_EQ(Part("Context")->activeSelf(), row.context) << style;
        EXPECT_EQ(Part("OK")->activeSelf(), row.ok) << style;
        EXPECT_EQ(Part("Cancel")->activeSelf(), row.cancel) << style;
        EXPECT_EQ(Part("Center")->activeSelf(), row.center) << style;
    }
}

TEST_F(MsgBoxTest, TheSameStyleAgainIsNotReapplied) {
    RegisterBox();
    MsgBox::S().Show("T", "C", false, Style::S_Title_Context_OK);
    Frame();
    // Style 7 hides Cancel, so switching it on by hand leaves a mark: had the second show applied
    // the style again, the button would be hidden.
    Part("Cancel")->SetActive(true);
    MsgBox::S().Show("T2", "C2", false, Style::S_Title_Context_OK);
    Frame();
    EXPECT_TRUE(Part("Cancel")->activeSelf()) << "style 7 again changes nothing";
    EXPECT_EQ(Label("Title"), "T2") << "the texts still change";
    // Default is 11 and differs from the stored 7, so this show does reach ApplyStyle, and its
    // two-button bit hides the centre button.
    MsgBox::S().Show("T3", "C3", false, Style::Default);
    Frame();
    EXPECT_FALSE(Part("Center")->activeSelf());
}

TEST_F(MsgBoxTest, TheSingletonsBuilderForgetsAllButItsStyleAKeptBuilderNothing) {
    RegisterBox();
    int oks = 0;
    MsgBox::S().Show("Sell?", "For 100", true, Style::S_Title_YesNo, Ostra::Run<>([&] { ++oks; }), Ostra::Run<>([] {}), "Yes", "No");
    // A reference to the live builder, so the checks before and after the frame see the same
    // object change.
    const MsgBox::MsgBoxBuilder& temp = MsgBox::S().tempBuilder();
    // Show has returned, but the callback has not run yet; a reset made in Show itself would fail
    // here.
    EXPECT_EQ(temp.title(), "Sell?") << "read when the panel arrives";
    Frame();
    EXPECT_EQ(temp.title(), "");
    EXPECT_EQ(temp.context(), "");
    EXPECT_FALSE(temp.isModal());
    EXPECT_FALSE(temp.hasOkListener());
    EXPECT_FALSE(temp.hasCancelListener());
    EXPECT_EQ(temp.uiStyle(), Style::S_Title_YesNo);
    EXPECT_EQ(Label("Title"), "Sell?");
    EXPECT_EQ(Label("OK/Label"), "Yes");
    EXPECT_EQ(Label("Cancel/Label"), "No");
    EXPECT_EQ(Box()->hideMask(), PanelHideMask::UnInteractive);

    // The box from above is still open and labelled "Yes" and "No". Filling it from a builder
    // without button titles must replace those labels, not leave them.
    auto kept = MsgBox::CreateBuilder();
    kept->SetTitle("Kept").SetOkListener(Ostra::Run<>([] {})).SetUIStyle(Style::Default).Show();
    Frame();
    EXPECT_EQ(kept->title(), "Kept");
    EXPECT_TRUE(kept->hasOkListener());
    EXPECT_EQ(Label("OK/Label"), "OK") << "no title given: the default";
    EXPECT_EQ(Label("Cancel/Label"), "Cancel");
    // The box before was modal, so this also shows that the mask is written on every fill.
    EXPECT_EQ(Box()->hideMask(), PanelHideMask::None) << "not modal";
}

TEST_F(MsgBoxTest, APressedButtonRunsItsListenerThenCloses) {
    RegisterBox();
    struct Row {
        Style style;
        const char* button;
        int oks, cancels;
    };
    // The centre button counts as OK, hence 1 and 0 in the last row. Each row presses one button
    // and expects the other listener to stay silent.
    for (const Row& row : {Row{Style::Default, "OK", 1, 0}, Row{Style::Default, "Cancel", 0, 1},
                           Row{Style::S_Context_OK, "Center", 1, 0}}) {
        int oks = 0, cancels = 0;
        // Set inside the listener, since after Tap the box is gone and the order could no longer
        // be observed.
        bool openWhenRun = false;
        MsgBox::S().Show("T", "C", true, row.style, Ostra::Run<>([&] {
                             ++oks;
                             openWhenRun = Box() != nullptr;
                         }),
                         Ostra::Run<>([&] {
                             ++cancels;
                             openWhenRun = Box() != nullptr;
                         }));
        Frame();
        Tap(row.button);
        EXPECT_EQ(oks, row.oks) << row.button;
        EXPECT_EQ(cancels, row.cancels) << row.button;
        EXPECT_TRUE(openWhenRun) << row.button << ": the listener runs before the box closes";
        // The close also lets the next row start with a newly opened box.
        EXPECT_EQ(Box(), nullptr) << row.button;
    }
}

// The listener's Show fills the panel while Press is still running, so the show count differs from
// the one Press saved and the panel is not closed.
TEST_F(MsgBoxTest, AListenerThatShowsTheNextBoxKeepsItOpen) {
    RegisterBox();
    MsgBox::S().Show("Sure?", "", false, Style::Default,
                     Ostra::Run<>([] { MsgBox::S().Show("Done", "", false, Style::S_Title_Ok); }));
    Frame();
    Tap("OK");
    ASSERT_NE(Box(), nullptr);
    EXPECT_EQ(Label("Title"), "Done");
    // S_Title_Ok is 5 = 1 + 4, so the centre button replaces the pair that was just pressed.
    EXPECT_TRUE(Part("Center")->activeSelf());
}

TEST_F(MsgBoxTest, AModalBoxLeavesThePanelBelowVisibleButNotInteractive) {
    RegisterBox();
    Panel(1, "Below");
    mgr().OpenPanel(1);
    Frame();
    auto* below = Find(1)->scenit()->GetBehaviour<Hostrun::GraphicRaycaster>();
    // Modal comes first, so the second round has to give the panel below its input back while the
    // same box stays open.
    for (bool modal : {true, false}) {
        MsgBox::S().Show("T", "C", modal);
        Frame();
        EXPECT_TRUE(Find(1)->scenit()->activeSelf());
        EXPECT_EQ(below->enabled(), !modal) << modal;
    }
}

// The id is registered with a plain panel template, so the cast in Apply fails and it returns
// before the reset. The title that survives is the evidence.
TEST_F(MsgBoxTest, APanelThatIsNoMessageBoxLeavesTheBuilderAlone) {
    UIDataTable::AddPanelData(EngineUI::MsgBoxPanel, nullptr, "Test/NotABox", true, 1);
    WriteTemplate("NotABox");
    MsgBox::S().Show("Kept", "", false, Style::S_Title_Ok);
    Frame();
    ASSERT_NE(Find(EngineUI::MsgBoxPanel), nullptr);
    EXPECT_EQ(MsgBox::S().tempBuilder().title(), "Kept");
}

// The fade lasts 0.4 s: one step of 0.2 s must land strictly between 0 and 0.8, and the second
// must reach 0.8.
TEST_F(MsgBoxTest, TheMaskFadesInToEightyPercentInGameTime) {
    UIDataTable::AddPanelData(9, nullptr, "Test/Mask", true, 1);
    WriteJson("Mask", PanelTemplate("Mask", {{"bgImage", "Bg"}},
                                    nlohmann::json::array({{{"name", "Bg"},
                                                            {"behaviours",
                                                             {{{"type", "RectTransform"}},
                                                              {{"type", "RawImage"}, {"color", {0, 0, 0, 1}}}}}}}),
                                    "MyMaskPanel"));
    mgr().OpenPanel(9);
    Frame();
    auto* mask = Find<MyMaskPanel>(9);
    ASSERT_NE(mask, nullptr);
    Hostrun::RawImage* bg = mask->m_BgImage.get();
    ASSERT_NE(bg, nullptr);
    EXPECT_FLOAT_EQ(bg->color().a, 0) << "from transparent";
    // A time scale of 0 stops game time while the step still passes, which tells a game-time fade
    // from one in real time.
    world.SetTimeScale(0);
    world.Step(0.2, 0.2);
    EXPECT_FLOAT_EQ(bg->color().a, 0) << "no game time, no fade";
    world.SetTimeScale(1);
    world.Step(0.2);
    EXPECT_GT(bg->color().a, 0);
    EXPECT_LT(bg->color().a, 0.8f);
    world.Step(0.2);
    EXPECT_NEAR(bg->color().a, 0.8f, 1e-4);
    mgr().ClosePanel(mask);
    Frame();
    // One step as long as the whole fade-out.
    world.Step(0.4);
    EXPECT_NEAR(bg->color().a, 0, 1e-4) << "and out when it closes";
}

}  // namespace
}  // namespace Ostra
