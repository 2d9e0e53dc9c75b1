/*
 * Cuts asset paths by plain string search; GetFolderPath alone goes through std::filesystem.
 */
#include "framework/core/parse/PathHelper.h"

#include <filesystem>

namespace Ostra {

std::string PathHelper::FileNameWithoutSuffix(std::string_view name) {
    // The whole path is searched, folders included, so "a.b/c" gives "a".
    size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return std::string(name);
    return std::string(name.substr(0, dot));
}

std::string PathHelper::FullAssetPath2Name(std::string_view fullPath) {
    std::string s = FileNameWithoutSuffix(fullPath);
    size_t slash = s.rfind('/');
    if (slash == std::string::npos || slash == 0) return s;
    return s.substr(slash + 1);
}

std::string PathHelper::GetFolderPath(std::string_view filePath) {
    // Normalising is purely textual: ".." is folded without touching the disk, so symbolic links
    // are not followed.
    std::filesystem::path p = std::filesystem::absolute(std::filesystem::path(filePath)).lexically_normal();
    return p.parent_path().generic_string() + "/";
}

}  // namespace Ostra
