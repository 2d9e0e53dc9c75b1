#include "game/flow/util/EngineRandom.h"

#include <chrono>
#include <random>

namespace Tambro::Game {

namespace {
std::mt19937& Generator() {
    static std::mt19937 generator(
        static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return generator;
}
}  // namespace

int32_t EngineRandom::Range(int32_t min, int32_t max) {
    if (max <= min) return min;
    // In 64 bits: max - 1 - min may not fit 32.
    std::uniform_int_distribution<int64_t> pick(min, int64_t{max} - 1);
    return static_cast<int32_t>(pick(Generator()));
}

float EngineRandom::Range(float min, float max) {
    // generate_canonical leaves out 1; the engine's float range takes it.
    const float t = static_cast<float>(Generator()()) / static_cast<float>(std::mt19937::max());
    return min + (max - min) * t;
}

void EngineRandom::InitState(uint32_t seed) { Generator().seed(seed); }

}  // namespace Tambro::Game
