#pragma once
// File-name and folder strings of asset paths.
#include <string>
#include <string_view>

namespace Ostra {

class PathHelper {
public:
    // In front of the last '.', unless that '.' is the first character.
    static std::string FileNameWithoutSuffix(std::string_view name);
    // The suffix cut first, then what follows the last '/' (unless that '/'
    // is the first character): "UI/Main/ShopPanel.prefab" gives "ShopPanel".
    static std::string FullAssetPath2Name(std::string_view fullPath);
    // The absolute folder of the file, with a trailing '/'.
    static std::string GetFolderPath(std::string_view filePath);
};

}  // namespace Ostra
