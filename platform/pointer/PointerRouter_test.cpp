// Pointer events through the same input the window fills: which of
// overlapping graphics takes a click, what lets a click through, drags and
// their threshold, touches, and handlers added by any code.
#include "platform/pointer/PointerRouter.h"

#include <gtest/gtest.h>

#include "platform/testing/UiTestSupport.h"
#include "platform/ui/Mask.h"
#include "platform/widgets/Button.h"

using namespace Hostrun;
using Hostrun::Testing::UiWorld;

namespace {

// Records every pointer event it receives, with its scenit's name.
struct Recorder : Behaviour,
                  IPointerDownHandler,
                  IPointerUpHandler,
                  IPointerClickHandler,
                  IInitializePotentialDragHandler,
                  IBeginDragHandler,
                  IDragHandler,
                  IEndDragHandler,
                  IScrollHandler {
    std::vector<std::string>* log = nullptr;
    // Entries read as the scenit's name, a space and the event, such as "panel down", so a test
    // can check receiver and order together. The log has to be set before the first event, because
    // it is written through unchecked.
    void Note(const char* what) { log->push_back(scenit()->name() + " " + what); }
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    void OnInitializePotentialDrag(PointerEventData&) override { Note("potential"); }
    void OnBeginDrag(PointerEventData&) override { Note("begin"); }
    void OnDrag(PointerEventData&) override { Note("drag"); }
    void OnEndDrag(PointerEventData&) override { Note("end"); }
    void OnScroll(PointerEventData&) override { Note("scroll"); }
};

// Drags only, as a list under its buttons does.
struct DragOnly : Behaviour, IInitializePotentialDragHandler, IBeginDragHandler, IDragHandler, IEndDragHandler {
    // Set this before the first event arrives. With no down, up or click handler here, a log from
    // this type holds only the drag events.
    std::vector<std::string>* log = nullptr;
    void Note(const char* what) { log->push_back(scenit()->name() + " " + what); }
    void OnInitializePotentialDrag(PointerEventData&) override { Note("potential"); }
    void OnBeginDrag(PointerEventData&) override { Note("begin"); }
    void OnDrag(PointerEventData&) override { Note("drag"); }
    void OnEndDrag(PointerEventData&) override { Note("end"); }
};

class PointerRouterTest : public ::testing::Test {
protected:
    // Two canvases over the screen, each with a 200 x 200 button in the
    // middle; the buttons overlap completely.
    void SetUp() override {
        ui.AddRouter();
        // Sorting order 5 against 1 puts highButton on top at the start of each test.
        low = ui.AddCanvas("low", 1);
        high = ui.AddCanvas("high", 5);
        lowButton = AddButton(low, "lowButton");
        highButton = AddButton(high, "highButton");
    }
    Button* AddButton(Canvas* canvas, const char* name) {
        RectTransform* r = UiWorld::AddRect(name, canvas->scenit(), {200, 200});
        // Raycasts hit graphics, not buttons, so without an Image the button could not be tapped.
        r->scenit()->AddBehaviour<Image>();
        Button* b = r->scenit()->AddBehaviour<Button>();
        // The name is captured as a bare pointer and read at click time, so it must outlive the
        // button; the callers pass string literals.
        b->onClick.Add([this, name] { clicks.push_back(name); });
        return b;
    }

