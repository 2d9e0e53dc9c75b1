/*
 * Lets code written against the client interfaces run unchanged where there is no SDK to call. A
 * format object such as BannerAd forwards its calls to one of these just as it would to a working
 * client, but a load request ends here: no ad is fetched and IsReady stays false. The classes add
 * no fields of their own, so no argument is kept, no answer depends on an earlier call, and the
 * operations can come in any order.
 */
#pragma once
// The null clients: every client interface but the data ones, with no
// platform behind them. Every operation does nothing or answers false, ""
// or an absent object; handlers can be added and removed, and nothing ever
// raises them. The factory's choice where the platform has no ad network SDK.
#include "adclient/api/Clients.h"

namespace CorvaneAdSdk::Common {

// The parameters are unnamed because nothing reads them. Configs, segments and filters arrive as
// references to shared pointers and are not copied, so the caller's object gains no owner here and
// a filter set here is not asked about any line item.
class DummyCorvaneClient final : public ICorvaneClient {
  public:
    void Init(std::string_view) override {}
    void SetGdprConsent(bool) override {}
    void SetLogEnable(bool) override {}
    void SetTestMode(bool) override {}
    void SetTestServer(std::string_view) override {}
    void SetNetworkDebugMode(bool) override {}
    void SetNetworkDebugMode(Api::Network, bool) override {}
    void SetNetworkTestMode(bool) override {}
    void SetNetworkTestMode(Api::Network, bool) override {}
    void SetiOSAppPauseOnBackground(bool) override {}
    void SetGlobalNetworkConfigs(const std::shared_ptr<Api::NetworkConfigs>&) override {}
    void SetSegment(const std::shared_ptr<Api::Segment>&) override {}
    void SetDownloadConfirmNetwork(Api::DownloadNetwork) override {}
    void SetLineItemFilter(const std::shared_ptr<Api::LineItemFilter>&) override {}
    // An empty string, not an error: a caller cannot tell from the result alone that there is no
    // platform behind it.
    std::string GetUid() override { return {}; }
};

// Lookups ignore the name they are given, so a known and an unknown key both yield an empty
// string.
class DummyCorvaneConfigUtilClient final : public ICorvaneConfigUtilClient {
  public:
    std::string GetAppId() override { return {}; }
    std::string GetAdUnitId(std::string_view) override { return {}; }
    std::string GetChannel() override { return {}; }
    std::string GetString(std::string_view) override { return {}; }
};

// Fixed answers that say nothing about the real screen: code that takes "not portrait" to mean
// landscape will choose its landscape branch here, and its non-tablet one.
class DummyScreenUtilClient final : public IScreenUtilClient {
  public:
    bool IsPortrait() override { return false; }
    bool IsTablet() override { return false; }
};

// The empty body is enough only while the interface leaves no pure virtual method to implement;
// adding one there makes this class abstract, and creating it stops compiling.
class DummyCorvaneTrackerClient final : public ICorvaneTrackerClient {};

class DummyBannerClient final : public IBannerClient {
  public:
    // The two SetPosition overloads are separate virtual functions, so each needs its own
    // override; one does not cover the other.
    void SetPosition(Api::BannerAdPosition) override {}
    void SetPosition(int32_t, int32_t) override {}
    void SetAdSize(Api::BannerAdSize) override {}
    void SetExpressAdSize(float, float) override {}
    void SetMuted(bool) override {}
    void SetNetworkConfigs(const std::shared_ptr<Api::NetworkConfigs>&) override {}
    void SetLineItemFilter(const std::shared_ptr<Api::LineItemFilter>&) override {}
    void LoadAd() override {}
    // Code that waits for true before calling Show will keep waiting, whether or not LoadAd was
    // called.
    bool IsReady() override { return false; }
    // Null goes with IsReady being false: there is no ready ad to describe, so callers must check
    // before reading the line item.
    std::shared_ptr<Api::LineItem> GetReadyLineItem() override { return nullptr; }
    void Show() override {}
    void Hide() override {}
    void Destroy() override {}
};

class DummyInterstitialClient final : public IInterstitialClient {
  public:
    void SetExpressAdSize(float, float) override {}
    void SetMuted(bool) override {}
    void SetNetworkConfigs(const std::shared_ptr<Api::NetworkConfigs>&) override {}
    void SetLineItemFilter(const std::shared_ptr<Api::LineItemFilter>&) override {}
    void LoadAd() override {}
    bool IsReady() override { return false; }
    std::shared_ptr<Api::LineItem> GetReadyLineItem() override { return nullptr; }
    void Show() override {}
    // The scene id is dropped, which makes this overload equal to the plain Show.
    void Show(std::string_view) override {}
    void Destroy() override {}
};

class DummyRewardedVideoClient final : public IRewardedVideoClient {
  public:
    void SetMuted(bool) override {}
    void SetNetworkConfigs(const std::shared_ptr<Api::NetworkConfigs>&) override {}
    void SetLineItemFilter(const std::shared_ptr<Api::LineItemFilter>&) override {}
    void LoadAd() override {}
    bool IsReady() override { return false; }
    std::shared_ptr<Api::LineItem> GetReadyLineItem() override { return nullptr; }
    // Null even after Show, so code that grants a reward from this object has to test it first.
    std::shared_ptr<Api::RewardItem> GetRewardItem() override { return nullptr; }
    void Show() override {}
    void Show(std::string_view) override {}
    void Destroy() override {}
};

class DummyMixFullScreenClient final : public IMixFullScreenClient {
  public:
    void SetBannerAdSize(Api::BannerAdSize) override {}
    void SetExpressAdSize(float, float) override {}
    void SetMuted(bool) override {}
    // The layout is not read or converted here, so neither its name nor its interactive area has
    // any effect.
    void SetNativeAdLayout(const std::shared_ptr<Api::NativeAdLayout>&) override {}
    void SetNetworkConfigs(const std::shared_ptr<Api::NetworkConfigs>&) override {}
    void SetLineItemFilter(const std::shared_ptr<Api::LineItemFilter>&) override {}
    void SetBackPressEnable(bool) override {}
    void LoadAd() override {}
    bool IsReady() override { return false; }
    std::shared_ptr<Api::LineItem> GetReadyLineItem() override { return nullptr; }
    void Show() override {}
    void Show(std::string_view) override {}
    void Destroy() override {}
};

class DummyVurErirClient final : public IVurErirClient {
  public:
    void SetPosition(Api::AdPosition) override {}
    void SetPosition(int32_t, int32_t) override {}
    void SetPositionRelative(Api::AdPosition, int32_t, int32_t) override {}
    void SetBannerAdSize(Api::BannerAdSize) override {}
    void SetExpressAdSize(float, float) override {}
    void SetMuted(bool) override {}
    void SetNativeAdLayout(const std::shared_ptr<Api::NativeAdLayout>&) override {}
    void SetNetworkConfigs(const std::shared_ptr<Api::NetworkConfigs>&) override {}
    void SetLineItemFilter(const std::shared_ptr<Api::LineItemFilter>&) override {}
    // Pixel sizes and the density-independent ones below are discarded alike, so no question
    // arises of which setting wins.
    void SetWidth(int32_t) override {}
    void SetHeight(int32_t) override {}
    void SetAndroidWidth(float) override {}
    void SetAndroidHeight(float) override {}
    void LoadAd() override {}
    bool IsReady() override { return false; }
    std::shared_ptr<Api::LineItem> GetReadyLineItem() override { return nullptr; }
    void Show() override {}
    void Show(std::string_view) override {}
    void Hide() override {}
    void Destroy() override {}
};

// Not final: a platform without a native splash builds on it.
class DummySplashClient : public ISplashClient {
  public:
    // These overrides remain virtual: a derived class replaces the operations it can support and
    // inherits the rest as calls without effect.
    void SetExpressAdSize(float, float) override {}
    void SetMuted(bool) override {}
    void SetBottomView(std::string_view) override {}
    void SetBottomText(std::string_view, std::string_view) override {}
    void SetNetworkConfigs(const std::shared_ptr<Api::NetworkConfigs>&) override {}
    void SetLineItemFilter(const std::shared_ptr<Api::LineItemFilter>&) override {}
    // A derived class that loads something itself must override IsReady along with LoadAd;
    // otherwise the inherited false hides the loaded ad from anyone who asks.
    void LoadAd() override {}
    bool IsReady() override { return false; }
    void Show(Api::SplashOrientation) override {}
    void Show(std::string_view, Api::SplashOrientation) override {}
};

}  // namespace CorvaneAdSdk::Common
