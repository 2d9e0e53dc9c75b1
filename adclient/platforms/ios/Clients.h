#pragma once
// The iOS clients: the same interfaces as the Android bridge, over the
// native entry points of platforms/ios/EntryPoints.h. Every operation is one
// entry-point call with the native ad handle first; banner sizes, positions
// and networks cross as their own numbers. The receiving clients (tracker
// and formats) hold a client handle that the native callbacks bring back
// and that keeps them reachable until Dispose; their events come on the
// native SDK's threads. What the native SDK has no call for does nothing:
// the download-confirmation network, the mixed full screen's back key, the
// mix view's sizes, and the whole splash ad (never ready).
#include <atomic>

#include "adclient/api/Clients.h"
#include "adclient/api/CorvaneAds.h"
#include "adclient/events/SharedSlot.h"
#include "adclient/null/DummyClients.h"
#include "adclient/platforms/ios/ClientHandle.h"
#include "adclient/platforms/ios/EntryPoints.h"

namespace CorvaneAdSdk::Platforms::iOS {

using FilterSlot = SharedSlot<Api::LineItemFilter>;

class CorvaneClient final : public Common::ICorvaneClient {
  public:
    static std::shared_ptr<CorvaneClient> Instance();

    void Init(std::string_view appId) override;
    void SetGdprConsent(bool consent) override;
    void SetLogEnable(bool enable) override;
    void SetTestMode(bool testMode) override;
    void SetTestServer(std::string_view testServer) override;
    void SetNetworkDebugMode(bool debugMode) override;
    void SetNetworkDebugMode(Api::Network network, bool debugMode) override;
    void SetNetworkTestMode(bool testMode) override;
    void SetNetworkTestMode(Api::Network network, bool testMode) override;
    void SetiOSAppPauseOnBackground(bool pause) override;
    void SetGlobalNetworkConfigs(
        const std::shared_ptr<Api::NetworkConfigs>& networkConfigs) override;
    void SetSegment(const std::shared_ptr<Api::Segment>& segment) override;
    void SetDownloadConfirmNetwork(Api::DownloadNetwork) override {}
    // Kept, and asked by the native side for every line item.
    void SetLineItemFilter(const std::shared_ptr<Api::LineItemFilter>& filter) override;
    std::string GetUid() override;

  private:
    static bool LineItemFilterCallback(CVADHandle lineItem);
    FilterSlot mLineItemFilter;
};

class ScreenUtilClient final : public Common::IScreenUtilClient {
  public:
    static std::shared_ptr<ScreenUtilClient> Instance();
    bool IsPortrait() override;
    bool IsTablet() override;
};

// The native app-tracking authorisation, with the listener of the last
// request.
class ATTrackingManagerClient {
  public:
    static std::shared_ptr<ATTrackingManagerClient> Instance();
    Api::ATTrackingAuthorizationStatus TrackingAuthorizationStatus();
    void RequestTrackingAuthorization(
        Api::ATTrackingManager::ATTrackingAuthorizationListener* listener);

  private:
    static void AuthorizationCallback(int status);
    std::atomic<Api::ATTrackingManager::ATTrackingAuthorizationListener*> mAuthorizationListener{
        nullptr};
};

class CorvaneTrackerClient final : public Common::ICorvaneTrackerClient {
  public:
    CorvaneTrackerClient();
    ~CorvaneTrackerClient() override;
    CVADHandle TrackerPtr() const { return mTrackerPtr; }
    // Forgets the tracker handle (the native tracker is not released).
    void Destroy() { mTrackerPtr = 0; }
    void Dispose();

  private:
    CVADHandle mTrackerPtr = 0;
    ClientHandle mTrackerClientPtr;
};

// What every receiving format client holds. The client handle is freed
// first on the way out, waiting for the callbacks in flight.
template <class Interface>
class FormatClient : public Interface {
  public:
    // The native ad; setting it releases the one it replaces.
    CVADHandle AdPtr() const { return ad_; }
    void SetAdPtr(CVADHandle ad);
    // Destroy, then the client handle. The destructor does it too and logs
    // what fails.
    void Dispose();
    ~FormatClient() override;

  protected:
    using DestroyEntry = void (*)(CVADHandle);
    FormatClient(const std::type_info& self, DestroyEntry destroy, const char* destroyName)
        : destroy_(destroy), destroyName_(destroyName), clientHandle_(*this, self) {}
    // The native destroy, then its release; the handle reads 0 after.
    void DestroyAd();
    bool KeepFilter(const std::shared_ptr<Api::LineItemFilter>& filter);

    CVADHandle ad_ = 0;
    DestroyEntry destroy_;
    const char* destroyName_;
    ClientHandle clientHandle_;

