#pragma once
// What the SDK describes its ads with: ad units, the line items that serve
// them (each with a secondary line item), load modes, rewards, segments, load
// errors and the shown creative; and the data clients that read each from
// the SDK.
//
// Every object but Segment is a read-only view over its data client: each
// getter asks the client again (on Android every getter crosses to Java), so
// a reader that needs a stable value copies it; nested objects come back as
// new views on every call. Views are made by the platform bridges, never by
// callers. Readable from any thread.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "adclient/api/Enums.h"

namespace CorvaneAdSdk {

// A map of texts in the order the SDK listed them.
using OrderedStringMap = std::vector<std::pair<std::string, std::string>>;

namespace Common {
class ILineItemClient;
class ISecondaryLineItemClient;
class IAdUnitClient;
class ILoadModeClient;
class IAutoLoadConfigClient;
class IRewardItemClient;
class ISegmentClient;
class IAdErrorClient;
class IAdContentInfoClient;
}  // namespace Common

namespace Api {

class AdUnit;
class SecondaryLineItem;

class LineItem {
  public:
    explicit LineItem(std::shared_ptr<Common::ILineItemClient> client);
    std::string GetMediationVersion() const;
    std::string GetName() const;
    AdType GetAdType() const;
    Network GetNetwork() const;
    int32_t GetPriority() const;
    float GetEcpm() const;
    int32_t GetRequestTimeOut() const;
    bool IsHeaderBidding() const;
    int32_t GetHeaderBiddingTimeOut() const;
    OrderedStringMap GetServerExtras() const;
    std::string GetNetworkAdUnitId() const;
    std::shared_ptr<AdUnit> GetAdUnit() const;
    std::shared_ptr<SecondaryLineItem> GetSecondaryLineItem() const;
    std::string GetTId() const;
    // "[key: value; key: value; ]", "[]" when there is none.
    std::string GetServerExtrasDesc() const;
    // The ad unit's.
    BannerAdSize GetBannerAdSize() const;
    int32_t GetBannerRefreshInterval() const;
    std::string ToString() const;

  private:
    std::shared_ptr<Common::ILineItemClient> client_;
};

// A mediation layer's own pick: its network, unit and price.
class SecondaryLineItem {
  public:
    explicit SecondaryLineItem(std::shared_ptr<Common::ISecondaryLineItemClient> client);
    Network GetNetwork() const;
    float GetEcpm() const;
    std::string GetAdUnitId() const;
    std::string ToString() const;

  private:
    std::shared_ptr<Common::ISecondaryLineItemClient> client_;
};

class AutoLoadConfig {
  public:
    explicit AutoLoadConfig(std::shared_ptr<Common::IAutoLoadConfigClient> client);
    int32_t GetCacheCount() const;
    int32_t GetParallelCount() const;
    int32_t GetMinErrorWaitTime() const;
    int32_t GetMaxErrorWaitTime() const;
    int32_t GetMinFreezeWaitTime() const;
    int32_t GetMaxFreezeWaitTime() const;
    float GetDelayFactor() const;
    std::string ToString() const;

  private:
    std::shared_ptr<Common::IAutoLoadConfigClient> client_;
};

class LoadMode {
  public:
    enum class Mode : int32_t { Serial = 1, Parallel = 2, Shuffle = 3, AutoLoad = 4 };
    // "Serial", "Parallel", "Shuffle", "AutoLoad", else "UnKnown".
    static std::string GetModeName(Mode mode);

    explicit LoadMode(std::shared_ptr<Common::ILoadModeClient> client);
    Mode GetMode() const;
    int32_t GetParallelCount() const;
    bool IsUseWaterfallCacheFirst() const;
    std::shared_ptr<AutoLoadConfig> GetAutoLoadConfig() const;
    std::string ToString() const;

  private:
    std::shared_ptr<Common::ILoadModeClient> client_;
};

class RewardItem {
  public:
    explicit RewardItem(std::shared_ptr<Common::IRewardItemClient> client);
    std::string GetRewardType() const;
    int32_t GetAmount() const;
    std::string ToString() const;

