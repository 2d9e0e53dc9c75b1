/*
 * Builds a material from JSON, shader first and float properties second, and stops with a message
 * naming the property when a value is not a number.
 */
#include "framework/ui/effects/MaterialAsset.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "framework/data/resources/ShaderFinder.h"
#include "platform/scene/Fields.h"

namespace Ostra {

void MaterialAsset::Read(const nlohmann::json& j) {
    Hostrun::Fields::Read(j, "shader", shaderName);
    if (!shaderName.empty()) material.shader = ShaderFinder::FindShader(shaderName);
    auto floats = j.find("floats");
    if (floats == j.end()) return;
    if (!floats->is_object()) throw std::runtime_error("\"floats\": expected names and numbers");
    // Values are set as they are met, so an exception leaves the floats before the bad entry
    // already on the material.
    for (auto it = floats->begin(); it != floats->end(); ++it) {
        if (!it->is_number()) throw std::runtime_error("\"floats\": \"" + it.key() + "\" is not a number");
        material.SetFloat(it.key(), it->get<float>());
    }
}

}  // namespace Ostra
