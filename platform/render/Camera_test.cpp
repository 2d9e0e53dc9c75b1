// Cameras: round trips between world, viewport and screen points for both
// projections, and screen points into rectangles.
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/device/Screen.h"
#include "platform/scene/World.h"
#include "platform/ui/RectTransform.h"

using namespace Hostrun;

namespace {

class CameraTest : public ::testing::Test {
protected:
    World world;
    Camera* MakeCamera(bool orthographic, Vec3 position, Vec3 euler) {
        Scenit* s = Scenit::Create("camera");
        s->SetLocalPosition(position);
        s->SetLocalEulerAngles(euler);
        Camera* c = s->AddBehaviour<Camera>();
        c->orthographic = orthographic;
        return c;
    }
};

TEST_F(CameraTest, TheScreenIsPortraitUnlessSet) {
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 1920);
    Camera* c = MakeCamera(true, {}, {});
    EXPECT_FLOAT_EQ(c->aspect(), 1080.f / 1920.f);
    Screen::SetSize(800, 400);
    EXPECT_FLOAT_EQ(c->aspect(), 2.f);
    c->SetAspect(1);
    EXPECT_FLOAT_EQ(c->aspect(), 1.f);
    c->ResetAspect();
    EXPECT_FLOAT_EQ(c->aspect(), 2.f);
}

TEST_F(CameraTest, WorldToViewportAndBackForBothProjections) {
    const Vec3 points[] = {{0, 0, 0}, {3, -2, 5}, {-1.5f, 4, 12}, {10, 10, 40}};
    for (bool ortho : {true, false}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        Camera* c = MakeCamera(ortho, {1, 2, -10}, {10, 30, 5});
        c->orthographicSize = 6;
        c->fieldOfView = 50;
        for (Vec3 p : points) {
            Vec3 v = c->WorldToViewportPoint(p);
            EXPECT_TRUE(ApproxEqual(c->ViewportToWorldPoint(v), p, 1e-3f)) << p.x << "," << p.y << "," << p.z;
            Vec3 s = c->WorldToScreenPoint(p);
            EXPECT_TRUE(ApproxEqual(c->ScreenToWorldPoint(s), p, 1e-3f));
        }
        // Straight ahead is the middle of the view, at its distance.
        Vec3 ahead = c->scenit()->position() + c->scenit()->rotation() * Vec3{0, 0, 7};
        EXPECT_TRUE(ApproxEqual(c->WorldToViewportPoint(ahead), {0.5f, 0.5f, 7}));
        Scenit::DestroyImmediate(c->scenit());
    }
}

TEST_F(CameraTest, ViewportEdgesByHand) {
    Camera* ortho = MakeCamera(true, {0, 0, 0}, {});
    ortho->orthographicSize = 5;
    // Half the height is 5 units; half the width 5 x 1080 / 1920.
    EXPECT_TRUE(ApproxEqual(ortho->WorldToViewportPoint({5 * 0.5625f, 5, 3}), {1, 1, 3}));
    EXPECT_TRUE(ApproxEqual(ortho->ViewportToScreenPoint({0.25f, 0.75f, 0}), {270, 1440, 0}));

    Camera* persp = MakeCamera(false, {0, 0, 0}, {});
    persp->fieldOfView = 60;
    float top = 10 * std::tan(30.f * 3.14159265f / 180);
    EXPECT_TRUE(ApproxEqual(persp->WorldToViewportPoint({0, top, 10}), {0.5f, 1, 10}));
    // Half a viewport away the camera sees twice as far to each side.
    EXPECT_TRUE(ApproxEqual(persp->WorldToViewportPoint({0, top, 20}), {0.5f, 0.75f, 20}));
}

TEST_F(CameraTest, ScreenPointToLocalPointInRectangle) {
    Camera* c = MakeCamera(false, {0, 0, 0}, {});
    Scenit* s = Scenit::Create("rect");
    s->SetLocalPosition({1, 0, 10});
    s->SetLocalScale({0.01f, 0.01f, 0.01f});
    RectTransform* r = s->AddBehaviour<RectTransform>();
    r->SetSizeDelta({400, 400});

    // The screen point over the world point (2, 1, 10) lands on the local
    // point (100, 100) of a rectangle scaled a hundredfold down.
    Vec3 screen = c->WorldToScreenPoint({2, 1, 10});
    Vec2 local;
    ASSERT_TRUE(RectUtility::ScreenPointToLocalPointInRectangle(*r, {screen.x, screen.y}, c, local));
    EXPECT_TRUE(ApproxEqual(local, {100, 100}, 1e-2f));
    EXPECT_TRUE(RectUtility::RectangleContainsScreenPoint(*r, {screen.x, screen.y}, c));

    struct Miss {
        const char* name;
        Vec3 position, euler;
    };
    const Miss misses[] = {
        {"behind the camera", {0, 0, -10}, {0, 0, 0}},
        {"edge on to the ray", {0, 0, 10}, {0, 90, 0}},
    };
    for (const Miss& m : misses) {
        SCOPED_TRACE(m.name);
        s->SetLocalPosition(m.position);
        s->SetLocalEulerAngles(m.euler);
        // The middle of the screen looks straight down the camera's axis.
        EXPECT_FALSE(RectUtility::ScreenPointToLocalPointInRectangle(*r, {540, 960}, c, local));
        EXPECT_FALSE(RectUtility::RectangleContainsScreenPoint(*r, {540, 960}, c));
    }

    // Over the screen (no camera) world x and y are pixels.
    s->SetLocalPosition({540, 960, 0});
    s->SetLocalEulerAngles({});
    s->SetLocalScale({1, 1, 1});
    ASSERT_TRUE(RectUtility::ScreenPointToLocalPointInRectangle(*r, {600, 900}, nullptr, local));
    EXPECT_TRUE(ApproxEqual(local, {60, -60}));
}

TEST_F(CameraTest, MainCameraIsTheEnabledOneTaggedSo) {
    Camera* plain = MakeCamera(true, {}, {});
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* tagged = MakeCamera(true, {}, {});
    tagged->scenit()->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), tagged);
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::all(), std::vector<Camera*>{plain});
}

}  // namespace
