#pragma once
// Random values on a grid: min plus a whole number of steps, drawn from the
// framework's RandomHelper (so they move the shared sequence). Main thread
// only.
#include <cstdint>

namespace Tambro::Game {

class CustomRandomHelper {
public:
    CustomRandomHelper() = delete;

    // min + step * k, k drawn from 0 to trunc((max - min) / step), both
    // ends included; min when step is 0 or the range holds no step.
    static float Range(float min, float max, float step);
    // min + step * k, k drawn from 0 to (max - min) / step, both ends
    // included; min when step is 0.
    static int32_t Range(int32_t min, int32_t max, int32_t step);
};

}  // namespace Tambro::Game
