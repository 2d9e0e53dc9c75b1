// The attribution adapter over the SDK's stand-in: its start, the white
// list, the value events' maps and invariant numbers; and its callback
// object: the once-per-install attribution, the bus answers, the return
// time and the store links it opens.
#include "services/analytics/adapters/appsflyer/AppsflyerDataAdapter.h"

#include <gtest/gtest.h>

#include <clocale>

#include "framework/core/events/EventSystem.h"
#include "framework/core/time/TimeHelper.h"
#include "platform/io/StoredSettings.h"
#include "platform/testing/TestLocale.h"
#include "services/analytics/adapters/appsflyer/AppsFlyerInstance.h"
#include "services/analytics/testing/SdkTestSupport.h"

namespace Ostra {
namespace {

using Hostrun::AttributionSdk;
using Hostrun::Boxed;
using Testing::Lines;

// Gives each test an adapter that is already set up in debug mode with a known key, so the SDK's
// journal holds the set-up calls before the test body runs.
class AppsflyerTest : public Testing::SdkFixture {
  protected:
    AppsflyerTest() {
        // A reference into the shared configuration, so the values set here are also what the hub
        // test finds there.
        AppsflyerConfig& entry = SDKConfig::S()->dataAnalysisConfig.appsflyerConfig;
        entry.appKey = "dev-key-1234";
        entry.isDebugMode = true;
        // Must come before InitWithConfig, which reads the identifier and passes it to Init.
        Hostrun::Device::SetApplicationIdentifier("com.tambro.game");
        EXPECT_TRUE(adapter.InitWithConfig(*SDKConfig::S(), entry));
    }
    // The identifier is static state; clearing it keeps it out of the tests that follow.
    ~AppsflyerTest() override { Hostrun::Device::SetApplicationIdentifier(std::nullopt); }

    // Keeps only the SendEvent lines, so set-up calls do not disturb the comparisons.
    static Lines Sent() { return AttributionSdk::Get().journal().Lines("SendEvent"); }

