/*
 * Checks the order, repetition and error handling of a TaskLoop, first through MainThreadHandler
 * in a stepped world and then on a bare loop. Items write to a trace when they run, and the tests
 * compare the whole trace, so a missing, extra or misplaced run shows up. Scripted tasks decide
 * for each run whether they are done.
 */
#include "framework/core/threads/TaskLoop.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/core/app/AppLoopMgr.h"
#include "framework/core/threads/MainThreadHandler.h"
#include "platform/scene/Scenit.h"
#include "framework/core/testing/TestSupport.h"
#include "platform/scene/World.h"

using namespace Ostra;
using Hostrun::LogKind;
using Hostrun::World;
using Trace = std::vector<std::string>;

namespace {

// The main-thread queue in a world, stepped by hand.
class MainQueueTest : public ::testing::Test {
  protected:
    // The world member is already built here, so the component is made inside it.
    void SetUp() override {
        queue = MainThreadHandler::S();
        ASSERT_NE(queue, nullptr);
    }
    // The frame number in front shows in which pass an item ran: "2 inner" ran during the second
    // step.
    void Note(const std::string& what) {
        trace.push_back(std::to_string(world.frameCount()) + " " + what);
    }
    // The text is copied into the action, but the frame number is read when the action runs, not
    // when it is made.
    Action Noting(std::string what) {
        return [this, what] { Note(what); };
    }

    // Declared before the world and so destroyed after it.
    Testing::LogSink log;
    World world;
    MainThreadHandler* queue = nullptr;
    Trace trace;
};

TEST_F(MainQueueTest, SharesItsScenitWithTheFrameHub) {
    AppLoopMgr* hub = AppLoopMgr::S();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(queue->scenit(), hub->scenit());
    EXPECT_EQ(queue->scenit()->Path(), "[App]/AppLoopMgr");
}

TEST_F(MainQueueTest, ActionsPostedTogetherRunInTheNextFrameNewestFirst) {
    queue->PostAction(Noting("first"));
    queue->PostAction(Noting("second"));
    queue->PostAction(Noting("third"));
    EXPECT_TRUE(trace.empty());
    world.Step(0.1);
    // A second step would show an action that was wrongly run twice.
    world.Step(0.1);
    EXPECT_EQ(trace, (Trace{"1 third", "1 second", "1 first"}));
}

TEST_F(MainQueueTest, AnActionPostedByAnActionRunsInTheNextPass) {
    queue->PostAction([this] {
        Note("outer");
        queue->PostAction(Noting("inner"));
    });
    world.Step(0.1);
    world.Step(0.1);
    world.Step(0.1);
    EXPECT_EQ(trace, (Trace{"1 outer", "2 inner"}));
}

// Answers Execute from a list, one entry per run. A run beyond the list makes at() throw, which
// serves as a failing task.
struct Scripted : IThreadTask {
    std::vector<bool> answers;
    std::function<void()> onExecute;
    size_t runs = 0;
    explicit Scripted(std::vector<bool> a) : answers(std::move(a)) {}
    bool Execute() override {
        if (onExecute) onExecute();
        return answers.at(runs++);
    }
    void ProcessResult() override {}
};

TEST_F(MainQueueTest, ATaskRunsEveryFrameUntilItAnswersDone) {
    auto task = std::make_shared<Scripted>(std::vector<bool>{false, false, true});
    task->onExecute = [this] { Note("task"); };
    queue->PostTask(task);
    for (int i = 0; i < 5; ++i) world.Step(0.1);
    EXPECT_EQ(trace, (Trace{"1 task", "2 task", "3 task"}));
    // Only the test's own pointer is left.
    EXPECT_EQ(task.use_count(), 1);  // the queue let go
}

TEST_F(MainQueueTest, AThrowingItemIsLoggedAndDroppedAndTheRestOfThePassStillRuns) {
    queue->PostAction(Noting("older"));
    queue->PostAction([] { throw std::runtime_error("SDK callback failed"); });
    queue->PostAction(Noting("newer"));
    // The run counter goes up before at() throws, so exactly one run is counted below.
    auto task = std::make_shared<Scripted>(std::vector<bool>{});  // .at() throws on its first run
    queue->PostTask(task);
    auto later = std::make_shared<Scripted>(std::vector<bool>{false, true});
    later->onExecute = [this] { Note("later task"); };
    queue->PostTask(later);

    for (int i = 0; i < 3; ++i) world.Step(0.1);
    // Newest first, the throwing action sits between "newer" and "older", and "later task" runs
    // before the throwing task. Only "later task" answers false, so it alone comes back in frame
    // 2.
    EXPECT_EQ(trace, (Trace{"1 newer", "1 older", "1 later task", "2 later task"}));
    EXPECT_EQ(log.Count(LogKind::Exception), 2u);
    EXPECT_EQ(task->runs, 1u);
    EXPECT_EQ(task.use_count(), 1);
}

TEST(TaskLoopTest, APassReportsWhetherItHadWork) {
    TaskLoop loop;
    EXPECT_FALSE(loop.OnceLoop());
    loop.PostAction([] {});
    EXPECT_TRUE(loop.OnceLoop());
    EXPECT_FALSE(loop.OnceLoop());
    // Two passes report work, one for each answer; the third finds the list empty.
    loop.PostTask(std::make_shared<Scripted>(std::vector<bool>{false, true}));
    EXPECT_TRUE(loop.OnceLoop());
    EXPECT_TRUE(loop.OnceLoop());
    EXPECT_FALSE(loop.OnceLoop());
    // Empty items never reach the add lists, so the pass reports no work.
    loop.PostAction(nullptr);
    loop.PostTask(nullptr);
    EXPECT_FALSE(loop.OnceLoop());
}

TEST(TaskLoopTest, TasksKeptForTheNextPassStayAheadOfNewerOnes) {
    TaskLoop loop;
    Trace trace;
    auto make = [&](std::string name, std::vector<bool> answers) {
        auto t = std::make_shared<Scripted>(std::move(answers));
        t->onExecute = [&trace, name] { trace.push_back(name); };
        return t;
    };
    loop.PostTask(make("a", {false, true}));
    loop.PostTask(make("b", {false, false, true}));
    loop.OnceLoop();
    loop.PostTask(make("c", {true}));
    loop.OnceLoop();
    loop.OnceLoop();
    // Pass one runs b, a and keeps both. Pass two sees a, b, c and runs c, b, a, where a finishes.
    // Pass three runs b alone.
    EXPECT_EQ(trace, (Trace{"b", "a", "c", "b", "a", "b"}));
}

}  // namespace
