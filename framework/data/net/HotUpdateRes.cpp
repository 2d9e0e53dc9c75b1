/*
 * Hands a pooled resource to ResDownloader as a download task and turns the reported result into a
 * load state. SetUpdateInfo has to come before LoadAsync, which does nothing while the address or
 * path is empty. The queue is given a plain pointer to this object, so both the destructor and the
 * cache reset make it forget that pointer.
 */
#include "framework/data/net/HotUpdateRes.h"

#include "framework/data/net/ResDownloader.h"

namespace Ostra {

std::unique_ptr<IRes> HotUpdateRes::Allocate(const std::string& name) {
    std::unique_ptr<HotUpdateRes> res = ObjectPool<HotUpdateRes>::S().Allocate();
    if (!res) return nullptr;
    res->SetName(name);
    return res;
}

HotUpdateRes::~HotUpdateRes() {
    ResDownloader::S().ForgetTask(this);
}

void HotUpdateRes::SetUpdateInfo(std::string localPath, std::string url, int32_t fileSize,
                                 OnDownloadValidCheck checker) {
    m_LocalPath = std::move(localPath);
    m_Url = std::move(url);
    m_FileSize = fileSize;
    m_Checker = std::move(checker);
}

void HotUpdateRes::LoadAsync() {
    if (CheckLoadAble() && !m_Url.empty() && !m_LocalPath.empty()) DoLoadWork();
}

void HotUpdateRes::DoLoadWork() {
    resState(eResState::kLoading);
    m_TotalSize = 1;
    m_DownloadSize = 0;
    // The file at the local path stays: the download replaces it only once
    // the new bytes have passed the test.
    ResDownloader::S().AddDownloadTask(this);
}

void HotUpdateRes::SetDownloadProgress(int totalSize, int downloaded) {
    // The extra one keeps the divisor in CalculateProgress above zero when the size is reported as
    // 0, and keeps the fraction below 1 until the result arrives: 100 of 100 bytes gives 100/101.
    m_TotalSize = totalSize + 1;
    m_DownloadSize = downloaded;
}

void HotUpdateRes::OnDownLoadResult(bool result) {
    if (!result)
        OnResLoadFaild();
    else if (refCount() > 0)
        resState(eResState::kReady);
    else
        resState(eResState::kWaiting);  // nobody to tell
}

bool HotUpdateRes::OnValidCheck(std::string_view bytes) {
    return !m_Checker || m_Checker(bytes);
}

float HotUpdateRes::CalculateProgress() const {
    return static_cast<float>(m_DownloadSize) / static_cast<float>(m_TotalSize);
}

void HotUpdateRes::OnReleaseRes() {
    ResDownloader::S().RemoveDownloadTask(this);
}

void HotUpdateRes::OnCacheReset() {
    // Comes first, so the queue has let go of this object before its path, address and checker are
    // emptied for the next user.
    ResDownloader::S().ForgetTask(this);
    AbstractRes::OnCacheReset();
    m_LocalPath.clear();
    m_Url.clear();
    m_Checker = nullptr;
    m_TotalSize = 1;
    m_DownloadSize = 0;
    m_FileSize = 0;
}

}  // namespace Ostra
