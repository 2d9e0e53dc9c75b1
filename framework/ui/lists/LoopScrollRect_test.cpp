// The looping scroll view: cells only near the view and never past the
// count, endless lists with negative indexes, refills, the rubber band,
// elastic return and inertia on real time, the wheel, scrollbars over the
// whole list; and the two small scroll-view components beside it.
#include "framework/ui/lists/LoopScrollRect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "platform/layout/LayoutGroups.h"
#include "framework/ui/lists/ScrollRectHelpers.h"
#include "framework/ui/testing/UiListTestSupport.h"
#include "platform/ui/Image.h"
#include "platform/widgets/Slider.h"

using namespace Ostra;
using Hostrun::RectTransform;
using Hostrun::Scenit;
using Hostrun::Testing::UiWorld;
using Hostrun::Vec2;

namespace {

// Each test builds its list with Make, moves it by hand, by pointer or by velocity, and then
// compares the held range with what the delegate recorded. The positions rely on cells being 100
// long, since Travelled counts returned rows at that size.
class LoopTest : public Testing::UiFixture {
protected:
    LoopTest() {
        ui.AddRouter();
        canvas = ui.AddCanvas("canvas")->scenit();
    }

    // A vertical list view 300 x 500 in the middle of the screen (its top at
    // y 1210), cells 100 high under a column layout that sizes the content;
    // or, across, 500 x 300 with cells 100 wide under a row layout.
    ListView* Make(int totalCount, bool reverse = false, float rowHeight = 100, bool across = false) {
        const Vec2 cellSize = across ? Vec2{rowHeight, 300} : Vec2{300, rowHeight};
        RectTransform* cell = UiWorld::AddRect("cell", canvas, cellSize);
        auto* size = cell->scenit()->AddBehaviour<Hostrun::LayoutElement>();
        size->preferredWidthValue = cellSize.x;
        size->preferredHeightValue = cellSize.y;
        // The cell is only the pattern the list copies from, so it stays inactive on the canvas.
        cell->scenit()->SetActive(false);

        RectTransform* view = UiWorld::AddRect("loop", canvas, across ? Vec2{500, 300} : Vec2{300, 500});
        // The view stays inactive until its content, direction, pattern, count and delegate are
        // all set, so the list first wakes up complete.
        view->scenit()->SetActive(false);
        view->scenit()->AddBehaviour<Hostrun::Image>();
        RectTransform* content = UiWorld::AddRect("content", view->scenit(), {0, 0});
        auto* fitter = content->scenit()->AddBehaviour<Hostrun::ContentSizeFitter>();
        if (across) {
            // Anchors and pivot sit at the list's start, so content growing at its far end leaves
            // the start in place, and a position of 0 means the first held cell is at the view's
            // start.
            content->SetAnchors({0, 0}, {0, 1});
            content->SetPivot({0, 0.5f});
            content->scenit()->AddBehaviour<Hostrun::HorizontalLayoutGroup>();
            fitter->horizontalFit = Hostrun::ContentSizeFitter::FitMode::PreferredSize;
        } else {
            content->SetAnchors({0, 1}, {1, 1});
            content->SetPivot({0.5f, 1});
            content->scenit()->AddBehaviour<Hostrun::VerticalLayoutGroup>();
            fitter->verticalFit = Hostrun::ContentSizeFitter::FitMode::PreferredSize;
        }
        content->SetAnchoredPosition({0, 0});
        auto* list = view->scenit()->AddBehaviour<ListView>();
        list->SetContent(content);
        if (across) list->SetDirection(LoopScrollRect::eDirection::kHorizontal);
        list->m_PrefabScenit = cell->scenit();
        list->totalCount = totalCount;
        list->reverseDirection = reverse;
        // Records every fill, so a test can tell which indexes were asked for and whether cells
        // were used again.
        list->cellUpdateDelegate = [this](RectTransform* c, int index) {
            filled.push_back(index);
            cells.insert(c);
        };
        view->scenit()->SetActive(true);
        return list;
    }
    // The indexes the content's children stand for, in order.
    static std::pair<int, int> Held(const ListView& list) { return {list.itemTypeStart, list.itemTypeEnd}; }
    float ContentY(const ListView& list) const { return list.content()->anchoredPosition().y; }
    // How far the list has moved from item 0 at the view's start, in units:
    // the content's place plus the rows of 100 returned before it.
    static float Travelled(const ListView& list) {
        // A row across moves left as the list advances, so x counts negatively. Down the list, 12
        // rows returned and a y of 30 make 1230.
        const Vec2 at = list.content()->anchoredPosition();
        const float rows = 100 * static_cast<float>(list.itemTypeStart);
        return list.direction() == LoopScrollRect::eDirection::kHorizontal ? rows - at.x : rows + at.y;
    }

