#pragma once
// The game's colour assets, read at start-up by its colour module by name
// ("ColorConfig", "CustomColorConfig") and then by index. Configuration files
// list colours as [r, g, b(, a)] in 0..1 or "#RRGGBB(AA)":
//   {"type": "ColorConfig", "colors": ["#FF5A5A", [0.2, 0.8, 0.3]]}
// A list that is absent stays empty.
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/math/Color.h"

namespace Ostra {

class ColorConfig final : public Hostrun::ConfigAsset {
public:
    std::vector<Hostrun::Color> colors;
    void Read(const nlohmann::json& fields) override;
};

class CustomColorConfig final : public Hostrun::ConfigAsset {
public:
    std::vector<Hostrun::Color> StarColors;
    std::vector<Hostrun::Color> BtnColors;
    std::vector<Hostrun::Color> EnergyColor;
    std::vector<Hostrun::Color> SignPrefabColor;
    std::vector<Hostrun::Color> GradeColor;
    std::vector<Hostrun::Color> TrashColor;
    std::vector<Hostrun::Color> BtnColor;
    void Read(const nlohmann::json& fields) override;
};

}  // namespace Ostra
