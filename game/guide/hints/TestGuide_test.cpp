// The popup hints as the screens use them: requests by hint id with the
// control to copy and the action of a tap, over the shipped hint panel.
#include <gtest/gtest.h>

#include "framework/ui/panels/UIMgr.h"
#include "game/guide/hints/TestGuidePanel.h"
#include "game/guide/testing/TutorialTestSupport.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiText.h"
#include "platform/widgets/Button.h"
#include "services/analytics/testing/AnalyticsTestSupport.h"

namespace Tambro::Game {
namespace {

using Ints = std::vector<int32_t>;

// Row cells: ID LastID FinishID Mask Hand TapClose UI Scene Pause Scale Count Tips.
std::string Row(int id, int last, int finish, const std::string& flags = "1\t1\t0\t1\t0\t0", float scale = 1,
                int count = 1, const std::string& tips = "tip_card") {
    // The flags argument already holds six cells with their own tabs, so a row comes to twelve:
    // three ids, six flags, then scale, count and tips. std::to_string writes the scale with six
    // decimals, so 1.25 becomes "1.250000".
    return std::to_string(id) + "\t" + std::to_string(last) + "\t" + std::to_string(finish) + "\t" + flags + "\t" +
           std::to_string(scale) + "\t" + std::to_string(count) + "\t" + tips + "\n";
}

// Each test sets its rows with Hints, then calls Start, then asks for hints. The taps vector is
// the shared record of which callbacks ran and in what order.
class TestGuideTest : public Testing::TutorialFixture {
protected:
    // Asks for hint `id` over `target` (the screen's card by default); each
    // tap's callback notes the id.
    void Ask(int32_t id, Hostrun::Scenit* target = nullptr) {
        // The id is captured by value, so a callback that runs some taps later still notes the id
        // it was asked with.
        TestGuideMgr::S().TriggerTestGuide(Ostra::Run<>([this, id] { taps.push_back(id); }),
                                           {Hostrun::Boxed(id), Hostrun::Boxed(target ? target : Card())});
        // Runs one frame before the test looks for the panel. Tests that need two requests in the
        // same frame call the manager directly instead.
        Frame();
    }
    // Null both when no panel is open under the id and when the panel found is of another class.
    TestGuidePanel* Hint() { return dynamic_cast<TestGuidePanel*>(mgr().FindPanel(UIID::TestGuidePanel)); }
    int32_t OpenHint() {
        TestGuidePanel* hint = Hint();
        // The rows in these tests have ids from 0 up, so -1 can stand for both "no panel" and "a
        // panel without a row".
        return hint && hint->config() ? hint->config()->iD() : -1;
    }
    Hostrun::Scenit* Card() { return ScreenChild("Card"); }
    // One tap of the open hint, on the copy's button.
    void TapCopy() {
        // A failed ASSERT returns from this helper only, not from the calling test; it keeps the
        // next line from using a null copy.
        ASSERT_TRUE(Hint() && Hint()->target());
        // Presses the button itself, with no screen point involved. Tests about what lies over or
        // beside the copy use Tap with a position instead.
        Hint()->target()->GetBehaviour<Hostrun::Button>()->Press();
        Frame();
    }
    // The screen comes first because Ask takes its default target, the card, from it. Init then
    // resets the counters as the rows now in place say.
    void Start() {
        OpenScreen();
        TestGuideMgr::S().Init();
    }