    AppsflyerDataAdapter adapter;
};

TEST_F(AppsflyerTest, SetUpStartsTheSdkWithTheKeyWhichNoLogLineShows) {
    // Compares the whole journal, so the order is fixed and an extra call fails the test. The Init
    // line does not show the key, which is why devKey is checked separately.
    EXPECT_EQ(AttributionSdk::Get().journal().Lines(),
              (Lines{"SetDebug true", "SetCollectImei true", "SetCollectOaid true",
                     "SetCollectAndroidId true", "SetMinTimeBetweenSessions 2",
                     "Init com.tambro.game AppsFlyerInstance",
                     "RequestConversionData AppsFlyerInstance", "Start"}));
    EXPECT_EQ(AttributionSdk::Get().devKey(), "dev-key-1234");
    for (const std::string& line : log.texts())
        EXPECT_EQ(line.find("dev-key-1234"), std::string::npos) << line;
    EXPECT_EQ(adapter.GetPriorityScore(), 0);
    EXPECT_NE(world.Find("AppsFlyerInstance"), nullptr)
        << "the callback object exists under its name";
}

// What reaches the SDK, in the invariant culture whatever the locale.
TEST_F(AppsflyerTest, OnlyWhiteListedEventsAndPaymentsReachTheSdkWithInvariantNumbers) {
    // A German locale writes 0.5 as "0,5", so number formatting that followed the locale would
    // show up in the expected lines. If no locale name is returned, the cases run in the current
    // one.
    const std::string german = Hostrun::TestSupport::GermanLocale();
    if (!german.empty()) std::setlocale(LC_ALL, german.c_str());
    EventTextMap withRevenue;
    // Both maps hold the key that the value event would add itself, so the cases show whose entry
    // wins.
    withRevenue["revenue"] = "7";
    EventValueMap objects;
    objects["revenue"] = Boxed(2.5);
    objects["n"] = Boxed(3);
    // An empty list of expected lines means that nothing may reach the SDK.
    struct Case {
        const char* what;
        std::function<void()> send;
        Lines sent;
    };
    const Case cases[] = {
        {"an impression value without a map",
         [&] { adapter.CustomValueEvent("w_ad_imp", 0.5f, "", EventTextMap()); },
         {"SendEvent w_ad_imp {af_revenue=0.5}"}},
        {"another event's revenue key",
         [&] { adapter.CustomValueEvent("af_purchase", 0.5f, "", EventTextMap()); },
         {"SendEvent af_purchase {revenue=0.5}"}},
        {"the caller's revenue stays",
         [&] { adapter.CustomValueEvent("af_purchase", 0.5f, "box", withRevenue); },
         {"SendEvent af_purchase {revenue=7,description=box}"}},
        {"object map entries over the value",
         [&] { adapter.CustomValueEvent("af_purchase", 0.5f, "box", objects); },
         {"SendEvent af_purchase {revenue=2.5,description=box,n=3}"}},
        {"a labelled event",
         [&] { adapter.CustomEvent("af_app_opened", Boxed("x")); },
         {"SendEvent af_app_opened {description=x}"}},
        {"a literal of the list",
         [&] { adapter.CustomEvent("day1_retention", Boxed()); },
         {"SendEvent day1_retention {}"}},
        {"not on the list", [&] { adapter.CustomEvent("w_page_view", Boxed("home")); }, {}},
        {"a map event not on the list",
         [&] { adapter.CustomEventDic("w_page_view", EventTextMap()); },
         {}},
        {"a payment, without the list",
         [&] { adapter.Pay(1.99, 100); },
         {"SendEvent af_purchase {af_revenue=1.99,af_content_id=100,af_currency=USD}"}},
    };
    for (const Case& c : cases) {
        // Empties the journal so that each case sees only its own lines. The white list belongs to
        // the adapter and is not affected.
        AttributionSdk::Get().Reset();
        c.send();
        EXPECT_EQ(Sent(), c.sent) << c.what;
    }
    // The locale holds for the whole process, so it is put back before other tests run.
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(withRevenue.size(), 1u) << "the caller's map is not changed";
}

TEST_F(AppsflyerTest, TheHubsPlainEventSkipsTheAdapterAndItsAppsflyerFormReachesIt) {
    DataAnalysisMgr& hub = Hub();
    // The events below go through the hub and not through the fixture's adapter, so the entry is
    // enabled and the adapter type registered before InitSupplement.
    SDKConfig::S()->dataAnalysisConfig.appsflyerConfig.isEnable = true;
    SDKAdapterRegistry::Global().Add<AppsflyerDataAdapter>(std::string(kAppsflyer));
    hub.InitSupplement();
    AttributionSdk::Get().Reset();
    // This name is on the white list, so an empty journal shows that the hub did not forward the
    // event, not that the list dropped it.
    hub.CustomEvent("af_app_opened");
    EXPECT_EQ(Sent(), Lines{});
    hub.CustomEventWithAppsflyer("af_app_opened");
    EXPECT_EQ(Sent(), Lines{"SendEvent af_app_opened {}"});
}

// Tests the callback object with the SDK initialised directly, without the adapter's set-up. The
// clock is under the test's control, and the answers on the bus are collected as text.
class AppsFlyerInstanceTest : public Testing::SdkFixture {
  protected:
    AppsFlyerInstanceTest() {
        // The source reads s_Now at every call, so a test moves time forward by adding to it.
        TimeHelper::SetNowSource([] { return s_Now; });
        // Set before Instance() is first called, because the object records its creation time and
        // the return time is measured from there.
        s_Now = HubFixture::At(2024, 3, 1, 15);
        RegisterBoth();
        AttributionSdk::Get().Init("key", "com.tambro.game", &Instance());
        AttributionSdk::Get().RequestConversionData(AppsFlyerInstance::kObjectName);
        for (auto id : {SDKEventID::OnSDKConfSuccFetched, SDKEventID::OnSDKConfFetched})
            EventSystem::S().Register(id, m_Listener);
        // Discards what was recorded during set-up, so a test's own Take sees only later events.
        Take();
    }
    ~AppsFlyerInstanceTest() override {
        // The listener captures this fixture, so it must leave the bus before the fixture is gone.
        for (auto id : {SDKEventID::OnSDKConfSuccFetched, SDKEventID::OnSDKConfFetched})
            EventSystem::S().UnRegister(id, m_Listener);
        TimeHelper::SetNowSource(nullptr);
    }

    static AppsFlyerInstance& Instance() { return *AppsFlyerInstance::S(); }
    static void Deliver(const std::string& data) {
        // A failed ASSERT here ends only this helper; the calling test goes on.
        ASSERT_TRUE(AttributionSdk::Get().DeliverConversionData(data));
    }
    static std::string Stored() {
        return Hostrun::StoredSettings::GetString(AppsFlyerInstance::kAttributionKey);
    }
    // Plays a second start of the same install. The old object is destroyed so that Instance()
    // builds a new one with fresh members, and only stored state can carry over.
    void NewRun() {
        Restart();
        Hostrun::Scenit::DestroyImmediate(Instance().scenit());
        RegisterBoth();
        Instance();
        Take();
    }

    static inline int64_t s_Now = 0;
    Lines bus;