    Scenit* canvas = nullptr;
    // Kept in the order of the calls, with repeats when an item comes into view again.
    std::vector<int> filled;
    // Distinct cells only, so its size tells how many were handed out over the whole test.
    std::set<RectTransform*> cells;
};

TEST_F(LoopTest, AFinite100ItemListHoldsTheRowsNearTheViewAndNeverMakesItem100) {
    ListView* list = Make(100);
    list->RefillCells(0);
    Frames(20);
    // Five rows in view, and what lies within the slack of 100 below.
    EXPECT_EQ(Held(*list), (std::pair<int, int>{0, 6}));
    EXPECT_EQ(list->content()->scenit()->childCount(), 6u);
    EXPECT_EQ(list->GetCellAtIndex(3), RectTransform::Of(list->content()->scenit()->child(3)));
    // Index 6 exists in the list but has no cell at the moment, so the lookup gives null.
    EXPECT_EQ(list->GetCellAtIndex(6), nullptr);

    // Down to the end and well past it, 40 units a frame.
    for (int i = 0; i < 400; ++i) {
        // The place is read anew each frame, because returned rows shift the content; a running
        // total kept here would drift from it. The pushes add up to 16000 units, more than the
        // 9500 there are to scroll.
        list->content()->SetAnchoredPosition({0, ContentY(*list) + 40});
        ui.Frame();
        ASSERT_LE(list->content()->scenit()->childCount(), 8u) << "only what the view and the slack need";
    }
    Frames(60);
    // The greatest index is exactly 99: the last item was reached and no index past it was ever
    // filled.
    EXPECT_EQ(*std::max_element(filled.begin(), filled.end()), 99);
    EXPECT_EQ(list->itemTypeEnd, 100);
    // The bound is on distinct cells over the whole run, so 100 items passing through with at most
    // 9 cells proves reuse.
    EXPECT_LE(cells.size(), 9u) << "cells come back and go out again";
    EXPECT_NEAR(list->verticalNormalizedPosition(), 1, 1e-3f) << "sprung back to the end";
}

TEST_F(LoopTest, AnEndlessListYieldsNegativeIndexesBeforeItemZero) {
    // A count of -1 makes the list endless in both directions.
    ListView* list = Make(-1);
    list->RefillCells(0);
    Frames(20);
    // Upwards, past item 0.
    for (int i = 0; i < 30; ++i) {
        // Thirty steps of 40 are 1200 units, or twelve rows, so the start should lie well below
        // the -5 asked for.
        list->content()->SetAnchoredPosition({0, ContentY(*list) - 40});
        ui.Frame();
    }
    EXPECT_LT(list->itemTypeStart, -5);
    EXPECT_LT(*std::min_element(filled.begin(), filled.end()), -5);
    EXPECT_NEAR(list->content()->anchoredPosition().y, ContentY(*list), 0) << "no spring: there is no edge";
    EXPECT_LE(list->content()->scenit()->childCount(), 8u);
}

TEST_F(LoopTest, RefillingStartsAtTheOffsetOrFromTheFarEnd) {
    struct Case {
        bool reverse;
        int first;
    };
    // In reverse the offset counts from the far end: 50 items less 10 gives a first index of 40.
    for (Case c : {Case{false, 10}, Case{true, 40}}) {
        ListView* list = Make(50, c.reverse);
        list->RefillCells(0);
        Frames(10);
        // Moves the content off 0 first, so the later check shows that refilling put it back.
        list->content()->SetAnchoredPosition({0, 120});
        // Dropping the earlier fills makes the front entry the first one of the second refill.
        filled.clear();
        list->RefillCells(10);
        EXPECT_EQ(Held(*list).first, c.first) << c.reverse;
        EXPECT_EQ(ContentY(*list), 0) << "back at 0 on its axis";
        // The cells it held show the items from there on.
        ASSERT_FALSE(filled.empty());
        EXPECT_EQ(filled.front(), c.first) << c.reverse;
        // The old list goes, and a frame passes, before the next case builds its own in the same
        // place.
        Scenit::Destroy(list->scenit());
        ui.Frame();
    }
}

TEST_F(LoopTest, DraggedPastItsStartTheRubberBandHoldsItAndItSpringsBackOnRealTime) {
    ListView* list = Make(100);
    list->RefillCells(0);
    Frames(20);
    auto& in = world().input();
    in.MouseDown({540, 960});
    ui.Frame();
    // The first small move only starts the drag. The start is recorded at 950, so the next move to
    // 850 counts as 100 units, not 110.
    in.MouseMove({540, 950});  // the drag begins here
    ui.Frame();
    in.MouseMove({540, 850});
    ui.Frame();
    ASSERT_TRUE(list->dragging());
    // 100 past the top of a view 500 high.
    const float shown = 500 * (1 - 1 / (100 * 0.55f / 500 + 1));
    EXPECT_NEAR(shown, 49.5f, 0.1f);
    EXPECT_NEAR(ContentY(*list), -shown, 0.05f);
    // The spring waits while the drag lasts. These still frames also let the tracked speed fade by
    // a sixth each.
    Frames(10);
    EXPECT_NEAR(ContentY(*list), -shown, 0.05f) << "held while the finger is";

    in.MouseUp();
    // With game time stopped, the return can only come from the real frame time.
    world().SetTimeScale(0);
    ui.Frame();
    // Critically damped over 0.1 s: e^-(2t/0.1) (1 + 2t/0.1) of the way
    // left after t; seven frames here.
    Run(0.1);
    // Run covers six frames and the single frame above makes seven. At that time 20t is about
    // 2.33, so some 32 percent of the pull is left, or 16 units.
    const float t = 7.f / 60;
    EXPECT_NEAR(ContentY(*list), -shown * std::exp(-20 * t) * (1 + 20 * t), 1.5f);
    Run(0.5);
    EXPECT_NEAR(ContentY(*list), 0, 0.05f);
    // The flag outlives the drag, since OnEndDrag clears only the dragging state.
    EXPECT_TRUE(list->hasCustomDrag());
}

TEST_F(LoopTest, InertiaKeepsTheDecelerationRatePerSecondAndStopsBelowOne) {
    // The fast fling covers ten rows a frame: the cells must keep up with it.
    for (float speed : {1000.f, 60000.f}) {
        // Without ends there is no spring or clamp, so the decay is all that acts on the speed.
        ListView* list = Make(-1);
        list->RefillCells(0);
        Frames(20);
        const float from = Travelled(*list);
        // A positive y raises the content, which takes the list towards higher indexes.
        list->SetVelocity({0, speed});
        Frames(60);
        EXPECT_NEAR(list->velocity().y, 0.135f * speed, 0.0005f * speed) << speed;
        // A little under the integral, v (1 - 0.135) / ln(1 / 0.135).
        EXPECT_NEAR(Travelled(*list) - from, speed * (1 - 0.135f) / std::log(1 / 0.135f), 0.025f * speed) << speed;
        EXPECT_LE(list->content()->scenit()->childCount(), 8u) << speed;
        // From 60000 the speed needs about 5.5 seconds to fall below 1, where OnAfterFrame sets it
        // to zero. Eleven seconds in all cover both speeds.
        Frames(600);
        EXPECT_EQ(list->velocity().y, 0) << speed;
        float stopped = ContentY(*list);
        // Exact equality holds because nothing moves the content once the speed is zero.
        Frames(10);
        EXPECT_EQ(ContentY(*list), stopped) << speed;
        Scenit::Destroy(list->scenit());
        ui.Frame();
    }
}

TEST_F(LoopTest, AFastFlingFromTheMiddleRunsToTheEndAndRestsThere) {
    // Ten rows a frame at first: elastic, it overshoots the end and springs
    // back; clamped, it never shows a frame past the end.
    for (auto type : {LoopScrollRect::MovementType::Elastic, LoopScrollRect::MovementType::Clamped}) {
        const bool clamped = type == LoopScrollRect::MovementType::Clamped;
        ListView* list = Make(1000);
        list->SetMovementType(type);
        // From row 950 the list stands at 95000, with 4500 units left to the last place of 99500.
        // At 1000 units a frame the end comes within about five frames.
        list->RefillCells(950);
        Frames(20);
        list->SetVelocity({0, 60000});
        float furthest = 0;
        for (int frame = 0; frame < 180; ++frame) {
            ui.Frame();
            // Looking at each frame is needed, because an overshoot that has sprung back would not
            // show in the final position.
            furthest = std::max(furthest, Travelled(*list));
        }
        EXPECT_EQ(list->itemTypeEnd, 1000) << clamped;
        EXPECT_NEAR(Travelled(*list), 100 * 1000 - 500, 0.05f) << "the last item at the view's bottom";
        EXPECT_NEAR(list->verticalNormalizedPosition(), 1, 1e-4f) << clamped;
        // Only the clamped list is held to this; the elastic one is allowed to overshoot on its
        // way.
        if (clamped) {
            EXPECT_NEAR(furthest, 100 * 1000 - 500, 0.05f) << "never past the end";
        }
        Scenit::Destroy(list->scenit());
        ui.Frame();
    }
}

// A drag of 600 pixels in one frame over a canvas scaled by 2: the content
// follows the finger by 300 units in the middle of the list, either way, on
// either axis; dragged past its end, the rubber band holds it there.
TEST_F(LoopTest, AFastDragIsFollowedAndOnlyTheListsEndsResist) {
    // Doubles the size of a unit on screen, so a mix-up of pixels and units would show as a factor
    // of two.
    canvas->AddBehaviour<Hostrun::CanvasScaler>()->scaleFactor = 2;
    struct Case {
        const char* what;
        bool across;
        int from;
        float pixels;  // along the finger's axis
        float moved;   // units along the list
    };
    const float rubber = 500 * (1 - 1 / (100 * 0.55f / 500 + 1));
    // Up moves a column onwards and left moves a row onwards, hence the opposite signs. Past the
    // end, 300 units from 9300 would reach 9600, but the last place is 9500; the 100 beyond it
    // become about 49.5, for a move of 249.5. Past the start, 200 units are free and the remaining
    // 100 shrink the same way.
    const Case cases[] = {
        {"down the list", false, 50, 600, 300},
        {"up the list", false, 50, -600, -300},
        {"along the row", true, 50, -600, 300},
        {"back along the row", true, 50, 600, -300},
        {"past the end", false, 93, 600, 9500 + rubber - 9300},
        {"past the row's end", true, 93, -600, 9500 + rubber - 9300},
        {"past the start", false, 2, -600, -200 - rubber},
    };
    auto& in = world().input();
    for (const Case& c : cases) {
        ListView* list = Make(100, false, 100, c.across);
        list->RefillCells(c.from);
        Frames(20);
        const Vec2 press{540, 960};
        const Vec2 step = c.across ? Vec2{1, 0} : Vec2{0, 1};
        in.MouseDown(press);
        ui.Frame();
        // The starting move goes the same way as the drag, and the real one is 600 pixels beyond
        // it, so the distance under test is exactly that of the case.
        in.MouseMove(press + step * (c.pixels > 0 ? 10.f : -10.f));  // the drag begins here
        ui.Frame();
        ASSERT_TRUE(list->dragging()) << c.what;
        // Read after the drag has begun, so that only the one fast move is measured.
        const float before = Travelled(*list);
        in.MouseMove(press + step * (c.pixels + (c.pixels > 0 ? 10.f : -10.f)));
        ui.Frame();
        EXPECT_NEAR(Travelled(*list) - before, c.moved, 0.05f) << c.what;
        in.MouseUp();
        ui.Frame();
        Scenit::Destroy(list->scenit());
        ui.Frame();
    }
}

TEST_F(LoopTest, ClampedNeverShowsSpaceBeyondItsEndsUnderTheWheelEither) {
    ListView* list = Make(100);
    list->SetMovementType(LoopScrollRect::MovementType::Clamped);
    list->RefillCells(0);
    Frames(20);
    auto& in = world().input();
    // Puts the pointer over the view, so that the wheel turns reach this list.
    in.MouseMove({540, 960});
    in.Scroll({0, 500});  // upwards, at the start
    ui.Frame();
    // OnScroll turns the 500 into a downward move, which would open a gap above item 0; the clamp
    // takes all of it back.
    EXPECT_EQ(ContentY(*list), 0);
    in.MouseDown({540, 960});
    ui.Frame();
    in.MouseMove({540, 950});
    ui.Frame();
    // Asks for 150 units past the start. A clamped list gets no rubber band, so the content must
    // not move at all.
    in.MouseMove({540, 800});
    ui.Frame();
    EXPECT_EQ(ContentY(*list), 0);
    in.MouseUp();
    ui.Frame();
    // A turn the other way must still work, which shows that the clamp holds only at the end it
    // touches.
    in.Scroll({0, -40});
    ui.Frame();
    EXPECT_EQ(ContentY(*list), 40);
}

TEST_F(LoopTest, TheScrollbarSpansTheWholeListAndMovesIt) {
    ListView* list = Make(100);
    RectTransform* bar = UiWorld::AddRect("bar", list->scenit(), {20, 500});
    RectTransform* handle = UiWorld::AddRect("handle", bar->scenit(), {0, 0});
    auto* vbar = bar->scenit()->AddBehaviour<Hostrun::Scrollbar>();
    // The list's position is 0 at its top, so the bar has to run from top to bottom for the two to
    // agree.
    vbar->direction = Hostrun::SliderDirection::TopToBottom;
    vbar->SetHandleRect(handle);
    list->SetVerticalScrollbar(vbar);
    list->RefillCells(0);
    Frames(20);
    EXPECT_NEAR(vbar->size(), 500.f / 10000, 1e-4f) << "the view over all 100 items, not the cells held";
    EXPECT_FLOAT_EQ(vbar->value(), 0) << "at the top";
    // The new value differs from the cached 0, so the bar's event goes through to
    // SetNormalizedPosition. The checks follow with no frame between them, so the list must have
    // moved within this call.
    vbar->SetValue(0.5f);
    EXPECT_NEAR(list->verticalNormalizedPosition(), 0.5f, 1e-3f);
    // Returned rows and the content's own place together give the distance, which is half of the
    // 9500 units to scroll.
    EXPECT_NEAR(ContentY(*list) + 100 * list->itemTypeStart, 9500 * 0.5f, 1) << "the list's own offset";
    // During these frames the list writes its position back to the bar, and the value must not
    // creep.
    Frames(5);
    EXPECT_NEAR(vbar->value(), 0.5f, 1e-3f);
}

TEST_F(LoopTest, ACellThatNoPoolKnowsStillLeavesTheContent) {
    ListView* list = Make(100);
    // This replaces the fixture's delegate, so nothing is recorded here. The changed name is what
    // keeps the cell from being matched to its pool.
    list->cellUpdateDelegate = [](RectTransform* c, int index) {
        if (index == 0) c->scenit()->SetName("renamed");
    };
    list->RefillCells(0);
    Frames(20);
    // Ten steps of 40 take the list four rows down, far enough for item 0 to be given up.
    for (int i = 0; i < 10; ++i) {
        list->content()->SetAnchoredPosition({0, ContentY(*list) + 40});
        ui.Frame();
    }
    EXPECT_GT(list->itemTypeStart, 0);
    // A cell left behind in the content would make the children outnumber the held range.
    EXPECT_EQ(static_cast<int>(list->content()->scenit()->childCount()), list->itemTypeEnd - list->itemTypeStart);
    EXPECT_EQ(log.texts().front(), "Recycle Not Find Pool:renamed");
}

TEST_F(LoopTest, AGridWithoutTheFixedCountOfItsDirectionIsReported) {
    struct Case {
        LoopScrollRect::eDirection direction;
        Hostrun::GridLayoutGroup::Constraint constraint;
        std::vector<std::string> logged;
    };
    using C = Hostrun::GridLayoutGroup::Constraint;
    // A vertical list needs a fixed number of columns and a horizontal one a fixed number of rows.
    // Flexible brings a second message of its own.
    const Case cases[] = {
        {LoopScrollRect::eDirection::kVertical, C::FixedColumnCount, {}},
        {LoopScrollRect::eDirection::kVertical, C::FixedRowCount,
         {"[Vertical Mode ListView] unsupported GridLayoutGroup constraint"}},
        {LoopScrollRect::eDirection::kHorizontal, C::FixedRowCount, {}},
        {LoopScrollRect::eDirection::kHorizontal, C::Flexible,
         {"[Horizontal Mode ListView] unsupported GridLayoutGroup constraint", "[LoopScrollRect] Flexible not supported yet"}},
    };
    for (const Case& c : cases) {
        // Messages from the case before would otherwise count against this one, as the whole log
        // is compared.
        log.Clear();
        Scenit* s = Scenit::Create("grid list", canvas);
        s->SetActive(false);
        s->AddBehaviour<RectTransform>();
        RectTransform* content = UiWorld::AddRect("content", s, {0, 0});
        auto* grid = content->scenit()->AddBehaviour<Hostrun::GridLayoutGroup>();
        grid->constraint = c.constraint;
        auto* list = s->AddBehaviour<ListView>();
        list->SetContent(content);
        list->SetDirection(c.direction);
        list->totalCount = 10;
        s->SetActive(true);
        // This sign is what CalculateOffset reads to find the list's axis.
        EXPECT_EQ(list->directionSign(), c.direction == LoopScrollRect::eDirection::kVertical ? -1 : 1);
        list->RefillCells(0);
        ui.Frame();
        EXPECT_EQ(log.texts(), c.logged);
        Scenit::Destroy(s);
    }
}

// The engine's scroll view: 500 x 500 over content 1500 high (and 1000 wide
// for the protect case), hanging from the view's top left.
class ScrollHelperTest : public Testing::UiFixture {
protected:
    // Pinned by its top left corner, the content shows its start at position (0, 0). With 500
    // units hidden across and 1000 down, positions turn into normalized values by simple division.
    ScrollHelperTest() {
        ui.AddRouter();
        Scenit* canvas = ui.AddCanvas("canvas")->scenit();
        RectTransform* view = UiWorld::AddRect("view", canvas, {500, 500});
        view->scenit()->AddBehaviour<Hostrun::Image>();
        content = UiWorld::AddRect("content", view->scenit(), {1000, 1500});
        content->SetAnchors({0, 1}, {0, 1});
        content->SetPivot({0, 1});
        content->SetAnchoredPosition({0, 0});
        scroll = view->scenit()->AddBehaviour<Hostrun::ScrollView>();
        scroll->SetContent(content);
        // Keeps the release from adding movement of its own, so what follows comes from the
        // component under test.
        scroll->inertia = false;
    }
    RectTransform* content = nullptr;
    Hostrun::ScrollView* scroll = nullptr;
};

TEST_F(ScrollHelperTest, AutoAdjustSnapsBiasedTowardsTheDrag) {
    auto* snap = scroll->scenit()->AddBehaviour<ScrollRectAutoAdjustPosition>();
    // Five positions lie 0.25 apart: 0, 0.25, 0.5, 0.75 and 1.
    snap->EnableAutoAdjust(5);
    scroll->horizontal = false;
    scroll->SetVerticalNormalizedPosition(0.5f);
    auto& in = world().input();
    in.MouseDown({540, 960});
    ui.Frame();
    in.MouseMove({540, 970});
    ui.Frame();
    // Here 1 is the top, unlike in the looping list. 100 of the 1000 hidden units therefore take
    // the value from 0.5 down to 0.4.
    in.MouseMove({540, 1070});  // 100 pixels up: the content shows 0.4
    ui.Frame();
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.4f, 1e-3f);
    in.MouseUp();
    ui.Frame();
    // 0.4 - 100 x 0.001 = 0.3, nearest step of 0.25.
    Run(0.3);
    // Without the bias 0.4 would go to 0.5, which is nearer, so reaching 0.25 shows that the
    // drag's direction counted.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.25f, 1e-4f);

