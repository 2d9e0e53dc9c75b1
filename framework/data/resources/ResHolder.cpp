/*
 * Keeps one pooled loader for the holder's whole life, and a map filled by AddShader. Names queued
 * through AddRes wait until a load is started on that loader; LoadAllShader starts one, which
 * takes them along with its own. Shader lookups read the map and the built-in shaders, not the
 * loader.
 */
#include "framework/data/resources/ResHolder.h"

#include "framework/core/log/Log.h"
#include "platform/render/Shaders.h"
#include "framework/data/resources/ResLoader.h"

namespace Ostra {

ResHolder::ResHolder() : m_Loader(ResLoader::Allocate("ResHolder")) {}

ResHolder::~ResHolder() {
    // Allocate gave up ownership of the loader, so it must be handed back here.
    if (m_Loader) m_Loader->Recycle2Cache();
}

bool ResHolder::AddRes(const std::string& name) {
    return m_Loader->Add2Load(name, nullptr, true);
}

void ResHolder::LoadAllShader(const std::vector<std::string>& names) {
    const ResListener callback(this, &ResHolder::OnShaderLoaded);
    for (const std::string& name : names) m_Loader->Add2Load(name, callback, true);
    m_Loader->LoadAsync();
}

const Hostrun::Shader* ResHolder::FindShader(std::string_view name) const {
    if (m_ShaderMap) {
        auto it = m_ShaderMap->find(name);
        if (it != m_ShaderMap->end()) return it->second;
    }
    return Hostrun::Shaders::Find(name);
}

// Only the pointer is stored, so the shader must outlive every use through FindShader.
void ResHolder::AddShader(const Hostrun::Shader* shader) {
    if (!shader) return;
    if (!m_ShaderMap)
        m_ShaderMap =
            std::make_unique<std::map<std::string, const Hostrun::Shader*, std::less<>>>();
    if (m_ShaderMap->count(shader->name)) {
        Log::w("Already all Shader:" + shader->name);
        return;
    }
    m_ShaderMap->emplace(shader->name, shader);
}

void ResHolder::OnShaderLoaded(bool /*success*/, IRes* /*res*/) {
    // The engine loads no shader assets: a loaded resource is never a shader,
    // so nothing is added here until it does.
}

}  // namespace Ostra
