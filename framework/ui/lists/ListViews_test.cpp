// The recycling list views: cells only for the indexes in view, reuse while
// scrolling, the three layouts, clicks, progress, jumps and snapping after a
// drag through the pointer router.
#include "framework/ui/lists/ListViews.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "framework/ui/testing/UiListTestSupport.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiText.h"

using namespace Ostra;
using Hostrun::RectTransform;
using Hostrun::Scenit;
using Hostrun::ScrollView;
using Hostrun::Testing::UiWorld;
using Hostrun::Vec2;

namespace {

// Records what the list reports through its hooks.
template <class Base>
class Recorded : public Base {
public:
    // Both vectors keep the reports in the order they came, so back() is the latest one.
    std::vector<int> clicks;
    std::vector<float> progress;

protected:
    void OnClick(int index) override { clicks.push_back(index); }
    void OnProgress(float p) override { progress.push_back(p); }
};

// An item view whose size depends on the index: 50, 100, 150, 50, ... high.
class SteppedItemView : public IUListItemView {
public:
    Vec2 GetItemSize(int index) override {
        return index < 0 ? Vec2{300, 100} : Vec2{300, 50.f * static_cast<float>(index % 3 + 1)};
    }
};

// Fixture for the recycling lists. Make builds an item template and a list on a scroll view under
// one canvas, the cell renderer logs the indexes it is asked for, and Shown and ScrollTo let a
// test look at the live cells and move the content.
class ListTest : public Testing::UiFixture {
protected:
    // The router carries the taps and drags of the later tests to the list.
    ListTest() {
        ui.AddRouter();
        canvas = ui.AddCanvas("canvas")->scenit();
    }

    // A list of type T on a scroll view `view` big in the middle of the
    // screen, over an item template `item` big.
    template <class T, class View = UListItemView>
    Recorded<T>* Make(Ostra::Layout layout, Vec2 view, Vec2 item) {
        RectTransform* prefab = UiWorld::AddRect("item", canvas, item);
        prefab->scenit()->AddBehaviour<View>();
        // The template stays inactive, so that it does not appear on the canvas beside the cells
        // made from it.
        prefab->scenit()->SetActive(false);
        RectTransform* rect = UiWorld::AddRect("list", canvas, view);
        rect->scenit()->AddBehaviour<Hostrun::Image>();
        scroll = rect->scenit()->AddBehaviour<ScrollView>();
        auto* list = rect->scenit()->AddBehaviour<Recorded<T>>();
        list->itemPrefab = prefab->scenit();
        list->layout = layout;
        // Logging the index shows which cells were refreshed, and renaming the cell shows which
        // data a reused one now stands for. The lambda holds the fixture's pointer, so the fixture
        // has to outlive the list.
        list->SetCellRenderer([this](RectTransform* cell, int index) {
            rendered.push_back(index);
            cell->scenit()->SetName("item " + std::to_string(index));
        });
        // Tests set padding, spacing and alignment on the result before SetDataCount, which brings
        // up the cells.
        return list;
    }
    // Active cells by data index.
    static std::map<int, Scenit*> Shown(const IUListView& list) {
        // The map orders the cells by data index, whatever their order in the list, so begin() is
        // the first index shown. Cells kept for reuse are inactive and left out.
        std::map<int, Scenit*> out;
        for (const CellHandler& c : list.cells())
            if (c.handlerObject()->activeSelf()) out[c.dataIndex()] = c.handlerObject();
        return out;
    }
    // A positive y moves a vertical list's content up and so shows later items.
    void ScrollTo(IUListView& list, Vec2 contentPosition) {
        list.content->SetAnchoredPosition(contentPosition);
        ui.Frame();  // the scroll view tells its value change after the frame
    }

