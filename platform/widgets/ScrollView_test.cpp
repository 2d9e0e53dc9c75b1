// The scroll view: normalized position and content position agree both ways,
// elastic content springs back, inertia slows down, scrollbars follow.
#include "platform/widgets/ScrollView.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/testing/UiTestSupport.h"

using namespace Hostrun;
using Hostrun::Testing::UiWorld;

namespace {

class ScrollViewTest : public ::testing::Test {
protected:
    // A 400 x 400 view in the middle of the screen over content 800 wide and
    // 1200 high, hanging from the view's top left.
    void SetUp() override {
        ui.AddRouter();
        Canvas* canvas = ui.AddCanvas("canvas");
        RectTransform* view = UiWorld::AddRect("view", canvas->scenit(), {400, 400});
        view->scenit()->AddBehaviour<Image>();
        content = UiWorld::AddRect("content", view->scenit(), {800, 1200});
        content->SetAnchors({0, 1}, {0, 1});
        content->SetPivot({0, 1});
        content->SetAnchoredPosition({0, 0});
        scroll = view->scenit()->AddBehaviour<ScrollView>();
        scroll->SetContent(content);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) ui.Frame();
    }

    UiWorld ui;
    RectTransform* content = nullptr;
    ScrollView* scroll = nullptr;
};

TEST_F(ScrollViewTest, NormalizedPositionAndContentPositionAgreeBothWays) {
    // At the top left: 0 across, 1 up.
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
    struct Case {
        Vec2 normalized;
        Vec2 anchored;  // 400 hidden across, 800 up
    };
    const Case cases[] = {{{0, 1}, {0, 0}}, {{1, 0}, {-400, 800}}, {{0.25f, 0.5f}, {-100, 400}}, {{0.5f, 0.75f}, {-200, 200}}};
    for (const Case& c : cases) {
        scroll->SetNormalizedPosition(c.normalized);
        EXPECT_TRUE(ApproxEqual(content->anchoredPosition(), c.anchored, 1e-3f))
            << content->anchoredPosition().x << "," << content->anchoredPosition().y;
        // And the other way.
        scroll->SetNormalizedPosition(Vec2{0.9f, 0.1f});
        content->SetAnchoredPosition(c.anchored);
        EXPECT_TRUE(ApproxEqual(scroll->normalizedPosition(), c.normalized, 1e-4f));
    }
    std::vector<Vec2> told;
    scroll->onValueChanged.Add([&](Vec2 v) { told.push_back(v); });
    content->SetAnchoredPosition({-400, 0});
    ui.Frame();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(ApproxEqual(told[0], {1, 1}));
    ui.Frame();
    EXPECT_EQ(told.size(), 1u) << "no change, no event";
}

TEST_F(ScrollViewTest, ElasticContentPulledPastItsEdgeSpringsBack) {
    auto& in = ui.world.input();
    in.MouseDown({540, 960});
    ui.Frame();
    // The drag starts where it crossed the threshold.
    in.MouseMove({540, 940});
    ui.Frame();
    EXPECT_TRUE(scroll->dragging());
    EXPECT_EQ(content->anchoredPosition().y, 0);
    // Pulled 200 down at the top: the resistance leaves 400 (1 - 1 / (200 x 0.55 / 400 + 1)).
    in.MouseMove({540, 740});
    ui.Frame();
    const float shown = 400 * (1 - 1 / (200 * 0.55f / 400 + 1));
    EXPECT_NEAR(content->anchoredPosition().y, -shown, 1e-2f);
    EXPECT_NEAR(ScrollView::RubberDelta(200, 400), shown, 1e-3f);
    in.MouseUp({540, 740});
    Frames(15);
    EXPECT_LT(std::fabs(content->anchoredPosition().y), shown / 2) << "well on its way back after a quarter second";
    Frames(45);
    EXPECT_NEAR(content->anchoredPosition().y, 0, 0.5f);
    EXPECT_EQ(scroll->velocity(), (Vec2{0, 0}));
}

TEST_F(ScrollViewTest, ClampedContentNeverPassesItsEdges) {
    scroll->movementType = ScrollView::MovementType::Clamped;
    auto& in = ui.world.input();
    in.MouseDown({540, 960});
    ui.Frame();
    in.MouseMove({540, 940});
    ui.Frame();
    in.MouseMove({540, 740});
    ui.Frame();
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0);
    in.MouseUp();
    // The wheel cannot push it past the bottom either.
    in.MouseMove({540, 960});
    in.Scroll({0, -5000});
    ui.Frame();
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 800);
}

TEST_F(ScrollViewTest, InertiaKeepsTheShareOfSpeedPerSecond) {
    scroll->SetNormalizedPosition(Vec2{0.5f, 0.5f});
    scroll->horizontal = false;
    scroll->SetVelocity({0, 500});
    Frames(60);
    EXPECT_NEAR(scroll->velocity().y, 500 * 0.135f, 0.5f);
    // It travelled the speed summed over the frames: a little under its
    // integral, 216.
    EXPECT_NEAR(content->anchoredPosition().y, 400 + 500 * (1 - 0.135f) / std::log(1 / 0.135f), 5);
    Frames(300);
    EXPECT_EQ(scroll->velocity().y, 0) << "stops once below 1";
}

TEST_F(ScrollViewTest, ScrollbarsFollowAndMoveTheContent) {
    RectTransform* bar = UiWorld::AddRect("bar", scroll->scenit(), {20, 400});
    RectTransform* handle = UiWorld::AddRect("handle", bar->scenit(), {0, 0});
    auto* vbar = bar->scenit()->AddBehaviour<Scrollbar>();
    vbar->direction = SliderDirection::BottomToTop;
    vbar->SetHandleRect(handle);
    scroll->SetVerticalScrollbar(vbar);
    ui.Frame();
    EXPECT_NEAR(vbar->size(), 400.f / 1200, 1e-4f);
    EXPECT_FLOAT_EQ(vbar->value(), 1);
    EXPECT_NEAR(handle->anchorMin().y, 1 - 1.f / 3, 1e-4f);
    vbar->SetValue(0.25f);
    EXPECT_NEAR(content->anchoredPosition().y, 600, 1e-3f);
}

}  // namespace