    UiWorld ui;
    Canvas *low = nullptr, *high = nullptr;
    Button *lowButton = nullptr, *highButton = nullptr;
    std::vector<std::string> clicks;
    const Vec2 middle{540, 960};
};

TEST_F(PointerRouterTest, AClickGoesOnlyToTheTopmostBySortingOrder) {
    ui.Tap(middle);
    EXPECT_EQ(clicks, std::vector<std::string>{"highButton"});
    // Order 0 puts this canvas under the other's 1, so the same tap now reaches lowButton. The
    // list is not cleared, hence both names below.
    high->SetSortingOrder(0);
    ui.Tap(middle);
    EXPECT_EQ(clicks, (std::vector<std::string>{"highButton", "lowButton"}));
    // Outside both buttons nothing is clicked.
    ui.Tap({10, 10});
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(PointerRouterTest, WhatLetsTheClickThroughToTheButtonBelow) {
    struct Case {
        const char* name;
        // `undo` restores what `apply` changed, so that the next case starts with highButton
        // covering lowButton again. The mask case has an empty `undo` and therefore has to stay
        // last.
        std::function<void()> apply, undo;
    };
    GraphicRaycaster* highRaycaster = high->scenit()->GetBehaviour<GraphicRaycaster>();
    Image* highImage = highButton->scenit()->GetBehaviour<Image>();
    const Case cases[] = {
        {"the top canvas's raycaster is disabled", [&] { highRaycaster->SetEnabled(false); },
         [&] { highRaycaster->SetEnabled(true); }},
        {"the top graphic is not a raycast target", [&] { highImage->raycastTarget = false; },
         [&] { highImage->raycastTarget = true; }},
        {"the top graphic is disabled", [&] { highImage->SetEnabled(false); }, [&] { highImage->SetEnabled(true); }},
        {"the top button's scenit is inactive", [&] { highButton->scenit()->SetActive(false); },
         [&] { highButton->scenit()->SetActive(true); }},
        {"a mask above the top button leaves the point out",
         [&] {
             // The mask sits 300 to the right of the middle and the button is then moved 300 back
             // to the left, so the button still covers the tapped point (300 - 300 = 0). The mask
             // is 50 wide, reaching from 275 to 325, so only its clipping can let the click
             // through.
             highButton->scenit()->SetParent(UiWorld::AddRect("mask", high->scenit(), {50, 50}, {300, 0})->scenit());
             highButton->scenit()->GetBehaviour<RectTransform>()->SetAnchoredPosition({-300, 0});
             highButton->scenit()->parent()->AddBehaviour<Mask>();
         },
         [&] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clicks are counted afresh for each case; one left over would fail the comparison.
        clicks.clear();
        c.apply();
        ui.Tap(middle);
        EXPECT_EQ(clicks, std::vector<std::string>{"lowButton"});
        c.undo();
    }
}

TEST_F(PointerRouterTest, ANonInteractableButtonTakesTheClickAndDoesNothing) {
    // Only the button's own reaction is switched off. Its Image remains a raycast target, so the
    // tap still ends there.
    highButton->interactable = false;
    ui.Tap(middle);
    EXPECT_TRUE(clicks.empty()) << "the top button still hides the one below";
}

TEST_F(PointerRouterTest, ListenersAreRemovedByTheirToken) {
    int extra = 0;
    ListenerToken t = highButton->onClick.Add([&] { ++extra; });
    ui.Tap(middle);
    // A token works once: the second Remove finds nothing and answers false. The counts after two
    // taps are then 1 for the removed listener and 2 for the fixture's.
    EXPECT_TRUE(highButton->onClick.Remove(t));
    EXPECT_FALSE(highButton->onClick.Remove(t));
    ui.Tap(middle);
    EXPECT_EQ(extra, 1);
    EXPECT_EQ(clicks.size(), 2u) << "the other listener stays";
}

TEST_F(PointerRouterTest, ADragCrossesTheThresholdOnceAndTakesTheClickAway) {
    std::vector<std::string> log;
    // Centred 500 above the middle and 600 high, the panel covers y 1160 to 1760, clear of the
    // buttons around 960.
    RectTransform* r = UiWorld::AddRect("panel", high->scenit(), {600, 600}, {0, 500});
    r->scenit()->AddBehaviour<Image>();
    r->scenit()->AddBehaviour<Recorder>()->log = &log;
    // A label on the panel passes its events up to the panel.
    RectTransform* label = UiWorld::AddRect("label", r->scenit(), {100, 100});
    label->scenit()->AddBehaviour<Image>();
    auto& in = ui.world.input();
    // The centre of the panel, 960 + 500, which the label covers too. The press thus hits the
    // label, which has no handlers of its own, and the log shows the panel receiving it.
    Vec2 at{540, 1460};
    in.MouseDown(at);
    ui.Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"panel down", "panel potential"}));
    // Under the threshold of 10 pixels: nothing begins.
    in.MouseMove(at + Vec2{6, 0});
    ui.Frame();
    // Six pixels from the press are under the threshold, so the log still holds just the two press
    // events.
    EXPECT_EQ(log.size(), 2u);
    // Past it: the drag begins once and every move drags.
    in.MouseMove(at + Vec2{12, 0});
    // At 12 pixels from the press, begin and the first drag arrive in the same frame.
    ui.Frame();
    in.MouseMove(at + Vec2{40, 0});
    ui.Frame();
    ui.Frame();  // no move, no drag
    in.MouseUp(at + Vec2{40, 0});
    ui.Frame();
    // The click survives the drag here because the panel both took the press and is what was
    // dragged. Compare the next test, where those are two different scenits. The end of the drag
    // comes after up and click.
    EXPECT_EQ(log, (std::vector<std::string>{"panel down", "panel potential", "panel begin", "panel drag",
                                             "panel drag", "panel up", "panel click", "panel end"}));
}

