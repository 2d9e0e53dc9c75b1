/*
 * Runs the framework's triggers, and the finders behind them, against the real event system and
 * panel manager. Texts, Finder and NodeTrigger build the parameters that guide cells would supply,
 * and Reports takes the listener's place to count what a trigger says. Each panel change is
 * followed by a frame before its effect is checked. The last test covers the finder that asks a
 * component's registered method for the node.
 */
#include "framework/guide/triggers/FrameworkTriggers.h"

#include <gtest/gtest.h>

#include "framework/core/events/EventSystem.h"
#include "framework/guide/params/MonoFuncCall.h"
#include "framework/guide/params/UINodeFinder.h"
#include "framework/guide/testing/GuidePanelTestSupport.h"

namespace Ostra {
namespace {

using Strings = std::vector<std::string>;

ParamArray Texts(std::initializer_list<const char*> texts) {
    ParamArray out;
    for (const char* t : texts) out.emplace_back(t);
    return out;
}

// Counts the reports and keeps the last value.
struct Reports {
    int count = 0;
    bool last = false;
    // The lambda holds a pointer to this object, so the tests stop a trigger before its Reports
    // goes out of scope.
    TriggerListener Listener() {
        return TriggerListener([this](bool ready, ITrigger*) {
            ++count;
            last = ready;
        });
    }
};

class FrameworkTriggersTest : public Testing::GuidePanelFixture {
protected:
    static std::shared_ptr<UINodeFinder> Finder(const char* panel, const char* path) {
        auto finder = std::make_shared<UINodeFinder>();
        // A local array is enough, as SetParam copies both texts into the finder.
        const ParamArray values = Texts({panel, path});
        finder->SetParam(&values);
        return finder;
    }
    template <class T>
    static std::unique_ptr<T> NodeTrigger(std::shared_ptr<IUINodeFinder> finder) {
        auto trigger = std::make_unique<T>();
        // The finder goes in as value 0, where UINodeTrigger::SetParam reads it. The trigger
        // shares ownership, so one finder can serve several triggers.
        const ParamArray values{BoxParam(std::move(finder))};
        trigger->SetParam(&values);
        return trigger;
    }
};

TEST_F(FrameworkTriggersTest, EventTriggerIsReadyOnlyAfterItsEventCameWhileStartedAndStaysReady) {
    EventTrigger trigger;
    const ParamArray values = Texts({"Ostra.EngineEventID", "OnApplicationQuit"});
    trigger.SetParam(&values);
    EXPECT_EQ(trigger.eventID(), static_cast<int32_t>(EngineEventID::OnApplicationQuit));

    // Registration happens in Start, so this event passes the trigger by.
    EventSystem::S().Send(EngineEventID::OnApplicationQuit);
    Reports reports;
    trigger.Start(reports.Listener());
    EXPECT_FALSE(trigger.isReady()) << "an event before the start does not count";
    // The argument 7 has no influence: OnEventSent ignores what an event carries.
    EventSystem::S().Send(EngineEventID::OnApplicationQuit, {Hostrun::Boxed(7)});
    EXPECT_TRUE(trigger.isReady());
    EXPECT_EQ(reports.count, 1);
    EXPECT_TRUE(reports.last);

    trigger.Stop();
    EventSystem::S().Send(EngineEventID::OnApplicationQuit);
    EXPECT_EQ(reports.count, 1) << "no listener after Stop";
    // This start sends no report; readiness comes from the flag that the first run left set.
    trigger.Start(reports.Listener());
    EXPECT_TRUE(trigger.isReady()) << "ready for the object's whole life";
    trigger.Stop();
}

TEST_F(FrameworkTriggersTest, EventTriggerWithNamesThatDoNotResolveIsNeverReady) {
    // The third case gives a type alone, which SetParam turns into an empty member name.
    const std::initializer_list<const char*> cases[] = {
        {"Ostra.NoSuchEnum", "OnApplicationQuit"}, {"Ostra.EngineEventID", "NoSuchMember"}, {"Ostra.EngineEventID"}};
    for (const auto& c : cases) {
        // Each case is expected to log exactly one error, so the log starts empty every time.
        log.Clear();
        EventTrigger trigger;
        const ParamArray values = Texts(c);
        trigger.SetParam(&values);
        EXPECT_EQ(trigger.eventID(), -1);
        EXPECT_EQ(Errors().size(), 1u);
        // A null listener is allowed, because OnEventSent tests it before the call. The trigger
        // now waits on key -1, so the event sent next does not reach it.
        trigger.Start(nullptr);
        EventSystem::S().Send(EngineEventID::OnApplicationQuit);
        EXPECT_FALSE(trigger.isReady());
        trigger.Stop();
    }
}

TEST_F(FrameworkTriggersTest, TopPanelTriggerLooksPastTheHandAndTheMask) {
    TopPanelTrigger trigger;
    const ParamArray values = Texts({"Home"});
    trigger.SetParam(&values);
    Reports reports;
    trigger.Start(reports.Listener());
    EXPECT_EQ(reports.count, 0) << "no report of its own at the start";
    EXPECT_FALSE(trigger.isReady());

    Open(kHome);
    EXPECT_TRUE(trigger.isReady());
    EXPECT_GT(reports.count, 0);
    EXPECT_TRUE(reports.last);

    // Both open above Home, so without the ignore list one of them would be the top panel and the
    // trigger would drop out of ready.
    mgr().OpenTopPanel(EngineUI::GuideHandPanel);
    mgr().OpenTopPanel(EngineUI::HighlightMaskPanel);
    Frame();
    EXPECT_TRUE(trigger.isReady()) << "the hand and the mask are ignored";

    // Other is not on the ignore list, so it takes Home's place as the top panel and the next
    // report says false.
    Open(kOther);
    EXPECT_FALSE(trigger.isReady());
    EXPECT_FALSE(reports.last);
    trigger.Stop();

    TopPanelTrigger unknown;
    const ParamArray none = Texts({"NoSuchPanel"});
    unknown.SetParam(&none);
    EXPECT_EQ(unknown.uiID(), -1);
    // With Other closed, Home is still open, so readiness hangs on the unknown id alone. This
    // trigger is never started: isReady works without a start and uses the shared ignore list that
    // the first trigger filled.
    mgr().ClosePanelAsUIID(kOther);
    Frame();
    EXPECT_FALSE(unknown.isReady());
}

TEST_F(FrameworkTriggersTest, NodeTriggersOnOneFinderAreNeverReadyTogether) {
    struct Case {
        const char* what;
        const char* path;
        bool open;
        bool switchOn;
        bool visible;
    };
    // For "Off", FindPath does find the child, but its cleared active flag makes the finder return
    // null: visible is false and invisible true. Switching it on reverses both.
    const Case cases[] = {
        {"closed panel", "", false, false, false},
        {"open panel, empty path: its root", "", true, false, true},
        {"child present", "Btn", true, false, true},
        {"child switched off", "Off", true, false, false},
        {"child switched on again", "Off", true, true, true},
        {"missing child", "Nope", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case begins with Home closed, so c.open alone decides whether the panel is there.
        mgr().ClosePanelAsUIID(kHome);
        Frame();
        if (c.open) Open(kHome);
        if (c.switchOn) HomeChild("Off")->SetActive(true);
        // Both triggers ask the same finder, so with the scene unchanged between the calls their
        // answers must be opposites.
        auto finder = Finder("Home", c.path);
        auto visible = NodeTrigger<UINodeVisibleTrigger>(finder);
        auto invisible = NodeTrigger<UINodeInvisibleTrigger>(finder);
        EXPECT_EQ(visible->isReady(), c.visible);
        EXPECT_EQ(invisible->isReady(), !c.visible);
        EXPECT_EQ(finder->FindNode(true) != nullptr, c.visible);
        // An empty path stands for the panel's root. result() holds what the latest FindNode gave,
        // here the call just above.
        if (c.visible && !*c.path) {
            EXPECT_EQ(finder->result(), mgr().FindPanel(kHome)->scenit());
        }
    }
}

TEST_F(FrameworkTriggersTest, NodeTriggersReportAtTheirStartAndAfterEveryPanelUpdate) {
    auto visible = NodeTrigger<UINodeVisibleTrigger>(Finder("Home", "Btn"));
    Reports reports;
    visible->Start(reports.Listener());
    // Home is still closed, so the one report made by Start itself says false.
    EXPECT_EQ(reports.count, 1);
    EXPECT_FALSE(reports.last);
    Open(kHome);
    EXPECT_TRUE(reports.last);
    visible->Stop();
    // How many updates opening a panel causes is not fixed here, so the count is compared with its
    // own earlier value. Closing Home would add a report if the trigger were still registered.
    const int before = reports.count;
    mgr().ClosePanelAsUIID(kHome);
    Frame();
    EXPECT_EQ(reports.count, before);

    // Without a finder neither is ready, and neither fails.
    UINodeVisibleTrigger bare;
    // This one never gets a SetParam call. isReady tests the finder before asking it, so even the
    // trigger that waits for nothing to be found answers false.
    UINodeInvisibleTrigger bareInvisible;
    bare.SetParam(nullptr);
    EXPECT_FALSE(bare.isReady());
    EXPECT_FALSE(bareInvisible.isReady());
}

// A component whose method answers a node by name.
class Slots : public Hostrun::Behaviour {};
// Registered as a callable's component below but put on no node, for the case where the type is
// known and the component is missing.
class Absent : public Hostrun::Behaviour {};

TEST_F(FrameworkTriggersTest, MonoFuncCallAsksARegisteredComponentMethodForTheNode) {
    Open(kHome);
    Hostrun::Scenit* root = mgr().FindPanel(kHome)->scenit();
    root->AddBehaviour<Slots>();
    // The callables are static state, so they are cleared here and again at the end to keep
    // entries from leaking between tests.
    GuideCallables::Clear();
    // The text "Game.Slots" is the name a call uses to reach the component; it need not match the
    // C++ class name.
    GuideCallables::Register<Slots>("Game.Slots", "Child", [](Slots& s, std::span<const std::string> args) {
        return s.scenit()->FindPath(args.empty() ? "" : args[0]);
    });
    // The return type must be written out: a body that only throws would be deduced as void, not
    // as a node pointer.
    GuideCallables::Register<Slots>("Game.Slots", "Throws", [](Slots&, std::span<const std::string>) -> Hostrun::Scenit* {
        throw std::runtime_error("broken");
    });
    GuideCallables::Register<Absent>("Game.Missing", "Child",
                                     [](Absent&, std::span<const std::string>) -> Hostrun::Scenit* { return nullptr; });
    struct Case {
        const char* what;
        const char* type;
        const char* method;
        const char* error;
        bool found;
    };
    const Case cases[] = {
        {"found", "Game.Slots", "Child", nullptr, true},
        {"unknown type", "Game.Nope", "Child", "Not Find Type Class:Game.Nope", false},
        {"no such component on the node", "Game.Missing", "Child", "Not Find Componment:Game.Missing", false},
        {"unknown method", "Game.Slots", "Nope", "Not Find Method Info:Nope", false},
        {"a throwing method is caught", "Game.Slots", "Throws", "broken", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.Clear();
        MonoFuncCall call;
        // The values are the finder for Home's root, the type, the method and one argument. "Btn"
        // thus arrives as args[0] in Child, which looks it up below the root.
        const ParamArray values{BoxParam(Finder("Home", "")), Hostrun::Boxed(c.type), Hostrun::Boxed(c.method),
                                Hostrun::Boxed("Btn")};
        call.SetParam(&values);
        Hostrun::Scenit* node = call.FindNode(false);
        EXPECT_EQ(node, c.found ? HomeChild("Btn") : nullptr);
        if (c.error) {
            ASSERT_EQ(Errors().size(), 1u);
            // The logged message need only contain the expected text, so wording around it does
            // not matter.
            EXPECT_NE(Errors()[0].find(c.error), std::string::npos) << Errors()[0];
        } else {
            EXPECT_TRUE(Errors().empty());
        }
    }
    // Fewer than three values leave no finder: nothing is ever found.
    MonoFuncCall bare;
    // The finder and the type are given but the method name is missing.
    const ParamArray two{BoxParam(Finder("Home", "")), Hostrun::Boxed("Game.Slots")};
    bare.SetParam(&two);
    EXPECT_EQ(bare.FindNode(true), nullptr);
    GuideCallables::Clear();
}

}  // namespace
}  // namespace Ostra
