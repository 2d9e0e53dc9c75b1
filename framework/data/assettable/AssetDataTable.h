#pragma once
// The asset table: which bundles exist, what each depends on, which bundle
// holds each asset and what kind of resource each name is. It is made of
// packages (AssetDataPackage), one per table file; among copies of one package
// (the same key) the one with the greater build time wins, the later file
// winning a tie. Lookups ask the active packages in load order, so the
// earliest loaded package that knows a name answers; packages whose key holds
// "i18res" are active only for their language ("[cn]" in the key).
//
// Bundle names and dependency names become file paths, so a table file whose
// names are absolute or hold a ".." segment is refused whole.
// Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/data/assettable/AssetDataPackage.h"
#include "framework/data/resources/IAssetTable.h"
#include "framework/core/app/Singleton.h"

namespace Ostra {

// Also the answerer of ResFactory's asset-table seam (IAssetTable), which
// ResMgr::ReloadABTable installs.
class AssetDataTable : public TSingleton<AssetDataTable>, public IAssetTable {
  public:
    using PackagePtr = std::shared_ptr<AssetDataPackage>;

    // Reads one table file (a package path inside the installed package or a
    // file) and takes its package unless a loaded copy of it is newer.
    // False when the table is unchanged.
    bool LoadPackageFromFile(const std::string& path);
    // Empties every package, then forgets them all.
    void Reset();
    // Rebuilds the active list for `language`.
    void SwitchLanguage(std::string_view language);

    // The record of an asset or bundle name in any letter case, from the
    // active packages; null when none knows it.
    const AssetData* GetAssetData(std::string_view assetName) const;
    // The name of the bundle at `bundleIndex` in the first active package that
    // knows the asset; "" (logged) when none does.
    std::string GetAssetBundleName(std::string_view assetName, int32_t bundleIndex) const;
    // The package file path followed by the holding bundle's name; "" (logged).
    std::string GetAssetBundlePath(std::string_view assetName) const;
    // The dependencies of the bundle at a bundle path (or name); empty for
    // none or an unknown bundle.
    std::vector<std::string> GetAllDependenciesByUrl(std::string_view url) const;
    // A bundle by name from any package, the last loaded first; null if none.
    const ABUnit* GetABUnit(std::string_view name) const;
    // The same, to correct a bundle's md5, size and build time in place (the
    // update record does).
    ABUnit* GetABUnit(std::string_view name) {
        return const_cast<ABUnit*>(std::as_const(*this).GetABUnit(name));
    }
    // Every package's bundles, from the last loaded package to the first.
    std::vector<ABUnit> GetAllABUnit() const;
    // A package by key, the last loaded first; null if none.
    AssetDataPackage* GetAssetDataPackage(std::string_view key) const;
    const std::vector<PackagePtr>& allAssetDataPackages() const { return m_AllAssetDataPackages; }

    // Building a table: adds a bundle to the package its name belongs to,
    // making the package when new. The bundle's index, and its package in
    // `package`; -1 and no package for an empty name.
    int32_t AddAssetBundleName(const std::string& name, std::vector<std::string> depends,
                               std::string md5, int32_t fileSize, int64_t buildTime,
                               AssetDataPackage** package = nullptr);
    // Adds an asset to the package of `key`; false (logged) for an unknown key.
    bool AddAssetData(std::string_view key, const AssetData& data);
    // Saves every package under `outFolder`, in load order.
    void Save(std::string_view outFolder) const;
    void Dump() const;

    // The package key and export path a bundle name belongs to.
    static void GetPackageKeyFromABName(std::string_view name, std::string& key,
                                        std::string& exportPath);

    // The table file name: the project configuration's (ProjectPathConfig::
    // abConfigfileName, "asset_bindle_config.bin" by default).
    static std::string TableFileName();
    // The stored package in a table file; nothing, with "Failed Deserialize
    // AssetDataTable:" (unreadable) or "Failed Load AssetDataTable:" (not a
    // package, or names that leave their folder) logged as errors.
    static std::optional<AssetDataPackage::SerializeData> ReadPackageFile(const std::string& path);
    static bool WritePackageFile(const std::string& path,
                                 const AssetDataPackage::SerializeData& data);

    // IAssetTable
    std::optional<AssetRecord> FindAssetData(std::string_view assetName) override;
    std::string FindAssetBundleName(std::string_view assetName, int32_t index) override;
    std::vector<std::string> FindAllDependenciesByUrl(std::string_view url) override;

  private:
    std::vector<PackagePtr> m_ActiveAssetDataPackages;
    std::vector<PackagePtr> m_AllAssetDataPackages;
};

class ABUnitHelper {
  public:
    // The bundles of `newTable` that are newer than their copies in
    // `oldTable` (other md5 and an older build time), and, with `addNew`,
    // those `oldTable` lacks; nothing when either table is missing.
    static std::vector<ABUnit> CalculateLateList(const AssetDataTable* oldTable,
                                                 const AssetDataTable* newTable, bool addNew);
};

}  // namespace Ostra
