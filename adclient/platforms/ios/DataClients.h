#pragma once
// The iOS data clients and conversions: each data client holds the native
// handle it was made with (0 included) and asks its entry point on every
// read; object results come back as new views over new clients of the
// handles the native side answered. The reward item and error clients can
// also hold the values a notification carried.
#include <string>

#include "adclient/data/NetworkConfig.h"
#include "adclient/formats/EventArgs.h"
#include "adclient/layout/NativeAdLayout.h"
#include "adclient/platforms/ios/EntryPoints.h"
#include "adclient/tracker/TrackerInfo.h"

namespace CorvaneAdSdk::Platforms::iOS {

class Utils {
  public:
    // The native size number back, as on Android: 2, 3, 11, 34 are sizes,
    // every other number the 320x50 banner.
    static Api::BannerAdSize FromOCBannerAdSize(int size);
    static std::shared_ptr<Api::AdEventArgs> GenerateAdEventArgs(CVADHandle lineItem);
    static std::shared_ptr<Api::AdFailedToLoadEventArgs> GenerateAdFailedToLoadEventArgs(
        int code, const char* message);
    // A new native list of the present elements' handles; none, an empty one.
    static CVADHandle ToNetworkConfigs(const std::shared_ptr<Api::NetworkConfigs>& networkConfigs);
    // A new native segment with the segment's channel, when there is one.
    static CVADHandle ToSegment(const std::shared_ptr<Api::Segment>& segment);
    // A new native layout with one area call per view held (no custom view
    // on iOS); 0 and no call for no layout.
    static CVADHandle ToHostrunNativeAdLayout(const std::shared_ptr<Api::NativeAdLayout>& layout);
    // Members of a JSON object text, values as their text; any other text
    // gives an empty map.
    static OrderedStringMap ServerExtrasFromJson(const std::string& json);
};

class LineItemClient final : public Common::ILineItemClient {
  public:
    explicit LineItemClient(CVADHandle handle) : handle_(handle) {}
    std::string GetMediationVersion() override;
    std::string GetName() override;
    Api::AdType GetAdType() override;
    Api::Network GetNetwork() override;
    int32_t GetPriority() override;
    float GetEcpm() override;
    int32_t GetRequestTimeOut() override;
    bool IsHeaderBidding() override;
    int32_t GetHeaderBiddingTimeOut() override;
    OrderedStringMap GetServerExtras() override;
    std::string GetNetworkAdUnitId() override;
    std::shared_ptr<Api::AdUnit> GetAdUnit() override;
    std::shared_ptr<Api::SecondaryLineItem> GetSecondaryLineItem() override;
    std::string GetTId() override;

  private:
    CVADHandle handle_;
};

class SecondaryLineItemClient final : public Common::ISecondaryLineItemClient {
  public:
    explicit SecondaryLineItemClient(CVADHandle handle) : handle_(handle) {}
    Api::Network GetNetwork() override;
    float GetEcpm() override;
    std::string GetAdUnitId() override;

  private:
    CVADHandle handle_;
};

class AdUnitClient final : public Common::IAdUnitClient {
  public:
    explicit AdUnitClient(CVADHandle handle) : handle_(handle) {}
    std::string GetName() override;
    std::string GetId() override;
    Api::AdType GetAdType() override;
    std::shared_ptr<Api::LoadMode> GetLoadMode() override;
    Api::BannerAdSize GetBannerAdSize() override;
    int32_t GetBannerRefreshInterval() override;
    std::shared_ptr<Api::RewardItem> GetRewardItem() override;
    std::shared_ptr<Api::Segment> GetSegment() override;
    std::vector<std::shared_ptr<Api::LineItem>> GetLineItemList() override;

  private:
    CVADHandle handle_;
};

class LoadModeClient final : public Common::ILoadModeClient {
  public:
    explicit LoadModeClient(CVADHandle handle) : handle_(handle) {}
    Api::LoadMode::Mode GetMode() override;
    int32_t GetParallelCount() override;
    bool IsUseWaterfallCacheFirst() override;
    std::shared_ptr<Api::AutoLoadConfig> GetAutoLoadConfig() override;

