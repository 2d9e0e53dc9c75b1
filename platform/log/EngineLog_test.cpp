/*
 * Checks the log across threads: which listeners hear entries from workers, and that removal waits
 * for a running call without blocking a listener that removes itself. Both tests name their own
 * thread as the main one and turn the echo off first, then restore it, because the log's state is
 * shared by the whole process.
 */
#include "platform/log/EngineLog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

using namespace Hostrun;

TEST(EngineLogThreadedTest, OtherThreadsReachTheSinkButNotMainThreadListeners) {
    EngineLog::SetMainThread();
    EngineLog::SetEcho(false);
    std::mutex m;
    std::vector<std::string> all, mainOnly;
    // Four workers can be inside this listener at once, as the log holds no lock during the call,
    // so it needs its own mutex. The other listener runs on the main thread alone and needs none.
    int a = EngineLog::AddListener([&](const LogEntry& e) {
        std::lock_guard lock(m);
        all.push_back(e.text);
    });
    int b = EngineLog::AddMainThreadListener([&](const LogEntry& e) { mainOnly.push_back(e.text); });

    std::string big(10000, 'x');
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 100; ++i) EngineLog::Write(LogKind::Warning, big + std::to_string(t));
        });
    for (auto& t : threads) t.join();
    EngineLog::Write(LogKind::Message, "main");
    EngineLog::RemoveListener(a);
    EngineLog::RemoveListener(b);
    EngineLog::SetEcho(true);

    // Four workers with 100 entries each, plus the one from the main thread. Each worker text is
    // 10000 characters and one digit.
    ASSERT_EQ(all.size(), 401u);
    for (size_t i = 0; i < 400; ++i) EXPECT_EQ(all[i].size(), big.size() + 1);
    EXPECT_EQ(mainOnly, std::vector<std::string>{"main"});
}

TEST(EngineLogThreadedTest, RemovedListenerIsNoLongerRunningWhenRemoveReturns) {
    EngineLog::SetMainThread();
    EngineLog::SetEcho(false);
    std::atomic<bool> entered{false}, finished{false};
    int id = EngineLog::AddListener([&](const LogEntry&) {
        if (EngineLog::IsMainThread()) return;
        entered = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));  // still busy when the main thread removes it
        finished = true;
    });
    std::thread writer([] { EngineLog::Write(LogKind::Message, "from a worker"); });
    while (!entered) std::this_thread::yield();
    // The worker is known to be inside the listener by now. The check of finished stands before
    // the join, so only the wait within RemoveListener can make it true.
    EngineLog::RemoveListener(id);
    EXPECT_TRUE(finished);
    writer.join();

    // A listener may remove itself, and others, from inside its own call.
    int calls = 0, self = 0;
    // The listener captures self by reference, and the id is assigned before the first write, so
    // it removes the right one.
    self = EngineLog::AddListener([&](const LogEntry&) {
        ++calls;
        EngineLog::RemoveListener(self);
    });
    EngineLog::Write(LogKind::Message, "once");
    EngineLog::Write(LogKind::Message, "twice");
    EngineLog::SetEcho(true);
    EXPECT_EQ(calls, 1);
}
