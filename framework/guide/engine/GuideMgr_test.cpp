/*
 * Runs the guide engine on small tables and checks what ran, what was stored and what was logged.
 * Guide rows hold id, triggers, required guide and jump triggers in columns 1, 2, 4 and 5; step
 * rows hold id, guide, triggers, commands, common parameters, required step and key-frame flag. A
 * test raises named FlagTriggers and completes named NoteCommands, then compares the trace, and
 * taking the trace empties it, so each expectation sees only what happened since the last one.
 */
#include "framework/guide/engine/GuideMgr.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "framework/core/events/EventSystem.h"
#include "framework/guide/testing/GuideTestSupport.h"

// GCC 12 takes the texts built here ("x" + std::string, inserts into a text)
// for overlapping copies: a false -Wrestrict of its own string code at -O2.
#pragma GCC diagnostic ignored "-Wrestrict"

namespace Ostra {
namespace {

using Testing::FlagTrigger;
using Testing::NoteCommand;
using Testing::TakeGuideTrace;
using Strings = std::vector<std::string>;

class GuideMgrTest : public Testing::GuideFixture {
protected:
    // Sorted, because released guides join the end of the tracked list and its order depends on
    // the walks.
    static std::vector<int32_t> TrackedIDs() {
        std::vector<int32_t> ids;
        for (const auto& g : Mgr().trackingGuides()) ids.push_back(g->guideID());
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // As after a restart: a new manager over the record store read anew.
    void Restart() {
        Hostrun::Scenit::DestroyImmediate(GuideMgr::S()->scenit());
        NewRecord();
    }
    // Matches a whole error text, not a part of one.
    bool HasError(const std::string& text) {
        const Strings errors = log.Errors();
        return std::find(errors.begin(), errors.end(), text) != errors.end();
    }
};

TEST_F(GuideMgrTest, GuidesThatCannotTrackAreFinishedAtTheStartAndReleaseTheirDependents) {
    Tables("1\t\t\t0\t\n"                       // no trigger
           "2\tNoSuchTrigger\t\t0\t\n"          // no trigger could be made
           "3\tFlagTrigger:a\t\t1\t\n"          // waits for 1
           "4\tFlagTrigger:b\t\t2\t\n"          // waits for 2
           "5\tFlagTrigger:c\t\t4\t\n",         // waits for 4, still running
           "10\t1\tEmptyTrigger\tNoteCommand:never\t\t0\tfalse\n"
           "20\t2\tEmptyTrigger\tNoteCommand:never\t\t0\tfalse\n");
    // Guides 1 and 2 fail to track and are stored as finished. The pass over the waiting rows then
    // meets 5, 4 and 3: 4 and 3 are released, while 5 stays because 4 is only running.
    Mgr().StartGuideTrack();

    EXPECT_TRUE(Finished(1));
    EXPECT_TRUE(Finished(2));
    EXPECT_FALSE(Finished(3));
    EXPECT_EQ(TrackedIDs(), (std::vector<int32_t>{3, 4}));
    EXPECT_EQ(Mgr().waitingGuideIDs(), std::vector<int32_t>{5});
    EXPECT_TRUE(TakeGuideTrace().empty()) << "the steps of a guide that never tracked do not run";
    EXPECT_TRUE(HasError("Create Trigger Failed:NoSuchTrigger"));
}

TEST_F(GuideMgrTest, JumpTriggersSkipAGuideOnlyWhenAllAreReadyAtTheStart) {
    struct Case {
        const char* what;
        bool j1, j2;
        bool skipped;
    };
    const Case cases[] = {
        {"all ready: stored as finished, never run", true, true, true},
        {"one not ready: tracked and run", true, false, false},
        {"none ready", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        // Restart keeps what was saved, and the first case stores guide 1 as finished; without the
        // reset the later cases would skip it.
        DataRecord::S().Reset();
        FlagTrigger::Flags() = {{"j1", c.j1}, {"j2", c.j2}};
        Tables("1\tEmptyTrigger\t\t0\tFlagTrigger:j1;FlagTrigger:j2\n",
               "10\t1\tEmptyTrigger\tNoteCommand:run\t\t0\tfalse\n");
        Mgr().StartGuideTrack();
        EXPECT_EQ(Finished(1), c.skipped);
        // The guide's own trigger is an EmptyTrigger, so when it is not skipped its step runs
        // within StartGuideTrack.
        EXPECT_EQ(TakeGuideTrace(), c.skipped ? Strings{} : Strings{"start run"});
        // Jump triggers are asked, never started.
        EXPECT_TRUE(FlagTrigger::Started().empty());
    }
}

TEST_F(GuideMgrTest, AFinishedGuideReleasesItsWaitersInTheSameCallAndAJumpingWaiterReleasesTheNext) {
    Tables("1\tFlagTrigger:a\t\t0\t\n"
           "2\tEmptyTrigger\t\t1\tEmptyTrigger\n"  // jumps as soon as it is released
           "3\tFlagTrigger:c\t\t2\t\n",
           "10\t1\tEmptyTrigger\tNoteCommand:a\t\t0\tfalse\n"
           "20\t2\tEmptyTrigger\tNoteCommand:b\t\t0\tfalse\n"
           "30\t3\tEmptyTrigger\tNoteCommand:c\t\t0\tfalse\n");
    Mgr().StartGuideTrack();
    // Guide 2 waits although its jump trigger is ready: that trigger is asked only once the guide
    // is released.
    EXPECT_EQ(Mgr().waitingGuideIDs(), (std::vector<int32_t>{2, 3}));

    FlagTrigger::Raise("a");
    // Ending the only step of guide 1 finishes the guide. FinishGuide releases 2, which jumps and
    // is stored as finished, and the recheck that follows releases 3, all before Complete returns.
    ASSERT_TRUE(NoteCommand::Complete("a"));
    EXPECT_TRUE(Finished(1));
    EXPECT_TRUE(Finished(2));
    EXPECT_TRUE(Mgr().waitingGuideIDs().empty());
    EXPECT_EQ(TrackedIDs(), std::vector<int32_t>{3});
    // Nothing of command b: a guide that jumps never runs its steps.
    EXPECT_EQ(TakeGuideTrace(), (Strings{"start a", "end a"}));

    FlagTrigger::Raise("c");
    EXPECT_EQ(TakeGuideTrace(), Strings{"start c"});
}

TEST_F(GuideMgrTest, AGuideResumesAfterItsHighestKeyFrameAfterARestart) {
    std::string steps;
    // Seven steps with key frames at 3 and 6, each with its own flag and command.
    for (int id = 1; id <= 7; ++id)
        steps += std::to_string(id) + "\t1\tFlagTrigger:s" + std::to_string(id) + "\tNoteCommand:n" +
                 std::to_string(id) + "\t\t0\t" + (id == 3 || id == 6 ? "true" : "false") + "\n";
    Tables("1\tEmptyTrigger\t\t0\t\n", steps);
    Mgr().StartGuideTrack();
    EXPECT_EQ(Mgr().GetGuideLastStep(1), 0) << "no key frame yet: before the first step";
    for (int id = 1; id <= 5; ++id) {
        FlagTrigger::Raise("s" + std::to_string(id));
        ASSERT_TRUE(NoteCommand::Complete("n" + std::to_string(id)));
        // Steps 1 and 2 lie below the first key frame and store nothing; 3 stores itself, and 4
        // and 5 leave it at 3.
        EXPECT_EQ(KeyStep(1), id < 3 ? 0 : 3) << "after step " << id;
    }
    // Drops the trace of the first run, so the last expectation sees the resumed one alone.
    TakeGuideTrace();

    Restart();
    EXPECT_EQ(KeyStep(1), 3) << "saved";
    Mgr().StartGuideTrack();
    for (int id = 1; id <= 7; ++id) FlagTrigger::Raise("s" + std::to_string(id));
    // Steps 4 and 5 run a second time although they were finished before: only the key frame is
    // remembered, not the steps after it.
    EXPECT_EQ(TakeGuideTrace(), (Strings{"start n4", "start n5", "start n6", "start n7"}));
}

TEST_F(GuideMgrTest, FinishingAStepFinishesEveryLowerStepAndTheWalkGoesOn) {
    Tables("1\tEmptyTrigger\t\t0\t\n",
           "5\t1\tEmptyTrigger\tNoteCommand:n5\t\t0\tfalse\n"
           "6\t1\tEmptyTrigger\tNoteCommand:n6\t\t0\tfalse\n"
           "7\t1\tEmptyTrigger\tNoteCommand:n7\t\t0\tfalse\n"
           "8\t1\tEmptyTrigger\tNoteCommand:n8\t\t0\tfalse\n");
    std::vector<int32_t> guideEvents;
    auto onGuide = [&](int32_t, std::span<const Hostrun::Boxed> args) { guideEvents.push_back(args[0].As<int32_t>()); };
    const OnEvent listener(onGuide);
    EventSystem::S().Register(EngineEventID::OnGuideIdChange, listener);
    Mgr().StartGuideTrack();
    // The listener writes to a local of this test, so it must be out of the event system before
    // the test ends.
    EventSystem::S().UnRegister(EngineEventID::OnGuideIdChange, listener);
    // One event for the guide, though four of its steps start.
    EXPECT_EQ(guideEvents, std::vector<int32_t>{1});
    EXPECT_EQ(TakeGuideTrace(), (Strings{"start n5", "start n6", "start n7", "start n8"}));
    EXPECT_EQ(TakeAnalytics(), (Strings{"Guide Start_5", "Guide Start_6", "Guide Start_7", "Guide Start_8"}));

    ASSERT_TRUE(NoteCommand::Complete("n7"));
    // Completing 7 ends 5 and 6 as well, lowest first. Step 8 lies above it and runs on, so the
    // guide is not over yet.
    EXPECT_EQ(TakeGuideTrace(), (Strings{"end n5", "end n6", "end n7"}));
    EXPECT_EQ(TakeAnalytics(), (Strings{"Guide Finish_5", "Guide Finish_6", "Guide Finish_7"}));
    EXPECT_FALSE(Finished(1));

    ASSERT_TRUE(NoteCommand::Complete("n8"));
    EXPECT_EQ(TakeGuideTrace(), Strings{"end n8"});
    EXPECT_TRUE(Finished(1));
    EXPECT_TRUE(TrackedIDs().empty());
}

TEST_F(GuideMgrTest, AStepInterruptedByItsTriggersStartsTheSameCommandsAgain) {
    Tables("1\tEmptyTrigger\t\t0\t\n", "1\t1\tFlagTrigger:s\tNoteCommand:n\t\t0\tfalse\n");
    Mgr().StartGuideTrack();
    FlagTrigger::Raise("s");
    // Kept to compare addresses after the second start.
    const NoteCommand* first = NoteCommand::Live().at(0);
    FlagTrigger::Lower("s");
    FlagTrigger::Raise("s");
    // Losing the trigger ends the command with "force", not with "end".
    EXPECT_EQ(TakeGuideTrace(), (Strings{"start n", "force n", "start n"}));
    EXPECT_EQ(TakeAnalytics(), (Strings{"Guide Start_1", "Guide Start_1"})) << "an interruption is no finish";
    // One live command that is the same object: the step reuses its commands instead of making new
    // ones.
    ASSERT_EQ(NoteCommand::Live().size(), 1u);
    EXPECT_EQ(NoteCommand::Live()[0], first);
}

TEST_F(GuideMgrTest, AGuideIsDoneWhenItsLastStepRowFinishesWhateverRanBefore) {
    Tables("1\tEmptyTrigger\t\t0\t\n",
           "1\t1\tFlagTrigger:never\tNoteCommand:first\t\t0\tfalse\n"
           "2\t1\tEmptyTrigger\tNoteCommand:last,done\t\t0\tfalse\n");
    // The command marked "done" ends step 2 as it starts, so the guide finishes while
    // StartGuideTrack is still walking its list.
    Mgr().StartGuideTrack();
    EXPECT_TRUE(Finished(1));
    EXPECT_EQ(TakeGuideTrace(), (Strings{"start last", "end last"}));
    EXPECT_TRUE(FlagTrigger::Started().empty()) << "the other step stopped tracking";
}

TEST_F(GuideMgrTest, AStepWaitsForItsRequiredStep) {
    Tables("1\tEmptyTrigger\t\t0\t\n",
           "1\t1\tFlagTrigger:one\tNoteCommand:one\t\t0\tfalse\n"
           "2\t1\tEmptyTrigger\tNoteCommand:two\t\t1\tfalse\n"
           "3\t1\tFlagTrigger:three\tNoteCommand:three\t\t0\tfalse\n");
    Mgr().StartGuideTrack();
    // Step 2 has a trigger that is ready from the start; only its required step 1 holds it back.
    EXPECT_TRUE(TakeGuideTrace().empty());
    FlagTrigger::Raise("one");
    ASSERT_TRUE(NoteCommand::Complete("one"));
    // Step 2 starts within the Complete call that ends step 1, with no further trigger raised.
    EXPECT_EQ(TakeGuideTrace(), (Strings{"start one", "end one", "start two"}));
}

TEST_F(GuideMgrTest, ACommandThatEndsItsStepAtItsStartLeavesTheLaterCommandsUnstarted) {
    // The step is over before the second command would start; started, it
    // would run on with no step to end it.
    Tables("1\tEmptyTrigger\t\t0\t\n", "1\t1\tEmptyTrigger\tNoteCommand:a,done;NoteCommand:b\t\t0\tfalse\n");
    Mgr().StartGuideTrack();
    // A started b would leave "start b" in the trace.
    EXPECT_EQ(TakeGuideTrace(), (Strings{"start a", "end a"}));
    EXPECT_TRUE(Finished(1));
}

TEST_F(GuideMgrTest, CellsThatMakeNothingLeaveTheStepInactive) {
    Tables("1\tEmptyTrigger\t\t0\t\n",
           "1\t1\t\tNoteCommand:no-trigger\t\t0\tfalse\n"
           "2\t1\tEmptyTrigger\tNoSuchCommand\t\t0\tfalse\n"
           "3\t1\tFlagTrigger:s\tNoteCommand:n\tNoSuchParam:x\t0\tfalse\n");
    // Steps 1 and 2 stay inactive for want of a trigger and of a command. Step 3 names a runtime
    // parameter that cannot be made, yet still runs.
    Mgr().StartGuideTrack();
    FlagTrigger::Raise("s");
    EXPECT_EQ(TakeGuideTrace(), Strings{"start n"});
    EXPECT_TRUE(HasError("Create Command Failed:NoSuchCommand"));
    // Triggers and commands each load the common parameters for themselves, so one bad cell logs
    // two errors with slightly different texts.
    EXPECT_TRUE(HasError("Create Runtime Param Failed:NoSuchParam")) << "the trigger loader's text";
    EXPECT_TRUE(HasError("Create RuntimeParam Failed:NoSuchParam")) << "the command loader's text";
}

TEST_F(GuideMgrTest, FinishedGuidesAreSkippedAndReleasedObjectsLiveUntilTheNextFrame) {
    Tables("1\tEmptyTrigger\t\t0\t\n2\tEmptyTrigger\t\t0\t\n",
           "1\t1\tEmptyTrigger\tNoteCommand:one,done\t\t0\tfalse\n"
           "2\t2\tEmptyTrigger\tNoteCommand:two\t\t0\tfalse\n");
    // Written straight to the record, as if an earlier run had finished guide 2.
    DataRecord::S().SetBool(GuideMgr::GetGuideKey(2), true);
    Mgr().StartGuideTrack();
    EXPECT_EQ(TakeGuideTrace(), (Strings{"start one", "end one"}));
    // The one live command belongs to guide 1, which m_Released still holds; for guide 2 no Guide
    // was made at all.
    EXPECT_EQ(NoteCommand::Live().size(), 1u) << "kept while the call that ended it may be on the stack";
    // One frame is enough: the manager's OnFrame empties m_Released, and the guide's command goes
    // with it.
    world.Step(1.0 / 60);
    EXPECT_TRUE(NoteCommand::Live().empty());
}

// Registration ------------------------------------------------------------------------

struct NeedsArgument : AbstractGuideCommand {
    // The only constructor takes an argument, so the class is not default constructible and
    // registration passes over it.
    explicit NeedsArgument(int) {}
};
// Can be made without arguments but is no AbstractGuideCommand, so its registered creator returns
// null.
struct NotACommand {};

TEST_F(GuideMgrTest, RegistrationKeepsTheFirstCreatorAndPassesOverClassesItCannotMake) {
    GuideMgr& mgr = Mgr();
    // The warnings are compared as a whole list, so earlier ones must be gone.
    log.Clear();
    mgr.RegisterGuideCommand<NoteCommand>();
    EXPECT_EQ(log.Warnings(), Strings{"Already Add Creator for :NoteCommand"});
    mgr.RegisterGuideCommand<NeedsArgument>();
    // Contains is asked because Create answers null both for a missing creator and for one that
    // makes nothing.
    EXPECT_FALSE(GuideCommandFactory::S().Contains("NeedsArgument"));
    mgr.RegisterGuideCommand<NotACommand>();
    EXPECT_EQ(GuideCommandFactory::S().Create("NotACommand"), nullptr);
    EXPECT_EQ(GuideCommandFactory::S().Create("Unregistered"), nullptr);
    // These lists mirror OnSingletonInit; a class registered there is only covered once its name
    // is added here.
    for (const char* name : {"ButtonHackCommand", "DelayCommand", "HighlightUICommand", "GuideHandCommand",
                             "PlayAudioCommand", "EventPauseCommand", "MonoFuncCall", "OpenPanelCommand",
                             "ButtonCommand"})
        EXPECT_NE(GuideCommandFactory::S().Create(name), nullptr) << name;
    for (const char* name : {"TopPanelTrigger", "UINodeVisibleTrigger", "EventTrigger", "EmptyTrigger"})
        EXPECT_NE(GuideTriggerFactory::S().Create(name), nullptr) << name;
    for (const char* name : {"UINodeFinder", "MonoFuncCall"})
        EXPECT_NE(RuntimeParamFactory::S().Create(name), nullptr) << name;
}

}  // namespace
}  // namespace Ostra
