/*
 * Runs one download at a time across two threads. AddDownloadTask stores the task, OnFrame starts
 * it, and the request's handlers then write the temporary file and queue events, which OnFrame
 * takes one by one and passes to the callbacks through Deliver. The event queue, error text and
 * error flag are shared under m_EventLock, and the counters are atomics. The file and
 * m_StartPosition have no lock: the main thread touches them only before the request starts or
 * after CloseRequest has dropped it.
 */
#include "framework/data/net/HttpDownloaderMgr.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <limits>

#include "platform/device/Device.h"
#include "framework/core/log/Log.h"

namespace Ostra {

namespace {
// Sizes and positions are stored and reported as int32_t, so 2147483647 bytes is the most they can
// express.
constexpr int64_t kMaxFileBytes = std::numeric_limits<int32_t>::max();
}

bool HttpDownloaderMgr::AddDownloadTask(const std::string& uri, const std::string& localPath,
                                        OnDownloadProgress onProgress, OnDownloadError onError,
                                        OnDownloadFinished onFinshed, OnDownloadBegin onBegin) {
    // Nothing is stored until the task is accepted, so a refused call leaves the running
    // download's callbacks and paths as they were.
    if (!WWWDownloader::AcceptsTask(m_IsDownloading, uri, localPath, onError && onFinshed))
        return false;
    m_OnProgress = std::move(onProgress);
    m_OnError = std::move(onError);
    m_OnFinished = std::move(onFinshed);
    m_OnDownloadBegin = std::move(onBegin);
    m_Uri = uri;
    m_SaveFile = localPath;
    // One waiting task: a second one replaces the first instead of fetching
    // the same file twice.
    m_TaskCount = 1;
    return true;
}

void HttpDownloaderMgr::OnFrame() {
    DownloadEvent event{};
    std::string error;
    bool have = false;
    {
        std::lock_guard lock(m_EventLock);
        if (!m_Event.empty()) {
            event = m_Event.front();
            m_Event.pop_front();
            if (event == DownloadEvent::Error) {
                error = m_ErrorMsg;
                m_ErrorWaiting = false;
            }
            have = true;
        }
    }
    if (have) Deliver(event, error);  // outside the lock: the callbacks may add a task

    if (m_IsDownloading) {
        // The comparison is strict: with the last sign of life at 1000, a clock of 1010 is still
        // in time and 1011 is not. The error is only queued here; a later frame delivers it and
        // ends the download.
        if (WWWDownloader::currentTimeTick() - m_LastResponseTime > TIME_OUT)
            RecordError(std::string(TimeOutError));
        return;
    }
    // Reached in the same frame in which an Error or Finish was delivered, so a task added by that
    // callback starts without waiting another frame.
    if (m_TaskCount > 0) StartDownload();
}

void HttpDownloaderMgr::Deliver(DownloadEvent event, const std::string& error) {
    switch (event) {
        case DownloadEvent::Begin:
            // Moved out and cleared before the call, so it runs at most once for a task.
            if (OnDownloadBegin callback = std::move(m_OnDownloadBegin)) {
                m_OnDownloadBegin = nullptr;
                callback(m_FileLength);
            }
            break;
        case DownloadEvent::Error: {
            Log::e("{0},{1}", error, m_Uri);
            // Cleared before the callback runs, because AddDownloadTask refuses tasks while it is
            // set. The callback is called through a copy, since adding a task from inside it
            // overwrites the member.
            m_IsDownloading = false;
            CloseRequest();
            if (OnDownloadError callback = m_OnError) callback(error);
            break;
        }
        case DownloadEvent::Progress:
            if (OnDownloadProgress callback = m_OnProgress)
                callback(m_CurrentDownloadByte, m_FileLength);
            break;
        case DownloadEvent::Finish: {
            m_IsDownloading = false;
            CloseRequest();
            if (OnDownloadFinished callback = m_OnFinished)
                callback(m_SaveFile, m_CurrentDownloadByte, m_FileLength);
            break;
        }
        case DownloadEvent::DownloadOrExit:
            m_IsWaitDownloadOrExit = true;
            CloseRequest();  // the request ended; the temporary file stays for later
            break;
    }
}

void HttpDownloaderMgr::StartDownload() {
    --m_TaskCount;
    m_IsDownloading = true;
    // Has to precede the resets below: until the old request is gone, its thread may still write
    // these fields and the file.
    CloseRequest();
    m_FileLength = 0;
    m_CurrentDownloadByte = 0;
    m_StartPosition = 0;
    m_IsWaitDownloadOrExit = false;
    {
        std::lock_guard lock(m_EventLock);
        m_Event.clear();
        m_ErrorMsg.clear();
        m_ErrorWaiting = false;
    }
    Touch();
    m_UseWifi = Hostrun::Device::internetReachability() !=
                Hostrun::NetworkReachability::ReachableViaCarrierDataNetwork;
    m_TmpFile = m_SaveFile + ".temp";
    if (!PrepareTempFile()) {
        m_StartPosition = -1;
        // m_IsDownloading stays true until the queued error is delivered; that delivery also
        // closes a file that was opened but could not be positioned.
        RecordError("CheckLocalFile fail");
        return;
    }
    // Restarts the clock, so time spent on preparing the file does not count towards the time-out.
    Touch();
    m_Request = std::make_unique<Hostrun::HttpStream>(
        m_Uri, Hostrun::HttpStream::Handlers{
                   [this](const Hostrun::HttpStream::Head& h) { return OnResponse(h); },
                   [this](std::string_view bytes) { return OnRead(bytes); },
                   [this](const std::string& e) { OnEnd(e); }});
    m_Request->SetRangeFrom(m_StartPosition);
    m_Request->SetBufferSize(BUFFER_SIZE);
    m_Request->Start();
}

bool HttpDownloaderMgr::PrepareTempFile() {
    std::error_code ec;
    if (!std::filesystem::exists(m_TmpFile, ec)) {
        if (size_t slash = m_TmpFile.rfind('/'); slash != std::string::npos && slash > 0)
            std::filesystem::create_directories(m_TmpFile.substr(0, slash), ec);
        m_FileStream = std::fopen(m_TmpFile.c_str(), "wb");
        m_StartPosition = 0;
        return m_FileStream != nullptr;
    }
    // Update mode keeps the existing bytes and still lets writes go where the seek points. Append
    // mode would put every write at the end and double the overlapping byte. With 5000 bytes on
    // disk the start is 4999, and the first byte received overwrites the last one stored.
    m_FileStream = std::fopen(m_TmpFile.c_str(), "r+b");
    if (!m_FileStream || std::fseek(m_FileStream, 0, SEEK_END) != 0) return false;
    const long length = std::ftell(m_FileStream);
    if (length < 0) return false;
    // One byte before the end: the range then always has something to send.
    m_StartPosition = length > 0 ? length - 1 : 0;
    return std::fseek(m_FileStream, static_cast<long>(m_StartPosition), SEEK_SET) == 0;
}

void HttpDownloaderMgr::CloseRequest() {
    // Dropping the request waits until none of its handlers can run, so the
    // file is ours alone afterwards.
    m_Request.reset();
    if (m_FileStream) {
        std::fclose(m_FileStream);
        m_FileStream = nullptr;
    }
    // What the request said while it was being stopped is told no more.
    std::lock_guard lock(m_EventLock);
    m_Event.clear();
    m_ErrorWaiting = false;
}

void HttpDownloaderMgr::OnDestroyed() {
    m_IsDownloading = false;
    CloseRequest();
    // Recorded after CloseRequest, which empties the queue and would otherwise discard it.
    RecordError("App Quit");
}

void HttpDownloaderMgr::Touch() {
    m_LastResponseTime = WWWDownloader::currentTimeTick();
}

// ------------------------------------------------------ the request's thread

bool HttpDownloaderMgr::OnResponse(const Hostrun::HttpStream::Head& head) {
    if (head.status >= 300) {
        Log::e("StatusCode=" + std::to_string(head.status) + ", desc=" + head.reason);
        // The temporary file is longer than the file now on the server: a
        // resume could never succeed, so the next download starts over.
        if (head.status == 416 && m_FileStream && ::ftruncate(::fileno(m_FileStream), 0) != 0)
            Log::e("Cannot empty {0}", m_TmpFile);
        RecordError(head.reason.empty() ? "HTTP " + std::to_string(head.status) : head.reason);
        return false;
    }
    Touch();
    if (m_StartPosition > 0 && head.status != 206) {
        // The range was ignored: the whole file comes, so it restarts.
        m_StartPosition = 0;
        // Truncating does not move the file position, so the seek is needed too. Without it the
        // new file would be written from the old offset, behind a gap of zeros.
        if (::ftruncate(::fileno(m_FileStream), 0) != 0 ||
            std::fseek(m_FileStream, 0, SEEK_SET) != 0) {
            RecordError("CheckLocalFile fail");
            return false;
        }
    } else if (head.status == 206 && head.rangeStart >= 0 && head.rangeStart != m_StartPosition) {
        // Bytes from another offset would be written in the wrong place. A negative rangeStart
        // skips this check.
        RecordError("Range Not Match:" + std::to_string(head.rangeStart));
        return false;
    }
    // The content length covers only the part being sent: resuming at 4999 with 7001 bytes to come
    // gives 12000. An unknown length gives a total of 0, which also passes both size limits below.
    const int64_t total = head.contentLength < 0 ? 0 : m_StartPosition + head.contentLength;
    if (total > kMaxFileBytes) {
        RecordError("File Too Large:" + std::to_string(total));
        return false;
    }
    m_FileLength = static_cast<int32_t>(total);
    m_CurrentDownloadByte = static_cast<int32_t>(m_StartPosition);
    Queue(DownloadEvent::Begin);
    if (Hostrun::Device::internetReachability() ==
            Hostrun::NetworkReachability::ReachableViaCarrierDataNetwork &&
        total > MOBILE_DATA_LIMIT) {
        Queue(DownloadEvent::DownloadOrExit);
        m_IsDownloading = false;
        return false;
    }
    return true;
}

bool HttpDownloaderMgr::OnRead(std::string_view bytes) {
    if (static_cast<int64_t>(m_CurrentDownloadByte) + static_cast<int64_t>(bytes.size()) >
        kMaxFileBytes) {
        RecordError("File Too Large");
        return false;
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), m_FileStream) != bytes.size()) {
        RecordError("Write File Failed:" + m_TmpFile);
        return false;
    }
    m_CurrentDownloadByte += static_cast<int32_t>(bytes.size());
    Touch();
    std::lock_guard lock(m_EventLock);
    if (m_ErrorWaiting) return true;
    // Only the newest Progress stays queued, so fast reads cannot pile up events that are
    // delivered one per frame. The event carries no numbers; Deliver reads the counters when it
    // runs.
    std::erase(m_Event, DownloadEvent::Progress);
    m_Event.push_back(DownloadEvent::Progress);
    return true;
}

