/*
 * Steps a small world with two orthographic cameras and checks where elements end up, when they
 * are written and what is logged. The fixture prepares one element that follows a soldier but
 * leaves it unbound, so a test can change offsets or positions first and then call Bind. Several
 * tests displace the element by hand between frames: if it stays displaced, no write took place.
 * The last two tests cover the world root lookup and the transform follower.
 */
#include "framework/ui/world/WorldUI.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/device/Screen.h"
#include "platform/log/EngineLog.h"
#include "platform/scene/Scenit.h"
#include "framework/ui/testing/UiKitTestSupport.h"
#include "framework/ui/world/FollowTarget.h"
#include "framework/ui/world/WorldMgr.h"

namespace Ostra {
namespace {

using Hostrun::ApproxEqual;
using Hostrun::Camera;
using Hostrun::Scenit;
using Hostrun::Vec3;

// A square screen; the main camera sees x and y from -5 to 5 (viewport x is
// 0.5 + x / 10); the UI camera, at x 1000, sees 200 units across, so a
// viewport point v lands at (1000 + (v.x - 0.5) * 200, (v.y - 0.5) * 200). The
// element sits under a panel that stands off the z = 0 plane.
class WorldUITest : public Testing::UiKitWorld {
protected:
    void SetUp() override {
        Hostrun::Screen::SetSize(1000, 1000);
        Scenit* m = Scenit::Create("Main Camera");
        m->SetTag("MainCamera");
        main = m->AddBehaviour<Camera>();
        main->orthographic = true;
        main->orthographicSize = 5;
        Scenit* u = Scenit::Create("UICamera");
        u->SetPosition({1000, 0, 0});
        Camera* ui = u->AddBehaviour<Camera>();
        ui->orthographic = true;
        ui->orthographicSize = 100;
        UIRootSeam::Install([ui] { return UIRootRefs{ui, nullptr}; });
        Scenit* panel = Scenit::Create("WorldPanel");
        // Placement sets the element's local z to 0 when there is no UI offset, so its world z is
        // the panel's 30, the z that Projected returns.
        panel->SetPosition({1000, 0, 30});
        bar = Scenit::Create("Bar", panel);
        soldier = Scenit::Create("Soldier");
        soldier->SetPosition({0, 0, 10});
        element = bar->AddBehaviour<WorldUIBindTransform>();
    }
    void Bind() {
        // Only stored at this point, as there is no target UI yet; the next call builds the
        // binding from it.
        element->followTransform(soldier);
        element->targetUI(bar);
    }
    void Frame() { world.Step(1.0 / 60); }
    // The UI point for a world point the main camera sees.
    static Vec3 Projected(Vec3 world) { return {1000 + world.x * 20, world.y * 20, 30}; }
    // A world x whose viewport x is exactly `v`.
    float WorldXAt(float v) const {
        // Inverts viewport x = 0.5 + x / 10, so 1.2 starts near 7. Rounding can miss the exact
        // value, so the loops move x one representable float at a time.
        float x = (v - 0.5f) * 10;
        const float inf = std::numeric_limits<float>::infinity();
        while (main->WorldToViewportPoint({x, 0, 10}).x < v) x = std::nextafter(x, inf);
        while (main->WorldToViewportPoint({x, 0, 10}).x > v) x = std::nextafter(x, -inf);
        return x;
    }