  private:
    std::shared_ptr<Common::IRewardItemClient> client_;
};

// A user segment: the caller's own (default constructor; only its channel
// reaches the SDK) or an ad unit's, over its client. Without a client the
// getters other than the channel answer "" and 0.
class Segment {
  public:
    Segment() = default;
    explicit Segment(std::shared_ptr<Common::ISegmentClient> client);
    void SetChannel(std::string channel);
    std::string GetId() const;
    int32_t GetPriority() const;
    // The local channel when set and not empty, else the client's, else "".
    std::string GetChannel() const;
    std::string GetCondition() const;
    std::string ToString() const;

  private:
    std::string channel_;
    std::shared_ptr<Common::ISegmentClient> client_;
};

class AdUnit {
  public:
    explicit AdUnit(std::shared_ptr<Common::IAdUnitClient> client);
    std::string GetName() const;
    std::string GetId() const;
    AdType GetAdType() const;
    std::shared_ptr<LoadMode> GetLoadMode() const;
    BannerAdSize GetBannerAdSize() const;
    // Milliseconds.
    int32_t GetBannerRefreshInterval() const;
    std::shared_ptr<RewardItem> GetRewardItem() const;
    std::shared_ptr<Segment> GetSegment() const;
    std::vector<std::shared_ptr<LineItem>> GetLineItemList() const;
    std::string ToString() const;

  private:
    std::shared_ptr<Common::IAdUnitClient> client_;
};

class AdError {
  public:
    static constexpr int32_t ERROR_CODE_INTERNAL_ERROR = 0;
    static constexpr int32_t ERROR_CODE_INVALID_REQUEST = 1;
    static constexpr int32_t ERROR_CODE_NETWORK_ERROR = 2;
    static constexpr int32_t ERROR_CODE_NO_FILL = 3;
    static constexpr int32_t ERROR_CODE_TIMEOUT = 4;

    explicit AdError(std::shared_ptr<Common::IAdErrorClient> client);
    int32_t GetCode() const;
    std::string GetMessage() const;
    std::string ToString() const;

  private:
    std::shared_ptr<Common::IAdErrorClient> client_;
};

// The creative that was shown.
class AdContentInfo {
  public:
    enum class IsApp : int32_t { YES = 0, NO = 1, UNkNOWN = 2 };
    enum class ContentType : int32_t {
        UNKNOWN = 0,
        LARGE_IMAGE = 1,
        SMALL_IMAGE = 2,
        SMALL_IMAGE_VERTICAL = 3,
        GROUP_IMAGE = 4,
        VIDEO = 5
    };
    enum class RenderType : int32_t { UNkNOWN = 0, CUSTOM = 1, EXPRESS = 2 };

    explicit AdContentInfo(std::shared_ptr<Common::IAdContentInfoClient> client);
    std::shared_ptr<LineItem> GetLineItem() const;
    std::string GetTitle() const;
    std::string GetSubTitle() const;
    std::string GetBody() const;
    std::string GetAdvertiser() const;
    std::string GetCallToAction() const;
    std::string GetPkgName() const;
    IsApp GetIsApp() const;
    ContentType GetContentType() const;
    RenderType GetRenderType() const;
    int32_t GetAdMode() const;
    std::string GetIconUrl() const;
    std::string GetImageUrl() const;
    std::string GetClickUrl() const;
    std::string GetVideoUrl() const;
    // Milliseconds.
    int32_t GetVideoDuration() const;
    std::string GetRatinig() const;
    std::string GetPrice() const;
    std::string GetStore() const;
    std::string ToString() const;

