// The task loop: a round trip main -> worker -> main through ThreadHandler
// and a main-side TaskLoop, one at a time and in batches. The yardstick is a
// mutex-guarded std::deque of std::function with a condition variable.
#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "framework/core/threads/TaskLoop.h"
#include "framework/core/threads/ThreadHandler.h"

namespace {

using namespace Ostra;

// The bench thread plays the main thread.
struct LoopHandler : IThreadHandler {
    TaskLoop loop;
    void PostTask(std::shared_ptr<IThreadTask> task) override { loop.PostTask(std::move(task)); }
    void PostAction(Action action) override { loop.PostAction(std::move(action)); }
};

struct Echo : CalculateResultTask {
    // A plain int shared without a lock, so ProcessResult has to run on the thread that polls the
    // count, the one calling OnceLoop.
    int& done;
    Echo(IThreadHandler* source, int& d) : CalculateResultTask(source), done(d) {}
    bool Execute() override {
        SendResult();
        return true;
    }
    void ProcessResult() override { ++done; }
};

void TaskLoopRoundTrip(benchmark::State& state) {
    ThreadHandler worker("Bench");
    LoopHandler main;
    const int batch = static_cast<int>(state.range(0));
    int done = 0;
    for (auto _ : state) {
        // The wait below ends only once this batch is counted, so done equals the old target here:
        // with a batch of 1000 the targets are 1000, 2000, 3000.
        int target = done + batch;
        for (int i = 0; i < batch; ++i) worker.PostTask(std::make_shared<Echo>(&main, done));
        while (done < target) main.loop.OnceLoop();
    }
    state.SetItemsProcessed(state.iterations() * batch);
}
// Wall time, because the bench thread's own CPU time would leave out what the worker thread does.
BENCHMARK(TaskLoopRoundTrip)->Arg(1)->Arg(1000)->UseRealTime();

// Yardstick -------------------------------------------------------------------

class DequeWorker {
  public:
    DequeWorker() : m_Thread([this] { Loop(); }) {}
    ~DequeWorker() {
        {
            std::lock_guard lock(m_Mutex);
            // Set under the mutex, so the worker cannot test the flag, miss the change and then
            // sleep through the notification.
            m_Stop = true;
        }
        m_Cv.notify_one();
        m_Thread.join();
    }
    void Post(std::function<void()> f) {
        {
            std::lock_guard lock(m_Mutex);
            m_Queue.push_back(std::move(f));
        }
        m_Cv.notify_one();
    }

  private:
    void Loop() {
        std::unique_lock lock(m_Mutex);
        for (;;) {
            m_Cv.wait(lock, [this] { return m_Stop || !m_Queue.empty(); });
            // Stop wins over waiting work: callbacks still queued are dropped without being run.
            if (m_Stop) return;
            auto f = std::move(m_Queue.front());
            m_Queue.pop_front();
            // The callback runs without the lock, so posters are not held up and it may call Post
            // itself without a deadlock.
            lock.unlock();
            f();
            lock.lock();
        }
    }
    std::mutex m_Mutex;
    std::condition_variable m_Cv;
    std::deque<std::function<void()>> m_Queue;
    bool m_Stop = false;
    // Declared last, so the mutex, condition variable, queue and flag are ready before the thread
    // enters Loop.
    std::thread m_Thread;
};

struct DequeMain {
    std::mutex mutex;
    std::deque<std::function<void()>> queue;
    void Post(std::function<void()> f) {
        std::lock_guard lock(mutex);
        queue.push_back(std::move(f));
    }
    void Drain() {
        std::deque<std::function<void()>> taken;
        {
            std::lock_guard lock(mutex);
            // Empties the queue under one short lock; callbacks posted while the taken ones run
            // wait for the next Drain.
            taken.swap(queue);
        }
        for (auto& f : taken) f();
    }
};

void DequeRoundTrip(benchmark::State& state) {
    DequeWorker worker;
    DequeMain main;
    const int batch = static_cast<int>(state.range(0));
    int done = 0;
    for (auto _ : state) {
        int target = done + batch;
        // The outer lambda runs on the worker, the inner one in Drain on the bench thread, so done
        // is touched by one thread only and needs no atomic.
        for (int i = 0; i < batch; ++i) worker.Post([&] { main.Post([&] { ++done; }); });
        while (done < target) main.Drain();
    }
    state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(DequeRoundTrip)->Arg(1)->Arg(1000)->UseRealTime();

}  // namespace
