/*
 * Tests the start-up process and its step container by letting steps and listeners note events
 * together with the frame number. The main test has a manager add the process at wake-up, steps
 * the world and compares the whole sequence. Two further tests cover the case without steps, where
 * the two types differ: a bare container ends inside Start, while a process never creates a
 * container and so never finishes.
 */
#include "framework/core/actors/AbstractStartProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/core/actors/AbstractModuleMgr.h"
#include "framework/core/actors/ExecuteNodeContainer.h"
#include "platform/scene/Scenit.h"
#include "framework/core/testing/TestSupport.h"
#include "platform/text/Text.h"
#include "platform/scene/World.h"

using namespace Ostra;
using Hostrun::Scenit;
using Hostrun::World;
using Trace = std::vector<std::string>;

namespace {

Trace g_Trace;

// The frame number shows in which frame an event falls, not just its order. The current world is
// dereferenced, so a world must exist during the call.
void Note(const std::string& what) {
    g_Trace.push_back(std::to_string(World::Current()->frameCount()) + " " + what);
}

// Finishes in OnBegin, at progress 0.4.
struct StepA : ExecuteNode {
    StepA() { tips("Environment"); }
    void OnBegin() override {
        Note("A.begin");
        // As the first of two steps, 0.4 becomes a total of 0.4 / 2 = 0.2, which is reported only
        // after the execute.
        progress(0.4f);
        // Does not skip the execute: the container reads the flag only after OnExecute.
        isFinish(true);
    }
    void OnExecute() override { Note("A.execute"); }
    void OnEnd() override { Note("A.end"); }
};

// Finishes after two executes, at progress 0.5 and then 1; never sets tips.
struct StepB : ExecuteNode {
    int executes = 0;
    void OnBegin() override { Note("B.begin"); }
    void OnExecute() override {
        Note("B.execute");
        ++executes;
        // As the second of two steps this gives 0.5 / 2 + 1 / 2 = 0.75, then 1 / 2 + 1 / 2 = 1.
        progress(executes == 1 ? 0.5f : 1.0f);
        isFinish(executes == 2);
    }
    void OnEnd() override { Note("B.end"); }
};

class StartProcess : public AbstractStartProcess {
  protected:
    void InitExechuteContainer() override {
        // Must not count as a step, or the totals would be divided by three instead of two.
        Append(nullptr);
        Append(std::make_unique<StepA>());
        Append(std::make_unique<StepB>());
        // Exists only because a real step was appended above; the null one creates no container.
        ExecuteNodeContainer* c = executeContainer();
        c->On_ExecuteScheduleEvent.Add(
            [](float total) { Note("total " + Hostrun::Text::ToString(total)); });
        c->On_ExecuteTipsEvent.Add([](const std::string& tips) { Note("tips " + tips); });
        c->On_ExecuteContainerBeginEvent.Add([] { Note("begin event"); });
        // Added before OnComStart adds the process's own end listener, so "end event" is noted
        // ahead of "finished".
        c->On_ExecuteContainerEndEvent.Add([] { Note("end event"); });
    }
};

class GameMgr : public AbstractModuleMgr {
  public:
    StartProcess* process = nullptr;

  protected:
    void OnActorAwake() override {
        process = AddMonoCom<StartProcess>();
        process->SetFinishListener([] { Note("finished"); });
    }
};

TEST(StartProcessTest, StepsRunOneExecutePerFrameWithTheirProgressAndTheProcessRemovesItself) {
    g_Trace.clear();
    Testing::LogSink log;
    World world;
    Scenit* s = Scenit::Create("[Game]");
    auto* mgr = Scenit::Create("GameMgr", s)->AddBehaviour<GameMgr>();
    StartProcess* process = mgr->process;
    EXPECT_EQ(mgr->GetModule("StartProcess"), process);
    EXPECT_EQ(process->totalSchedule(), 0.f);

    // The work ends in frame 3; the fourth step shows that nothing more is noted afterwards.
    for (int i = 0; i < 4; ++i) world.Step(0.1);
    EXPECT_EQ(g_Trace, (Trace{
                           "1 A.begin",
                           "1 begin event",
                           "1 tips Environment",  // the actor's start pass
                           "1 A.execute",
                           "1 total 0.2",
                           "1 A.end",
                           "1 B.begin",
                           "1 tips Default",
                           "2 B.execute",
                           "2 total 0.75",
                           "3 B.execute",
                           "3 total 1",
                           "3 B.end",
                           "3 end event",
                           "3 finished",
                       }));
    auto texts = log.texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "#BaseStartProcess: OnAllExecuteNodeEnd"), 1);

    // Gone from the actor at once, and from its scenit at the end of that frame.
    EXPECT_EQ(mgr->GetCom<StartProcess>(), nullptr);
    EXPECT_EQ(mgr->scenit()->GetBehaviour<StartProcess>(), nullptr);
    EXPECT_EQ(mgr->comCount(), 0u);
}

TEST(StartProcessTest, AContainerWithoutStepsEndsAsSoonAsItStarts) {
    ExecuteNodeContainer container;
    int ends = 0, schedules = 0;
    container.On_ExecuteContainerEndEvent.Add([&] { ++ends; });
    container.On_ExecuteScheduleEvent.Add([&](float) { ++schedules; });
    container.Start();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(container.totalSchedule(), 1.f);
    EXPECT_EQ(container.currentNode(), nullptr);
    container.Update();
    // Starting again ends the container again, but the end event was emptied when it fired, so the
    // count stays at 1.
    container.Start();  // the end event fired once and is gone
    EXPECT_EQ(ends, 1);
    // Only Update reports progress, and it returns early without a current step, so the total of 1
    // is not sent.
    EXPECT_EQ(schedules, 0);
}

TEST(StartProcessTest, AProcessWithoutStepsNeverStartsNorFinishes) {
    World world;
    struct Empty : AbstractStartProcess {};
    struct Mgr : AbstractModuleMgr {
        Empty* process = nullptr;
        void OnActorAwake() override { process = AddMonoCom<Empty>(); }
    };
    auto* mgr = Scenit::Create("GameMgr")->AddBehaviour<Mgr>();
    int finished = 0;
    mgr->process->SetFinishListener([&] { ++finished; });
    for (int i = 0; i < 3; ++i) world.Step(0.1);
    EXPECT_EQ(finished, 0);
    // Nothing was appended, so there is no container and both the start hook and the frame hook
    // return at once.
    EXPECT_EQ(mgr->process->executeContainer(), nullptr);
    EXPECT_EQ(mgr->GetCom<Empty>(), mgr->process);
}

}  // namespace
