#pragma once
// The six ad format objects: the public handles that load and show ads of one
// ad unit each. An object owns a client of its format made by the factory for
// its ad unit id, forwards every operation to it unchanged, and raises its
// client's events as its own, with itself as sender and the client's
// argument object.
//
// Events come on the thread the platform raises them on (on Android the
// SDK's thread); nothing hands them to the main thread: subscribers do that.
// Operations run on the caller's thread. An object is usable from
// construction to destruction and keeps its client throughout; after
// Destroy every call still reaches that client. Destroying an object waits
// for events of it in flight on other threads.
#include <memory>
#include <string_view>

#include "adclient/api/Clients.h"

namespace CorvaneAdSdk::Api {

class BannerAd : public AdEvents {
  public:
    explicit BannerAd(std::string_view adUnitId);
    void SetPosition(BannerAdPosition position) { client_->SetPosition(position); }
    void SetPosition(int32_t x, int32_t y) { client_->SetPosition(x, y); }
    void SetAdSize(BannerAdSize adSize) { client_->SetAdSize(adSize); }
    void SetExpressAdSize(float width, float height) { client_->SetExpressAdSize(width, height); }
    void SetMuted(bool muted) { client_->SetMuted(muted); }
    void SetNetworkConfigs(const std::shared_ptr<NetworkConfigs>& configs) {
        client_->SetNetworkConfigs(configs);
    }
    void SetLineItemFilter(const std::shared_ptr<LineItemFilter>& filter) {
        client_->SetLineItemFilter(filter);
    }
    void LoadAd() { client_->LoadAd(); }
    bool IsReady() { return client_->IsReady(); }
    std::shared_ptr<LineItem> GetReadyLineItem() { return client_->GetReadyLineItem(); }
    void Show() { client_->Show(); }
    void Hide() { client_->Hide(); }
    void Destroy() { client_->Destroy(); }

  private:
    // Last: destroyed first, so no client event outlives the lists above.
    std::unique_ptr<Common::IBannerClient> client_;
};

class InterstitialAd : public VideoAdEvents {
  public:
    explicit InterstitialAd(std::string_view adUnitId);
    void SetExpressAdSize(float width, float height) { client_->SetExpressAdSize(width, height); }
    void SetMuted(bool muted) { client_->SetMuted(muted); }
    void SetNetworkConfigs(const std::shared_ptr<NetworkConfigs>& configs) {
        client_->SetNetworkConfigs(configs);
    }
    void SetLineItemFilter(const std::shared_ptr<LineItemFilter>& filter) {
        client_->SetLineItemFilter(filter);
    }
    void LoadAd() { client_->LoadAd(); }
    bool IsReady() { return client_->IsReady(); }
    std::shared_ptr<LineItem> GetReadyLineItem() { return client_->GetReadyLineItem(); }
    void Show() { client_->Show(); }
    void Show(std::string_view sceneId) { client_->Show(sceneId); }
    void Destroy() { client_->Destroy(); }

  private:
    std::unique_ptr<Common::IInterstitialClient> client_;
};

class RewardedVideoAd : public RewardAdEvents {
  public:
    explicit RewardedVideoAd(std::string_view adUnitId);
    void SetMuted(bool muted) { client_->SetMuted(muted); }
    void SetNetworkConfigs(const std::shared_ptr<NetworkConfigs>& configs) {
        client_->SetNetworkConfigs(configs);
    }
    void SetLineItemFilter(const std::shared_ptr<LineItemFilter>& filter) {
        client_->SetLineItemFilter(filter);
    }
    void LoadAd() { client_->LoadAd(); }
    bool IsReady() { return client_->IsReady(); }
    std::shared_ptr<LineItem> GetReadyLineItem() { return client_->GetReadyLineItem(); }
    std::shared_ptr<RewardItem> GetRewardItem() { return client_->GetRewardItem(); }
    void Show() { client_->Show(); }
    void Show(std::string_view sceneId) { client_->Show(sceneId); }
    void Destroy() { client_->Destroy(); }

