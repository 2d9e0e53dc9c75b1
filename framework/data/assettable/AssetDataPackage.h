#pragma once
// One package of the asset table: the bundles of one folder group and the
// assets they hold, as one file "asset_bindle_config.bin" stores them.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/data/assettable/ABUnit.h"

namespace Ostra {

class AssetDataPackage {
  public:
    // The stored form: what the package file holds.
    class SerializeData {
      public:
        SerializeData() = default;
        SerializeData(std::string key, std::vector<ABUnit> units, std::vector<AssetData> assets,
                      int64_t buildTime)
            : m_Key(std::move(key)),
              m_ABUnitArray(std::move(units)),
              m_AssetDataArray(std::move(assets)),
              m_BuildTime(buildTime) {}

        const std::string& key() const { return m_Key; }
        void key(std::string value) { m_Key = std::move(value); }
        const std::vector<ABUnit>& abUnitArray() const { return m_ABUnitArray; }
        void abUnitArray(std::vector<ABUnit> value) { m_ABUnitArray = std::move(value); }
        const std::vector<AssetData>& assetDataArray() const { return m_AssetDataArray; }
        void assetDataArray(std::vector<AssetData> value) { m_AssetDataArray = std::move(value); }
        int64_t buildTime() const { return m_BuildTime; }
        void buildTime(int64_t value) { m_BuildTime = value; }

        friend bool operator==(const SerializeData&, const SerializeData&) = default;

      private:
        std::string m_Key;
        std::vector<ABUnit> m_ABUnitArray;
        std::vector<AssetData> m_AssetDataArray;
        int64_t m_BuildTime = 0;
    };

    // For building a package.
    AssetDataPackage(std::string key, std::string exportPath, int64_t buildTime);
    // For a package read from `filePath`.
    AssetDataPackage(const SerializeData& data, std::string filePath);

    const std::string& key() const { return m_Key; }
    void key(std::string value) { m_Key = std::move(value); }
    int64_t buildTime() const { return m_BuildTime; }
    void buildTime(int64_t value) { m_BuildTime = value; }
    const std::string& exportPath() const { return m_ExportPath; }
    void exportPath(std::string value) { m_ExportPath = std::move(value); }
    // The file the package was read from.
    const std::string& folderPath() const { return m_FolderPath; }

    void SetSerizlizeData(const SerializeData& data);
    // Reads the package file again in place; false (logged) when it cannot.
    bool LoadFromFile(const std::string& path);
    // Key, build time, the bundles, and the assets in the order they were added.
    SerializeData GetSerializeData() const;
    // Writes the package to outFolder + exportPath + "/" + the table file name.
    bool Save(std::string_view outFolder) const;

    // By name in any letter case; null when unknown.
    const AssetData* GetAssetData(std::string_view assetName) const;
    // False (logged) when the name is already known.
    bool AddAssetData(const AssetData& data);
    // The bundle's index, adding it when new; -1 for an empty name.
    int32_t AddAssetBundleName(const std::string& name, std::vector<std::string> depends,
                               std::string md5, int32_t fileSize, int64_t buildTime);
    // Position of the bundle named exactly `name`; -1 (logged) when none is.
    int32_t GetAssetBundleIndex(std::string_view name) const;

    // The name of the bundle at `index` when `assetName` is known here.
    bool GetAssetBundleName(std::string_view assetName, int32_t index, std::string& name) const;
    // The bundle that holds the asset, or null.
    const ABUnit* GetABUnit(std::string_view assetName) const;
    bool GetAssetBundleDepends(std::string_view assetName, std::vector<std::string>& depends) const;
    // folderPath() followed by the holding bundle's name.
    bool GetAssetBundlePath(std::string_view assetName, std::string& path) const;
    const std::vector<ABUnit>& GetAllABUnit() const { return m_ABUnitArray; }
    // Asset names as stored (lower case), in the order they were added.
    std::vector<std::string> GetAllAssetNames() const;
    size_t assetCount() const { return m_AssetDataList.size(); }

    void Reset();
    void Dump() const;

  private:
    std::string m_Key;
    int64_t m_BuildTime = 0;
    std::string m_ExportPath;
    std::string m_FolderPath;
    std::vector<ABUnit> m_ABUnitArray;
    // The asset map keeps the order of addition: records in that order, and
    // the lower-cased name of each to its position.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    std::vector<std::pair<std::string, AssetData>> m_AssetDataList;
    std::unordered_map<std::string, size_t, NameHash, std::equal_to<>> m_AssetDataMap;
};

}  // namespace Ostra
