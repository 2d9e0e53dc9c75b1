// The behaviours a developer attaches to watch the timer and the heap.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/scene/World.h"
#include "framework/core/testing/TestSupport.h"
#include "platform/text/DateTime.h"
#include "framework/core/time/BinaryHeapTestUnit.h"
#include "framework/core/time/TimeHelper.h"
#include "framework/core/time/Timer.h"
#include "framework/core/time/TimerTestBehaviour.h"

using namespace Ostra;
using Hostrun::LogKind;
using Hostrun::Scenit;
using Hostrun::World;

namespace {

// Held outside the test because the clock source is a plain function, which can't capture a local
// value.
int64_t g_Now = 0;
int64_t FakeNow() { return g_Now; }

TEST(TimerTestBehaviourTest, LogsItsStartAndTheFiresOfWhatIsPostedToIt) {
    g_Now = Hostrun::TicksFromParts(2024, 3, 10, 12, 0, 0, 250);
    // Installed before the behaviour exists, so that the start text it logs shows the fixed time,
    // down to the 250 ms.
    TimeHelper::SetNowSource(&FakeNow);
    Testing::LogSink sink;
    World world;
    auto* watch = Scenit::Create("TimerWatch")->AddBehaviour<TimerTestBehaviour>();
    Timer* timer = Timer::S();
    timer->Post2Really(Ostra::Run<int>(watch, &TimerTestBehaviour::TickTick), 0.25f, 2);
    timer->Post2Scale(Ostra::Run<int>(watch, &TimerTestBehaviour::ScaleTickTick), 0.35f, 1);
    // Due at the very time the fake clock shows, so it comes ahead of both delayed posts in the
    // expected list.
    timer->Post2Really(Ostra::Run<int>(watch, &TimerTestBehaviour::DateTimeTick), Hostrun::PartsFromTicks(g_Now));
    // Eight steps make 0.8 seconds, enough for two rounds of 0.25 and one of 0.35, which falls
    // between them.
    for (int i = 0; i < 8; ++i) world.Step(0.1);
    // Taken out again so that the fixed clock does not reach later tests.
    TimeHelper::SetNowSource(nullptr);

    std::vector<std::string> texts = sink.texts();
    // Other frames' entries (the timer's own) are not this behaviour's.
    std::erase_if(texts, [](const std::string& t) {
        // Keeps the start text and the three callbacks' texts, which all contain "Tick:".
        return !t.starts_with("TimerTest") && t.find("Tick:") == std::string::npos;
    });
    EXPECT_EQ(texts, (std::vector<std::string>{"TimerTest start: 2024-03-10 12:00:00.250", "DateTimeTick:1",
                                               "TickTick:1", "ScaleTickTick:1", "TickTick:2"}));
}

TEST(BinaryHeapTestUnitTest, RunsItsStepsOnASoundHeapWithoutFaults) {
    Testing::LogSink sink;
    World world;
    auto* unit = Scenit::Create("HeapUnit")->AddBehaviour<BinaryHeapTestUnit>();
    // Set after the behaviour is added but before the first step, which is when the count is put
    // to use.
    unit->m_Count = 333;  // odd, so the removals leave an uneven heap
    world.Step(0.016);
    EXPECT_EQ(sink.Count(LogKind::Error), 0u);
    const std::vector<std::string> texts = sink.texts();
    // An ASSERT, since the checks below index into the list and must not run on a shorter one.
    ASSERT_EQ(texts.size(), 5u);
    for (const std::string& t : texts) EXPECT_TRUE(t.starts_with("## ")) << t;
    EXPECT_EQ(texts[1], "## Pop 333 smallest first, 0 out of order");
    // Of 333 entries 167 are removed, which leaves 166 to be found again.
    EXPECT_EQ(texts[3], "## Remove 167, find 166 again at their slots, 0 not found");
    EXPECT_EQ(texts[4], "## Heap test done");
}

}  // namespace
