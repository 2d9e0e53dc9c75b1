#pragma once
// The standard easing equations: a curve over a tween's progress from 0 to 1.
// Every ease gives 0 at 0 and 1 at 1; the elastic and back eases overshoot
// on the way.
//
// Elastic eases take an amplitude (below 1 it counts as 1) and a period, as
// fractions of the duration; back eases take an overshoot. NaN means the
// standard value (amplitude 1, period 0.3, overshoot 1.70158).
#include <cmath>
#include <string_view>

namespace Hostrun {

enum class Ease {
    Unset,  // the runtime's default ease
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};

inline constexpr float kDefaultOvershoot = 1.70158f;
inline constexpr float kDefaultPeriod = 0.3f;

// The eased progress at `t` (0..1). `Unset` is linear.
float Evaluate(Ease ease, float t, float amplitudeOrOvershoot = NAN, float period = NAN);

// "OutBack" and so on; "" for Unset. Parse answers false for an unknown name.
std::string_view EaseName(Ease ease);
bool ParseEase(std::string_view name, Ease& out);

}  // namespace Hostrun
