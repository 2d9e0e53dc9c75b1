// The panel manager: opening, closing, caching, masters and dependants, the
// re-sort pass, visibility and the back key, through test panels loaded from
// templates like the game's.
#include "framework/ui/panels/UIMgr.h"

#include <gtest/gtest.h>

#include "framework/core/events/EventSystem.h"
#include "framework/core/input/KeyCodeTracker.h"
#include "platform/pointer/GraphicRaycaster.h"
#include "framework/data/resources/ResMgr.h"
#include "framework/ui/testing/PanelTestSupport.h"
#include "platform/ui/Canvas.h"
#include "platform/widgets/Button.h"

// GCC 12 takes the texts built here ("x" + std::string, inserts into a text)
// for overlapping copies: a false -Wrestrict of its own string code at -O2.
#pragma GCC diagnostic ignored "-Wrestrict"

using namespace Ostra;
using namespace Ostra::Testing;
using Hostrun::Boxed;
using Hostrun::Scenit;
using Lines = std::vector<std::string>;
using State = PanelInfo::ePanelState;

namespace {

// The callback keeps its own copy of the text and adds it to the same trace that the panels' hooks
// write to, so a check sees where the callback ran between the hooks. Notes hold no colon, which
// is how Of tells them from hook entries.
UIMgr::OpenCallback NoteOpen(const std::string& what) {
    return UIMgr::OpenCallback([what](AbstractPanel*) { Trace().push_back(what); });
}

// The entries of one tag (and the callbacks' notes), without canvas re-orders,
// which follow from whatever else moved.
Lines Of(const std::string& tag, const Lines& trace) {
    // With the tag "Shared", the line "Shared:OnPanelOpen(a)" is kept, "A:OnOpen" is dropped and a
    // note such as "next opened" is kept whatever the tag. The colon is part of the compared
    // prefix, so a tag never matches a longer one that begins with it.
    Lines out;
    for (const std::string& line : trace)
        if (line.find(':') == std::string::npos ||
            (line.starts_with(tag + ":") && !line.ends_with("OnSortingLayerUpdate")))
            out.push_back(line);
    return out;
}

// Adds to the panel fixture a lookup of open records and counters on the global event bus. The
// counters and their listeners live in the fixture, so they outlast the body of a test.
class UIMgrTest : public PanelFixture {
protected:
    // Walks the list from the bottom, so of two instances of one id the lower is returned. It
    // returns a reference and so throws when nothing is open, which fails the test with the id
    // named. The reference holds only while that panel stays open.
    const PanelInfo& Record(AnyUIID uiID) {
        for (const PanelInfo* info : mgr().activePanelInfos())
            if (info->uiID() == uiID) return *info;
        throw std::runtime_error("no open record of " + std::to_string(uiID.value()));
    }
    // Counts the sends of a global event while the test runs.
    int* Count(EngineEventID key) {
        // Each counter is allocated on its own because the listener and the caller keep its plain
        // address; an int stored directly in the vector would move when the vector grows.
        counts.push_back(std::make_unique<int>(0));
        int* n = counts.back().get();
        listeners.push_back({key, OnEvent([n](int32_t, std::span<const Boxed>) { ++*n; })});
        EventSystem::S().Register(key, listeners.back().second);
        return n;
    }
    // The bus is global and the listeners write through plain pointers into counts, so they must
    // be unregistered here, before the fixture's members are destroyed.
    void TearDown() override {
        for (auto& [key, l] : listeners) EventSystem::S().UnRegister(key, l);
    }
    std::vector<std::unique_ptr<int>> counts;
    std::vector<std::pair<EngineEventID, OnEvent>> listeners;
};

TEST_F(UIMgrTest, TheUIRootIsFoundInTheScenesOrLoadedFromTheProjectPath) {
    UIRoot* loaded = mgr().uiRoot();
    ASSERT_NE(loaded, nullptr);
    EXPECT_NE(loaded->panelRoot(), nullptr);
    EXPECT_FALSE(loaded->hideRoot()->activeSelf()) << "nothing built under it wakes";
    EXPECT_NE(loaded->uiCamera(), nullptr);
    EXPECT_NE(loaded->rootCanvas(), nullptr);
    EXPECT_TRUE(loaded->scenit()->keptAcrossLoads());
    // The streamed part of an expectation is evaluated only when it fails, so front() is not
    // called on an empty list.
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// Uses plain TEST and builds its own worlds, because each root setup must be in place before the
// manager of that world is first asked for.
TEST(UIMgrRootTest, ARootInTheSceneIsUsedAndNoRootIsReported) {
    Testing::LogSink log;
    // The quitting flag is static and this test has no fixture, so it is put into a known state
    // first.
    MonoSingleton::isApplicationQuit(false);
    {
        Hostrun::World world;
        // The root is created before the first UIMgr::S() of this world, so the manager meets it
        // in the scene and has no need to load one.
        UIRoot* own = Scenit::Create("MyRoot")->AddBehaviour<UIRoot>();
        EXPECT_EQ(UIMgr::S()->uiRoot(), own);
    }
    {
        // No built-in resources at all: nothing to load the root from.
        Hostrun::Testing::TempFolder empty;
        // The folder is switched before the world is made, so nothing in that world can take a
        // root from the usual resources.
        Hostrun::BuiltIns::SetFolder(empty.path());
        Hostrun::World world;
        EXPECT_EQ(UIMgr::S()->uiRoot(), nullptr);
        // The folder setting is static; it is changed back before the temporary folder's object
        // ends, or later tests would still look there.
        Hostrun::BuiltIns::SetFolder("");
    }
    const auto texts = log.texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Error:UIRoot Is Null."), texts.end());
}

TEST_F(UIMgrTest, PanelIdsStartAtOneAndACachedReopenKeepsItsId) {
    // The last two arguments are the singleton flag and the cache count: one closed Shop is kept,
    // while Bag, given neither, is only there to take the next panel id.
    Panel(1, "Shop", true, 1);
    Panel(2, "Bag");
    mgr().OpenPanel(1, NoteOpen("opened"));
    Frame();
    TestPanel* shop = Find(1);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->panelID(), 1);
    mgr().OpenPanel(2);
    mgr().ClosePanel(shop);
    Frame();
    EXPECT_EQ(mgr().cachedPanelCount(), 1);
    TakeTrace();
    mgr().OpenPanel(1, UIMgr::OpenCallback([shop](AbstractPanel* p) {
        Trace().push_back(p == shop ? "the same instance" : "another instance");
    }));
    EXPECT_EQ(TakeTrace(), Lines{"the same instance"}) << "called at once, before the pass";
    // Bag took id 2 in between, so a reopen that issued a new id would show 3 here.
    EXPECT_EQ(shop->panelID(), 1);
    EXPECT_EQ(Find(2)->panelID(), 2);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// Built under the hidden holder and then moved onto the screen: the panel
// and what it holds measure the screen, not the holder.
TEST_F(UIMgrTest, AnOpenedPanelAndWhatItHoldsMeasureTheScreen) {
    // The bar is stretched across the top edge with its pivot in the middle of its own top side.
    // Its width is the parent's less 20 and its height is fixed at 100, so a wrong parent size
    // shows up in its width at once.
    const nlohmann::json bar = {{"name", "Bar"},
                                {"behaviours",
                                 {{{"type", "RectTransform"},
                                   {"anchorMin", {0, 1}},
                                   {"anchorMax", {1, 1}},
                                   {"pivot", {0.5, 1}},
                                   {"sizeDelta", {-20, 100}},
                                   {"anchoredPosition", {0, -10}}}}}};
    Panel(1, "Shop", true, 0, nlohmann::json::object(), {bar});
    mgr().OpenPanel(1);
    Frame();
    Scenit* shop = Find(1)->scenit();
    const Hostrun::Vec2 screen = Hostrun::RectTransform::Of(mgr().uiRoot()->panelRoot())->rect().size();
    // With a screen of size zero the comparisons below could pass without any layout having taken
    // place.
    ASSERT_GT(screen.x, 0);
    EXPECT_EQ(Hostrun::RectTransform::Of(shop)->rect().size(), screen);
    Hostrun::RectTransform* barRect = Hostrun::RectTransform::Of(shop->FindChild("Bar"));
    EXPECT_EQ(barRect->rect().size(), (Hostrun::Vec2{screen.x - 20, 100}));
    EXPECT_TRUE(Hostrun::ApproxEqual(barRect->anchoredPosition(), {0, -10}, 1e-2f));
    // Local positions count from the parent's centre. On a screen 1280 high the top edge is at
    // 640, and the anchored offset of -10 puts the bar's pivot at 630.
    EXPECT_TRUE(Hostrun::ApproxEqual(barRect->scenit()->localPosition().y, screen.y / 2 - 10, 1e-2f));
}

TEST_F(UIMgrTest, AnUnregisteredIdOpensNothing) {
    mgr().OpenPanel(77, NoteOpen("opened"));
    // Both the master and the id are unknown here, yet the only error of this call names panel 5:
    // the master is looked up first and the open ends there. Neither call runs its callback.
    mgr().OpenDependPanel(5, 77, NoteOpen("opened"));
    Frame();
    EXPECT_EQ(mgr().GetPanelCount(), 0);
    EXPECT_TRUE(Trace().empty());
    EXPECT_EQ(Errors(), (Lines{"Failed to OpenPanel, Not Find UIData for UIID:77", "OpenDependPanel Not Find PanelID:5"}));
}

TEST_F(UIMgrTest, HooksRunInTheirOrderForAFirstOpenACloseToTheCacheAReopenAndADestroy) {
    Panel(1, "Kept", true, 1);
    Panel(2, "Gone", true, 0);
    mgr().OpenPanel(1, NoteOpen("callback"), {Boxed("a")});
    EXPECT_TRUE(Trace().empty()) << "a new instance waits, inactive, for the pass";
    // The first frame opens the panel; the canvas re-order of a new panel is traced only in the
    // one after. Two frames bring both into this trace instead of leaving the second for the next
    // check.
    Frame(2);
    EXPECT_EQ(TakeTrace(), (Lines{"Kept:OnUIInit", "Kept:OnBecomeVisible", "Kept:OnOpen", "Kept:OnPanelOpen(a)",
                                  "Kept:OnParamUpdate", "callback", "Kept:OnSortingLayerUpdate"}));

    // For a panel that goes to the cache, OnClose and OnBecomeHide both run inside ClosePanel, and
    // the next frame adds nothing.
    mgr().ClosePanel(Find(1));
    EXPECT_EQ(TakeTrace(), (Lines{"Kept:OnClose", "Kept:OnBecomeHide"}));
    Frame();
    EXPECT_TRUE(TakeTrace().empty());

    mgr().OpenPanel(1, NoteOpen("callback"), {Boxed("b")});
    EXPECT_EQ(TakeTrace(), Lines{"callback"});
    Frame();
    // OnUIInit is missing because the cached instance was already created. The callback ran
    // earlier, inside OpenPanel, so it does not follow the hooks as it did at the first open.
    EXPECT_EQ(TakeTrace(), (Lines{"Kept:OnBecomeVisible", "Kept:OnOpen", "Kept:OnPanelOpen(b)", "Kept:OnParamUpdate"}));

    mgr().OpenPanel(2);
    Frame(2);
    TakeTrace();
    // With a cache count of 0 the panel is destroyed instead of hidden: OnClose runs at once, no
    // OnBecomeHide follows, and BeforDestroy comes with the next frame.
    mgr().ClosePanel(Find(2));
    EXPECT_EQ(TakeTrace(), Lines{"Gone:OnClose"});
    Frame();
    EXPECT_EQ(TakeTrace(), Lines{"Gone:BeforDestroy"});
    EXPECT_EQ(mgr().GetPanelCount(), 1);

    // While the application quits, destroying a panel runs nothing.
    MonoSingleton::isApplicationQuit(true);
    Scenit::DestroyImmediate(Find(1)->scenit());
    EXPECT_TRUE(TakeTrace().empty());
    // The flag is static, so it is cleared again before the rest of the teardown and the tests
    // that follow.
    MonoSingleton::isApplicationQuit(false);
}

TEST_F(UIMgrTest, ASingletonReopenedMovesToTheTopOfItsRangeAndOpensAgainWithTheNewArguments) {
    Panel(1, "Dialog");
    Panel(2, "Other");
    mgr().OpenPanel(1, {Boxed("x")});
    mgr().OpenPanel(2);
    Frame(2);
    EXPECT_EQ(Order(), (std::vector<int32_t>{1, 2}));
    TakeTrace();
    mgr().OpenPanel(1, NoteOpen("second callback"), {Boxed("y")});
    EXPECT_EQ(TakeTrace(), Lines{"second callback"}) << "the instance exists: called at once";
    Frame();
    // Dialog was opened first and lay lowest. The second open gives it the highest place of its
    // range, so the list turns from 1, 2 into 2, 1 without a second instance.
    EXPECT_EQ(Order(), (std::vector<int32_t>{2, 1}));
    EXPECT_EQ(mgr().GetPanelCount(), 2);
    EXPECT_EQ(Record(1).openInfoList().size(), 1u) << "its own request replaced";
    EXPECT_EQ(TakeTrace(), (Lines{"Other:OnSortingLayerUpdate", "Dialog:OnSortingLayerUpdate", "Dialog:OnPanelOpen(y)",
                                  "Dialog:OnParamUpdate"}))
        << "re-ordered, then opened again, but not OnOpen: it is open already";
}

// The orders add up from the bottom: panel 1 starts at 0 and has two canvases, at 0 and 10, so it
// ends at 0 + 2 * 10 = 20. Panel 2 has no canvas, so it starts and ends at 20, and panel 3 starts
// at 20 as well.
TEST_F(UIMgrTest, CanvasesOfAPanelStepByTenAndThePanelAboveStartsWhereItEnds) {
    const nlohmann::json inner = {
        {"name", "Inner"}, {"active", false}, {"behaviours", {{{"type", "RectTransform"}}, {{"type", "Canvas"}}}}};
    Panel(1, "Two", true, 0, nlohmann::json::object(), {inner});
    WriteTemplate("None", nlohmann::json::object(), nlohmann::json::array(), "TestPanel", false);
    UIDataTable::AddPanelData(2, nullptr, "Test/None");
    Panel(3, "One");
    for (int32_t id : {1, 2, 3}) mgr().OpenPanel(id);
    Frame(2);
    TestPanel* two = Find(1);
    auto canvases = two->scenit()->GetBehavioursInChildren<Hostrun::Canvas>(true);
    ASSERT_EQ(canvases.size(), 2u);
    EXPECT_EQ(canvases[0]->sortingOrder(), 0);
    EXPECT_EQ(canvases[1]->sortingOrder(), 10) << "inactive canvases are ordered too";
    EXPECT_TRUE(canvases[1]->overrideSorting);
    EXPECT_EQ(two->maxSortingOrder(), 20);
    EXPECT_EQ(Find(2)->sortingOrder(), 20);
    EXPECT_EQ(Find(2)->maxSortingOrder(), 20) << "no canvas: the maximum is its own order";
    EXPECT_EQ(Find(3)->sortingOrder(), 20);
    // Panels 2 and 3 share the order 20, so the order of the siblings under the panel root has to
    // follow the list too: 0, 1, 2.
    EXPECT_EQ(Find(3)->scenit()->siblingIndex(), 2u);
}

TEST_F(UIMgrTest, TheMaskFollowsTheHighestOfItsMastersAndClosesWithTheLast) {
    RegisterMask();
    Panel(1, "Screen");
    Panel(2, "DialogA");
    Panel(3, "DialogB");
    // Actions are keyed by the traced hook name. Each dialog asks for the mask from its own
    // OnOpen, that is, while the pass is running, and becomes one of the masters of the single
    // mask.
    for (const char* dialog : {"DialogA", "DialogB"})
        Actions()[std::string(dialog) + ":OnOpen"] = [](AbstractPage& p) {
            p.OpenDependPanel(EngineUI::MaskPanel, -1);
        };
    const int32_t mask = static_cast<int32_t>(EngineUI::MaskPanel);
    mgr().OpenPanel(1);
    mgr().OpenPanel(2);
    Frame();
    EXPECT_EQ(Order(), (std::vector<int32_t>{1, mask, 2}));
    EXPECT_EQ(SortIndexOf(mask), SortIndexOf(2) - 1);
    mgr().OpenPanel(3);
    Frame();
    EXPECT_EQ(Order(), (std::vector<int32_t>{1, 2, mask, 3})) << "one mask, under the higher dialog";

    // The open panels from the bottom are 1, 2, mask, 3. Without a filter the top is 3; the white
    // list {1, 2} gives 2; the black list skips 3 and the mask and also gives 2. An empty white
    // list accepts nothing, hence -1, and an empty black list refuses nothing, hence 3.
    const std::vector<int32_t> white{1, 2}, black{3, mask}, none{};
    struct TopCase {
        // A pointer, because no filter and an empty filter give different answers.
        const std::vector<int32_t>* filter;
        bool white;
        int32_t top;
    };
    for (const TopCase& f : {TopCase{nullptr, true, 3}, TopCase{&white, true, 2}, TopCase{&black, false, 2},
                             TopCase{&none, true, -1}, TopCase{&none, false, 3}})
        EXPECT_EQ(mgr().FindTopPanel(f.filter, f.white), f.top);

    mgr().ClosePanel(Find(3));
    Frame();
    EXPECT_EQ(Order(), (std::vector<int32_t>{1, mask, 2})) << "back under the first dialog";
    mgr().ClosePanelAsUIID(2);
    Frame();
    EXPECT_EQ(Order(), std::vector<int32_t>{1}) << "closed with its last master";
    EXPECT_EQ(mgr().cachedPanelCount(), 1) << "the mask is kept for the next dialog";
    mgr().ClosePanelAsUIID(1);
    // The mask is still cached at this point; cached panels do not count as a top panel.
    EXPECT_EQ(mgr().FindTopPanel(), -1);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(UIMgrTest, AClosedPanelStaysOpenForAMasterThatStillHoldsIt) {
    Panel(4, "Shared");
    Panel(1, "A");
    Panel(2, "B");
    // Shared ends up with three requests: its own, A's and B's. Each carries a different argument,
    // so the traced OnPanelOpen tells which request is being shown.
    mgr().OpenPanel(4, {Boxed("self")});
    mgr().OpenPanel(1);
    mgr().OpenPanel(2);
    Frame();
    mgr().OpenDependPanel(Find(1)->panelID(), 4, nullptr, {Boxed("a")});
    mgr().OpenDependPanel(Find(2)->panelID(), 4, nullptr, {Boxed("b")});
    Frame();
    EXPECT_EQ(SortIndexOf(4), SortIndexOf(2) + 1) << "shown for the highest master";
    TakeTrace();
    // Closing it withdraws its own request and the selected master's.
    mgr().ClosePanel(Find(4));
    Frame();
    // Only A's request is left, so the panel moves to one above A, and since the selected request
    // changed, OnPanelOpen runs again with A's argument. OnOpen does not, as the panel was never
    // closed.
    EXPECT_EQ(SortIndexOf(4), SortIndexOf(1) + 1);
    EXPECT_EQ(Of("Shared", TakeTrace()), (Lines{"Shared:OnPanelOpen(a)", "Shared:OnParamUpdate"}));
    // ClosePanelAsUIID leaves it open while A holds it; A's close ends it.
    mgr().OpenDependPanel(Find(2)->panelID(), 4, nullptr, {Boxed("b")});
    mgr().ClosePanelAsUIID(4);
    Frame();
    EXPECT_NE(Find(4), nullptr);
    mgr().ClosePanel(Find(1));
    Frame();
    EXPECT_EQ(Find(4), nullptr);
}

TEST_F(UIMgrTest, MastersOfEqualIndexAndChainsOfMasters) {
    Panel(1, "A");
    Panel(2, "B");
    Panel(3, "Side");
    Panel(4, "Tip");
    // Two panels opened at the bottom get the same sort index, so the choice between them as
    // masters is a tie. A dependant lies one above its master, so Side at 1 means they are at 0.
    mgr().OpenBottomPanel(1);
    mgr().OpenBottomPanel(2);
    Frame();
    // Masters are named by panel id, not by UI id, so the ids are read while both panels are open.
    const int32_t a = Find(1)->panelID(), b = Find(2)->panelID();
    mgr().OpenDependPanel(a, 3);
    mgr().OpenDependPanel(b, 3);
    Frame();
    EXPECT_EQ(mgr().FindPanelInfo(Find(3)->panelID())->nextMaster(), b) << "equal indexes: the last request wins";
    EXPECT_EQ(SortIndexOf(3), 1);

    // Tip hangs on Side, which hangs on B: the outermost master closes all.
    mgr().OpenDependPanel(Find(3)->panelID(), 4);
    Frame();
    mgr().CloseParentPanel(Find(4), true);
    Frame();
    // The walk goes from Tip to its master Side, then to B, the master Side currently follows, and
    // closes B. Side falls back to A's request and stays, and so Tip keeps its own master.
    EXPECT_EQ(Find(2), nullptr);
    EXPECT_NE(Find(3), nullptr) << "still held by A";
    EXPECT_NE(Find(4), nullptr);

    // DestroyAllPanel withdraws no master: what A held stays until chosen again.
    mgr().DestroyAllPanel([a](int32_t panelID, int32_t) { return panelID == a; });
    EXPECT_EQ(Find(1), nullptr);
    // Side and Tip are left. Closing A instead of destroying it would have taken Side's last
    // master away, and Tip would have gone with Side.
    EXPECT_EQ(mgr().GetPanelCount(), 2);
}

TEST_F(UIMgrTest, AHookThatOpensAPanelGetsItOpenedInTheSamePass) {
    Panel(1, "First");
    Panel(2, "Second");
    Actions()["First:OnOpen"] = [](AbstractPage&) { UIMgr::S()->OpenPanel(2, NoteOpen("second opened")); };
    int* updates = Count(EngineEventID::OnPanelUpdate);
    mgr().OpenPanel(1);
    Frame();
    // The pass starts over when the hook changes the list, but the event is sent only at its end,
    // so the frame still sends it once.
    EXPECT_EQ(*updates, 1);
    const Lines trace = TakeTrace();
    // Second's whole opening, callback included, closes the trace; what First traced before it is
    // not compared.
    const Lines second(trace.end() - 6, trace.end());
    EXPECT_EQ(second, (Lines{"Second:OnUIInit", "Second:OnBecomeVisible", "Second:OnOpen", "Second:OnPanelOpen()",
                             "Second:OnParamUpdate", "second opened"}));
}

TEST_F(UIMgrTest, APanelThatClosesItselfWhileOpeningLeavesTheOthersCallbacksAlone) {
    Panel(1, "Brief");
    Panel(2, "Next");
    // The closed record is free for the next open: it must not be handed on
    // while the first panel's pass still runs.
    Actions()["Brief:OnPanelOpen()"] = [](AbstractPage& p) {
        p.CloseSelfPanel();
        UIMgr::S()->OpenPanel(2, NoteOpen("next opened"));
    };
    mgr().OpenPanel(1, NoteOpen("brief opened"));
    Frame();
    // Notes pass the filter whatever the tag, so this exact list also shows that "brief opened"
    // never ran: a panel closed during its own opening loses its callback.
    const Lines trace = Of("Next", TakeTrace());
    EXPECT_EQ(trace, (Lines{"Next:OnUIInit", "Next:OnBecomeVisible", "Next:OnOpen", "Next:OnPanelOpen()",
                            "Next:OnParamUpdate", "next opened"}));
    EXPECT_EQ(mgr().GetPanelCount(), 1);
}

TEST_F(UIMgrTest, TheBackKeyGoesDownThePanelsUntilOneBlocksIt) {
    struct Case {
        const char* what;
        // Index 0 is the top panel, so the loop below opens from index 2 down to 0 and the last
        // one opened lies on top. The index is also the panel's tag, which makes the trace read 0,
        // 1, 2 in the order of asking.
        const char* answers[3];  // top first
        int asked;
        // The default runs when none of the panels asked answered with PROCESS. In the fourth case
        // the top panel blocks, so the PROCESS below it is never asked for and the default still
        // runs.
        bool defaultRuns;
    };
    const Case cases[] = {
        {"PROCESS consumes and goes on, BLOCK stops", {"PROCESS", "BLOCK", "NONE"}, 2, false},
        {"PROCESS alone goes on to the bottom", {"PROCESS", "NONE", "NONE"}, 3, false},
        {"only NONE: the default action", {"NONE", "NONE", "NONE"}, 3, true},
        {"BLOCK without PROCESS stops and the default runs", {"BLOCK", "PROCESS", "NONE"}, 1, true},
        {"PROCESS_AND_BLOCK does both", {"NONE", "PROCESS_AND_BLOCK", "PROCESS"}, 2, false},
    };
    int32_t id = 1;
    for (const Case& c : cases) {
        for (int k = 2; k >= 0; --k) {
            Panel(id, "P" + std::to_string(id), true, 0, {{"tag", std::to_string(k)}, {"backKey", c.answers[k]}});
            mgr().OpenPanel(id++);
        }
        Frame();
        TakeTrace();
        KeyCodeTracker tracker;
        int defaults = 0;
        tracker.SetDefaultProcessListener(Ostra::Run<>([&defaults] { ++defaults; }));
        tracker.ProcessKeyDown();
        Lines expected;
        for (int k = 0; k < c.asked; ++k) expected.push_back(std::to_string(k) + ":OnBackKeyDown");
        EXPECT_EQ(TakeTrace(), expected) << c.what;
        EXPECT_EQ(defaults, c.defaultRuns ? 1 : 0) << c.what;
        // Panels left open would be offered the next case's key as well. The frame and the emptied
        // trace clear away the hooks of their destruction.
        mgr().DestroyAllPanel();
        Frame();
        TakeTrace();
    }
}

TEST_F(UIMgrTest, TheQuitDialogHidesTheBannerLaysTheMaskAndClosesOnTheBackKey) {
    RegisterMask();
    UIDataTable::AddPanelData(EngineUI::ExitPanel, nullptr, "Common/ExitPanel", true, 0);
    int* hide = Count(EngineEventID::OnNeedHideBanner);
    int* show = Count(EngineEventID::OnNeedShowBanner);
    mgr().OpenPanel(EngineUI::ExitPanel);
    Frame();
    EXPECT_EQ(*hide, 1);
    EXPECT_EQ(Order(), (std::vector<int32_t>{static_cast<int32_t>(EngineUI::MaskPanel),
                                             static_cast<int32_t>(EngineUI::ExitPanel)}));
    KeyCodeTracker tracker;
    int defaults = 0;
    tracker.SetDefaultProcessListener(Ostra::Run<>([&defaults] { ++defaults; }));
    // The dialog consumes the key and closes inside this call: the banner event and the empty
    // panel list are checked without another frame.
    tracker.ProcessKeyDown();
    EXPECT_TRUE(tracker.backKeyDownInfo().IsProcess());
    EXPECT_EQ(defaults, 0);
    EXPECT_EQ(*show, 1);
    EXPECT_EQ(mgr().GetPanelCount(), 0) << "the mask went with it";

    // The dialog has no cache count, so the back key ended that instance and the button has to be
    // looked up in a new one.
    mgr().OpenPanel(EngineUI::ExitPanel);
    Frame();
    Scenit* ok = mgr().FindPanel(EngineUI::ExitPanel)->scenit()->FindPath("Dialog/OK");
    ok->GetBehaviour<Hostrun::Button>()->Press();
    EXPECT_TRUE(world.quitRequested());
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(UIMgrTest, HideMasksHideOrFreezeWhatLiesBelow) {
    Panel(1, "Under");
    Panel(2, "Over");
    mgr().OpenPanel(1);
    mgr().OpenPanel(2);
    Frame();
    TestPanel* under = Find(1);
    TestPanel* over = Find(2);
    Scenit* u = under->scenit();
    auto* caster = u->GetBehaviour<Hostrun::GraphicRaycaster>();
    const Hostrun::Vec3 home = u->localPosition();
    struct Case {
        const char* what;
        std::function<void()> change;
        State state;
        int layer;
        bool raycaster;  // hiding leaves it as it was
        float y;
    };
    // The cases build on one another and must keep their order. The raycaster is off under Hide
    // only because UnInteractive switched it off before, and on under the top mask because None
    // had switched it on. Under is parked at 6000 when it is hidden alone and at 7000 when Over is
    // hidden before it. In the fifth case it goes from hidden to hidden within one frame and so
    // keeps 7000.
    const Case cases[] = {
        {"UnInteractive: visible, no input", [&] { over->hideMask(PanelHideMask::UnInteractive); },
         State::OnlyVisible, 5, false, home.y},
        {"Hide: hidden and parked, still active", [&] { over->hideMask(PanelHideMask::Hide); }, State::UnVisible, 10,
         false, 6000},
        {"None: back home with input", [&] { over->hideMask(PanelHideMask::None); }, State::Interactive, 5, true,
         home.y},
        {"the manager's top mask hides everything, the top first", [&] { mgr().topPanelHideMask(PanelHideMask::Hide); },
         State::UnVisible, 10, true, 7000},
        {"a hidden custom flag hides the panel alone", [&] {
             mgr().topPanelHideMask(PanelHideMask::None);
             under->HideSelfPanel();
         },
         State::UnVisible, 10, true, 7000},
        {"and shows it again", [&] { under->ShowSelfPanel(); }, State::Interactive, 5, true, home.y},
    };
    for (const Case& c : cases) {
        c.change();
        // The change itself only marks the manager; the state, layer and position below are
        // checked after the frame that applies it.
        EXPECT_TRUE(mgr().isDirty()) << c.what;
        Frame();
        EXPECT_EQ(Record(1).panelState(), c.state) << c.what;
        EXPECT_EQ(u->layer(), c.layer) << c.what;
        EXPECT_EQ(caster->enabled(), c.raycaster) << c.what;
        EXPECT_EQ(u->localPosition().y, c.y) << c.what;
        EXPECT_TRUE(u->activeSelf()) << c.what;
        EXPECT_EQ(Find(1), under) << c.what << ": never closed";
    }
    mgr().topPanelHideMask(PanelHideMask::None);
    EXPECT_FALSE(mgr().isDirty()) << "the same mask again changes nothing";
    // A forced re-apply switches the raycasters back on.
    caster->SetEnabled(false);
    // The raycaster was switched off behind the manager's back and the panel's state is still
    // Interactive, so an ordinary pass would see no change and leave it off.
    mgr().SetPanelStateDirtyByPanelId(under->panelID());
    Frame();
    EXPECT_TRUE(caster->enabled());
}

TEST_F(UIMgrTest, APanelFirstLoadedUnderAHidingPanelWaitsToBeShown) {
    Panel(1, "Cover", true, 0, {{"hideMask", "Hide"}});
    Panel(2, "Late");
    mgr().OpenTopPanel(1);
    Frame(2);
    TakeTrace();
    mgr().OpenPanel(2, NoteOpen("late opened"));
    Frame(2);
    EXPECT_TRUE(Of("Late", TakeTrace()).empty()) << "never activated: no creation, open or callback";
    // A panel that was never shown stays inactive, unlike one hidden later, which keeps its scenit
    // active and is only parked.
    EXPECT_FALSE(Find(2)->scenit()->activeSelf());
    mgr().ClosePanelAsUIID(1);
    // Emptied after the close, so that only the pass is checked: had Late been opened inside the
    // close, its entries would be lost here and the next check would fail.
    TakeTrace();
    Frame();
    EXPECT_EQ(Of("Late", TakeTrace()), (Lines{"Late:OnUIInit", "Late:OnBecomeVisible", "Late:OnOpen", "Late:OnPanelOpen()",
                                  "Late:OnParamUpdate", "late opened"}));
}

TEST_F(UIMgrTest, CacheCountsDecideWhatAClosedPanelLeavesBehind) {
    Panel(1, "Toast", false, 1);
    Panel(2, "Shy", true, 0);
    mgr().OpenPanel(1);
    mgr().OpenPanel(1);
    Frame();
    EXPECT_EQ(mgr().GetPanelCount(), 2) << "not a singleton: two instances";
    mgr().ClosePanelAsUIID(1);
    Frame();
    EXPECT_EQ(mgr().cachedPanelCount(), 1) << "one kept, one destroyed";

    // Shy has a cache count of 0 and would be destroyed on closing. The short cache lets one
    // instance stay until it is withdrawn; together with the kept Toast that makes two.
    mgr().ShortCachePanel(2);
    mgr().OpenPanel(2);
    Frame();
    mgr().ClosePanelAsUIID(2);
    EXPECT_EQ(mgr().cachedPanelCount(), 2) << "the short cache keeps one";
    mgr().UnShortCachePanel(2, true);
    Frame();
    EXPECT_EQ(mgr().cachedPanelCount(), 1) << "only what no count keeps is destroyed";
    EXPECT_EQ(UIDataTable::Get(2)->cacheCount(), 0);
}

TEST_F(UIMgrTest, TemplatesThatFailToServeAreReported) {
    resources.Write("UI/Panels/Test/Bare.template", R"({"behaviours": [{"type": "RectTransform"}]})");
    UIDataTable::AddPanelData(1, nullptr, "Test/Bare");
    UIDataTable::AddPanelData(2, nullptr, "Test/Missing");
    Panel(3, "Named");
    // Id 4 uses the template written for id 3 but registers another class. Opening it logs one
    // error that ends with the template's path, and the panel opens all the same.
    UIDataTable::AddPanelData(4, PanelClassOf<TestAnimPanel>(), "Test/Named", true, 0);

    mgr().OpenPanel(1, NoteOpen("bare opened"));
    Frame();
    EXPECT_EQ(Errors(), Lines{"Not Find Panel Class In Prefab For Panel:1"});
    EXPECT_EQ(Find(1), nullptr);
    Scenit* bare = mgr().uiRoot()->panelRoot()->FindChild("Bare");
    ASSERT_NE(bare, nullptr);
    EXPECT_TRUE(bare->activeInHierarchy()) << "left active under the panel root";

    log.Clear();
    mgr().OpenPanel(2, NoteOpen("missing opened"));
    mgr().OpenPanel(2);
    Frame();
    EXPECT_EQ(Record(2).panelState(), State::Loading) << "a failed load stays loading";
    EXPECT_EQ(Errors().size(), 1u) << "and is not loaded again";

    log.Clear();
    mgr().OpenPanel(4);
    Frame();
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_TRUE(Errors()[0].ends_with("Test/Named")) << Errors()[0];
    EXPECT_NE(Find(4), nullptr) << "attached anyway";
    // The trace was not emptied earlier in this test, so the exact list also shows that neither
    // "bare opened" nor "missing opened" was ever called.
    EXPECT_EQ(TakeTrace(), (Lines{"Named:OnUIInit", "Named:OnBecomeVisible", "Named:OnOpen", "Named:OnPanelOpen()",
                                  "Named:OnParamUpdate"}));
}

// A panel class that asks for resources of its own before its template.
class Resourceful : public TestPanel {
public:
    // Works from the open arguments alone, with no instance, as the template is not loaded yet.
    // The first argument lets a test choose between naming a resource and throwing.
    static std::vector<std::string> PrepareDynamicResource(std::span<const Boxed> args) {
        if (!args.empty() && args[0].ToString() == "throw") throw std::runtime_error("no resources today");
        return {"Resources/UI/Panels/Common/MaskPanel"};
    }
};

TEST_F(UIMgrTest, AClassResourceHookQueuesItsResourcesBeforeTheTemplate) {
    Hostrun::Registry<Hostrun::Behaviour>::Global().Add<Resourceful>();
    WriteTemplate("Rich", nlohmann::json::object(), nlohmann::json::array(), "Resourceful");
    // Not a singleton, so the second open builds another instance and asks the hook again with its
    // own arguments.
    UIDataTable::AddPanelData(1, PanelClassOf<Resourceful>(), "Test/Rich", false, 0);
    mgr().OpenPanel(1, {Boxed("throw")});
    EXPECT_EQ(Errors(), Lines{"runtime_error: no resources today"});
    EXPECT_EQ(ResMgr::S()->GetRes<IRes>("Resources/UI/Panels/Common/MaskPanel"), nullptr);
    mgr().OpenPanel(1);
    EXPECT_NE(ResMgr::S()->GetRes<IRes>("Resources/UI/Panels/Common/MaskPanel"), nullptr);
    // Both opens count: the hook that threw cost the first panel only its extra resource, not its
    // opening.
    EXPECT_EQ(mgr().GetPanelCount(), 2);
}

TEST_F(UIMgrTest, APanelDestroyedFromOutsideTakesItsRecordAndDependantsAlong) {
    RegisterMask();
    Panel(1, "Dialog", true, 1);
    Actions()["Dialog:OnOpen"] = [](AbstractPage& p) { p.OpenDependPanel(EngineUI::MaskPanel, -1); };
    mgr().OpenPanel(1);
    Frame();
    EXPECT_EQ(mgr().GetPanelCount(), 2);
    // Nothing asked the manager to close the panel, yet the record goes within this call; the mask
    // loses its only master and closes with it, before any frame.
    Scenit::DestroyImmediate(Find(1)->scenit());
    EXPECT_EQ(mgr().GetPanelCount(), 0) << "the record and its mask are gone";
    EXPECT_TRUE(mgr().isDirty());

    // A cached instance destroyed from outside: the next open loads anew.
    mgr().OpenPanel(1);
    Frame();
    mgr().ClosePanelAsUIID(1);
    Frame();
    ASSERT_EQ(mgr().cachedPanelCount(), 2);
    // Find sees only open panels, so the cached instance is looked up by name; it stays under the
    // panel root while cached.
    Scenit* cached = mgr().uiRoot()->panelRoot()->FindChild("Dialog");
    Scenit::DestroyImmediate(cached);
    EXPECT_EQ(mgr().cachedPanelCount(), 1);
    TakeTrace();
    mgr().OpenPanel(1);
    Frame();
    ASSERT_NE(Find(1), nullptr);
    // OnUIInit runs once for each instance, so having it first proves a new load; a cached panel
    // would begin with OnBecomeVisible.
    EXPECT_EQ(TakeTrace().front(), "Dialog:OnUIInit");
}

// Records what the analytics hub would report.
struct FakeLogger : IPanelEventLogger {
    Lines lines;
    // The type is written as its number, so Shop, set to Repeat, appears as "open Shop 3".
    void LogPanelOpen(const std::string& name, PanelEventLogType type) override {
        lines.push_back("open " + name + " " + std::to_string(static_cast<int>(type)));
    }
    void LogPanelClose(const std::string& name, PanelEventLogType type) override {
        lines.push_back("close " + name + " " + std::to_string(static_cast<int>(type)));
    }
};

TEST_F(UIMgrTest, OpeningsAndClosingsReachTheAnalyticsHookOncePerTurn) {
    FakeLogger logger;
    mgr().panelEventLogger(&logger);
    Panel(1, "Shop", true, 1, {{"panelEventLogType", "Repeat"}});
    Panel(2, "Quiet");
    Panel(3, "Master");
    mgr().OpenPanel(1);
    mgr().OpenPanel(2);
    mgr().OpenPanel(3);
    Frame();
    mgr().OpenDependPanel(Find(3)->panelID(), 1);
    Frame();
    EXPECT_EQ(logger.lines, Lines{"open Shop 3"}) << "reopened for another master: no second report";
    // Shop is held by its own request and by Master's. After both calls it is closed, and the
    // logger has heard of one close only. Quiet, which sets no type, adds no line.
    mgr().ClosePanelAsUIID(1);
    mgr().ClosePanelAsUIID(1);
    mgr().ClosePanelAsUIID(2);
    EXPECT_EQ(logger.lines, (Lines{"open Shop 3", "close Shop 3"}));
    mgr().OpenPanel(1);
    Frame();
    Scenit::DestroyImmediate(Find(1)->scenit());
    EXPECT_EQ(logger.lines.back(), "close Shop 3") << "destroyed while open: reported closed";
    // The reopen after a real close is a new turn: it adds one open line, and the outside
    // destruction one close line, to the two from before.
    EXPECT_EQ(logger.lines.size(), 4u);
    // The manager keeps a plain pointer and the logger ends with this function, so it must be
    // taken out before the fixture tears the panels down.
    mgr().panelEventLogger(nullptr);
}

TEST_F(UIMgrTest, RegistrationsOfAPageEndWhenItCloses) {
    // The cache count keeps the instance alive after the close, so the silence that follows comes
    // from closing the page and not from destroying it.
    Panel(1, "Listener", true, 1);
    int heard = 0;
    const OnEvent listener([&heard](int32_t, std::span<const Boxed>) { ++heard; });
    Actions()["Listener:OnOpen"] = [&listener](AbstractPage& p) { p.RegisterEvent(EngineEventID::OnDateUpdate, listener); };
    mgr().OpenPanel(1);
    Frame();
    EventSystem::S().Send(EngineEventID::OnDateUpdate);
    mgr().ClosePanelAsUIID(1);
    EventSystem::S().Send(EngineEventID::OnDateUpdate);
    EXPECT_EQ(heard, 1);
    mgr().OpenPanel(1);
    Frame();
    EventSystem::S().Send(EngineEventID::OnDateUpdate);
    EXPECT_EQ(heard, 2) << "registered again by the reopened page";
    // The listener and its counter are locals of this test; closing the page drops its
    // registration before they end.
    mgr().ClosePanelAsUIID(1);
}

TEST_F(UIMgrTest, ASubPageActsOnItsRootPanel) {
    Panel(1, "Host");
    WriteTemplate("Tab", {{"tag", "Tab"}}, nlohmann::json::array(), "TestPage", false);
    UIDataTable::AddPageData(50, nullptr, "Test/Tab");
    mgr().OpenPanel(1);
    Frame();
    TestPanel* host = Find(1);
    AbstractPage* tab = nullptr;
    host->AttachPage(50, host->scenit(), UIMgr::PageCallback([&tab](AbstractPage* p) { tab = p; }), true);
    // The page callback has run by the time AttachPage returns, with no frame needed.
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->parentPage(), host);
    EXPECT_EQ(tab->panelID(), host->panelID());
    EXPECT_EQ(host->GetPage(50), tab);
    Frame();
    TakeTrace();

    tab->HideSelfPanel();
    Frame();
    EXPECT_EQ(Record(1).panelState(), State::UnVisible);
    tab->ShowSelfPanel();
    Frame();
    EXPECT_EQ(Record(1).panelState(), State::Interactive);
    // Closing the page closes the whole panel it belongs to, and the page's own OnClose runs as
    // part of that, within the call.
    tab->CloseSelfPanel();
    EXPECT_EQ(mgr().GetPanelCount(), 0);
    const Lines trace = TakeTrace();
    EXPECT_NE(std::find(trace.begin(), trace.end(), "Tab:OnClose"), trace.end());
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(UIMgrTest, PageAttachFailuresAreReported) {
    Panel(1, "Host");
    mgr().OpenPanel(1);
    Frame();
    const int32_t id = Find(1)->panelID();
    // All three calls use the unregistered id 99, but each reports only the first check it fails:
    // the parent, then the panel, then the page data. The first two therefore never complain about
    // 99.
    mgr().AttachPage(id, 99, nullptr, nullptr, false);
    mgr().AttachPage(42, 99, Find(1)->scenit(), nullptr, false);
    mgr().AttachPage(id, 99, Find(1)->scenit(), nullptr, false);
    EXPECT_EQ(Errors(), (Lines{"Failed to Open Page, parent is Null.", "Not Find Panel To Attach Page:42",
                               "Failed to load UI, Not Find UIData For:99"}));
}

}  // namespace
