// The game's commands, run by the guide engine from guide tables as a game
// that starts the engine runs them.
#include <gtest/gtest.h>

#include "framework/core/events/EventSystem.h"
#include "framework/ui/toast/FloatMessage.h"
#include "game/flow/ids/EventID.h"
#include "game/guide/commands/HighlightUIsCommand.h"
#include "game/guide/commands/InputCommands.h"
#include "game/guide/commands/StepCommands.h"
#include "game/guide/commands/WordsCommands.h"
#include "game/guide/panels/GuidePanels.h"
#include "game/guide/testing/TutorialTestSupport.h"
#include "platform/pointer/GraphicRaycaster.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiText.h"
#include "platform/widgets/Button.h"

namespace Tambro::Game {
namespace {

using Strings = std::vector<std::string>;
using Ostra::Testing::FlagTrigger;
using Ostra::Testing::NoteCommand;

// Notes the pointer events the node was sent.
class PointerNotes : public Hostrun::Behaviour,
                     public Hostrun::IPointerDownHandler,
                     public Hostrun::IPointerClickHandler,
                     public Hostrun::IBeginDragHandler,
                     public Hostrun::IDragHandler,
                     public Hostrun::IEndDragHandler {
public:
    // Each handler only adds its word, so the list shows which events arrived and in what order.
    void OnPointerDown(Hostrun::PointerEventData&) override { seen.push_back("down"); }
    void OnPointerClick(Hostrun::PointerEventData&) override { seen.push_back("click"); }
    void OnBeginDrag(Hostrun::PointerEventData&) override { seen.push_back("begin"); }
    void OnDrag(Hostrun::PointerEventData&) override { seen.push_back("drag"); }
    void OnEndDrag(Hostrun::PointerEventData&) override { seen.push_back("end"); }
    Strings seen;
};

class GameCommandsTest : public Testing::TutorialFixture {
protected:
    Hostrun::Scenit* Card() { return ScreenChild("Card"); }
    // Hands over the notes so far and leaves the list empty, so each check sees just what came
    // since the one before.
    Strings TakeNotes(PointerNotes* notes) { return std::exchange(notes->seen, {}); }
    Ostra::AbstractPanel* Panel(UIID id) { return mgr().FindPanel(id); }
    // Picks the warnings out of the log in the order they were written, leaving errors and other
    // entries aside.
    std::vector<std::string> Warnings() {
        std::vector<std::string> out;
        for (const auto& e : log.entries())
            if (e.kind == Hostrun::LogKind::Warning) out.push_back(e.text);
        return out;
    }
};

TEST_F(GameCommandsTest, ClickHackEndsItsStepAtAReleaseInsideTheNodeWhereverThePressWas) {
    struct Case {
        const char* command;
        Hostrun::Vec2 down, up;
        Strings seen;
        bool finished;
    };
    // The hack command asks only where the release falls: pressed in the corner and let go over
    // the card, the card gets a click without a "down". The plain command needs both inside, and
    // then the card gets both events.
    const Case cases[] = {
        {"MyButtonClickHackCommand:#0", kCorner, kCentre, {"click"}, true},
        {"MyButtonClickHackCommand:#0", kCentre, kCorner, {}, false},
        {"MyButtonHackCommand:#0", kCorner, kCentre, {}, false},
        {"MyButtonHackCommand:#0", kCentre, kCentre, {"down", "click"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        OpenScreen();
        auto* notes = Card()->AddBehaviour<PointerNotes>();
        bool finishedAtClick = false;
        // Records whether the step was already over while the click's listener ran. Checking after
        // the tap would not show which came first. With no click it stays false, which is also
        // what the cases without a finish expect.
        Card()->GetBehaviour<Hostrun::Button>()->onClick.Add([&] { finishedAtClick = Finished(1); });
        OneStep("EmptyTrigger", c.command);
        EXPECT_EQ(mgr().topPanelHideMask(), Ostra::PanelHideMask::UnInteractive);
        Frame();
        Tap(c.down, c.up);
        EXPECT_EQ(notes->seen, c.seen);
        EXPECT_EQ(Finished(1), c.finished);
        EXPECT_EQ(finishedAtClick, c.finished) << "the step has ended when the node's click runs";
        // The cases share one panel manager, so the guide, the hide mask and the screen are all
        // undone before the next one opens its own.
        ResetGuides();
        mgr().topPanelHideMask(Ostra::PanelHideMask::None);
        mgr().ClosePanelAsUIID(kScreen);
        Frame();
    }
}

TEST_F(GameCommandsTest, DragCommandPlaysAnyPressHoldAndReleaseAsADragOfTheNode) {
    OpenScreen();
    auto* notes = Card()->AddBehaviour<PointerNotes>();
    OneStep("EmptyTrigger", "ButtonDragCommand:#0");
    world.input().MouseDown(kCorner);
    Frame();
    // The first frame of a press gives both the start of the drag and a first move, and the frame
    // of the release gives a last move before the end. A handler therefore gets at least one move
    // in between, however short the press.
    EXPECT_EQ(TakeNotes(notes), (Strings{"begin", "drag"})) << "a press far from the node";
    Frame(2);
    EXPECT_EQ(TakeNotes(notes), (Strings{"drag", "drag"})) << "one drag a frame held";
    world.input().MouseUp(kCorner);
    Frame();
    EXPECT_EQ(TakeNotes(notes), (Strings{"drag", "end"}));
    Frame();
    // With no button held, an idle frame sends nothing.
    EXPECT_EQ(TakeNotes(notes), Strings{});
    EXPECT_FALSE(Finished(1)) << "it never ends its step";
}

TEST_F(GameCommandsTest, WaitCountsRealTimeReadsAPointAndIsCancelledWithItsStep) {
    OneStep("FlagTrigger:s", "WaitCommand:1.5");
    FlagTrigger::Raise("s");
    world.SetTimeScale(0);
    // 1.4 seconds fall short of the 1.5 asked for, and the next 0.2 bring it to 1.6. With the time
    // scale at 0, a wait on scaled time would never get there.
    world.Step(1.4);
    EXPECT_FALSE(Finished(1));
    world.Step(0.2);
    EXPECT_TRUE(Finished(1)) << "real time runs on at time scale 0";
    world.SetTimeScale(1);

    ResetGuides();
    OneStep("FlagTrigger:t", "WaitCommand:3");
    FlagTrigger::Raise("t");
    world.Step(1);
    // Lowering the flag interrupts the step after 1 of its 3 seconds. The 2.5 seconds that follow
    // would take a wait still running to 3.5, past its end.
    FlagTrigger::Lower("t");
    world.Step(2.5);
    EXPECT_FALSE(Finished(1)) << "the interrupted step's wait was cancelled";
    FlagTrigger::Raise("t");
    // Counting starts again from zero: 2.9 seconds are not enough, 3.1 are. Had the first second
    // been kept, the step would be over here.
    world.Step(2.9);
    EXPECT_FALSE(Finished(1)) << "a new start waits the whole time";
    world.Step(0.2);
    EXPECT_TRUE(Finished(1));

    WaitCommand comma;
    const Ostra::ParamArray text{Hostrun::Boxed("1,5")};
    log.Clear();
    // Text that doesn't parse leaves the command without a wait time and logs one error; it is not
    // read as 1 or as 15.
    comma.SetParam(&text);
    EXPECT_EQ(comma.waitTime(), std::nullopt) << "a decimal comma is no number";
    EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(GameCommandsTest, WordsCommandOpensItsPanelInTheRangeItsFifthParameterNames) {
    struct Case {
        const char* range;  // "": four parameters
        bool opens;
        bool top;  // else the bottom range
    };
    // No fifth parameter means the top range, and a name that is neither Top nor Bottom opens no
    // panel at all.
    for (const Case& c :
         {Case{"", true, true}, Case{",Top", true, true}, Case{",Bottom", true, false}, Case{",Left", false, false}}) {
        SCOPED_TRACE(c.range);
        ResetGuides();
        OpenScreen();
        // The range text is simply appended, so each non-empty one brings its own comma.
        OneStep("FlagTrigger:w", std::string("MyGuideWordsCommand:false,tip_card,#0,0|40|0") + c.range);
        FlagTrigger::Raise("w");
        Frame();
        auto* words = dynamic_cast<MyGuideWordsPanel*>(Panel(UIID::MyGuideWordsPanel));
        EXPECT_EQ(words != nullptr, c.opens);
        if (words) {
            const int32_t index = SortIndexOf(UIID::MyGuideWordsPanel);
            // A panel in the top range sorts above TOP_PANEL_INDEX, and the only panel in the
            // bottom range has index 0. Testing both against the same flag also rules out any
            // index between the two.
            EXPECT_EQ(index > Ostra::UIRoot::TOP_PANEL_INDEX, c.top) << index;
            EXPECT_EQ(index == 0, !c.top) << index;
            EXPECT_EQ(words->txtTip()->text(), "Tap the card");
            EXPECT_EQ(words->target(), Card());
            FlagTrigger::Lower("w");  // interrupted: it hides despite the flag
            // Gives the panel time to hide, as it need not be gone in the frame of the
            // interruption.
            Frame(30);
            EXPECT_EQ(Panel(UIID::MyGuideWordsPanel), nullptr);
        }
        // Needed for the case that opened no panel, where the block above did not lower the flag.
        FlagTrigger::Lower("w");
        mgr().ClosePanelAsUIID(kScreen);
        Frame();
    }
}

TEST_F(GameCommandsTest, HighlightingSeveralNodesLiftsThemAndPutsEachBackAsItWas) {
    OpenScreen();
    Hostrun::Scenit* card = Card();
    Hostrun::Scenit* count = ScreenChild("Count");
    // The card starts with a canvas and a raycaster of its own and the count with neither, so one
    // run covers both ways of putting a node back: restoring what was there and removing what was
    // added.
    card->AddBehaviour<Hostrun::Canvas>()->SetSortingOrder(30);
    auto* ownRaycaster = card->AddBehaviour<Hostrun::GraphicRaycaster>();
    // The second command keeps the step open until the test completes it by its name, so the
    // lifted state can be looked at first.
    OneStep("EmptyTrigger", "HighlightUIsCommand:#0,#1;NoteCommand:end");
    Frame();
    Ostra::AbstractPanel* mask = Panel(static_cast<UIID>(Ostra::EngineUI::HighlightMaskPanel));
    ASSERT_TRUE(mask);
    for (Hostrun::Scenit* node : {card, count}) {
        auto* canvas = node->GetBehaviour<Hostrun::Canvas>();
        ASSERT_TRUE(canvas);
        EXPECT_TRUE(canvas->overrideSorting);
        // One above the mask is enough to show the nodes over it, while panels sorted higher still
        // cover them.
        EXPECT_EQ(canvas->sortingOrder(), mask->sortingOrder() + 1);
        EXPECT_TRUE(node->GetBehaviour<Hostrun::GraphicRaycaster>());
    }
    // Stands in for other code that changes the order during the highlight. The command has to
    // notice within about a tenth of a second and lift the node again.
    count->GetBehaviour<Hostrun::Canvas>()->SetSortingOrder(2);
    world.Step(0.11);
    EXPECT_EQ(count->GetBehaviour<Hostrun::Canvas>()->sortingOrder(), mask->sortingOrder() + 1) << "lifted again";

    ASSERT_TRUE(NoteCommand::Complete("end"));
    EXPECT_EQ(Panel(static_cast<UIID>(Ostra::EngineUI::HighlightMaskPanel)), nullptr);
    EXPECT_EQ(card->GetBehaviour<Hostrun::Canvas>()->sortingOrder(), 30) << "its own canvas's order back";
    // Compares the pointers, so a raycaster removed and added anew would fail even though the node
    // still had one.
    EXPECT_EQ(card->GetBehaviour<Hostrun::GraphicRaycaster>(), ownRaycaster) << "a raycaster it had stays";
    EXPECT_EQ(count->GetBehaviour<Hostrun::Canvas>(), nullptr) << "the added canvas goes";
    EXPECT_EQ(count->GetBehaviour<Hostrun::GraphicRaycaster>(), nullptr);
    // Time runs on after the end: a repeat left alive would now reach for the canvas that was
    // taken off the count.
    world.Step(0.5);
}

TEST_F(GameCommandsTest, HighlightingStopsAtANodeItCannotFindWithoutTheMask) {
    OpenScreen();
    // The finder list given here makes #1 a node that doesn't exist. The nodes are lifted in
    // order, so #0 is already up when the search fails.
    OneStep("EmptyTrigger", "HighlightUIsCommand:#0,#1;NoteCommand:end",
            "UINodeFinder:Screen,Card;UINodeFinder:Screen,Missing");
    Frame();
    EXPECT_EQ(Panel(static_cast<UIID>(Ostra::EngineUI::HighlightMaskPanel)), nullptr);
    EXPECT_TRUE(Card()->GetBehaviour<Hostrun::Canvas>()) << "the node before it is lifted";
    ASSERT_TRUE(NoteCommand::Complete("end"));
    // Ending the step must undo a highlight that was only half made, or the card would keep the
    // added canvas and raycaster.
    EXPECT_EQ(Card()->GetBehaviour<Hostrun::Canvas>(), nullptr) << "and put back at the end";
    EXPECT_EQ(Card()->GetBehaviour<Hostrun::GraphicRaycaster>(), nullptr);
}

TEST_F(GameCommandsTest, BoosterCommandHearsAnAnswerAtOnceAndEndsOnlyOnItsEvents) {
    // The game's side: answers the ask at once with a position.
    const Ostra::OnEvent answer([](int32_t, std::span<const Hostrun::Boxed>) {
        Ostra::EventSystem::S().Send(EventID::OnSuggestedBooster, {Hostrun::Boxed::Of(Hostrun::Vec3{100, 200, 0})});
    });
    Ostra::EventSystem::S().Register(EventID::DoGuideBooster, answer);
    OneStep("EmptyTrigger", "GuideBoosterCommand:false,0|50|0");
    Frame();
    auto* hand = dynamic_cast<SimpleGuideHandPanel*>(Panel(UIID::SimpleGuideHandPanel));
    ASSERT_TRUE(hand) << "the answer came before the ask returned";
    EXPECT_NEAR(hand->trsGuide()->position().x, 100, 1e-3f) << "no camera: the position as a world position";
    Ostra::EventSystem::S().UnRegister(EventID::DoGuideBooster, answer);

    // A clear counts only when it carries an argument; the same event with a 1 ends the step.
    Ostra::EventSystem::S().Send(EventID::OnClearSuccess);
    EXPECT_FALSE(Finished(1)) << "a clear without an argument";
    Ostra::EventSystem::S().Send(EventID::OnClearSuccess, {Hostrun::Boxed(1)});
    EXPECT_TRUE(Finished(1));
    EXPECT_TRUE(Panel(UIID::SimpleGuideHandPanel)) << "close flag off";
    // The step ended on a clear, yet its listener for the level's end must be gone as well, or
    // that later event would reach a command whose step is over.
    EXPECT_EQ(Ostra::EventSystem::S().ListenerCount(EventID::OnLevelEnd), 0u) << "its listeners went with its step";

    ResetGuides();
    // Leaves the position offset out, as only the close flag is given here, and ends the step by
    // the other event.
    OneStep("EmptyTrigger", "GuideBoosterCommand:false");
    Ostra::EventSystem::S().Send(EventID::OnLevelEnd);
    EXPECT_TRUE(Finished(1));
    EXPECT_EQ(Panel(UIID::SimpleGuideHandPanel), nullptr) << "the level's end closes the hand";
}

TEST_F(GameCommandsTest, FinishStepCommandEndsItsStepOnceItsNodeIsOnAndNeverWithoutOne) {
    OpenScreen();
    Card()->SetActive(false);
    // Finder #0 is a call on a class that isn't there, so it yields no node even though the card
    // it is given as #1 can be found.
    OneStep("FlagTrigger:f", "FinishStepCommand:#0", "MonoFuncCall:#1,Tambro.Game.Unknown,Find;UINodeFinder:Screen,Card");
    FlagTrigger::Raise("f");
    Frame(2);
    EXPECT_FALSE(Finished(1)) << "no node at the start: silent";
    Card()->SetActive(true);
    FlagTrigger::Lower("f");
    // Starts the step a second time with the card switched on, to show that the command stays
    // without a node and not just without an active one.
    FlagTrigger::Raise("f");
    Frame(2);
    EXPECT_FALSE(Finished(1)) << "and silent for good";

    ResetGuides();
    OneStep("EmptyTrigger", "FinishStepCommand:#0");
    // The check runs in a frame and not in the start itself, so even a node that is already on
    // doesn't end the step at once.
    EXPECT_FALSE(Finished(1));
    Frame();
    EXPECT_TRUE(Finished(1)) << "the first frame after its start";
}

TEST_F(GameCommandsTest, GuideLineCommandEndsAtItsWordAndLetsItsListenerGoWithItsStep) {
    std::vector<std::string> lines;
    // Joins the arguments of each event into one text, so that a single comparison covers both
    // their number and their values.
    const Ostra::OnEvent line([&](int32_t, std::span<const Hostrun::Boxed> args) {
        std::string text;
        for (const Hostrun::Boxed& b : args) text += (text.empty() ? "" : ",") + b.ToString();
        lines.push_back(text);
    });
    Ostra::EventSystem::S().Register(EventID::ShowGuideLine, line);
    ShowGuideLineCommand command;
    const Ostra::ParamArray key{Hostrun::Boxed("line_a")};
    command.SetParam(&key);
    // The command is driven by hand here, without the engine, so the test makes the Start and
    // Finish calls an engine would make.
    command.Start();
    EXPECT_EQ(lines, (Strings{"True,line_a"}));
    Ostra::EventSystem::S().Send(EventID::AddWord, {Hostrun::Boxed("line_b")});
    EXPECT_EQ(lines.size(), 1u) << "another word";
    Ostra::EventSystem::S().Send(EventID::AddWord, {Hostrun::Boxed("line_a")});
    // The matching word switches the line off and drops the listener at once, before Finish is
    // called.
    EXPECT_EQ(lines.back(), "False");
    EXPECT_EQ(Ostra::EventSystem::S().ListenerCount(EventID::AddWord), 0u);
    command.Finish(false);

    // The same object is started again, this time to be interrupted before its word comes. Finish
    // must then remove the listener that the word would have removed.
    command.Start();
    command.Finish(true);
    EXPECT_EQ(Ostra::EventSystem::S().ListenerCount(EventID::AddWord), 0u) << "an interrupted step takes it away";
    // The lambda holds a reference to the local list, so it must not stay registered after the
    // test.
    Ostra::EventSystem::S().UnRegister(EventID::ShowGuideLine, line);
}

TEST_F(GameCommandsTest, ScreenTouchEndsItsStepAtATouchThatStartsAfterIt) {
    OneStep("FlagTrigger:t", "ScreenTouchCommand");
    // The button is already down when the step starts, and its release comes after. Neither may
    // end the step; only the fresh press of the tap does.
    world.input().MouseDown(kCorner);
    Frame();
    FlagTrigger::Raise("t");
    Frame();
    world.input().MouseUp(kCorner);
    Frame(2);
    EXPECT_FALSE(Finished(1)) << "the press came before the step";
    Tap(kCorner);
    EXPECT_TRUE(Finished(1));
}

TEST_F(GameCommandsTest, FloatWordsShowsTheTextAsAToastAndEndsAtOnce) {
    // The toast's panel has to be in the table before the command runs, since the command opens it
    // by its id.
    Ostra::UIDataTable::AddPanelData(Ostra::EngineUI::FloatMessagePanel, nullptr, "Common/FloatMessagePanel", true, 1);
    OneStep("EmptyTrigger", "FloatWordsCommand:tip_power");
    // Checked before a frame passes, so the step doesn't wait for the toast to appear.
    EXPECT_TRUE(Finished(1));
    Frame();
    auto* toast = dynamic_cast<Ostra::FloatMessagePanel*>(mgr().FindPanel(Ostra::EngineUI::FloatMessagePanel));
    ASSERT_TRUE(toast);
    bool shown = false;
    // Looks through all texts under the toast, so the test doesn't depend on which child shows the
    // message.
    for (auto* text : toast->scenit()->GetBehavioursInChildren<Hostrun::UiText>())
        shown = shown || text->text() == "Watch the power";
    EXPECT_TRUE(shown);
}

TEST_F(GameCommandsTest, EmptyParameterListsWarnWithTheCommandsName) {
    struct Case {
        std::unique_ptr<Ostra::AbstractGuideCommand> command;
        const char* warning;
    };
    // The last entry differs from the rest: FloatWordsCommand's warning has no command name in
    // front.
    Case cases[] = {{std::make_unique<MyGuideWordsCommand>(), "MyGuideWordsCommand Init With Invalid Param."},
                    {std::make_unique<CharaWordsCommand>(), "CharaWordsCommand Init With Invalid Param."},
                    {std::make_unique<UpgradeWeaponCommand>(), "UpgradeWeaponCommand Init With Invalid Param."},
                    {std::make_unique<WaitCommand>(), "WaitCommand Init With Invalid Param."},
                    {std::make_unique<GuideBoosterCommand>(), "GuideBoosterCommand Init With Invalid Param."},
                    {std::make_unique<HighlightUIsCommand>(), "HighlightUIsCommand Init With Invalid Param."},
                    {std::make_unique<ShowGuideLineCommand>(), "ShowGuideLineCommand Init With Invalid Param."},
                    {std::make_unique<FloatWordsCommand>(), "Init With Invalid Param."}};
    // Taken by reference, because the unique_ptr makes a Case impossible to copy.
    for (Case& c : cases) {
        SCOPED_TRACE(c.warning);
        log.Clear();
        const Ostra::ParamArray empty;
        c.command->SetParam(&empty);
        // Compares the whole list, so a second warning from the same call would fail too.
        EXPECT_EQ(Warnings(), Strings{c.warning});
    }
    CharaWordsCommand words;
    // The close flag is expected as text, and the number 3 in its place logs one error without
    // changing the flag.
    const Ostra::ParamArray notText{Hostrun::Boxed(3), Hostrun::Boxed("key")};
    log.Clear();
    words.SetParam(&notText);
    EXPECT_TRUE(words.needClose()) << "a close flag that is no text keeps the default";
    EXPECT_EQ(Errors().size(), 1u);
}

}  // namespace
}  // namespace Tambro::Game
