/*
 * Runs posted jobs on one lazily started thread. Jobs go to queue_, or to held_ while holding,
 * from where RunHeld moves them on; Loop takes them off the queue one by one. One condition
 * variable serves both the worker and the WaitIdle callers, so changes are announced with
 * notify_all: waking a single waiter could pick the wrong one.
 */
#include "platform/sdks/SdkThread.h"

namespace Hostrun {

SdkThread::~SdkThread() {
    {
        std::lock_guard lock(mutex_);
        // Loop still empties the queue before it ends; held jobs are destroyed without running.
        stop_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void SdkThread::Post(Job job) {
    // Calling an empty function would throw.
    if (!job) return;
    {
        std::lock_guard lock(mutex_);
        if (hold_) {
            held_.push_back(std::move(job));
            return;
        }
        queue_.push_back(std::move(job));
        // Started on first use, so a process that never asks has no thread.
        if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
    }
    changed_.notify_all();
}

void SdkThread::Hold(bool hold) {
    std::lock_guard lock(mutex_);
    hold_ = hold;
}

// The hold stays on, so jobs posted meanwhile wait for the next call and are not in the count.
int SdkThread::RunHeld() {
    int count = 0;
    {
        std::lock_guard lock(mutex_);
        count = static_cast<int>(held_.size());
        for (Job& job : held_) queue_.push_back(std::move(job));
        held_.clear();
        if (count > 0 && !thread_.joinable()) thread_ = std::thread([this] { Loop(); });
    }
    changed_.notify_all();
    WaitIdle();
    return count;
}

void SdkThread::WaitIdle() {
    std::unique_lock lock(mutex_);
    // Both conditions are needed: the last job has left the queue while it still runs. Called from
    // a job this would wait forever, as running_ stays true until that job ends.
    changed_.wait(lock, [this] { return queue_.empty() && !running_; });
}

void SdkThread::Clear() {
    WaitIdle();
    std::lock_guard lock(mutex_);
    held_.clear();
    hold_ = false;
}

int SdkThread::held() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(held_.size());
}

std::thread::id SdkThread::id() const {
    std::lock_guard lock(mutex_);
    return thread_.get_id();
}

void SdkThread::Loop() {
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping with nothing left
        Job job = std::move(queue_.front());
        queue_.pop_front();
        // Set under the same lock as the removal, so WaitIdle sees no idle moment between the two.
        running_ = true;
        lock.unlock();
        // An exception leaving the thread's function would end the process.
        try {
            job();
        } catch (...) {
        }
        job = nullptr;  // what it captured goes outside the lock too
        lock.lock();
        running_ = false;
        changed_.notify_all();
    }
}

}  // namespace Hostrun
