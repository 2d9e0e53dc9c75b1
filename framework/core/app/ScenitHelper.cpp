/*
 * Turns a slash path into level names, then walks them one by one, each found level becoming the
 * parent searched next.
 */
#include "framework/core/app/ScenitHelper.h"

#include <vector>

#include "platform/scene/World.h"

namespace Ostra {

using Hostrun::Scenit;

Scenit* ScenitHelper::FindScenit(Scenit* root, std::string_view path, bool build, bool dontDestroy) {
    if (path.empty()) return nullptr;
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        size_t slash = path.find('/', start);
        // On the last level `slash` is npos, and substr cuts the oversized length at the end of
        // the path. "A/B" gives "A" and "B"; "A//B" also gives an empty middle name.
        parts.push_back(path.substr(start, slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return FindScenit(root, parts, 0, build, dontDestroy);
}

// With `index` at or past the end no level is walked and `root` itself comes back. A current world
// is required even when `root` is given.
Scenit* ScenitHelper::FindScenit(Scenit* root, std::span<const std::string_view> subPath, int index, bool build,
                                 bool dontDestroy) {
    Hostrun::World* world = Hostrun::World::Current();
    if (!world || index < 0) return nullptr;
    Scenit* current = root;
    for (size_t i = static_cast<size_t>(index); i < subPath.size(); ++i) {
        std::string_view name = subPath[i];
        Scenit* next = current ? current->FindChild(name) : world->Find(name);
        if (!next && build) {
            // Made at the world origin, then placed under the previous level
            // keeping that placement.
            next = Scenit::Create(name);
            if (current)
                next->SetParent(current, true);
            else if (i == 0 && dontDestroy)
                next->KeepAcrossLoads();
        }
        if (!next) return nullptr;
        current = next;
    }
    return current;
}

}  // namespace Ostra
