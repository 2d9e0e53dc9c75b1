// The analytics hub: routing to the adapters, the once rules, registration
// from the SDK configuration, the common data, panels, guide steps, quit.
#include "services/analytics/analysis/DataAnalysisMgr.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "framework/guide/engine/GuideAnalytics.h"
#include "platform/device/Device.h"
#include "services/analytics/testing/AnalyticsTestSupport.h"

namespace Ostra {
namespace {

using Testing::HubFixture;
using Lines = std::vector<std::string>;

// Drives the analytics hub with recording adapters in place of real services and compares the text
// lines they wrote, one per call, as adapter name, operation and arguments. A test registers the
// adapters, acts on the hub or on a system that calls it, then takes the lines and compares them.
// Three kinds of state matter here: once-per-run keys go with a restart, once-per-install marks
// live in the stored settings and survive it, and the SDK configuration and adapter registry are
// shared by the whole process. Order counts, since an event sent before registration is lost.
class HubTest : public HubFixture {};

TEST_F(HubTest, CustomEventSkipsTheAttributionAdapterAndTheOthersReachEveryAdapterInOrder) {
    RegisterBoth();
    // Drops what has been recorded so far, so the exact comparison below sees the three events
    // alone.
    Take();
    Hub().CustomEvent("A", Hostrun::Boxed("b"));
    Hub().CustomEventWithAppsflyer("C");
    Hub().LevelBegin("7");
    EXPECT_EQ(Take(), (Lines{"thinkingdata CustomEvent A|b", "thinkingdata CustomEvent C", "appsflyer CustomEvent C",
                             "thinkingdata LevelBegin 7", "appsflyer LevelBegin 7"}));
    // The guide gets no hub passed in and finds it by itself. The missing appsflyer line below
    // shows that it takes the CustomEvent route and not the one for every adapter.
    GuideAnalytics::Send("Guide", Hostrun::Boxed("Start_3"));
    EXPECT_EQ(Take(), Lines{"thinkingdata CustomEvent Guide|Start_3"}) << "guide steps go through CustomEvent";
}

TEST_F(HubTest, EventsBeforeTheRegistrationReachNobodyAndAreNotKept) {
    // Not kept for later, and a once-per-run event is spent by it.
    Hub().CustomEvent("early");
    Hub().CustomEventSingleton("once");
    RegisterBoth();
    // Same key in the same run, now with both adapters there: a hub that marked the key only on
    // delivery would send here.
    Hub().CustomEventSingleton("once");
    // The filter matches anywhere in a line, so it covers both adapters.
    EXPECT_EQ(Take("CustomEvent"), Lines{}) << "the dropped send took the once-per-run key";
}

// Each row acts on a hub with both adapters and says what the thinkingdata
// adapter received; Restart is a new run on the same stored settings.
struct OnceCase {
    const char* what;
    // Whole days between the stored first start and 1 March 2024.
    int32_t installDays;
    // Gets the fixture as well as the hub, because some rows restart in the middle.
    std::function<void(HubFixture&, DataAnalysisMgr&)> act;
    Lines received;
};

class OnceRulesTest : public HubFixture, public ::testing::WithParamInterface<OnceCase> {};

TEST_P(OnceRulesTest, SendsAsTheRuleSays) {
    const OnceCase& c = GetParam();
    // The install-day count comes from the first start; a stored one makes
    // the count of the row.
    Hostrun::StoredSettings::SetString(DataAnalysisMgr::KEY_APP_INSTALL_TIME,
                                       std::to_string(At(2024, 3, 1) - c.installDays * Hostrun::kTicksPerDay));
    // Init reads the stored first start and would write the current time if there were none, so
    // the text must be in place before. It lies an exact number of days before midnight of 1
    // March; for 45 the division in GetPassDay gives 45 at any hour of that day.
    Hub().Init();
    RegisterBoth();
    Take();
    c.act(*this, Hub());
    // Init also posts the start events on a timer, but no row steps the time, so AppStart and
    // Retain do not mix with the row's own events.
    EXPECT_EQ(Take("thinkingdata CustomEvent"), c.received) << c.what;
}

// Keeps the stored settings but starts with empty per-run keys. Rows that call this must then ask
// S() for the hub, as their own reference was bound before the restart.
void Again(HubFixture& f, DataAnalysisMgr&) {
    f.Restart();
    DataAnalysisMgr::S()->Init();
    HubFixture::RegisterBoth();
}

INSTANTIATE_TEST_SUITE_P(
    Rows, OnceRulesTest,
    ::testing::Values(
        OnceCase{"once per run: A with b twice, then after a restart, then Ab without label", 0,
                 [](HubFixture& f, DataAnalysisMgr& hub) {
                     hub.CustomEventSingleton("A", "b");
                     hub.CustomEventSingleton("A", "b");
                     Again(f, hub);
                     DataAnalysisMgr::S()->CustomEventSingleton("A", "b");
                     // The key is the id and the label joined without a separator, so A with b and
                     // a bare Ab share the key Ab. The call above spent it for this run, hence two
                     // lines and not three.
                     DataAnalysisMgr::S()->CustomEventSingleton("Ab");
                 },
                 {"thinkingdata CustomEvent A|b", "thinkingdata CustomEvent A|b"}},
        OnceCase{"once per install: an empty id sends nothing; a repeat, even after a restart, neither", 0,
                 [](HubFixture& f, DataAnalysisMgr& hub) {
                     hub.CustomEventLifeCircleSingle("");
                     hub.CustomEventLifeCircleSingle("First", "x");
                     // The mark is stored under the id alone, so another label does not make it a
                     // new event.
                     hub.CustomEventLifeCircleSingle("First", "y");
                     Again(f, hub);
                     DataAnalysisMgr::S()->CustomEventLifeCircleSingle("First", "z");
                 },
                 {"thinkingdata CustomEvent First|x"}},
        OnceCase{"dated: the day alone on day 3; label and capped day on day 45", 3,
                 [](HubFixture&, DataAnalysisMgr& hub) {
                     hub.CustomEventWithDate("D", "", false);
                     // The day is appended to a label after an underscore, giving lv_3, and stands
                     // alone when the label is empty. The cap asked for by true changes nothing
                     // below 30.
                     hub.CustomEventWithDate("D", "lv", true);
                 },
                 {"thinkingdata CustomEvent D|3", "thinkingdata CustomEvent D|lv_3"}},
        OnceCase{"dated on day 45: plain 45, capped 30", 45,
                 [](HubFixture&, DataAnalysisMgr& hub) {
                     hub.CustomEventWithDate("D", "", false);
                     // The capped form replaces 45 by 30, while the call above passes the real
                     // day.
                     hub.CustomEventWithDate("D", "lv", true);
                 },
                 {"thinkingdata CustomEvent D|45", "thinkingdata CustomEvent D|lv_30"}},
        OnceCase{"once per install day: twice on one day, again after a restart on the same day", 2,
                 [](HubFixture& f, DataAnalysisMgr& hub) {
                     hub.CustomEventDailySingle("Daily", "x", false);
                     hub.CustomEventDailySingle("Daily", "x", false);
                     // The stored mark holds day 2 and the restarted hub computes day 2 again, so
                     // the third call finds the day already reported. A per-run key would have let
                     // it through.
                     Again(f, hub);
                     DataAnalysisMgr::S()->CustomEventDailySingle("Daily", "x", false);
                 },
                 {"thinkingdata CustomEvent Daily|x_2"}},
        OnceCase{"play-time marks: 4 is none, 5 once per install", 0,
                 [](HubFixture&, DataAnalysisMgr& hub) {
                     hub.OnAnalysisTimeTickForEvent(4);
                     hub.OnAnalysisTimeTickForEvent(5);
                     // Minute 5 goes through once although the tick comes twice. The minute
                     // becomes part of the event id, and there is no label.
                     hub.OnAnalysisTimeTickForEvent(5);
                 },
                 {"thinkingdata CustomEvent life_time_minute_5"}},
        OnceCase{"key behaviours: 1 and 11 go out, 3 and 12 are errors", 0,
                 [](HubFixture&, DataAnalysisMgr& hub) {
                     // The number is appended to the event id, so 1 gives w_key_behavior1; a
                     // refused number sends nothing and does not stop the loop.
                     for (int32_t i : {1, 3, 11, 12}) hub.CustomEvent_KeyBehavior(i, Hostrun::Boxed("k"));
                 },
                 {"thinkingdata CustomEvent w_key_behavior1|k", "thinkingdata CustomEvent w_key_behavior11|k"}}));

TEST_F(HubTest, ADailyMarkStoresTheInstallDayItWasSentOn) {
    Hub().Init();
    RegisterBoth();
    Hub().CustomEventDailySingle("Daily", "x", false);
    // The key is id plus label. The default of -1 tells a missing mark from day 0, which is a
    // valid stored day.
    EXPECT_EQ(Hostrun::StoredSettings::GetInt("Dailyx", -1), 0);
    Hub().CustomEventLifeCircleSingle("Life");
    EXPECT_EQ(Hostrun::StoredSettings::GetInt("Life"), 1);
}

struct RegistrationCase {
    const char* what;
    std::function<void(DataAnalysisConfig&)> configure;
    size_t adapters;
    // Lines of this kind alone are compared, and the list must match in full, so a second line of
    // the same kind fails the row as well.
    Hostrun::LogKind kind;
    std::string line;  // empty: no line of that kind
};

class RegistrationTest : public HubFixture, public ::testing::WithParamInterface<RegistrationCase> {};

// An enabled entry drops out at one of three steps: its class name is not in the registry
// (warning), the created object is of another kind (error), or its set-up fails (warning). In all
// three the adapter count stays 0.
TEST_P(RegistrationTest, EachEntryEndsAsItsCaseSays) {
    const RegistrationCase& c = GetParam();
    // Both classes must be registered before InitSupplement, which looks the configured names up.
    SDKAdapterRegistry::Global().Register("Ostra.TalkingDataAdapter",
                                          [] { return std::make_unique<Testing::OtherKindAdapter>(); });
    // The false makes this adapter's set-up fail, which the rangers row relies on.
    SDKAdapterRegistry::Global().Register("Ostra.RangersAdapter",
                                          [] { return std::make_unique<Testing::RecordingAdapter>("rangers", false); });
    DataAnalysisConfig& section = SDKConfig::S()->dataAnalysisConfig;
    c.configure(section);
    log.Clear();
    Hub().InitSupplement();
    // The registry is global, so the two classes are taken out again before they can reach other
    // tests.
    SDKAdapterRegistry::Global().Unregister("Ostra.TalkingDataAdapter");
    SDKAdapterRegistry::Global().Unregister("Ostra.RangersAdapter");
    EXPECT_EQ(Hub().adapterCount(), c.adapters) << c.what;
    // Holds in all rows, even with no adapter or with analytics switched off: it says that
    // registration ran, not that it found anything.
    EXPECT_TRUE(Hub().isAdapterInited());
    std::vector<std::string> lines;
    for (const auto& e : log.entries())
        if (e.kind == c.kind) lines.push_back(e.text);
    EXPECT_EQ(lines, c.line.empty() ? Lines{} : Lines{c.line}) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RegistrationTest,
    ::testing::Values(
        RegistrationCase{"a disabled entry of a class outside the registry is silent",
                         [](DataAnalysisConfig& s) { s.vorrinsdkConfig.isEnable = false; }, 0,
                         Hostrun::LogKind::Warning, ""},
        RegistrationCase{"the backend's entry names no class",
                         [](DataAnalysisConfig& s) { s.firebaseConfig.isEnable = true; }, 0,
                         Hostrun::LogKind::Warning, "Not Support DataAnalysis:Ostra.FirebaseDataAdapter"},
        RegistrationCase{"an adapter of another kind", [](DataAnalysisConfig& s) { s.talkingDataConfig.isEnable = true; },
                         0, Hostrun::LogKind::Error, "DataAnalysis Adapter Create Failed:Ostra.TalkingDataAdapter"},
        RegistrationCase{"an adapter whose set-up fails", [](DataAnalysisConfig& s) { s.rangersConfig.isEnable = true; },
                         0, Hostrun::LogKind::Warning, "Failed Register DataAnalysisAdapter:Ostra.RangersAdapter"},
        RegistrationCase{"a working adapter", [](DataAnalysisConfig& s) { s.thinkingDataConfig.isEnable = true; }, 1,
                         Hostrun::LogKind::Message, "Success Register DataAnalysisAdapter:Ostra.ThinkingDataAdapter"},
        RegistrationCase{"analytics switched off",
                         [](DataAnalysisConfig& s) {
                             // The section's own switch wins over an enabled entry: thinkingdata
                             // is on and would work, yet nothing is registered.
                             s.isEnable = false;
                             s.thinkingDataConfig.isEnable = true;
                         },
                         0, Hostrun::LogKind::Warning, "DataAnalysis System Is Not Enable."}));

TEST_F(HubTest, ASecondRegistrationStartsFromNone) {
    RegisterBoth();
    Hub().InitSupplement();
    // Two and not four: the list is emptied before the entries are gone through again.
    EXPECT_EQ(Hub().adapterCount(), 2u);
    EXPECT_EQ((*Hub().dicCommonData())["open_udid"].ToString(), "not_set");
}

TEST_F(HubTest, CommonDataIsTheCallersMapWithTheDevicesOpenUdidAdded) {
    Hostrun::Device::SetDeviceUniqueIdentifier("device-7");
    AccountMgr::S().Init();
    RegisterBoth();
    auto mine = std::make_shared<EventValueMap>();
    (*mine)["player_level"] = Hostrun::Boxed("3");
    Hub().SetCommonData(mine);
    EXPECT_EQ(Hub().dicCommonData(), mine);
    EXPECT_EQ(Testing::RecordingAdapter::lastUserData, mine.get()) << "the very map, not a copy";
    EXPECT_EQ(Testing::Text(*mine), "player_level=3,open_udid=device-7");

    auto withUdid = std::make_shared<EventValueMap>();
    (*withUdid)["open_udid"] = Hostrun::Boxed("kept");
    // An open_udid the caller filled in is left alone; the device's value is added only where the
    // key is missing.
    Hub().SetCommonData(withUdid);
    EXPECT_EQ(Testing::Text(*withUdid), "open_udid=kept");
    // Two adapters times two SetCommonData calls.
    EXPECT_EQ(Take("SetUserData").size(), 4u) << "each adapter, each time";
    // The identifier is static device state, so it is cleared for the tests that follow.
    Hostrun::Device::SetDeviceUniqueIdentifier(std::nullopt);
}

TEST_F(HubTest, AMixPanelOpenedTwiceViewsTwiceSendsItsSingleEventOnceAndItsRepeatTwice) {
    Hub().Init();
    RegisterBoth();
    Panel(1, "Shop", true, 1, {{"panelEventLogType", "Mix"}});
    // The test never calls the hub here; the panel manager does, on opening and on closing. The
    // Frame after each request lets it take effect before the next one.
    for (int i = 0; i < 2; ++i) {
        mgr().OpenPanel(1);
        Frame();
        mgr().ClosePanelAsUIID(1);
        Frame();
    }
    const Lines thinking = Take("thinkingdata");
    auto count = [&](const std::string& line) { return std::count(thinking.begin(), thinking.end(), line); };
    EXPECT_EQ(count("thinkingdata CustomEventDic w_page_view|page=Shop"), 2);
    EXPECT_EQ(count("thinkingdata CustomEvent SinglePanelEvent|Shop_open"), 1);
    EXPECT_EQ(count("thinkingdata CustomEvent PanelEvent|Shop_open"), 2);
    EXPECT_EQ(count("thinkingdata CustomEvent SinglePanelEvent|Shop_close"), 1);
    EXPECT_EQ(count("thinkingdata CustomEvent PanelEvent|Shop_close"), 2);
    // The counts above add up to 2+1+2+1+2 = 8, so thinkingdata got nothing else, such as a page
    // view on closing.
    EXPECT_EQ(thinking.size(), 8u);
}

TEST_F(HubTest, ALifeCirclePanelOpensOncePerInstallUnderItsOwnLabel) {
    Hub().Init();
    RegisterBoth();
    Hub().LogPanelOpen("Sign", PanelEventLogType::LifeCircleSingle);
    // The first call stored the install mark, so this one sends nothing, and the close below is
    // silent because its type is None.
    Hub().LogPanelOpen("Sign", PanelEventLogType::LifeCircleSingle);
    Hub().LogPanelClose("Sign", PanelEventLogType::None);
    // The space at the end keeps CustomEventDic lines out. The panel's name is in the event id
    // itself here, where a Mix panel puts it in the label of PanelEvent.
    EXPECT_EQ(Take("appsflyer CustomEvent "), Lines{"appsflyer CustomEvent Sign_open"});
}

TEST_F(HubTest, QuitReachesTheAdaptersUnlessTheApplicationQuitAlready) {
    RegisterBoth();
    world.SendQuit();
    EXPECT_EQ(Take("OnApplicationQuit"),
              (Lines{"thinkingdata OnApplicationQuit ", "appsflyer OnApplicationQuit "}));
}

TEST_F(HubTest, QuitAfterTheApplicationManagersQuitSendsNothing) {
    RegisterBoth();
    MonoSingleton::isApplicationQuit(true);
    world.SendQuit();
    // The flag is static and is put back before the check, so a failure cannot leave it set for
    // later tests.
    MonoSingleton::isApplicationQuit(false);
    EXPECT_EQ(Take("OnApplicationQuit"), Lines{});
}

TEST_F(HubTest, TheHubIsNotSetUpFromAnEntry) {
    EXPECT_THROW(Hub().GetPriorityScore(), NotImplemented);
    EXPECT_THROW(Hub().InitWithConfig(*SDKConfig::S(), SDKConfig::S()->dataAnalysisConfig.thinkingDataConfig),
                 NotImplemented);
    EXPECT_EQ(Hub().Platform(), "");
}

}  // namespace
}  // namespace Ostra
