/*
 * Copies lists of colours out of parsed JSON into two asset types, looking up each list under a
 * key spelled like its field, so a key and its configuration files change together.
 */
#include "framework/ui/effects/ColorConfig.h"

#include "platform/scene/Fields.h"

namespace Ostra {

void ColorConfig::Read(const nlohmann::json& j) { Hostrun::Fields::Read(j, "colors", colors); }

void CustomColorConfig::Read(const nlohmann::json& j) {
    using Hostrun::Fields::Read;
    Read(j, "StarColors", StarColors);
    Read(j, "BtnColors", BtnColors);
    Read(j, "EnergyColor", EnergyColor);
    Read(j, "SignPrefabColor", SignPrefabColor);
    Read(j, "GradeColor", GradeColor);
    Read(j, "TrashColor", TrashColor);
    Read(j, "BtnColor", BtnColor);
}

}  // namespace Ostra
