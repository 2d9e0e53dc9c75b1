#pragma once
// What every Android client of the ad network client shares: the SDK's Java
// names, the current activity, and the conversions of values between this
// side and the SDK's Java objects. Each conversion makes new Java objects on
// every call and caches nothing. Nothing here catches: a Java failure (a
// missing class or method, an exception the SDK throws) reaches the caller
// as a Hostrun::JavaException. Safe from any thread.
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "adclient/api/LineItemFilter.h"
#include "adclient/data/Data.h"
#include "adclient/data/NetworkConfig.h"
#include "adclient/formats/EventArgs.h"
#include "platform/java/Java.h"
#include "adclient/layout/NativeAdLayout.h"

namespace CorvaneAdSdk::Platforms::Android {

class Utils {
  public:
#define CORVANE_JAVA_PACKAGE "com.corvane.ads.core.api"
    static constexpr std::string_view CorvaneClassName = CORVANE_JAVA_PACKAGE ".CorvaneAds";
    static constexpr std::string_view GameConfigClassName = CORVANE_JAVA_PACKAGE ".GameConfigUtil";
    static constexpr std::string_view ScreenUtilClassName =
        CORVANE_JAVA_PACKAGE ".utils.ScreenUtil";
    static constexpr std::string_view TrackerClassName =
        CORVANE_JAVA_PACKAGE ".tracker.CorvaneAdsTracker";
    static constexpr std::string_view TrackerListenerClassName =
        CORVANE_JAVA_PACKAGE ".tracker.TrackerListener";
    static constexpr std::string_view BannerAdClassName = CORVANE_JAVA_PACKAGE ".ad.BannerAdView";
    static constexpr std::string_view InterstitialAdClassName =
        CORVANE_JAVA_PACKAGE ".ad.InterstitialAd";
    static constexpr std::string_view RewardedVideoAdClassName =
        CORVANE_JAVA_PACKAGE ".ad.RewardedVideoAd";
    static constexpr std::string_view VurErirAdClassName = CORVANE_JAVA_PACKAGE ".ad.VurErirAd";
    static constexpr std::string_view MixFullScreenAdClassName =
        CORVANE_JAVA_PACKAGE ".ad.mixfull.MixFullScreenAd";
    static constexpr std::string_view SplashAdClassName = CORVANE_JAVA_PACKAGE ".ad.SplashAd";
    static constexpr std::string_view AdListenerClassName =
        CORVANE_JAVA_PACKAGE ".listener.newapi.base.BaseAdListener";
    static constexpr std::string_view InterstitialAdListenerClassName =
        CORVANE_JAVA_PACKAGE ".listener.newapi.base.BaseInterstitialAdListener";
    static constexpr std::string_view RewardedVideoAdListenerClassName =
        CORVANE_JAVA_PACKAGE ".listener.newapi.base.BaseRewardedVideoAdListener";
    static constexpr std::string_view SplashAdListenerClassName =
        CORVANE_JAVA_PACKAGE ".listener.newapi.base.BaseSplashAdListener";
    static constexpr std::string_view LineItemFilterClassName =
        CORVANE_JAVA_PACKAGE ".requestfilter.LineItemFilter";
    static constexpr std::string_view BannerAdSizeClassName =
        CORVANE_JAVA_PACKAGE ".model.BannerAdSize";
    static constexpr std::string_view AdSizeClassName = CORVANE_JAVA_PACKAGE ".ad.config.AdSize";
    static constexpr std::string_view NetworkClassName = CORVANE_JAVA_PACKAGE ".model.Network";
    static constexpr std::string_view SegmentClassName = CORVANE_JAVA_PACKAGE ".segment.Segment";
    static constexpr std::string_view NetworkConfigsClassName =
        CORVANE_JAVA_PACKAGE ".ad.networkconfig.NetworkConfigs";
    static constexpr std::string_view HostrunNativeAdLayoutClassName =
        CORVANE_JAVA_PACKAGE ".ad.nativead.layout.HostrunNativeAdLayout";
    static constexpr std::string_view InteractiveAreaClassName =
        CORVANE_JAVA_PACKAGE ".ad.nativead.layout.InteractiveArea";
#undef CORVANE_JAVA_PACKAGE
    static constexpr std::string_view ArrayClassName = "java.lang.reflect.Array";
    static constexpr std::string_view IntegerClassName = "java.lang.Integer";
    static constexpr std::string_view HostrunActivityClassName = Hostrun::kJavaPlayerClassName;

