/*
 * Blends, channel by channel, the two neighbouring colours whose segment holds p.
 */
#include "game/flow/util/ColorGradientHelper.h"

#include <cstddef>

namespace Tambro::Game {

Hostrun::Color ColorGradientHelper::CalcualteColor(std::span<const Hostrun::Color> colors, float p) {
    const size_t n = colors.size();
    if (p >= 1 || n == 1) return colors[n - 1];
    const float step = 1.0f / static_cast<float>(n - 1);
    const size_t i = static_cast<size_t>(p / step);
    // Rounding can bring i to n - 1 though p is below 1; colors[i + 1] would then overrun.
    if (i >= n - 1) return colors[n - 1];
    // Three colours, p 0.75: step 0.5, i 1, t 0.5.
    const float t = (p - step * static_cast<float>(i)) / step;
    const Hostrun::Color& a = colors[i];
    const Hostrun::Color& b = colors[i + 1];
    auto mix = [t](float x, float y) { return (1 - t) * x + t * y; };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
}

}  // namespace Tambro::Game
