/*
 * Each file job runs on its own thread and shares its state with the main thread through atomics.
 * Work fills the counters and flags; Update, called from OnFrame, turns them into a progress value
 * and calls the delegates, which Work leaves alone. Jobs that have ended are taken out of
 * m_ZipWorkerList, while cleaned ones move to m_Forgotten until their threads end. The two
 * UnZipData calls do their work on the caller's thread and turn exceptions into a return value.
 */
#include "framework/data/update/ZipMgr.h"

#include <exception>

#include "platform/io/ZipArchive.h"
#include "framework/core/log/Log.h"

namespace Ostra {

using Hostrun::ZipArchive;

ZipMgr::ZipWorker::ZipWorker(std::string zipFilePath, std::string outDirPath,
                             OnZipFinished onFinished, OnZipError onError, OnZipProgress onProgress)
    : m_ZipFilePath(std::move(zipFilePath)),
      m_OutDirPath(std::move(outDirPath)),
      m_OnZipFinished(std::move(onFinished)),
      m_OnZipError(std::move(onError)),
      m_OnZipProgress(std::move(onProgress)) {}

ZipMgr::ZipWorker::~ZipWorker() {
    // Work uses the members through this, so the thread must end before they are destroyed.
    // Destroying a joinable std::thread would also end the program.
    if (m_Thread.joinable()) m_Thread.join();
}

void ZipMgr::ZipWorker::Start() {
    // A repeated call does nothing: assigning to a std::thread that is still joinable would end
    // the program.
    if (!m_Thread.joinable() && !isFinish()) m_Thread = std::thread([this] { Work(); });
}

void ZipMgr::ZipWorker::Forget() {
    m_OnZipFinished = nullptr;
    m_OnZipError = nullptr;
    m_OnZipProgress = nullptr;
}

void ZipMgr::ZipWorker::Work() {
    // An exception that left the thread's function would end the program, so failures are turned
    // into m_ErrorMsg and a flag.
    try {
        ZipArchive archive(m_ZipFilePath);
        m_FileTotalCount = static_cast<int64_t>(archive.entries().size());
        m_Counted = true;
        ZipArchive::ExtractListener listener;
        listener.onProgress = [this](const ZipArchive::Entry&, uint64_t done, uint64_t expected) {
            OnProcess(done, expected);
        };
        listener.onCompleted = [this](const ZipArchive::Entry&) { OnCompletedFile(); };
        archive.ExtractAll(m_OutDirPath, listener);
    } catch (const std::exception& e) {
        Log::e("UnZip Failed:{0} {1}", m_ZipFilePath, e.what());
        m_ErrorMsg = e.what();
        // The release pairs with the acquire in Update: a main thread that sees the flag also sees
        // the whole of m_ErrorMsg, which is a plain string.
        m_IsError.store(true, std::memory_order_release);
    }
    // Set after success and after a caught failure alike, because OnFrame removes a job, listed or
    // forgotten, on this flag.
    m_IsFinish.store(true, std::memory_order_release);
}

void ZipMgr::ZipWorker::OnProcess(uint64_t processed, uint64_t expected) {
    m_CurFileProcessByteCount = static_cast<int64_t>(processed);
    // With an unknown size, 300 bytes are stored as 300 of 300, so a single entry reads 1 from its
    // first notice.
    m_CurFileTotalByteCount = static_cast<int64_t>(expected == 0 ? processed : expected);
    m_ByteSeen = true;
}

void ZipMgr::ZipWorker::OnCompletedFile() {
    ++m_FileCompletedCount;
}

// One entry at 250 of 1000 bytes gives 0.25; ten entries with three done give 0.3, whatever the
// bytes say. The division is done in double because a float cannot hold large byte counts exactly.
float ZipMgr::ZipWorker::CalculateProgress(bool counted, int64_t fileTotal, int64_t fileCompleted,
                                           bool byteSeen, int64_t processed, int64_t expected) {
    if (!counted) return 0;
    if (fileTotal == 1) {
        if (!byteSeen) return fileCompleted > 0 ? 1.f : 0.f;  // a folder entry has no bytes
        return expected == 0 ? 1.f : static_cast<float>(static_cast<double>(processed) / expected);
    }
    return fileTotal == 0 ? 1.f
                          : static_cast<float>(static_cast<double>(fileCompleted) / fileTotal);
}

void ZipMgr::ZipWorker::Update() {
    if (m_IsError.load(std::memory_order_acquire)) {
        // The callback runs from a copy because Forget clears the member first. If the worker is
        // updated again in a later frame, it finds no callback and does not tell its end twice.
        OnZipError callback = m_OnZipError;
        Forget();
        if (callback) callback(m_ZipFilePath, m_OutDirPath, m_ErrorMsg);
        return;
    }
    const bool finished = isFinish();  // before the counts, so the last progress is whole
    if (m_OnZipProgress)
        m_OnZipProgress(
            CalculateProgress(m_Counted, m_FileTotalCount, m_FileCompletedCount, m_ByteSeen,
                              m_CurFileProcessByteCount, m_CurFileTotalByteCount),
            m_ZipFilePath, m_OutDirPath);
    if (finished) {
        OnZipFinished callback = m_OnZipFinished;
        Forget();
        if (callback) callback(m_ZipFilePath, m_OutDirPath);
    }
}

void ZipMgr::UnZip(const std::string& zipFilePath, const std::string& outDirPath,
                   OnZipFinished onFinished, OnZipError onError, OnZipProgress onProgress) {
    auto worker = std::make_unique<ZipWorker>(zipFilePath, outDirPath, std::move(onFinished),
                                              std::move(onError), std::move(onProgress));
    worker->Start();
    // The thread may already be done by now; its callbacks still wait for the next OnFrame.
    m_ZipWorkerList.push_back(std::move(worker));
}

bool ZipMgr::UnZipData(const std::vector<uint8_t>& data, const std::string& outDirPath) {
    try {
        ZipArchive("zip data", data).ExtractAll(outDirPath);
        return true;
    } catch (const std::exception& e) {
        Log::e("UnZip Data Failed:{0}", e.what());
        return false;
    }
}

std::vector<uint8_t> ZipMgr::UnZipData(const std::vector<uint8_t>& data) {
    try {
        ZipArchive archive("zip data", data);
        if (!archive.entries().empty()) return archive.Read(archive.entries().front());
        Log::e("UnZip Data Failed: the zip is empty");
    } catch (const std::exception& e) {
        Log::e("UnZip Data Failed:{0}", e.what());
    }
    // An empty archive and a caught exception both end here, and a first entry without bytes gives
    // the same empty result; the log tells them apart.
    return {};
}

void ZipMgr::Clean() {
    for (auto& worker : m_ZipWorkerList) {
        worker->Stop();
        worker->Forget();
        // Moved, not destroyed: the destructor would join and hold up the caller until the
        // extraction ended.
        m_Forgotten.push_back(std::move(worker));
    }
    m_ZipWorkerList.clear();
}

void ZipMgr::OnFrame() {
    // A callback may start another job: walk by index, from the last.
    for (size_t i = m_ZipWorkerList.size(); i-- > 0;) {
        // A callback that calls Clean empties the list during the walk. With three jobs, if the
        // last one cleans, indexes 1 and 0 are skipped here.
        if (i >= m_ZipWorkerList.size()) continue;
        ZipWorker* worker = m_ZipWorkerList[i].get();
        // Read before Update, so no job ends between its last report and its removal.
        const bool finished = worker->isFinish();
        worker->Update();
        // The callback may have moved this worker to m_Forgotten and started a new job at the same
        // index, so the pointer is compared before erasing. Erasing at i leaves the lower indexes
        // still to be visited unchanged.
        if (finished && i < m_ZipWorkerList.size() && m_ZipWorkerList[i].get() == worker) {
            worker->Stop();
            m_ZipWorkerList.erase(m_ZipWorkerList.begin() + static_cast<ptrdiff_t>(i));
        }
    }
    // The flag is the last thing Work sets, so the join in the destructor has next to nothing left
    // to wait for.
    std::erase_if(m_Forgotten, [](const std::unique_ptr<ZipWorker>& w) { return w->isFinish(); });
}

void ZipMgr::OnDestroyed() {
    m_ZipWorkerList.clear();  // each waits for its thread
    m_Forgotten.clear();
}

}  // namespace Ostra
