#pragma once
// Brings one resource package up to date from the file server: downloads the
// package's remote asset table, finds the bundles that are new or newer than
// in the loaded asset table (less the black-listed ones), downloads them into
// the persistent "Res/" folder as hot-update resources, records each finished
// bundle in the package's update record, and at the end moves the downloaded
// table into "Res/", where the next table load (ResMgr::ReloadABTable) reads
// it. It can also fetch the package as one zip file and unpack it.
//
// A downloaded bundle is kept only when its size and md5 are the ones the
// remote table gives. Failed bundles are tried again as a new round, at most
// MAX_RETRY_COUNT rounds; an update that gives up reports updateResult false
// and leaves the installed table as it was, while the bundles recorded so far
// let the next check resume. One operation at a time; each ends by calling
// its listener once. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/data/assettable/ABUnit.h"
#include "framework/data/net/WWWDownloader.h"
#include "framework/data/resources/IRes.h"
#include "platform/scene/Delegate.h"
#include "framework/data/update/ResPackage.h"
#include "framework/data/update/ResUpdateRecord.h"

namespace Ostra {

class AssetDataTable;
class ResLoader;

class ResPackageHandler {
  public:
    using Listener = Hostrun::Delegate<void(ResPackageHandler*)>;
    // Rounds of retrying failed bundles before an update gives up.
    static constexpr int32_t MAX_RETRY_COUNT = 3;

    // "HotUpdateRes:" + name: the hot-update resource of a file.
    static std::string AssetName2ResName(std::string_view name);

    explicit ResPackageHandler(ResPackage package);
    ~ResPackageHandler();
    ResPackageHandler(const ResPackageHandler&) = delete;
    ResPackageHandler& operator=(const ResPackageHandler&) = delete;

    // Applies the update record to the loaded table, then downloads the
    // remote table and computes the update list; the listener is told in
    // every case (with no list when the table could not be had).
    void CheckUpdateList(Listener listener);
    // Downloads the update list; told at once when there is nothing to do.
    void StartUpdate(Listener listener);
    // Downloads the package's zip file into the download folder.
    void DownloadPackage(Listener listener);
    // Unpacks the downloaded zip into "Res/" through the zip manager.
    void UnZipPackage();
    void ClearLoader();
    // Starts an update of the failed bundles now.
    void OnFailedStartTimeReach();
    // The bundles of `oldTable` that `newTable` lacks, last first; nothing
    // when a table is missing or the new one has no bundles.
    static std::optional<std::vector<ABUnit>> CalculateDeleteList(const AssetDataTable* oldTable,
                                                                  const AssetDataTable* newTable);
    void Dump() const;

    bool updateResult() const { return m_UpdateResult; }
    const ResPackage& package() const { return m_Package; }
    bool needUpdate() const { return m_NeedUpdateFileList && !m_NeedUpdateFileList->empty(); }
    const std::optional<std::vector<ABUnit>>& needUpdateFileList() const {
        return m_NeedUpdateFileList;
    }
    bool isWorking() const { return m_Loader != nullptr; }
    float needUpdateFileSize() const { return m_NeedUpdateFileSize; }
    int32_t needUpdateFileCount() const { return m_NeedUpdateFileCount; }
    float alreadyUpdateFileSize() const { return m_AlreadyUpdateFileSize; }
    int32_t alreadyUpdateFileCount() const { return m_AlreadyUpdateFileCount; }
    // The web downloader's current target file.
    std::string currentUpdateFile() const;

  private:
    void ApplyUpdateRecord();
    // Queues a hot-update resource on the loader and gives it what it needs.
    bool Queue(const std::string& name, const ResListener& listener, std::string localPath,
               std::string url, int32_t fileSize, OnDownloadValidCheck checker);
    void OnTableLoaded(const std::string& resName);
    void InnerStartUpdate(std::vector<ABUnit> units);
    void OnUnitLoaded(bool success, IRes* res);
    void OnUpdateFinished();
    void EndUpdate();
    void MoveABConfig2Use();

    bool m_UpdateResult = false;
    ResPackage m_Package;
    std::optional<std::vector<ABUnit>> m_NeedUpdateFileList;
    std::unordered_map<std::string, ABUnit> m_UpdateUnitMap;
    ResLoader* m_Loader = nullptr;
    Listener m_CheckListener;
    Listener m_DownloadListener;
    Listener m_UpdateListener;
    std::unique_ptr<ResUpdateRecord> m_Record;
    std::vector<ABUnit> m_UpdateFailedList;
    float m_NeedUpdateFileSize = 0;
    int32_t m_NeedUpdateFileCount = 0;
    float m_AlreadyUpdateFileSize = 0;
    int32_t m_AlreadyUpdateFileCount = 0;
    int32_t m_RetryCount = 0;  // rounds of the running update
};

}  // namespace Ostra
