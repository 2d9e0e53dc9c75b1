/*
 * Drives ThreadMgr and ThreadHandler with real threads: work goes to the worker, results come back
 * through the main-thread queue, and the test's own thread steps the world so that they run.
 * Counters show how often and where items ran. ThreadMgr and its worker outlast the single world,
 * which the last two tests use to see what happens between worlds. Waits have deadlines, so a lost
 * item fails a test instead of hanging it.
 */
#include "framework/core/threads/ThreadMgr.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "framework/core/testing/TestSupport.h"
#include "platform/scene/World.h"

using namespace Ostra;
using Hostrun::LogKind;
using Hostrun::World;
using namespace std::chrono_literals;

namespace {

// Steps frames until `done` holds; false if it never does (a hang guard, not
// a speed check).
bool StepUntil(World& world, const std::function<bool()>& done) {
    // The steady clock is used because changes of the system time do not move it.
    auto deadline = std::chrono::steady_clock::now() + 120s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        world.Step(0.016);
        // Gives the worker and the posting threads a chance to run between frames.
        std::this_thread::yield();
    }
    return true;
}

// Replaces "abc" by "中文" on the worker and hands the text back.
class ReplaceTask : public CalculateResultTask {
  public:
    ReplaceTask(IThreadHandler* source, std::atomic<int>& results, std::atomic<int>& wrong)
        : CalculateResultTask(source), m_Results(results), m_Wrong(wrong) {}

    bool Execute() override {
        m_WorkerThread = std::this_thread::get_id();
        std::string text = "askjhdajksdjkashd,abcasjkhdajksdhkjas-abc";
        // The search restarts from the beginning each time and still ends, since the replacement
        // holds no "abc". The text has two matches, so two rounds are made.
        for (size_t at; (at = text.find("abc")) != std::string::npos;) text.replace(at, 3, "中文");
        m_Text = std::move(text);
        // Must come after both members are written: the main thread may run ProcessResult before
        // this call has returned.
        SendResult();
        return true;
    }
    void ProcessResult() override {
        // Checks the text and both threads: the result must be handled on the main thread and the
        // work done on another one.
        bool right = m_Text == "askjhdajksdjkashd,中文asjkhdajksdhkjas-中文" &&
                     Hostrun::EngineLog::IsMainThread() &&
                     m_WorkerThread != std::this_thread::get_id();
        if (!right) m_Wrong.fetch_add(1, std::memory_order_relaxed);
        // Counted for right and wrong results alike, so a wrong one fails the later check rather
        // than the wait.
        m_Results.fetch_add(1, std::memory_order_relaxed);
    }

  private:
    std::atomic<int>& m_Results;
    std::atomic<int>& m_Wrong;
    std::string m_Text;  // written on the worker, read on the main thread after the hand-over
    std::thread::id m_WorkerThread;
};

TEST(ThreadMgrThreadedTest, HalfAMillionTasksGoThroughTheWorkerAndBackToTheMainThread) {
    World world;
    ThreadMgr& mgr = ThreadMgr::S();
    IThreadHandler* main = mgr.mainThread();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(mgr.workThread(), nullptr);

    constexpr int kTasks = 500000;
    std::atomic<int> results{0}, wrong{0};
    for (int i = 0; i < kTasks; ++i)
        mgr.workThread()->PostTask(std::make_shared<ReplaceTask>(main, results, wrong));
    // The tasks hold references to the two counters, so the wait also keeps those alive until the
    // results are in.
    ASSERT_TRUE(StepUntil(world, [&] { return results.load() == kTasks; }));
    EXPECT_EQ(wrong.load(), 0);
    // One more frame would push the count above kTasks if a result were still queued a second
    // time.
    world.Step(0.016);
    EXPECT_EQ(results.load(), kTasks);
}

TEST(ThreadMgrThreadedTest, ActionsFromManyThreadsEachRunOnceOnTheMainThread) {
    World world;
    IThreadHandler* main = ThreadMgr::S().mainThread();
    ASSERT_NE(main, nullptr);

    constexpr int kThreads = 4, kEach = 20000;
    // Plain ints are enough because the actions and the summing both run on the thread that steps
    // the world.
    std::vector<int> runs(kThreads * kEach, 0);  // main thread only
    std::atomic<int> offMain{0};
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t)
        posters.emplace_back([&, t] {
            // Each action gets its own slot: thread 2 with i = 5 writes to 2 * 20000 + 5 = 40005.
            for (int i = 0; i < kEach; ++i)
                main->PostAction([&, slot = t * kEach + i] {
                    if (!Hostrun::EngineLog::IsMainThread()) offMain.fetch_add(1);
                    ++runs[static_cast<size_t>(slot)];
                });
        });
    // Frames run while the posters post.
    int total = 0;
    bool ok = StepUntil(world, [&] {
        total = 0;
        for (int r : runs) total += r;
        return total == kThreads * kEach;
    });
    // Joined before the assertion, which may leave the test; destroying a thread that is still
    // joinable ends the process.
    for (auto& p : posters) p.join();
    ASSERT_TRUE(ok);
    world.Step(0.016);
    EXPECT_EQ(offMain.load(), 0);
    // The total alone could hide one slot run twice and another not at all, so the slots holding
    // exactly 1 are counted.
    EXPECT_EQ(std::count(runs.begin(), runs.end(), 1), kThreads * kEach);
}

