#include "adclient/tracker/CorvaneTracker.h"

#include <gtest/gtest.h>

#include "adclient/platforms/android/TrackerClient.h"
#include "adclient/testing/AndroidSdk.h"

namespace CorvaneAdSdk::Api {
namespace {

using Testing::AdNetworkStandIn;
using Testing::AndroidSdkTest;
using Testing::JavaObject;
using Testing::JavaValue;
using Testing::JavaVm;

class TrackerTest : public AndroidSdkTest {
  protected:
    // The class name is arbitrary, since the object is nothing but its scripted getters. The
    // content info is null to keep these tests on the line item.
    JavaObject TrackerInfo(JavaObject lineItem) {
        return JavaVm::Get().MakeObject(
            "demo.TrackerInfo",
            {{"getLineItem", lineItem}, {"getAdContentInfo", JavaValue::Null()}});
    }
    // Gives the ad unit an id that the handlers can read back, which shows that the info object
    // reached the right event.
    JavaObject UnitInfo(const char* id) {
        JavaObject unit = JavaVm::Get().MakeObject(
            "demo.AdUnit", {{"getId", JavaValue(id)},
                            {"getName", "n"},
                            {"getAdType", Numbered(kAdType, "getType", 2)}});
        return JavaVm::Get().MakeObject(
            "demo.AdUnitInfo", {{"getAdUnit", unit}, {"getAdContentInfo", JavaValue::Null()}});
    }
};

TEST_F(TrackerTest, OneTrackerRegisteredOnceWithTheSdk) {
    CorvaneTracker& tracker = CorvaneTracker::Instance();
    EXPECT_EQ(&tracker, &CorvaneTracker::Instance());
    // Instance has been called twice by now, so a second tracker would show up as a second
    // listener.
    ASSERT_EQ(sdk->trackerListeners().size(), 1u);
    EXPECT_EQ(sdk->trackerListeners()[0].get()->className(),
              "com.corvane.ads.core.api.tracker.TrackerListener");
    EXPECT_EQ(journal().Calls("registerListener").size(), 1u);
}

// Each SDK callback raises its own tracker event; the skips are not passed
// on.
TEST_F(TrackerTest, EveryCallbackButTheSkipsReachesTheTrackerEventOfItsName) {
    CorvaneTracker& tracker = CorvaneTracker::Instance();
    // Filled by the handlers in the order they run and compared as a whole at the end.
    std::vector<std::string> raised;
    using ItemEvent = Event<TrackerEventArgs> TrackerEvents::*;
    using UnitEvent = Event<TrackerAdUnitEventArgs> TrackerEvents::*;
    // Pairs a Java method name with the event it should raise. The skips are included on purpose:
    // they get a handler and a call, and the test then expects silence.
    const std::pair<const char*, ItemEvent> items[] = {
        {"onAdRequest", &TrackerEvents::OnAdRequest},
        {"onAdLoaded", &TrackerEvents::OnAdLoaded},
        {"onAdFailedToLoad", &TrackerEvents::OnAdFailedToLoad},
        {"onAdShown", &TrackerEvents::OnAdShown},
        {"onAdCallShow", &TrackerEvents::OnAdCallShow},
        {"onAdClicked", &TrackerEvents::OnAdClicked},
        {"onAdSkipped", &TrackerEvents::OnAdSkipped},
        {"onAdClosed", &TrackerEvents::OnAdClosed},
        {"onVideoStarted", &TrackerEvents::OnVideoStarted},
        {"onVideoCompleted", &TrackerEvents::OnVideoCompleted},
        {"onRewarded", &TrackerEvents::OnRewarded},
        {"onRewardFailed", &TrackerEvents::OnRewardFailed},
    };
    const std::pair<const char*, UnitEvent> units[] = {
        {"onAdUnitRequest", &TrackerEvents::OnAdUnitRequest},
        {"onAdUnitLoaded", &TrackerEvents::OnAdUnitLoaded},
        {"onAdUnitFailedToLoad", &TrackerEvents::OnAdUnitFailedToLoad},
        {"onAdUnitShown", &TrackerEvents::OnAdUnitShown},
        {"onAdUnitCallShow", &TrackerEvents::OnAdUnitCallShow},
        {"onAdUnitClicked", &TrackerEvents::OnAdUnitClicked},
        {"onAdUnitSkipped", &TrackerEvents::OnAdUnitSkipped},
        {"onAdUnitClosed", &TrackerEvents::OnAdUnitClosed},
        {"onAdUnitVideoStarted", &TrackerEvents::OnAdUnitVideoStarted},
        {"onAdUnitVideoCompleted", &TrackerEvents::OnAdUnitVideoCompleted},
        {"onAdUnitRewarded", &TrackerEvents::OnAdUnitRewarded},
        {"onAdUnitRewardFailed", &TrackerEvents::OnAdUnitRewardFailed},
    };
    // Every handler is added before any callback is made, so a callback wired to the wrong event
    // leaves the wrong name in raised. The name is copied into the handler because the handler
    // outlives the loop step.
    for (const auto& [callback, event] : items)
        (tracker.*event)
            .Add([&, name = std::string(callback)](const EventSource& sender,
                                                   const std::shared_ptr<TrackerEventArgs>& a) {
                EXPECT_EQ(&sender, &tracker);
                raised.push_back(name + " " + a->trackerInfo->GetLineItem()->GetName());
            });
    for (const auto& [callback, event] : units)
        (tracker.*event)
            .Add([&, name = std::string(callback)](
                     const EventSource&, const std::shared_ptr<TrackerAdUnitEventArgs>& a) {
                raised.push_back(name + " " + a->trackerAdUnitInfo->GetAdUnitId());
            });
    JavaObject listener = sdk->trackerListeners().at(0);
    std::vector<std::string> expected;
    for (const auto& [callback, event] : items) {
        listener.Call(callback, TrackerInfo(LineItem("li")));
        // Of the 12 item callbacks 11 are expected, and likewise 11 of the 12 unit ones below, so
        // raised must hold 22 entries.
        if (std::string_view(callback) != "onAdSkipped")
            expected.push_back(std::string(callback) + " li");
    }
    for (const auto& [callback, event] : units) {
        listener.Call(callback, UnitInfo("u-7"));
        if (std::string_view(callback) != "onAdUnitSkipped")
            expected.push_back(std::string(callback) + " u-7");
    }
    // Comparing the whole list also catches an event raised twice or a skip that got through. It
    // relies on the handlers having run by the time Call returns.
    EXPECT_EQ(raised, expected);
}

TEST_F(TrackerTest, TheClientRaisesTheSkipsAndCallShowApart) {
    // Built directly, without the tracker, because the tracker does not relay the client's skip
    // events.
    Platforms::Android::CorvaneTrackerClient client;
    std::vector<std::string> raised;
    auto note = [&](const char* name) {
        // Captures the name by value, as the parameter is gone once note returns; raised lives
        // until the end of the test.
        return [&raised, name](const EventSource&, const std::shared_ptr<TrackerEventArgs>&) {
            raised.push_back(name);
        };
    };
    client.OnAdSkipped.Add(note("skipped"));
    client.OnAdCallShow.Add(note("call show"));
    // Nothing calls onAdShown, so this handler must stay silent. It would add "shown" if
    // onAdCallShow raised the wrong event.
    client.OnAdShown.Add(note("shown"));
    client.OnAdUnitSkipped.Add(
        [&](const EventSource&, const std::shared_ptr<TrackerAdUnitEventArgs>&) {
            raised.push_back("unit skipped");
        });
    JavaObject listener = sdk->trackerListeners().back();
    listener.Call("onAdSkipped", TrackerInfo(LineItem("li")));
    listener.Call("onAdCallShow", TrackerInfo(LineItem("li")));
    listener.Call("onAdUnitSkipped", JavaObject());  // absent info: raised all the same
    EXPECT_EQ(raised, (std::vector<std::string>{"skipped", "call show", "unit skipped"}));
}

TEST_F(TrackerTest, InfosDeriveFromTheLineItemAndDescribeThemselves) {
    JavaObject unit = JavaVm::Get().MakeObject(
        "demo.AdUnit", {{"getId", "u-1"},
                        {"getName", "reward"},
                        {"getBannerAdSize", JavaValue::Null()},
                        {"getBannerRefreshInterval", JavaValue(int32_t{0})}});
    // Type 4 and network 47 are read back below as enumeration values. The unit above has no type
    // of its own, so the type has to come from the line item.
    JavaObject item = LineItem("max", 4, 47);
    // Replaces three defaults of LineItem: the null ad unit, the 0 eCPM and the empty network id.
    // 2.5 is exact in binary, so it can be compared with EXPECT_EQ.
    Answer(item,
           {{"getAdUnit", unit}, {"getEcpm", JavaValue(2.5f)}, {"getNetworkAdUnitId", "net-9"}});
    CorvaneTracker& tracker = CorvaneTracker::Instance();
    std::shared_ptr<TrackerEventArgs> closed;
    // Keeps the shared pointer, so the arguments can be examined after the callback has returned.
    tracker.OnAdClosed.Add(
        [&](const EventSource&, const std::shared_ptr<TrackerEventArgs>& a) { closed = a; });
    sdk->trackerListeners().at(0).Call("onAdClosed", TrackerInfo(item));
    // Stops the test here if no event came, before the null pointer is dereferenced.
    ASSERT_TRUE(closed);
    const auto& info = *closed->trackerInfo;
    EXPECT_EQ(info.GetAdUnitId(), "u-1");
    EXPECT_EQ(info.GetAdUnitName(), "reward");
    EXPECT_EQ(info.GetAdType(), AdType::RewardedVideo);
    EXPECT_EQ(info.GetNetworkId(), Network::AppLovin_Max);
    EXPECT_EQ(info.GeteCPM(), 2.5f);
    EXPECT_EQ(info.GetNetworkAdUnitId(), "net-9");
    const std::string text = info.ToString();
    // rfind with position 0 matches only at the start, so this checks the prefix and leaves the
    // rest of the text open. The priority of 0 is LineItem's default.
    EXPECT_EQ(
        text.rfind(
            "LineItem is [Name is: max, Network is: AppLovin_Max, Priority is: 0, eCPM is: 2.5, ",
            0),
        0u)
        << text;
}

// A bridge that hands over no ad unit (the Android one never does).
struct NoUnit : Common::ITrackerAdUnitInfoClient {
    std::shared_ptr<AdUnit> GetAdUnit() override { return nullptr; }
    std::shared_ptr<AdContentInfo> GetAdContentInfo() override { return nullptr; }
};

// With no unit to ask, the getters must fall back to an empty id and the Unknown type instead of
// dereferencing null.
TEST(TrackerAdUnitInfoTest, NoAdUnitDescribesAsNull) {
    TrackerAdUnitInfo info(std::make_shared<NoUnit>());
    EXPECT_EQ(info.ToString(), "AdUnit is null");
    EXPECT_EQ(info.GetAdUnitId(), "");
    EXPECT_EQ(info.GetAdType(), AdType::Unknown);
}

}  // namespace
}  // namespace CorvaneAdSdk::Api