    Scenit* canvas = nullptr;
    ScrollView* scroll = nullptr;
    // Grows over the whole test unless cleared, so later expectations also contain the indexes
    // rendered earlier.
    std::vector<int> rendered;
};

TEST_F(ListTest, OnlyTheIndexesInViewGetCellsAndACountOfZeroHidesThemAll) {
    auto* list = Make<USimpleListView>(Ostra::Layout::Vertical, {300, 500}, {300, 100});
    list->padding = {0, 10};
    list->SetDataCount(100);
    // ceil(500 / 100) + 1 shown.
    EXPECT_EQ(rendered, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(list->cells().size(), 6u);
    // 100 items of 100 without gaps, plus the padding of 10 at both ends.
    EXPECT_EQ(list->content->rect().size(), (Vec2{300, 100 * 100 + 20}));
    EXPECT_EQ(list->content->scenit()->childCount(), 6u);

    list->SetDataCount(0);
    EXPECT_TRUE(Shown(*list).empty());
    EXPECT_EQ(list->content->rect().size(), (Vec2{300, 20})) << "twice the padding";
    EXPECT_EQ(list->cells().size(), 6u) << "cells are kept for later";
}

TEST_F(ListTest, ScrollingRendersOnlyTheIndexesThatCameIntoView) {
    auto* list = Make<USimpleListView>(Ostra::Layout::Vertical, {300, 500}, {300, 100});
    list->SetDataCount(100);
    rendered.clear();
    // 99 / 100 cuts to start index 0, the same as before, so nothing has to be rendered.
    ScrollTo(*list, {0, 99});
    EXPECT_TRUE(rendered.empty()) << "less than an item: no refresh";
    ScrollTo(*list, {0, 100});
    // The start is now 1 and the six cells cover 1 to 6; 1 to 5 were there already, so 6 is the
    // one new index.
    EXPECT_EQ(rendered, (std::vector<int>{6}));
    EXPECT_EQ(list->lastStartInex(), 1);
    ScrollTo(*list, {0, 350});
    // At 350 the start is 3 and the cells cover 3 to 8. The log still holds the 6 from before, and
    // 7 and 8 are added.
    EXPECT_EQ(rendered, (std::vector<int>{6, 7, 8}));
    auto shown = Shown(*list);
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_EQ(shown.begin()->first, 3);
    EXPECT_EQ(list->cells().size(), 6u) << "the cells that left were reused";
    EXPECT_EQ(shown[8]->name(), "item 8");
    // Item 8 sits 850 below the content's top, its centre 50 further.
    auto* cell = RectTransform::Of(shown[8]);
    EXPECT_EQ(cell->anchoredPosition(), (Vec2{0, 100 * 100 / 2.f - 50 - 800}));
    EXPECT_EQ(list->GetCellRootByIndex(8), cell);
    // Index 2 has left the range, and an index without a cell gives null.
    EXPECT_EQ(list->GetCellRootByIndex(2), nullptr);
}

TEST_F(ListTest, ASimpleListPlacesItsItemsAcrossByAlignment) {
    struct Case {
        Ostra::Layout layout;
        Alignment alignment;
        Vec2 first;  // item 0 from the content's centre
    };
    // Content 400 x 300 across; items 100 x 50.
    const Case cases[] = {
        {Ostra::Layout::Vertical, Alignment::Left, {-150, 125}},
        {Ostra::Layout::Vertical, Alignment::Mid, {0, 125}},
        {Ostra::Layout::Vertical, Alignment::Right, {150, 125}},
        {Ostra::Layout::Horizontal, Alignment::Top, {-150, 125}},
        {Ostra::Layout::Horizontal, Alignment::Mid, {-150, 0}},
        {Ostra::Layout::Horizontal, Alignment::Bottom, {-150, -125}},
    };
    for (const Case& c : cases) {
        auto* list = Make<USimpleListView>(c.layout, {400, 300}, {100, 50});
        list->alignment = c.alignment;
        // Six items of 50 are 300 high and four of 100 are 400 wide, so in both layouts the
        // content is exactly 400 x 300. Item 0 then lies at most (400 - 100) / 2 = 150 sideways
        // and (300 - 50) / 2 = 125 up or down from the centre.
        list->SetDataCount(c.layout == Ostra::Layout::Vertical ? 6 : 4);
        EXPECT_EQ(list->GetItemAnchorPos(0), c.first) << static_cast<int>(c.alignment);
        Vec2 step = c.layout == Ostra::Layout::Vertical ? Vec2{0, -50} : Vec2{100, 0};
        EXPECT_EQ(list->GetItemAnchorPos(2), c.first + step * 2);
        // Removes this case's list, so that the lists do not pile up on the canvas.
        Scenit::Destroy(list->scenit());
    }
}

TEST_F(ListTest, AGridOfFourPerRowPutsItemFiveInTheSecondRowSecondColumn) {
    auto* list = Make<UGridListView>(Ostra::Layout::Vertical, {400, 300}, {100, 100});
    list->spacing = {0, 10};
    list->SetDataCount(10);
    EXPECT_EQ(list->numPerRow(), 4);
    EXPECT_EQ(list->numPerColumn(), 2) << "300 / 110";
    // Three rows: 3 x 100 + 2 x 10.
    EXPECT_EQ(list->content->rect().size(), (Vec2{400, 320}));
    // Half the width left over is (400 - 100) / 2 = 150; the top is at 160 and the item's centre
    // 50 below it.
    EXPECT_EQ(list->GetItemAnchorPos(0), (Vec2{-150, 110}));
    // 5 is row 1, column 1 at four a row: one column of 100 to the right of -150, one step of 110
    // down from 110.
    EXPECT_EQ(list->GetItemAnchorPos(5), (Vec2{-50, 0}));
    EXPECT_EQ(list->GetCellRootByIndex(5)->anchoredPosition(), (Vec2{-50, 0}));
    // Four a row times (300 / 100 + 2) rows.
    EXPECT_EQ(list->GetMaxShowItemNum(), 20);
    // Ten items leave just 20 hidden, too little to scroll a row; forty make ten rows, 1090 high,
    // so 115 is a position within the content.
    list->SetDataCount(40);
    ScrollTo(*list, {0, 115});
    EXPECT_EQ(list->GetStartIndex(), 4) << "one row down";
}

TEST_F(ListTest, AGridTooSmallForOneItemSaysSoAndShowsNothing) {
    auto* list = Make<UGridListView>(Ostra::Layout::Vertical, {50, 300}, {100, 100});
    list->SetDataCount(10);
    // 50 / 100 cuts to 0 items per row, which is logged. The list goes on with that count: it asks
    // for 0 x 5 cells and has 0 rows, hence no cells and no height below.
    EXPECT_EQ(log.Count(Hostrun::LogKind::Error), 1u);
    EXPECT_EQ(log.texts().back(), "ScrollRect size is too small to contain even one item");
    EXPECT_TRUE(Shown(*list).empty());
    EXPECT_EQ(list->content->rect().size(), (Vec2{50, 0}));
}

TEST_F(ListTest, ItemsOfTheirOwnSizesStackAndStartWhereTheContentIs) {
    // The template's own size is not what the list lays out; it asks SteppedItemView for the size
    // of each index.
    auto* list = Make<USimpleDiffSizeListView, SteppedItemView>(Ostra::Layout::Vertical, {300, 200}, {300, 100});
    list->SetDataCount(6);
    // 50 + 100 + 150 + 50 + 100 + 150.
    EXPECT_EQ(list->content->rect().size(), (Vec2{300, 600}));
    EXPECT_EQ(list->GetItemAnchorPos(0), (Vec2{0, 300 - 25}));
    EXPECT_EQ(list->GetItemAnchorPos(2), (Vec2{0, 300 - 150 - 75}));
    // From item 0: 50, 150, 300 passes 200 after three items.
    EXPECT_EQ(list->GetMaxShowItemNum(), 4);
    EXPECT_EQ(rendered, (std::vector<int>{0, 1, 2, 3}));
    ScrollTo(*list, {0, 160});
    EXPECT_EQ(list->GetStartIndex(), 2) << "past 50 + 100";
}

TEST_F(ListTest, AClickSelectsTheItemUnderItAndAClickBetweenItemsNothing) {
    // The list in the middle of the screen: its top at y 960 + 250.
    auto* list = Make<USimpleListView>(Ostra::Layout::Vertical, {300, 500}, {300, 80});
    list->spacing = {0, 20};
    list->SetDataCount(20);
    // Lets a frame pass with the new cells before the pointer is used.
    ui.Frame();
    ui.Tap({540, 1210 - 40});  // the middle of item 0
    // Items are 80 high with a gap of 20, so 90 below the top lies between item 0, which ends at
    // 80, and item 1, which begins at 100.
    ui.Tap({540, 1210 - 90});  // in the gap under it
    ui.Tap({540, 1210 - 140});  // item 1
    EXPECT_EQ(list->clicks, (std::vector<int>{0, 1}));
    // 540 less half the width of 300, and the top edge from above.
    EXPECT_EQ(list->GetLeftTopCorner(), (Vec2{390, 1210}));
}

TEST_F(ListTest, ProgressAndJumps) {
    auto* list = Make<USimpleListView>(Ostra::Layout::Vertical, {300, 600}, {300, 100});
    list->SetDataCount(20);
    EXPECT_EQ(list->GetMaxShowItemNum(), 7);
    ASSERT_FALSE(list->progress.empty());
    // Six rows of 100 fill the view of 600, which leaves 20 - 6 + 1 = 15 possible first rows; the
    // list stands at the first of them.
    EXPECT_FLOAT_EQ(list->progress.back(), 1.f / 15);

    struct Case {
        int index;
        float vertical;
    };
    // The expected position is the index over the count, 10 / 20 = 0.5, kept between 0.001 and
    // 0.999. A negative index ends at the same limit as 0.
    for (Case c : {Case{0, 0.001f}, Case{10, 0.5f}, Case{20, 0.999f}, Case{-3, 0.001f}}) {
        list->Jump2Index(c.index);
        EXPECT_NEAR(scroll->verticalNormalizedPosition(), c.vertical, 1e-4f) << c.index;
    }
}

TEST_F(ListTest, AfterADragTheListSnapsToTheNearestItemAndANewDragStopsTheSnap) {
    auto* list = Make<USimpleListView>(Ostra::Layout::Vertical, {300, 500}, {300, 100});
    list->autoAdjustPosition(true);
    // Without inertia the content does not glide on after the release, so what moves it then is
    // the snap.
    scroll->inertia = false;
    list->SetDataCount(10);
    // Ten items have nine steps between the first and the last.
    EXPECT_FLOAT_EQ(list->cellPrecent(), 1.f / 9);
    auto& in = world().input();
    // Content 1000 high over a view of 500: 500 hidden. Dragging up 180 shows
    // 0.64 from the bottom; the nearest ninth is 6 / 9.
    in.MouseDown({540, 960});
    ui.Frame();
    // This short move gets the drag going. The pointer travels 200 from the press, but the content
    // follows from here on, which is why 180 is expected below.
    in.MouseMove({540, 980});
    ui.Frame();
    in.MouseMove({540, 1160});
    ui.Frame();
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1 - 180.f / 500, 1e-3f);
    in.MouseUp();
    ui.Frame();
    EXPECT_TRUE(list->adjustTween().IsActive());
    EXPECT_FLOAT_EQ(list->adjustTween().Duration(), 0.25f);
    // One frame more than the snap's 0.25 seconds, so that it has ended.
    Run(0.25 + 1.0 / 60);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 6.f / 9, 1e-4f);
    EXPECT_FALSE(list->adjustTween().IsActive());

    // Snap again from a drag, then press and drag before it ends.
    in.MouseDown({540, 960});
    ui.Frame();
    in.MouseMove({540, 1000});
    ui.Frame();
    in.MouseUp();
    ui.Frame();
    ASSERT_TRUE(list->adjustTween().IsActive());
    // Three frames are about 0.05 seconds, well inside the snap, so the press below meets it while
    // it runs.
    Frames(3);
    in.MouseDown({540, 960});
    ui.Frame();
    in.MouseMove({540, 940});
    ui.Frame();
    EXPECT_FALSE(list->adjustTween().IsActive()) << "a new drag stops the snap";
    float held = scroll->verticalNormalizedPosition();
    // Twenty frames last longer than a whole snap, so one that was still running would have moved
    // the content by now.
    Frames(20);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), held) << "the finger holds it";
}

}  // namespace
