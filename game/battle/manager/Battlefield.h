#pragma once
// The battlefield's layout and the battle's asset names.
//
// One world unit is 100 canvas units of the UI root canvas; W and H are that
// canvas's width and height in canvas units, read at each call (the screen's
// size when there is no root canvas). The player's base stands at
// x = -W/200 + 1, player groups enter at -W/200 - 1 and enemy groups at
// W/200 + 1; groups keep inside y -3.2 to 3.2; z orders drawing (background
// 1, base -0.1, units and lane markers -0.2).
//
// Assets are built-in resources: the battle's own under "Battle/" (the
// background "SceneBg_01", the lane marker "TipsLinePrefab"), the unit
// templates under "Battle/Units/" by the soldier row's Prefab, and the
// formations "pos_<shape id>" under "Formations/". Main thread only.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/math/Math.h"

namespace Tambro::Game {

class Battlefield {
public:
    Battlefield() = delete;

    static constexpr float kLaneEdge = 3.2f;
    static constexpr float kBaseZ = -0.1f;
    static constexpr float kUnitZ = -0.2f;
    static constexpr float kBackgroundZ = 1.f;

    // (W, H).
    static Hostrun::Vec2 CanvasSize();
    static float BaseX() { return -CanvasSize().x / 200 + 1; }
    static float PlayerEntryX() { return -CanvasSize().x / 200 - 1; }
    static float EnemyEntryX() { return CanvasSize().x / 200 + 1; }

    static std::string AssetRes(std::string_view name) { return "Resources/Battle/" + std::string(name); }
    static std::string UnitRes(std::string_view prefab) { return "Resources/Battle/Units/" + std::string(prefab); }
    static std::string FormationRes(int32_t shape) { return "Resources/Formations/pos_" + std::to_string(shape); }
};

}  // namespace Tambro::Game
