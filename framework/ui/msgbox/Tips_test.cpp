// Taps outside a tip: both the press and the release must land outside; taps
// in the frame of a re-sort or of the opening, or while another panel is on
// top, are ignored; and what counts as inside is what the collected ray
// casters hit.
#include "framework/ui/msgbox/Tips.h"

#include <gtest/gtest.h>

#include "platform/pointer/GraphicRaycaster.h"
#include "framework/ui/testing/PanelTestSupport.h"
#include "framework/ui/toast/FloatMessage.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Ostra {
namespace {

using Hostrun::Scenit;
using Hostrun::Vec2;

// The 400 by 300 box spans 340 to 740 across and 810 to 1110 vertically when one canvas unit is
// one pixel, so this point is well within it and kOutside misses it on both axes.
constexpr Vec2 kInside{540, 960};  // the tip's box, at the centre of the screen
constexpr Vec2 kOutside{100, 100};

// The tests that use RegisterTip and Tap go through the panel manager: a template is written and
// registered, the manager opens it, and mouse input plus frames do the rest.
class TipsTest : public Testing::PanelFixture {
protected:
    // A full-screen panel with a box in the middle and a TipsPanel on its root.
    void RegisterTip(int32_t uiID, nlohmann::json tipFields = nlohmann::json::object()) {
        nlohmann::json box = {{"name", "Box"},
                              {"behaviours", {{{"type", "RectTransform"}, {"sizeDelta", {400, 300}}}, {{"type", "Image"}}}}};
        nlohmann::json tpl = PanelTemplate("Tip", nlohmann::json::object(), nlohmann::json::array({box}));
        // The type is filled in here so that callers pass only the fields they vary. No "panel"
        // path is given, so the component works on the panel of the root it sits on.
        tipFields["type"] = "TipsPanel";
        tpl["behaviours"].push_back(tipFields);
        // Every id shares the one template file "Tip", so a second registration overwrites the
        // fields of the first.
        WriteJson("Tip", tpl);
        UIDataTable::AddPanelData(uiID, nullptr, "Test/Tip", true, 0);
    }
    // Press and release fall in separate frames, so the component sees the press in one update and
    // decides on the release in the next.
    void Tap(Vec2 press, Vec2 release) {
        world.input().MouseDown(press);
        Frame();
        world.input().MouseUp(release);
        Frame();
    }
    // Looks up id 1 only, so a test that uses it must register its tip under 1.
    bool TipOpen() { return Find(1) != nullptr; }
};

TEST_F(TipsTest, ATapClosesTheTipOnlyWhenItsPressAndReleaseAreBothOutside) {
    RegisterTip(1);
    struct Row {
        const char* what;
        Vec2 press, release;
        bool closes;
    };
    const Row rows[] = {
        {"outside, outside", kOutside, kOutside, true},
        {"outside, then released on the tip", kOutside, kInside, false},
        {"on the tip, then released outside", kInside, kOutside, false},
        {"on the tip", kInside, kInside, false},
    };
    for (const Row& row : rows) {
        mgr().OpenPanel(1);
        // Two frames pass so that the tap does not fall in the frame of the opening, which would
        // be ignored whatever the row says.
        Frame(2);
        ASSERT_TRUE(TipOpen()) << row.what;
        Tap(row.press, row.release);
        EXPECT_EQ(!TipOpen(), row.closes) << row.what;
        // Three of the four rows leave the tip open; closing it here gives the next row a fresh
        // opening.
        mgr().ClosePanelAsUIID(1);
        Frame();
    }
}

TEST_F(TipsTest, ATapInTheFrameTheTipOpensOrThePanelsResortIsIgnored) {
    // With the top check off, panel 2 lying above the tip cannot be what blocks the later taps;
    // only the frame rule is left.
    RegisterTip(1, {{"checkOnlyTop", false}});
    Panel(2, "Other");
    mgr().OpenPanel(1);
    // Press and release both come before the first frame, so the whole tap lands in the frame of
    // the opening.
    world.input().MouseDown(kOutside);
    world.input().MouseUp(kOutside);
    Frame();
    ASSERT_NE(Find(1), nullptr);
    EXPECT_TRUE(Find(1)->hasOpen());
    Frame();
    EXPECT_TRUE(TipOpen()) << "a tap in the frame of the opening";

    world.input().MouseDown(kOutside);
    Frame();
    // The press came in a quiet frame; only the release shares its frame with the re-sort that
    // opening panel 2 causes.
    mgr().OpenPanel(2);
    world.input().MouseUp(kOutside);
    Frame();
    EXPECT_TRUE(TipOpen()) << "a release in the frame of a re-sort";

    Tap(kOutside, kOutside);
    EXPECT_FALSE(TipOpen()) << "a tap in a quiet frame";
}

TEST_F(TipsTest, WhileAnotherPanelIsOnTopTheTipStaysUnlessItChecksNoTop) {
    for (bool onlyTop : {true, false}) {
        // Both passes register ids 1 and 2 again with a different field, so the table is emptied
        // first.
        UIDataTable::Reset();
        Panel(2, "Cover");
        RegisterTip(1, {{"checkOnlyTop", onlyTop}});
        mgr().OpenPanel(1);
        Frame();
        mgr().OpenPanel(2);
        Frame(2);
        Tap(kOutside, kOutside);
        // The expected state equals the flag: with true the tip ignores the tap and stays open,
        // with false it closes under the cover.
        EXPECT_EQ(TipOpen(), onlyTop) << onlyTop;
        mgr().ClosePanelAsUIID(1);
        mgr().ClosePanelAsUIID(2);
        Frame();
    }
}

TEST_F(TipsTest, AToastOverTheTipDoesNotCountAsAPanelOnTop) {
    UIDataTable::AddPanelData(EngineUI::FloatMessagePanel, nullptr, "Common/FloatMessagePanel", true, 1);
    RegisterTip(1);
    mgr().OpenPanel(1);
    Frame();
    FloatMessage::S().ShowMsg(std::string("Coins +100"));
    Frame(2);
    // Makes sure the toast really is the top panel; otherwise the tip would close for the ordinary
    // reason and the exception would go untested.
    ASSERT_EQ(mgr().FindTopPanel(), static_cast<int32_t>(EngineUI::FloatMessagePanel));
    Tap(kOutside, kOutside);
    EXPECT_FALSE(TipOpen());
}

TEST_F(TipsTest, AListenerReplacesTheClosing) {
    RegisterTip(1);
    mgr().OpenPanel(1);
    Frame(2);
    int taps = 0;
    Find(1)->scenit()->GetBehaviour<TipsPanel>()->SetOnClickEmptyListener(Ostra::Run<>([&] { ++taps; }));
    Tap(kOutside, kOutside);
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(TipOpen());
}

// A tip on one canvas, and a second canvas over the middle of the screen.
class CountingTips : public TipsBehaviour {
public:
    int clicks = 0;

protected:
    // Counts the notices of the base class directly, with no panel and none of the frame or top
    // checks of TipsPanel.
    void OnClickEmptyArea() override { ++clicks; }
};

Scenit* Canvas(const char* name, int order) {
    Scenit* s = Scenit::Create(name);
    s->AddBehaviour<Hostrun::RectTransform>();
    s->AddBehaviour<Hostrun::Canvas>()->SetSortingOrder(order);
    s->AddBehaviour<Hostrun::GraphicRaycaster>();
    return s;
}
Scenit* Box(const char* name, Scenit* parent, Vec2 at) {
    Scenit* s = Scenit::Create(name, parent);
    auto* r = s->AddBehaviour<Hostrun::RectTransform>();
    r->SetSizeDelta({200, 200});
    r->SetAnchoredPosition(at);
    s->AddBehaviour<Hostrun::Image>();
    return s;
}

TEST_F(TipsTest, OnlyTheCollectedRayCastersCountAsInside) {
    // The tip's box is 200 high and centred 400 above the middle, so its lower edge is 300 above
    // it and a tap at kInside can hit only the other box.
    Scenit* tip = Box("Tip", Canvas("TipCanvas", 0), {0, 400});
    Scenit* other = Box("Other", Canvas("OtherCanvas", 5), {0, 0});
    auto* tips = tip->AddBehaviour<CountingTips>();
    Frame();
    EXPECT_EQ(tips->raycasterCount(), 1u) << "the caster above the tip";

    Tap(kInside, kInside);
    EXPECT_EQ(tips->clicks, 1) << "the other canvas's caster is not asked: outside";
    tips->AddWhiteObject(other);
    EXPECT_EQ(tips->raycasterCount(), 2u);
    Tap(kInside, kInside);
    EXPECT_EQ(tips->clicks, 1) << "added with its caster: inside";

    // The count is taken before the destruction to show that destroying an object does not touch
    // the list; the query on `tip` below is what drops the dead entry.
    const size_t inside = tips->whiteObjectCount();
    Scenit::DestroyImmediate(other);
    EXPECT_EQ(tips->whiteObjectCount(), inside);
    EXPECT_TRUE(tips->IsHitWhiteObject(tip));
    EXPECT_EQ(tips->whiteObjectCount(), inside - 1) << "a destroyed entry leaves on the next walk";
}

}  // namespace
}  // namespace Ostra
