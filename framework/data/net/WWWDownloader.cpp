/*
 * Carries one download at a time from request to saved file and reports the result through
 * callbacks. AddDownloadTask stores the settings and starts the Download routine, which waits for
 * the request and pushes an event. OnFrame takes the latest event: Downloaded goes on to
 * SavaFileFromMemory, which pushes Finish or Error for the following frame, and those two end in a
 * callback. m_IsDownloading blocks both a new start and Clear, so it must be false before the
 * state can be cleared. OnFrame also watches for stalls.
 */
#include "framework/data/net/WWWDownloader.h"

#include <chrono>

#include "platform/io/Files.h"
#include "framework/core/log/Log.h"
#include "platform/text/Text.h"

namespace Ostra {

int64_t WWWDownloader::currentTimeTick() {
    if (s_Clock) return s_Clock();
    // A monotonic clock: a change of the wall clock (daylight saving, a
    // correction) neither fakes a stall nor hides one.
    using namespace std::chrono;
    return duration_cast<seconds>(steady_clock::now().time_since_epoch()).count();
}

void WWWDownloader::SetClockForTests(int64_t (*clock)()) {
    s_Clock = clock;
}

bool WWWDownloader::IsWebUrl(std::string_view url) {
    std::string head = Hostrun::Text::AsciiToLower(std::string(url.substr(0, 8)));
    return head.starts_with("http://") || head.starts_with("https://");
}

// Compares whole segments between slashes: "a/../b" is refused at its second segment, while "a..b"
// passes. An empty path or a trailing slash yields an empty segment, which is allowed.
bool WWWDownloader::IsConfinedPath(std::string_view path) {
    for (size_t start = 0; start <= path.size();) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

// Stops at the first reason that applies, so one refusal logs one message. It changes no state,
// which leaves a running download undisturbed.
bool WWWDownloader::AcceptsTask(bool busy, const std::string& uri, const std::string& localPath,
                                bool hasCallbacks) {
    if (busy) {
        Log::e("HttpDownloaderMgr is busy!");
        return false;
    }
    if (uri.empty()) {
        Log::e("uri is empty");
        return false;
    }
    if (localPath.empty()) {
        Log::e("LocalPath is empty");
        return false;
    }
    if (!hasCallbacks) {
        Log::e("onError & onFinshed should not be null!");
        return false;
    }
    if (!IsWebUrl(uri)) {
        Log::e("Refused a download that is not http or https: {0}", uri);
        return false;
    }
    if (!IsConfinedPath(localPath)) {
        Log::e("Refused a download path outside its folder: {0}", localPath);
        return false;
    }
    return true;
}

bool WWWDownloader::AddDownloadTask(const std::string& uri, const std::string& localPath,
                                    int32_t fileSize, OnDownloadProgress onProgress,
                                    OnDownloadError onError, OnDownloadFinished onFinished,
                                    OnDownloadBegin onBegin, OnDownloadValidCheck onValidCheck,
                                    bool logError) {
    if (!AcceptsTask(m_IsDownloading, uri, localPath, onError && onFinished)) return false;
    // Drops the previous request and any event still pending, so that an old result cannot reach
    // the new callbacks.
    Clear();
    m_Uri = uri;
    m_SaveFile = localPath;
    m_FileSize = fileSize;
    m_OnProgress = std::move(onProgress);
    m_OnError = std::move(onError);
    m_OnFinished = std::move(onFinished);
    m_OnDownloadBegin = std::move(onBegin);
    m_OnValidCheck = std::move(onValidCheck);
    m_LogError = logError;
    m_IsDownloading = true;
    m_PreSize = 0;
    m_PreBytes = 0;
    m_LastChangeTime = currentTimeTick();
    // The number is raised before it is passed, so the new routine holds the current one. A
    // routine still waiting with an older number sees the difference and ends.
    StartRoutine(Download(++m_Generation));
    return true;
}

// Does nothing while the flag is set, so code that ends a download must lower the flag first.
// Resetting the request also wakes a routine still waiting on it. The address and the target path
// are kept.
void WWWDownloader::Clear() {
    if (m_IsDownloading) return;
    m_WWW.reset();
    m_PreSize = 0;
    m_PreBytes = 0;
    m_LastChangeTime = currentTimeTick();
    m_Event.clear();
    m_OnFinished = nullptr;
    m_OnError = nullptr;
    m_OnProgress = nullptr;
    m_OnDownloadBegin = nullptr;
    m_OnValidCheck = nullptr;
}

float WWWDownloader::alreadyDownloadProgress() const {
    if (!m_WWW) return 0;
    float progress = m_WWW->progress();
    return progress < 0 ? 0 : progress;
}

// An estimate from the size the caller announced, not a byte count: progress 0.5 with a size of
// 100 gives 50.
int32_t WWWDownloader::alreadyDownloadSize() const {
    return static_cast<int32_t>(alreadyDownloadProgress() * static_cast<float>(m_FileSize));
}

void WWWDownloader::HandleEvent(DownloadEvent event, std::string message) {
    // There is one message slot for all events. The newest message belongs to the newest event,
    // which is the one OnFrame handles.
    m_EventMsg = std::move(message);
    m_Event.push_back(event);
}

Hostrun::Routine WWWDownloader::Download(uint64_t generation) {
    m_WWW = Hostrun::UrlRequest::Get(m_Uri);
    co_await Hostrun::WaitUntil(
        [this, generation] { return generation != m_Generation || !m_WWW || m_WWW->isDone(); });
    // Cleared (a time-out) or replaced by a later download: not ours to act on.
    if (generation != m_Generation || !m_WWW) co_return;
    if (m_WWW->error().empty()) {
        // The downloading flag stays up here, so no other download can replace the request before
        // its bytes have been saved.
        HandleEvent(DownloadEvent::Downloaded, "");
        co_return;
    }
    std::string message;
    // Without logging the message stays empty, but the error callback still runs.
    if (m_LogError) {
        message = "WWWDownload :" + m_Uri + ", WWW Errors:" + m_WWW->error();
        Log::e(message);
    }
    HandleEvent(DownloadEvent::Error, std::move(message));
    m_IsDownloading = false;
}

void WWWDownloader::SavaFileFromMemory() {
    if (!m_WWW) {
        HandleEvent(DownloadEvent::Error, "SavaFileFromMemory Error");
        return;
    }
    // Lowered before the outcome is known, since each way out of here pushes a final event, and
    // this also keeps OnFrame from checking for a stall afterwards.
    m_IsDownloading = false;
    const std::string& bytes = m_WWW->bytes();
    bool valid = true;
    if (m_OnValidCheck) {
        // A test that throws rejects the bytes; the download must still end
        // with an event, or its queue would wait for it for ever.
        try {
            valid = m_OnValidCheck(bytes);
        } catch (...) {
            Log::e(std::current_exception());
            valid = false;
        }
    }
    if (!valid) {
        HandleEvent(DownloadEvent::Error, "Raw Data Invalid.");
        return;
    }
    // Written beside the target and renamed over it: the old file goes only
    // once the new one is whole.
    std::string error;
    if (!Hostrun::Files::WriteAtomic(m_SaveFile, bytes, &error)) {
        Log::e("Failed Save Download:{0} {1}", m_SaveFile, error);
        HandleEvent(DownloadEvent::Error, "SavaFileFromMemory Error");
        return;
    }
    HandleEvent(DownloadEvent::Finish, "");
}

void WWWDownloader::OnFrame() {
    if (!m_Event.empty()) {
        // The newest event wins and the rest are dropped. If a time-out was pushed and the request
        // then completed before this frame, Downloaded lies on top and the bytes are still used.
        DownloadEvent event = m_Event.back();
        // Emptied before the switch, because SavaFileFromMemory pushes the next event from inside
        // it and that one must last until the next frame.
        m_Event.clear();
        switch (event) {
            case DownloadEvent::Error: {
                // A time-out arrives with the flag still up, and Clear would then return without
                // doing anything.
                m_IsDownloading = false;
                // Copied because Clear empties the member, and because the callback may start
                // another download that overwrites these fields. For the same reason it is called
                // last.
                OnDownloadError callback = m_OnError;
                std::string message = m_EventMsg;
                Clear();
                if (callback) callback(message);
                break;
            }
            case DownloadEvent::Finish: {
                OnDownloadFinished callback = m_OnFinished;
                std::string file = m_SaveFile;
                Clear();
                if (callback) callback(file, 0, 0);
                break;
            }
            case DownloadEvent::Downloaded:
                SavaFileFromMemory();
                break;
            default:
                break;
        }
    }
    if (!m_IsDownloading) return;
    // The received byte count counts as progress too: a body of unannounced
    // length has no progress fraction until it ends.
    float progress = m_WWW ? m_WWW->progress() : 0;
    size_t received = m_WWW ? m_WWW->bytes().size() : 0;
    if (progress == m_PreSize && received == m_PreBytes) {
        // The limit must be exceeded in whole seconds: a last change at 100 still passes at 110
        // and fails at 111. The event pushed here is handled on the next frame.
        if (currentTimeTick() - m_LastChangeTime > TIME_OUT)
            HandleEvent(DownloadEvent::Error, "TimeOut");
    } else {
        m_PreSize = progress;
        m_PreBytes = received;
        m_LastChangeTime = currentTimeTick();
    }
}

}  // namespace Ostra
