/*
 * Adapts the SDK's Java objects to the Common client interfaces, so that the Api classes can read
 * ad data without knowing about Java. A read goes from the Api object to its client and from there
 * to a Java getter, and a returned object comes back inside another such pair. The clients form a
 * tree that is opened step by step: a line item leads to its ad unit, the ad unit to its load
 * mode, and the load mode to its auto-load settings. A client's only state is the reference given
 * to its constructor, so getters can be called in any order.
 */
#pragma once
// The Android data clients: each holds the SDK's Java object it was made
// with and asks it again on every read, wrapping every object a call returns
// in a new view, also an absent one. Over an absent object (a line item
// without a secondary line item, an ad unit without a reward or segment)
// every getter answers its empty value (""/0/false, Unknown, Serial,
// BANNER_320_50, an empty list) and nested views are views over nothing, so
// descriptions of what the SDK left out still read.
#include "platform/java/Java.h"
#include "adclient/tracker/TrackerInfo.h"

namespace CorvaneAdSdk::Platforms::Android {

// The widest of the clients by reach: its ad unit, secondary line item and server extras all start
// from here. Event arguments, ad content and tracker reports lead to one.
class LineItemClient final : public Common::ILineItemClient {
  public:
    // Explicit, so that a bare Java object does not silently turn into a client. The reference is
    // moved in and is not replaced afterwards.
    explicit LineItemClient(Hostrun::JavaObject object) : object_(std::move(object)) {}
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
    // Shared by all the getters and possibly absent, so reads go through the helpers in the source
    // file that check it first.
    Hostrun::JavaObject object_;
};

// Has no link back to the line item it came from; a caller that needs both must keep both.
class SecondaryLineItemClient final : public Common::ISecondaryLineItemClient {
  public:
    explicit SecondaryLineItemClient(Hostrun::JavaObject object) : object_(std::move(object)) {}
    Api::Network GetNetwork() override;
    float GetEcpm() override;
    std::string GetAdUnitId() override;

  private:
    Hostrun::JavaObject object_;
};

// Mixes three kinds of answer: plain values, nested views that keep asking Java, and a line item
// list whose length is fixed at the moment of the call.
class AdUnitClient final : public Common::IAdUnitClient {
  public:
    explicit AdUnitClient(Hostrun::JavaObject object) : object_(std::move(object)) {}
    std::string GetName() override;
    std::string GetId() override;
    Api::AdType GetAdType() override;
    // Returns a view even if the ad unit has no load mode; such a view reports Serial and counts
    // of 0.
    std::shared_ptr<Api::LoadMode> GetLoadMode() override;
    Api::BannerAdSize GetBannerAdSize() override;
    int32_t GetBannerRefreshInterval() override;
    std::shared_ptr<Api::RewardItem> GetRewardItem() override;
    std::shared_ptr<Api::Segment> GetSegment() override;
    // The elements are live views, but the vector is not: line items added later in Java appear
    // only in a new call.
    std::vector<std::shared_ptr<Api::LineItem>> GetLineItemList() override;

  private:
    Hostrun::JavaObject object_;
};

// Checks the mode before casting it, unlike the ad type and network getters, which pass the SDK's
// number through.
class LoadModeClient final : public Common::ILoadModeClient {
  public:
    explicit LoadModeClient(Hostrun::JavaObject object) : object_(std::move(object)) {}
    Api::LoadMode::Mode GetMode() override;
    int32_t GetParallelCount() override;
    bool IsUseWaterfallCacheFirst() override;
    std::shared_ptr<Api::AutoLoadConfig> GetAutoLoadConfig() override;

  private:
    Hostrun::JavaObject object_;
};

// The end of the chain from ad unit through load mode: its getters return only numbers and open no
// further views.
class AutoLoadConfigClient final : public Common::IAutoLoadConfigClient {
  public:
    explicit AutoLoadConfigClient(Hostrun::JavaObject object) : object_(std::move(object)) {}
    int32_t GetCacheCount() override;
    int32_t GetParallelCount() override;
    int32_t GetMinErrorWaitTime() override;
    int32_t GetMaxErrorWaitTime() override;
    int32_t GetMinFreezeWaitTime() override;
    int32_t GetMaxFreezeWaitTime() override;
    float GetDelayFactor() override;