  public:
    FilterSlot mLineItemFilter;
};

class BannerClient final : public FormatClient<Common::IBannerClient> {
  public:
    explicit BannerClient(std::string_view adUnitId);
    CVADHandle BannerAdPtr() const { return AdPtr(); }
    void SetPosition(Api::BannerAdPosition position) override;
    void SetPosition(int32_t x, int32_t y) override;
    void SetAdSize(Api::BannerAdSize adSize) override;
    void SetExpressAdSize(float width, float height) override;
    void SetMuted(bool muted) override;
    void SetNetworkConfigs(const std::shared_ptr<Api::NetworkConfigs>& networkConfigs) override;
    void SetLineItemFilter(const std::shared_ptr<Api::LineItemFilter>& filter) override;
    void LoadAd() override;
    bool IsReady() override;
    std::shared_ptr<Api::LineItem> GetReadyLineItem() override;
    void Show() override;
    void Hide() override;
    void Destroy() override { DestroyAd(); }
};

class InterstitialClient final : public FormatClient<Common::IInterstitialClient> {
  public:
    explicit InterstitialClient(std::string_view adUnitId);
    CVADHandle InterstitialAdPtr() const { return AdPtr(); }
    void SetExpressAdSize(float width, float height) override;
    void SetMuted(bool muted) override;
    void SetNetworkConfigs(const std::shared_ptr<Api::NetworkConfigs>& networkConfigs) override;
    void SetLineItemFilter(const std::shared_ptr<Api::LineItemFilter>& filter) override;
    void LoadAd() override;
    bool IsReady() override;
    std::shared_ptr<Api::LineItem> GetReadyLineItem() override;
    void Show() override;
    void Show(std::string_view sceneId) override;
    void Destroy() override { DestroyAd(); }
};

class RewardedVideoClient final : public FormatClient<Common::IRewardedVideoClient> {
  public:
    explicit RewardedVideoClient(std::string_view adUnitId);
    CVADHandle RewardedVideoAdPtr() const { return AdPtr(); }
    void SetMuted(bool muted) override;
    void SetNetworkConfigs(const std::shared_ptr<Api::NetworkConfigs>& networkConfigs) override;
    void SetLineItemFilter(const std::shared_ptr<Api::LineItemFilter>& filter) override;
    void LoadAd() override;
    bool IsReady() override;
    std::shared_ptr<Api::LineItem> GetReadyLineItem() override;
    std::shared_ptr<Api::RewardItem> GetRewardItem() override;
    void Show() override;
    void Show(std::string_view sceneId) override;
    void Destroy() override { DestroyAd(); }
};

class VurErirClient final : public FormatClient<Common::IVurErirClient> {
  public:
    explicit VurErirClient(std::string_view adUnitId);
    CVADHandle VurErirAdPtr() const { return AdPtr(); }
    void SetPosition(Api::AdPosition position) override;
    void SetPosition(int32_t x, int32_t y) override;
    void SetPositionRelative(Api::AdPosition position, int32_t offsetX, int32_t offsetY) override;
    void SetBannerAdSize(Api::BannerAdSize adSize) override;
    void SetExpressAdSize(float width, float height) override;
    void SetMuted(bool muted) override;
    void SetNativeAdLayout(const std::shared_ptr<Api::NativeAdLayout>& layout) override;
    void SetNetworkConfigs(const std::shared_ptr<Api::NetworkConfigs>& networkConfigs) override;
    void SetLineItemFilter(const std::shared_ptr<Api::LineItemFilter>& filter) override;
    void SetWidth(int32_t) override {}
    void SetHeight(int32_t) override {}
    void SetAndroidWidth(float) override {}
    void SetAndroidHeight(float) override {}
    void LoadAd() override;
    bool IsReady() override;
    std::shared_ptr<Api::LineItem> GetReadyLineItem() override;
    void Show() override;
    void Show(std::string_view sceneId) override;
    void Hide() override;
    void Destroy() override { DestroyAd(); }
};

class MixFullScreenClient final : public FormatClient<Common::IMixFullScreenClient> {
  public:
    explicit MixFullScreenClient(std::string_view adUnitId);
    CVADHandle MixFullScreenAdPtr() const { return AdPtr(); }
    void SetBannerAdSize(Api::BannerAdSize adSize) override;
    void SetExpressAdSize(float width, float height) override;
    void SetMuted(bool muted) override;
    void SetNativeAdLayout(const std::shared_ptr<Api::NativeAdLayout>& layout) override;
    void SetNetworkConfigs(const std::shared_ptr<Api::NetworkConfigs>& networkConfigs) override;
    void SetLineItemFilter(const std::shared_ptr<Api::LineItemFilter>& filter) override;
    void SetBackPressEnable(bool) override {}
    void LoadAd() override;
    bool IsReady() override;
    std::shared_ptr<Api::LineItem> GetReadyLineItem() override;
    void Show() override;
    void Show(std::string_view sceneId) override;
    void Destroy() override { DestroyAd(); }
};

// No native splash: nothing crosses, nothing is held, it is never ready.
class SplashClient final : public Common::DummySplashClient {
  public:
    explicit SplashClient(std::string_view) {}
    CVADHandle SplashAdPtr() const { return 0; }
    void Destroy() {}
    void Dispose() {}
};

}  // namespace CorvaneAdSdk::Platforms::iOS
