#pragma once
// The two base addresses of resource updates: the file server of the asset
// tables and bundles, and the one of the packages zipped whole. Both empty
// until the application sets them, before an update. Main thread only.
#include <string>

namespace Ostra {

struct ResUpdateConfig {
    static inline std::string RES_WEB_URL;
    static inline std::string ZIP_WEB_URL;
};

}  // namespace Ostra