  private:
    Hostrun::JavaObject object_;
};

// A missing reward has an amount of 0 and no type text, so callers should not take a non-null
// reward view as proof that there is a reward.
class RewardItemClient final : public Common::IRewardItemClient {
  public:
    explicit RewardItemClient(Hostrun::JavaObject object) : object_(std::move(object)) {}
    std::string GetRewardType() override;
    int32_t GetAmount() override;

  private:
    Hostrun::JavaObject object_;
};

// Read-only access to a segment the SDK holds; changing an Api segment that was made by the caller
// does not go through here.
class SegmentClient final : public Common::ISegmentClient {
  public:
    explicit SegmentClient(Hostrun::JavaObject object) : object_(std::move(object)) {}
    std::string GetId() override;
    int32_t GetPriority() override;
    std::string GetChannel() override;
    std::string GetCondition() override;

  private:
    Hostrun::JavaObject object_;
};

// Also made when a failure arrives without an error object, so that handlers can read the code and
// message without a null check.
class AdErrorClient final : public Common::IAdErrorClient {
  public:
    explicit AdErrorClient(Hostrun::JavaObject object) : object_(std::move(object)) {}
    int32_t GetCode() override;
    std::string GetMessage() override;

  private:
    Hostrun::JavaObject object_;
};

// Each field costs a Java call of its own, so describing a whole ad makes many; code that needs a
// field repeatedly should keep the value it read.
class AdContentInfoClient final : public Common::IAdContentInfoClient {
  public:
    explicit AdContentInfoClient(Hostrun::JavaObject object) : object_(std::move(object)) {}
    std::shared_ptr<Api::LineItem> GetLineItem() override;
    std::string GetTitle() override;
    std::string GetSubTitle() override;
    std::string GetBody() override;
    std::string GetAdvertiser() override;
    std::string GetCallToAction() override;
    std::string GetPkgName() override;
    // This and the next two enumerations cross by position, not by a number the SDK assigns, so
    // their order here is tied to the Java declarations.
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
    Hostrun::JavaObject object_;
};

// Pairs the line item of a tracked event with the ad's content. The two are fetched independently,
// so one may be present and the other empty.
class TrackerInfoClient final : public Common::ITrackerInfoClient {
  public:
    explicit TrackerInfoClient(Hostrun::JavaObject object) : object_(std::move(object)) {}
    std::shared_ptr<Api::LineItem> GetLineItem() override;
    std::shared_ptr<Api::AdContentInfo> GetAdContentInfo() override;

  private:
    Hostrun::JavaObject object_;
};

// The form for events that concern an ad unit as a whole: it offers no line item directly, only
// through the ad unit's list or the content.
class TrackerAdUnitInfoClient final : public Common::ITrackerAdUnitInfoClient {
  public:
    explicit TrackerAdUnitInfoClient(Hostrun::JavaObject object) : object_(std::move(object)) {}
    std::shared_ptr<Api::AdUnit> GetAdUnit() override;
    std::shared_ptr<Api::AdContentInfo> GetAdContentInfo() override;

  private:
    Hostrun::JavaObject object_;
};

// New views over a Java object, as the clients wrap what the SDK returns.
std::shared_ptr<Api::LineItem> WrapLineItem(Hostrun::JavaObject object);
// The wrappers declared here are for types that are wrapped in more than one place. The remaining
// clients, such as those for load modes and segments, are wrapped directly in the getter that
// returns them.
std::shared_ptr<Api::AdUnit> WrapAdUnit(Hostrun::JavaObject object);
std::shared_ptr<Api::RewardItem> WrapRewardItem(Hostrun::JavaObject object);
std::shared_ptr<Api::AdContentInfo> WrapAdContentInfo(Hostrun::JavaObject object);

}  // namespace CorvaneAdSdk::Platforms::Android
