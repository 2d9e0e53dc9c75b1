/*
 * Runs a TaskLoop on its own thread, which sleeps when a pass finds nothing. Posting and stopping
 * both signal the event, the one thing that wakes it. The signal is remembered, so one given just
 * before the wait is not lost.
 */
#include "framework/core/threads/ThreadHandler.h"

#include "framework/core/log/Log.h"

namespace Ostra {

void ThreadHandler::AutoResetEvent::Set() {
    {
        std::lock_guard lock(m_Mutex);
        m_Signalled = true;
    }
    m_Cv.notify_one();
}

void ThreadHandler::AutoResetEvent::Wait() {
    std::unique_lock lock(m_Mutex);
    m_Cv.wait(lock, [this] { return m_Signalled; });
    m_Signalled = false;
}

ThreadHandler::ThreadHandler(std::string threadName)
    : m_ThreadName(std::move(threadName)), m_Thread([this] { WorkLoop(); }) {}

ThreadHandler::~ThreadHandler() {
    // Must come before the join, which would otherwise wait for a loop that never ends.
    isRunning(false);
    if (!m_Thread.joinable()) return;
    if (m_Thread.get_id() == std::this_thread::get_id())
        m_Thread.detach();
    else
        m_Thread.join();
}

void ThreadHandler::WorkLoop() {
    // A task that answers false counts as work, so the thread does not sleep while one is pending.
    while (m_IsRunning.load(std::memory_order_acquire))
        if (!m_TaskLoop.OnceLoop()) m_ResetEvent.Wait();
}

bool ThreadHandler::CanPost() {
    if (isRunning()) return true;
    Log::w("Work Thread Not Start.");
    return false;
}

void ThreadHandler::PostTask(std::shared_ptr<IThreadTask> task) {
    if (!CanPost()) return;
    m_TaskLoop.PostTask(std::move(task));
    // Signalled after queuing; the other way round, the worker could wake, find nothing and sleep
    // again.
    m_ResetEvent.Set();
}

void ThreadHandler::PostAction(Action action) {
    if (!CanPost()) return;
    m_TaskLoop.PostAction(std::move(action));
    m_ResetEvent.Set();
}

void ThreadHandler::isRunning(bool value) {
    if (m_IsRunning.exchange(value, std::memory_order_acq_rel) == value) return;
    m_ResetEvent.Set();
}

}  // namespace Ostra
