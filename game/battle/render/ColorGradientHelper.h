#pragma once
// A piecewise-linear colour gradient over evenly spaced colour stops.
#include <span>

#include "platform/math/Color.h"

namespace Tambro::Game {

class ColorGradientHelper {
public:
    ColorGradientHelper() = delete;

    // The colour at fraction `p` of the way from the first stop to the last,
    // alpha included: p = 0 gives the first, 1 and above the last. One stop
    // gives itself for every p; p below 0 counts as 0. Throws
    // std::invalid_argument for no stops.
    static Hostrun::Color CalcualteColor(std::span<const Hostrun::Color> colors, float p);
};

}  // namespace Tambro::Game
