// The analytics adapters over their SDKs' stand-ins (the app log and the
// publisher SDKs over the stand-in Java side, as on Android): what each hub
// operation hands its SDK, one table; then each adapter's start and its
// refusals.
#include <gtest/gtest.h>

#include "framework/core/time/TimeHelper.h"
#include "services/analytics/adapters/facebook/FacebookDataAdapter.h"
#include "services/analytics/adapters/rangers/RangersAdapter.h"
#include "services/analytics/adapters/talkingdata/TalkingDataAdapter.h"
#include "services/analytics/adapters/thinkingdata/ThinkingDataAdapter.h"
#include "services/analytics/adapters/vorrin/VorrinSDKAdapter.h"
#include "services/analytics/sdk/SDKStartServices.h"
#include "services/analytics/start/AnalyticsLibrary.h"
#include "services/analytics/testing/SdkTestSupport.h"

namespace Ostra {
namespace {

using Hostrun::AndroidSdksStandIn;
using Hostrun::AppEventsSdk;
using Hostrun::Boxed;
using Hostrun::JavaObject;
using Hostrun::JavaVm;
using Hostrun::ProductAnalyticsSdk;
using Hostrun::SecondAnalyticsSdk;
using Testing::Lines;

// The entries put into the JSON object of the app log's last event, or the
// event name alone when it had none.
Lines LastAppLogEvent() {
    // The journal holds calls since it was last cleared, so a test clears it first if earlier
    // events must not show up here.
    const auto calls = JavaVm::Get().journal().Calls("onEventV3");
    if (calls.empty()) return {};
    const auto& call = calls.back();
    if (call.args.size() < 2) return {call.args[0].As<std::string>()};
    Lines out{call.args[0].As<std::string>()};
    // Values are written with their Java type showing, which is why a text appears in quotes and a
    // double as 1.5D.
    for (const auto& [key, value] : AndroidSdksStandIn::EntriesOf(call.args[1].AsObject()))
        out.push_back(key + "=" + value.ToString());
    return out;
}

// The newest static call on the publisher SDK, or no lines when none was made since the journal
// was cleared. An expected empty list therefore means that nothing crossed to Java.
Lines LastVorrinCall() {
    const Lines calls = Testing::SdkFixture::JavaStatics(AndroidSdksStandIn::kVorrinSdk);
    return calls.empty() ? Lines{} : Lines{calls.back()};
}

// Starts all five adapters on the Android side before each test, so the SDK journals already hold
// the start-up lines when a test body begins. Tests of the start read those lines; tests of later
// calls clear them or filter them out.
class AdaptersTest : public Testing::SdkFixture {
  protected:
    AdaptersTest() : java(UseAndroid()) {
        thinking.appId = "ta-1";
        talking.appId = "td-1";
        rangers.appId = "ra-1";
        rangers.channel = "ch-1";
        vorrin.isDebugMode = true;
        const SDKConfig& config = *SDKConfig::S();
        EXPECT_TRUE(thinkingData.InitWithConfig(config, thinking));
        EXPECT_TRUE(facebook.InitWithConfig(config, facebookEntry));
        EXPECT_TRUE(talkingData.InitWithConfig(config, talking));
        EXPECT_TRUE(rangersAdapter.InitWithConfig(config, rangers));
        EXPECT_TRUE(vorrinAdapter.InitWithConfig(config, vorrin));
        auto common = std::make_shared<EventValueMap>();
        (*common)["player_level"] = Boxed(3);
        (*common)["open_udid"] = Boxed("u1");
        // Set on the hub and not on an adapter. In the table below only the product analytics rows
        // carry these two entries; the other SDKs receive just what the call itself passes.
        Hub().SetCommonData(common);
    }