  private:
    std::unique_ptr<Common::IRewardedVideoClient> client_;
};

// A full-screen slot with a rewarded video's events and a mixed slot's
// banner-size and native-layout settings.
class MixFullScreenAd : public RewardAdEvents {
  public:
    explicit MixFullScreenAd(std::string_view adUnitId);
    void SetBannerAdSize(BannerAdSize adSize) { client_->SetBannerAdSize(adSize); }
    void SetExpressAdSize(float width, float height) { client_->SetExpressAdSize(width, height); }
    void SetMuted(bool muted) { client_->SetMuted(muted); }
    void SetNativeAdLayout(const std::shared_ptr<NativeAdLayout>& layout) {
        client_->SetNativeAdLayout(layout);
    }
    void SetNetworkConfigs(const std::shared_ptr<NetworkConfigs>& configs) {
        client_->SetNetworkConfigs(configs);
    }
    void SetLineItemFilter(const std::shared_ptr<LineItemFilter>& filter) {
        client_->SetLineItemFilter(filter);
    }
    void SetBackPressEnable(bool enable) { client_->SetBackPressEnable(enable); }
    void LoadAd() { client_->LoadAd(); }
    bool IsReady() { return client_->IsReady(); }
    std::shared_ptr<LineItem> GetReadyLineItem() { return client_->GetReadyLineItem(); }
    void Show() { client_->Show(); }
    void Show(std::string_view sceneId) { client_->Show(sceneId); }
    void Destroy() { client_->Destroy(); }

  private:
    std::unique_ptr<Common::IMixFullScreenClient> client_;
};

// A view placed in the page, sized in pixels or in density-independent
// units, filled by a banner or a native ad.
class VurErirAd : public AdEvents {
  public:
    explicit VurErirAd(std::string_view adUnitId);
    void SetPosition(AdPosition position) { client_->SetPosition(position); }
    void SetPosition(int32_t x, int32_t y) { client_->SetPosition(x, y); }
    void SetPositionRelative(AdPosition position, int32_t offsetX, int32_t offsetY) {
        client_->SetPositionRelative(position, offsetX, offsetY);
    }
    void SetBannerAdSize(BannerAdSize adSize) { client_->SetBannerAdSize(adSize); }
    void SetExpressAdSize(float width, float height) { client_->SetExpressAdSize(width, height); }
    void SetMuted(bool muted) { client_->SetMuted(muted); }
    void SetNativeAdLayout(const std::shared_ptr<NativeAdLayout>& layout) {
        client_->SetNativeAdLayout(layout);
    }
    void SetNetworkConfigs(const std::shared_ptr<NetworkConfigs>& configs) {
        client_->SetNetworkConfigs(configs);
    }
    void SetLineItemFilter(const std::shared_ptr<LineItemFilter>& filter) {
        client_->SetLineItemFilter(filter);
    }
    void SetWidth(int32_t widthPx) { client_->SetWidth(widthPx); }
    void SetHeight(int32_t heightPx) { client_->SetHeight(heightPx); }
    void SetAndroidWidth(float widthDp) { client_->SetAndroidWidth(widthDp); }
    void SetAndroidHeight(float heightDp) { client_->SetAndroidHeight(heightDp); }
    void LoadAd() { client_->LoadAd(); }
    bool IsReady() { return client_->IsReady(); }
    std::shared_ptr<LineItem> GetReadyLineItem() { return client_->GetReadyLineItem(); }
    void Show() { client_->Show(); }
    void Show(std::string_view sceneId) { client_->Show(sceneId); }
    void Hide() { client_->Hide(); }
    void Destroy() { client_->Destroy(); }

  private:
    std::unique_ptr<Common::IVurErirClient> client_;
};

// No ready line item, hide or destroy: its SDK object lives as long as it.
class SplashAd : public SplashAdEvents {
  public:
    explicit SplashAd(std::string_view adUnitId);
    void SetExpressAdSize(float width, float height) { client_->SetExpressAdSize(width, height); }
    void SetMuted(bool muted) { client_->SetMuted(muted); }
    void SetBottomView(std::string_view bottomView) { client_->SetBottomView(bottomView); }
    void SetBottomText(std::string_view title, std::string_view desc) {
        client_->SetBottomText(title, desc);
    }
    void SetNetworkConfigs(const std::shared_ptr<NetworkConfigs>& configs) {
        client_->SetNetworkConfigs(configs);
    }
    void SetLineItemFilter(const std::shared_ptr<LineItemFilter>& filter) {
        client_->SetLineItemFilter(filter);
    }
    void LoadAd() { client_->LoadAd(); }
    bool IsReady() { return client_->IsReady(); }
    void Show(SplashOrientation orientation) { client_->Show(orientation); }
    void Show(std::string_view sceneId, SplashOrientation orientation) {
        client_->Show(sceneId, orientation);
    }

  private:
    std::unique_ptr<Common::ISplashClient> client_;
};

}  // namespace CorvaneAdSdk::Api
