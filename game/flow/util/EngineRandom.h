#pragma once
// The engine's random source, apart from the framework's RandomHelper: its
// draws do not move the battle's shared sequence. Integer ranges leave out
// their top, float ranges take both ends. Seeded from the clock at first use;
// tests seed it with InitState. Main thread only.
//
// The engine layer has no random source yet; this one stands in for it and
// moves down when the engine gets its own.
#include <cstdint>

namespace Tambro::Game {

class EngineRandom {
public:
    EngineRandom() = delete;

    // [min, max); `min` when max <= min.
    static int32_t Range(int32_t min, int32_t max);
    // Between min and max, both reachable, in either order.
    static float Range(float min, float max);
    static void InitState(uint32_t seed);
};

}  // namespace Tambro::Game
