/*
 * Pins the sign and zero direction of the angle functions, and the sector that owns each bound of
 * the direction lookup.
 */
#include "framework/core/math/MathHelper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Ostra {
namespace {

TEST(MathHelper, Angles) {
    EXPECT_FLOAT_EQ(MathHelper::AngleOfVector({0, 1}), 90.f);
    // A positive zero y puts the result at +180, not -180.
    EXPECT_FLOAT_EQ(MathHelper::AngleOfVector({-1, 0}), 180.f);
    // The difference is (1, -1), pointing right and down.
    EXPECT_FLOAT_EQ(MathHelper::AngleFrom2Position({1, 1}, {2, 0}), -45.f);
}

TEST(MathHelper, AnimDirectionBounds) {
    // Bounds are paired with a value just outside them, such as 30 with 30.5, so a changed
    // comparison shows up.
    const std::pair<float, eMovingDir> cases[] = {
        {30, eMovingDir::kRight},       {-45, eMovingDir::kRight},      {0, eMovingDir::kRight},
        {30.5f, eMovingDir::kUp_Right}, {90, eMovingDir::kUp_Right},    {90.5f, eMovingDir::kUp_Left},
        {150, eMovingDir::kUp_Left},    {151, eMovingDir::kLeft},       {180, eMovingDir::kLeft},
        {-46, eMovingDir::kDown_Right}, {-90, eMovingDir::kDown_Right}, {-91, eMovingDir::kDown_Left},
        {-135, eMovingDir::kDown_Left}, {-136, eMovingDir::kLeft},
        {std::numeric_limits<float>::quiet_NaN(), eMovingDir::kLeft},
    };
    for (auto [angle, want] : cases) EXPECT_EQ(MathHelper::Angle2AnimDir(angle), want) << angle;
}

}  // namespace
}  // namespace Ostra