    // The engine player class's currentActivity, read anew on every call.
    static Hostrun::JavaObject GetActivity();

    // The SDK's size code: 1, 2, 3, 34, 11 for BANNER_320_50 to
    // BANNER_728_90; -1 for SMART_BANNER and any other number.
    static int32_t GetJavaBannerAdSizeCode(Api::BannerAdSize adSize);
    static Hostrun::JavaObject GetJavaBannerAdSize(Api::BannerAdSize adSize);
    static Hostrun::JavaObject GetJavaAdSize(float width, float height);
    // Back from the SDK's code; a code without a size (1 included, and no
    // object at all) reads as BANNER_320_50.
    static Api::BannerAdSize FromJavaBannerAdSize(const Hostrun::JavaObject& size);

    // Views over the SDK's objects as they come, absent ones included; no
    // Java call is made until a getter reads.
    static std::shared_ptr<Api::AdEventArgs> GenerateAdEventArgs(
        const Hostrun::JavaObject& lineItem);
    static std::shared_ptr<Api::AdFailedToLoadEventArgs> GenerateAdFailedToLoadEventArgs(
        const Hostrun::JavaObject& adError);

    // A java.util.Map of texts, entry by entry in its entry set's array
    // order; no map, no entry set, nothing; absent entries are skipped.
    static OrderedStringMap ToCSharpDictionary(const Hostrun::JavaObject& map);
    // A new Integer[] of the values.
    static Hostrun::JavaObject ToJavaArray(std::span<const int32_t> values);
    static Hostrun::JavaObject ToJavaNetwork(Api::Network network);
    // Only the channel crosses; no segment gives one built without a channel.
    static Hostrun::JavaObject ToJavaSegment(const std::shared_ptr<Api::Segment>& segment);
    // The present elements' Java objects in order; none gives an empty one.
    static Hostrun::JavaObject ToJavaNetworkConfigs(
        const std::shared_ptr<Api::NetworkConfigs>& networkConfigs);
    // Null for no layout; a layout without an area gets no area.
    static Hostrun::JavaObject ToJavaHostrunNativeAdLayout(
        const std::shared_ptr<Api::NativeAdLayout>& layout);
    // One builder call per view the area holds, in the views' numeric order,
    // whatever order and repetitions the caller added them in.
    static Hostrun::JavaObject ToJavaInteractiveArea(
        const std::shared_ptr<Api::InteractiveArea>& area);
};

// A caller's line-item filter as the SDK's Java LineItemFilter: the SDK
// calls accept(lineItem) on its threads and gets the filter's answer. The
// proxy lives as long as the SDK holds it; no client keeps it.
class AndroidLineItemFilter {
  public:
    explicit AndroidLineItemFilter(std::shared_ptr<Api::LineItemFilter> filter)
        : filter_(std::move(filter)) {}
    // The filter's Accept of a line item view over the SDK's object.
    bool accept(const Hostrun::JavaObject& lineItem) const;

    // A new proxy of the filter for the SDK, which alone keeps it; null for
    // no filter.
    static Hostrun::JavaObject ToJava(std::shared_ptr<Api::LineItemFilter> filter);

  private:
    std::shared_ptr<Api::LineItemFilter> filter_;
};

}  // namespace CorvaneAdSdk::Platforms::Android
