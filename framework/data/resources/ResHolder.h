#pragma once
// A process-wide holder with its own loader, for shaders and for resources
// that live for the whole run.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/data/resources/IRes.h"
#include "platform/render/Render.h"
#include "framework/core/app/Singleton.h"

namespace Ostra {

class ResLoader;

class ResHolder final : public TSingleton<ResHolder> {
  public:
    ResHolder();
    ~ResHolder() override;

    ResLoader* loader() const { return m_Loader; }

    // Queues a name on the holder's loader.
    bool AddRes(const std::string& name);
    // Queues every name with the shader callback and loads them over frames.
    void LoadAllShader(const std::vector<std::string>& names);
    // A shader added before, else the engine's built-in shader of that name
    // (render/Shaders.h), else null.
    const Hostrun::Shader* FindShader(std::string_view name) const;
    // Keeps the first shader of a name.
    void AddShader(const Hostrun::Shader* shader);

  private:
    void OnShaderLoaded(bool success, IRes* res);

    ResLoader* m_Loader = nullptr;
    std::unique_ptr<std::map<std::string, const Hostrun::Shader*, std::less<>>> m_ShaderMap;
};

}  // namespace Ostra
