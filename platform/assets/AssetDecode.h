#pragma once
// Turning a file into an asset, shared by built-in resources and bundles.
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "platform/assets/Asset.h"

namespace Hostrun::detail {

// Extensions tried, in this order, for a built-in resource named without one.
inline constexpr std::array<std::string_view, 12> kAssetExtensions = {
    ".template", ".scene", ".config", ".png", ".wav", ".ogg", ".ttf", ".txt", ".json", ".bytes", ".csv", ".xml"};

// The file name without its folders and its last extension.
std::string_view AssetBaseName(std::string_view path);
// The last extension with its dot ("" for none), from the file name only.
std::string_view AssetExtension(std::string_view path);

// A relative path that stays inside its folder: not empty, not absolute and
// without a ".." segment.
bool IsConfinedPath(std::string_view path);

// The asset that `bytes` of the file `path` make, by the path's extension,
// named after the file; null with the reason in `error`.
std::unique_ptr<Asset> DecodeAsset(std::string_view path, std::string bytes, std::string* error);

}  // namespace Hostrun::detail