  private:
    std::shared_ptr<Common::IAdContentInfoClient> client_;
};

std::string NameOf(LoadMode::Mode v);
std::string NameOf(AdContentInfo::IsApp v);
std::string NameOf(AdContentInfo::ContentType v);
std::string NameOf(AdContentInfo::RenderType v);

}  // namespace Api

// The data clients: one per data object, implemented by each platform
// bridge over the SDK's own object.
namespace Common {

class ILineItemClient {
  public:
    virtual ~ILineItemClient() = default;
    virtual std::string GetMediationVersion() = 0;
    virtual std::string GetName() = 0;
    virtual Api::AdType GetAdType() = 0;
    virtual Api::Network GetNetwork() = 0;
    virtual int32_t GetPriority() = 0;
    virtual float GetEcpm() = 0;
    virtual int32_t GetRequestTimeOut() = 0;
    virtual bool IsHeaderBidding() = 0;
    virtual int32_t GetHeaderBiddingTimeOut() = 0;
    virtual OrderedStringMap GetServerExtras() = 0;
    virtual std::string GetNetworkAdUnitId() = 0;
    virtual std::shared_ptr<Api::AdUnit> GetAdUnit() = 0;
    virtual std::shared_ptr<Api::SecondaryLineItem> GetSecondaryLineItem() = 0;
    virtual std::string GetTId() = 0;
};

class ISecondaryLineItemClient {
  public:
    virtual ~ISecondaryLineItemClient() = default;
    virtual Api::Network GetNetwork() = 0;
    virtual float GetEcpm() = 0;
    virtual std::string GetAdUnitId() = 0;
};

class IAdUnitClient {
  public:
    virtual ~IAdUnitClient() = default;
    virtual std::string GetName() = 0;
    virtual std::string GetId() = 0;
    virtual Api::AdType GetAdType() = 0;
    virtual std::shared_ptr<Api::LoadMode> GetLoadMode() = 0;
    virtual Api::BannerAdSize GetBannerAdSize() = 0;
    virtual int32_t GetBannerRefreshInterval() = 0;
    virtual std::shared_ptr<Api::RewardItem> GetRewardItem() = 0;
    virtual std::shared_ptr<Api::Segment> GetSegment() = 0;
    virtual std::vector<std::shared_ptr<Api::LineItem>> GetLineItemList() = 0;
};

class ILoadModeClient {
  public:
    virtual ~ILoadModeClient() = default;
    virtual Api::LoadMode::Mode GetMode() = 0;
    virtual int32_t GetParallelCount() = 0;
    virtual bool IsUseWaterfallCacheFirst() = 0;
    virtual std::shared_ptr<Api::AutoLoadConfig> GetAutoLoadConfig() = 0;
};

class IAutoLoadConfigClient {
  public:
    virtual ~IAutoLoadConfigClient() = default;
    virtual int32_t GetCacheCount() = 0;
    virtual int32_t GetParallelCount() = 0;
    virtual int32_t GetMinErrorWaitTime() = 0;
    virtual int32_t GetMaxErrorWaitTime() = 0;
    virtual int32_t GetMinFreezeWaitTime() = 0;
    virtual int32_t GetMaxFreezeWaitTime() = 0;
    virtual float GetDelayFactor() = 0;
};

class IRewardItemClient {
  public:
    virtual ~IRewardItemClient() = default;
    virtual std::string GetRewardType() = 0;
    virtual int32_t GetAmount() = 0;
};

class ISegmentClient {
  public:
    virtual ~ISegmentClient() = default;
    virtual std::string GetId() = 0;
    virtual int32_t GetPriority() = 0;
    virtual std::string GetChannel() = 0;
    virtual std::string GetCondition() = 0;
};

class IAdErrorClient {
  public:
    virtual ~IAdErrorClient() = default;
    virtual int32_t GetCode() = 0;
    virtual std::string GetMessage() = 0;
};

class IAdContentInfoClient {
  public:
    virtual ~IAdContentInfoClient() = default;
    virtual std::shared_ptr<Api::LineItem> GetLineItem() = 0;
    virtual std::string GetTitle() = 0;
    virtual std::string GetSubTitle() = 0;
    virtual std::string GetBody() = 0;
    virtual std::string GetAdvertiser() = 0;
    virtual std::string GetCallToAction() = 0;
    virtual std::string GetPkgName() = 0;
    virtual Api::AdContentInfo::IsApp GetIsApp() = 0;
    virtual Api::AdContentInfo::ContentType GetContentType() = 0;
    virtual Api::AdContentInfo::RenderType GetRenderType() = 0;
    virtual int32_t GetAdMode() = 0;
    virtual std::string GetIconUrl() = 0;
    virtual std::string GetImageUrl() = 0;
    virtual std::string GetClickUrl() = 0;
    virtual std::string GetVideoUrl() = 0;
    virtual int32_t GetVideoDuration() = 0;
    virtual std::string GetRatinig() = 0;
    virtual std::string GetPrice() = 0;
    virtual std::string GetStore() = 0;
};

}  // namespace Common
}  // namespace CorvaneAdSdk
