#pragma once
// A file downloaded from a URL to a local path: "HotUpdateRes:" followed by a
// file name. The caller gives the path, the address, an expected size and a
// validity test (SetUpdateInfo) before loading; the load goes through the
// download queue and is ready once the file has been written.
//
// The old file at the path stays until a download has passed its test and
// replaced it; a failed, stalled or rejected download leaves it as it was.
// Main thread only.
#include <memory>
#include <string>
#include <string_view>

#include "framework/data/resources/AbstractRes.h"
#include "framework/data/net/IDownloadTask.h"
#include "framework/data/net/WWWDownloader.h"

namespace Ostra {

class HotUpdateRes final : public AbstractRes, public IDownloadTask {
  public:
    static constexpr std::string_view PREFIX_KEY = "HotUpdateRes:";

    static std::unique_ptr<IRes> Allocate(const std::string& name);
    ~HotUpdateRes() override;

    void SetUpdateInfo(std::string localPath, std::string url, int32_t fileSize,
                       OnDownloadValidCheck checker);

    bool LoadSync() override { return false; }
    // Only from kWaiting, with an address and a path.
    void LoadAsync() override;
    void DoLoadWork();
    void Recycle2Cache() override { RecycleTo(this); }
    void OnCacheReset() override;

    std::string localResPath() const override { return m_LocalPath; }
    bool needDownload() const override { return refCount() > 0; }
    std::string url() const override { return m_Url; }
    int fileSize() const override { return m_FileSize; }
    bool logError() const override { return false; }
    void SetDownloadProgress(int totalSize, int downloaded) override;
    void DeleteOldResFile() override {}
    void OnDownLoadResult(bool result) override;
    bool OnValidCheck(std::string_view bytes) override;

  protected:
    float CalculateProgress() const override;
    void OnReleaseRes() override;

  private:
    std::string m_Url;
    int32_t m_TotalSize = 1;
    int32_t m_DownloadSize = 0;
    std::string m_LocalPath;
    int32_t m_FileSize = 0;
    OnDownloadValidCheck m_Checker;
};

}  // namespace Ostra