  private:
    OnEvent m_Listener{[this](int32_t key, std::span<const Boxed> args) {
        // Writes the event number and the first argument if there is one, such as "2000024 True"
        // or a bare "2000023".
        bus.push_back(std::to_string(key) + (args.empty() ? "" : " " + args[0].ToString()));
    }};
};

TEST_F(AppsFlyerInstanceTest, TheFirstStatusIsStoredForGoodAndALaterOtherOneIsReported) {
    // The spaces and the capital are deliberate: the stored value must come out trimmed and in
    // lower case.
    Deliver(R"({"af_status":" Non-organic ","is_first_launch":true})");
    EXPECT_EQ(Stored(), "non-organic");
    EXPECT_TRUE(AppsFlyerInstance::IsNonOrganicUser());
    EXPECT_EQ(Take("AppsFlyer"), Lines{"thinkingdata CustomEvent AppsFlyerAttribute|non-organic"})
        << "through the hub's plain event, which skips the attribution adapter";
    EXPECT_EQ(bus, (Lines{"2000023", "2000024 True"}));

    bus.clear();
    // Clears the log so that Errors() below covers the second delivery only.
    log.Clear();
    // A different status in a later delivery leaves the stored one alone. It is reported both as
    // an event and as an error line, yet the bus answer is still true.
    Deliver(R"({"af_status":"Organic"})");
    EXPECT_EQ(Stored(), "non-organic");
    EXPECT_EQ(Take("AppsFlyer"),
              Lines{"thinkingdata CustomEvent AppsFlyerTrackerExpection|organic"});
    EXPECT_EQ(Errors(),
              Lines{"AppsFlyerTrackerCallbacks SaveAttr:non-organic   CurrentAttr:organic"});
    EXPECT_EQ(bus, (Lines{"2000023", "2000024 True"}));
}

TEST_F(AppsFlyerInstanceTest, DataWithoutAStatusOrAFailureIsAnsweredFalseAndStoresNothing) {
    // Valid JSON without a status, text that is not JSON, and an empty string: each gives one
    // false answer and no 2000023.
    for (const std::string& data :
         {std::string(R"({"campaign":"x"})"), std::string("not json"), std::string()}) {
        bus.clear();
        Deliver(data);
        EXPECT_EQ(bus, Lines{"2000024 False"}) << data;
    }
    bus.clear();
    ASSERT_TRUE(AttributionSdk::Get().DeliverConversionFailure("timeout"));
    EXPECT_EQ(bus, Lines{"2000024 False"});
    // Read after all four deliveries, so it covers the three data texts and the failure together.
    EXPECT_EQ(Stored(), "");
    EXPECT_EQ(Take("AppsFlyer"), Lines{});
    EXPECT_EQ(AttributionSdk::Get().debugLog().back(),
              "didReceiveConversionDataWithError: timeout");
}

TEST_F(AppsFlyerInstanceTest, TheReturnTimeGoesOutOncePerInstallInWholeSeconds) {
    // Multiplying before dividing keeps the tenth in whole ticks. The expected text ends in 12, so
    // 12.7 is cut and not rounded to 13.
    s_Now += 127 * Hostrun::kTicksPerSecond / 10;  // 12.7 s after the object was made
    Deliver(R"({"af_status":"Non-organic"})");
    Deliver(R"({"af_status":"Non-organic"})");
    EXPECT_EQ(Take("c_appflyer_return_time"),
              (Lines{"thinkingdata CustomEvent c_appflyer_return_time|nonOrganic_12",
                     "appsflyer CustomEvent c_appflyer_return_time|nonOrganic_12"}));
    // After the restart the same status brings no second event, so the mark that it was sent must
    // outlast the run.
    NewRun();
    s_Now += 30 * Hostrun::kTicksPerSecond;
    Deliver(R"({"af_status":"Non-organic"})");
    EXPECT_EQ(Take("c_appflyer_return_time"), Lines{});
}

TEST_F(AppsFlyerInstanceTest, AGeneratedStoreLinkIsOpenedOnlyAsAWebAddressOrAStorePage) {
    struct Case {
        std::string link;
        bool opened;
    };
    // The scheme may be in capitals, and a store page may carry more parameters after the package
    // name. A package without a dot, an address without a host, a space, or another scheme is
    // refused.
    const Case cases[] = {
        {"https://example.com/invite?c=1", true},
        {"HTTP://example.com", true},
        {"market://details?id=com.tambro.game", true},
        {"market://details?id=com.tambro.game&referrer=x", true},
        {"market://details?id=tambro", false},
        {"market://details?id=../com.x", false},
        {"market://details?id=", false},
        {"market://search?q=x", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"https://", false},
        {"https://example.com/a b", false},
        {"", false},
    };
    for (const Case& c : cases) {
        Hostrun::UrlOpener::ClearRequested();
        log.Clear();
        // True here means only that the link was delivered, which holds for refused links too; the
        // opener's record shows the outcome.
        ASSERT_TRUE(AttributionSdk::Get().DeliverStoreLink(c.link));
        EXPECT_EQ(Hostrun::UrlOpener::requested(), c.opened ? Lines{c.link} : Lines{}) << c.link;
        const Lines texts = log.texts();
        const bool refused = std::any_of(texts.begin(), texts.end(), [](const std::string& t) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test.
            return t.rfind("Store link not opened", 0) == 0;
        });
        // Checks both directions: a refused link must be logged, and an opened one must not be.
        EXPECT_EQ(refused, !c.opened) << c.link;
    }
}

}  // namespace
}  // namespace Ostra
