#include "framework/core/math/RandomHelper.h"

#include "platform/text/DateTime.h"

namespace Ostra {

namespace {
// The non-negative draw of the stepped seed.
int32_t Step() {
    RandomHelper::seed = RandomHelper::CalSeed(RandomHelper::seed);
    int32_t s = RandomHelper::seed;
    return s ^ (s >> 15);  // arithmetic shift: the sign bits cancel
}
}  // namespace

int32_t RandomHelper::seed = RandomHelper::SeedFromClock();

int32_t RandomHelper::CalSeed(int32_t inputSeed) {
    return static_cast<int32_t>(static_cast<uint32_t>(inputSeed) * 214013u + 2531011u);
}

int32_t RandomHelper::SeedFromClock() {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(Hostrun::LocalNowTicks())));
}

int32_t RandomHelper::Range(int32_t min, int32_t max) {
    int32_t v = Step();
    if (min >= max) return min;
    // The span of two int32 can exceed int32: take it in 64 bits.
    int64_t span = static_cast<int64_t>(max) - min;
    return static_cast<int32_t>(min + v % span);
}

int64_t RandomHelper::Range(int64_t min, int64_t max) {
    int64_t v = Step();
    if (min >= max) return min;
    // Unsigned: the span of two int64 can exceed int64, and wraps back right.
    uint64_t span = static_cast<uint64_t>(max) - static_cast<uint64_t>(min);
    return static_cast<int64_t>(static_cast<uint64_t>(min) + static_cast<uint64_t>(v) % span);
}

float RandomHelper::Range(float min, float max) {
    seed = CalSeed(seed);
    if (min >= max) return min;
    float u = static_cast<float>(static_cast<uint32_t>(seed) >> 16);
    float unit = precisionFactor * u;
    return (max - min) * unit + min;
}

int32_t RandomHelper::Range(int32_t min, int32_t max, int32_t newSeed) {
    int32_t saved = seed;
    seed = newSeed;
    int32_t r = Range(min, max);
    seed = saved;
    return r;
}

float RandomHelper::Range(float min, float max, int32_t newSeed) {
    int32_t saved = seed;
    seed = newSeed;
    float r = Range(min, max);
    seed = saved;
    return r;
}

}  // namespace Ostra