TEST(ThreadMgrThreadedTest, AThrowingWorkerItemIsLoggedAndTheWorkerGoesOn) {
    // Outlives the worker, which is declared later and joined first, so the sink is there for as
    // long as that thread logs.
    Testing::LogSink log;
    ThreadHandler worker("Test");
    std::atomic<int> ran{0};
    worker.PostAction([] { throw std::runtime_error("worker action failed"); });
    struct Throws : AbstractTask {
        bool Execute() override { throw std::runtime_error("worker task failed"); }
    };
    worker.PostTask(std::make_shared<Throws>());
    worker.PostAction([&] { ran.fetch_add(1); });

    auto deadline = std::chrono::steady_clock::now() + 60s;
    while (ran.load() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    // Posted only once the first counting action has run, so it falls into a later pass. The
    // throwing task was queued before that first action and has been logged by then, which makes
    // the count of two exceptions certain.
    worker.PostAction([&] { ran.fetch_add(1); });
    while (ran.load() < 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    EXPECT_EQ(ran.load(), 2);
    EXPECT_EQ(log.Count(LogKind::Exception), 2u);
}

TEST(ThreadMgrThreadedTest, AStoppedWorkerDropsWhatIsPostedWithAWarning) {
    Testing::LogSink log;
    std::atomic<int> ran{0};
    {
        ThreadHandler worker("Test");
        EXPECT_EQ(worker.threadName(), "Test");
        worker.isRunning(false);
        EXPECT_FALSE(worker.isRunning());
        worker.isRunning(false);  // no change, no effect
        worker.PostAction([&] { ran.fetch_add(1); });
        worker.PostTask(std::make_shared<AbstractTask>());
        worker.isRunning(true);  // does not bring the thread back
        worker.isRunning(false);
    }  // joins the stopped thread
    EXPECT_EQ(ran.load(), 0);
    auto texts = log.texts();
    // One warning for the action and one for the task; the repeated stop adds none.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Work Thread Not Start."), 2);
}

TEST(ThreadMgrThreadedTest, WithoutTheMainThreadComponentOtherThreadsGetNoQueue) {
    // A marker that is never dereferenced: finding null afterwards proves that the thread stored
    // its answer.
    IThreadHandler* fromWorker = reinterpret_cast<IThreadHandler*>(1);
    {
        World world;
        // Called for its effect: the manager exists and has had a component before this world
        // ends.
        ThreadMgr::S().mainThread();
    }
    // Its world is gone: the worker may not make a new component.
    std::thread([&] { fromWorker = ThreadMgr::S().mainThread(); }).join();
    EXPECT_EQ(fromWorker, nullptr);
    World world;
    // With a new world the main thread may make the component again, so the queue is back.
    EXPECT_NE(ThreadMgr::S().mainThread(), nullptr);
}

// A result handed back after the main-thread component died with its world:
// the worker's post finds no queue and the result is dropped, also for a
// queue taken before the world ended.
TEST(ThreadMgrThreadedTest, AResultHandedBackAfterItsWorldEndedIsDropped) {
    // Keeps the worker busy until the test lets it go, which places SendResult after the end of
    // the world.
    struct LateResult : CalculateResultTask {
        LateResult(IThreadHandler* source, std::atomic<bool>& go, std::atomic<bool>& sent,
                   std::atomic<int>& processed)
            : CalculateResultTask(source), m_Go(go), m_Sent(sent), m_Processed(processed) {}
        bool Execute() override {
            while (!m_Go.load()) std::this_thread::sleep_for(1ms);
            SendResult();
            // Set after SendResult, so a test that sees it knows the post has already been tried.
            m_Sent = true;
            return true;
        }
        void ProcessResult() override { m_Processed.fetch_add(1); }
        std::atomic<bool>& m_Go;
        std::atomic<bool>& m_Sent;
        std::atomic<int>& m_Processed;
    };
    std::atomic<bool> go{false}, sent{false};
    std::atomic<int> processed{0};
    {
        World world;
        IThreadHandler* main = ThreadMgr::S().mainThread();
        ASSERT_NE(main, nullptr);
        // The task keeps the handler taken in this world and uses it after the block has ended.
        ThreadMgr::S().workThread()->PostTask(std::make_shared<LateResult>(main, go, sent, processed));
    }
    go = true;
    auto deadline = std::chrono::steady_clock::now() + 60s;
    while (!sent.load() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
    // Without this the final check could pass merely because nothing had been sent yet.
    ASSERT_TRUE(sent.load());

    // A fresh queue and two frames give a result that was wrongly kept the chance to run and be
    // counted.
    World world;
    ASSERT_NE(ThreadMgr::S().mainThread(), nullptr);
    world.Step(0.016);
    world.Step(0.016);
    EXPECT_EQ(processed.load(), 0);
}

}  // namespace
