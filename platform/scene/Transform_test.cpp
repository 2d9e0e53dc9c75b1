// Placement through chains with rotation and non-uniform scale, and Euler
// angles near the gimbal pole.
#include <gtest/gtest.h>

#include "platform/scene/World.h"

using namespace Hostrun;

namespace {

// Each test gets a fresh world and the same two-level chain. The fixture's world has to end with
// its test, since the World constructor throws while another one exists.
class TransformTest : public ::testing::Test {
protected:
    World world;
    // A grandparent stretched along x and a parent turned a quarter about z
    // under it: the parent's own y axis is the stretched one.
    void SetUp() override {
        stretch = Scenit::Create("stretch");
        stretch->SetLocalScale({2, 1, 1});
        stretch->SetLocalPosition({5, 0, 0});
        turned = Scenit::Create("turned", stretch);
        turned->SetLocalEulerAngles({0, 0, 90});
        turned->SetLocalPosition({1, 2, 3});
    }
    // Compares index by index, so these points must stay the same, in the same order, as those in
    // Images.
    static void ExpectSameImages(const Scenit& s, const std::vector<Vec3>& before) {
        const Vec3 points[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 2, 3}};
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_TRUE(ApproxEqual(s.TransformPoint(points[i]), before[i], 1e-3f))
                << "point " << i << ": " << s.TransformPoint(points[i]).x << "," << s.TransformPoint(points[i]).y
                << "," << s.TransformPoint(points[i]).z << " instead of " << before[i].x << "," << before[i].y
                << "," << before[i].z;
    }
    // The origin and the three unit points fix an affine map completely; the fifth point is a
    // cross-check on their combination.
    static std::vector<Vec3> Images(const Scenit& s) {
        return {s.TransformPoint({0, 0, 0}), s.TransformPoint({1, 0, 0}), s.TransformPoint({0, 1, 0}),
                s.TransformPoint({0, 0, 1}), s.TransformPoint({1, 2, 3})};
    }
    Scenit* stretch = nullptr;
    Scenit* turned = nullptr;
};

TEST_F(TransformTest, LossyScaleIsAlongTheScenitsOwnAxes) {
    // The quarter turn lays the scenit's own y axis along the grandparent's x, so the stretch of 2
    // shows up in y and not in x.
    EXPECT_TRUE(ApproxEqual(turned->lossyScale(), {1, 2, 1}));
    Scenit* mirrored = Scenit::Create("m", stretch);
    mirrored->SetLocalScale({-1, 3, 1});
    // There is no rotation between the two, so the scales multiply per axis and the sign survives:
    // -1 * 2 = -2, 3 * 1 = 3.
    EXPECT_TRUE(ApproxEqual(mirrored->lossyScale(), {-2, 3, 1}));
}

TEST_F(TransformTest, ReparentingKeepsWorldPlacementThroughRotationAndStretch) {
    struct Case {
        const char* name;
        Vec3 euler, scale;
    };
    // The parent stretches its own y axis by 2. The second case turns about that axis and the
    // third swaps y and z, so the result has no shear and a root can hold it with position,
    // rotation and scale alone.
    const Case cases[] = {
        {"plain", {0, 0, 0}, {1, 1, 1}},
        {"turned about its own stretched axis", {0, 30, 0}, {1, 3, 1}},
        {"a quarter about x", {90, 0, 0}, {2, 1, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scenit* child = Scenit::Create("child", turned);
        child->SetLocalEulerAngles(c.euler);
        child->SetLocalScale(c.scale);
        child->SetLocalPosition({1, 1, 0});
        std::vector<Vec3> before = Images(*child);

        child->SetParent(nullptr);
        ExpectSameImages(*child, before);
        child->SetParent(turned);
        ExpectSameImages(*child, before);
        // Equal images alone would not show that the local scale itself came back after the round
        // trip.
        EXPECT_TRUE(ApproxEqual(child->localScale(), c.scale, 1e-3f));

        Vec3 world{7, -2, 4};
        child->SetPosition(world);
        EXPECT_TRUE(ApproxEqual(child->position(), world, 1e-3f));
        EXPECT_TRUE(ApproxEqual(turned->InverseTransformPoint(turned->TransformPoint({1, 2, 3})), {1, 2, 3}, 1e-3f));
        Scenit::DestroyImmediate(child);
    }
}

TEST(EulerTest, RoundTripsNearTheGimbalPole) {
    // At x = 90 or -90 the other two angles turn about the same axis, so different triples can
    // mean one rotation. That is why the test compares a rotated vector and not the angles. 270.3
    // is the same turn as -89.7.
    const Vec3 angles[] = {{89.5f, 30, 40},  {89.9f, 10, 20}, {89.99f, 0, 45}, {90, 30, 40},
                           {-89.5f, 10, 20}, {270.3f, 5, 5}, {-90, 200, 10}};
    const Vec3 v{1, 2, 3};
    for (Vec3 e : angles) {
        Vec3 back = Quat::Euler(e).ToEuler();
        EXPECT_TRUE(ApproxEqual(Quat::Euler(back).Rotate(v), Quat::Euler(e).Rotate(v), 1e-3f))
            << e.x << "," << e.y << "," << e.z << " came back as " << back.x << "," << back.y << "," << back.z;
    }
}

}  // namespace
