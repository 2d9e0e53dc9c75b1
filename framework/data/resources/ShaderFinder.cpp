#include "framework/data/resources/ShaderFinder.h"

#include "framework/core/log/Log.h"
#include "framework/data/resources/ResHolder.h"

namespace Ostra {

const Hostrun::Shader* ShaderFinder::FindShader(std::string_view name) {
    return ResHolder::S().FindShader(name);
}

const Hostrun::Shader* ShaderFinder::FindShaderByFileName(std::string_view name) {
    // No resource kind yields a shader (the engine loads none), so a
    // registered resource of this name cannot hold one.
    Log::e("Not Find Shader:{0}", name);
    return nullptr;
}

}  // namespace Ostra
