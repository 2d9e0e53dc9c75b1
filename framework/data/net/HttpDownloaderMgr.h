#pragma once
// The resumable downloader: one file at a time from an http or https address,
// through a temporary file beside the target (target + ".temp") that a later
// download of the same target resumes. A download asks for the range from one
// byte before the end of the temporary file; a server that ignores the range
// (answering the whole file) restarts the file instead of adding to it. The
// finished file replaces the target in one rename.
//
// Every callback runs on the main thread, from the per-frame update, one
// event per frame; the request itself runs on a thread of its own. A download
// that shows no sign of progress while the whole-second clock (the web
// downloader's) advances past TIME_OUT seconds fails with "Time-Out". On
// mobile data a file over 1 MiB stops after Begin and waits for the player's
// choice (isWaitDownloadOrExit); nothing in the framework asks it.
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "framework/core/app/MonoSingleton.h"
#include "platform/net/HttpStream.h"
#include "framework/data/net/WWWDownloader.h"

namespace Ostra {

class HttpDownloaderMgr : public TMonoSingleton<HttpDownloaderMgr> {
  public:
    static constexpr TMonoSingletonAttribute kSingletonAttribute{SingletonPath::HttpDownloader};
    static constexpr int64_t TIME_OUT = 10;
    static constexpr std::string_view TimeOutError = "Time-Out";
    static constexpr size_t BUFFER_SIZE = 204800;
    // Larger files wait for the player's choice on mobile data.
    static constexpr int64_t MOBILE_DATA_LIMIT = 1048576;

    enum class DownloadEvent { Begin = 0, Error = 1, Progress = 2, Finish = 3, DownloadOrExit = 4 };

    HttpDownloaderMgr() = default;
    HttpDownloaderMgr(const HttpDownloaderMgr&) = delete;  // holds a running request

    // Queues the download; it starts at the next frame. False (logged) while
    // one runs, without an address, a path or the error and finished
    // callbacks, for an address that is not http or https and for a path with
    // a ".." segment. A task added before the waiting one started replaces it.
    bool AddDownloadTask(const std::string& uri, const std::string& localPath,
                         OnDownloadProgress onProgress, OnDownloadError onError,
                         OnDownloadFinished onFinshed, OnDownloadBegin onBegin = nullptr);
    // The player's answer to the mobile-data question.
    void WorkForground() { m_IsWaitDownloadOrExit = false; }
    void ShowDownloadOrExitPanel() { m_IsWaitDownloadOrExit = false; }

    const std::string& targetFile() const { return m_SaveFile; }
    int32_t alreadyDownloadByte() const { return m_CurrentDownloadByte; }
    int32_t fileLength() const { return m_FileLength; }
    bool isDownloading() const { return m_IsDownloading; }
    bool isWaitDownloadOrExit() const { return m_IsWaitDownloadOrExit; }
    bool useWifi() const { return m_UseWifi; }

    void OnFrame() override;
    void OnDestroyed() override;

  private:
    void StartDownload();
    bool PrepareTempFile();
    void CloseRequest();
    void Deliver(DownloadEvent event, const std::string& error);
    // The request thread's side.
    bool OnResponse(const Hostrun::HttpStream::Head& head);
    bool OnRead(std::string_view bytes);
    void OnEnd(const std::string& error);
    void RecordError(std::string text);
    void Queue(DownloadEvent event);
    void Touch();

    std::mutex m_EventLock;  // guards m_Event, m_ErrorMsg and m_ErrorWaiting
    std::deque<DownloadEvent> m_Event;
    std::string m_ErrorMsg;
    bool m_ErrorWaiting = false;  // an Error is queued: what the request says later is dropped
    std::string m_Uri;
    std::string m_SaveFile;
    std::string m_TmpFile;
    OnDownloadFinished m_OnFinished;
    OnDownloadError m_OnError;
    OnDownloadProgress m_OnProgress;
    OnDownloadBegin m_OnDownloadBegin;
    std::unique_ptr<Hostrun::HttpStream> m_Request;
    // Written by the request thread while it runs; closed on the main thread
    // only once the request can no longer touch it.
    std::FILE* m_FileStream = nullptr;
    std::atomic<int32_t> m_FileLength{0};
    std::atomic<int32_t> m_CurrentDownloadByte{0};
    int64_t m_StartPosition = 0;  // the request thread's once started
    std::atomic<bool> m_IsDownloading{false};
    bool m_UseWifi = true;
    int m_TaskCount = 0;
    std::atomic<int64_t> m_LastResponseTime{0};
    bool m_IsWaitDownloadOrExit = false;
};

}  // namespace Ostra