  private:
    CVADHandle handle_;
};

class AutoLoadConfigClient final : public Common::IAutoLoadConfigClient {
  public:
    explicit AutoLoadConfigClient(CVADHandle handle) : handle_(handle) {}
    int32_t GetCacheCount() override;
    int32_t GetParallelCount() override;
    int32_t GetMinErrorWaitTime() override;
    int32_t GetMaxErrorWaitTime() override;
    int32_t GetMinFreezeWaitTime() override;
    int32_t GetMaxFreezeWaitTime() override;
    float GetDelayFactor() override;

  private:
    CVADHandle handle_;
};

class SegmentClient final : public Common::ISegmentClient {
  public:
    explicit SegmentClient(CVADHandle handle) : handle_(handle) {}
    std::string GetId() override;
    int32_t GetPriority() override;
    std::string GetChannel() override;
    std::string GetCondition() override;

  private:
    CVADHandle handle_;
};

class AdContentInfoClient final : public Common::IAdContentInfoClient {
  public:
    explicit AdContentInfoClient(CVADHandle handle) : handle_(handle) {}
    std::shared_ptr<Api::LineItem> GetLineItem() override;
    std::string GetTitle() override;
    std::string GetSubTitle() override;
    std::string GetBody() override;
    std::string GetAdvertiser() override;
    std::string GetCallToAction() override;
    // The native SDK has none: "".
    std::string GetPkgName() override { return {}; }
    Api::AdContentInfo::IsApp GetIsApp() override;
    Api::AdContentInfo::ContentType GetContentType() override;
    Api::AdContentInfo::RenderType GetRenderType() override;
    int32_t GetAdMode() override;
    std::string GetIconUrl() override;
    std::string GetImageUrl() override;
    std::string GetClickUrl() override;
    std::string GetVideoUrl() override;
    int32_t GetVideoDuration() override;
    std::string GetRatinig() override;
    std::string GetPrice() override;
    std::string GetStore() override;

  private:
    CVADHandle handle_;
};

class TrackerInfoClient final : public Common::ITrackerInfoClient {
  public:
    explicit TrackerInfoClient(CVADHandle handle) : handle_(handle) {}
    std::shared_ptr<Api::LineItem> GetLineItem() override;
    std::shared_ptr<Api::AdContentInfo> GetAdContentInfo() override;

  private:
    CVADHandle handle_;
};

class TrackerAdUnitInfoClient final : public Common::ITrackerAdUnitInfoClient {
  public:
    explicit TrackerAdUnitInfoClient(CVADHandle handle) : handle_(handle) {}
    std::shared_ptr<Api::AdUnit> GetAdUnit() override;
    std::shared_ptr<Api::AdContentInfo> GetAdContentInfo() override;

  private:
    CVADHandle handle_;
};

// From a handle (asking the native side) or from a notification's values.
class RewardItemClient final : public Common::IRewardItemClient {
  public:
    explicit RewardItemClient(CVADHandle rewardItem) : mRewardItem(rewardItem) {}
    RewardItemClient(std::string rewardType, int32_t amount)
        : mRewardType(std::move(rewardType)), mAmount(amount), fromValues_(true) {}
    std::string GetRewardType() override;
    int32_t GetAmount() override;

  private:
    std::string mRewardType;
    int32_t mAmount = 0;
    CVADHandle mRewardItem = 0;
    bool fromValues_ = false;
};

class AdErrorClient final : public Common::IAdErrorClient {
  public:
    AdErrorClient(int32_t code, std::string message)
        : mErrorCode(code), mErrorMessage(std::move(message)) {}
    int32_t GetCode() override { return mErrorCode; }
    std::string GetMessage() override { return mErrorMessage; }

  private:
    int32_t mErrorCode;
    std::string mErrorMessage;
};

std::shared_ptr<Api::LineItem> WrapLineItem(CVADHandle handle);

}  // namespace CorvaneAdSdk::Platforms::iOS
