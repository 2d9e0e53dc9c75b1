// Rectangles against their parents: corners through a stretched, turned and
// scaled parent, offsets and anchored positions, and what a parent's change
// does to the rectangles below it.
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "platform/scene/World.h"

using namespace Hostrun;

namespace {

class RectTransformTest : public ::testing::Test {
protected:
    World world;
    // A root 200 x 100 at (100, 50), stretched twice along x and turned a
    // quarter about z: a point (x, y) of its own lands at (100 - y, 50 + 2x).
    RectTransform* MakeParent() {
        Scenit* p = Scenit::Create("parent");
        p->SetLocalPosition({100, 50, 0});
        p->SetLocalEulerAngles({0, 0, 90});
        p->SetLocalScale({2, 1, 1});
        RectTransform* r = p->AddBehaviour<RectTransform>();
        r->SetSizeDelta({200, 100});
        return r;
    }
    // Stretched over the parent, 10 in from the left, 20 from the bottom, 30
    // from the right and 40 from the top.
    RectTransform* MakeStretchedChild(RectTransform* parent) {
        RectTransform* c = Scenit::Create("child", parent->scenit())->AddBehaviour<RectTransform>();
        c->SetAnchors({0, 0}, {1, 1});
        c->SetOffsetMin({10, 20});
        c->SetOffsetMax({-30, -40});
        return c;
    }
};

void ExpectCorners(const std::array<Vec3, 4>& got, const std::array<Vec3, 4>& want) {
    const char* names[] = {"lower left", "upper left", "upper right", "lower right"};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(ApproxEqual(got[i], want[i], 1e-3f))
            << names[i] << ": " << got[i].x << "," << got[i].y << "," << got[i].z << " instead of " << want[i].x
            << "," << want[i].y << "," << want[i].z;
}

TEST_F(RectTransformTest, WorldCornersUnderAStretchedTurnedAndScaledParent) {
    RectTransform* child = MakeStretchedChild(MakeParent());
    // In the parent's space the child spans x -90..70 and y -30..10.
    EXPECT_EQ(child->rect(), (Rect{-80, -20, 160, 40}));
    ExpectCorners(child->WorldCorners(), {Vec3{130, -130, 0}, {90, -130, 0}, {90, 190, 0}, {130, 190, 0}});

    // A grandchild in the child's upper-right corner, scaled by half.
    RectTransform* g = Scenit::Create("grandchild", child->scenit())->AddBehaviour<RectTransform>();
    g->SetAnchors({1, 1}, {1, 1});
    g->SetPivot({1, 1});
    g->SetSizeDelta({20, 10});
    g->scenit()->SetLocalScale({0.5f, 0.5f, 1});
    // Its corners in the parent's space: x 60..70, y 5..10.
    ExpectCorners(g->WorldCorners(), {Vec3{95, 170, 0}, {90, 170, 0}, {90, 190, 0}, {95, 190, 0}});
}

TEST_F(RectTransformTest, RectanglesBelowKeepTheirOffsetsWhenTheParentChanges) {
    RectTransform* parent = MakeParent();
    RectTransform* child = MakeStretchedChild(parent);
    RectTransform* pinned = Scenit::Create("pinned", parent->scenit())->AddBehaviour<RectTransform>();
    pinned->SetAnchors({1, 0}, {1, 0});
    pinned->SetAnchoredPosition({-5, 5});

    parent->SetSizeDelta({300, 100});
    EXPECT_TRUE(ApproxEqual(child->offsetMin(), {10, 20}));
    EXPECT_TRUE(ApproxEqual(child->offsetMax(), {-30, -40}));
    EXPECT_EQ(child->rect().size(), (Vec2{260, 40}));
    EXPECT_TRUE(ApproxEqual(pinned->anchoredPosition(), {-5, 5}));
    EXPECT_TRUE(ApproxEqual(pinned->scenit()->localPosition(), {145, -45, 0}));

    // A new pivot moves the parent's rectangle about its scenit; what is
    // below follows the rectangle.
    parent->SetPivot({0, 0});
    EXPECT_TRUE(ApproxEqual(pinned->scenit()->localPosition(), {295, 5, 0}));
    EXPECT_TRUE(ApproxEqual(child->offsetMin(), {10, 20}));
}

TEST_F(RectTransformTest, AnchoredPositionSizeDeltaAndOffsetsRoundTrip) {
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
        Vec2 offsetMin, offsetMax;  // what they give
    };
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, {-40, -5}, {60, 45}},
        {"pivot at the lower left", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 20}, {100, 50}, {10, 20}, {110, 70}},
        {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {10, 5}, {-10, -5}},
        {"stretched across, pivot top right", {0, 1}, {1, 1}, {1, 1}, {-4, -6}, {-8, 30}, {4, -36}, {-4, -6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scenit* p = Scenit::Create("p");
        p->AddBehaviour<RectTransform>()->SetSizeDelta({400, 200});
        RectTransform* r = Scenit::Create("r", p)->AddBehaviour<RectTransform>();
        r->SetAnchors(c.anchorMin, c.anchorMax);
        r->SetPivot(c.pivot);
        r->SetSizeDelta(c.sizeDelta);
        r->SetAnchoredPosition(c.anchored);
        EXPECT_TRUE(ApproxEqual(r->offsetMin(), c.offsetMin));
        EXPECT_TRUE(ApproxEqual(r->offsetMax(), c.offsetMax));

        // The offsets set on a fresh rectangle give back the position and size.
        RectTransform* o = Scenit::Create("o", p)->AddBehaviour<RectTransform>();
        o->SetAnchors(c.anchorMin, c.anchorMax);
        o->SetPivot(c.pivot);
        o->SetOffsetMin(c.offsetMin);
        o->SetOffsetMax(c.offsetMax);
        EXPECT_TRUE(ApproxEqual(o->anchoredPosition(), c.anchored));
        EXPECT_TRUE(ApproxEqual(o->sizeDelta(), c.sizeDelta));
        EXPECT_EQ(o->rect(), r->rect());
    }
}