    Ints taps;
};

// Hint 0 names -1 as its last hint, so the reset has to count -1 as shown or the first hint could
// not open. Both rows finish with hint 3, whose counter is still 0, so neither is marked done.
TEST_F(TestGuideTest, AFreshStartHasEveryHintDueAndTheResetMarksMinusOneAsShown) {
    Hints(Row(0, -1, 3) + Row(3, 0, 3));
    EXPECT_EQ(Counter(0), 0);
    EXPECT_EQ(Counter(-1), 0);
    TestGuideMgr::S().Init();
    EXPECT_EQ(Counter(-1), 1);
    EXPECT_EQ(Counter(0), 0);
    EXPECT_EQ(Counter(3), 0);
}

// The three rows form a chain: 0 needs nothing, 1 needs a tap of 0, 2 needs a tap of 1. Asking out
// of order shows each link holding back the next.
TEST_F(TestGuideTest, AHintOpensOnlyWhenDueAndItsLastHintHasHadATap) {
    Hints(Row(0, -1, -1) + Row(1, 0, -1) + Row(2, 1, -1));
    Start();
    Ask(1);
    EXPECT_EQ(Hint(), nullptr) << "hint 0 has no tap yet";
    EXPECT_TRUE(TestGuideMgr::S().callback() == nullptr) << "a dropped request keeps no callback";

    Ask(0);
    EXPECT_EQ(OpenHint(), 0) << "LastID -1 is always met";
    TapCopy();
    EXPECT_EQ(Hint(), nullptr);
    EXPECT_EQ(taps, (Ints{0}));
    EXPECT_EQ(Counter(0), 1);

    Ask(0);
    EXPECT_EQ(Hint(), nullptr) << "shown once";
    Ask(2);
    EXPECT_EQ(Hint(), nullptr) << "hint 1 has no tap yet";
    Ask(1);
    EXPECT_EQ(OpenHint(), 1);
    // Asked while hint 1 is open, so this also shows that an unknown id does not close or replace
    // the open panel.
    Ask(42);
    EXPECT_EQ(OpenHint(), 1) << "an id without a row changes nothing";
}

// Hint 0 is finished by hint 1, and hint 1 by itself. At the first reset counter 1 is 0, so
// counter 0 goes from 1 back to 0; at the second reset counter 1 is 1 and both stay at 1.
TEST_F(TestGuideTest, TheResetMakesAHintDueAgainUntilItsFinishHintWasTapped) {
    Hints(Row(0, -1, 1) + Row(1, 0, 1) + Row(2, -1, -1));
    Start();
    Ask(0);
    TapCopy();
    Ask(2);
    TapCopy();
    TestGuideMgr::S().Init();
    EXPECT_EQ(Counter(0), 0) << "hint 1 never tapped: 0 is due again";
    EXPECT_EQ(Counter(2), 1) << "FinishID -1: never reset";

    Ask(0);
    TapCopy();
    Ask(1);
    TapCopy();
    TestGuideMgr::S().Init();
    EXPECT_EQ(Counter(0), 1) << "hint 1 tapped: 0 stays done";
    EXPECT_EQ(Counter(1), 1);
    // Written straight to the settings, since taps only count upwards and could not give a
    // negative counter.
    Hostrun::StoredSettings::SetInt(TestGuideMgr::CounterKey(2), -4);
    Ask(2);
    EXPECT_EQ(Hint(), nullptr) << "any value but 0 counts as shown";
}

TEST_F(TestGuideTest, OfTwoDueHintsAskedInARowOnlyTheFirstOpens) {
    Hints(Row(3, -1, -1) + Row(8, -1, -1));
    Start();
    // Both requests go out with no frame between them, so the second arrives before the test has
    // let the first panel run. It must be dropped whole: opening nothing, keeping no callback and
    // leaving its counter at 0.
    TestGuideMgr::S().TriggerTestGuide(Ostra::Run<>([this] { taps.push_back(3); }),
                                       {Hostrun::Boxed(3), Hostrun::Boxed(Card())});
    TestGuideMgr::S().TriggerTestGuide(Ostra::Run<>([this] { taps.push_back(8); }),
                                       {Hostrun::Boxed(8), Hostrun::Boxed(Card())});
    Frame();
    EXPECT_EQ(OpenHint(), 3);
    TapCopy();
    EXPECT_EQ(taps, (Ints{3})) << "the second request's callback was not kept";
    EXPECT_EQ(Counter(8), 0) << "dropped, still due";
}

// One analytics adapter, recording into the shared journal.
struct RecordedAnalytics {
    // The order matters: the settings are reset before they are changed, and the adapter is
    // registered and switched on before InitSupplement runs. The factory's adapter writes to the
    // journal that Take reads.
    RecordedAnalytics() {
        Ostra::SDKConfig::Reset();
        Ostra::Testing::AdapterJournal().clear();
        Ostra::SDKAdapterRegistry::Global().Register(
            std::string(kName), [] { return std::make_unique<Ostra::Testing::RecordingAdapter>("thinkingdata"); });
        Ostra::SDKConfig::S()->dataAnalysisConfig.thinkingDataConfig.isEnable = true;
        Ostra::DataAnalysisMgr::S()->InitSupplement();
    }
    // The registry and the settings are global, so both are put back or later tests would still
    // find this adapter.
    ~RecordedAnalytics() {
        Ostra::SDKAdapterRegistry::Global().Unregister(kName);
        Ostra::SDKConfig::Reset();
    }
    // The "test_guide" events sent since the last call.
    static std::vector<std::string> Take() {
        std::vector<std::string> out;
        for (const std::string& line : Ostra::Testing::AdapterJournal())
            if (line.find("test_guide") != std::string::npos) out.push_back(line);
        // Clears the whole journal, not just the matching lines, so the next call sees only what
        // was sent after this one.
        Ostra::Testing::AdapterJournal().clear();
        return out;
    }
    static constexpr std::string_view kName = "Ostra.ThinkingDataAdapter";
};

// Counts of 1, 0 and -2 all close at the first tap, because a counter of 1 has already reached
// them; a count of 3 keeps the panel open at counters 1 and 2 and closes it at 3.
TEST_F(TestGuideTest, TheHintTakesItsCallbackCountOfTapsAndClosesAtTheLast) {
    RecordedAnalytics analytics;
    struct Case {
        int count;
        int tapsToClose;
    };
    for (Case c : {Case{1, 1}, Case{0, 1}, Case{-2, 1}, Case{3, 3}}) {
        SCOPED_TRACE(c.count);
        // The case before left counter 5 above 0, which would make the hint count as shown and
        // keep it from opening.
        Hostrun::StoredSettings::DeleteAll();
        taps.clear();
        Hints(Row(5, -1, -1, "1\t1\t0\t1\t0\t0", 1, c.count));
        Start();
        Ask(5);
        for (int t = 1; t <= c.tapsToClose; ++t) {
            ASSERT_EQ(OpenHint(), 5) << "before tap " << t;
            TapCopy();
            EXPECT_EQ(Counter(5), t);
            // Take runs after every tap, so an event sent too early fails at that tap instead of
            // being hidden in a total.
            EXPECT_EQ(RecordedAnalytics::Take(), t == c.tapsToClose
                                                     ? std::vector<std::string>{"thinkingdata CustomEvent test_guide|5"}
                                                     : std::vector<std::string>{})
                << "sent once, when done";
        }
        EXPECT_EQ(Hint(), nullptr);
        EXPECT_EQ(taps.size(), static_cast<size_t>(c.tapsToClose)) << "the callback runs at every tap";
        EXPECT_TRUE(TestGuideMgr::S().callback() == nullptr) << "let go once done";
        Ask(5);
        EXPECT_EQ(Hint(), nullptr) << "done: asked again, it stays shut";
    }
}

// Hint 1 has LastID -1 so that it is due even while hint 0's tap is still uncounted.
TEST_F(TestGuideTest, ACallbackThatAsksForTheNextHintFindsThePanelFreeAndKeepsItsCallback) {
    // The callback runs before the tap is counted, so the next hint cannot
    // wait for this one.
    Hints(Row(0, -1, -1) + Row(1, -1, -1));
    Start();
    // The request for hint 1 is made from inside hint 0's callback. If the manager dropped its
    // kept callback after running it, it would drop hint 1's, and the second tap would note
    // nothing. The outer callback adds nothing to taps, so the one entry can only come from hint
    // 1.
    TestGuideMgr::S().TriggerTestGuide(Ostra::Run<>([this] {
                                           TestGuideMgr::S().TriggerTestGuide(
                                               Ostra::Run<>([this] { taps.push_back(1); }),
                                               {Hostrun::Boxed(1), Hostrun::Boxed(Card())});
                                       }),
                                       {Hostrun::Boxed(0), Hostrun::Boxed(Card())});
    Frame();
    TapCopy();
    EXPECT_EQ(OpenHint(), 1);
    TapCopy();
    EXPECT_EQ(taps, (Ints{1})) << "hint 1's own callback survived hint 0's last tap";
}

TEST_F(TestGuideTest, APausingHintStopsTheGameUntilItsClosingTapOrUntilItIsClosedFromOutside) {
    Hints(Row(7, -1, -1, "1\t1\t0\t1\t0\t1") + Row(8, -1, -1, "1\t1\t0\t1\t0\t1"));
    Start();
    Ask(7);
    EXPECT_EQ(world.timeScale(), 0);
    // Ten frames run between the two readings, so a game clock that still moved would show a
    // difference.
    const double before = world.time();
    Frame(10);
    EXPECT_EQ(world.time(), before) << "game time stands still";
    TapCopy();
    EXPECT_EQ(world.timeScale(), 1);

    // A scale other than 1 tells the two ways of closing apart: a closing tap sets 1, while
    // closing from outside gives back the 0.5 found when the panel paused.
    world.SetTimeScale(0.5f);
    Ask(8);
    EXPECT_EQ(world.timeScale(), 0);
    mgr().ClosePanelAsUIID(UIID::TestGuidePanel);
    EXPECT_EQ(world.timeScale(), 0.5f) << "closed from outside: the scale it paused goes back";
    EXPECT_EQ(Counter(8), 0) << "and the counter stays";
}

// The copy, the hand and the tip share one parent, so their local positions can be compared
// directly.
TEST_F(TestGuideTest, TheCopySitsOnTheControlScaledWithTheHandBesideItAndTheTipAboveOrBelow) {
    struct Case {
        float y;      // the card's height over the centre
        float tipAt;  // the tip's height relative to the copy
    };
    Hints(Row(0, -1, -1, "1\t1\t0\t1\t0\t0", 1.25f));
    // The limit of 100 is tested from both sides. At 101 the tip goes below, to 101 - 300 = -199;
    // at exactly 100 it goes above, to 300; at -600 it is also above, at -400.
    for (Case c : {Case{101, -300}, Case{100, 200}, Case{-600, 200}}) {
        SCOPED_TRACE(c.y);
        Hostrun::StoredSettings::DeleteAll();
        Start();
        // The card is moved before the hint is asked for, because the copy takes its place when
        // the panel opens.
        Hostrun::RectTransform::Of(Card())->SetAnchoredPosition({40, c.y});
        Ask(0);
        TestGuidePanel* hint = Hint();
        ASSERT_TRUE(hint && hint->target());
        Hostrun::Scenit* copy = hint->target();
        EXPECT_NEAR(copy->position().x, Card()->position().x, 1e-3f);
        EXPECT_NEAR(copy->position().y, Card()->position().y, 1e-3f);
        // 1.25 has an exact float value and survives the trip through the row's text, so this
        // comparison needs no tolerance.
        EXPECT_EQ(copy->localScale(), (Hostrun::Vec3{1.25f, 1.25f, 1.25f}));
        // The rect keeps the control's own size; the enlargement is in the scale alone.
        EXPECT_EQ(Hostrun::RectTransform::Of(copy)->rect().size(), (Hostrun::Vec2{200, 160}));
        const Hostrun::Vec3 at = copy->localPosition();
        EXPECT_NEAR(at.y, c.y, 1e-3f);
        EXPECT_EQ(hint->objHand()->localPosition(), at + TestGuidePanel::kHandOffset);
        // The tip follows the copy in height only: its x stays 0 although the card is at 40.
        EXPECT_EQ(hint->objTips()->localPosition(), (Hostrun::Vec3{0, at.y + c.tipAt, 0}));
        EXPECT_EQ(hint->txtTips()->text(), "Tap the card");
        mgr().ClosePanelAsUIID(UIID::TestGuidePanel);
        // The panel is read before the next frame runs; the pointer is not used after that.
        EXPECT_EQ(hint->target(), nullptr) << "closing destroys the copy";
        Frame();
    }
}

TEST_F(TestGuideTest, TheRowDecidesWhatThePanelShows) {
    struct Case {
        const char* flags;  // Mask Hand TapClose UI Scene Pause
        const char* tips;
        bool mask, hand, close, tip;
    };
    // The two rows differ in the mask, hand, close button and tip cells, so a part left as the
    // template or the opening before had it would fail one of them.
    const Case cases[] = {
        {"1\t1\t0\t1\t0\t0", "tip_card", true, true, false, true},
        {"0\t0\t1\t1\t0\t0", "", false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        Hostrun::StoredSettings::DeleteAll();
        Hints(Row(0, -1, -1, c.flags, 1, 1, c.tips));
        Start();
        Ask(0);
        TestGuidePanel* hint = Hint();
        ASSERT_TRUE(hint);
        EXPECT_EQ(hint->objMask()->activeSelf(), c.mask);
        EXPECT_EQ(hint->objHand()->activeSelf(), c.hand);
        EXPECT_EQ(hint->btnClose()->scenit()->activeSelf(), c.close);
        EXPECT_EQ(hint->objTipsClose()->activeSelf(), c.close);
        EXPECT_EQ(hint->objTips()->activeSelf(), c.tip);
        mgr().ClosePanelAsUIID(UIID::TestGuidePanel);
        Frame();
    }
}

TEST_F(TestGuideTest, ThePlayersTapOnTheCopyRunsTheScreensActionAndTheOriginalIsNotPressed) {
    Hints(Row(0, -1, -1));
    Start();
    int originalClicks = 0;
    // Added before the hint opens, so the control already has the listener when it is copied.
    Card()->GetBehaviour<Hostrun::Button>()->onClick.Add([&] { ++originalClicks; });
    Ask(0);
    Tap(kCorner);
    EXPECT_EQ(OpenHint(), 0) << "the mask takes taps beside the copy";
    Tap(kCentre);
    EXPECT_EQ(Hint(), nullptr);
    EXPECT_EQ(taps, (Ints{0}));
    EXPECT_EQ(originalClicks, 0) << "the copy does not carry the control's listeners";
}

TEST_F(TestGuideTest, WithTheCloseButtonATapAnywhereCounts) {
    Hints(Row(3, -1, -1, "1\t0\t1\t1\t0\t0"));
    Start();
    Ask(3, ScreenChild("Count"));
    ASSERT_EQ(OpenHint(), 3);
    // The same corner tap leaves a hint open when its TapClose cell is 0; here the cell is 1, and
    // the tap counts without touching the copy.
    Tap(kCorner);
    EXPECT_EQ(Hint(), nullptr);
    EXPECT_EQ(taps, (Ints{3}));
}

// The UI cell is 0 in both rows, which selects the scene path. Row 1 differs in having the close
// button, and its LastID of -1 lets it open although hint 0 is never tapped.
TEST_F(TestGuideTest, ASceneTargetIsCopiedOntoTheUILayerTurnedAndProjectedWithoutATapOfItsOwn) {
    Hints(Row(0, -1, -1, "1\t1\t0\t0\t0\t0", 0.5f) + Row(1, -1, -1, "1\t1\t1\t0\t0\t0"));
    Start();
    Hostrun::Scenit* cameraScenit = Hostrun::Scenit::Create("Main Camera");
    cameraScenit->SetTag("MainCamera");
    // The camera sits ten units back on the z axis and the unit at the origin, so the unit lies on
    // the view's centre line and should project to the middle of the screen.
    cameraScenit->SetPosition({0, 0, -10});
    cameraScenit->AddBehaviour<Hostrun::Camera>();
    Hostrun::Scenit* unit = Hostrun::Scenit::Create("Unit");
    // The Button sits on a child, so the later tap at the centre shows that a button inside a
    // scene copy does not count as a tap of the hint.
    Hostrun::Scenit::Create("Body", unit)->AddBehaviour<Hostrun::Button>();
    unit->SetPosition({0, 0, 0});

    Ask(0, unit);
    TestGuidePanel* hint = Hint();
    ASSERT_TRUE(hint && hint->target());
    Hostrun::Scenit* copy = hint->target();
    EXPECT_EQ(copy->layer(), TestGuidePanel::kUILayer);
    // The layer has to reach the children too, not just the root of the copy.
    EXPECT_EQ(copy->FindChild("Body")->layer(), TestGuidePanel::kUILayer);
    EXPECT_NEAR(copy->localEulerAngles().y, 180, 1e-3f);
    EXPECT_EQ(copy->localScale(), (Hostrun::Vec3{0.5f, 0.5f, 0.5f}));
    const Hostrun::Vec3 at = copy->localPosition();
    EXPECT_NEAR(at.x, 0, 0.5f) << "the camera looks at the unit: the screen's centre";
    EXPECT_NEAR(at.y, 0, 0.5f);
    EXPECT_EQ(at.z, 0);
    // A scene copy has its tip 250 above it, with none of the above-or-below choice made for UI
    // copies.
    EXPECT_EQ(hint->objTips()->localPosition(), (Hostrun::Vec3{0, at.y + TestGuidePanel::kSceneTipAbove, 0}));
    EXPECT_EQ(hint->objHand()->localPosition(), at + TestGuidePanel::kSceneHandOffset);
    Tap(kCentre);
    EXPECT_EQ(OpenHint(), 0) << "no tap handler, no close button: it stays";
    mgr().ClosePanelAsUIID(UIID::TestGuidePanel);
    Frame();

    Ask(1, unit);
    Tap(kCentre);
    EXPECT_EQ(Hint(), nullptr) << "the close button taps it away";
}

TEST_F(TestGuideTest, RequestsWithoutAnIdOrARowOrACopyAreHandledQuietly) {
    Hints(Row(0, -1, -1));
    Start();
    // With no arguments there is not even an id to look up, so the request ends there. A null
    // callback is passed throughout this test.
    TestGuideMgr::S().TriggerTestGuide(nullptr, {});
    Frame();
    EXPECT_EQ(Hint(), nullptr);
    TestGuideMgr::S().TriggerTestGuide(nullptr, {Hostrun::Boxed(0)});
    Frame();
    ASSERT_EQ(OpenHint(), 0) << "the id alone: no copy";
    EXPECT_EQ(Hint()->target(), nullptr);
    EXPECT_TRUE(Hint()->objMask()->activeSelf());
    mgr().ClosePanelAsUIID(UIID::TestGuidePanel);
    Frame();

    // Opens the panel past the manager, which would have dropped an id without a row. The panel
    // has to cope by itself, and the 30 frames give it time to hide and close.
    mgr().OpenTopPanel(UIID::TestGuidePanel, nullptr, {Hostrun::Boxed(9)});
    Frame(30);
    EXPECT_EQ(Hint(), nullptr) << "no row: it hides and closes itself";
}

}  // namespace
}  // namespace Tambro::Game
