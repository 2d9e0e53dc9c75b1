// The framework's commands, run by the engine from guide tables as a game
// runs them.
#include <gtest/gtest.h>

#include "framework/ui/audio/AudioMgr.h"
#include "platform/audio/AudioOutput.h"
#include "framework/guide/commands/ButtonCommands.h"
#include "framework/guide/commands/HighlightCommands.h"
#include "framework/core/events/EventSystem.h"
#include "framework/guide/panels/GuideHandPanel.h"
#include "platform/pointer/GraphicRaycaster.h"
#include "framework/data/resources/ResLoader.h"
#include "framework/guide/testing/GuidePanelTestSupport.h"
#include "framework/core/time/Timer.h"
#include "platform/ui/Canvas.h"
#include "platform/widgets/Button.h"

namespace Ostra {
namespace {

using Strings = std::vector<std::string>;
using Testing::FlagTrigger;
using Testing::NoteCommand;

// Notes the pointer events the node was sent.
class PressNotes : public Hostrun::Behaviour, public Hostrun::IPointerDownHandler, public Hostrun::IPointerClickHandler {
public:
    // Only the press and the click are handled here. A release sent to the node leaves no note, so
    // a complete forwarded tap reads "down", "click".
    void OnPointerDown(Hostrun::PointerEventData&) override { seen.push_back("down"); }
    void OnPointerClick(Hostrun::PointerEventData&) override { seen.push_back("click"); }
    Strings seen;
};

// Plain integer ids, so that a case table can hold them next to -1 for no panel.
constexpr int32_t kMask = static_cast<int32_t>(EngineUI::HighlightMaskPanel);
constexpr int32_t kHand = static_cast<int32_t>(EngineUI::GuideHandPanel);

class FrameworkCommandsTest : public Testing::GuidePanelFixture {
protected:
    // Guide 1, always ready, with one step whose cells are given; the step's
    // CommonParam entry 0 finds the home panel's button.
    void OneStep(const std::string& trigger, const std::string& commands) {
        // The first string is the guide table, the second the step table. A step row starts with
        // the step's id and its guide's id, then the trigger, the commands and CommonParam. "#0"
        // in a command refers to entry 0 of that fifth cell, here the finder for Btn.
        Tables("1\tEmptyTrigger\t\t0\t\n",
               "1\t1\t" + trigger + "\t" + commands + "\tUINodeFinder:Home,Btn\t0\tfalse\n");
    }
    void Start() { Mgr().StartGuideTrack(); }
    Hostrun::Scenit* Btn() { return HomeChild("Btn"); }
    PanelHideMask HideMask() { return mgr().topPanelHideMask(); }
};

// A name that fails must not hold up the guide: the step ends in every row, and the failure shows
// only in the log and in the panel that is absent.
TEST_F(FrameworkCommandsTest, OpenCommandsOpenTheNamedPanelAndEndTheirStepAtOnceEvenWhenTheNameFails) {
    struct Case {
        const char* command;
        int32_t opens;  // -1: nothing
        size_t errors;
    };
    // The two rows with an unknown panel or enum log one error each. The last row gives no panel
    // name at all, which opens nothing and logs no error.
    const Case cases[] = {
        {"OpenPanelCommand:Ostra.EngineUI,HighlightMaskPanel", kMask, 0},
        {"OpenTopPanelCommand:Ostra.EngineUI,GuideHandPanel", kHand, 0},
        {"OpenPanelCommand:Ostra.EngineUI,NoSuchPanel", -1, 1},
        {"OpenTopPanelCommand:Ostra.NoSuchEnum,GuideHandPanel", -1, 1},
        {"OpenPanelCommand:Ostra.EngineUI", -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Every row reuses guide 1, so what the row before recorded is cleared before the tables
        // are loaded again.
        DataRecord::S().Reset();
        log.Clear();
        OneStep("EmptyTrigger", c.command);
        Start();
        Frame();
        EXPECT_TRUE(Finished(1));
        // At most one of the two ids equals c.opens, so this also checks that the other panel
        // stayed closed. With -1 both must be closed.
        for (int32_t id : {kMask, kHand})
            EXPECT_EQ(mgr().FindPanel(id) != nullptr, id == c.opens) << id;
        EXPECT_EQ(Errors().size(), c.errors);
        // Both are closed whichever one the row opened, so the next row's check for an absent
        // panel starts from none open.
        mgr().ClosePanelAsUIID(EngineUI::HighlightMaskPanel);
        mgr().ClosePanelAsUIID(EngineUI::GuideHandPanel);
        Frame();
    }
}

TEST_F(FrameworkCommandsTest, DelayCommandCountsGameTime) {
    OneStep("EmptyTrigger", "DelayCommand:2");
    Start();
    // The wait has already begun when the scale drops to 0. The 5 s that follow add nothing, 1.9 s
    // stays short of 2, and 1.9 + 0.2 = 2.1 s passes it.
    world.SetTimeScale(0);
    world.Step(5);
    EXPECT_FALSE(Finished(1)) << "game time stands still";
    world.SetTimeScale(1);
    world.Step(1.9);
    EXPECT_FALSE(Finished(1));
    world.Step(0.2);
    EXPECT_TRUE(Finished(1));
}

// The first run waits 1 s before the flag drops, and the second starts at 2 s. Had the first
// second counted, 1 + 1 = 2 s would exceed 1.5 and the step would be over at 3 s. A fresh wait has
// 1 s by then and 1.6 s after the last step.
TEST_F(FrameworkCommandsTest, DelayCommandThatIsInterruptedStartsItsWaitAfresh) {
    OneStep("FlagTrigger:s", "DelayCommand:1.5");
    Start();
    FlagTrigger::Raise("s");
    world.Step(1);
    FlagTrigger::Lower("s");
    world.Step(1);
    FlagTrigger::Raise("s");
    world.Step(1);
    EXPECT_FALSE(Finished(1)) << "the first run's timer was cancelled";
    world.Step(0.6);
    EXPECT_TRUE(Finished(1));
}

TEST_F(FrameworkCommandsTest, HighlightLiftsTheNodeOneAboveTheMaskAndPutsItBack) {
    struct Case {
        const char* what;
        int ownCanvasOrder;  // -1: no canvas of its own
    };
    for (const Case& c : {Case{"no canvas of its own: one is added, then removed", -1},
                          Case{"its own canvas at 30: moved, then set back", 30}}) {
        SCOPED_TRACE(c.what);
        DataRecord::S().Reset();
        Open(kHome);
        // The canvas must be on the node before the guide starts, because the command decides at
        // its start whether to borrow a canvas or add one.
        if (c.ownCanvasOrder >= 0) Btn()->AddBehaviour<Hostrun::Canvas>()->SetSortingOrder(c.ownCanvasOrder);
        // The highlight never ends its step, so the note command is there to end it at the moment
        // the test chooses.
        OneStep("EmptyTrigger", "HighlightUICommand:#0;NoteCommand:end");
        Start();
        Frame();
        AbstractPanel* mask = mgr().FindPanel(EngineUI::HighlightMaskPanel);
        ASSERT_TRUE(mask);
        auto* canvas = Btn()->GetBehaviour<Hostrun::Canvas>();
        ASSERT_TRUE(canvas);
        EXPECT_TRUE(canvas->overrideSorting);
        EXPECT_EQ(canvas->sortingOrder(), mask->sortingOrder() + 1);
        EXPECT_TRUE(Btn()->GetBehaviour<Hostrun::GraphicRaycaster>());

        // A re-sort of the node's own panel rewrites its canvases; the lift
        // comes back within a tenth of a second of game time.
        canvas->SetSortingOrder(3);
        // Just over the 0.1 s lift interval, so a pending lift runs after the order was
        // overwritten with 3.
        world.Step(0.11);
        EXPECT_EQ(canvas->sortingOrder(), mask->sortingOrder() + 1);

        ASSERT_TRUE(NoteCommand::Complete("end"));
        EXPECT_TRUE(Finished(1));
        EXPECT_EQ(mgr().FindPanel(EngineUI::HighlightMaskPanel), nullptr);
        // Neither row gives the node a raycaster beforehand, so the command adds one in both and
        // has to remove it in both. No frame is needed first, as the removal is immediate.
        EXPECT_EQ(Btn()->GetBehaviour<Hostrun::GraphicRaycaster>(), nullptr) << "the added raycaster goes";
        if (c.ownCanvasOrder < 0) {
            EXPECT_EQ(Btn()->GetBehaviour<Hostrun::Canvas>(), nullptr);
        } else {
            ASSERT_TRUE(Btn()->GetBehaviour<Hostrun::Canvas>());
            EXPECT_EQ(Btn()->GetBehaviour<Hostrun::Canvas>()->sortingOrder(), 30);
        }
        // A lift posted before the end may still be pending. It finds its canvas handle null or
        // its command gone and posts no successor, and 0.5 s is ample for its 0.1 s delay.
        world.Step(0.5);  // the lift chain ends with the canvas
        mgr().ClosePanelAsUIID(kHome);
        Frame();
    }
}

TEST_F(FrameworkCommandsTest, ButtonHackForwardsOnlyATapThatPressesAndReleasesInsideTheNode) {
    struct Case {
        const char* what;
        Hostrun::Vec2 down, up;
        Strings seen;
        bool finished;
    };
    // The second row separates the two halves of the tap: the press is forwarded at once, before
    // it is known where the release will fall. The release outside then yields neither a click nor
    // the end of the step.
    const Case cases[] = {
        {"press outside, release inside: nothing", kOutside, kInside, {}, false},
        {"press inside, release outside: the press only", kInside, kOutside, {"down"}, false},
        {"press and release inside: down, then click after the step ended", kInside, kInside, {"down", "click"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataRecord::S().Reset();
        Open(kHome);
        // The notes go on the button's own node, because forwarded events reach handlers on that
        // node and not those below it.
        auto* notes = Btn()->AddBehaviour<PressNotes>();
        bool finishedAtClick = false;
        int clicks = 0;
        // The listener records whether the guide was already finished when the click arrived,
        // which pins the order: end the step first, click second. It holds references to this
        // row's locals, so it must not be called after the row.
        Btn()->GetBehaviour<Hostrun::Button>()->onClick.Add([&] {
            ++clicks;
            finishedAtClick = Finished(1);
        });
        OneStep("EmptyTrigger", "ButtonHackCommand:#0");
        Start();
        // The mask is set as soon as the command starts, without waiting for a frame.
        EXPECT_EQ(HideMask(), PanelHideMask::UnInteractive);
        Frame();  // the panel manager's pass applies the mask
        Tap(c.down, c.up);
        EXPECT_EQ(notes->seen, c.seen);
        EXPECT_EQ(Finished(1), c.finished);
        EXPECT_EQ(clicks, c.finished ? 1 : 0) << "the blocked panel takes no tap of its own";
        EXPECT_EQ(finishedAtClick, c.finished);
        EXPECT_EQ(HideMask(), c.finished ? PanelHideMask::None : PanelHideMask::UnInteractive);
        // Reset for the next row.
        Hostrun::Scenit::DestroyImmediate(GuideMgr::S()->scenit());
        // The first two rows leave their step unfinished with the mask still set, so it is put
        // back by hand. Otherwise the next row would begin with blocked panels.
        mgr().topPanelHideMask(PanelHideMask::None);
        mgr().ClosePanelAsUIID(kHome);
        Frame();
    }
}

TEST_F(FrameworkCommandsTest, ButtonHackWhoseNodeIsDestroyedKeepsThePanelsBlockedUntilItsStepEnds) {
    Open(kHome);
    OneStep("EmptyTrigger", "ButtonHackCommand:#0;NoteCommand:end");
    Start();
    // Destroyed after the start, so the command already holds the node. The tap then lands where
    // the button used to be.
    Hostrun::Scenit::DestroyImmediate(Btn());
    Tap(kInside, kInside);
    EXPECT_FALSE(Finished(1));
    EXPECT_EQ(HideMask(), PanelHideMask::UnInteractive);
    // Ending the step through the other command shows that the mask is released by the step's end
    // and does not depend on the node still existing.
    ASSERT_TRUE(NoteCommand::Complete("end"));
    EXPECT_EQ(HideMask(), PanelHideMask::None);
}

TEST_F(FrameworkCommandsTest, EventPauseBlocksThePanelsWhileItsStepRuns) {
    OneStep("FlagTrigger:s", "EventPauseCommand;NoteCommand:end");
    Start();
    // No frame runs between the flag and the checks: raising or lowering it starts or interrupts
    // the step within the call.
    FlagTrigger::Raise("s");
    EXPECT_EQ(HideMask(), PanelHideMask::UnInteractive);
    FlagTrigger::Lower("s");
    EXPECT_EQ(HideMask(), PanelHideMask::None) << "an interruption unblocks too";
    // The second start must block the panels again, so that the final check covers a normal end
    // and not just what the interruption left behind.
    FlagTrigger::Raise("s");
    ASSERT_TRUE(NoteCommand::Complete("end"));
    EXPECT_EQ(HideMask(), PanelHideMask::None);
}

TEST_F(FrameworkCommandsTest, ButtonCommandEndsItsStepAtTheButtonsClick) {
    Open(kHome);
    OneStep("EmptyTrigger", "ButtonCommand:#0");
    Start();
    // A complete tap beside the button comes first, to show that the step waits for this button's
    // click and not for any tap.
    Tap(kOutside, kOutside);
    EXPECT_FALSE(Finished(1));
    Tap(kInside, kInside);
    EXPECT_TRUE(Finished(1));
}

TEST_F(FrameworkCommandsTest, GuideHandOpensAtTheNodeAndStopsListeningWithItsStep) {
    Open(kHome);
    // Two steps of the same guide. The second waits for its own flag, so after step one the guide
    // stays unfinished and a stray report from the old hand command could be noticed. The commas
    // separate parameters, hence the bars inside the offset.
    Tables("1\tEmptyTrigger\t\t0\t\n",
           "1\t1\tEmptyTrigger\tGuideHandCommand:#0,false,0|-20|0;NoteCommand:a\tUINodeFinder:Home,Btn\t0\tfalse\n"
           "2\t1\tFlagTrigger:two\tNoteCommand:b\t\t0\tfalse\n");
    Start();
    Frame();
    auto* hand = dynamic_cast<GuideHandPanel*>(mgr().FindPanel(EngineUI::GuideHandPanel));
    ASSERT_TRUE(hand);
    EXPECT_EQ(hand->target(), Btn());
    EXPECT_EQ(hand->offsetPos(), (Hostrun::Vec3{0, -20, 0}));

    EXPECT_EQ(EventSystem::S().ListenerCount(EngineEventID::OnWorldHandBeClick), 1u);
    ASSERT_TRUE(NoteCommand::Complete("a"));
    EXPECT_TRUE(mgr().FindPanel(EngineUI::GuideHandPanel)) << "close flag off";
    EXPECT_EQ(EventSystem::S().ListenerCount(EngineEventID::OnWorldHandBeClick), 0u) << "gone with its step";
    // With a listener left behind, this event would make the finished step report a second time.
    // The guide must stay open, and step two must still start and complete as usual below.
    EventSystem::S().Send(EngineEventID::OnWorldHandBeClick);
    EXPECT_FALSE(Finished(1));
    FlagTrigger::Raise("two");
    ASSERT_TRUE(NoteCommand::Complete("b"));
    EXPECT_TRUE(Finished(1));
}

TEST_F(FrameworkCommandsTest, GuideHandWithoutANodeWaitsAndAForcedEndClosesTheHand) {
    Tables("1\tEmptyTrigger\t\t0\t\n",
           "1\t1\tFlagTrigger:s\tGuideHandCommand:#0,false\tUINodeFinder:Home,Btn\t0\tfalse\n");
    // The first start finds no node and opens nothing. The interruption and the second raise make
    // the command start again, and the lookup is repeated then, so a home panel opened in between
    // is found.
    Start();
    FlagTrigger::Raise("s");
    EXPECT_EQ(mgr().FindPanel(EngineUI::GuideHandPanel), nullptr) << "home is closed: no node";
    FlagTrigger::Lower("s");
    Open(kHome);
    FlagTrigger::Raise("s");
    EXPECT_TRUE(mgr().FindPanel(EngineUI::GuideHandPanel));
    // The close flag is false here, so a normal end would leave the hand open. An interruption
    // passes forceClean, which overrides the flag.
    FlagTrigger::Lower("s");
    EXPECT_EQ(mgr().FindPanel(EngineUI::GuideHandPanel), nullptr) << "forced clean-up closes despite the flag";
}

TEST_F(FrameworkCommandsTest, PlayAudioEndsItsStepOnlyWithTheFinishFlagAndStopsWhenInterrupted) {
    resources.Write("Sound/beep.wav", Hostrun::Testing::MakeWav(1, 1000, 1000));
    ResLoader* preload = ResLoader::Allocate("test");
    preload->Add2Load("Resources/Sound/beep");
    preload->LoadSync();
    Timer::S();
    AudioMgr::S();

    // Two guides with one step and one flag each, so they can be driven separately. They differ
    // only in the finish flag, which guide 2 sets to true.
    Tables("1\tEmptyTrigger\t\t0\t\n2\tEmptyTrigger\t\t0\t\n",
           "1\t1\tFlagTrigger:s\tPlayAudioCommand:Resources/Sound/beep\t\t0\tfalse\n"
           "2\t2\tFlagTrigger:t\tPlayAudioCommand:Resources/Sound/beep,true\t\t0\tfalse\n");
    Start();
    FlagTrigger::Raise("s");
    // 8 x 0.25 = 2 s, well past the 1.2 s after which the version with the finish flag ends its
    // step.
    for (int i = 0; i < 8; ++i) world.Step(0.25);
    EXPECT_FALSE(Finished(1)) << "no finish flag: the sound's end does not end the step";

    FlagTrigger::Raise("s");  // still active; start it again by an interruption
    FlagTrigger::Lower("s");
    FlagTrigger::Raise("s");
    // Despite its name this is the length of the whole record, not a number of stops. The loop
    // below starts there and so sees only what the interruption added.
    const size_t stopsBefore = Hostrun::AudioOutput::Current().record().size();
    FlagTrigger::Lower("s");
    bool stopped = false;
    const auto& record = Hostrun::AudioOutput::Current().record();
    for (size_t i = stopsBefore; i < record.size(); ++i)
        if (record[i].event == Hostrun::AudioEvent::Stop) stopped = true;
    EXPECT_TRUE(stopped) << "interrupted while playing, it stops the sound";

    FlagTrigger::Raise("t");
    // 0.25 s is inside the clip. The five steps that follow bring the total to 1.5 s, past 1.2 s.
    world.Step(0.25);
    EXPECT_FALSE(Finished(2));
    for (int i = 0; i < 5; ++i) world.Step(0.25);
    EXPECT_TRUE(Finished(2)) << "1 s of clip and 0.2 s";
    preload->Recycle2Cache();
}

TEST_F(FrameworkCommandsTest, EmptyParameterListsWarnAndKeepTheInitialValues) {
    struct Case {
        std::unique_ptr<AbstractGuideCommand> command;
        const char* warning;
    };
    Case cases[] = {{std::make_unique<PlayAudioCommand>(), "PlayAudioCommand Init With Invalid Param."},
                    {std::make_unique<GuideHandCommand>(), "GuideHandCommand Init With Invalid Param."},
                    {std::make_unique<HighlightUICommand>(), "HighlightUICommand Init With Invalid Param."}};
    for (Case& c : cases) {
        log.Clear();
        // An empty list and a null pointer have to take the same path, so each command is given
        // both and must warn twice with the same text.
        const ParamArray empty;
        c.command->SetParam(&empty);
        c.command->SetParam(nullptr);
        std::vector<std::string> warnings;
        for (const auto& e : log.entries())
            if (e.kind == Hostrun::LogKind::Warning) warnings.push_back(e.text);
        // Comparing the whole list also rules out any further warning.
        EXPECT_EQ(warnings, (Strings{c.warning, c.warning}));
    }
    GuideHandCommand hand;
    // The offset in the third place is well formed on purpose. Reading stops at the number 3 in
    // the second place, so the offset stays zero and the close flag keeps its initial true.
    const ParamArray bad{Hostrun::Boxed(), Hostrun::Boxed(3), Hostrun::Boxed("1|2|3")};
    hand.SetParam(&bad);
    EXPECT_TRUE(hand.needClose()) << "a value that is no text stops the reading";
    EXPECT_EQ(hand.offset(), Hostrun::Vec3{});
}

}  // namespace
}  // namespace Ostra
