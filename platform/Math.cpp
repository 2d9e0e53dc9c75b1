/*
 * Converts between quaternions and Euler degrees and turns vectors. Euler and ToEuler share one
 * order, z first, then x, then y, so a change to one needs the matching change in the other.
 */
#include "Math.h"

#include <numbers>

namespace Hostrun {

namespace {
constexpr float kDeg2Rad = std::numbers::pi_v<float> / 180.f;
constexpr float kRad2Deg = 180.f / std::numbers::pi_v<float>;

float Wrap360(float degrees) {
    // fmod keeps the sign, so -90 becomes 270. Values just under 360 become 0, so rounding noise
    // doesn't show as a full turn.
    float r = std::fmod(degrees, 360.f);
    if (r < 0) r += 360.f;
    if (r >= 360.f - 1e-4f) r = 0;
    return r;
}
}  // namespace

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    // Dividing by the length lets callers pass an axis of any length other than zero.
    float len = axis.Length();
    if (len == 0) return {};
    float half = degrees * kDeg2Rad * 0.5f, s = std::sin(half) / len;
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Quat Quat::Euler(Vec3 d) {
    return AngleAxis(d.y, {0, 1, 0}) * AngleAxis(d.x, {1, 0, 0}) * AngleAxis(d.z, {0, 0, 1});
}

Vec3 Quat::ToEuler() const {
    // Inverse of Euler(): q = Ry * Rx * Rz.
    float sinX = 2.f * (w * x - y * z);
    float ex;
    float ey, ez;
    // Near 90 degrees of x, the y and z turns share an axis and can't be told apart, so the whole
    // turn goes to y. This branch also keeps a value rounded above 1 away from asin.
    if (std::fabs(sinX) >= 0.9999f) {
        ex = std::copysign(90.f, sinX);
        ey = std::atan2(2.f * (x * z - w * y), 1.f - 2.f * (y * y + z * z)) * kRad2Deg * -1.f;
        ez = 0;
    } else {
        ex = std::asin(sinX) * kRad2Deg;
        ey = std::atan2(2.f * (x * z + w * y), 1.f - 2.f * (x * x + y * y)) * kRad2Deg;
        ez = std::atan2(2.f * (x * y + w * z), 1.f - 2.f * (x * x + z * z)) * kRad2Deg;
    }
    return {Wrap360(ex), Wrap360(ey), Wrap360(ez)};
}

// Holds for quaternions of length 1; the cross products avoid building a matrix.
Vec3 Quat::Rotate(Vec3 v) const {
    // v' = v + 2w(u x v) + 2u x (u x v)
    Vec3 u{x, y, z};
    auto cross = [](Vec3 a, Vec3 b) {
        return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    };
    Vec3 t = cross(u, v) * 2.f;
    return v + t * w + cross(u, t);
}

}  // namespace Hostrun
