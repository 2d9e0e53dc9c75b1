/*
 * Splits the Java bridge into two layers: a template base owns the SDK object and the listener and
 * holds the helpers for operations that several formats share, and one final class per format
 * implements its interface on top. Overrides of shared operations are one-line bodies here that
 * call a base helper, while those particular to a format are defined in the source file. The base
 * is a template because each format has its own interface, and that interface is also what the
 * listener proxy reports to. The derived classes add no fields, so the whole state of a client is
 * in the base.
 */
#pragma once
// The six Android format clients. Each makes its SDK ad object with the
// current activity, gives it the ad unit id and itself as its listener
// before the constructor returns, and then passes every operation on as one
// Java call on it; the SDK's listener calls come back as the client's events
// on the SDK's threads. The interstitial, rewarded video and mixed
// full-screen clients show with the activity read when they were made.
// Destroy only calls the SDK's destroy(): later calls still reach that
// object. Nothing is checked or caught but an absent line-item filter or
// native layout, which makes no call.
#include "adclient/api/Clients.h"
#include "platform/java/Java.h"

namespace CorvaneAdSdk::Platforms::Android {

// What every format client holds. The listener proxy comes last, so it is
// the first to go, waiting for the callbacks in flight.
template <class Interface>
class FormatClient : public Interface {
  protected:
    // Protected, as the base is only meant to be built by a format class. keepActivity must be
    // true for a format whose Java show takes an activity, since mActivity is filled nowhere else.
    // The unit id is handed to the SDK object and not kept in a field, so it cannot be read back
    // from the client.
    FormatClient(std::string_view adClassName, std::string_view listenerInterface,
                 std::string_view adUnitId, bool keepActivity);
    // The shared helpers carry names of their own and are not overrides, because not every
    // interface has every operation: rewarded video, for one, has no SetExpressAdSize. A format
    // exposes just those its interface asks for.
    void SetCommonMuted(bool muted);
    void SetCommonNetworkConfigs(const std::shared_ptr<Api::NetworkConfigs>& networkConfigs);
    void SetCommonLineItemFilter(const std::shared_ptr<Api::LineItemFilter>& filter);
    void SetCommonExpressAdSize(float width, float height);
    bool CommonIsReady();
    std::shared_ptr<Api::LineItem> CommonReadyLineItem();

    // Assigned once, in the constructor body, and used by every operation afterwards. Being
    // declared first it is destroyed last of the fields, so the SDK object is still held while the
    // listener proxy waits for its callbacks.
    Hostrun::JavaObject ad_;
    // Holds an activity only when the constructor was given keepActivity. The Show methods of the
    // three full-screen formats that ask for it pass it to Java.
    Hostrun::JavaObject mActivity;

