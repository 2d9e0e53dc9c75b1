#include "platform/math/Math.h"

#include <algorithm>
#include <numbers>

namespace Hostrun {

namespace {
constexpr float kDeg2Rad = std::numbers::pi_v<float> / 180.f;
constexpr double kRad2Deg = 180.0 / std::numbers::pi;

float Wrap360(float degrees) {
    float r = std::fmod(degrees, 360.f);
    if (r < 0) r += 360.f;
    if (r >= 360.f - 1e-4f) r = 0;
    return r;
}
}  // namespace

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    float len = axis.Length();
    if (len == 0) return {};
    float half = degrees * kDeg2Rad * 0.5f, s = std::sin(half) / len;
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Quat Quat::Euler(Vec3 d) {
    return AngleAxis(d.y, {0, 1, 0}) * AngleAxis(d.x, {1, 0, 0}) * AngleAxis(d.z, {0, 0, 1});
}

Vec3 Quat::ToEuler() const {
    // Inverse of Euler(): q = Ry * Rx * Rz, so with R its matrix sin(x) = -R12,
    // tan(y) = R02 / R22 and tan(z) = R10 / R11, the last two scaled by cos(x).
    // In double and normalised, so that the pole branch is needed only where
    // cos(x) is too small to carry y and z; there only y - z (x = 90) or y + z
    // (x = -90) is defined, and it all goes into y.
    double n = std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w);
    if (n == 0) return {};
    double qx = x / n, qy = y / n, qz = z / n, qw = w / n;
    double sinX = 2 * (qw * qx - qy * qz);
    double r10 = 2 * (qx * qy + qw * qz), r11 = 1 - 2 * (qx * qx + qz * qz);
    double cosX = std::hypot(r10, r11);
    double ex, ey, ez;
    if (cosX < 1e-7) {
        ex = std::copysign(90.0, sinX);
        ey = std::atan2(2 * (qw * qy - qx * qz), 1 - 2 * (qy * qy + qz * qz)) * kRad2Deg;
        ez = 0;
    } else {
        ex = std::atan2(sinX, cosX) * kRad2Deg;
        ey = std::atan2(2 * (qx * qz + qw * qy), 1 - 2 * (qx * qx + qy * qy)) * kRad2Deg;
        ez = std::atan2(r10, r11) * kRad2Deg;
    }
    return {Wrap360(float(ex)), Wrap360(float(ey)), Wrap360(float(ez))};
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    Vec3 z = forward.Normalized();
    Vec3 x = Vec3::Cross(up, z);
    if (x.Length() < 1e-6f) x = Vec3::Cross(Vec3{1, 0, 0}, z);
    x = x.Normalized();
    Vec3 y = Vec3::Cross(z, x);
    float m00 = x.x, m11 = y.y, m22 = z.z, trace = m00 + m11 + m22;
    Quat q;
    if (trace > 0) {
        float s = std::sqrt(trace + 1) * 2;
        q = {(y.z - z.y) / s, (z.x - x.z) / s, (x.y - y.x) / s, s / 4};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1 + m00 - m11 - m22) * 2;
        q = {s / 4, (y.x + x.y) / s, (z.x + x.z) / s, (y.z - z.y) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1 + m11 - m00 - m22) * 2;
        q = {(y.x + x.y) / s, s / 4, (z.y + y.z) / s, (z.x - x.z) / s};
    } else {
        float s = std::sqrt(1 + m22 - m00 - m11) * 2;
        q = {(z.x + x.z) / s, (z.y + y.z) / s, s / 4, (x.y - y.x) / s};
    }
    float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return n > 0 ? Quat{q.x / n, q.y / n, q.z / n, q.w / n} : Quat{};
}

Vec3 Quat::Rotate(Vec3 v) const {
    // v' = v + 2w(u x v) + 2u x (u x v)
    Vec3 u{x, y, z};
    auto cross = [](Vec3 a, Vec3 b) {
        return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    };
    Vec3 t = cross(u, v) * 2.f;
    return v + t * w + cross(u, t);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    // A spring with critical damping, integrated with the usual rational
    // approximation of exp(-omega * dt), which stays stable for long frames.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    const float originalTarget = target;
    if (maxSpeed >= 0) {
        const float maxChange = maxSpeed * smoothTime;
        change = Clamp(change, -maxChange, maxChange);
    }
    target = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never past the target.
    if ((originalTarget - current > 0) == (output > originalTarget)) {
        output = originalTarget;
        velocity = deltaTime > 0 ? (output - originalTarget) / deltaTime : 0;
    }
    return output;
}

}  // namespace Hostrun