    Camera* main = nullptr;
    Scenit* bar = nullptr;
    Scenit* soldier = nullptr;
    WorldUIBindTransform* element = nullptr;
};

TEST_F(WorldUITest, TheViewMarginIsAFifthOfTheScreenOnEverySideBoundsIncluded) {
    const struct {
        Vec3 viewport;
        bool in;
    } cases[] = {
        {{1.2f, 0.5f, 1}, true},  {{1.21f, 0.5f, 1}, false}, {{-0.2f, 0.5f, 1}, true},
        {{-0.21f, 0.5f, 1}, false}, {{0.5f, 1.2f, 1}, true}, {{0.5f, -0.21f, 1}, false},
        {{0.5f, 0.5f, -40}, true},  // behind the camera: depth is not looked at
    };
    for (const auto& c : cases)
        EXPECT_EQ(WorldUI::InViewMargin(c.viewport), c.in) << c.viewport.x << ", " << c.viewport.y;
}

TEST_F(WorldUITest, APointAtTheMarginIsFollowedAndOneJustBeyondItIsNot) {
    Bind();
    Frame();
    EXPECT_TRUE(ApproxEqual(bar->position(), {1000, 0, 30}));

    const float edge = WorldXAt(1.2f);
    // Must be exact: one float step above 1.2 would already fall outside the margin.
    ASSERT_EQ(main->WorldToViewportPoint({edge, 0, 10}).x, 1.2f);
    soldier->SetPosition({edge, 0, 10});
    Frame();
    EXPECT_TRUE(ApproxEqual(bar->position(), Projected({edge, 0, 0}), 1e-3f));
    EXPECT_FLOAT_EQ(element->zPos(), 10);

    // The y of 3 would lift the element to 60 if it were refreshed, so a wrong refresh shows in y
    // as well as in x.
    soldier->SetPosition({7.1f, 3, 10});  // viewport x 1.21
    Frame();
    EXPECT_TRUE(ApproxEqual(bar->position(), Projected({edge, 0, 0}), 1e-3f)) << "stays where it was last placed";
}

TEST_F(WorldUITest, AStandingTargetIsPlacedOnceAndItsUIOffsetIsAddedOnce) {
    soldier->SetPosition({1, 2, 10});
    // Set before Bind, so the offset reaches the binding when the target UI is set.
    element->uiOffset({0, 20, 5});
    Bind();
    Frame();
    const Vec3 placed = bar->localPosition();
    // World (1, 2) is scaled by 20 to (20, 40) relative to the panel; the offset then adds 20 to y
    // and sets z to 5.
    EXPECT_TRUE(ApproxEqual(placed, {20, 40 + 20, 5})) << placed.x << " " << placed.y << " " << placed.z;
    // An offset added again on these five frames would push y from 60 to 160.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(bar->localPosition(), placed);
    // Nothing is written while the point stands still.
    bar->SetLocalPosition({-1, -1, -1});
    Frame();
    EXPECT_EQ(bar->localPosition(), (Vec3{-1, -1, -1}));
    soldier->SetPosition({2, 2, 10});
    Frame();
    // The moved point brings a full placement, which replaces the displaced position instead of
    // adding to it.
    EXPECT_TRUE(ApproxEqual(bar->localPosition(), {40, 60, 5}));
}

TEST_F(WorldUITest, AChangedOffsetMovesAnElementOnceEvenWithItsPointOffScreen) {
    soldier->SetPosition({15, 0, 10});  // viewport x 2
    Bind();
    Frame();  // placed once: a new binding is dirty
    EXPECT_TRUE(ApproxEqual(bar->position(), Projected({15, 0, 0})));
    // Moved away by hand so that a further write would be noticed.
    bar->SetLocalPosition({});
    Frame();
    EXPECT_EQ(bar->localPosition(), Vec3{});

    // The setter marks both the element and its binding dirty, which lets one refresh through
    // although viewport x is still 2. The element lands at (1300, 20, 30).
    element->worldOffset({0, 1, 0});
    Frame();
    EXPECT_TRUE(ApproxEqual(bar->position(), Projected({15, 1, 0})));
    bar->SetLocalPosition({});
    Frame();
    EXPECT_EQ(bar->localPosition(), Vec3{}) << "once only";
}

TEST_F(WorldUITest, NoBindingIsBuiltUntilThereIsATargetUI) {
    element->followTransform(soldier);
    EXPECT_EQ(element->binding(), nullptr);
    soldier->SetPosition({1, 1, 10});
    // There is no binding yet, so the frame leaves the element at its local origin.
    Frame();
    EXPECT_EQ(bar->localPosition(), Vec3{});
    element->targetUI(bar);
    ASSERT_NE(element->binding(), nullptr);
    EXPECT_EQ(element->binding()->bindMode(), WorldUIBinding::BindMode::Transform);
    Frame();
    EXPECT_TRUE(ApproxEqual(bar->position(), Projected({1, 1, 0})));

    // A fixed point, and a binding without a target UI that does nothing.
    auto* fixed = Scenit::Create("Coin", bar->parent())->AddBehaviour<WorldUIBindPos>();
    fixed->targetUI(fixed->scenit());
    // Rebinds with the new point; x -2 lands at 1000 - 40 = 960.
    fixed->followPosition({-2, 0, 10});
    Frame();
    EXPECT_TRUE(ApproxEqual(fixed->scenit()->position(), Projected({-2, 0, 0})));
    WorldUIBinding empty;
    // The spelled-out Vec3 selects the fixed-point overload. The null element leaves the mode at
    // None, so Update below returns at once.
    empty.Set(nullptr, Vec3{1, 1, 1}, {}, {});
    EXPECT_EQ(empty.bindMode(), WorldUIBinding::BindMode::None);
    empty.Update();
}

TEST_F(WorldUITest, AFollowedTransformDestroyedOrAMissingUICameraIsLoggedAndTheElementStays) {
    Hostrun::Testing::LogCapture exceptions(Hostrun::LogKind::Exception);
    soldier->SetPosition({1, 0, 10});
    Bind();
    Frame();
    const Vec3 placed = bar->position();
    Scenit::DestroyImmediate(soldier);
    Frame();  // no longer in view, not dirty: untouched, nothing logged
    EXPECT_TRUE(exceptions.lines.empty());
    // Sets both flags, so the refresh runs without the view check, finds the followed transform
    // missing and logs it before anything is placed.
    element->SetDirty();
    Frame();
    EXPECT_TRUE(exceptions.Contains("the followed transform is gone"));
    EXPECT_EQ(bar->position(), placed);

    exceptions.lines.clear();
    // From here on the seam hands out a null UI camera.
    UIRootSeam::Install([] { return UIRootRefs{}; });
    auto* coin = bar->AddBehaviour<WorldUIBindPos>();
    // Binding makes the new element dirty, so the next frame attempts a placement. The older
    // element on the same bar is clean again and stays silent.
    coin->targetUI(bar);
    Frame();
    EXPECT_TRUE(exceptions.Contains("uiCamera"));
    EXPECT_EQ(bar->position(), placed);
}

TEST_F(WorldUITest, TheWorldRootIsFoundOnceOrItsAbsenceLogged) {
    Hostrun::Testing::LogCapture errors(Hostrun::LogKind::Error);
    EXPECT_EQ(WorldMgr::S()->worldRoot(), nullptr);
    EXPECT_TRUE(errors.Contains("Failed to Find WorldRoot!"));
    // The root is searched for only at initialisation, so the old singleton has to go before the
    // next S() call can find the root created below.
    Scenit::DestroyImmediate(WorldMgr::S()->scenit());
    auto* root = Scenit::Create("World")->AddBehaviour<WorldRoot>();
    root->worldCamera(main);
    EXPECT_EQ(WorldMgr::S()->worldRoot(), root);
    EXPECT_EQ(WorldMgr::S()->worldRoot()->worldCamera(), main);
}

TEST_F(WorldUITest, AFollowerKeepsItsOffsetOnTheAxesItFollowsAndLooksBackAtItsTarget) {
    auto* follower = Scenit::Create("Camera Rig")->AddBehaviour<FollowTarget>();
    follower->m_Offset = {0, 5, -10};
    follower->m_Axis = {1, 0, 1};  // height stays the offset's
    follower->m_LookAtTarget = true;
    soldier->SetPosition({3, 7, 4});
    // Placed at once, without a frame: x is 3 + 0, y is 7 * 0 + 5 and z is 4 - 10.
    follower->target(soldier);
    EXPECT_TRUE(ApproxEqual(follower->scenit()->position(), {3, 5, -6}));
    // The height changes to 9 but is multiplied by 0, so only the step in x reaches the follower.
    soldier->SetPosition({4, 9, 4});
    Frame();
    EXPECT_TRUE(ApproxEqual(follower->scenit()->position(), {4, 5, -6}));
    // Turning the z axis by the rotation gives the look direction. It is the negated offset (0,
    // -5, 10), whatever the target's height.
    const Vec3 forward = follower->scenit()->rotation() * Vec3{0, 0, 1};
    EXPECT_TRUE(ApproxEqual(forward, Vec3{0, -5, 10}.Normalized()));
}

}  // namespace
}  // namespace Ostra