void HttpDownloaderMgr::OnEnd(const std::string& error) {
    if (!error.empty()) {
        RecordError(error);
        return;
    }
    // On disk before it replaces the target.
    const bool flushed = std::fflush(m_FileStream) == 0 && ::fsync(::fileno(m_FileStream)) == 0;
    // Closed even if flushing failed, and the pointer is then cleared so that CloseRequest does
    // not close the file a second time.
    const bool closed = std::fclose(m_FileStream) == 0;
    m_FileStream = nullptr;
    std::error_code ec;
    if (flushed && closed) std::filesystem::rename(m_TmpFile, m_SaveFile, ec);
    if (!flushed || !closed || ec) {
        RecordError("Save File Failed:" + m_SaveFile);
        return;
    }
    std::lock_guard lock(m_EventLock);
    // Finish replaces whatever still waits, even a time-out recorded meanwhile, because the target
    // has already been replaced. A quick download may therefore never report Begin or Progress.
    m_Event.clear();
    m_Event.push_back(DownloadEvent::Finish);
    m_ErrorWaiting = false;
}

void HttpDownloaderMgr::RecordError(std::string text) {
    std::lock_guard lock(m_EventLock);
    // The error jumps ahead of undelivered events, and the flag then makes Queue and OnRead add
    // nothing behind it.
    m_Event.clear();
    m_Event.push_back(DownloadEvent::Error);
    m_ErrorMsg = std::move(text);
    m_ErrorWaiting = true;
}

void HttpDownloaderMgr::Queue(DownloadEvent event) {
    std::lock_guard lock(m_EventLock);
    if (!m_ErrorWaiting) m_Event.push_back(event);
}

}  // namespace Ostra
