#pragma once
// Resources fetched from an http or https URL: "NetImage:" followed by the
// URL gives the image as the resource's asset, "NetText:" followed by the URL
// gives the text as its raw asset. Each load fetches again (nothing is cached
// on disk). The fetch runs in the registry's load queue and checks at both
// ends that somebody still holds the resource. Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/data/resources/AbstractRes.h"
#include "framework/data/net/IDownloadTask.h"
#include "platform/net/UrlRequest.h"

namespace Ostra {

// What both kinds share; each takes its own result from the request.
class NetRes : public AbstractRes, public IDownloadTask {
  public:
    ~NetRes() override;

    // Ignores an empty URL.
    void SetUrl(std::string_view url);
    const std::string& hashCode() const { return m_HashCode; }

    bool LoadSync() override { return false; }
    bool UnloadImage(bool) override { return false; }
    // Only from kWaiting, with a name.
    void LoadAsync() override;
    void DoLoadWork();
    Hostrun::Routine StartIEnumeratorTask(std::function<void()> finishCallback) override;
    void OnCacheReset() override;

    // The photo folder followed by the cache name.
    std::string localResPath() const override;
    bool needDownload() const override { return refCount() > 0; }
    std::string url() const override { return m_Url; }
    int fileSize() const override { return 1; }
    bool logError() const override { return true; }
    void SetDownloadProgress(int, int) override {}
    void DeleteOldResFile() override {}
    void OnDownLoadResult(bool result) override;
    bool OnValidCheck(std::string_view) override { return true; }

  protected:
    // Name set, and the URL from the name less its prefix.
    void Init(const std::string& name, std::string_view prefix);
    float CalculateProgress() const override;
    // Keeps what the finished request gave.
    virtual void TakeResult(Hostrun::UrlRequest& request) = 0;

  private:
    std::string m_Url;
    std::string m_HashCode;
    std::unique_ptr<Hostrun::UrlRequest> m_WWW;
};

class NetImageRes final : public NetRes {
  public:
    static constexpr std::string_view PREFIX_KEY = "NetImage:";
    static std::unique_ptr<IRes> Allocate(const std::string& name);
    void Recycle2Cache() override { RecycleTo(this); }

  protected:
    void TakeResult(Hostrun::UrlRequest& request) override;
    void OnReleaseRes() override;
};

class NetTextRes final : public NetRes {
  public:
    static constexpr std::string_view PREFIX_KEY = "NetText:";
    static std::unique_ptr<IRes> Allocate(const std::string& name);
    const std::string* rawAsset() const override { return m_RawAsset ? &*m_RawAsset : nullptr; }
    void Recycle2Cache() override { RecycleTo(this); }
    void OnCacheReset() override;

  protected:
    void TakeResult(Hostrun::UrlRequest& request) override;
    void OnReleaseRes() override { m_RawAsset.reset(); }

  private:
    std::optional<std::string> m_RawAsset;
};

}  // namespace Ostra
