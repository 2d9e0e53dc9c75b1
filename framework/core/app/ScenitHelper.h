#pragma once
// Finds scenits by a "A/B/C" path, building the missing levels when asked.
#include <span>
#include <string_view>

#include "platform/scene/Scenit.h"

namespace Ostra {

class ScenitHelper {
public:
    // Splits `path` at '/' and walks it from `root` (scene-wide for the first
    // level when `root` is null). With `build`, a missing level is made under
    // the previous one; a first level made as a root is kept across scene loads
    // when `dontDestroy`. Null for an empty path or a missing level.
    static Hostrun::Scenit* FindScenit(Hostrun::Scenit* root, std::string_view path, bool build,
                                       bool dontDestroy);
    // The same walk over `subPath` from `index` on.
    static Hostrun::Scenit* FindScenit(Hostrun::Scenit* root, std::span<const std::string_view> subPath,
                                       int index, bool build, bool dontDestroy);
};

}  // namespace Ostra
