/*
 * Both directions share one helper that tweens a single component of the normalized position, with
 * axis 0 horizontal and 1 vertical.
 */
#include "framework/ui/tween/GlissaExtend.h"

namespace Ostra {

using Hostrun::ScrollView;
using Hostrun::Tween;
using Hostrun::Tweens;

namespace {
Tween Scroll(ScrollView* target, float endValue, float duration, int axis) {
    if (!target) return {};
    Tween t = Tweens::To([target, axis] { return target->normalizedPosition()[axis]; },
                         [target, axis](float v) { target->SetNormalizedPosition(v, axis); }, endValue, duration);
    // The lambdas hold a bare pointer, so the tween is tied to the scroll view and doesn't write
    // to one already destroyed.
    return t.SetTarget(target);
}
}  // namespace

Tween GlissaExtend::DoScrollHorizontal(ScrollView* target, float endValue, float duration) {
    return Scroll(target, endValue, duration, 0);
}

Tween GlissaExtend::DoScrollVertical(ScrollView* target, float endValue, float duration) {
    return Scroll(target, endValue, duration, 1);
}

}  // namespace Ostra
