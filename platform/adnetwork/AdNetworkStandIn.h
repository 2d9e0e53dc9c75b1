#pragma once
// The publisher's ad network SDK as its Java side answers the ad network
// client, in the stand-in Java of java/JavaVm.h: the SDK's global object and
// game configuration, the screen utility, the global tracker, the six ad
// classes with their listeners, and the small model classes (banner and
// express sizes, networks, segments, network configurations, native
// layouts). Every method has the signature the client calls; what it does
// is only to record (the journal) and to answer what a test scripted.
//
// Tests raise the SDK's listener calls themselves, on the thread of their
// choice, through the listener an ad object or the tracker was given:
//
//   auto& sdk = AdNetworkStandIn::Install();
//   ... the client makes a RewardedVideoAd for "unit-1" ...
//   JavaObject ad = sdk.Ad(AdNetworkStandIn::kRewardedVideoAd, "unit-1");
//   std::thread([&] { sdk.ListenerOf(ad).Call("onAdLoaded", lineItem); }).join();
//
// Data objects the SDK hands over (line items, ad units, errors) are scripted
// objects made with JavaVm::MakeObject. Safe from any thread.
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/java/JavaVm.h"

namespace Hostrun {

class AdNetworkStandIn {
  public:
    static constexpr std::string_view kCorvaneAds = "com.corvane.ads.core.api.CorvaneAds";
    static constexpr std::string_view kGameConfigUtil = "com.corvane.ads.core.api.GameConfigUtil";
    static constexpr std::string_view kScreenUtil = "com.corvane.ads.core.api.utils.ScreenUtil";
    static constexpr std::string_view kTracker =
        "com.corvane.ads.core.api.tracker.CorvaneAdsTracker";
    static constexpr std::string_view kBannerAd = "com.corvane.ads.core.api.ad.BannerAdView";
    static constexpr std::string_view kInterstitialAd =
        "com.corvane.ads.core.api.ad.InterstitialAd";
    static constexpr std::string_view kRewardedVideoAd =
        "com.corvane.ads.core.api.ad.RewardedVideoAd";
    static constexpr std::string_view kVurErirAd = "com.corvane.ads.core.api.ad.VurErirAd";
    static constexpr std::string_view kMixFullScreenAd =
        "com.corvane.ads.core.api.ad.mixfull.MixFullScreenAd";
    static constexpr std::string_view kSplashAd = "com.corvane.ads.core.api.ad.SplashAd";
    static constexpr std::string_view kBannerAdSize = "com.corvane.ads.core.api.model.BannerAdSize";
    static constexpr std::string_view kAdSize = "com.corvane.ads.core.api.ad.config.AdSize";
    static constexpr std::string_view kNetwork = "com.corvane.ads.core.api.model.Network";
    static constexpr std::string_view kSegment = "com.corvane.ads.core.api.segment.Segment";
    static constexpr std::string_view kNetworkConfigs =
        "com.corvane.ads.core.api.ad.networkconfig.NetworkConfigs";
    static constexpr std::string_view kNativeAdLayout =
        "com.corvane.ads.core.api.ad.nativead.layout.HostrunNativeAdLayout";
    static constexpr std::string_view kInteractiveArea =
        "com.corvane.ads.core.api.ad.nativead.layout.InteractiveArea";

    // Resets the JavaVm, then defines the engine's player class with a new
    // activity and every class of the SDK, with an empty journal. The
    // stand-in from before is gone.
    static AdNetworkStandIn& Install();

    // The player class's current activity, and a new one in its place.
    JavaObject activity() const;
    JavaObject ReplaceActivity();

    // CorvaneAds.getDefault(): one object for the process.
    JavaObject corvaneAds() const {
        std::lock_guard lock(mutex_);
        return corvaneAds_;
    }
    // What GameConfigUtil answers (null Strings until set).
    void SetAppId(std::string appId);
    void SetChannel(std::string channel);
    void SetAdUnitId(std::string name, std::string adUnitId);
    void SetString(std::string name, std::string value);
    // What ScreenUtil answers (false until set).
    void SetPortrait(bool portrait);
    void SetTablet(bool tablet);

    // CorvaneAdsTracker.getInstance() and the listeners registered with it,
    // in order.
    JavaObject tracker() const {
        std::lock_guard lock(mutex_);
        return tracker_;
    }
    std::vector<JavaObject> trackerListeners() const;

    // The ad objects of a class that were made, oldest first; the newest one
    // for an ad unit id (null when none).
    std::vector<JavaObject> Ads(std::string_view className) const;
    JavaObject Ad(std::string_view className, std::string_view adUnitId) const;
    // What an ad object was given by setHostrunADListener and setAdUnitId.
    static JavaObject ListenerOf(const JavaObject& ad);
    static std::string AdUnitIdOf(const JavaObject& ad);

    // The model objects the client made, as the SDK sees them: a banner
    // size's code, an express size, a network's id, a segment's channel (null
    // when none was set), the configuration objects a NetworkConfigs holds,
    // a native layout's name and area, and the add calls an area was built
    // from, in order ("addTitle", ...).
    static int32_t BannerSizeCodeOf(const JavaObject& size);
    static std::pair<float, float> AdSizeOf(const JavaObject& size);
    static int32_t NetworkIdOf(const JavaObject& network);
    static JavaValue SegmentChannelOf(const JavaObject& segment);
    static std::vector<JavaValue> ConfigsOf(const JavaObject& networkConfigs);
    static std::string LayoutNameOf(const JavaObject& layout);
    static JavaObject AreaOf(const JavaObject& layout);
    static std::vector<std::string> AreaViewsOf(const JavaObject& area);

  private:
    AdNetworkStandIn() = default;
    void Define();
    void DefineAd(std::string_view className, std::string_view listenerInterface);

    mutable std::mutex mutex_;
    JavaObject corvaneAds_, tracker_;
    std::map<std::string, std::string, std::less<>> config_;
    std::vector<JavaObject> trackerListeners_;
    std::vector<JavaObject> ads_;
};

}  // namespace Hostrun
