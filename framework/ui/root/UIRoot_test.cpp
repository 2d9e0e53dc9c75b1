/*
 * Checks the sort-index counters, the parking cursor and the layer and enabled switches on small
 * scenes built in code. The fixture gives each test a new world and a UIRoot with starting
 * counters, so the expected numbers can be written out. Within a test the steps build on each
 * other, and reordering them changes the expected values. The last test leaves the fixture's root
 * alone and works through UITools and a ScenitPool with UIPoolStrategy.
 */
#include "framework/ui/root/UIRoot.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/pointer/GraphicRaycaster.h"
#include "framework/core/pools/ScenitPool.h"
#include "framework/ui/root/LayerDefine.h"
#include "framework/ui/root/UIPoolStrategy.h"
#include "framework/ui/root/UITools.h"
#include "platform/scene/Scenit.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"

using namespace Ostra;
using Hostrun::Scenit;

namespace {

class UIRootTest : public ::testing::Test {
protected:
    // Declared before root because members are initialised in declaration order, so the world
    // exists when the root's scenit is created.
    Hostrun::World world;
    UIRoot& root = *Scenit::Create("UIRoot")->AddBehaviour<UIRoot>();
};

TEST_F(UIRootTest, RangeIndexesBehaveLikeAStack) {
    struct Step {
        const char* what;
        std::function<int32_t(UIRoot&)> act;  // answers an index, or -1
        int32_t index;
        // The Auto counter expected after the step, so steps that must not move it are checked as
        // well.
        int32_t autoCounter;
    };
    // The inner lambda captures t by value because it is called long after the outer one has
    // returned.
    auto require = [](PanelType t) { return [t](UIRoot& r) { return r.RequireNextPanelSortingOrder(t); }; };
    auto release = [](int32_t i) {
        return [i](UIRoot& r) {
            r.ReleasePanelSortingOrder(i);
            return -1;
        };
    };
    // One root runs through all the steps in order. The Auto counter starts at 10, so the first
    // index is 20.
    const Step steps[] = {
        {"the first Auto panel", require(PanelType::Auto), 20, 20},
        {"the second", require(PanelType::Auto), 30, 30},
        {"the third", require(PanelType::Auto), 40, 40},
        {"releasing the last given moves the counter back", release(40), -1, 30},
        {"so the next gets it again", require(PanelType::Auto), 40, 40},
        {"releasing one below the top changes nothing", release(20), -1, 40},
        {"Bottom is always 0 and moves no counter", require(PanelType::Bottom), 0, 40},
        {"a second Bottom panel too", require(PanelType::Bottom), 0, 40},
        {"Top counts above its own start", require(PanelType::Top), UIRoot::TOP_PANEL_INDEX + 10, 40},
        {"an unknown range answers the Auto counter as it is", require(static_cast<PanelType>(7)), 40, 40},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(s.act(root), s.index) << s.what;
        EXPECT_EQ(root.autoPanelOrder(), s.autoCounter) << s.what;
    }
    // The Top step left its counter at 10000010. The Auto counter is 40 and does not match, so the
    // release reaches the Top branch and takes it back to 10000000.
    root.ReleasePanelSortingOrder(UIRoot::TOP_PANEL_INDEX + 10);
    EXPECT_EQ(root.topPanelOrder(), UIRoot::TOP_PANEL_INDEX);
}

TEST_F(UIRootTest, ParkingPositionsMoveUpAndOnlyTheLastComesBack) {
    EXPECT_EQ(root.RequireNextFreePos(), (Hostrun::Vec3{5000, 6000, 0}));
    EXPECT_EQ(root.RequireNextFreePos(), (Hostrun::Vec3{5000, 7000, 0}));
    root.ReleaseFreePos({5000, 7000, 0});
    EXPECT_EQ(root.nextFreePos().y, 6000) << "the second shown again";

    // A second root has its own cursor, which starts at y 5000 again.
    UIRoot& other = *Scenit::Create("Other")->AddBehaviour<UIRoot>();
    const Hostrun::Vec3 first = other.RequireNextFreePos();
    other.RequireNextFreePos();
    // The cursor is at 7000 and first has y 6000, so nothing moves and the next request gives
    // 8000.
    other.ReleaseFreePos(first);
    EXPECT_EQ(other.nextFreePos().y, 7000) << "the first shown again: not the last given out";
    EXPECT_EQ(other.RequireNextFreePos().y, 8000);
}

TEST_F(UIRootTest, SwitchesReachInactiveScenitsAndPooledItemsChangeLayer) {
    Scenit* top = Scenit::Create("Top");
    Scenit* hidden = Scenit::Create("Hidden", top);
    hidden->SetActive(false);
    // The canvas and raycaster sit below an inactive scenit, so the checks fail if a switch skips
    // inactive branches.
    Scenit* deep = Scenit::Create("Deep", hidden);
    auto* canvas = deep->AddBehaviour<Hostrun::Canvas>();
    auto* caster = deep->AddBehaviour<Hostrun::GraphicRaycaster>();
    UITools::SetScenitLayer(top, LayerDefine::LAYER_HIDE_UI);
    UITools::SetCanvasState(top, false);
    UITools::SetGraphicRaycasterState(top, false);
    for (Scenit* s : {top, hidden, deep}) EXPECT_EQ(s->layer(), 10);
    EXPECT_FALSE(canvas->enabled());
    EXPECT_FALSE(caster->enabled());

    Scenit* item = Scenit::Create("Toast");
    // The child shows that a layer change covers the whole item and not just its top scenit.
    Scenit::Create("Label", item);
    ScenitPool pool;
    pool.InitPool("Toasts", nullptr, item, 2, 1, &UIPoolStrategy::S());
    EXPECT_EQ(pool.root()->layer(), LayerDefine::LAYER_HIDE_UI);
    Scenit* taken = pool.Allocate();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->layer(), LayerDefine::LAYER_UI);
    EXPECT_EQ(taken->child(0)->layer(), LayerDefine::LAYER_UI);
    pool.Recycle(taken);
    // The recycled item is still read here, which relies on the pool keeping it in its cache
    // rather than destroying it.
    EXPECT_EQ(taken->layer(), LayerDefine::LAYER_HIDE_UI);
    EXPECT_EQ(taken->child(0)->layer(), LayerDefine::LAYER_HIDE_UI);
}

}  // namespace
