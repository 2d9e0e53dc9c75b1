#pragma once
// Picks shared by the game's data: the weighted pick behind the level box.
// Draws come from the framework's shared generator (RandomHelper), so a pick
// advances the battle's random sequence. Main thread only.
#include <cstdint>
#include <span>

namespace Tambro::Game {

class GameExtensions {
public:
    GameExtensions() = delete;

    // An index drawn in proportion to the weights: with 10, 30, 60 the draws
    // 0..9 give 0, 10..39 give 1 and 40..99 give 2. Fewer than two weights
    // give `maxIndex` without a draw; weights that add up to 0 or less give 0.
    static int32_t RandomByWeight(std::span<const int32_t> weights, int32_t maxIndex);
    // The same with the draw given: r in 0 .. total - 1.
    static int32_t IndexOfDraw(std::span<const int32_t> weights, int64_t r);
};

}  // namespace Tambro::Game
