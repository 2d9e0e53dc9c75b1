#pragma once
// The process-wide pseudo-random generator. Battle picks, spawns, shuffles and
// effects all draw from this one sequence, so its arithmetic is fixed: a
// 32-bit linear congruential step on every draw. Main thread only.
#include <cstdint>

namespace Ostra {

class RandomHelper {
public:
    // Generator state; seeded from the local clock at start-up.
    static int32_t seed;
    // The float nearest to 1/65535.
    static constexpr float precisionFactor = 1.0f / 65535.0f;

    // [min, max); `min` when the range is empty. Every call steps the seed.
    static int32_t Range(int32_t min, int32_t max);
    static int64_t Range(int64_t min, int64_t max);
    // [min, max], both ends reachable; `min` when min >= max.
    static float Range(float min, float max);
    // The same draws from `newSeed`, leaving the shared sequence where it was.
    static int32_t Range(int32_t min, int32_t max, int32_t newSeed);
    static float Range(float min, float max, int32_t newSeed);

    // inputSeed * 214013 + 2531011, wrapping.
    static int32_t CalSeed(int32_t inputSeed);
    // The low 32 bits of the local clock's ticks, as at start-up.
    static int32_t SeedFromClock();
};

}  // namespace Ostra