    snap->EnableAutoAdjust(1);
    snap->Move2Next();
    EXPECT_FALSE(snap->adjustTween().IsActive()) << "one position: nothing to snap to";
}

TEST_F(ScrollHelperTest, ProtectHoldsThePositionInsideZeroToOne) {
    // The view must not correct the position itself, or the test could not tell whose work it
    // sees.
    scroll->movementType = Hostrun::ScrollView::MovementType::Unrestricted;
    scroll->scenit()->AddBehaviour<ScrollRectProtect>();
    struct Case {
        Vec2 anchored, before, after;
    };
    // 500 hidden across and 1000 up.
    const Case cases[] = {
        {{100, -300}, {-0.2f, 1.3f}, {0, 1}},
        {{-250, 500}, {0.5f, 0.5f}, {0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        content->SetAnchoredPosition(c.anchored);
        // Checked ahead of the frame, to prove that the position really was outside before it was
        // corrected.
        EXPECT_TRUE(Hostrun::ApproxEqual(scroll->normalizedPosition(), c.before, 1e-4f));
        ui.Frame();
        EXPECT_TRUE(Hostrun::ApproxEqual(scroll->normalizedPosition(), c.after, 1e-4f));
    }
    // Compared exactly: a value computed anew and written back could differ slightly from the one
    // set.
    EXPECT_EQ(content->anchoredPosition(), (Vec2{-250, 500})) << "inside, nothing written";
}

}  // namespace
