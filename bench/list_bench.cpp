// Scrolling a list of 100,000 items for 600 frames, 37 units a frame, in a
// view of 300 x 500 with rows 100 high: the recycling list view over the
// engine's scroll view, and the looping scroll view with its pooled cells.
// One iteration is one frame; "cells" is how many cell objects the list ever
// made (the view and its margin bound it, not the item count).
#include <benchmark/benchmark.h>

#include <set>

#include "platform/layout/LayoutGroups.h"
#include "framework/ui/lists/ListViews.h"
#include "framework/ui/lists/LoopScrollRect.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/widgets/ScrollView.h"

namespace {

using namespace Hostrun;

// Scrolls two kinds of list by moving their content a fixed step each frame and stepping the
// world. Both benchmarks build a canvas, an inactive cell to copy from and a view, then install a
// callback that counts fills. The first frames run before timing starts, so the creation of the
// initial cells is left out. The counters then tell how many cells exist, how often they were
// filled and where the list ended up.
constexpr int kItems = 100'000;
// 600 steps of 37 make 22,200 units, or 222 rows of 100, so the scroll stays far from the end of
// the list.
constexpr int kFrames = 600;
constexpr float kStep = 37;

RectTransform* Rect(const char* name, Scenit* parent, Vec2 size) {
    RectTransform* r = Scenit::Create(name, parent)->AddBehaviour<RectTransform>();
    r->SetSizeDelta(size);
    return r;
}

Scenit* Canvas() {
    Scenit* c = Scenit::Create("canvas");
    c->AddBehaviour<RectTransform>();
    // Qualified because the plain name Canvas means this function here.
    c->AddBehaviour<Hostrun::Canvas>();
    return c;
}

void RecyclingList(benchmark::State& state) {
    World world;
    Scenit* canvas = Canvas();
    RectTransform* item = Rect("item", canvas, {300, 100});
    item->scenit()->AddBehaviour<Ostra::UListItemView>();
    item->scenit()->SetActive(false);
    RectTransform* view = Rect("list", canvas, {300, 500});
    // Without inertia the content moves only by the steps the loop makes.
    view->scenit()->AddBehaviour<ScrollView>()->inertia = false;
    auto* list = view->scenit()->AddBehaviour<Ostra::USimpleListView>();
    list->itemPrefab = item->scenit();
    int filled = 0;
    list->SetCellRenderer([&](RectTransform*, int) { ++filled; });
    list->SetDataCount(kItems);
    // Lets the list lay out its first cells outside the timed frames.
    world.Step(1.0 / 60);
    for (auto _ : state) {
        RectTransform* c = list->content.get();
        // Raising y moves the content up; at 37 units a frame a new row comes in about every 2.7
        // frames.
        c->SetAnchoredPosition(c->anchoredPosition() + Vec2{0, kStep});
        world.Step(1.0 / 60);
    }
    state.counters["cells"] = static_cast<double>(list->cells().size());
    state.counters["filled"] = filled;
    state.counters["start"] = list->GetStartIndex();
}
BENCHMARK(RecyclingList)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

void LoopingList(benchmark::State& state) {
    World world;
    Scenit* canvas = Canvas();
    RectTransform* cell = Rect("cell", canvas, {300, 100});
    // The layout group and the size fitter work from preferred sizes, so the cell has to state its
    // 300 x 100 here as well.
    auto* size = cell->scenit()->AddBehaviour<LayoutElement>();
    size->preferredWidthValue = 300;
    size->preferredHeightValue = 100;
    cell->scenit()->SetActive(false);
    RectTransform* view = Rect("loop", canvas, {300, 500});
    // Stays inactive until the content, prefab, item count and callback are set, and is switched
    // on just before the first fill.
    view->scenit()->SetActive(false);
    RectTransform* content = Rect("content", view->scenit(), {0, 0});
    // Anchors and pivot lie on the top edge, so the content grows downwards from there.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->scenit()->AddBehaviour<VerticalLayoutGroup>();
    content->scenit()->AddBehaviour<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    auto* list = view->scenit()->AddBehaviour<Ostra::ListView>();
    list->SetContent(content);
    list->m_PrefabScenit = cell->scenit();
    list->totalCount = kItems;
    list->SetInertia(false);
    int filled = 0;
    // A pooled cell comes back under the same pointer, so the set counts distinct cells while
    // filled counts each update.
    std::set<RectTransform*> made;
    list->cellUpdateDelegate = [&](RectTransform* c, int) {
        ++filled;
        made.insert(c);
    };
    view->scenit()->SetActive(true);
    list->RefillCells(0);
    for (int i = 0; i < 20; ++i) world.Step(1.0 / 60);
    for (auto _ : state) {
        // Adds to the current position instead of setting an absolute one, so a shift made by the
        // list itself is kept.
        content->SetAnchoredPosition(content->anchoredPosition() + Vec2{0, kStep});
        world.Step(1.0 / 60);
    }
    state.counters["cells"] = static_cast<double>(made.size());
    state.counters["filled"] = filled;
    state.counters["start"] = list->itemTypeStart;
}
BENCHMARK(LoopingList)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

}  // namespace
