/*
 * Logs from four threads at once and checks that the general listener gets each entry whole, while
 * the main-thread one gets only the entry written by the main thread.
 */
#include "EngineLog.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

using namespace Hostrun;

TEST(EngineLogThreadedTest, OtherThreadsReachTheSinkButNotMainThreadListeners) {
    EngineLog::SetMainThread();
    EngineLog::SetEcho(false);
    std::mutex m;
    std::vector<std::string> all, mainOnly;
    int a = EngineLog::AddListener([&](const LogEntry& e) {
        // This listener runs on all four threads at once, outside the log's own lock, so it needs
        // its own.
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
    // Both listeners hold references to locals, so they must go before the test returns.
    EngineLog::RemoveListener(a);
    EngineLog::RemoveListener(b);
    EngineLog::SetEcho(true);

    // 4 * 100 threaded entries plus the main one, which comes last because the threads are joined
    // first.
    ASSERT_EQ(all.size(), 401u);
    for (size_t i = 0; i < 400; ++i) EXPECT_EQ(all[i].size(), big.size() + 1);
    EXPECT_EQ(mainOnly, std::vector<std::string>{"main"});
}
