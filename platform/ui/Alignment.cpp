/*
 * Turns an anchor's name in a JSON template into its enum value, through the shared enum reader
 * and a table of nine spellings.
 */
#include "platform/ui/Alignment.h"

#include "platform/scene/Fields.h"

namespace Hostrun {

void ReadTextAnchor(const nlohmann::json& j, const char* key, TextAnchor& anchor) {
    // A new TextAnchor value needs its own row here before a template can name it.
    Fields::ReadEnum(j, key, anchor,
                     {{"UpperLeft", TextAnchor::UpperLeft},
                      {"UpperCenter", TextAnchor::UpperCenter},
                      {"UpperRight", TextAnchor::UpperRight},
                      {"MiddleLeft", TextAnchor::MiddleLeft},
                      {"MiddleCenter", TextAnchor::MiddleCenter},
                      {"MiddleRight", TextAnchor::MiddleRight},
                      {"LowerLeft", TextAnchor::LowerLeft},
                      {"LowerCenter", TextAnchor::LowerCenter},
                      {"LowerRight", TextAnchor::LowerRight}});
}

}  // namespace Hostrun
