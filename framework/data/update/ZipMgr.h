#pragma once
// Unpacks zip files on threads of their own and reports back on the main
// thread, once per frame: progress, then the end (finished or failed). An
// archive with an entry that is absolute or climbs out of the target folder
// with ".." is refused whole: the error callback gets why, nothing is
// written. The callbacks run on the main thread only.
//
// Clean() forgets the running jobs: their threads finish without callbacks.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/core/app/MonoSingleton.h"
#include "platform/scene/Delegate.h"

namespace Ostra {

// (zip path, folder)
using OnZipFinished = Hostrun::Delegate<void(const std::string&, const std::string&)>;
// (zip path, folder, error text)
using OnZipError =
    Hostrun::Delegate<void(const std::string&, const std::string&, const std::string&)>;
// (progress 0 to 1, zip path, folder)
using OnZipProgress = Hostrun::Delegate<void(float, const std::string&, const std::string&)>;

class ZipMgr : public TMonoSingleton<ZipMgr> {
  public:
    static constexpr TMonoSingletonAttribute kSingletonAttribute{SingletonPath::ZipMgr};

    ZipMgr() = default;
    ZipMgr(const ZipMgr&) = delete;  // its jobs are its own: a copy of its scenit has none

    // One unzip job. Any callback may be null.
    class ZipWorker {
      public:
        ZipWorker(std::string zipFilePath, std::string outDirPath, OnZipFinished onFinished,
                  OnZipError onError, OnZipProgress onProgress);
        // Waits for the thread.
        ~ZipWorker();
        ZipWorker(const ZipWorker&) = delete;
        ZipWorker& operator=(const ZipWorker&) = delete;

        void Start();
        void Stop() {}
        // Main thread, once per frame: the error, or the progress and then
        // the end; callbacks are forgotten once the end is told.
        void Update();
        bool isFinish() const { return m_IsFinish.load(std::memory_order_acquire); }
        // Forgets the callbacks.
        void Forget();

        // With one entry, that entry's bytes; with any other count, whole
        // entries. 0 until the count is known (or a byte is seen), 1 for an
        // empty archive or an empty single entry.
        static float CalculateProgress(bool counted, int64_t fileTotal, int64_t fileCompleted,
                                       bool byteSeen, int64_t processed, int64_t expected);

      private:
        void Work();
        // The zip library's notices: bytes of the current entry (an unknown
        // expected size counts as the processed size), a finished entry.
        void OnProcess(uint64_t processed, uint64_t expected);
        void OnCompletedFile();

        std::string m_ZipFilePath;
        std::string m_OutDirPath;
        OnZipFinished m_OnZipFinished;
        OnZipError m_OnZipError;
        OnZipProgress m_OnZipProgress;
        std::thread m_Thread;
        std::atomic<bool> m_IsFinish{false};
        std::atomic<bool> m_IsError{false};
        std::string m_ErrorMsg;  // written before m_IsError
        std::atomic<bool> m_Counted{false};
        std::atomic<bool> m_ByteSeen{false};
        std::atomic<int64_t> m_FileTotalCount{0};
        std::atomic<int64_t> m_FileCompletedCount{0};
        std::atomic<int64_t> m_CurFileProcessByteCount{0};
        std::atomic<int64_t> m_CurFileTotalByteCount{0};
    };

    // Starts a job; any callback may be null.
    void UnZip(const std::string& zipFilePath, const std::string& outDirPath,
               OnZipFinished onFinished = nullptr, OnZipError onError = nullptr,
               OnZipProgress onProgress = nullptr);
    // Every entry of an in-memory zip into the folder now, replacing files;
    // false (logged) when it cannot.
    bool UnZipData(const std::vector<uint8_t>& data, const std::string& outDirPath);
    // The bytes of the first entry of an in-memory zip; empty (logged) when
    // there is none.
    std::vector<uint8_t> UnZipData(const std::vector<uint8_t>& data);
    void Clean();

    size_t workerCount() const { return m_ZipWorkerList.size(); }

    void OnFrame() override;
    void OnDestroyed() override;

  private:
    std::vector<std::unique_ptr<ZipWorker>> m_ZipWorkerList;
    // Cleaned jobs whose threads still run; joined once they end.
    std::vector<std::unique_ptr<ZipWorker>> m_Forgotten;
};

}  // namespace Ostra
