/*
 * Turns linear progress into eased progress and maps eases to and from their names. Evaluate swaps
 * NaN parameters and unusable periods for defaults, Eval then picks the formula and works in
 * double precision, and the result is narrowed to float at the end. The names sit in one table
 * indexed by the enum's value, which EaseName indexes and ParseEase searches. Nothing here keeps
 * state between calls.
 */
#include "platform/tween/Ease.h"

#include <array>
#include <numbers>

namespace Hostrun {

namespace {
constexpr double kPi = std::numbers::pi;

// Four parabolic arcs that meet at height 1. n is d squared, so the first arc ends at n / (d * d)
// = 1 and the second starts at n * (0.5 / d) * (0.5 / d) + 0.75 = 0.25 + 0.75 = 1. Changing n or d
// alone would open jumps at the joins.
double OutBounce(double t) {
    constexpr double n = 7.5625, d = 2.75;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

// Amplitude a and phase shift s of an elastic ease with period p.
void Elastic(double a, double p, double& amp, double& shift) {
    // The shift makes amp * sin(-shift * 2 * kPi / p) equal -1, which brings the elastic curves to
    // their end value without a jump. An amplitude of 0.5 would ask for asin(2), which is NaN,
    // hence the separate branch.
    if (a < 1) {
        amp = 1;
        shift = p / 4;
    } else {
        amp = a;
        shift = p / (2 * kPi) * std::asin(1 / a);
    }
}

double Eval(Ease e, double t, double a, double p) {
    double amp, s;
    switch (e) {
        case Ease::Unset:
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine: return std::sin(t * kPi / 2);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad: return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1 - std::pow(1 - t, 3);
        case Ease::InOutCubic: return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2;
        case Ease::InQuart: return std::pow(t, 4);
        case Ease::OutQuart: return 1 - std::pow(1 - t, 4);
        case Ease::InOutQuart: return t < 0.5 ? 8 * std::pow(t, 4) : 1 - std::pow(-2 * t + 2, 4) / 2;
        case Ease::InQuint: return std::pow(t, 5);
        case Ease::OutQuint: return 1 - std::pow(1 - t, 5);
        case Ease::InOutQuint: return t < 0.5 ? 16 * std::pow(t, 5) : 1 - std::pow(-2 * t + 2, 5) / 2;
        // At t = 0 the power is 2^-10, about 0.001 and not 0, so the exact ends are answered
        // separately here and in the next two eases.
        case Ease::InExpo: return t == 0 ? 0 : std::pow(2, 10 * t - 10);
        case Ease::OutExpo: return t == 1 ? 1 : 1 - std::pow(2, -10 * t);
        case Ease::InOutExpo:
            if (t == 0 || t == 1) return t;
            return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, -20 * t + 10)) / 2;
        case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - std::pow(-2 * t + 2, 2)) + 1) / 2;
        case Ease::InElastic:
            if (t == 0 || t == 1) return t;
            Elastic(a, p, amp, s);
            t -= 1;
            return -(amp * std::pow(2, 10 * t) * std::sin((t - s) * 2 * kPi / p));
        case Ease::OutElastic:
            if (t == 0 || t == 1) return t;
            Elastic(a, p, amp, s);
            return amp * std::pow(2, -10 * t) * std::sin((t - s) * 2 * kPi / p) + 1;
        case Ease::InOutElastic: {
            if (t == 0 || t == 1) return t;
            // The in-out form stretches the period over both halves.
            double pp = p * 1.5;
            Elastic(a, pp, amp, s);
            // t now runs from -1 to 1. At t = 0 the amp * sin term is -1, so both halves give 0.5
            // and join there.
            t = t * 2 - 1;
            if (t < 0) return -0.5 * amp * std::pow(2, 10 * t) * std::sin((t - s) * 2 * kPi / pp);
            return amp * std::pow(2, -10 * t) * std::sin((t - s) * 2 * kPi / pp) * 0.5 + 1;
        }
        // In the back eases a is the overshoot. With the default 1.70158 this curve dips to about
        // -0.1 near t = 0.42 before it rises to 1.
        case Ease::InBack: return t * t * ((a + 1) * t - a);
        case Ease::OutBack: t -= 1; return t * t * ((a + 1) * t + a) + 1;
        case Ease::InOutBack: {
            double c = a * 1.525;
            t *= 2;
            if (t < 1) return 0.5 * (t * t * ((c + 1) * t - c));
            t -= 2;
            return 0.5 * (t * t * ((c + 1) * t + c) + 2);
        }
        case Ease::InBounce: return 1 - OutBounce(1 - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce: return t < 0.5 ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached only by a value that is no enumerator, which then eases linearly.
    return t;
}

// Indexed by the value of Ease, so the order must match the enum exactly and a new ease needs its
// name at the same position.
constexpr std::array<std::string_view, 32> kNames = {
    "",          "Linear",     "InSine",      "OutSine",    "InOutSine",    "InQuad",    "OutQuad",
    "InOutQuad", "InCubic",    "OutCubic",    "InOutCubic", "InQuart",      "OutQuart",  "InOutQuart",
    "InQuint",   "OutQuint",   "InOutQuint",  "InExpo",     "OutExpo",      "InOutExpo", "InCirc",
    "OutCirc",   "InOutCirc",  "InElastic",   "OutElastic", "InOutElastic", "InBack",    "OutBack",
    "InOutBack", "InBounce",   "OutBounce",   "InOutBounce"};
}  // namespace

// t is not clamped, so the caller keeps it within 0..1: InCirc at 1.1 would take the root of a
// negative number and give NaN.
float Evaluate(Ease ease, float t, float amplitudeOrOvershoot, float period) {
    bool back = ease == Ease::InBack || ease == Ease::OutBack || ease == Ease::InOutBack;
    double a = std::isnan(amplitudeOrOvershoot) ? (back ? kDefaultOvershoot : 1.0) : amplitudeOrOvershoot;
    // The elastic formulas divide by the period, so zero and negative values fall back to the
    // default as NaN does.
    double p = std::isnan(period) || period <= 0 ? kDefaultPeriod : period;
    return static_cast<float>(Eval(ease, t, a, p));
}

std::string_view EaseName(Ease ease) {
    // A negative value wraps to a huge index and fails the range check like one past the end.
    auto i = static_cast<size_t>(ease);
    return i < kNames.size() ? kNames[i] : std::string_view();
}

bool ParseEase(std::string_view name, Ease& out) {
    // Starts at 1 so that an empty name is not taken for Unset. The match is exact, case included,
    // and out stays untouched when nothing matches.
    for (size_t i = 1; i < kNames.size(); ++i)
        if (kNames[i] == name) {
            out = static_cast<Ease>(i);
            return true;
        }
    return false;
}

}  // namespace Hostrun
