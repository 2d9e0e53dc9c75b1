#pragma once
// Shader lookup by name: the holder's shaders and the engine's built-in ones
// (render/Shaders.h), or a registered resource's shader. No resource kind
// loads a shader (the engine's shaders are built in), so the lookup by
// resource finds none. Main thread only.
#include <string_view>

#include "platform/render/Render.h"

namespace Ostra {

class ShaderFinder {
  public:
    ShaderFinder() = delete;

    static const Hostrun::Shader* FindShader(std::string_view name);
    // The registered resource of that name when its asset is a shader;
    // null, logging "Not Find Shader:" and the name, otherwise.
    static const Hostrun::Shader* FindShaderByFileName(std::string_view name);
};

}  // namespace Ostra
