/*
 * Resolves a child path under a parent and logs a failed lookup as message and name joined without
 * a space; the caller still gets null.
 */
#include "framework/ui/helpers/UIFinder.h"

#include <string>

#include "framework/core/log/Log.h"

namespace Ostra {

void UIFinder::LogMissing(std::string_view what, std::string_view name) {
    Log::e("{0}{1}", what, name);
}

Hostrun::Scenit* UIFinder::FindTransform(Hostrun::Scenit* parent, std::string_view name) {
    if (!parent) return nullptr;
    Hostrun::Scenit* child = parent->FindPath(name);
    if (!child) LogMissing("Error Not Find Obj:", name);
    return child;
}

}  // namespace Ostra
