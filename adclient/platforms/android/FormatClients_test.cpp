#include "adclient/platforms/android/FormatClients.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "adclient/formats/FormatAds.h"
#include "adclient/platforms/android/AndroidUtils.h"
#include "adclient/testing/AndroidSdk.h"

namespace CorvaneAdSdk::Platforms::Android {
namespace {

using namespace Api;
using Testing::AdNetworkStandIn;
using Testing::AndroidSdkTest;
using Testing::JavaObject;
using Testing::JavaValue;
using Testing::JavaVm;

class AndroidFormatTest : public AndroidSdkTest {
  protected:
    // The one SDK ad object of the class made for the unit.
    JavaObject AdOf(std::string_view className, std::string_view adUnitId = "unit") {
        // Objects are told apart by class and unit id, so "unit" can serve for several formats in
        // one test. Two objects of one format and unit have to be fetched through sdk->Ads
        // instead.
        return sdk->Ad(className, adUnitId);
    }
};

TEST_F(AndroidFormatTest, EachFormatMakesItsSdkObjectWithTheActivityUnitAndListener) {
    struct Row {
        // The formats have no common type used here, so the factories return shared_ptr<void>,
        // which still destroys the object by its real type.
        std::function<std::shared_ptr<void>()> make;
        std::string_view className, listener;
    } rows[] = {
        {[] { return std::make_shared<BannerAd>("unit"); }, AdNetworkStandIn::kBannerAd,
         Utils::AdListenerClassName},
        {[] { return std::make_shared<InterstitialAd>("unit"); }, AdNetworkStandIn::kInterstitialAd,
         Utils::InterstitialAdListenerClassName},
        {[] { return std::make_shared<RewardedVideoAd>("unit"); },
         AdNetworkStandIn::kRewardedVideoAd, Utils::RewardedVideoAdListenerClassName},
        {[] { return std::make_shared<MixFullScreenAd>("unit"); },
         AdNetworkStandIn::kMixFullScreenAd, Utils::RewardedVideoAdListenerClassName},
        {[] { return std::make_shared<VurErirAd>("unit"); }, AdNetworkStandIn::kVurErirAd,
         Utils::AdListenerClassName},
        {[] { return std::make_shared<SplashAd>("unit"); }, AdNetworkStandIn::kSplashAd,
         Utils::SplashAdListenerClassName},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.className);
        // Kept until the end of the pass so that the client and its listener are alive while they
        // are inspected.
        auto object = row.make();
        JavaObject ad = AdOf(row.className);
        ASSERT_TRUE(ad);
        JavaObject listener = AdNetworkStandIn::ListenerOf(ad);
        // Banner and VurErirAd expect the same listener interface, and so do rewarded video and
        // mixed full-screen; the other two have one each.
        EXPECT_EQ(listener.get()->className(), row.listener);
        // Compares the complete list, so an extra call during construction or a swapped order
        // fails too.
        EXPECT_EQ(CallsOn(ad),
                  (std::vector<std::string>{"setAdUnitId(\"unit\")",
                                            "setHostrunADListener(" + listener.ToString() + ")"}));
        EXPECT_EQ(JavaVm::Scripted(ad)->Field("activity"), JavaValue(sdk->activity()));
    }
}

// Every operation is one call on the SDK object, with its Java name and
// arguments; the full-screen formats show with the activity they were made
// with.
TEST_F(AndroidFormatTest, OperationsAreOneJavaCallEach) {
    // The first activity's text is taken before it is replaced, as the expected show calls must
    // name this one and not its successor.
    const std::string made = sdk->activity().ToString();
    BannerAd banner("unit");
    InterstitialAd interstitial("unit");
    RewardedVideoAd rewarded("unit");
    MixFullScreenAd mixFull("unit");
    VurErirAd vurErir("unit");
    SplashAd splash("unit");
    // Has to come after the six constructors and before the first call: only then would a client
    // that looks up the current activity at show time give a different text.
    sdk->ReplaceActivity();  // later activities change nothing
    struct Row {
        const char* what;
        std::string_view className;
        std::function<void()> call;
        std::vector<std::string> calls;
    } rows[] = {
        {"banner preset",
         AdNetworkStandIn::kBannerAd,
         [&] { banner.SetPosition(BannerAdPosition::Custom); },
         {"setPositionHostrun(-1)"}},
        {"banner at",
         AdNetworkStandIn::kBannerAd,
         [&] { banner.SetPosition(10, 20); },
         {"setPositionHostrun(10, 20)"}},
        {"banner load, show, hide",
         AdNetworkStandIn::kBannerAd,
         [&] {
             banner.LoadAd();
             banner.Show();
             banner.Hide();
         },
         {"loadAdHostrun()", "showHostrun()", "hideHostrun()"}},
        {"muted", AdNetworkStandIn::kBannerAd, [&] { banner.SetMuted(true); }, {"setMuted(true)"}},
        {"interstitial",
         AdNetworkStandIn::kInterstitialAd,
         [&] {
             interstitial.LoadAd();
             interstitial.Show();
             interstitial.Show("scene-1");
         },
         {"loadAd()", "show(" + made + ")", "show(" + made + ", \"scene-1\")"}},
        {"rewarded",
         AdNetworkStandIn::kRewardedVideoAd,
         [&] {
             rewarded.LoadAd();
             rewarded.Show("s");
             rewarded.GetRewardItem();
         },
         {"loadAd()", "show(" + made + ", \"s\")", "getRewardItem()"}},
        {"mixed full screen",
         AdNetworkStandIn::kMixFullScreenAd,
         [&] {
             mixFull.SetBackPressEnable(false);
             mixFull.LoadAd();
             mixFull.Show();
         },
         {"setBackPressEnable(false)", "loadAdHostrun()", "show(" + made + ")"}},
        {"mix view",
         AdNetworkStandIn::kVurErirAd,
         [&] {
             // BottomRight is expected as 5, and the negative offset must arrive with its sign.
             vurErir.SetPositionRelative(AdPosition::BottomRight, 4, -8);
             vurErir.SetWidth(320);
             vurErir.SetHeight(50);
             // The dp setters take floats and show an F in the journal, which sets them apart from
             // the whole pixel values of the two calls before.
             vurErir.SetAndroidWidth(160.5f);
             vurErir.SetAndroidHeight(25.f);
             vurErir.Show("scene-2");
             vurErir.Hide();
         },
         {"setPositionHostrunRelative(5, 4, -8)", "setHostrunWidth(320)", "setHostrunHeight(50)",
          "setHostrunWidthDp(160.5F)", "setHostrunHeightDp(25F)", "showHostrun(\"scene-2\")",
          "hideHostrun()"}},
        {"splash",
         AdNetworkStandIn::kSplashAd,
         [&] {
             splash.SetBottomView("logo");
             splash.SetBottomText("Title", "Desc");
             splash.LoadAd();
             splash.Show(SplashOrientation::Portrait);
             splash.Show("scene-3", SplashOrientation::Landscape);
         },
         {"setHostrunBottomView(\"logo\")", "setBottomText(\"Title\", \"Desc\")", "loadAdOnly()",
          "showHostrun(1)", "showHostrun(\"scene-3\", 2)"}},
        {"no filter, no layout",
         AdNetworkStandIn::kVurErirAd,
         [&] {
             vurErir.SetLineItemFilter(nullptr);
             vurErir.SetNativeAdLayout(nullptr);
             mixFull.SetNativeAdLayout(nullptr);
             splash.SetLineItemFilter(nullptr);
         },
         {}},
        {"destroyed, still the same object",
         AdNetworkStandIn::kRewardedVideoAd,
         [&] {
             // The call after Destroy must still reach Java: the client does not drop its object
             // or turn later calls away.
             rewarded.Destroy();
             rewarded.IsReady();
         },
         {"destroy()", "isReady()"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row starts from an empty journal, so the set-up calls and the earlier rows do not
        // count.
        journal().Clear();
        row.call();
        EXPECT_EQ(CallsOn(AdOf(row.className)), row.calls);
        // The row without calls works on three different objects, while CallsOn looks at one of
        // them. An empty journal as a whole is what shows that none of the three was called.
        if (row.calls.empty()) {
            EXPECT_TRUE(journal().Calls().empty());
        }
    }
}

TEST_F(AndroidFormatTest, SizesAndLayoutsCrossAsTheSdksObjects) {
    BannerAd banner("unit");
    MixFullScreenAd mixFull("unit");
    VurErirAd vurErir("unit");
    // Returns the first argument of the latest call of that method. It needs at least one such
    // call to have been made, as it takes the last entry without asking whether there is one.
    auto argOf = [&](std::string_view method) {
        return journal().Calls(method).back().args.at(0).AsObject();
    };
    banner.SetAdSize(BannerAdSize::BANNER_468_60);
    // Sizes cross as Java objects, so the code is read back out of the object: 34 for
    // BANNER_468_60, and -1 for SMART_BANNER below.
    EXPECT_EQ(AdNetworkStandIn::BannerSizeCodeOf(argOf("setAdSize")), 34);
    mixFull.SetBannerAdSize(BannerAdSize::SMART_BANNER);
    EXPECT_EQ(AdNetworkStandIn::BannerSizeCodeOf(argOf("setBannerAdSize")), -1);
    vurErir.SetExpressAdSize(300.f, 250.5f);
    EXPECT_EQ(AdNetworkStandIn::AdSizeOf(argOf("setExpressAdSize")), std::make_pair(300.f, 250.5f));
    auto layout = std::make_shared<NativeAdLayout>("native_big");
    vurErir.SetNativeAdLayout(layout);
    EXPECT_EQ(AdNetworkStandIn::LayoutNameOf(argOf("setHostrunNativeAdLayout")), "native_big");
    // The layout was made from a name alone, so the Java object must carry no area.
    EXPECT_FALSE(AdNetworkStandIn::AreaOf(argOf("setHostrunNativeAdLayout")));
}

TEST_F(AndroidFormatTest, ListenerCallsReachTheFormatObjectsSubscribersWithTheObjectAsSender) {
    RewardedVideoAd rewarded("unit");
    // Stays null until the load event arrives; it is compared by address, so the sender must be
    // the format object itself and not the client behind it.
    const EventSource* sender = nullptr;
    std::vector<std::string> seen;
    rewarded.OnAdLoaded.Add([&](const EventSource& s, const std::shared_ptr<AdEventArgs>& a) {
        sender = &s;
        seen.push_back("loaded " + a->lineItem->GetName());
    });
    rewarded.OnRewarded.Add([&](const EventSource&, const std::shared_ptr<RewardedEventArgs>& a) {
        seen.push_back("rewarded " + a->lineItem->GetName() + " " + a->rewardItem->GetRewardType() +
                       " " + std::to_string(a->rewardItem->GetAmount()));
    });
    rewarded.OnAdFailedToLoad.Add(
        [&](const EventSource&, const std::shared_ptr<AdFailedToLoadEventArgs>& a) {
            seen.push_back("failed " + std::to_string(a->adError->GetCode()) + " " +
                           a->adError->GetMessage());
        });
    // The proxy that the client registered in its constructor; calling it is how the test plays
    // the SDK.
    JavaObject listener = AdNetworkStandIn::ListenerOf(AdOf(AdNetworkStandIn::kRewardedVideoAd));
    JavaObject reward = JavaVm::Get().MakeObject(
        "demo.Reward", {{"getType", "coin"}, {"getAmount", JavaValue(int32_t{3})}});
    JavaObject error = JavaVm::Get().MakeObject(
        "demo.AdError", {{"getCode", JavaValue(int32_t{3})}, {"getMessage", "no fill"}});
    std::thread::id raisedOn;
    rewarded.OnAdClosed.Add([&](const EventSource&, const std::shared_ptr<AdEventArgs>&) {
        raisedOn = std::this_thread::get_id();
    });
    // All callbacks come from a second thread, to show that events are raised right there and not
    // handed to the thread that subscribed.
    std::thread sdkThread([&] {
        listener.Call("onAdLoaded", LineItem("li-1"));
        listener.Call("onRewarded", LineItem("li-1"), reward);
        listener.Call("onAdFailedToLoad", error);
        // No handler was added for this event; the call must pass quietly and leave nothing in the
        // list.
        listener.Call("onVideoStarted", LineItem("nobody listens"));
        listener.Call("onAdClosed", JavaObject());  // absent line item: still raised
    });
    // Read before the join, because a joined std::thread no longer has an id.
    const std::thread::id sdkId = sdkThread.get_id();
    // After the join the handlers are done and their writes are visible here, so the plain
    // variables need no lock.
    sdkThread.join();
    EXPECT_EQ(sender, &rewarded);
    EXPECT_EQ(seen, (std::vector<std::string>{"loaded li-1", "rewarded li-1 coin 3",
                                              "failed 3 no fill"}));
    // Also proves that the close event was raised without a line item, as raisedOn is set in no
    // other place.
    EXPECT_EQ(raisedOn, sdkId);
}

// A callback outside the format's listener interface must fail with a JavaException and not be
// swallowed. The banner, for instance, answers onAdClicked but neither onAdSkipped nor
// onVideoStarted.
TEST_F(AndroidFormatTest, EachListenerAnswersOnlyTheCallbacksOfItsFormat) {
    BannerAd banner("unit");
    InterstitialAd interstitial("unit");
    SplashAd splash("unit");
    RewardedVideoAd rewarded("unit");
    struct Row {
        std::string_view className;
        const char* callback;
        bool answered;
    } rows[] = {
        {AdNetworkStandIn::kSplashAd, "onAdSkipped", true},
        {AdNetworkStandIn::kBannerAd, "onAdSkipped", false},
        {AdNetworkStandIn::kBannerAd, "onVideoStarted", false},
        {AdNetworkStandIn::kSplashAd, "onVideoStarted", false},
        {AdNetworkStandIn::kInterstitialAd, "onVideoCompleted", true},
        {AdNetworkStandIn::kInterstitialAd, "onRewardFailed", false},
        {AdNetworkStandIn::kRewardedVideoAd, "onRewardFailed", true},
        {AdNetworkStandIn::kBannerAd, "onAdClicked", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.className) + " " + row.callback);
        JavaObject listener = AdNetworkStandIn::ListenerOf(AdOf(row.className));
        if (row.answered)
            EXPECT_NO_THROW(listener.Call(row.callback, LineItem("li")));
        else
            EXPECT_THROW(listener.Call(row.callback, LineItem("li")), Hostrun::JavaException);
    }
    // The rows show just that a callback is accepted; this part shows that the skip also reaches a
    // subscriber.
    int skipped = 0;
    splash.OnAdSkipped.Add(
        [&](const EventSource&, const std::shared_ptr<AdEventArgs>&) { ++skipped; });
    AdNetworkStandIn::ListenerOf(AdOf(AdNetworkStandIn::kSplashAd))
        .Call("onAdSkipped", LineItem("li"));
    EXPECT_EQ(skipped, 1);
}

TEST_F(AndroidFormatTest, TwoObjectsOfOneUnitHaveTheirOwnSdkObjectsAndEvents) {
    RewardedVideoAd first("same"), second("same");
    const auto ads = sdk->Ads(AdNetworkStandIn::kRewardedVideoAd);
    ASSERT_EQ(ads.size(), 2u);
    int firstLoads = 0, secondLoads = 0;
    first.OnAdLoaded.Add(
        [&](const EventSource&, const std::shared_ptr<AdEventArgs>&) { ++firstLoads; });
    second.OnAdLoaded.Add(
        [&](const EventSource&, const std::shared_ptr<AdEventArgs>&) { ++secondLoads; });
    // The SDK objects are listed in the order they were made, so the first entry belongs to the
    // first format object. Only that object's counter may move, although both share the unit id.
    AdNetworkStandIn::ListenerOf(ads[0]).Call("onAdLoaded", LineItem("li"));
    EXPECT_EQ(firstLoads, 1);
    EXPECT_EQ(secondLoads, 0);
}

TEST_F(AndroidFormatTest, ReadyLineItemsAndRewardsAreViewsOverWhatTheSdkReturns) {
    RewardedVideoAd rewarded("unit");
    JavaObject ad = AdOf(AdNetworkStandIn::kRewardedVideoAd);
    JavaVm::Scripted(ad)->Answer("isReady", true);
    JavaVm::Scripted(ad)->Answer("getReadyLineItem", LineItem("ready"));
    // A null reward must still give a view that can be read, with amount 0.
    JavaVm::Scripted(ad)->Answer("getRewardItem", JavaValue::Null());
    EXPECT_TRUE(rewarded.IsReady());
    EXPECT_EQ(rewarded.GetReadyLineItem()->GetName(), "ready");
    EXPECT_EQ(rewarded.GetRewardItem()->GetAmount(), 0);
    // An exception raised in Java comes out of the operation to the caller; the client neither
    // handles it nor turns it into a failure event.
    JavaVm::Scripted(ad)->Fail("loadAd", "java.lang.IllegalStateException", "no activity");
    EXPECT_THROW(rewarded.LoadAd(), Hostrun::JavaException);
}

// The SDK raising on its thread while the main thread subscribes.
class AndroidFormatThreadedTest : public AndroidSdkTest {};

// One thread raises an event without pause while this one adds 300 handlers to the same event. The
// test then raises once more in quiet and expects each handler to run exactly once.
TEST_F(AndroidFormatThreadedTest, SubscribingWhileTheSdkRaisesLosesNoHandler) {
    InterstitialAd ad("unit");
    JavaObject listener =
        AdNetworkStandIn::ListenerOf(sdk->Ad(AdNetworkStandIn::kInterstitialAd, "unit"));
    JavaObject item = LineItem("li");
    // Atomic because one thread writes it while the other reads it, and the handlers' counter for
    // the same reason.
    std::atomic<bool> stop{false};
    std::atomic<int> calls{0};
    std::thread raiser([&] {
        while (!stop) listener.Call("onAdShown", item);
    });
    constexpr int kHandlers = 300;
    for (int i = 0; i < kHandlers; ++i)
        ad.OnAdShown.Add([&](const EventSource&, const std::shared_ptr<AdEventArgs>&) { ++calls; });
    stop = true;
    // The raiser uses the listener, the item and the flag by reference, so it must end before they
    // go out of scope; joining also ensures that the reset below is not overtaken by a late event.
    raiser.join();
    // How many handlers ran during the race depends on timing, so that count is thrown away. The
    // single call that follows has a fixed result, 300 if no subscription was lost.
    calls = 0;
    listener.Call("onAdShown", item);
    EXPECT_EQ(calls.load(), kHandlers);
}

}  // namespace
}  // namespace CorvaneAdSdk::Platforms::Android
