#pragma once
// Angles of 2D directions, in degrees, and the eight-way moving direction.
#include "platform/math/Math.h"

namespace Ostra {

enum class eMovingDir {
    kNull = 0,
    kUp = 1,
    kDown = 2,
    kLeft = 3,
    kRight = 4,
    kUp_Right = 5,
    kUp_Left = 6,
    kDown_Right = 7,
    kDown_Left = 8,
};

class MathHelper {
public:
    static float AngleOfVector(Hostrun::Vec2 v);
    static float AngleFrom2Position(Hostrun::Vec2 from, Hostrun::Vec2 to);
    // Every bound belongs to the named direction; NaN gives kLeft.
    static eMovingDir Angle2AnimDir(float angle);
};

}  // namespace Ostra
