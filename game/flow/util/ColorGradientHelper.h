#pragma once
// A piecewise-linear colour gradient through evenly spaced colours.
#include <span>

#include "platform/math/Color.h"

namespace Tambro::Game {

class ColorGradientHelper {
public:
    ColorGradientHelper() = delete;

    // The colour at fraction p (0 to 1) along `colors`, alpha included; p at
    // or past the end gives the last colour. Needs at least one colour and p
    // not below 0.
    static Hostrun::Color CalcualteColor(std::span<const Hostrun::Color> colors, float p);
};

}  // namespace Tambro::Game
