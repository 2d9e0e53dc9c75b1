#include "game/flow/util/CustomRandomHelper.h"

#include <cmath>
#include <limits>

#include "framework/core/math/RandomHelper.h"

namespace Tambro::Game {

namespace {
// k from 0 to `steps`, both ends included; 0 for fewer than 0 steps. It
// draws even then, as every draw moves the shared sequence.
int64_t DrawSteps(int64_t steps) {
    return Ostra::RandomHelper::Range(int64_t{0}, steps + 1);
}
}  // namespace

float CustomRandomHelper::Range(float min, float max, float step) {
    if (step == 0) return min;
    // NaN, infinities and quotients past an int (a tiny step) give min.
    const double steps = std::trunc((static_cast<double>(max) - min) / step);
    if (!(std::fabs(steps) < static_cast<double>(std::numeric_limits<int32_t>::max()))) return min;
    return min + step * static_cast<float>(DrawSteps(static_cast<int64_t>(steps)));
}

int32_t CustomRandomHelper::Range(int32_t min, int32_t max, int32_t step) {
    if (step == 0) return min;
    const int64_t steps = (int64_t{max} - min) / step;
    return static_cast<int32_t>(min + int64_t{step} * DrawSteps(steps));
}

}  // namespace Tambro::Game
