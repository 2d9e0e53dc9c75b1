#pragma once
// A group's formation, the resource "pos_<shape id>": {"pos": [{"x": .., "y": ..}, ...]},
// one slot per unit in creation order. x is the distance from the group's
// entry point toward the opponent (the enemy side mirrors it), y the height
// above the group's lane. A formation's slot count must equal its Shape
// row's Count: the rules state counts kills by the Count.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tambro::Game {

struct PosData {
    double x = 0;
    double y = 0;
};

struct FormationData {
    std::vector<PosData> pos;

    // Null with the reason in `error` when the text is no formation.
    static std::optional<FormationData> Parse(std::string_view json, std::string* error);

    // Keeps the group inside the lane band: the slot furthest beyond
    // +-3.2 (at `lane` + its y) pulls every slot back by its excess. A group
    // taller than the band keeps its height against one edge.
    void ShiftIntoBand(double lane);
};

}  // namespace Tambro::Game
