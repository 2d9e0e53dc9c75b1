/*
 * Finds or makes the scenit that will carry a component singleton.
 */
#include "framework/core/app/MonoSingleton.h"

#include "framework/core/app/ScenitHelper.h"

namespace Ostra {

// The null root makes the search scene-wide; an empty path yields null, and
// CreateComponentOnScenit then uses NewSingletonScenit.
Hostrun::Scenit* MonoSingleton::FindOrBuild(std::string_view path, bool dontDestroy) {
    return ScenitHelper::FindScenit(nullptr, path, true, dontDestroy);
}

Hostrun::Scenit* MonoSingleton::NewSingletonScenit(std::string_view typeName, bool dontDestroy) {
    std::string name = "Singleton of ";
    name += typeName;
    Hostrun::Scenit* s = Hostrun::Scenit::Create(name);
    if (dontDestroy) s->KeepAcrossLoads();
    return s;
}

}  // namespace Ostra
