#pragma once
// Points on quadratic and cubic Bezier curves.
#include <span>
#include <vector>

#include "platform/math/Math.h"

namespace Ostra {

class BezierUtils {
public:
    using Vec3 = Hostrun::Vec3;
    static Vec3 Calculate2OrderPoint(float t, Vec3 p0, Vec3 p1, Vec3 p2);
    static Vec3 Calculate3OrderPoint(float t, Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3);
    // The points at t = i / segmentNum for i = 1 .. segmentNum: the start
    // point is left out, the last one is the end point.
    static std::vector<Vec3> Get2OrderPoints(Vec3 p0, Vec3 p1, Vec3 p2, int segmentNum);
    static std::vector<Vec3> Get3OrderPoints(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, int segmentNum);
    // The same into `outData`, one point per element.
    static void Get2OrderPoints(Vec3 p0, Vec3 p1, Vec3 p2, std::span<Vec3> outData);
    static void Get3OrderPoints(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, std::span<Vec3> outData);
};

}  // namespace Ostra
