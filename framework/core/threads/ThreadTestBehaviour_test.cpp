/*
 * Sends 3,000 text tasks to the worker and checks that their results come back to the main thread
 * and into the log. The test steps the world until the shared result count reaches the total, then
 * parses the lines the sink gathered.
 */
#include "framework/core/threads/ThreadTestBehaviour.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>

#include "platform/scene/World.h"
#include "framework/core/testing/TestSupport.h"

using namespace Ostra;
using Hostrun::LogKind;
using Hostrun::Scenit;
using Hostrun::World;

namespace {

TEST(ThreadTestBehaviourThreadedTest, EveryTaskComesBackToTheMainThreadAndIsLogged) {
    Testing::LogSink sink;
    World world;
    world.Step(0.016);
    world.Step(0.016);
    // Inactive until its count is set: it posts when it is created.
    Scenit* host = Scenit::Create("ThreadWatch");
    host->SetActive(false);
    auto* watch = host->AddBehaviour<ThreadTestBehaviour>();
    constexpr int kTasks = 3000;
    watch->m_TaskCount = kTasks;
    host->SetActive(true);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);  // a hang guard
    while (watch->results() < kTasks && std::chrono::steady_clock::now() < deadline) {
        world.Step(0.016);
        std::this_thread::yield();
    }
    ASSERT_EQ(watch->results(), kTasks);
    EXPECT_EQ(watch->wrong(), 0);

    const auto texts = sink.texts();
    ASSERT_FALSE(texts.empty());
    // The world was stepped twice before the behaviour was created, hence frame 2.
    EXPECT_EQ(texts[0], "### :2");
    std::set<int> numbers;
    for (const std::string& t : texts) {
        if (!t.starts_with("Result:")) continue;
        // "Result:" is seven characters long, so the search starts at the number: in
        // "Result:17:42" the colon is at 9 and the number is the two characters from 7.
        const size_t colon = t.find(':', 7);
        ASSERT_NE(colon, std::string::npos) << t;
        numbers.insert(std::stoi(t.substr(7, colon - 7)));
        EXPECT_GT(std::stoi(t.substr(colon + 1)), 2) << "a later frame: " << t;
    }
    // The set drops repeats, so 3,000 entries between 1 and 3,000 leave no number out.
    EXPECT_EQ(numbers.size(), static_cast<size_t>(kTasks));
    EXPECT_EQ(*numbers.begin(), 1);
    EXPECT_EQ(*numbers.rbegin(), kTasks);
    EXPECT_EQ(sink.Count(LogKind::Error), 0u);
}

}  // namespace