TEST_F(RectTransformTest, SetSizeWithCurrentAnchorsCountsTheAnchorSpan) {
    RectTransform* parent = MakeParent();
    RectTransform* child = MakeStretchedChild(parent);
    child->SetSizeWithCurrentAnchors(RectAxis::Horizontal, 50);
    EXPECT_EQ(child->rect().width, 50);
    EXPECT_EQ(child->sizeDelta().x, -150);
    child->SetSizeWithCurrentAnchors(RectAxis::Vertical, 10);
    EXPECT_EQ(child->rect().height, 10);
}

TEST_F(RectTransformTest, MovingTheScenitMovesTheRectangle) {
    RectTransform* r = MakeParent();
    RectTransform* c = Scenit::Create("c", r->scenit())->AddBehaviour<RectTransform>();
    c->scenit()->SetLocalPosition({7, 8, 3});
    EXPECT_EQ(c->anchoredPosition(), (Vec2{7, 8}));
    c->SetAnchoredPosition({1, 2});
    EXPECT_EQ(c->scenit()->localPosition(), (Vec3{1, 2, 3})) << "z stays";
}


// A rectangle measured under one parent and then moved under another, as a
// panel built under a hidden holder and opened on the screen: it and the
// rectangles below it measure against the new parent, and those below keep
// their anchored positions.
TEST_F(RectTransformTest, MovedUnderAnotherParentRectanglesMeasureAgainstIt) {
    enum class Move { KeepLocalThenPlace, KeepWorld, KeepLocal };
    struct Case {
        const char* what;
        Move move;
    };
    const Case cases[] = {
        {"local placement kept, then placed again", Move::KeepLocalThenPlace},
        {"world placement kept", Move::KeepWorld},
        {"local placement kept", Move::KeepLocal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The holder is a stretched rectangle under a parent without one:
        // 0 x 0, and switched off.
        Scenit* holder = Scenit::Create("holder");
        holder->SetActive(false);
        RectTransform* hold = Scenit::Create("hold", holder)->AddBehaviour<RectTransform>();
        hold->SetAnchors({0, 0}, {1, 1});
        hold->SetSizeDelta({0, 0});
        RectTransform* screen = Scenit::Create("screen")->AddBehaviour<RectTransform>();
        screen->SetSizeDelta({1080, 1920});

        RectTransform* panel = Scenit::Create("panel", hold->scenit())->AddBehaviour<RectTransform>();
        panel->SetAnchors({0, 0}, {1, 1});
        panel->SetSizeDelta({0, 0});
        RectTransform* body = MakeStretchedChild(panel);
        RectTransform* bar = Scenit::Create("bar", panel->scenit())->AddBehaviour<RectTransform>();
        bar->SetAnchors({0.5f, 1}, {0.5f, 1});
        bar->SetPivot({0.5f, 1});
        bar->SetSizeDelta({100, 80});
        bar->SetAnchoredPosition({0, -10});
        ASSERT_EQ(panel->rect().size(), (Vec2{0, 0}));
        ASSERT_EQ(body->rect().size(), (Vec2{-40, -60}));

        panel->scenit()->SetParent(screen->scenit(), c.move == Move::KeepWorld);
        if (c.move == Move::KeepLocalThenPlace) panel->SetAnchoredPosition({0, 0});

        EXPECT_EQ(panel->rect().size(), (Vec2{1080, 1920}));
        EXPECT_EQ(body->rect().size(), (Vec2{1040, 1860}));
        EXPECT_TRUE(ApproxEqual(body->offsetMin(), {10, 20}));
        EXPECT_TRUE(ApproxEqual(bar->anchoredPosition(), {0, -10}));
        EXPECT_TRUE(ApproxEqual(bar->scenit()->localPosition(), {0, 950, 0})) << "still 10 below the top";
        Scenit::DestroyImmediate(holder);
        Scenit::DestroyImmediate(screen->scenit());
    }
}

TEST_F(RectTransformTest, MovedAwayAndBackARectangleSeesWhatChangedMeanwhile) {
    RectTransform* a = Scenit::Create("a")->AddBehaviour<RectTransform>();
    RectTransform* b = Scenit::Create("b")->AddBehaviour<RectTransform>();
    RectTransform* r = Scenit::Create("r", a->scenit())->AddBehaviour<RectTransform>();
    r->SetAnchors({0, 0}, {1, 1});
    r->SetSizeDelta({0, 0});
    ASSERT_EQ(r->rect().size(), (Vec2{100, 100}));
    r->scenit()->SetParent(b->scenit(), false);
    a->SetSizeDelta({300, 200});
    r->scenit()->SetParent(a->scenit(), false);
    EXPECT_EQ(r->rect().size(), (Vec2{300, 200}));
}


// A copy made under a parent of another size places what is below it as the
// original does: by anchors, not by the original's coordinates.
TEST_F(RectTransformTest, ACopyUnderAnotherParentKeepsTheAnchoredPositions) {
    RectTransform* small = Scenit::Create("small")->AddBehaviour<RectTransform>();
    RectTransform* big = Scenit::Create("big")->AddBehaviour<RectTransform>();
    big->SetSizeDelta({1080, 1920});
    RectTransform* panel = Scenit::Create("panel", small->scenit())->AddBehaviour<RectTransform>();
    panel->SetAnchors({0, 0}, {1, 1});
    panel->SetSizeDelta({0, 0});
    RectTransform* bar = Scenit::Create("bar", panel->scenit())->AddBehaviour<RectTransform>();
    bar->SetAnchors({0.5f, 1}, {0.5f, 1});
    bar->SetAnchoredPosition({5, -10});
    bar->scenit()->SetLocalPosition(bar->scenit()->localPosition() + Vec3{0, 0, 3});

    Scenit* copy = Scenit::Instantiate(*panel->scenit(), big->scenit());
    EXPECT_EQ(RectTransform::Of(copy)->rect().size(), (Vec2{1080, 1920}));
    RectTransform* copyBar = RectTransform::Of(copy->FindChild("bar"));
    EXPECT_TRUE(ApproxEqual(copyBar->anchoredPosition(), {5, -10}));
    EXPECT_TRUE(ApproxEqual(copyBar->scenit()->localPosition(), {5, 950, 3}));
    EXPECT_TRUE(ApproxEqual(bar->anchoredPosition(), {5, -10})) << "the original is left alone";
}

}  // namespace
