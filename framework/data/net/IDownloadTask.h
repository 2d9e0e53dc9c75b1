#pragma once
// What the download queue needs of a downloadable resource. The hot-update
// kind goes through the queue; the network kinds and the local audio kind
// implement it too and answer their own results.
#include <string>
#include <string_view>

namespace Ostra {

class IDownloadTask {
  public:
    virtual ~IDownloadTask() = default;
    virtual std::string localResPath() const = 0;
    // False once nobody wants the result any more.
    virtual bool needDownload() const = 0;
    virtual std::string url() const = 0;
    virtual int fileSize() const = 0;
    virtual bool logError() const = 0;
    virtual void SetDownloadProgress(int totalSize, int downloaded) = 0;
    virtual void DeleteOldResFile() = 0;
    virtual void OnDownLoadResult(bool result) = 0;
    // True when the downloaded bytes may be kept.
    virtual bool OnValidCheck(std::string_view bytes) = 0;
};

}  // namespace Ostra
