#pragma once
// A mask clips what lies below its scenit to its rectangle: graphics under an
// enabled mask are hit by the pointer only inside the mask, and are drawn
// only there (ClipRect gives the part of the canvas they may draw in).
#include "platform/math/Math.h"
#include "platform/scene/Behaviour.h"

namespace Hostrun {

class Camera;
class Graphic;

class Mask : public Behaviour {
public:
    // Whether a pointer at `screen` lies inside every enabled mask on the
    // graphic's scenit and above it.
    static bool Contains(const Graphic& graphic, Vec2 screen, const Camera* camera);
    // The rectangle, in its root canvas's space, that the masks above the
    // graphic leave it (the bounds of each mask's corners, intersected).
    // False when no mask is above it; `clip` is then unchanged.
    static bool ClipRect(const Graphic& graphic, Rect& clip);
};

}  // namespace Hostrun
