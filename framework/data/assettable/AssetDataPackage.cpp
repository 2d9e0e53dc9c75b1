/*
 * Keeps one package's bundles and assets in memory and answers lookups from asset name to record,
 * bundle, dependencies and path. Records sit in a vector in order of addition, and a map leads
 * from the lower-cased name to the position there, so both must grow and be cleared together. Each
 * record refers to its bundle by position in the bundle list, which is why bundles are only
 * appended. Loading and saving go through SerializeData, with AssetDataTable doing the file work.
 */
#include "framework/data/assettable/AssetDataPackage.h"

#include "framework/data/assettable/AssetDataTable.h"
#include "framework/core/log/Log.h"
#include "platform/text/Text.h"

namespace Ostra {

namespace {

std::string Lower(std::string_view name) {
    return Hostrun::Text::AsciiToLower(std::string(name));
}

bool EndsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

bool HasUpper(std::string_view name) {
    for (char c : name)
        if (c >= 'A' && c <= 'Z') return true;
    return false;
}

}  // namespace

AssetDataPackage::AssetDataPackage(std::string key, std::string exportPath, int64_t buildTime)
    : m_Key(std::move(key)), m_BuildTime(buildTime), m_ExportPath(std::move(exportPath)) {}

// The export path stays empty here; it is set only by the other constructor or its setter.
AssetDataPackage::AssetDataPackage(const SerializeData& data, std::string filePath)
    : m_FolderPath(std::move(filePath)) {
    SetSerizlizeData(data);
}

void AssetDataPackage::SetSerizlizeData(const SerializeData& data) {
    m_Key = data.key();
    m_BuildTime = data.buildTime();
    // The bundles go in before the assets, because AddAssetData looks up bundle names when it
    // reports a duplicate.
    m_ABUnitArray = data.abUnitArray();
    m_AssetDataList.clear();
    m_AssetDataMap.clear();
    m_AssetDataList.reserve(data.assetDataArray().size());
    m_AssetDataMap.reserve(data.assetDataArray().size());
    // Goes through AddAssetData to rebuild the map; of records whose names differ only in case,
    // the first is kept.
    for (const AssetData& asset : data.assetDataArray()) AddAssetData(asset);
}

bool AssetDataPackage::LoadFromFile(const std::string& path) {
    // The file is read before anything is cleared, so a failed read leaves the current contents as
    // they were. The folder path isn't changed by a reload.
    std::optional<SerializeData> data = AssetDataTable::ReadPackageFile(path);
    if (!data) return false;
    Reset();
    SetSerizlizeData(*data);
    return true;
}

AssetDataPackage::SerializeData AssetDataPackage::GetSerializeData() const {
    std::vector<AssetData> assets;
    assets.reserve(m_AssetDataList.size());
    // The map key is left out, since loading derives it again from the asset's name, which keeps
    // its original case.
    for (const auto& [key, asset] : m_AssetDataList) assets.push_back(asset);
    return SerializeData(m_Key, m_ABUnitArray, std::move(assets), m_BuildTime);
}

bool AssetDataPackage::Save(std::string_view outFolder) const {
    std::string path =
        std::string(outFolder) + m_ExportPath + "/" + AssetDataTable::TableFileName();
    if (AssetDataTable::WritePackageFile(path, GetSerializeData())) {
        Log::i("Success Save AssetDataTable:{0}", path);
        return true;
    }
    Log::e("Failed Save AssetDataTable:{0}", path);
    return false;
}

const AssetData* AssetDataPackage::GetAssetData(std::string_view assetName) const {
    if (m_AssetDataMap.empty()) return nullptr;
    // Most names asked for are stored lower case already: no copy for those.
    std::string lowered;
    // The view is pointed at the lowered copy, which therefore has to be declared outside this
    // statement and live until the lookup is done.
    if (HasUpper(assetName)) assetName = lowered = Lower(assetName);
    auto it = m_AssetDataMap.find(assetName);
    // The pointer leads into the vector: adding an asset, reloading or Reset can invalidate it, so
    // callers shouldn't keep it across those.
    return it == m_AssetDataMap.end() ? nullptr : &m_AssetDataList[it->second].second;
}

bool AssetDataPackage::AddAssetData(const AssetData& data) {
    std::string key = Lower(data.assetName());
    // Only logged: a name ending in a space is still added below.
    if (EndsWith(key, " ")) Log::e("Asset Name Is InValid:{0}", key);
    // The position is the list size before the append, so the first record gets 0. The key is
    // copied here because it is moved into the list afterwards.
    auto [it, added] = m_AssetDataMap.emplace(key, m_AssetDataList.size());
    if (added) {
        m_AssetDataList.emplace_back(std::move(key), data);
        return true;
    }
    // Gives an empty name for an index outside the bundle list, so that reporting a duplicate
    // can't read past its end.
    auto bundleName = [this](int32_t index) -> std::string {
        return index >= 0 && static_cast<size_t>(index) < m_ABUnitArray.size()
                   ? m_ABUnitArray[index].abName
                   : "";
    };
    const AssetData& old = m_AssetDataList[it->second].second;
    std::string oldBundle = bundleName(old.assetBundleIndex());
    std::string newBundle = bundleName(data.assetBundleIndex());
    constexpr std::string_view kAlready = "Already Add AssetData :{0} \n OldAB:{1}      NewAB:{2}";
    // A duplicate is only a warning for names ending in "spritesdata" or when the earlier bundle's
    // name contains "anim"; otherwise it is an error. Either way the first record stays.
    if (EndsWith(data.assetName(), "spritesdata") || oldBundle.find("anim") != std::string::npos)
        Log::w(kAlready, data.assetName(), oldBundle, newBundle);
    else
        Log::e(kAlready, data.assetName(), oldBundle, newBundle);
    return false;
}

int32_t AssetDataPackage::AddAssetBundleName(const std::string& name,
                                             std::vector<std::string> depends, std::string md5,
                                             int32_t fileSize, int64_t buildTime) {
    if (name.empty()) return -1;
    // Bundles and assets share one name map. A known name returns the bundle index of its record,
    // and the dependencies, md5, size and time passed in are dropped.
    if (const AssetData* known = GetAssetData(name)) return known->assetBundleIndex();
    auto index = static_cast<int32_t>(m_ABUnitArray.size());
    m_ABUnitArray.emplace_back(name, std::move(depends), std::move(md5), fileSize, buildTime);
    // The bundle is also recorded as an asset of type 0 pointing at itself, which lets the lookups
    // by asset name find bundles too.
    AddAssetData(AssetData(name, 0, index));
    return index;
}

int32_t AssetDataPackage::GetAssetBundleIndex(std::string_view name) const {
    // A linear search with exact case, unlike the asset lookups, which fold case through the map.
    for (size_t i = 0; i < m_ABUnitArray.size(); ++i)
        if (m_ABUnitArray[i].abName == name) return static_cast<int32_t>(i);
    Log::w("Failed Find AssetBundleIndex By Name:{0}", name);
    return -1;
}

bool AssetDataPackage::GetAssetBundleName(std::string_view assetName, int32_t index,
                                          std::string& name) const {
    // The index comes from the caller and isn't compared with the asset's own bundle index; the
    // asset only has to exist.
    if (index < 0 || static_cast<size_t>(index) >= m_ABUnitArray.size()) return false;
    // The map holds lower-cased names, so the name asked for is folded too:
    // a stored name with capitals finds its bundle as it finds its record.
    if (!GetAssetData(assetName)) return false;
    name = m_ABUnitArray[index].abName;
    return true;
}

const ABUnit* AssetDataPackage::GetABUnit(std::string_view assetName) const {
    const AssetData* data = GetAssetData(assetName);
    if (!data) return nullptr;
    int32_t index = data->assetBundleIndex();
    // A record that points past the bundle list (a damaged table) has none.
    if (index < 0 || static_cast<size_t>(index) >= m_ABUnitArray.size()) return nullptr;
    return &m_ABUnitArray[index];
}

bool AssetDataPackage::GetAssetBundleDepends(std::string_view assetName,
                                             std::vector<std::string>& depends) const {
    const ABUnit* unit = GetABUnit(assetName);
    if (!unit) return false;
    // Left untouched when the lookup fails; on success the list is copied, so it outlives changes
    // to the package.
    depends = unit->abDepends;
    return true;
}

bool AssetDataPackage::GetAssetBundlePath(std::string_view assetName, std::string& path) const {
    const ABUnit* unit = GetABUnit(assetName);
    if (!unit) return false;
    // No separator is inserted, so the folder path has to end with one if the result needs it.
    path = m_FolderPath + unit->abName;
    return true;
}

std::vector<std::string> AssetDataPackage::GetAllAssetNames() const {
    std::vector<std::string> names;
    names.reserve(m_AssetDataList.size());
    for (const auto& [key, asset] : m_AssetDataList) names.push_back(key);
    return names;
}

void AssetDataPackage::Reset() {
    // Clears the contents only; key, build time and both paths remain.
    m_ABUnitArray.clear();
    m_AssetDataList.clear();
    m_AssetDataMap.clear();
}

void AssetDataPackage::Dump() const {
    std::string text = "#DUMP AssetDataGroup :" + m_Key + "\n";
    text += " #DUMP AssetBundleNameArray BEGIN\n";
    for (const ABUnit& unit : m_ABUnitArray) text += unit.ToString() + "\n";
    text += " #DUMP AssetBundleNameArray END\n";
    text += " #DUMP AssetBundleNameArray BEGIN\n";
    for (const auto& [key, asset] : m_AssetDataList) text += asset.assetName() + "\n";
    text += " #DUMP AssetBundleNameArray END\n";
    text += "#DUMP AssetDataGroup END";
    // The whole dump is gathered first and logged as a single entry.
    Log::i(text);
}

}  // namespace Ostra
