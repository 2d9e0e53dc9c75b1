/*
 * Updates a package through a chain of callbacks on one pooled loader, whose presence marks the
 * handler as busy. The check merges the update record into the loaded table, fetches the remote
 * table and keeps the difference as the update list. The update queues one resource per listed
 * bundle, and each result goes either to the record or to the failed list. When the loader ends,
 * the failed list decides between another round, giving up and putting the new table into use. A
 * check has to come before an update, which works from the list it left.
 */
#include "framework/data/update/ResPackageHandler.h"

#include <filesystem>

#include "framework/data/assettable/AssetDataTable.h"
#include "framework/core/crypto/EncryptUtil.h"
#include "framework/core/files/FilePath.h"
#include "platform/io/Files.h"
#include "framework/core/log/Log.h"
#include "framework/data/net/HotUpdateRes.h"
#include "framework/data/resources/ResLoader.h"
#include "framework/data/resources/ResMgr.h"
#include "platform/text/Text.h"
#include "framework/data/update/ZipMgr.h"

namespace Ostra {

namespace fs = std::filesystem;

namespace {

// Nominal sizes for the table and the zip, which no table entry describes. Both are queued without
// a checker, unlike the bundles.
constexpr int32_t kTableExpectedSize = 1000;
constexpr int32_t kZipExpectedSize = 10000;

// Whether downloaded bytes are the bundle the table describes; a size of 0
// or an empty md5 is not checked.
bool IsTheBundle(const ABUnit& unit, std::string_view bytes) {
    // The cast runs for positive sizes alone, so a negative size cannot turn into a huge unsigned
    // one.
    const bool sizeOk = unit.fileSize <= 0 || bytes.size() == static_cast<size_t>(unit.fileSize);
    // Both digests are lowered first, so the case of the hex digits in the table does not matter.
    const bool md5Ok = unit.md5.empty() || Hostrun::Text::AsciiToLower(EncryptUtil::Md532(bytes)) ==
                                               Hostrun::Text::AsciiToLower(unit.md5);
    if (!sizeOk || !md5Ok)
        Log::e("Update Res Rejected:{0} ({1} bytes, {2} expected{3})", unit.abName, bytes.size(),
               unit.fileSize, md5Ok ? "" : ", md5 differs");
    return sizeOk && md5Ok;
}

}  // namespace

std::string ResPackageHandler::AssetName2ResName(std::string_view name) {
    return std::string(HotUpdateRes::PREFIX_KEY) + std::string(name);
}

ResPackageHandler::ResPackageHandler(ResPackage package) : m_Package(std::move(package)) {}

ResPackageHandler::~ResPackageHandler() {
    // The load callbacks hold `this`, so the loader is given back while the members they use still
    // exist.
    ClearLoader();
    if (m_Record) m_Record->Close();
}

void ResPackageHandler::ClearLoader() {
    // The member is cleared before the loader is recycled: whatever runs during the recycling
    // already sees isWorking() false, and a second call does nothing.
    if (!m_Loader) return;
    ResLoader* loader = m_Loader;
    m_Loader = nullptr;
    loader->Recycle2Cache();
}

std::string ResPackageHandler::currentUpdateFile() const {
    WWWDownloader* downloader = WWWDownloader::S();
    return downloader ? downloader->targetFile() : std::string();
}

void ResPackageHandler::ApplyUpdateRecord() {
    // A record left from an earlier check is closed before another is made for the same package.
    if (m_Record) m_Record->Close();
    m_Record = std::make_unique<ResUpdateRecord>(m_Package);
    try {
        m_Record->Load();
    } catch (const std::exception& e) {
        // A damaged record only costs downloads: start a new one.
        Log::e("Damaged Update Record {0}: {1}", m_Record->recordFilePath(), e.what());
        m_Record->Delete();
        m_Record = std::make_unique<ResUpdateRecord>(m_Package);
    }
    // The loaded table has to learn of the bundles already fetched before the remote table is
    // compared with it; otherwise they would be listed and downloaded again.
    m_Record->ModifyAssetDataTable(AssetDataTable::S());
    m_Record->Close();
}

bool ResPackageHandler::Queue(const std::string& name, const ResListener& listener,
                              std::string localPath, std::string url, int32_t fileSize,
                              OnDownloadValidCheck checker) {
    // Needs m_Loader to be set. Callers start LoadAsync after this returns, when the resource
    // already has its path, address and checker.
    m_Loader->Add2Load(name, listener, true);
    auto* res = ResMgr::S()->GetRes<HotUpdateRes>(name);
    if (!res) return false;
    res->SetUpdateInfo(std::move(localPath), std::move(url), fileSize, std::move(checker));
    return true;
}

// ------------------------------------------------------------------ the check

void ResPackageHandler::CheckUpdateList(Listener listener) {
    if (m_Loader) {
        Log::w("Package Handler is Working.");
        return;
    }
    ApplyUpdateRecord();
    m_Loader = ResLoader::Allocate("ResPackageHolder");
    m_CheckListener = std::move(listener);
    const std::string configFile = m_Package.configFile();
    const std::string name = AssetName2ResName(configFile);
    // One relative path names the resource, the cached file and the file on the server. The table
    // goes to the download cache, not to "Res/", so the installed table stays in place until every
    // bundle is in.
    Queue(name, nullptr, FilePath::persistentDownloadCachePath() + configFile,
          ResPackage::GetAssetUrl(configFile), kTableExpectedSize, nullptr);
    // The whole load's end, not the resource's callback: a table still ready
    // from an earlier check answers at once, and the loader must not go back
    // to its pool while it is queuing.
    m_Loader->LoadAsync([this, name] { OnTableLoaded(name); });
}

void ResPackageHandler::OnTableLoaded(const std::string& resName) {
    auto* res = ResMgr::S()->GetRes<HotUpdateRes>(resName);
    // The results of an earlier check are dropped first, so a failed download leaves no list and
    // needUpdate() is false.
    m_NeedUpdateFileList.reset();
    m_NeedUpdateFileCount = 0;
    m_NeedUpdateFileSize = 0;
    if (!res || res->resState() != eResState::kReady) {
        Log::e("Download remote abConfig File Failed.");
    } else {
        // A separate table object, so reading the remote table leaves the loaded one untouched for
        // the comparison.
        AssetDataTable remote;
        remote.LoadPackageFromFile(res->localResPath());
        std::vector<ABUnit> late =
            ABUnitHelper::CalculateLateList(&AssetDataTable::S(), &remote, true);
        for (const std::string& blocked : m_Package.updateBlackList()) {
            // Walks from the end and drops at most one unit per blocked name. The index is tested
            // before it is lowered: three units give 2, 1, 0, and an empty list skips the body.
            // The break follows the erase directly, so no shifted index is used.
            for (size_t i = late.size(); i-- > 0;) {
                if (late[i].abName != blocked) continue;
                late.erase(late.begin() + static_cast<ptrdiff_t>(i));
                break;
            }
        }
        m_NeedUpdateFileCount = static_cast<int32_t>(late.size());
        for (const ABUnit& unit : late) m_NeedUpdateFileSize += static_cast<float>(unit.fileSize);
        m_NeedUpdateFileList = std::move(late);
    }
    // The loader goes back before the listener runs; otherwise a StartUpdate called from the
    // listener would find the handler busy. The resource pointer is not used past this point.
    ClearLoader();
    // Moved out and cleared before the call, so a listener that starts a new check can set the
    // member again without losing it.
    if (Listener listener = std::move(m_CheckListener)) {
        m_CheckListener = nullptr;
        listener(this);
    }
}

// ----------------------------------------------------------------- the update

void ResPackageHandler::StartUpdate(Listener listener) {
    if (!needUpdate()) {
        Log::i("No Update List For Update");
        if (listener) listener(this);
        return;
    }
    m_UpdateListener = std::move(listener);
    // Reset here and not in InnerStartUpdate, so retry rounds add to the same totals: 8 bundles in
    // the first round and 2 in a retry end at 10.
    m_AlreadyUpdateFileSize = 0;
    m_AlreadyUpdateFileCount = 0;
    m_RetryCount = 0;
    // Passes a copy; the list itself stays until an update succeeds.
    InnerStartUpdate(*m_NeedUpdateFileList);
}

void ResPackageHandler::OnFailedStartTimeReach() {
    Log::w("## Try Start Update Failed Res.");
    // Emptied before the round starts, because that round adds its own failures here and
    // OnUpdateFinished takes any entry as a failed bundle.
    std::vector<ABUnit> failed = std::move(m_UpdateFailedList);
    m_UpdateFailedList.clear();
    InnerStartUpdate(std::move(failed));
}

void ResPackageHandler::InnerStartUpdate(std::vector<ABUnit> units) {
    if (units.empty()) return;
    if (m_Loader) {
        Log::w("Package Handler is Working.");
        return;
    }
    if (!m_Record) m_Record = std::make_unique<ResUpdateRecord>(m_Package);
    m_Loader = ResLoader::Allocate("ResPackageHolder");
    m_UpdateUnitMap.clear();
    for (const ABUnit& unit : units) {
        const std::string name = AssetName2ResName(unit.abName);
        // Keyed by resource name, since that is what OnUnitLoaded gets to find the unit again.
        m_UpdateUnitMap[name] = unit;
        const std::string relative = m_Package.GetABLocalRelativePath(unit.abName);
        // Bundles are written straight to their final place under "Res/"; only the table waits in
        // the cache.
        Queue(name, ResListener(this, &ResPackageHandler::OnUnitLoaded),
              FilePath::persistentDataPath4Res() + relative, ResPackage::GetAssetUrl(relative),
              unit.fileSize, OnDownloadValidCheck([unit](std::string_view bytes) {
                  // The checker owns a copy of the unit, as `units` may be gone when the bytes
                  // arrive.
                  return IsTheBundle(unit, bytes);
              }));
    }
    m_Loader->LoadAsync([this] { OnUpdateFinished(); });
}

void ResPackageHandler::OnUnitLoaded(bool success, IRes* res) {
    // A null resource or a name outside the current round is ignored.
    auto it = res ? m_UpdateUnitMap.find(res->name()) : m_UpdateUnitMap.end();
    if (it == m_UpdateUnitMap.end()) return;
    const ABUnit& unit = it->second;
    if (!success) {
        Log::e("Update Res Failed:" + res->name());
        m_UpdateFailedList.push_back(unit);
        return;
    }
    // Adds the size from the table, not the bytes received, to match how needUpdateFileSize was
    // summed. A unit of size 0 moves the count alone.
    m_AlreadyUpdateFileSize += static_cast<float>(unit.fileSize);
    ++m_AlreadyUpdateFileCount;
    // Recorded as each bundle finishes, not at the end of the round, so a later failure does not
    // lose it.
    m_Record->AddRecord(unit.abName, unit.md5, unit.fileSize, unit.buildTime);
}

void ResPackageHandler::OnUpdateFinished() {
    if (!m_UpdateFailedList.empty()) {
        // InnerStartUpdate refuses to run while a loader is held, so it goes back before a retry.
        ClearLoader();
        // With a limit of 3 the count goes 0, 1, 2, 3 and then stops: the first round and three
        // retries, four attempts in all.
        if (m_RetryCount < MAX_RETRY_COUNT) {
            ++m_RetryCount;
            OnFailedStartTimeReach();
            return;
        }
        Log::e("Update Res Gave Up:{0} bundles of {1} still failed after {2} retries",
               m_UpdateFailedList.size(), m_Package.packageName(), MAX_RETRY_COUNT);
        // Cleared so that a later StartUpdate does not begin with these failures.
        m_UpdateFailedList.clear();
        m_UpdateResult = false;
        EndUpdate();
        return;
    }
    // Has to be asked before ClearLoader, which gives the loader away. It also catches a load that
    // failed without reaching the failed list.
    m_UpdateResult = m_Loader && m_Loader->IsAllResLoadSuccess();
    ClearLoader();
    if (m_UpdateResult) {
        m_NeedUpdateFileList.reset();
        m_UpdateUnitMap.clear();
        // The table is moved before the record is deleted. A stop between the two still leaves a
        // record naming the bundles; the other order could leave neither.
        MoveABConfig2Use();
        m_Record->Delete();
    }
    EndUpdate();
}

// Told once; an update that did not load everything keeps the installed
// table and the record, so the next check resumes from it.
void ResPackageHandler::EndUpdate() {
    if (!m_UpdateResult && m_Record) m_Record->Close();
    // Cleared before the call, so the listener may start another update with its own listener.
    if (Listener listener = std::move(m_UpdateListener)) {
        m_UpdateListener = nullptr;
        listener(this);
    }
}

void ResPackageHandler::MoveABConfig2Use() {
    const std::string configFile = m_Package.configFile();
    const std::string from = FilePath::persistentDownloadCachePath() + configFile;
    const std::string to = FilePath::persistentDataPath4Res() + configFile;
    std::error_code ec;
    if (!fs::exists(from, ec)) return;
    // The rename needs the target folder to exist. An error here is not tested by itself, as it
    // shows up in the rename, which sets `ec` anew.
    fs::create_directories(fs::path(to).parent_path(), ec);
    // One rename replaces the old table whole; across file systems, a copy
    // written beside it and renamed does.
    fs::rename(from, to, ec);
    if (!ec) return;
    std::string error;
    std::optional<std::string> bytes = Hostrun::Files::Read(from);
    // The cached table is removed only after the write succeeded, so a failed one leaves it where
    // it was.
    if (bytes && Hostrun::Files::WriteAtomic(to, *bytes, &error))
        fs::remove(from, ec);
    else
        Log::e("Failed Move AssetDataTable To {0}: {1}", to, error);
}

// -------------------------------------------------------------- the zip file

void ResPackageHandler::DownloadPackage(Listener listener) {
    if (m_Loader) {
        Log::w("Package Handler is Working.");
        return;
    }
    m_Loader = ResLoader::Allocate("ResPackageHolder");
    m_DownloadListener = std::move(listener);
    // The resource is named after the package, the file after the zip: "ui/icons" with an empty
    // relative path is stored as "ui/ui_icons.zip" in the cache.
    Queue(AssetName2ResName(m_Package.packageName()), nullptr,
          FilePath::persistentDownloadCachePath() + m_Package.relativeLocalParentFolder() +
              m_Package.zipFileName(),
          m_Package.zipUrl(), kZipExpectedSize, nullptr);
    m_Loader->LoadAsync([this] {
        // Returned first, so the listener can start the next operation at once. It is called at
        // the end of the load whatever the outcome, and updateResult is not changed here.
        ClearLoader();
        if (Listener done = std::move(m_DownloadListener)) {
            m_DownloadListener = nullptr;
            done(this);
        }
    });
}

void ResPackageHandler::UnZipPackage() {
    // The source path has to be built from the same parts as in DownloadPackage; change both
    // together.
    if (ZipMgr* zips = ZipMgr::S())
        zips->UnZip(FilePath::persistentDownloadCachePath() +
                        m_Package.relativeLocalParentFolder() + m_Package.zipFileName(),
                    FilePath::persistentDataPath4Res() + m_Package.relativeLocalParentFolder());
}

// ------------------------------------------------------------------- the rest

std::optional<std::vector<ABUnit>> ResPackageHandler::CalculateDeleteList(
    const AssetDataTable* oldTable, const AssetDataTable* newTable) {
    if (!oldTable || !newTable) return std::nullopt;
    const std::vector<ABUnit> fresh = newTable->GetAllABUnit();
    // Without this, an empty new table would make every old bundle count as gone. An empty list,
    // unlike no value, means the tables were compared and nothing is missing.
    if (fresh.empty()) return std::nullopt;
    const std::vector<ABUnit> old = oldTable->GetAllABUnit();
    std::vector<ABUnit> gone;
    // Old bundles a, b, c against a new table with b alone give c, a.
    for (size_t i = old.size(); i-- > 0;)
        if (!newTable->GetABUnit(old[i].abName)) gone.push_back(old[i]);
    return gone;
}

void ResPackageHandler::Dump() const {
    // There is no list before the first check, after a failed one and after a successful update.
    if (!m_NeedUpdateFileList) {
        Log::i("Not Need 2 Update");
        return;
    }
    std::string text = "#Package:" + m_Package.packageName();
    for (const ABUnit& unit : *m_NeedUpdateFileList) text += "    :" + unit.ToString() + "\n";
    Log::i(text);
}

}  // namespace Ostra
