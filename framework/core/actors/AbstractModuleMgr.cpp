/*
 * Registers added module components under their plain class names and finds them again by name.
 */
#include "framework/core/actors/AbstractModuleMgr.h"

#include <typeinfo>

#include "framework/core/log/Log.h"
#include "platform/scene/TypeName.h"

namespace Ostra {

void AbstractModuleMgr::OnAddCom(ICom* com) {
    auto* module = dynamic_cast<IModule*>(com);
    if (!module) return;
    std::string name(Hostrun::CachedTypeName(typeid(*com)));
    if (m_ModuleMgrMap.contains(name)) {
        Log::e("ModuleMgr Already Add Module:{0}", name);
        return;
    }
    // For a plain component the cast to Behaviour gives null and the handle stays empty.
    m_ModuleMgrMap.emplace(name, Registered{module, Hostrun::Handle<Hostrun::Behaviour>(
                                                        dynamic_cast<Hostrun::Behaviour*>(com))});
    OnModuleRegister(module);
}

IModule* AbstractModuleMgr::GetModule(std::string_view name) const {
    auto it = m_ModuleMgrMap.find(std::string(name));
    if (it == m_ModuleMgrMap.end()) return nullptr;
    const Registered& r = it->second;
    // A pointer was stored but its checked read is null: the engine has destroyed the scene
    // module. Plain modules stored none and pass.
    if (r.scene.get_unchecked() && !r.scene.get()) return nullptr;
    return r.module;
}

}  // namespace Ostra
