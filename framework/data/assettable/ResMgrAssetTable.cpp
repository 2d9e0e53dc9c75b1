// The asset table's side of the registry: loading the shipped and downloaded
// table files and the new-install pass.
#include <filesystem>
#include <system_error>

#include "framework/data/assettable/AssetDataTable.h"
#include "framework/core/files/FileMgr.h"
#include "framework/core/files/FilePath.h"
#include "framework/core/log/Log.h"
#include "framework/data/config/ProjectPathConfig.h"
#include "framework/data/resources/ResFactory.h"
#include "framework/data/resources/ResMgr.h"
#include "platform/io/StoredSettings.h"

namespace Ostra {

namespace {

// Every downloaded table file under the persistent "Res/" folder, a folder's
// files before its sub-folders.
std::vector<std::string> DownloadedTableFiles() {
    std::vector<std::string> files;
    try {
        FilePath::GetFileInFolder(FilePath::persistentDataPath4Res(),
                                  AssetDataTable::TableFileName(), &files);
    } catch (const std::filesystem::filesystem_error& e) {
        // The folder is made on first use; one removed since holds nothing.
        Log::w("No downloaded asset tables: {0}", e.what());
    }
    return files;
}

// Keeps the low 32 bits of the value and reads them as signed, so (7 << 32) | 20 gives 20 and
// 0xFFFFFFFF gives -1.
int32_t Low32(int64_t value) {
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

}  // namespace

// The order matters. ProcessNewInstall takes the shared table to be the shipped one, so the
// downloaded files may join it only afterwards; loaded earlier, they would be compared with
// themselves.
void ResMgr::ReloadABTable() {
    AssetDataTable& table = AssetDataTable::S();
    table.Reset();
    std::vector<std::string> shipped;
    FileMgr::S().GetFileInInner(AssetDataTable::TableFileName(), &shipped);
    for (const std::string& path : shipped) table.LoadPackageFromFile(path);
    ProcessNewInstall();
    for (const std::string& path : DownloadedTableFiles()) table.LoadPackageFromFile(path);
    table.SwitchLanguage("cn");
    ResFactory::SetAssetTable(&table);
}

// Expects the shared table to hold the shipped packages already. A stored key that no longer names
// a package counts as a new install, just as a missing key does.
bool ResMgr::CheckIsNewInstall() {
    std::string key = Hostrun::StoredSettings::GetString(INNER_RES_PACKAGE);
    if (key.empty()) return true;
    AssetDataPackage* package = AssetDataTable::S().GetAssetDataPackage(key);
    if (!package) return true;
    int32_t stored = Hostrun::StoredSettings::GetInt(INNER_RES_BUILDTIME, 0);
    // Subtracting as unsigned lets the result wrap without signed overflow. Low bits of 0xFFFFFFFF
    // against a stored 0 give -1, which is still the same install, while 22 against 20 gives 2 and
    // is a new one.
    auto difference = static_cast<int32_t>(static_cast<uint32_t>(Low32(package->buildTime())) -
                                           static_cast<uint32_t>(stored));
    return difference < -1 || difference > 1;
}

void ResMgr::ProcessNewInstall() {
    bool isNew = CheckIsNewInstall();
    Log::i("Check Is New Install:{0}", isNew ? "True" : "False");
    if (!isNew) return;
    // A separate table, so that the downloaded packages can be compared with the shipped ones
    // without entering the shared table.
    AssetDataTable downloaded;
    for (const std::string& path : DownloadedTableFiles()) downloaded.LoadPackageFromFile(path);
    AssetDataTable& shipped = AssetDataTable::S();
    for (const ABUnit& unit : ABUnitHelper::CalculateLateList(&downloaded, &shipped, false)) {
        // "" for a name that would leave the download folder.
        std::string file = ProjectPathConfig::AssetBundleName2ExterUrl(unit.abName);
        // With an error code the file calls do not throw, so one file that cannot be removed does
        // not stop the rest.
        std::error_code error;
        if (!file.empty() && std::filesystem::is_regular_file(file, error))
            std::filesystem::remove(file, error);
    }
    const auto& packages = shipped.allAssetDataPackages();
    // Without a shipped package there is nothing to record, and front() below needs at least one.
    if (packages.empty()) return;
    // CheckIsNewInstall looks this key up at the next start and compares the build time of that
    // same package.
    Hostrun::StoredSettings::SetString(INNER_RES_PACKAGE, packages.front()->key());
    Hostrun::StoredSettings::SetInt(INNER_RES_BUILDTIME, Low32(packages.front()->buildTime()));
    Hostrun::StoredSettings::Save();
}

}  // namespace Ostra
