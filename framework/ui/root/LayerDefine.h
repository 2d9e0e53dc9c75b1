#pragma once
// The layers the UI uses: the UI camera shows LAYER_UI and not LAYER_HIDE_UI,
// where hidden panels and pooled UI items wait.
#include <cstdint>

namespace Ostra {

struct LayerDefine {
    static constexpr int32_t LAYER_UI = 5;
    static constexpr int32_t LAYER_FLOOR = 8;
    static constexpr int32_t LAYER_AVATAR_SHOW = 9;
    static constexpr int32_t LAYER_HIDE_UI = 10;
    static constexpr int32_t LAYER_NPC = 11;
    static constexpr int32_t LAYER_PLAYER = 12;
    static constexpr int32_t LAYER_AR = 20;
};

}  // namespace Ostra
