/*
 * Declares a C interface as weak symbols and puts a null check in front of their use. A caller
 * goes through CVAD, which hands the symbol's address to Resolve and gets back a typed function
 * pointer. The ad formats share one pattern: create an ad from a client handle and an ad unit id,
 * register callbacks, set options, load, then query, show and destroy it through the returned
 * handle. The client handle comes back first in the ads' callbacks, so a plain function can find
 * its object. Line items, ad units and segments are read one getter at a time, from handle to
 * handle.
 */
#pragma once
// The native entry points of the publisher's iOS ad network SDK, as the iOS
// clients call them. They are weak here: a build without the native library
// (this one) has none of them, and calling one through CVAD raises
// MissingEntryPoint with its name; a build that links the library (or a
// test that defines some of them) gets those.
//
// Handles are pointer-sized and opaque, 0 for none. Texts go in as
// zero-terminated UTF-8; texts that come back belong to the native side and
// are copied at once. Callbacks are plain functions that the native side
// calls on its own threads.
#include <cstdint>
#include <stdexcept>
#include <string>

using CVADHandle = intptr_t;

extern "C" {

// Carries no client handle, so it suits only the process-wide filter set by
// CVADSetLineItemFilterCallback. The per-ad filters use the two-handle form below, and the
// compiler rejects one in place of the other.
typedef bool (*CVADLineItemFilterCallback)(CVADHandle lineItem);
// The client handle stands in for the state a plain C function cannot capture: one static function
// can serve many ads by looking up its object from the first argument. Both arguments have the
// same type, so swapping them in an implementation still compiles.
typedef bool (*CVADAdLineItemFilterCallback)(CVADHandle client, CVADHandle lineItem);
// A format's notification about a line item.
typedef void (*CVADAdCallback)(CVADHandle client, CVADHandle lineItem);
// A failure names no line item, only a code and a text. The text is borrowed, so it has to be
// copied (Text does this) before the callback returns or hands work to another thread.
typedef void (*CVADAdErrorCallback)(CVADHandle client, int errorCode, const char* errorMessage);
// The one ad callback that carries a payload besides handles on success. The reward type is
// borrowed text and needs copying like an error message, while the amount is a plain int.
typedef void (*CVADAdRewardCallback)(CVADHandle client, CVADHandle lineItem, const char* rewardType,
                                     int rewardAmount);
// A tracker notification: the tracker client and its tracker or ad unit info.
typedef void (*CVADTrackCallback)(CVADHandle trackerClient, CVADHandle info);
// Has neither a client handle nor any other context, so whoever receives the status must find the
// waiting code through process-wide state.
typedef void (*CVADATTrackingAuthorizationCallback)(int status);

// Lets an undefined function have a null address, which is what Resolve tests. Without the
// attribute the compiler may assume that a function's address is not null and drop that test. The
// attribute also carries over to a definition compiled with this header in view, so such a
// definition is itself weak and gives way to a strong one elsewhere.
#define CVAD_WEAK __attribute__((weak))

// Release.
CVAD_WEAK void CVADRelease(CVADHandle obj);

// Global.
CVAD_WEAK void CVADInit(const char* appId);
// These declarations are matched to the native library by symbol name alone, because C linkage
// encodes no parameter types. A changed parameter list still links and then passes wrong
// arguments; a misspelt name surfaces only when it is used, as MissingEntryPoint.
CVAD_WEAK void CVADSetGdprConsent(bool consent);
CVAD_WEAK void CVADSetLogEnable(bool enable);
CVAD_WEAK void CVADSetTestMode(bool testMode);
CVAD_WEAK void CVADSetTestServer(const char* testServer);
CVAD_WEAK void CVADSetGlobalNetworkDebugMode(bool debugMode);
// The network crosses the boundary as a bare int, so an enumeration on the C++ side has to be
// converted explicitly and nothing here checks its range. The Global variant above differs only in
// having no network argument.
CVAD_WEAK void CVADSetNetworkDebugMode(int network, bool debugMode);
CVAD_WEAK void CVADSetGlobalNetworkTestMode(bool testMode);
CVAD_WEAK void CVADSetNetworkTestMode(int network, bool testMode);
CVAD_WEAK void CVADSetiOSAppPauseOnBackground(bool pause);
// Expects the container made by CVADCreateNetworkConfigs, not a single configuration. Since
// CVADHandle is just intptr_t, passing a segment or a layout handle here compiles as well; the
// parameter name is the only guide.
CVAD_WEAK void CVADSetGlobalNetworkConfigs(CVADHandle networkConfigs);
CVAD_WEAK void CVADSetSegment(CVADHandle segment);
// Takes no ad handle, unlike the filter setters of the ad formats, so there is one registration
// for the process and not one for each ad.
CVAD_WEAK void CVADSetLineItemFilterCallback(CVADLineItemFilterCallback callback);
// Wrap calls of this kind in Text, as in Text(CVAD(CVADGetUid)()). That copies the borrowed
// characters at once and turns a null answer into an empty string.
CVAD_WEAK const char* CVADGetUid();

// Tracker.
CVAD_WEAK CVADHandle CVADCreateTracker(CVADHandle trackerClient);
// All 24 callbacks have the same type, so only their position tells them apart and a swapped pair
// compiles unnoticed. The first 12 are about a line item and the last 12 repeat the same sequence
// for an ad unit: adSkipped is the 7th callback and adUnitSkipped the 19th. The info handle
// differs between the halves, so the first half must use the TrackerInfo getters and the second
// the AdUnitInfo getters.
CVAD_WEAK void CVADSetTrackerCallbacks(
    CVADHandle tracker, CVADTrackCallback adRequest, CVADTrackCallback adLoaded,
    CVADTrackCallback adFailedToLoad, CVADTrackCallback adCallShow, CVADTrackCallback adShown,
    CVADTrackCallback adClicked, CVADTrackCallback adSkipped, CVADTrackCallback adClosed,
    CVADTrackCallback videoStarted, CVADTrackCallback videoCompleted, CVADTrackCallback rewarded,
    CVADTrackCallback rewardFailed, CVADTrackCallback adUnitRequest, CVADTrackCallback adUnitLoaded,
    CVADTrackCallback adUnitFailedToLoad, CVADTrackCallback adUnitCallShow,
    CVADTrackCallback adUnitShown, CVADTrackCallback adUnitClicked, CVADTrackCallback adUnitSkipped,
    CVADTrackCallback adUnitClosed, CVADTrackCallback adUnitVideoStarted,
    CVADTrackCallback adUnitVideoCompleted, CVADTrackCallback adUnitRewarded,
    CVADTrackCallback adUnitRewardFailed);
CVAD_WEAK CVADHandle CVADGetTrackerInfoLineItem(CVADHandle trackerInfo);
CVAD_WEAK CVADHandle CVADGetTrackerInfoAdContentInfo(CVADHandle trackerInfo);
// Takes the info handle that the adUnit callbacks of the tracker deliver. It leads to an ad unit
// where the tracker info getters lead to a line item; the content info is reachable from both.
CVAD_WEAK CVADHandle CVADGetAdUnitInfoAdUnit(CVADHandle adUnitInfo);
CVAD_WEAK CVADHandle CVADGetAdUnitInfoAdContentInfo(CVADHandle adUnitInfo);

// Content info.
CVAD_WEAK CVADHandle CVADGetAdContentInfoLineItem(CVADHandle adContentInfo);
// From here to the price the getters answer borrowed text, including the rating and the price, so
// a caller that wants numbers has to parse them and cope with an empty string.
CVAD_WEAK const char* CVADGetAdContentInfoTitle(CVADHandle adContentInfo);
CVAD_WEAK const char* CVADGetAdContentInfoSubTitle(CVADHandle adContentInfo);
CVAD_WEAK const char* CVADGetAdContentInfoBody(CVADHandle adContentInfo);
CVAD_WEAK const char* CVADGetAdContentInfoAdvertiser(CVADHandle adContentInfo);
CVAD_WEAK const char* CVADGetAdContentInfoCallToAction(CVADHandle adContentInfo);
CVAD_WEAK const char* CVADGetAdContentInfoIconUrl(CVADHandle adContentInfo);
CVAD_WEAK const char* CVADGetAdContentInfoImageUrl(CVADHandle adContentInfo);
CVAD_WEAK const char* CVADGetAdContentInfoClickUrl(CVADHandle adContentInfo);
CVAD_WEAK const char* CVADGetAdContentInfoVideoUrl(CVADHandle adContentInfo);
CVAD_WEAK const char* CVADGetAdContentInfoRating(CVADHandle adContentInfo);
CVAD_WEAK const char* CVADGetAdContentInfoStore(CVADHandle adContentInfo);
CVAD_WEAK const char* CVADGetAdContentInfoPrice(CVADHandle adContentInfo);
// Answers an int although its name reads like a yes or no; CVADGetLineItemIsHeaderBidding, by
// contrast, answers a bool. A caller has to decide what values other than 0 and 1 mean to it.
CVAD_WEAK int CVADGetAdContentInfoIsApp(CVADHandle adContentInfo);
CVAD_WEAK int CVADGetAdContentInfoContentType(CVADHandle adContentInfo);
CVAD_WEAK int CVADGetAdContentInfoRenderType(CVADHandle adContentInfo);
CVAD_WEAK int CVADGetAdContentInfoAdMode(CVADHandle adContentInfo);
CVAD_WEAK int CVADGetAdContentInfoVideoDuration(CVADHandle adContentInfo);

// Banner.
CVAD_WEAK CVADHandle CVADCreateBannerAd(CVADHandle bannerClient, const char* adUnitId);
// The order here is receive, fail, present, dismiss, leave. It is not shared by every format: the
// interstitial setter puts dismiss last and the rewarded video setter puts the failure fifth. Only
// the failure callback has a type of its own, so any other mix-up gets past the compiler.
CVAD_WEAK void CVADSetBannerAdCallbacks(CVADHandle ad, CVADAdCallback didReceiveAd,
                                        CVADAdErrorCallback didFailToReceiveAdWithError,
                                        CVADAdCallback willPresentScreen,
                                        CVADAdCallback didDismissScreen,
                                        CVADAdCallback willLeaveApplication);
// The size is given either as an int code here or as a float width and height in the express call
// below. These are two separate settings with different types, not two spellings of one.
CVAD_WEAK void CVADSetBannerAdSize(CVADHandle ad, int adSize);
CVAD_WEAK void CVADSetBannerAdExpressAdSize(CVADHandle ad, float width, float height);
CVAD_WEAK void CVADSetBannerAdMuted(CVADHandle ad, bool muted);
CVAD_WEAK void CVADSetBannerAdNetworkConfigs(CVADHandle ad, CVADHandle networkConfigs);
CVAD_WEAK void CVADSetBannerLineItemFilterCallback(CVADHandle ad,
                                                   CVADAdLineItemFilterCallback callback);
// Returns nothing, so the outcome has to come through the callbacks or from asking
// CVADIsBannerAdReady. Register the callbacks first, or a notification can arrive before there is
// anything to receive it.
CVAD_WEAK void CVADLoadBannerAd(CVADHandle ad);
CVAD_WEAK bool CVADIsBannerAdReady(CVADHandle ad);
// Answers a handle that can be 0 when there is no line item, so test it before passing it to the
// line item getters.
CVAD_WEAK CVADHandle CVADGetBannerAdReadyLineItem(CVADHandle ad);
CVAD_WEAK void CVADShowBanner(CVADHandle ad);
CVAD_WEAK void CVADHideBannerAd(CVADHandle ad);
CVAD_WEAK void CVADSetBannerAdPosition(CVADHandle ad, int position);
// Has its own name because functions with C linkage cannot be overloaded: the int form above and
// this x, y form could not both be CVADSetBannerAdPosition.
CVAD_WEAK void CVADSetBannerAdPositionWithPos(CVADHandle ad, int x, int y);
CVAD_WEAK void CVADDestroyBannerView(CVADHandle ad);

// Interstitial.
CVAD_WEAK CVADHandle CVADCreateInterstitialAd(CVADHandle interstitialClient, const char* adUnitId);
// Differs from the banner order after the third callback: leave, video start and video complete
// come before dismiss, which is last. Copying the banner's argument list and appending the video
// callbacks would compile and report a dismissal as leaving the application.
CVAD_WEAK void CVADSetInterstitialAdCallbacks(
    CVADHandle ad, CVADAdCallback didReceiveAd, CVADAdErrorCallback didFailToReceiveAdWithError,
    CVADAdCallback willPresentScreen, CVADAdCallback willLeaveApplication,
    CVADAdCallback videoStart, CVADAdCallback videoComplete, CVADAdCallback didDismissScreen);
CVAD_WEAK void CVADSetInterstitialAdExpressAdSize(CVADHandle ad, float width, float height);
CVAD_WEAK void CVADSetInterstitialAdMuted(CVADHandle ad, bool muted);
CVAD_WEAK void CVADSetInterstitialAdNetworkConfigs(CVADHandle ad, CVADHandle networkConfigs);
CVAD_WEAK void CVADSetInterstitialLineItemFilterCallback(CVADHandle ad,
                                                         CVADAdLineItemFilterCallback callback);
CVAD_WEAK void CVADLoadInterstitialAd(CVADHandle ad);
CVAD_WEAK bool CVADIsInterstitialAdReady(CVADHandle ad);
CVAD_WEAK CVADHandle CVADGetInterstitialAdReadyLineItem(CVADHandle ad);
CVAD_WEAK void CVADShowInterstitialAd(CVADHandle ad);
// A separate entry point because C has neither overloads nor default arguments; a caller without a
// scene uses the plain show call above.
CVAD_WEAK void CVADShowInterstitialAdWithSceneId(CVADHandle ad, const char* sceneId);
CVAD_WEAK void CVADDestroyInterstitialAd(CVADHandle ad);

// Rewarded video.
CVAD_WEAK CVADHandle CVADCreateRewardedVideoAd(CVADHandle rewardedVideoClient,
                                               const char* adUnitId);
// The failure callback is fifth here, after didClose, and not second as in the other formats.
// Receiving a reward has the reward type, so only the six plain callbacks around them can be
// confused silently.
CVAD_WEAK void CVADSetRewardedVideoAdCallbacks(
    CVADHandle ad, CVADAdCallback didReceiveAd, CVADAdCallback didOpen,
    CVADAdCallback willLeaveApplication, CVADAdCallback didClose,
    CVADAdErrorCallback didFailToReceiveAdWithError, CVADAdCallback didStart,
    CVADAdCallback didComplete, CVADAdRewardCallback didReward, CVADAdCallback didFailedToReward);
CVAD_WEAK void CVADSetRewardedVideoAdMuted(CVADHandle ad, bool muted);
CVAD_WEAK void CVADSetRewardedVideoAdNetworkConfigs(CVADHandle ad, CVADHandle networkConfigs);
CVAD_WEAK void CVADSetRewardedVideoAdLineItemFilterCallback(CVADHandle ad,
                                                            CVADAdLineItemFilterCallback callback);
CVAD_WEAK void CVADLoadRewardedVideoAd(CVADHandle ad);
CVAD_WEAK bool CVADIsRewardedVideoAdReady(CVADHandle ad);
CVAD_WEAK CVADHandle CVADGetRewardedVideoAdReadyLineItem(CVADHandle ad);
// The result is a handle to be read with CVADGetRewardItemType and CVADGetRewardItemAmount.
// CVADGetAdUnitRewardItem leads to a reward item as well, by way of the ad unit.
CVAD_WEAK CVADHandle CVADGetRewardedVideoAdRewardItem(CVADHandle ad);
CVAD_WEAK void CVADShowRewardedVideoAd(CVADHandle ad);
CVAD_WEAK void CVADShowRewardedVideoAdWithSceneId(CVADHandle ad, const char* sceneId);
CVAD_WEAK void CVADDestroyRewardedVideoAd(CVADHandle ad);
CVAD_WEAK const char* CVADGetRewardItemType(CVADHandle rewardItem);
CVAD_WEAK int CVADGetRewardItemAmount(CVADHandle rewardItem);

// Mix view.
CVAD_WEAK CVADHandle CVADCreateVurErirAd(CVADHandle vurErirClient, const char* adUnitId);
// Same callback types in the same order as the banner setter, so the two can share a registration
// pattern; the functions still need to be distinct if they look up different client classes.
CVAD_WEAK void CVADSetVurErirAdCallbacks(CVADHandle ad, CVADAdCallback didReceiveAd,
                                         CVADAdErrorCallback didFailToReceiveAdWithError,
                                         CVADAdCallback willPresentScreen,
                                         CVADAdCallback didDismissScreen,
                                         CVADAdCallback willLeaveApplication);
CVAD_WEAK void CVADSetVurErirAdBannerAdSize(CVADHandle ad, int adSize);
CVAD_WEAK void CVADSetVurErirAdLayout(CVADHandle ad, CVADHandle layout);
CVAD_WEAK void CVADSetVurErirAdExpressAdSize(CVADHandle ad, float width, float height);
CVAD_WEAK void CVADSetVurErirAdMuted(CVADHandle ad, bool muted);
CVAD_WEAK void CVADSetVurErirAdNetworkConfigs(CVADHandle ad, CVADHandle networkConfigs);
CVAD_WEAK void CVADSetVurErirAdLineItemFilterCallback(CVADHandle ad,
                                                      CVADAdLineItemFilterCallback callback);
CVAD_WEAK void CVADLoadVurErirAd(CVADHandle ad);
CVAD_WEAK bool CVADIsVurErirAdReady(CVADHandle ad);
CVAD_WEAK CVADHandle CVADGetVurErirAdReadyLineItem(CVADHandle ad);
CVAD_WEAK void CVADShowVurErir(CVADHandle ad);
CVAD_WEAK void CVADShowVurErirWithSceneId(CVADHandle ad, const char* sceneId);
CVAD_WEAK void CVADHideVurErirAd(CVADHandle ad);
CVAD_WEAK void CVADSetVurErirAdPosition(CVADHandle ad, int position);
CVAD_WEAK void CVADSetVurErirAdPositionWithPos(CVADHandle ad, int x, int y);
// Combines the two calls above: a position code together with an x, y pair.
CVAD_WEAK void CVADSetVurErirAdPositionRelative(CVADHandle ad, int position, int x, int y);
CVAD_WEAK void CVADDestroyVurErirAd(CVADHandle ad);

// Mixed full screen.
CVAD_WEAK CVADHandle CVADCreateMixFullScreenAd(CVADHandle mixFullScreenClient,
                                               const char* adUnitId);
// Starts with the banner's five callbacks in the banner's order, then adds video start, video
// complete, reward and failed reward. The reward comes eighth, as it does for rewarded video.
CVAD_WEAK void CVADSetMixFullScreenAdCallbacks(
    CVADHandle ad, CVADAdCallback didReceiveAd, CVADAdErrorCallback didFailToReceiveAdWithError,
    CVADAdCallback willPresentScreen, CVADAdCallback didDismissScreen,
    CVADAdCallback willLeaveApplication, CVADAdCallback videoDidStart,
    CVADAdCallback videoDidComplete, CVADAdRewardCallback didReward,
    CVADAdCallback didFailedToReward);
CVAD_WEAK void CVADSetMixFullScreenAdBannerAdSize(CVADHandle ad, int adSize);
// Takes a handle from CVADCreateNativeAdLayout. The same kind of handle goes to
// CVADSetVurErirAdLayout.
CVAD_WEAK void CVADSetMixFullScreenAdLayout(CVADHandle ad, CVADHandle layout);
CVAD_WEAK void CVADSetMixFullScreenAdExpressAdSize(CVADHandle ad, float width, float height);
CVAD_WEAK void CVADSetMixFullScreenAdMuted(CVADHandle ad, bool muted);
CVAD_WEAK void CVADSetMixFullScreenAdNetworkConfigs(CVADHandle ad, CVADHandle networkConfigs);
CVAD_WEAK void CVADSetMixFullScreenAdLineItemFilterCallback(CVADHandle ad,
                                                            CVADAdLineItemFilterCallback callback);
CVAD_WEAK void CVADLoadMixFullScreenAd(CVADHandle ad);
CVAD_WEAK bool CVADIsMixFullScreenAdReady(CVADHandle ad);
CVAD_WEAK CVADHandle CVADGetMixFullScreenAdReadyLineItem(CVADHandle ad);
CVAD_WEAK void CVADShowMixFullScreenAd(CVADHandle ad);
CVAD_WEAK void CVADShowMixFullScreenAdWithSceneId(CVADHandle ad, const char* sceneId);
CVAD_WEAK void CVADDestroyMixFullScreenAd(CVADHandle ad);

// Native layout.
CVAD_WEAK CVADHandle CVADCreateNativeAdLayout(const char* layout);
// The thirteen calls from here to the root view act on one layout handle. None of the declared
// calls takes an area away again, so a different set of areas calls for a new layout.
CVAD_WEAK void CVADAddInteractiveAreaTitle(CVADHandle layout);
CVAD_WEAK void CVADAddInteractiveAreaSubTitle(CVADHandle layout);
CVAD_WEAK void CVADAddInteractiveAreaBody(CVADHandle layout);
CVAD_WEAK void CVADAddInteractiveAreaAdvertiser(CVADHandle layout);
CVAD_WEAK void CVADAddInteractiveAreaCallToAction(CVADHandle layout);
CVAD_WEAK void CVADAddInteractiveAreaIcon(CVADHandle layout);
CVAD_WEAK void CVADAddInteractiveAreaMediaView(CVADHandle layout);
CVAD_WEAK void CVADAddInteractiveAreaAdChoices(CVADHandle layout);
CVAD_WEAK void CVADAddInteractiveAreaRatingView(CVADHandle layout);
CVAD_WEAK void CVADAddInteractiveAreaRatingLabel(CVADHandle layout);
CVAD_WEAK void CVADAddInteractiveAreaPrice(CVADHandle layout);
CVAD_WEAK void CVADAddInteractiveAreaStore(CVADHandle layout);
CVAD_WEAK void CVADAddInteractiveAreaRootView(CVADHandle layout);

// Network configurations.
CVAD_WEAK CVADHandle CVADCreateNetworkConfigs();
// The container is the first argument and the single configuration the second; both are plain
// handles, so reversing them compiles. Create the container, add to it, then give it to the global
// setter or to an ad's.
CVAD_WEAK void CVADAddNetworkConfig(CVADHandle networkConfigs, CVADHandle networkConfig);

// Segment.
CVAD_WEAK CVADHandle CVADCreateSegment();
// The channel is the one property of a segment that can be written here; the id, condition and
// priority have getters only.
CVAD_WEAK void CVADSetSegmentChannel(CVADHandle segment, const char* channel);
CVAD_WEAK const char* CVADGetSegmentId(CVADHandle segment);
CVAD_WEAK const char* CVADGetSegmentChannel(CVADHandle segment);
CVAD_WEAK const char* CVADGetSegmentCondition(CVADHandle segment);
CVAD_WEAK int CVADGetSegmentPriority(CVADHandle segment);

// Line item.
CVAD_WEAK const char* CVADGetLineItemMediationVersion(CVADHandle lineItem);
CVAD_WEAK const char* CVADGetLineItemName(CVADHandle lineItem);
CVAD_WEAK const char* CVADGetLineItemServerExtras(CVADHandle lineItem);
CVAD_WEAK const char* CVADGetLineItemNetworkAdUnitId(CVADHandle lineItem);
CVAD_WEAK const char* CVADGetLineItemTId(CVADHandle lineItem);
CVAD_WEAK int CVADGetLineItemAdType(CVADHandle lineItem);
CVAD_WEAK int CVADGetLineItemNetwork(CVADHandle lineItem);
CVAD_WEAK int CVADGetLineItemPriority(CVADHandle lineItem);
CVAD_WEAK int CVADGetLineItemRequestTimeOut(CVADHandle lineItem);
CVAD_WEAK int CVADGetLineItemHeaderBiddingTimeOut(CVADHandle lineItem);
CVAD_WEAK float CVADGetLineItemEcpm(CVADHandle lineItem);
CVAD_WEAK bool CVADGetLineItemIsHeaderBidding(CVADHandle lineItem);
CVAD_WEAK CVADHandle CVADGetLineItemAdUnit(CVADHandle lineItem);
CVAD_WEAK CVADHandle CVADGetLineItemSecondaryLineItem(CVADHandle lineItem);

// Secondary line item.
CVAD_WEAK int CVADGetSecondaryLineItemNetwork(CVADHandle secondaryLineItem);
CVAD_WEAK float CVADGetSecondaryLineItemEcpm(CVADHandle secondaryLineItem);
CVAD_WEAK const char* CVADGetSecondaryLineItemAdUnitId(CVADHandle secondaryLineItem);

// Ad unit.
CVAD_WEAK const char* CVADGetAdUnitName(CVADHandle adUnit);
CVAD_WEAK const char* CVADGetAdUnitId(CVADHandle adUnit);
CVAD_WEAK int CVADGetAdUnitAdType(CVADHandle adUnit);
CVAD_WEAK int CVADGetAdUnitBannerAdSize(CVADHandle adUnit);
CVAD_WEAK int CVADGetAdUnitBannerRefreshInterval(CVADHandle adUnit);
// First step of a chain: ad unit to load mode, load mode to automatic loading settings. Any step
// can answer 0, so test each handle before taking the next.
CVAD_WEAK CVADHandle CVADGetAdUnitLoadMode(CVADHandle adUnit);
CVAD_WEAK CVADHandle CVADGetAdUnitRewardItem(CVADHandle adUnit);
CVAD_WEAK CVADHandle CVADGetAdUnitSegment(CVADHandle adUnit);
CVAD_WEAK CVADHandle CVADGetAdUnitLineItemArray(CVADHandle adUnit);
// Despite its name it takes the array handle from CVADGetAdUnitLineItemArray and not the ad unit.
// To walk the items, fetch the array once, ask for its count, then ask for the items by index.
CVAD_WEAK int CVADGetAdUnitLineItemArrayCount(CVADHandle lineItemArray);
CVAD_WEAK CVADHandle CVADGetAdUnitLineItem(CVADHandle lineItemArray, int index);

// Load mode.
CVAD_WEAK int CVADGetLoadModeId(CVADHandle loadMode);
CVAD_WEAK int CVADGetLoadModeParallelCount(CVADHandle loadMode);
CVAD_WEAK bool CVADGetLoadModeIsUseWaterfallCacheFirst(CVADHandle loadMode);
CVAD_WEAK CVADHandle CVADGetLoadModeAutoLoadConfig(CVADHandle loadMode);

// Automatic loading.
CVAD_WEAK int CVADGetAutoLoadConfigCacheCount(CVADHandle autoLoadConfig);
// Not the same value as CVADGetLoadModeParallelCount: that one reads the load mode, this one its
// automatic loading settings.
CVAD_WEAK int CVADGetAutoLoadConfigParallelCount(CVADHandle autoLoadConfig);
CVAD_WEAK int CVADGetAutoLoadConfigMinErrorTime(CVADHandle autoLoadConfig);
CVAD_WEAK int CVADGetAutoLoadConfigMaxErrorTime(CVADHandle autoLoadConfig);
CVAD_WEAK int CVADGetAutoLoadConfigMinFreezeTime(CVADHandle autoLoadConfig);
CVAD_WEAK int CVADGetAutoLoadConfigMaxFreezeTime(CVADHandle autoLoadConfig);
CVAD_WEAK float CVADGetAutoLoadConfigDelayFactor(CVADHandle autoLoadConfig);

// Screen.
CVAD_WEAK bool CVADScreen_IsPortrait();
CVAD_WEAK bool CVADScreen_IsTablet();

// App-tracking authorisation.
CVAD_WEAK int CVADTrackingAuthorizationStatus();
// The status comes through the callback and not as a return value; CVADTrackingAuthorizationStatus
// above is the call that answers directly.
CVAD_WEAK void CVADRequestTrackingAuthorization(CVADATTrackingAuthorizationCallback callback);

#undef CVAD_WEAK
}  // extern "C"

