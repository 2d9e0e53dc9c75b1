/*
 * Finds the pair of neighbouring stops around a fraction and blends them linearly.
 */
#include "game/battle/render/ColorGradientHelper.h"

#include <stdexcept>

namespace Tambro::Game {

using Hostrun::Color;

Color ColorGradientHelper::CalcualteColor(std::span<const Color> c, float p) {
    if (c.empty()) throw std::invalid_argument("ColorGradientHelper: no colours");
    const size_t n = c.size();
    if (p >= 1 || n == 1) return c[n - 1];
    // Below the first stop there is nothing to index.
    if (!(p > 0)) p = 0;
    // With three stops and p = 0.75, step is 0.5, i is 1 and t is 0.5: halfway from the second to
    // the third.
    const float step = 1.f / static_cast<float>(n - 1);
    const auto i = static_cast<size_t>(p / step);
    // Rounding can lift i to the last stop, where c[i + 1] would run past the end.
    if (i >= n - 1) return c[n - 1];
    const float t = (p - step * static_cast<float>(i)) / step;
    const Color& a = c[i];
    const Color& b = c[i + 1];
    return {(1 - t) * a.r + t * b.r, (1 - t) * a.g + t * b.g, (1 - t) * a.b + t * b.b, (1 - t) * a.a + t * b.a};
}

}  // namespace Tambro::Game