    // Members are initialised in the order they are declared, so keeping this one first puts the
    // Android side in place before the configurations and adapters are built.
    AndroidSdksStandIn& java;
    ThinkingDataConfig thinking;
    FacebookDataConfig facebookEntry;
    TalkingDataConfig talking;
    RangersConfig rangers;
    VorrinSDKConfig vorrin;
    ThinkingDataAdapter thinkingData;
    FacebookDataAdapter facebook;
    TalkingDataAdapter talkingData;
    RangersAdapter rangersAdapter;
    VorrinSDKAdapter vorrinAdapter;
};

// Each row sends one operation and compares what reached the SDK's journal with the expected
// lines. A new adapter rule is best added as a row, since the loop already isolates rows from each
// other.
TEST_F(AdaptersTest, EachAdapterHandsItsSdkWhatItsServiceTakes) {
    EventTextMap page;
    // Collides on purpose with the common player_level of 3; the expected line shows 5, so the
    // event's own value wins over the common one.
    page["player_level"] = "5";
    page["page"] = "home";
    EventValueMap values;
    values["i"] = Boxed(3);
    // 1.5 is exact in both float and double, so widening it gives 1.5D with no stray digits.
    values["f"] = Boxed(1.5f);
    values["t"] = Boxed("x");
    EventValueMap described;
    // The key the adapter would otherwise fill itself. The row passes the text label as well, and
    // own still comes out.
    described["fb_description"] = Boxed("own");
    const auto track = [] { return ProductAnalyticsSdk::Get().journal().Lines("Track evt"); };
    // The shorter filter is needed because app events and payments are journalled under different
    // names, LogAppEvent and LogPurchase.
    const auto appEvents = [] { return AppEventsSdk::Get().journal().Lines("Log"); };
    const auto second = [] { return SecondAnalyticsSdk::Get().journal().Lines("OnEvent"); };
    struct Case {
        const char* what;
        // Both steps are stored as functions so that they run inside the loop, after the journals
        // are emptied; calling them while the table is built would mix the rows.
        std::function<void()> send;
        std::function<Lines()> crossed;
        Lines expected;
    };
    const Case cases[] = {
        {"product analytics: the common data, then label \"empty\"",
         [&] { thinkingData.CustomEvent("evt", Boxed()); },
         track,
         {"Track evt {player_level=3,open_udid=u1,label=empty}"}},
        {"product analytics: the map's values over the common ones",
         [&] { thinkingData.CustomEventDic("evt", page); },
         track,
         {"Track evt {player_level=5,open_udid=u1,page=home}"}},
        {"app events: no label, value 1, no parameters",
         [&] { facebook.CustomEvent("evt", Boxed()); },
         appEvents,
         {"LogAppEvent evt 1 {}"}},
        {"app events: the map's description stays",
         [&] { facebook.CustomValueEvent("evt", 2.5f, "label", described); },
         appEvents,
         {"LogAppEvent evt 2.5 {fb_description=own}"}},
        {"app events: a payment in dollars",
         [&] { facebook.Pay(1.99, 100); },
         appEvents,
         {"LogPurchase 1.99 USD {fb_description=100}"}},
        {"second analytics: a number label as its text",
         [&] { talkingData.CustomEvent("evt", Boxed(3)); },
         second,
         {"OnEvent evt 3"}},
        {"second analytics: no label",
         [&] { talkingData.CustomEvent("evt", Boxed()); },
         second,
         {"OnEvent evt"}},
        {"second analytics: an empty map under \"label\"",
         [&] { talkingData.CustomEventDic("evt", EventTextMap()); },
         second,
         {"OnEvent evt label {}"}},
        {"app log: no label",
         [&] { rangersAdapter.CustomEvent("evt", Boxed()); },
         LastAppLogEvent,
         {"evt", "null=\"null\""}},
        {"app log: an int, a float widened, a text",
         [&] { rangersAdapter.CustomEventDic("evt", values); },
         LastAppLogEvent,
         {"evt", "i=3", "f=1.5D", "t=\"x\""}},
        {"publisher SDK: hub events go nowhere",
         [&] { vorrinAdapter.CustomEvent("w_page_view", Boxed("home")); },
         LastVorrinCall,
         {}},
    };
    for (const Case& c : cases) {
        // Everything is emptied before the send, so a line left by the fixture's start or by the
        // previous row cannot satisfy or spoil this one.
        ProductAnalyticsSdk::Get().Reset();
        AppEventsSdk::Get().Reset();
        // Reset also takes the SDK back to not ready, and custom events are dropped in that state.
        // Without this line the app events rows would find an empty journal.
        AppEventsSdk::Get().FinishInit();
        SecondAnalyticsSdk::Get().Reset();
        JavaVm::Get().journal().Clear();
        c.send();
        EXPECT_EQ(c.crossed(), c.expected) << c.what;
    }
}

TEST_F(AdaptersTest, ProductAnalyticsStartsOnItsObjectAndKeepsTheFirstStartTime) {
    // Compares the whole journal of the fixture's start, so both the set of calls and their order
    // are fixed: the SDK starts first, and the user properties come after the new_device event.
    EXPECT_EQ(ProductAnalyticsSdk::Get().journal().Lines(),
              (Lines{"Start ta-1 https://collector.invalid", "EnableAutoTrack 51",
                     "Track new_device {#first_check_id=device-id}",
                     "UserSetOnce {first_game_start_time=AnalyticsDate}",
                     "UserSet {last_game_start_time=AnalyticsDate}"}));
    EXPECT_EQ(Hostrun::AttributionSdk::Get().journal().Lines(),
              Lines{"SetAdditionalData {ta_distinct_id=distinct-id,ta_account_id=device-id}"});
    // The SDK's component needs a scene object to live on, and that object must outlast scene
    // changes.
    Hostrun::Scenit* api = world.Find("ThinkingAnalyticsAPI");
    ASSERT_NE(api, nullptr);
    EXPECT_NE(api->GetBehaviour<Hostrun::ProductAnalyticsApi>(), nullptr);
    EXPECT_TRUE(api->keptAcrossLoads());

    const auto startTime = [](const char* key) {
        const auto properties = ProductAnalyticsSdk::Get().userProperties();
        return properties.at(key).As<Hostrun::AnalyticsDate>().ticks;
    };
    // Read before the clock is replaced, so it holds the time of the fixture's start to compare
    // with after the second start.
    const int64_t first = startTime("first_game_start_time");
    // A fixed clock makes the second start's time known exactly, and it is withdrawn right after
    // that start.
    TimeHelper::SetNowSource([] { return int64_t{638000000000000000}; });
    ThinkingDataAdapter secondStart;
    EXPECT_TRUE(secondStart.InitWithConfig(*SDKConfig::S(), thinking));
    TimeHelper::SetNowSource(nullptr);
    // UserSetOnce keeps the value already there while UserSet overwrites, so the same second start
    // leaves the first time alone and moves the last one to the fixed ticks.
    EXPECT_EQ(startTime("first_game_start_time"), first);
    EXPECT_EQ(startTime("last_game_start_time"), 638000000000000000);
}

TEST_F(AdaptersTest, AppEventsBeforeTheSdkIsReadyAreDroppedButLevelsAndPaymentsGoOut) {
    AppEventsSdk::Get().Reset();
    // The hold has to come before InitWithConfig, which triggers the SDK's Init; otherwise the SDK
    // could become ready and the early events would go out.
    AppEventsSdk::Get().HoldInit(true);
    FacebookDataAdapter early;
    EXPECT_TRUE(early.InitWithConfig(*SDKConfig::S(), facebookEntry));
    // This event and the next one leave no line in the journal, while LevelFailed and Pay below
    // do. The level event goes out with value 1, level 3 and description boss.
    early.CustomEvent("evt", Boxed("x"));
    early.CustomEventDic("evt", EventTextMap());
    early.LevelFailed("3", "boss");
    early.Pay(2, 1);
    EXPECT_EQ(AppEventsSdk::Get().journal().Lines(),
              (Lines{"Init", "LogAppEvent Event_Dying 1 {fb_level=3,fb_description=boss}",
                     "LogPurchase 2 USD {fb_description=1}"}));
}

TEST_F(AdaptersTest, TheAppLogStartsThroughItsConfigurationChainOrTheAdClientsChannel) {
    // Picks out the calls on the configuration, its picker and AppLog, and cuts the target at '#'
    // so that the number of the Java instance does not matter. A target without '#' is kept whole,
    // because substr with npos takes everything.
    const auto methods = [] {
        Lines out;
        for (const auto& call : JavaVm::Get().journal().Calls())
            if (call.target.find("InitConfig") != std::string::npos ||
                call.target.find("Picker") != std::string::npos || call.target == "AppLog")
                out.push_back(call.target.substr(0, call.target.find('#')) + "." + call.method);
        return out;
    };
    JavaVm::Get().journal().Clear();
    // The fixture has already started the app log through the shared client manager, so its state
    // is cleared to watch a complete start again.
    RangersClientMgr::S().Reset();
    RangersAdapter again;
    EXPECT_TRUE(again.InitWithConfig(*SDKConfig::S(), rangers));
    EXPECT_EQ(methods(),
              (Lines{"new InitConfig.<init>", "InitConfig.setUriConfig", "new Picker.<init>",
                     "InitConfig.setPicker", "InitConfig.setAbEnable", "InitConfig.setEnablePlay",
                     "InitConfig.setAutoStart", "AppLog.init"}));
    // The first constructor call is the InitConfig one, and its argument 1 is the channel.
    EXPECT_EQ(JavaVm::Get().journal().Calls("<init>").front().args[1].As<std::string>(), "ch-1");

    adNetwork->SetChannel("store-channel");
    // With no channel in the entry, the start falls back to the ad network's channel, here
    // store-channel.
    rangers.channel.clear();
    RangersClientMgr::S().Reset();
    JavaVm::Get().journal().Clear();
    EXPECT_TRUE(again.InitWithConfig(*SDKConfig::S(), rangers));
    EXPECT_EQ(JavaVm::Get().journal().Calls("<init>").front().args[1].As<std::string>(),
              "store-channel");
}

TEST_F(AdaptersTest, AnAppLogWithoutItsJavaClassesStaysSilent) {
    // Drops the client that the fixture started while the classes still existed, so the start
    // below has to look them up and fail.
    RangersClientMgr::S().Reset();
    JavaVm::Get().journal().Clear();
    JavaVm::Get().Undefine(AndroidSdksStandIn::kAppLog);
    JavaVm::Get().Undefine(AndroidSdksStandIn::kAppLogInitConfig);
    // A missing SDK does not count as a refusal: the adapter still reports success, later events
    // vanish, and an AB lookup answers the caller's default, 7. The logged error is the only sign.
    EXPECT_TRUE(rangersAdapter.InitWithConfig(*SDKConfig::S(), rangers));
    rangersAdapter.CustomEvent("evt", Boxed());
    EXPECT_EQ(LastAppLogEvent(), Lines{});
    EXPECT_EQ(RangersClientMgr::S().GetInstance().GetABIntValue("k", 7), 7);
    EXPECT_FALSE(Errors().empty());
}

TEST_F(AdaptersTest, ThePublisherSdkStartsWithItsDebugSwitchOnlyAndJoinsItsLists) {
    const JavaObject instance =
        Hostrun::JavaClass(AndroidSdksStandIn::kVorrinSdk).CallStatic<JavaObject>("getInstance");
    const std::string app = java.application().ToString();
    const std::string self = instance.ToString();
    // Only isDebugMode is set in the fixture's entry, so the debug switch alone is true. The
    // switches all come before init, which closes the list.
    EXPECT_EQ(JavaOn(instance),
              (Lines{self + ".enableDebugMode(true)", self + ".enableAppsFlyer(false)",
                     self + ".enableUmeng(false)", self + ".enableFacebook(false)",
                     self + ".enableFireBase(false)", self + ".init(" + app + ")"}));
    // Two names cross as the single text a,b and an empty list as an empty text, so clearing a
    // list still makes a Java call. The remaining rows show a null parameter map passed as Java
    // null, and a log-out argument that is not forwarded.
    const std::vector<std::string> two{"a", "b"};
    struct Case {
        std::function<void()> call;
        std::string crossed;
    };
    const Case cases[] = {
        {[&] { VorrinSDKMgr::S().SetWhitelist(two); }, "VorrinSDK.setWhitelist(\"a,b\")"},
        {[&] { VorrinSDKMgr::S().SetBlacklist({}); }, "VorrinSDK.setBlacklist(\"\")"},
        {[&] { VorrinSDKMgr::S().ReportCustomEvent("evt", nullptr); },
         "VorrinSDK.reportCustomEvent(" + app + ", \"evt\", null)"},
        {[&] { VorrinSDKMgr::S().ReportLogOutSuccess("ignored"); },
         "VorrinSDK.reportLogOutSuccess(" + app + ")"},
    };
    for (const Case& c : cases) {
        c.call();
        EXPECT_EQ(LastVorrinCall(), Lines{c.crossed});
    }
    EXPECT_TRUE(vorrinAdapter.IsIgnoreEvt("w_ad_imp"));
}

TEST_F(AdaptersTest, WithoutThePublisherSdkOnTheJavaSideItsOperationsDoNothing) {
    JavaVm::Get().Undefine(AndroidSdksStandIn::kVorrinSdk);
    // Removes the static calls of the fixture's own start, which would otherwise be found as the
    // last call.
    JavaVm::Get().journal().Clear();
    VorrinSDKAdapter without;
    EXPECT_TRUE(without.InitWithConfig(*SDKConfig::S(), vorrin));
    VorrinSDKMgr::S().SetUserAppId("u1");
    VorrinSDKMgr::S().ReportCustomEvent("evt", nullptr);
    EXPECT_EQ(LastVorrinCall(), Lines{});
}

// Registration through the hub, by class name, in the hub's order.
TEST_F(AdaptersTest, TheHubRegistersTheRealAdaptersAndRefusesThoseWithoutIds) {
    AnalyticsLibrary::RegisterAdapters();
    // A reference into the shared configuration, because the hub reads its entries from there. The
    // ids set in the fixture's own entries are separate objects, so the product analytics and app
    // log entries here have none and are refused.
    DataAnalysisConfig& section = SDKConfig::S()->dataAnalysisConfig;
    for (SDKAdapterConfig* entry : std::initializer_list<SDKAdapterConfig*>{
             &section.thinkingDataConfig, &section.rangersConfig, &section.talkingDataConfig,
             &section.firebaseConfig})
        entry->isEnable = true;
    section.talkingDataConfig.appId.clear();  // the second analytics SDK takes it anyway
    log.Clear();
    Hub().InitSupplement();
    EXPECT_EQ(Hub().adapterCount(), 1u);
    // The order is the hub's and not that of the list above: talking data is tried before the app
    // log, although the list names it last but one.
    EXPECT_EQ(log.texts(), (Lines{"Failed Register DataAnalysisAdapter:Ostra.ThinkingDataAdapter",
                                  "Success Register DataAnalysisAdapter:Ostra.TalkingDataAdapter",
                                  "Failed Register DataAnalysisAdapter:Ostra.RangersAdapter",
                                  "Not Support DataAnalysis:Ostra.FirebaseDataAdapter"}));
}

TEST_F(AdaptersTest, AUserLoginIdentifiesTheUserToThePublisherAndAttributionSdks) {
    AnalyticsLibrary::Start();
    const std::string app = java.application().ToString();
    Hub().TovariEvt_UserLogin("player-9", "guest", 1, "");
    EXPECT_EQ(LastVorrinCall(), Lines{"VorrinSDK.setUserAppId(" + app + ", \"player-9\")"});
    // While enableAF keeps its initial value, the login reaches the publisher SDK and the
    // attribution SDK is not told the user id.
    EXPECT_TRUE(Hostrun::AttributionSdk::Get().journal().Lines("SetCustomerUserId").empty());

    // Changed after the start and still obeyed, so the switch is read at each login and not
    // captured once.
    SDKConfig::S()->dataAnalysisConfig.vorrinsdkConfig.enableAF = false;
    Hub().TovariEvt_UserLogin("player-9", "guest", 1, "");
    EXPECT_EQ(Hostrun::AttributionSdk::Get().journal().Lines("SetCustomerUserId"),
              Lines{"SetCustomerUserId player-9"});
    // Both settings are process-wide and would reach later tests, so they are emptied here.
    DataAnalysisMgr::SetUserIdentifier({});
    SDKStartServices::InstallMobileBackend({});
}

}  // namespace
}  // namespace Ostra