namespace CorvaneAdSdk::Platforms::iOS {

// An entry point the native library does not have (every one, in a build
// without it).
class MissingEntryPoint : public std::runtime_error {
  public:
    // Builds its own message string, so nothing depends on the name's storage afterwards. For
    // CVADInit, what() reads "Missing native entry point CVADInit".
    explicit MissingEntryPoint(const char* name)
        : std::runtime_error(std::string("Missing native entry point ") + name) {}
};

// F is deduced as the function type, for example void(const char*) for CVADInit, so the returned
// pointer keeps the full signature and the call through it is type-checked. The name serves only
// the error text.
template <class F>
F* Resolve(F* entryPoint, const char* name) {
    // Runs while the callee is being evaluated, which comes before the arguments, so an absent
    // function throws without its argument expressions having run.
    if (!entryPoint) throw MissingEntryPoint(name);
    return entryPoint;
}

// A text the native side answered, copied; none reads as "".
inline std::string Text(const char* native) {
    // Building a std::string from a null pointer is undefined, hence the test. Afterwards a null
    // and an empty native text can no longer be told apart.
    return native ? std::string(native) : std::string();
}

}  // namespace CorvaneAdSdk::Platforms::iOS

// The entry point, or MissingEntryPoint naming it: CVAD(CVADInit)("app").
#define CVAD(name) (::CorvaneAdSdk::Platforms::iOS::Resolve(&::name, #name))
