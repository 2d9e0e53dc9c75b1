#pragma once
// A material as a configuration asset: the shader by name and starting values
// of its float properties.
//   {"type": "MaterialAsset", "shader": "UI/CircleReveal", "floats": {"_Radium": 0.5}}
// The shader is looked up by name through ShaderFinder when the asset loads;
// the engine has no shader registry of its own yet, so an unknown name leaves
// the material without a shader (its floats still work). Main thread only.
#include <string>

#include "platform/assets/Asset.h"
#include "platform/render/Render.h"

namespace Ostra {

class MaterialAsset final : public Hostrun::ConfigAsset {
public:
    Hostrun::Material material;
    std::string shaderName;
    void Read(const nlohmann::json& fields) override;
};

}  // namespace Ostra
