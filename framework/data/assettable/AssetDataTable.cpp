/*
 * Answers which bundle holds an asset and which bundles a bundle depends on, from packages read
 * out of table files or built up by calls. Two lists share the same package objects: one keeps
 * what was loaded or built, in load order, the other the part that fits the current language.
 * Loading and building change only the first, so SwitchLanguage has to run afterwards before the
 * asset and dependency lookups see the change. Lookups by bundle name or package key use the first
 * list and need no such call. Pointers handed out lead into the packages and can dangle after a
 * replacement or Reset.
 */
#include "framework/data/assettable/AssetDataTable.h"

#include <algorithm>

#include "platform/text/DateTime.h"
#include "framework/core/files/FileMgr.h"
#include "framework/core/log/Log.h"
#include "framework/data/assettable/Nrbf.h"
#include "framework/data/config/ProjectPathConfig.h"
#include "framework/data/saves/SerializeHelper.h"
#include "platform/text/Text.h"

namespace Ostra {

namespace {

// A name that stays inside the folder it is joined to: not absolute and
// without a ".." segment.
bool Confined(std::string_view name) {
    // An empty name passes. The check for it comes first because front() on an empty view is
    // undefined.
    if (!name.empty() && (name.front() == '/' || name.front() == '\\')) return false;
    for (size_t start = 0; start <= name.size();) {
        size_t end = name.find('/', start);
        // The last segment has no slash after it, so it is closed at the end of the name. In
        // "ui/.." the second segment runs from 3 to 5 and is caught; in "ui/a" the next start is
        // 5, past the size of 4, and the loop ends. Left at npos, end + 1 would wrap to 0 and the
        // walk would start over.
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

bool NamesConfined(const AssetDataPackage::SerializeData& data) {
    for (const ABUnit& unit : data.abUnitArray()) {
        if (!Confined(unit.abName)) return false;
        for (const std::string& depend : unit.abDepends)
            if (!Confined(depend)) return false;
    }
    return true;
}

}  // namespace

std::string AssetDataTable::TableFileName() { return ProjectPathConfig::abConfigfileName(); }

std::optional<AssetDataPackage::SerializeData> AssetDataTable::ReadPackageFile(
    const std::string& path) {
    std::optional<Nrbf::Object> root =
        SerializeHelper::DeserializeBinary(FileMgr::S().OpenReadStream(path));
    if (!root) {
        Log::e("Failed Deserialize AssetDataTable:{0}", path);
        return std::nullopt;
    }
    // A readable file may hold another stored type than a package. get_if then gives null instead
    // of throwing, and the message differs from the one for an unreadable file.
    auto* data = std::get_if<AssetDataPackage::SerializeData>(&*root);
    if (!data) {
        Log::e("Failed Load AssetDataTable:{0}", path);
        return std::nullopt;
    }
    if (!NamesConfined(*data)) {
        Log::e("Refused a bundle name outside its folder in {0}", path);
        Log::e("Failed Load AssetDataTable:{0}", path);
        return std::nullopt;
    }
    // The data lies inside root, which ends with this call, so its contents are moved into the
    // result.
    return std::move(*data);
}

bool AssetDataTable::WritePackageFile(const std::string& path,
                                      const AssetDataPackage::SerializeData& data) {
    // The serializer takes a pointer to the variant type, so the package data is copied into one
    // first.
    const Nrbf::Object root = data;
    try {
        return SerializeHelper::SerializeBinary(path, &root);
    } catch (const std::exception& e) {
        Log::e(e);
        return false;
    }
}

bool AssetDataTable::LoadPackageFromFile(const std::string& path) {
    if (path.empty()) return false;
    // Reading and checking come before the list is touched, so a bad file leaves the loaded
    // packages as they were.
    std::optional<AssetDataPackage::SerializeData> data = ReadPackageFile(path);
    if (!data) return false;
    auto package = std::make_shared<AssetDataPackage>(*data, path);
    for (size_t i = m_AllAssetDataPackages.size(); i-- > 0;) {
        if (m_AllAssetDataPackages[i]->key() != package->key()) continue;
        // Only a strictly older file is turned away: against a loaded build time of 10, a file of
        // 9 stops here, while 10 or 11 goes on to replace the copy.
        if (package->buildTime() < m_AllAssetDataPackages[i]->buildTime()) return false;
        // The active list shares ownership, so the replaced copy may go on answering lookups until
        // SwitchLanguage rebuilds that list.
        m_AllAssetDataPackages.erase(m_AllAssetDataPackages.begin() + static_cast<ptrdiff_t>(i));
        break;
    }
    m_AllAssetDataPackages.push_back(std::move(package));
    return true;
}

void AssetDataTable::Reset() {
    // Packages are shared, so one may outlive the clear below in another holder's hands; that
    // holder is left with a package that was Reset.
    for (size_t i = m_AllAssetDataPackages.size(); i-- > 0;) m_AllAssetDataPackages[i]->Reset();
    m_AllAssetDataPackages.clear();
    m_ActiveAssetDataPackages.clear();
}

void AssetDataTable::SwitchLanguage(std::string_view language) {
    m_ActiveAssetDataPackages.clear();
    // The brackets are part of the match: "cn" becomes "[cn]", which is found in the key
    // "i18res/[cn]" but not in "i18res/[en]".
    std::string tag(1, '[');
    tag.append(language).push_back(']');
    // Walking backwards stores the packages in reverse: a, b, c loaded in that order become c, b,
    // a. The lookups below rely on this when they start from the end to reach a first.
    for (size_t i = m_AllAssetDataPackages.size(); i-- > 0;) {
        const std::string& key = m_AllAssetDataPackages[i]->key();
        if (key.find("i18res") == std::string::npos || key.find(tag) != std::string::npos)
            m_ActiveAssetDataPackages.push_back(m_AllAssetDataPackages[i]);
    }
    Log::i("AssetDataTable Switch 2 Language:{0}", language);
}

// The active list holds the packages in reverse load order; every active
// lookup walks it from its end, that is in load order.

const AssetData* AssetDataTable::GetAssetData(std::string_view assetName) const {
    for (size_t i = m_ActiveAssetDataPackages.size(); i-- > 0;)
        if (const AssetData* data = m_ActiveAssetDataPackages[i]->GetAssetData(assetName))
            return data;
    return nullptr;
}

std::string AssetDataTable::GetAssetBundleName(std::string_view assetName,
                                               int32_t bundleIndex) const {
    std::string name;
    // A bundle index counts within one package, so it means nothing without the asset name, which
    // finds the package it belongs to.
    for (size_t i = m_ActiveAssetDataPackages.size(); i-- > 0;)
        if (m_ActiveAssetDataPackages[i]->GetAssetBundleName(assetName, bundleIndex, name))
            return name;
    Log::w("Failed GetAssetBundleName : {0} - Index:{1}", assetName, bundleIndex);
    return {};
}

std::string AssetDataTable::GetAssetBundlePath(std::string_view assetName) const {
    std::string path;
    for (size_t i = m_ActiveAssetDataPackages.size(); i-- > 0;)
        if (m_ActiveAssetDataPackages[i]->GetAssetBundlePath(assetName, path)) return path;
    Log::w("Failed GetAssetBundlePath : {0}", assetName);
    return {};
}

std::vector<std::string> AssetDataTable::GetAllDependenciesByUrl(std::string_view url) const {
    // Packages know bundles by name, so a path has to be cut down to the name before any of them
    // is asked.
    std::string name = ProjectPathConfig::AssetBundleUrl2Name(url);
    std::vector<std::string> depends;
    for (size_t i = m_ActiveAssetDataPackages.size(); i-- > 0;)
        if (m_ActiveAssetDataPackages[i]->GetAssetBundleDepends(name, depends)) return depends;
    // No warning is logged here, and the caller can't tell an unknown bundle from one without
    // dependencies.
    return {};
}

const ABUnit* AssetDataTable::GetABUnit(std::string_view name) const {
    for (size_t i = m_AllAssetDataPackages.size(); i-- > 0;)
        if (const ABUnit* unit = m_AllAssetDataPackages[i]->GetABUnit(name)) return unit;
    return nullptr;
}

std::vector<ABUnit> AssetDataTable::GetAllABUnit() const {
    std::vector<ABUnit> units;
    for (size_t i = m_AllAssetDataPackages.size(); i-- > 0;) {
        const std::vector<ABUnit>& own = m_AllAssetDataPackages[i]->GetAllABUnit();
        units.insert(units.end(), own.begin(), own.end());
    }
    return units;
}

// The table keeps ownership of the package behind the returned pointer.
AssetDataPackage* AssetDataTable::GetAssetDataPackage(std::string_view key) const {
    for (size_t i = m_AllAssetDataPackages.size(); i-- > 0;)
        if (m_AllAssetDataPackages[i]->key() == key) return m_AllAssetDataPackages[i].get();
    return nullptr;
}

std::optional<AssetRecord> AssetDataTable::FindAssetData(std::string_view assetName) {
    const AssetData* data = GetAssetData(assetName);
    if (!data) return std::nullopt;
    return AssetRecord{data->assetName(), data->assetBundleIndex(), data->assetType()};
}

std::string AssetDataTable::FindAssetBundleName(std::string_view assetName, int32_t index) {
    return GetAssetBundleName(assetName, index);
}

std::vector<std::string> AssetDataTable::FindAllDependenciesByUrl(std::string_view url) {
    return GetAllDependenciesByUrl(url);
}

void AssetDataTable::GetPackageKeyFromABName(std::string_view name, std::string& key,
                                             std::string& exportPath) {
    size_t slash = name.find('/');
    if (slash == std::string_view::npos) {
        key = exportPath = name;
        return;
    }
    key = exportPath = name.substr(0, slash);
    // Folder groups per language or sub-resource: "i18res/cn/ui/a" is the
    // package "i18res/[cn]", exported to "i18res/cn".
    for (std::string_view word : {std::string_view("i18res"), std::string_view("subres")}) {
        size_t at = name.find(word);
        if (at == std::string_view::npos) continue;
        // When the name ends with the folder word, one past it would lie outside the name and the
        // substr for the rest would throw. "ui/i18res" gives 3 + 6 + 1 = 10, cut to its size of 9,
        // which leaves an empty rest.
        size_t prefixEnd = std::min(name.size(), at + word.size() + 1);
        size_t restEnd = name.find('/', prefixEnd);
        if (restEnd == std::string_view::npos) restEnd = name.size();
        std::string_view prefix = name.substr(0, prefixEnd);
        // For "game/subres/level1/map" the prefix is the first 12 characters, "game/subres/", and
        // the rest runs from 12 to 18, "level1". The key becomes "game/subres/[level1]" and the
        // export path "game/subres/level1".
        std::string_view rest = name.substr(prefixEnd, restEnd - prefixEnd);
        if (!rest.empty()) {
            key = std::string(prefix) + "[" + std::string(rest) + "]";
            exportPath = std::string(prefix) + std::string(rest);
        }
        return;
    }
}

int32_t AssetDataTable::AddAssetBundleName(const std::string& name,
                                           std::vector<std::string> depends, std::string md5,
                                           int32_t fileSize, int64_t buildTime,
                                           AssetDataPackage** package) {
    // Cleared before the first return, so an empty name can't leave the caller with an old
    // pointer.
    if (package) *package = nullptr;
    if (name.empty()) return -1;
    std::string key, exportPath;
    GetPackageKeyFromABName(name, key, exportPath);
    AssetDataPackage* owner = GetAssetDataPackage(key);
    if (!owner) {
        // The new package joins the loaded list only: GetABUnit finds its bundles at once, the
        // active lookups after the next SwitchLanguage.
        m_AllAssetDataPackages.push_back(std::make_shared<AssetDataPackage>(
            key, std::move(exportPath), Hostrun::LocalNowTicks()));
        owner = m_AllAssetDataPackages.back().get();
        Log::i("#Create Config Group:{0}", key);
    }
    if (package) *package = owner;
    return owner->AddAssetBundleName(name, std::move(depends), std::move(md5), fileSize, buildTime);
}

bool AssetDataTable::AddAssetData(std::string_view key, const AssetData& data) {
    // Unlike AddAssetBundleName, this makes no package, so a bundle of that package has to be
    // added first.
    AssetDataPackage* package = GetAssetDataPackage(key);
    if (!package) {
        Log::e("Not Find Group:{0}", key);
        return false;
    }
    return package->AddAssetData(data);
}

void AssetDataTable::Save(std::string_view outFolder) const {
    for (const PackagePtr& package : m_AllAssetDataPackages) package->Save(outFolder);
}

void AssetDataTable::Dump() const {
    Log::i("#DUMP AssetDataTable BEGIN");
    for (const PackagePtr& package : m_AllAssetDataPackages) package->Dump();
    Log::i("#DUMP AssetDataTable END");
}

std::vector<ABUnit> ABUnitHelper::CalculateLateList(const AssetDataTable* oldTable,
                                                    const AssetDataTable* newTable, bool addNew) {
    std::vector<ABUnit> late;
    if (!oldTable || !newTable) return late;
    std::vector<ABUnit> units = newTable->GetAllABUnit();
    // GetAllABUnit starts with the last loaded package, so this backward walk takes packages in
    // load order, with the bundles of each from last to first.
    for (size_t i = units.size(); i-- > 0;) {
        // Both the md5 and the time must differ the right way: "old" at 10 against "new" at 20 is
        // listed, but "old" at 30 against "new" at 20 is not, nor is an equal md5 with a later
        // time.
        const ABUnit* old = oldTable->GetABUnit(units[i].abName);
        if (!old) {
            if (addNew) late.push_back(units[i]);
        } else if (old->md5 != units[i].md5 && old->buildTime < units[i].buildTime) {
            late.push_back(units[i]);
        }
    }
    return late;
}

}  // namespace Ostra
