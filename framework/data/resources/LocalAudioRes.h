#pragma once
// A local audio file: "LocalMusic:" followed by its file path, read through
// a "file://" web request and decoded as a WAV sound. Loads only
// asynchronously.
#include <memory>
#include <string>
#include <string_view>

#include "framework/data/resources/AbstractRes.h"
#include "framework/data/net/IDownloadTask.h"
#include "platform/net/UrlRequest.h"

namespace Ostra {

class LocalAudioRes final : public AbstractRes, public IDownloadTask {
  public:
    static constexpr std::string_view PREFIX_KEY = "LocalMusic:";

    static std::unique_ptr<IRes> Allocate(const std::string& name);
    // Replaces the path when `url` is not empty.
    void SetUrl(std::string_view url);

    bool LoadSync() override { return false; }
    void LoadAsync() override;
    void DoLoadWork();
    Hostrun::Routine StartIEnumeratorTask(std::function<void()> finishCallback) override;
    void Recycle2Cache() override { RecycleTo(this); }
    void OnCacheReset() override;

    // Nothing downloads: the file is read where it is.
    std::string localResPath() const override { return m_Url; }
    bool needDownload() const override { return refCount() > 0; }
    std::string url() const override { return m_Url; }
    int fileSize() const override { return 1; }
    bool logError() const override { return true; }
    void SetDownloadProgress(int, int) override {}
    void DeleteOldResFile() override {}
    void OnDownLoadResult(bool result) override;
    bool OnValidCheck(std::string_view) override { return true; }

  protected:
    float CalculateProgress() const override;
    void OnReleaseRes() override;

  private:
    std::string m_Url;
    std::unique_ptr<Hostrun::UrlRequest> m_WWW;
};

}  // namespace Ostra
