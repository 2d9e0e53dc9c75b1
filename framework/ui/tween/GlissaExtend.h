#pragma once
// Scroll and rotation tweens the lists and widgets build on: a scroll view's
// normalized position moved from where it is to an end value, written through
// the scroll view at every step, and the single angle of a rotation handler.
// Each starts playing on the tween runtime's default clock and answers its
// handle; the scroll tweens end quietly when their scroll view is destroyed.
#include <concepts>

#include "platform/scene/Scenit.h"
#include "platform/tween/Tween.h"
#include "platform/tween/Tweens.h"
#include "platform/widgets/ScrollView.h"

namespace Ostra {

// Anything that turns its target by one angle in degrees: `degreeValue()`
// to read it and `SetDegreeValue(v)` or `degreeValue(v)` to set it.
template <class H>
concept DegreeHandler = requires(H& h) {
    { h.degreeValue() } -> std::convertible_to<float>;
} && (requires(H& h, float v) { h.SetDegreeValue(v); } || requires(H& h, float v) { h.degreeValue(v); });

struct GlissaExtend {
    static Hostrun::Tween DoScrollHorizontal(Hostrun::ScrollView* target, float endValue, float duration);
    static Hostrun::Tween DoScrollVertical(Hostrun::ScrollView* target, float endValue, float duration);

    // The handler is not owned: it must outlive the tween (kill the tween
    // before letting it go).
    template <DegreeHandler H>
    static Hostrun::Tween DoCustomRotate(H* target, float endValue, float duration) {
        if (!target) return {};
        return Hostrun::Tweens::To([target] { return static_cast<float>(target->degreeValue()); },
                                   [target](float v) {
                                       if constexpr (requires { target->SetDegreeValue(v); })
                                           target->SetDegreeValue(v);
                                       else
                                           target->degreeValue(v);
                                   },
                                   endValue, duration);
    }
};

}  // namespace Ostra
