#pragma once
// A worker thread that runs its own task loop: pass after pass while there is
// work, asleep on an auto-reset event while there is none. Posting wakes it.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "framework/core/threads/TaskLoop.h"

namespace Ostra {

class ThreadHandler : public IThreadHandler {
  public:
    // Starts the thread at once.
    explicit ThreadHandler(std::string threadName);
    // Stops the thread and waits for it; the framework's own worker lives for
    // the process and never gets here.
    ~ThreadHandler() override;
    ThreadHandler(const ThreadHandler&) = delete;
    ThreadHandler& operator=(const ThreadHandler&) = delete;

    // A stopped worker drops the item with a warning.
    void PostTask(std::shared_ptr<IThreadTask> task) override;
    void PostAction(Action action) override;

    bool isRunning() const { return m_IsRunning.load(std::memory_order_acquire); }
    // False stops the thread after its current pass; true again does not
    // start a new one.
    void isRunning(bool value);
    const std::string& threadName() const { return m_ThreadName; }

  private:
    class AutoResetEvent {
      public:
        void Set();
        // Returns once set, and unsets it.
        void Wait();

      private:
        std::mutex m_Mutex;
        std::condition_variable m_Cv;
        bool m_Signalled = false;
    };

    void WorkLoop();
    bool CanPost();

    TaskLoop m_TaskLoop;
    std::atomic<bool> m_IsRunning{true};
    AutoResetEvent m_ResetEvent;
    std::string m_ThreadName;
    std::thread m_Thread;  // last: everything it uses is made before it starts
};

}  // namespace Ostra
