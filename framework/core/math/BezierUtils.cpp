/*
 * Evaluates quadratic and cubic Bezier curves, either at one t or as evenly spaced steps of t. The
 * vector overloads size a buffer and pass it to the span overloads, which call the point functions
 * for each slot.
 */
#include "framework/core/math/BezierUtils.h"

namespace Ostra {

using Hostrun::Vec3;

// The weights sum to 1; at t = 0.5 they are 0.25, 0.5 and 0.25.
Vec3 BezierUtils::Calculate2OrderPoint(float t, Vec3 p0, Vec3 p1, Vec3 p2) {
    float u = 1 - t;
    return p0 * (u * u) + p1 * (2 * u * t) + p2 * (t * t);
}

// At t = 0.5 the weights are 0.125, 0.375, 0.375 and 0.125.
Vec3 BezierUtils::Calculate3OrderPoint(float t, Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3) {
    float u = 1 - t;
    return p0 * (u * u * u) + p1 * (3 * t * u * u) + p2 * (3 * t * t * u) + p3 * (t * t * t);
}

void BezierUtils::Get2OrderPoints(Vec3 p0, Vec3 p1, Vec3 p2, std::span<Vec3> outData) {
    const float n = static_cast<float>(outData.size());
    // Starts at 1/n, so p0 is left out and the last slot lands on p2: four slots use 0.25, 0.5,
    // 0.75 and 1. An empty span never divides.
    for (size_t i = 0; i < outData.size(); ++i)
        outData[i] = Calculate2OrderPoint(static_cast<float>(i + 1) / n, p0, p1, p2);
}

void BezierUtils::Get3OrderPoints(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, std::span<Vec3> outData) {
    const float n = static_cast<float>(outData.size());
    for (size_t i = 0; i < outData.size(); ++i)
        outData[i] = Calculate3OrderPoint(static_cast<float>(i + 1) / n, p0, p1, p2, p3);
}

std::vector<Vec3> BezierUtils::Get2OrderPoints(Vec3 p0, Vec3 p1, Vec3 p2, int segmentNum) {
    // Zero or negative counts give an empty result instead of wrapping to a huge size.
    std::vector<Vec3> out(segmentNum > 0 ? static_cast<size_t>(segmentNum) : 0);
    Get2OrderPoints(p0, p1, p2, std::span<Vec3>(out));
    return out;
}

std::vector<Vec3> BezierUtils::Get3OrderPoints(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, int segmentNum) {
    std::vector<Vec3> out(segmentNum > 0 ? static_cast<size_t>(segmentNum) : 0);
    Get3OrderPoints(p0, p1, p2, p3, std::span<Vec3>(out));
    return out;
}

}  // namespace Ostra
