#pragma once
#include <string_view>

namespace Ostra {

struct EngineDefine {
    // Stored-setting key of the vibration switch (int, 1 = on by default).
    static constexpr std::string_view BUZZ_STATE = "BuzzState";
};

}  // namespace Ostra
