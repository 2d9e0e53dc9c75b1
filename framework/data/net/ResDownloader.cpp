/*
 * Runs queued download tasks one at a time through the shared WWWDownloader. An added task goes
 * into a map by local path, for lookup, and onto a waiting list; TryStartNextTask moves one into
 * m_DownloadingTask and hands member callbacks to the downloader. Those callbacks act on whatever
 * m_DownloadingTask holds, and an error or a finish moves on to the next task. Tasks are raw
 * pointers, so one must be forgotten here before it is destroyed.
 */
#include "framework/data/net/ResDownloader.h"

#include <algorithm>

#include "framework/core/log/Log.h"
#include "framework/data/net/WWWDownloader.h"

namespace Ostra {

void ResDownloader::AddDownloadTask(IDownloadTask* task) {
    if (!task) return;
    m_AllDownloadTaskMap[task->localResPath()] = task;
    m_WaitDownloadList.push_back(task);
    TryStartNextTask();
}

// Matches by local path, not by object: another task with the same path counts as present.
bool ResDownloader::HasDownloadTask(const IDownloadTask* task) const {
    return task && m_AllDownloadTaskMap.count(task->localResPath()) > 0;
}

// Takes a task out of the map and the waiting list but does not stop a running download. The
// answer is true even when nothing was removed.
bool ResDownloader::RemoveDownloadTask(IDownloadTask* task) {
    if (task && m_AllDownloadTaskMap.erase(task->localResPath()))
        std::erase(m_WaitDownloadList, task);
    return true;
}

void ResDownloader::ForgetTask(IDownloadTask* task) {
    // Compares pointers and calls nothing on the task, so it also finds an entry whose path has
    // changed since it was added.
    for (auto it = m_AllDownloadTaskMap.begin(); it != m_AllDownloadTaskMap.end();)
        it = it->second == task ? m_AllDownloadTaskMap.erase(it) : std::next(it);
    std::erase(m_WaitDownloadList, task);
    if (m_DownloadingTask == task) m_DownloadingTask = nullptr;
}

void ResDownloader::Unmap(IDownloadTask* task) {
    auto it = m_AllDownloadTaskMap.find(task->localResPath());
    // A later task with the same path may have replaced the entry, and that one must stay.
    if (it != m_AllDownloadTaskMap.end() && it->second == task) m_AllDownloadTaskMap.erase(it);
}

void ResDownloader::TryStartNextTask() {
    WWWDownloader* downloader = WWWDownloader::S();
    while (!m_DownloadingTask && !m_WaitDownloadList.empty()) {
        // The newest waiting task first.
        IDownloadTask* task = m_WaitDownloadList.back();
        m_WaitDownloadList.pop_back();
        if (!task->needDownload()) {
            // Unmapped before it is told, so a task that adds itself again from OnDownLoadResult
            // keeps its new entry.
            Unmap(task);
            task->OnDownLoadResult(false);
            continue;
        }
        m_DownloadingTask = task;
        bool started =
            downloader &&
            downloader->AddDownloadTask(
                task->url(), task->localResPath(), task->fileSize(),
                OnDownloadProgress(this, &ResDownloader::HandleProgress),
                OnDownloadError(this, &ResDownloader::HandleError),
                OnDownloadFinished(this, &ResDownloader::HandleFinish), nullptr,
                OnDownloadValidCheck(this, &ResDownloader::CheckBytes), task->logError());
        if (!started) {
            // Refused: nothing will ever report on it, so it fails now.
            m_DownloadingTask = nullptr;
            Unmap(task);
            task->OnDownLoadResult(false);
            continue;
        }
        // Reached only once the download was accepted, so a refused task keeps its old file.
        task->DeleteOldResFile();
        return;
    }
    if (downloader && !downloader->isDownloading()) downloader->Clear();
}

void ResDownloader::HandleError(const std::string& message) {
    if (IDownloadTask* task = m_DownloadingTask) {
        Log::i("ResDownloader: Downloading Error:{0}", message);
        Unmap(task);
        task->OnDownLoadResult(false);
        // During the call above the task still counts as running, so a task added from there just
        // waits. The pointer is compared again because that call may have changed it.
        if (m_DownloadingTask == task) m_DownloadingTask = nullptr;
    }
    TryStartNextTask();
}

void ResDownloader::HandleFinish(const std::string& savedPath, int32_t, int32_t) {
    IDownloadTask* task = m_DownloadingTask;
    if (!task) {
        Log::e("ResDownloader: Error, Current Res Begin Download Is Null...");
    } else if (savedPath == task->localResPath()) {
        Unmap(task);
        task->OnDownLoadResult(true);
    } else {
        Log::e("ResDownloader: Error, Not Current Res Begin Download...");
    }
    if (m_DownloadingTask == task) m_DownloadingTask = nullptr;
    TryStartNextTask();
}

void ResDownloader::HandleProgress(int32_t downloaded, int32_t total) {
    // The downloader reports downloaded before total; the task takes them the other way round.
    if (m_DownloadingTask) m_DownloadingTask->SetDownloadProgress(total, downloaded);
}

bool ResDownloader::CheckBytes(std::string_view bytes) {
    // The running task's own test; a task forgotten meanwhile keeps nothing.
    return m_DownloadingTask && m_DownloadingTask->OnValidCheck(bytes);
}

}  // namespace Ostra
