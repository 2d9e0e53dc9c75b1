#pragma once
// The web downloader: one download at a time from an http or https address
// to a local file. The bytes are checked with the caller's test and then
// written to a temporary file that replaces the target in one step, so a
// failed or rejected download leaves the old file as it was.
//
// A download whose progress has not changed while the whole-second clock
// advanced past TIME_OUT seconds fails with "TimeOut". Events are handled in
// the per-frame update, so the callbacks run on a frame after the one in which
// the request ended. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Delegate.h"
#include "framework/core/app/MonoSingleton.h"
#include "platform/net/UrlRequest.h"

namespace Ostra {

using OnDownloadFinished = Hostrun::Delegate<void(const std::string&, int32_t, int32_t)>;
using OnDownloadError = Hostrun::Delegate<void(const std::string&)>;
using OnDownloadProgress = Hostrun::Delegate<void(int32_t, int32_t)>;
using OnDownloadBegin = Hostrun::Delegate<void(int32_t)>;
// True when the downloaded bytes may be saved.
using OnDownloadValidCheck = Hostrun::Delegate<bool(std::string_view)>;

class WWWDownloader : public TMonoSingleton<WWWDownloader> {
  public:
    static constexpr TMonoSingletonAttribute kSingletonAttribute{SingletonPath::HttpDownloader};
    static constexpr int64_t TIME_OUT = 10;

    enum class DownloadEvent {
        Begin = 0,
        Error = 1,
        Progress = 2,
        Downloaded = 3,
        Finish = 4,
        DownloadOrExit = 5
    };

    // Starts a download; false (logged) when busy, without an address, a
    // local path or the error and finished callbacks, for an address that is
    // not http or https, or for a local path with a ".." segment.
    bool AddDownloadTask(const std::string& uri, const std::string& localPath, int32_t fileSize,
                         OnDownloadProgress onProgress, OnDownloadError onError,
                         OnDownloadFinished onFinished, OnDownloadBegin onBegin,
                         OnDownloadValidCheck onValidCheck, bool logError);
    // Forgets the last download; nothing while one runs.
    void Clear();

    bool isDownloading() const { return m_IsDownloading; }
    const std::string& targetFile() const { return m_SaveFile; }
    // The request's progress, 0 without one.
    float alreadyDownloadProgress() const;
    // The progress times the expected size.
    int32_t alreadyDownloadSize() const;
    void HandleEvent(DownloadEvent event, std::string message);

    // Whole seconds of a monotonic clock; tests may put their own in.
    static int64_t currentTimeTick();
    static void SetClockForTests(int64_t (*clock)());

    // The refusals of both downloaders, each logged: busy, no address, no
    // local path, no error or finished callback, an address that is not
    // http or https, a path with a ".." segment.
    static bool AcceptsTask(bool busy, const std::string& uri, const std::string& localPath,
                            bool hasCallbacks);
    // Whether an address is http or https (the scheme in any letter case).
    static bool IsWebUrl(std::string_view url);
    // Whether a path holds no ".." segment.
    static bool IsConfinedPath(std::string_view path);

    void OnFrame() override;

  private:
    Hostrun::Routine Download(uint64_t generation);
    void SavaFileFromMemory();

    std::string m_Uri;
    std::string m_SaveFile;
    bool m_IsDownloading = false;
    std::string m_EventMsg;
    std::vector<DownloadEvent> m_Event;  // a stack: the last pushed is handled
    OnDownloadFinished m_OnFinished;
    OnDownloadError m_OnError;
    OnDownloadProgress m_OnProgress;
    OnDownloadBegin m_OnDownloadBegin;
    OnDownloadValidCheck m_OnValidCheck;
    std::unique_ptr<Hostrun::UrlRequest> m_WWW;
    float m_PreSize = 0;
    size_t m_PreBytes = 0;  // bytes received when the progress last changed
    int64_t m_LastChangeTime = 0;
    int32_t m_FileSize = 0;
    bool m_LogError = false;
    // Counts downloads, so a routine of an earlier one leaves a later alone.
    uint64_t m_Generation = 0;

    static inline int64_t (*s_Clock)() = nullptr;
};

}  // namespace Ostra
