/*
 * Applies the rectangles of enabled masks on a graphic's scenit and its ancestors, found by one
 * upward walk, either to test a screen point against each or to intersect their bounds in root
 * canvas space.
 */
#include "platform/ui/Mask.h"

#include <algorithm>

#include "platform/scene/BehaviourCast.h"
#include "platform/scene/Scenit.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace Hostrun {

namespace {
template <class F>
void ForEachMask(const Graphic& g, F&& f) {
    for (const Scenit* s = g.scenit(); s; s = s->parent())
        for (auto& b : s->behaviours())
            if (auto* m = BehaviourCast<Mask>(b.get()); m && m->enabled() && !m->destroyPending())
                if (RectTransform* r = RectTransform::Of(s)) f(*r);
}
}  // namespace

bool Mask::Contains(const Graphic& graphic, Vec2 screen, const Camera* camera) {
    // True from the start, so a graphic with no mask above it accepts every point.
    bool inside = true;
    ForEachMask(graphic, [&](const RectTransform& r) {
        if (inside && !RectUtility::RectangleContainsScreenPoint(r, screen, camera)) inside = false;
    });
    return inside;
}

bool Mask::ClipRect(const Graphic& graphic, Rect& clip) {
    Canvas* canvas = graphic.canvas();
    if (!canvas) return false;
    const Scenit* root = canvas->rootCanvas()->scenit();
    bool any = false;
    Vec2 lo, hi;
    ForEachMask(graphic, [&](const RectTransform& r) {
        // A turned mask contributes its bounding box, which can be wider than the area Contains
        // accepts.
        Vec2 mlo{1e30f, 1e30f}, mhi{-1e30f, -1e30f};
        for (Vec3 c : r.WorldCorners()) {
            Vec3 p = root->InverseTransformPoint(c);
            mlo = {std::min(mlo.x, p.x), std::min(mlo.y, p.y)};
            mhi = {std::max(mhi.x, p.x), std::max(mhi.y, p.y)};
        }
        if (!any) {
            lo = mlo;
            hi = mhi;
            any = true;
        } else {
            lo = {std::max(lo.x, mlo.x), std::max(lo.y, mlo.y)};
            hi = {std::min(hi.x, mhi.x), std::min(hi.y, mhi.y)};
        }
    });
    if (!any) return false;
    // Masks that do not overlap leave hi below lo: spans 0..10 and 20..30 give lo 20 and hi 10.
    // Raising hi to lo makes the width 0, not negative.
    clip = Rect::MinMax(lo, {std::max(lo.x, hi.x), std::max(lo.y, hi.y)});
    return true;
}

}  // namespace Hostrun
