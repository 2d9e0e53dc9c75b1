#pragma once
// The worker thread of an SDK stand-in: where the SDK answers what it was
// asked asynchronously (a dependency check, a fetch). Jobs run one at a time,
// in the order posted, on one thread of the stand-in's, never the caller's.
// While held, posted jobs wait for RunHeld, so a test decides when an answer
// comes; otherwise they run at once.
//
// A job that throws is dropped, as an SDK's thread would log and go on. Safe
// from any thread; the destructor waits for the jobs under way.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Hostrun {

class SdkThread {
  public:
    using Job = std::function<void()>;

    SdkThread() = default;
    ~SdkThread();
    SdkThread(const SdkThread&) = delete;
    SdkThread& operator=(const SdkThread&) = delete;

    void Post(Job job);
    // While held, posted jobs wait; releasing does not run what waits.
    void Hold(bool hold);
    // Runs the held jobs on the thread and waits for them; how many ran.
    int RunHeld();
    // Waits until no job is queued or running (held ones stay).
    void WaitIdle();
    // Forgets the held jobs, after the ones under way ended.
    void Clear();
    int held() const;
    // The thread's id; that of no thread before the first job.
    std::thread::id id() const;

  private:
    void Loop();

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> queue_;
    std::vector<Job> held_;
    bool hold_ = false;
    bool running_ = false;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace Hostrun
