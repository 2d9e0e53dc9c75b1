#pragma once
// The download queue: downloads run one at a time through the web
// downloader. The newest waiting task starts first; a waiting task that
// nobody wants any more (needDownload false) is failed when its turn comes
// instead of being downloaded. Tasks are keyed by local path.
//
// A task the web downloader refuses (an address that is not http or https, a
// path that leaves its folder) fails at once, so the queue goes on.
// Main thread only.
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/data/net/IDownloadTask.h"
#include "framework/core/app/Singleton.h"

namespace Ostra {

class ResDownloader : public TSingleton<ResDownloader> {
  public:
    // Queues a task (ignoring null) and starts the next one if none runs.
    void AddDownloadTask(IDownloadTask* task);
    bool HasDownloadTask(const IDownloadTask* task) const;
    // Takes a task out of the waiting list; a running one goes on.
    bool RemoveDownloadTask(IDownloadTask* task);
    // For a task that is going away: forgotten everywhere, even while it runs
    // (its download then ends without telling anybody).
    void ForgetTask(IDownloadTask* task);

    const IDownloadTask* downloadingTask() const { return m_DownloadingTask; }
    size_t waitingCount() const { return m_WaitDownloadList.size(); }

  private:
    void TryStartNextTask();
    void Unmap(IDownloadTask* task);
    void HandleError(const std::string& message);
    void HandleFinish(const std::string& savedPath, int32_t, int32_t);
    void HandleProgress(int32_t downloaded, int32_t total);
    bool CheckBytes(std::string_view bytes);

    std::unordered_map<std::string, IDownloadTask*> m_AllDownloadTaskMap;
    std::vector<IDownloadTask*> m_WaitDownloadList;
    IDownloadTask* m_DownloadingTask = nullptr;
};

}  // namespace Ostra