TEST_F(PointerRouterTest, ADragAwayFromAButtonCancelsItsClick) {
    std::vector<std::string> log;
    // The parent drags; the button only clicks.
    high->scenit()->AddBehaviour<DragOnly>()->log = &log;
    auto& in = ui.world.input();
    in.MouseDown(middle);
    ui.Frame();
    // Fifty pixels pass the threshold yet stay within the button, which reaches 100 from its
    // centre, and the release is back at the middle. The click is therefore lost to the drag and
    // not to leaving the button.
    in.MouseMove(middle + Vec2{0, 50});
    ui.Frame();
    in.MouseUp(middle);
    ui.Frame();
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(log, (std::vector<std::string>{"high potential", "high begin", "high drag", "high end"}));
}

TEST_F(PointerRouterTest, WhatThePressHitMayBeDestroyedBeforeTheRelease) {
    std::vector<std::string> log;
    high->scenit()->AddBehaviour<DragOnly>()->log = &log;
    auto& in = ui.world.input();
    in.MouseDown(middle);
    ui.Frame();
    // Destroy leaves the scenit pending, and the frame that follows lets it go while the pointer
    // is still held down.
    Scenit::Destroy(high->scenit());
    ui.Frame();
    in.MouseMove(middle + Vec2{0, 50});
    ui.Frame();
    in.MouseUp(middle);
    ui.Frame();
    // The release now lies over lowButton, but that button never took the press, so it gets no
    // click. The drag's target is gone as well, so neither begin nor end is logged.
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(log, std::vector<std::string>{"high potential"});
    // A fresh press works as usual, so nothing stale is left from the interrupted one.
    ui.Tap(middle);
    EXPECT_EQ(clicks, std::vector<std::string>{"lowButton"});
}

TEST_F(PointerRouterTest, APressAndReleaseBetweenTwoFramesStillClick) {
    auto& in = ui.world.input();
    in.MouseDown(middle);
    // Both changes reach the router in one frame, which has to handle the press before the release
    // for a click to result.
    in.MouseUp(middle);
    ui.Frame();
    EXPECT_EQ(clicks, std::vector<std::string>{"highButton"});
    EXPECT_FALSE(in.mouseButton());
}

TEST_F(PointerRouterTest, TouchesAreRoutedAsPointersOfTheirOwn) {
    auto& in = ui.world.input();
    in.TouchDown(3, middle);
    ui.Frame();
    // The general pointer queries answer for a finger as they do for the mouse.
    EXPECT_TRUE(in.GetPointerDown());
    EXPECT_EQ(in.pointerPosition(), middle);
    in.TouchUp(3);
    ui.Frame();
    EXPECT_TRUE(in.GetPointerUp());
    EXPECT_EQ(clicks, std::vector<std::string>{"highButton"});
    // A lifted finger is still listed in the frame that reports its release and is gone one frame
    // later.
    ui.Frame();
    EXPECT_EQ(in.touchCount(), 0);
    // A finger pressed and lifted between two frames shows its press first
    // and its release in the frame after.
    in.TouchDown(4, middle);
    in.TouchUp(4);
    ui.Frame();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    ui.Frame();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    // One click came from finger 3 and one from finger 4, so the split over two frames loses
    // nothing.
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(PointerRouterTest, ScrollGoesToTheHandlerUnderThePointer) {
    std::vector<std::string> log;
    // The recorder is on the canvas while the pointer is over highButton, so the scroll has to
    // pass up from the button to its parent.
    high->scenit()->AddBehaviour<Recorder>()->log = &log;
    // Moving without a press logs nothing, which leaves the scroll as the sole entry.
    ui.world.input().MouseMove(middle);
    ui.world.input().Scroll({0, 3});
    ui.Frame();
    EXPECT_EQ(log, std::vector<std::string>{"high scroll"});
}

TEST_F(PointerRouterTest, AThrowingHandlerIsLoggedAndTheOthersRun) {
    // The throwing listener is added between the fixture's and the counting one, so the two checks
    // below cover a listener on either side of it.
    highButton->onClick.Add([] { throw std::runtime_error("boom"); });
    int after = 0;
    highButton->onClick.Add([&] { ++after; });
    ui.Tap(middle);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(PointerRouterTest, RaycastAllOrdersTopmostFirst) {
    PointerEventData data;
    // The position is all this query is given; no frame has to run and no button has to be
    // pressed.
    data.position = middle;
    std::vector<RaycastResult> hits;
    PointerRouter::current()->RaycastAll(data, hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].scenit, highButton->scenit());
    EXPECT_EQ(hits[1].scenit, lowButton->scenit());
    // Within a canvas what is drawn later lies on top.
    Button* later = AddButton(low, "later");
    // The vector still holds two hits from the first call. A size of 3 and not 5 shows that
    // RaycastAll replaces its contents.
    PointerRouter::current()->RaycastAll(data, hits);
    ASSERT_EQ(hits.size(), 3u);
    // The new button comes second: above lowButton, being drawn later, but below highButton, since
    // canvas order counts before drawing order.
    EXPECT_EQ(hits[1].scenit, later->scenit());
}

}  // namespace
