/*
 * Checks what crosses to Java when the public API is called, using a scripted SDK and a journal of
 * the Java calls made. A test drives the static API classes, then reads the journal for method
 * names, arguments and call counts. The activity can be replaced midway to tell clients that fetch
 * it per call from the one that keeps it. Other tests send calls the opposite way, from Java into
 * a C++ filter, or make a Java method fail.
 */
#include "adclient/platforms/android/GlobalClients.h"

#include <gtest/gtest.h>

#include <functional>

#include "adclient/api/CorvaneAds.h"
#include "adclient/testing/AndroidSdk.h"

namespace CorvaneAdSdk::Platforms::Android {
namespace {

using Api::CorvaneAds;
using Testing::AdNetworkStandIn;
using Testing::AndroidSdkTest;
using Testing::JavaObject;
using Testing::JavaValue;
using Testing::JavaVm;

class AndroidGlobalTest : public AndroidSdkTest {};

// Each setting is one call on the SDK's default object.
TEST_F(AndroidGlobalTest, EverySettingIsOneCallOnTheSdksDefaultObject) {
    // One setting per row: a label for failure messages, the API call, and the journal text it
    // must produce. Strings appear quoted in that text, so SetTestServer("qa-7") gives
    // setTestServer("qa-7") with the quotes.
    struct Row {
        const char* what;
        std::function<void()> call;
        std::string expected;  // "" for no call at all
    } rows[] = {
        {"consent", [] { CorvaneAds::SetGdprConsent(true); }, "setGdprConsent(true)"},
        {"log", [] { CorvaneAds::SetLogEnable(false); }, "setLogEnable(false)"},
        {"test mode", [] { CorvaneAds::SetTestMode(true); }, "setTestMode(true)"},
        {"test server", [] { CorvaneAds::SetTestServer("qa-7"); }, "setTestServer(\"qa-7\")"},
        {"debug, every network", [] { CorvaneAds::SetNetworkDebugMode(true); },
         "setNetworkDebugMode(true)"},
        {"test, every network", [] { CorvaneAds::SetNetworkTestMode(false); },
         "setNetworkTestMode(false)"},
        {"download confirmation",
         [] { CorvaneAds::SetDownloadConfirmNetwork(Api::DownloadNetwork::WIFI); },
         "setDownloadConfirmNetwork(3)"},
        {"iOS only", [] { CorvaneAds::SetiOSAppPauseOnBackground(true); }, ""},
        {"no filter", [] { CorvaneAds::SetLineItemFilter(nullptr); }, ""},
    };
    CorvaneAds::GetUid();  // the client is made before the journal is read
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Emptied for each row, so the calls found below belong to that row alone.
        journal().Clear();
        row.call();
        std::vector<std::string> calls = CallsOn(sdk->corvaneAds());
        if (row.expected.empty()) {
            // Looks at the whole journal and not just the calls on the default object, so a stray
            // Java call made elsewhere fails the row too.
            EXPECT_TRUE(journal().Calls().empty());
        } else {
            // Comparing whole vectors also fails when the setting is sent twice.
            EXPECT_EQ(calls, std::vector<std::string>{row.expected});
        }
    }
}

TEST_F(AndroidGlobalTest, TheNetworkOverloadsPassTheSdksNetworkObject) {
    CorvaneAds::SetNetworkDebugMode(Api::Network::Pangle, true);
    CorvaneAds::SetNetworkTestMode(Api::Network::TradPlus, false);
    auto debug = journal().Calls("setNetworkDebugMode"),
         test = journal().Calls("setNetworkTestMode");
    ASSERT_EQ(debug.size(), 1u);
    ASSERT_EQ(test.size(), 1u);
    // The enum must arrive as an SDK network object, recognised by its id: Pangle is 39 and
    // TradPlus, below, is 56.
    EXPECT_EQ(AdNetworkStandIn::NetworkIdOf(debug[0].args[0].AsObject()), 39);
    EXPECT_EQ(debug[0].args[1], JavaValue(true));
    EXPECT_EQ(AdNetworkStandIn::NetworkIdOf(test[0].args[0].AsObject()), 56);
}

TEST_F(AndroidGlobalTest, InitReadsTheActivityAtEachCallTheConfigurationAtItsMaking) {
    sdk->SetAppId("app-1");
    sdk->SetAdUnitId("splash", "unit-s");
    sdk->SetChannel("gp");
    const JavaObject first = sdk->activity();
    // This call comes before the activity is replaced, so the configuration client already holds
    // the first activity when the later lookups run.
    EXPECT_EQ(Api::CorvaneConfigUtil::GetAppId(), "app-1");
    CorvaneAds::Init("app-1");
    const JavaObject second = sdk->ReplaceActivity();
    CorvaneAds::Init("app-1");
    EXPECT_EQ(Api::CorvaneConfigUtil::GetAdUnitId("splash"), "unit-s");
    EXPECT_EQ(Api::CorvaneConfigUtil::GetChannel(), "gp");
    EXPECT_EQ(Api::CorvaneConfigUtil::GetString("absent"), "");  // a null String

    auto inits = journal().Calls("init");
    ASSERT_EQ(inits.size(), 2u);
    EXPECT_EQ(inits[0].args, (std::vector<JavaValue>{first, JavaValue("app-1")}));
    EXPECT_EQ(inits[1].args, (std::vector<JavaValue>{second, JavaValue("app-1")}));
    // getAppId ran before the replacement and the other three after it, yet all four must carry
    // the first activity.
    for (const char* method : {"getAppId", "getAdUnitId", "getChannel", "getString"})
        EXPECT_EQ(journal().Calls(method).at(0).args.at(0), JavaValue(first)) << method;
    EXPECT_EQ(journal().Calls("getAdUnitId").at(0).args.at(1), JavaValue("splash"));
    EXPECT_EQ(journal().Calls("getDefault").size(), 1u);  // one global client
}

TEST_F(AndroidGlobalTest, SegmentsAndConfigurationsCrossAsSdkObjects) {
    auto segment = std::make_shared<Api::Segment>();
    CorvaneAds::SetSegment(segment);
    CorvaneAds::SetSegment(nullptr);
    CorvaneAds::SetGlobalNetworkConfigs(nullptr);
    auto segments = journal().Calls("setSegment");
    ASSERT_EQ(segments.size(), 2u);
    // A default segment and a null one stay distinguishable in Java: the first has an empty
    // channel, the second a null String.
    EXPECT_EQ(AdNetworkStandIn::SegmentChannelOf(segments[0].args[0].AsObject()), JavaValue(""));
    EXPECT_EQ(AdNetworkStandIn::SegmentChannelOf(segments[1].args[0].AsObject()),
              JavaValue::NullString());
    EXPECT_TRUE(AdNetworkStandIn::ConfigsOf(
                    journal().Calls("setGlobalNetworkConfigs").at(0).args[0].AsObject())
                    .empty());
}

TEST_F(AndroidGlobalTest, AFilterCrossesAsANewProxyEachTimeAndAnswersForTheSdk) {
    // Accepts AdMob items only and records each name it is asked about, which shows that the line
    // item's data reached C++ and not just that a call arrived.
    struct OnlyAdMob : Api::LineItemFilter {
        std::vector<std::string> asked;
        bool Accept(std::shared_ptr<Api::LineItem> lineItem) override {
            asked.push_back(lineItem->GetName());
            return lineItem->GetNetwork() == Api::Network::AdMob;
        }
    };
    auto filter = std::make_shared<OnlyAdMob>();
    CorvaneAds::SetLineItemFilter(filter);
    CorvaneAds::SetLineItemFilter(filter);
    auto calls = journal().Calls("setLineItemFilter");
    ASSERT_EQ(calls.size(), 2u);
    JavaObject proxy = calls[0].args[0].AsObject();
    // The same C++ filter was set twice, so differing objects prove that proxies aren't reused.
    EXPECT_NE(proxy, calls[1].args[0].AsObject());
    // The SDK asks on a thread of its own.
    bool admob = false, other = true;
    // Both results start as the opposite of what is expected, so an answer that never came would
    // fail. Joining before the checks lets them read the results and the asked list without a
    // lock. Network 2 is accepted as AdMob, while 39 is refused.
    std::thread([&] {
        admob = proxy.Call<bool>("accept", LineItem("a", 4, 2));
        other = proxy.Call<bool>("accept", LineItem("b", 4, 39));
    }).join();
    EXPECT_TRUE(admob);
    EXPECT_FALSE(other);
    EXPECT_EQ(filter->asked, (std::vector<std::string>{"a", "b"}));
}

TEST_F(AndroidGlobalTest, TheScreenIsAskedWithTheCurrentActivity) {
    sdk->SetPortrait(true);
    EXPECT_TRUE(Api::ScreenUtil::IsPortrait());
    EXPECT_FALSE(Api::ScreenUtil::IsTablet());
    const JavaObject next = sdk->ReplaceActivity();
    Api::ScreenUtil::IsPortrait();
    auto asked = journal().Calls("isScreenPortrait");
    ASSERT_EQ(asked.size(), 2u);
    // The second query must carry the replacement activity, which a client holding its first one
    // would not pass.
    EXPECT_EQ(asked[1].args, std::vector<JavaValue>{next});
}

TEST_F(AndroidGlobalTest, AJavaFailureReachesTheCaller) {
    JavaVm::Scripted(sdk->corvaneAds())
        ->Fail("getUid", "java.lang.IllegalStateException", "not initialised");
    EXPECT_THROW(CorvaneAds::GetUid(), Hostrun::JavaException);
    JavaVm::Scripted(sdk->corvaneAds())->Answer("getUid", "uid-1");
    // The same client answers normally after the exception, so one failed call doesn't spoil it.
    EXPECT_EQ(CorvaneAds::GetUid(), "uid-1");
}

}  // namespace
}  // namespace CorvaneAdSdk::Platforms::Android
