#pragma once
// What the resource layer asks of the asset table: which names are bundles,
// assets or scenes, which bundle holds an asset and what a bundle depends on.
//
// The asset table installs its answerer with ResFactory::SetAssetTable (and
// removes it with nullptr before it goes away). With none installed, no name
// is known to the table: names resolve by prefix only, and bundles and
// assets find no records.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Ostra {

// One asset record: its stored name, the index of its bundle in its
// package and its kind code (eResType: 0 bundle, 1 asset, 2 scene).
struct AssetRecord {
    std::string assetName;
    int32_t assetBundleIndex = 0;
    int16_t assetType = 0;
};

class IAssetTable {
  public:
    virtual ~IAssetTable() = default;
    // The record of a name among the active packages (letter case ignored),
    // or nothing.
    virtual std::optional<AssetRecord> FindAssetData(std::string_view assetName) = 0;
    // The name of the bundle at `index` in the package that knows
    // `assetName`; empty when none answers.
    virtual std::string FindAssetBundleName(std::string_view assetName, int32_t index) = 0;
    // The bundles a bundle depends on; empty for none.
    virtual std::vector<std::string> FindAllDependenciesByUrl(std::string_view url) = 0;
};

}  // namespace Ostra
