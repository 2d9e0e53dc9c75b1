/*
 * Checks curve evaluation against values worked out by hand for simple control points, then the
 * sampling overloads, whose last point must coincide with the end of the curve.
 */
#include "framework/core/math/BezierUtils.h"

#include <gtest/gtest.h>

namespace Ostra {
namespace {

using Hostrun::Vec3;

TEST(BezierUtils, QuadraticPoints) {
    const Vec3 p0{0, 0, 0}, p1{1, 2, 0}, p2{2, 0, 0};
    EXPECT_EQ(BezierUtils::Calculate2OrderPoint(0, p0, p1, p2), p0);
    EXPECT_EQ(BezierUtils::Calculate2OrderPoint(1, p0, p1, p2), p2);
    auto pts = BezierUtils::Get2OrderPoints(p0, p1, p2, 4);
    ASSERT_EQ(pts.size(), 4u);
    const float ts[] = {0.25f, 0.5f, 0.75f, 1.f};
    for (size_t i = 0; i < 4; ++i) {
        float t = ts[i];
        // x runs linearly, y is 4t(1-t) on this curve.
        EXPECT_TRUE(Hostrun::ApproxEqual(pts[i], Vec3{2 * t, 4 * t * (1 - t), 0})) << i;
    }
    // Exact, unlike the tolerant checks above: t is 1 here.
    EXPECT_EQ(pts.back(), p2);
}

TEST(BezierUtils, CubicPoints) {
    const Vec3 p0{0, 0, 0}, p1{0, 1, 0}, p2{1, 1, 0}, p3{1, 0, 3};
    // At t = 0.5 the weights are 1/8, 3/8, 3/8, 1/8, so y = 3/8 + 3/8 = 0.75 and z = 3 * 1/8.
    EXPECT_TRUE(Hostrun::ApproxEqual(BezierUtils::Calculate3OrderPoint(0.5f, p0, p1, p2, p3), Vec3{0.5f, 0.75f, 0.375f}));
    Vec3 out[2];
    BezierUtils::Get3OrderPoints(p0, p1, p2, p3, out);
    EXPECT_TRUE(Hostrun::ApproxEqual(out[0], Vec3{0.5f, 0.75f, 0.375f}));
    EXPECT_EQ(out[1], p3);
    EXPECT_TRUE(BezierUtils::Get3OrderPoints(p0, p1, p2, p3, 0).empty());
}

}  // namespace
}  // namespace Ostra
