/*
 * Measures 2D directions with atan2, in degrees counter-clockwise from +x, and sorts such an angle
 * into sectors; plain up and down are not among the results.
 */
#include "framework/core/math/MathHelper.h"

#include <cmath>

namespace Ostra {

namespace {
constexpr float kRad2Deg = 57.29578f;
}

float MathHelper::AngleOfVector(Hostrun::Vec2 v) { return std::atan2(v.y, v.x) * kRad2Deg; }

float MathHelper::AngleFrom2Position(Hostrun::Vec2 from, Hostrun::Vec2 to) {
    return std::atan2(to.y - from.y, to.x - from.x) * kRad2Deg;
}

eMovingDir MathHelper::Angle2AnimDir(float angle) {
    // The left sector straddles 180, hence two returns; NaN fails each comparison and reaches the
    // last.
    if (angle >= -45) {
        if (angle <= 30) return eMovingDir::kRight;
        if (angle <= 90) return eMovingDir::kUp_Right;
        if (angle <= 150) return eMovingDir::kUp_Left;
        return eMovingDir::kLeft;
    }
    if (angle >= -90) return eMovingDir::kDown_Right;
    if (angle >= -135) return eMovingDir::kDown_Left;
    return eMovingDir::kLeft;
}

}  // namespace Ostra
