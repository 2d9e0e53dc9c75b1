#pragma once
// One asset bundle and one asset as the asset table stores them.
#include <cstdint>
#include <string>
#include <vector>

namespace Ostra {

class ABUnit {
  public:
    ABUnit() = default;
    // Dependencies may be empty: a bundle without any is stored with none.
    ABUnit(std::string name, std::vector<std::string> depends, std::string md5, int32_t fileSize,
           int64_t buildTime);

    // "ABName:name<md5>-<buildTime>-<fileSizeB>", then " #:" and the name of
    // each dependency.
    std::string ToString() const;

    friend bool operator==(const ABUnit&, const ABUnit&) = default;

    std::string abName;
    // Names of the bundles this one needs; empty for none (stored as null).
    std::vector<std::string> abDepends;
    std::string md5;
    int64_t buildTime = 0;
    int32_t fileSize = 0;
};

class AssetData {
  public:
    AssetData() = default;
    AssetData(std::string assetName, int16_t assetType, int32_t assetBundleIndex)
        : m_AssetName(std::move(assetName)), m_AbIndex(assetBundleIndex), m_AssetType(assetType) {}

    const std::string& assetName() const { return m_AssetName; }
    void assetName(std::string name) { m_AssetName = std::move(name); }
    // Position of the holding bundle in its package's bundle list.
    int32_t assetBundleIndex() const { return m_AbIndex; }
    void assetBundleIndex(int32_t index) { m_AbIndex = index; }
    // eResType code: 0 a bundle, 1 an asset, 2 a scene.
    int16_t assetType() const { return m_AssetType; }
    void assetType(int16_t type) { m_AssetType = type; }

    friend bool operator==(const AssetData&, const AssetData&) = default;

  private:
    std::string m_AssetName;
    int32_t m_AbIndex = 0;
    int16_t m_AssetType = 0;
};

}  // namespace Ostra
