/*
 * Sets the contract between the public ad objects and whatever does the work on a given platform.
 * Commands and queries go down through the pure virtual methods, while results of loading and
 * showing come back up through the event lists inherited from the event bases. The format
 * interfaces share one pattern: settings first, then LoadAd, IsReady and Show. Nothing in the
 * interfaces enforces that order. A method added here has to be implemented by each concrete
 * client, the dummies included, or that class can no longer be instantiated.
 */
#pragma once
// The client interfaces behind the public objects: each platform bridge
// (Android, iOS) and the null clients implement them, and ClientFactory
// picks which. The format and tracker interfaces hold their event lists
// themselves (events/AdEvents.h), since every implementation has exactly
// those lists; a client raises them on the thread its platform calls it on.
#include <memory>
#include <string>
#include <string_view>

#include "adclient/api/Enums.h"
#include "adclient/api/LineItemFilter.h"
#include "adclient/data/Data.h"
#include "adclient/data/NetworkConfig.h"
#include "adclient/events/AdEvents.h"
#include "adclient/formats/EventArgs.h"
#include "adclient/layout/NativeAdLayout.h"
#include "adclient/tracker/TrackerEvents.h"

namespace CorvaneAdSdk::Common {

// SDK-wide settings, as opposed to those of a single ad unit on the format interfaces. It has no
// event base, so a caller learns of a failure only if the call throws.
class ICorvaneClient {
  public:
    virtual ~ICorvaneClient() = default;
    virtual void Init(std::string_view appId) = 0;
    virtual void SetGdprConsent(bool consent) = 0;
    virtual void SetLogEnable(bool enable) = 0;
    virtual void SetTestMode(bool testMode) = 0;
    virtual void SetTestServer(std::string_view testServer) = 0;
    virtual void SetNetworkDebugMode(bool debugMode) = 0;
    // The overload is picked by argument count: one bool addresses networks in general, a Network
    // plus a bool addresses that one. A class overriding just one of the pair hides the other from
    // callers that use the class directly, so override both.
    virtual void SetNetworkDebugMode(Api::Network network, bool debugMode) = 0;
    virtual void SetNetworkTestMode(bool testMode) = 0;
    virtual void SetNetworkTestMode(Api::Network network, bool testMode) = 0;
    virtual void SetiOSAppPauseOnBackground(bool pause) = 0;
    virtual void SetGlobalNetworkConfigs(
        const std::shared_ptr<Api::NetworkConfigs>& networkConfigs) = 0;
    // Passed as a shared pointer, so an implementation may keep the segment beyond the call, and
    // the pointer may be null.
    virtual void SetSegment(const std::shared_ptr<Api::Segment>& segment) = 0;
    virtual void SetDownloadConfirmNetwork(Api::DownloadNetwork network) = 0;
    virtual void SetLineItemFilter(const std::shared_ptr<Api::LineItemFilter>& filter) = 0;
    virtual std::string GetUid() = 0;
};

class ICorvaneConfigUtilClient {
  public:
    // Needed because the factory hands this client out as a unique_ptr to the interface, which
    // deletes the concrete object through this type.
    virtual ~ICorvaneConfigUtilClient() = default;
    virtual std::string GetAppId() = 0;
    // Takes the configured name and gives the id; the build methods of the factory expect the id,
    // not the name.
    virtual std::string GetAdUnitId(std::string_view name) = 0;
    virtual std::string GetChannel() = 0;
    virtual std::string GetString(std::string_view name) = 0;
};

class IScreenUtilClient {
  public:
    virtual ~IScreenUtilClient() = default;
    virtual bool IsPortrait() = 0;
    virtual bool IsTablet() = 0;
};

// The SDK's global tracker.
class ICorvaneTrackerClient : public TrackerEvents {};

// Declares no destructor of its own, like the other format interfaces. They are owned through
// unique_ptr to the interface, so the event base has to supply a virtual one.
class IBannerClient : public AdEvents {
  public:
    virtual void SetPosition(Api::BannerAdPosition position) = 0;
    // Explicit coordinates, as against the named places of the overload above. Both are signed, so
    // negative values can be passed.
    virtual void SetPosition(int32_t x, int32_t y) = 0;
    virtual void SetAdSize(Api::BannerAdSize adSize) = 0;
    virtual void SetExpressAdSize(float width, float height) = 0;
    virtual void SetMuted(bool muted) = 0;
    virtual void SetNetworkConfigs(const std::shared_ptr<Api::NetworkConfigs>& networkConfigs) = 0;
    virtual void SetLineItemFilter(const std::shared_ptr<Api::LineItemFilter>& filter) = 0;
    virtual void LoadAd() = 0;
    virtual bool IsReady() = 0;
    // Returns a pointer that may be null, so check it before use; the dummy rewarded client, for
    // one, gives null.
    virtual std::shared_ptr<Api::LineItem> GetReadyLineItem() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // A separate step from deleting the C++ object: nothing in this interface makes the destructor
    // call it.
    virtual void Destroy() = 0;
};

// Builds on the video events rather than the plain ones, and has no Hide or position: once shown,
// the caller has no call here to move or conceal it.
class IInterstitialClient : public VideoAdEvents {
  public:
    virtual void SetExpressAdSize(float width, float height) = 0;
    virtual void SetMuted(bool muted) = 0;
    virtual void SetNetworkConfigs(const std::shared_ptr<Api::NetworkConfigs>& networkConfigs) = 0;
    virtual void SetLineItemFilter(const std::shared_ptr<Api::LineItemFilter>& filter) = 0;
    virtual void LoadAd() = 0;
    virtual bool IsReady() = 0;
    virtual std::shared_ptr<Api::LineItem> GetReadyLineItem() = 0;
    virtual void Show() = 0;
    // Shows for a named scene. Overriding this without the overload above hides that one in the
    // derived class.
    virtual void Show(std::string_view sceneId) = 0;
    virtual void Destroy() = 0;
};

class IRewardedVideoClient : public RewardAdEvents {
  public:
    virtual void SetMuted(bool muted) = 0;
    virtual void SetNetworkConfigs(const std::shared_ptr<Api::NetworkConfigs>& networkConfigs) = 0;
    virtual void SetLineItemFilter(const std::shared_ptr<Api::LineItemFilter>& filter) = 0;
    virtual void LoadAd() = 0;
    virtual bool IsReady() = 0;
    virtual std::shared_ptr<Api::LineItem> GetReadyLineItem() = 0;
    // May be null when there is no reward to describe, as with the dummy client.
    virtual std::shared_ptr<Api::RewardItem> GetRewardItem() = 0;
    virtual void Show() = 0;
    virtual void Show(std::string_view sceneId) = 0;
    virtual void Destroy() = 0;
};

// Raises the reward events like the rewarded video client but offers no GetRewardItem, so reward
// details have to be taken from the events. The banner size and native layout setters are here
// because one ad unit may be filled by differing formats.
class IMixFullScreenClient : public RewardAdEvents {
  public:
    virtual void SetBannerAdSize(Api::BannerAdSize adSize) = 0;
    virtual void SetExpressAdSize(float width, float height) = 0;
    virtual void SetMuted(bool muted) = 0;
    virtual void SetNativeAdLayout(const std::shared_ptr<Api::NativeAdLayout>& layout) = 0;
    virtual void SetNetworkConfigs(const std::shared_ptr<Api::NetworkConfigs>& networkConfigs) = 0;
    virtual void SetLineItemFilter(const std::shared_ptr<Api::LineItemFilter>& filter) = 0;
    virtual void SetBackPressEnable(bool enable) = 0;
    virtual void LoadAd() = 0;
    virtual bool IsReady() = 0;
    virtual std::shared_ptr<Api::LineItem> GetReadyLineItem() = 0;
    virtual void Show() = 0;
    virtual void Show(std::string_view sceneId) = 0;
    virtual void Destroy() = 0;
};

class IVurErirClient : public AdEvents {
  public:
    // AdPosition is an alias of BannerAdPosition, so the numbers match the banner's, with Custom
    // as -1.
    virtual void SetPosition(Api::AdPosition position) = 0;
    virtual void SetPosition(int32_t x, int32_t y) = 0;
    // Combines a named place with a signed offset from it, where the two-integer SetPosition takes
    // coordinates alone.
    virtual void SetPositionRelative(Api::AdPosition position, int32_t offsetX,
                                     int32_t offsetY) = 0;
    virtual void SetBannerAdSize(Api::BannerAdSize adSize) = 0;
    virtual void SetExpressAdSize(float width, float height) = 0;
    virtual void SetMuted(bool muted) = 0;
    virtual void SetNativeAdLayout(const std::shared_ptr<Api::NativeAdLayout>& layout) = 0;
    virtual void SetNetworkConfigs(const std::shared_ptr<Api::NetworkConfigs>& networkConfigs) = 0;
    virtual void SetLineItemFilter(const std::shared_ptr<Api::LineItemFilter>& filter) = 0;
    // Whole pixels here, but the SetAndroid pair below takes density-independent units as floats.
    // On a screen with density 2, 200 px and 100 dp are the same width, so the two must not be
    // mixed up.
    virtual void SetWidth(int32_t widthPx) = 0;
    virtual void SetHeight(int32_t heightPx) = 0;
    virtual void SetAndroidWidth(float widthDp) = 0;
    virtual void SetAndroidHeight(float heightDp) = 0;
    virtual void LoadAd() = 0;
    virtual bool IsReady() = 0;
    virtual std::shared_ptr<Api::LineItem> GetReadyLineItem() = 0;
    virtual void Show() = 0;
    virtual void Show(std::string_view sceneId) = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
};

// The narrowest of the format interfaces: no GetReadyLineItem, Hide or Destroy, so cleanup hangs
// on the object's destruction. Show differs as well, needing an orientation in both overloads.
class ISplashClient : public SplashAdEvents {
  public:
    virtual void SetExpressAdSize(float width, float height) = 0;
    virtual void SetMuted(bool muted) = 0;
    virtual void SetBottomView(std::string_view bottomView) = 0;
    virtual void SetBottomText(std::string_view title, std::string_view desc) = 0;
    virtual void SetNetworkConfigs(const std::shared_ptr<Api::NetworkConfigs>& networkConfigs) = 0;
    virtual void SetLineItemFilter(const std::shared_ptr<Api::LineItemFilter>& filter) = 0;
    virtual void LoadAd() = 0;
    virtual bool IsReady() = 0;
    virtual void Show(Api::SplashOrientation orientation) = 0;
    virtual void Show(std::string_view sceneId, Api::SplashOrientation orientation) = 0;
};

}  // namespace CorvaneAdSdk::Common
