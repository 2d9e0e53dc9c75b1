// The game's triggers as the guide engine drives them: started, stopped and
// asked for their state around the game's events.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "framework/core/events/EventSystem.h"
#include "framework/guide/testing/GuideTestSupport.h"
#include "game/flow/sceneflow/SceneLogicMgr.h"
#include "game/guide/triggers/GameTriggers.h"

namespace Tambro::Game {
namespace {

using Bools = std::vector<bool>;

// Gives each test a listener that appends the reported flag to one shared list, plus short ways to
// send events and build parameters. The listener captures the fixture, so triggers are kept as
// locals that end before it does.
class GameTriggersTest : public Ostra::Testing::GuideFixture {
protected:
    Ostra::TriggerListener Recorder() {
        return Ostra::TriggerListener([this](bool ready, Ostra::ITrigger*) { reports.push_back(ready); });
    }
    static void Send(EventID key, std::initializer_list<Hostrun::Boxed> args = {}) {
        Ostra::EventSystem::S().Send(key, args);
    }
    // Each entry is built from a std::string, not from the bare character pointer.
    static Ostra::ParamArray Texts(std::initializer_list<const char*> texts) {
        Ostra::ParamArray params;
        for (const char* t : texts) params.emplace_back(std::string(t));
        return params;
    }

    // Flags in the order they were reported. Tests that loop over cases clear it first, so that
    // one case's reports do not count in the next.
    Bools reports;
};

// Checks that an event latches a trigger only between Start and Stop, and that neither a Stop nor
// a later Start takes the latch away.
TEST_F(GameTriggersTest, LatchingTriggersStayReadyOnceTheirEventCameWhileStarted) {
    struct Case {
        const char* name;
        // A factory and not an instance, because each case needs a trigger whose latch has not
        // been set yet.
        std::function<std::unique_ptr<Ostra::ITrigger>()> make;
        EventID event;
    };
    const Case cases[] = {{"LevelBeginTrigger", [] { return std::make_unique<LevelBeginTrigger>(); }, EventID::OnLevelBegin},
                          {"BoosterTrigger", [] { return std::make_unique<BoosterTrigger>(); }, EventID::OnFindBooster}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reports.clear();
        auto trigger = c.make();
        Send(c.event);
        trigger->Start(Recorder());
        EXPECT_FALSE(trigger->isReady()) << "sent before the start";
        EXPECT_EQ(reports, Bools{});
        trigger->Stop();
        Send(c.event);
        EXPECT_FALSE(trigger->isReady()) << "sent while stopped";

        trigger->Start(Recorder());
        Send(c.event);
        EXPECT_TRUE(trigger->isReady());
        // Three events were sent by now but one report is expected: the first two came while the
        // trigger was unsubscribed, and a latching trigger's Start reports nothing by itself.
        EXPECT_EQ(reports, Bools{true});
        trigger->Stop();
        // Start replaces the listener but does not touch m_Ready, which is why readiness holds
        // here without a new event.
        trigger->Start(Recorder());
        EXPECT_TRUE(trigger->isReady()) << "latched for life";
    }
}

// Checks that one event is enough, that repeats are ignored, and that readiness is counted afresh
// from each Start.
TEST_F(GameTriggersTest, OneShotTriggersAreReadyAfterTheirEventSinceTheLastStartAndThenStopListening) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<Ostra::ITrigger>()> make;
        EventID event;
    };
    const Case cases[] = {
        {"GuidePropertyCompleteTrigger", [] { return std::make_unique<GuidePropertyCompleteTrigger>(); },
         EventID::OnGuidePropertyComplete},
        {"CheckBtnEnableTrigger", [] { return std::make_unique<CheckBtnEnableTrigger>(); }, EventID::UnLockPicBtn}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reports.clear();
        auto trigger = c.make();
        trigger->Start(Recorder());
        EXPECT_FALSE(trigger->isReady());
        Send(c.event);
        // The trigger is still subscribed at this point; the event is ignored because the first
        // one made it drop its listener.
        Send(c.event);
        EXPECT_TRUE(trigger->isReady());
        EXPECT_EQ(reports, Bools{true}) << "the second event finds no listener";
        trigger->Stop();
        // Stop leaves m_Happened set. It is this Start that puts it back to false, so the next
        // line would fail if Start stopped resetting it.
        trigger->Start(Recorder());
        EXPECT_FALSE(trigger->isReady()) << "a new start waits for a new event";
        Send(c.event);
        EXPECT_TRUE(trigger->isReady());
    }
}

// Checks both the reports and the state: each event adds one false, and isReady() stays false
// throughout.
TEST_F(GameTriggersTest, TaskAndExperienceTriggersNeverBecomeReadyAndOnlyReport) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<Ostra::ITrigger>()> make;
        EventID event;
        // What Start alone reports: one false for the two triggers built with reportAtStart,
        // nothing for TaskStartTrigger.
        Bools atStart;
    };
    const Case cases[] = {
        {"TaskCompleteTrigger", [] { return std::make_unique<TaskCompleteTrigger>(); }, EventID::TaskStateChanged,
         {false}},
        {"ExpMaxTrigger", [] { return std::make_unique<ExpMaxTrigger>(); }, EventID::UpdateExpGuide, {false}},
        {"TaskStartTrigger", [] { return std::make_unique<TaskStartTrigger>(); }, EventID::OnTaskAdd, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reports.clear();
        auto trigger = c.make();
        trigger->Start(Recorder());
        EXPECT_EQ(reports, c.atStart);
        Send(c.event);
        EXPECT_FALSE(trigger->isReady());
        // The event adds one false to the reports from the start, so TaskCompleteTrigger ends with
        // two entries and TaskStartTrigger with one.
        Bools expected = c.atStart;
        expected.push_back(false);
        EXPECT_EQ(reports, expected);
        trigger->Stop();
        Send(c.event);
        EXPECT_EQ(reports, expected) << "stopped: nothing";
    }
}