  private:
    // Fields are destroyed before base classes, so the Interface part that callbacks report to
    // still exists while this goes. A field added below would be destroyed earlier than the proxy,
    // with callbacks possibly still running. Private, because no format needs to reach it after
    // construction.
    Hostrun::JavaProxy listener_;
};

// Shown and hidden in place, with no activity passed and no scene id. A position is either a
// preset or a pair of coordinates; the client keeps neither and just sends on what it is given.
class BannerClient final : public FormatClient<Common::IBannerClient> {
  public:
    explicit BannerClient(std::string_view adUnitId);
    void SetPosition(Api::BannerAdPosition position) override;
    void SetPosition(int32_t x, int32_t y) override;
    void SetAdSize(Api::BannerAdSize adSize) override;
    void SetExpressAdSize(float width, float height) override {
        SetCommonExpressAdSize(width, height);
    }
    void SetMuted(bool muted) override { SetCommonMuted(muted); }
    void SetNetworkConfigs(const std::shared_ptr<Api::NetworkConfigs>& c) override {
        SetCommonNetworkConfigs(c);
    }
    void SetLineItemFilter(const std::shared_ptr<Api::LineItemFilter>& f) override {
        SetCommonLineItemFilter(f);
    }
    void LoadAd() override;
    bool IsReady() override { return CommonIsReady(); }
    std::shared_ptr<Api::LineItem> GetReadyLineItem() override { return CommonReadyLineItem(); }
    void Show() override;
    void Hide() override;
    void Destroy() override;
};

// Has no Hide and no position; an optional scene id is the only thing a caller can vary when
// showing it.
class InterstitialClient final : public FormatClient<Common::IInterstitialClient> {
  public:
    explicit InterstitialClient(std::string_view adUnitId);
    void SetExpressAdSize(float width, float height) override {
        SetCommonExpressAdSize(width, height);
    }
    void SetMuted(bool muted) override { SetCommonMuted(muted); }
    void SetNetworkConfigs(const std::shared_ptr<Api::NetworkConfigs>& c) override {
        SetCommonNetworkConfigs(c);
    }
    void SetLineItemFilter(const std::shared_ptr<Api::LineItemFilter>& f) override {
        SetCommonLineItemFilter(f);
    }
    void LoadAd() override;
    bool IsReady() override { return CommonIsReady(); }
    std::shared_ptr<Api::LineItem> GetReadyLineItem() override { return CommonReadyLineItem(); }
    void Show() override;
    void Show(std::string_view sceneId) override;
    void Destroy() override;
};

class RewardedVideoClient final : public FormatClient<Common::IRewardedVideoClient> {
  public:
    explicit RewardedVideoClient(std::string_view adUnitId);
    void SetMuted(bool muted) override { SetCommonMuted(muted); }
    void SetNetworkConfigs(const std::shared_ptr<Api::NetworkConfigs>& c) override {
        SetCommonNetworkConfigs(c);
    }
    void SetLineItemFilter(const std::shared_ptr<Api::LineItemFilter>& f) override {
        SetCommonLineItemFilter(f);
    }
    void LoadAd() override;
    bool IsReady() override { return CommonIsReady(); }
    std::shared_ptr<Api::LineItem> GetReadyLineItem() override { return CommonReadyLineItem(); }
    // A new view at each call, even when the SDK has no reward to return.
    std::shared_ptr<Api::RewardItem> GetRewardItem() override;
    void Show() override;
    void Show(std::string_view sceneId) override;
    void Destroy() override;
};

// Takes both a banner size and a native layout along with the express size, and shows like the
// interstitial, with the kept activity.
class MixFullScreenClient final : public FormatClient<Common::IMixFullScreenClient> {
  public:
    explicit MixFullScreenClient(std::string_view adUnitId);
    void SetBannerAdSize(Api::BannerAdSize adSize) override;
    void SetExpressAdSize(float width, float height) override {
        SetCommonExpressAdSize(width, height);
    }
    void SetMuted(bool muted) override { SetCommonMuted(muted); }
    void SetNativeAdLayout(const std::shared_ptr<Api::NativeAdLayout>& layout) override;
    void SetNetworkConfigs(const std::shared_ptr<Api::NetworkConfigs>& c) override {
        SetCommonNetworkConfigs(c);
    }
    void SetLineItemFilter(const std::shared_ptr<Api::LineItemFilter>& f) override {
        SetCommonLineItemFilter(f);
    }
    void SetBackPressEnable(bool enable) override;
    void LoadAd() override;
    bool IsReady() override { return CommonIsReady(); }
    std::shared_ptr<Api::LineItem> GetReadyLineItem() override { return CommonReadyLineItem(); }
    void Show() override;
    void Show(std::string_view sceneId) override;
    void Destroy() override;
};

// Combines the placement of a banner with the layout and scene id of the mixed format, but keeps
// no activity.
class VurErirClient final : public FormatClient<Common::IVurErirClient> {
  public:
    explicit VurErirClient(std::string_view adUnitId);
    void SetPosition(Api::AdPosition position) override;
    void SetPosition(int32_t x, int32_t y) override;
    // The third way of placing the ad, next to a bare preset and bare coordinates: a preset
    // shifted by two signed offsets.
    void SetPositionRelative(Api::AdPosition position, int32_t offsetX, int32_t offsetY) override;
    void SetBannerAdSize(Api::BannerAdSize adSize) override;
    void SetExpressAdSize(float width, float height) override {
        SetCommonExpressAdSize(width, height);
    }
    void SetMuted(bool muted) override { SetCommonMuted(muted); }
    void SetNativeAdLayout(const std::shared_ptr<Api::NativeAdLayout>& layout) override;
    void SetNetworkConfigs(const std::shared_ptr<Api::NetworkConfigs>& c) override {
        SetCommonNetworkConfigs(c);
    }
    void SetLineItemFilter(const std::shared_ptr<Api::LineItemFilter>& f) override {
        SetCommonLineItemFilter(f);
    }
    // The size can be given in pixels here or in dp through the two SetAndroid methods below. The
    // client does not convert or remember either, so mixing them leaves the outcome to the SDK.
    void SetWidth(int32_t widthPx) override;
    void SetHeight(int32_t heightPx) override;
    void SetAndroidWidth(float widthDp) override;
    void SetAndroidHeight(float heightDp) override;
    void LoadAd() override;
    bool IsReady() override { return CommonIsReady(); }
    std::shared_ptr<Api::LineItem> GetReadyLineItem() override { return CommonReadyLineItem(); }
    void Show() override;
    void Show(std::string_view sceneId) override;
    void Hide() override;
    void Destroy() override;
};

// The one format without Destroy and without a ready line item. Showing it always takes an
// orientation, with or without a scene id.
class SplashClient final : public FormatClient<Common::ISplashClient> {
  public:
    explicit SplashClient(std::string_view adUnitId);
    void SetExpressAdSize(float width, float height) override {
        SetCommonExpressAdSize(width, height);
    }
    void SetMuted(bool muted) override { SetCommonMuted(muted); }
    void SetBottomView(std::string_view bottomView) override;
    void SetBottomText(std::string_view title, std::string_view desc) override;
    void SetNetworkConfigs(const std::shared_ptr<Api::NetworkConfigs>& c) override {
        SetCommonNetworkConfigs(c);
    }
    void SetLineItemFilter(const std::shared_ptr<Api::LineItemFilter>& f) override {
        SetCommonLineItemFilter(f);
    }
    void LoadAd() override;
    bool IsReady() override { return CommonIsReady(); }
    void Show(Api::SplashOrientation orientation) override;
    void Show(std::string_view sceneId, Api::SplashOrientation orientation) override;
};

}  // namespace CorvaneAdSdk::Platforms::Android