// Checks that the most recent close decides. With HomePanel wanted, closing HomePanel and then
// SettingPanel is not ready, while the opposite order is. The second half checks what survives a
// Stop.
TEST_F(GameTriggersTest, UICloseTriggerComparesTheLastClosedPanelsName) {
    struct Case {
        std::vector<const char*> closed;
        bool ready;
    };
    for (const Case& c : {Case{{"HomePanel", "SettingPanel"}, false}, Case{{"SettingPanel", "HomePanel"}, true},
                          Case{{}, false}}) {
        UICloseTrigger trigger;
        const Ostra::ParamArray name = Texts({"HomePanel"});
        trigger.SetParam(&name);
        trigger.Start(Recorder());
        for (const char* panel : c.closed) Send(EventID::OnPanelClose, {Hostrun::Boxed(panel)});
        Send(EventID::OnPanelClose);  // without a name: the last one stays
        EXPECT_EQ(trigger.isReady(), c.ready);
    }

    UICloseTrigger kept;
    const Ostra::ParamArray name = Texts({"HomePanel"});
    kept.SetParam(&name);
    kept.Start(Recorder());
    Send(EventID::OnPanelClose, {Hostrun::Boxed("HomePanel")});
    kept.Stop();
    // Clears the report from the first Start and the one from the close, so that the list then
    // shows what the second Start reports.
    reports.clear();
    kept.Start(Recorder());
    EXPECT_EQ(reports, Bools{true}) << "its start reports the name kept from before";

    UICloseTrigger unnamed;
    unnamed.Start(Recorder());
    Send(EventID::OnPanelClose, {Hostrun::Boxed("")});
    EXPECT_FALSE(unnamed.isReady()) << "an empty name is never ready";
}

// Checks when the scene is read: at either of the two events while started, and not when the scene
// flow itself changes.
TEST_F(GameTriggersTest, EnterSceneTriggerReadsTheSceneFlowAtSceneLoadsAndPanelUpdates) {
    SceneLogicMgr* scenes = SceneLogicMgr::S();
    EnterSceneTrigger boots, home;
    const Ostra::ParamArray bootsName = Texts({"Boots"}), homeName = Texts({"Home"});
    boots.SetParam(&bootsName);
    home.SetParam(&homeName);
    // Not started yet, but the current scene and the wanted one are both Boots, so the comparison
    // already holds.
    EXPECT_TRUE(boots.isReady()) << "Boots until the first event";
    EXPECT_FALSE(home.isReady());

    home.Start(Recorder());
    scenes->DoSceneLogic(SceneEnum::Home, {});
    EXPECT_FALSE(home.isReady()) << "not read before an event";
    Ostra::EventSystem::S().Send(Ostra::EngineEventID::OnPanelUpdate);
    EXPECT_TRUE(home.isReady());
    home.Stop();
    // The trigger is unsubscribed here, so the scene it holds stays Home although the flow has
    // moved to Game and a load event is sent.
    scenes->DoSceneLogic(SceneEnum::Game, {});
    Send(EventID::OnSceneLoaded);
    EXPECT_TRUE(home.isReady()) << "stopped, it keeps the scene it read";
    home.Start(Recorder());
    Send(EventID::OnSceneLoaded);
    EXPECT_FALSE(home.isReady());
    // One report comes from the panel update and one from the load after the second start. The
    // second is true although the trigger is not ready, since the flag marks an event and not a
    // match.
    EXPECT_EQ(reports, (Bools{true, true})) << "each event reports";
}

TEST_F(GameTriggersTest, AParameterThatDoesNotParseIsLoggedAndTheTriggerIsNeverReady) {
    SceneLogicMgr* scenes = SceneLogicMgr::S();
    EnterSceneTrigger lobby;
    const Ostra::ParamArray name = Texts({"Lobby"});
    lobby.SetParam(&name);
    EXPECT_EQ(log.Errors().size(), 1u);
    lobby.Start(Recorder());
    // Boots is the telling case: the failed lookup left the wanted scene at its default, Boots, so
    // the names would match if m_Valid were not false.
    for (SceneEnum s : {SceneEnum::Boots, SceneEnum::Home, SceneEnum::Game}) {
        scenes->DoSceneLogic(s, {});
        Send(EventID::OnSceneLoaded);
        EXPECT_FALSE(lobby.isReady());
    }

    // Empties the log so that the count below covers the task id alone.
    log.Clear();
    TaskStartTrigger task;
    const Ostra::ParamArray id = Texts({"seven"});
    task.SetParam(&id);
    EXPECT_EQ(log.Errors().size(), 1u);
    // A bad value does not block a later one: the same trigger takes 7 from its next parameter.
    const Ostra::ParamArray number = Texts({"7"});
    task.SetParam(&number);
    EXPECT_EQ(task.needTaskId(), 7);
}

}  // namespace
}  // namespace Tambro::Game
