/*
 * Implements the read-only data objects that callers receive about ad units, line items, rewards,
 * errors and ad content. Each getter forwards to the platform client behind the object and keeps
 * no copy, so reading a value twice asks the client twice. Except for Segment, an object cannot
 * exist without its client, which is why the getters don't check for one. The ToString methods
 * build on the getters and nest: an ad unit describes its line items, and a line item describes
 * its secondary line item.
 */
#include "adclient/data/Data.h"

#include <array>
#include <stdexcept>

#include "platform/text/Text.h"

namespace CorvaneAdSdk::Api {

namespace {
template <class T>
std::string Txt(T v) {
    return Hostrun::Text::ToString(v);
}

// Used in the constructors' initialiser lists, so a null client throws before the object exists
// and the getters can dereference client_ unchecked.
template <class C>
std::shared_ptr<C> Required(std::shared_ptr<C> client) {
    if (!client) throw std::invalid_argument("a data object needs its client");
    return client;
}

// An absent nested object describes as empty text.
template <class T>
std::string Describe(const std::shared_ptr<T>& object) {
    return object ? object->ToString() : std::string();
}

// Table lookup for enumerations that need not start at 0: first is the number of the first name.
// With first = 1 and four names, 1 gives names[0], 4 gives names[3], and 0 or 5 comes back as
// decimal text. Testing v >= first ahead of the subtraction keeps the index from going negative.
template <size_t N>
std::string Named(const std::array<const char*, N>& names, int32_t v, int32_t first = 0) {
    if (v >= first && static_cast<size_t>(v - first) < N) return names[v - first];
    return Txt(v);
}
}  // namespace

std::string NameOf(LoadMode::Mode v) {
    // The final 1 says that the modes are numbered from 1; without it "Serial" would be given for
    // 0 and each mode would get its successor's name.
    return Named(std::array{"Serial", "Parallel", "Shuffle", "AutoLoad"}, static_cast<int32_t>(v),
                 1);
}
std::string NameOf(AdContentInfo::IsApp v) {
    // YES sits at 0 and NO at 1, so this number must not be read as a boolean.
    return Named(std::array{"YES", "NO", "UNkNOWN"}, static_cast<int32_t>(v));
}
std::string NameOf(AdContentInfo::ContentType v) {
    // Numbered from 0, so 5 gives "VIDEO" and 6 gives "6".
    return Named(std::array{"UNKNOWN", "LARGE_IMAGE", "SMALL_IMAGE", "SMALL_IMAGE_VERTICAL",
                            "GROUP_IMAGE", "VIDEO"},
                 static_cast<int32_t>(v));
}
std::string NameOf(AdContentInfo::RenderType v) {
    return Named(std::array{"UNkNOWN", "CUSTOM", "EXPRESS"}, static_cast<int32_t>(v));
}

LineItem::LineItem(std::shared_ptr<Common::ILineItemClient> client)
    : client_(Required(std::move(client))) {}
std::string LineItem::GetMediationVersion() const {
    return client_->GetMediationVersion();
}
std::string LineItem::GetName() const {
    return client_->GetName();
}
AdType LineItem::GetAdType() const {
    return client_->GetAdType();
}
Network LineItem::GetNetwork() const {
    return client_->GetNetwork();
}
int32_t LineItem::GetPriority() const {
    return client_->GetPriority();
}
float LineItem::GetEcpm() const {
    return client_->GetEcpm();
}
int32_t LineItem::GetRequestTimeOut() const {
    return client_->GetRequestTimeOut();
}
bool LineItem::IsHeaderBidding() const {
    return client_->IsHeaderBidding();
}
int32_t LineItem::GetHeaderBiddingTimeOut() const {
    return client_->GetHeaderBiddingTimeOut();
}
// Returned by value, so changing the result does not alter the line item.
OrderedStringMap LineItem::GetServerExtras() const {
    return client_->GetServerExtras();
}
std::string LineItem::GetNetworkAdUnitId() const {
    return client_->GetNetworkAdUnitId();
}
// May be null; the callers in this class test it before use.
std::shared_ptr<AdUnit> LineItem::GetAdUnit() const {
    return client_->GetAdUnit();
}
std::shared_ptr<SecondaryLineItem> LineItem::GetSecondaryLineItem() const {
    return client_->GetSecondaryLineItem();
}
std::string LineItem::GetTId() const {
    return client_->GetTId();
}

// Each entry ends in "; ", the last one too: a = 1 and b = 2 give "[a: 1; b: 2; ]", and an empty
// map gives "[]". The loop runs over a temporary map, which the range-for keeps alive until it
// ends.
std::string LineItem::GetServerExtrasDesc() const {
    std::string out = "[";
    for (const auto& [key, value] : GetServerExtras()) out += key + ": " + value + "; ";
    return out + "]";
}

// Without an ad unit, the defaults of one that has no banner.
BannerAdSize LineItem::GetBannerAdSize() const {
    auto unit = GetAdUnit();
    return unit ? unit->GetBannerAdSize() : BannerAdSize::BANNER_320_50;
}
int32_t LineItem::GetBannerRefreshInterval() const {
    // Fetched once and then tested, so the null check and the call concern the same object.
    auto unit = GetAdUnit();
    return unit ? unit->GetBannerRefreshInterval() : 0;
}

// Prints the ad unit's banner values as empty text when there is no unit, unlike the two getters
// above, which give BANNER_320_50 and 0. So the text shows whether a unit was there. The unit
// itself is deliberately left out of the description: AdUnit::ToString describes its line items,
// so describing the unit here would make the two call each other without end.
std::string LineItem::ToString() const {
    auto unit = GetAdUnit();
    return "Name is: " + GetName() + ", Network is: " + NameOf(GetNetwork()) +
           ", Priority is: " + Txt(GetPriority()) + ", eCPM is: " + Txt(GetEcpm()) +
           ", BannerAdSize is: " + (unit ? NameOf(unit->GetBannerAdSize()) : std::string()) +
           ", BannerRefreshInterval is: " +
           (unit ? Txt(unit->GetBannerRefreshInterval()) : std::string()) +
           ", RequestTimeOut is: " + Txt(GetRequestTimeOut()) +
           ", IsHeaderBidding is: " + Txt(IsHeaderBidding()) +
           ", HeaderBiddingTimeOut is: " + Txt(GetHeaderBiddingTimeOut()) +
           ", GetServerExtras is: " + GetServerExtrasDesc() + ", SecondaryLineItem is: [" +
           Describe(GetSecondaryLineItem()) + "]";
}

// Throws std::invalid_argument on a null client. Code that has no secondary item passes a null
// SecondaryLineItem pointer around instead, which Describe turns into empty text.
SecondaryLineItem::SecondaryLineItem(std::shared_ptr<Common::ISecondaryLineItemClient> client)
    : client_(Required(std::move(client))) {}
Network SecondaryLineItem::GetNetwork() const {
    return client_->GetNetwork();
}
float SecondaryLineItem::GetEcpm() const {
    return client_->GetEcpm();
}
std::string SecondaryLineItem::GetAdUnitId() const {
    return client_->GetAdUnitId();
}
std::string SecondaryLineItem::ToString() const {
    return "Network is: " + NameOf(GetNetwork()) + ", AdUnitId is: " + GetAdUnitId() +
           ", eCPM is: " + Txt(GetEcpm());
}

AutoLoadConfig::AutoLoadConfig(std::shared_ptr<Common::IAutoLoadConfigClient> client)
    : client_(Required(std::move(client))) {}
int32_t AutoLoadConfig::GetCacheCount() const {
    return client_->GetCacheCount();
}
int32_t AutoLoadConfig::GetParallelCount() const {
    return client_->GetParallelCount();
}
int32_t AutoLoadConfig::GetMinErrorWaitTime() const {
    return client_->GetMinErrorWaitTime();
}
int32_t AutoLoadConfig::GetMaxErrorWaitTime() const {
    return client_->GetMaxErrorWaitTime();
}
int32_t AutoLoadConfig::GetMinFreezeWaitTime() const {
    return client_->GetMinFreezeWaitTime();
}
int32_t AutoLoadConfig::GetMaxFreezeWaitTime() const {
    return client_->GetMaxFreezeWaitTime();
}
float AutoLoadConfig::GetDelayFactor() const {
    return client_->GetDelayFactor();
}
std::string AutoLoadConfig::ToString() const {
    // "MixErrorTime" is the label the SDK's own descriptions use.
    return "CacheCount: " + Txt(GetCacheCount()) + ", ParallelCount: " + Txt(GetParallelCount()) +
           ", MixErrorTime: " + Txt(GetMinErrorWaitTime()) +
           ", MaxErrorTime: " + Txt(GetMaxErrorWaitTime()) +
           ", MinFreezeTime: " + Txt(GetMinFreezeWaitTime()) +
           ", MaxFreezeTime: " + Txt(GetMaxFreezeWaitTime()) +
           ", DelayFactor: " + Txt(GetDelayFactor());
}

// Differs from NameOf(Mode) for numbers outside the enumeration: a mode of 9 gives "UnKnown" here
// but "9" there, and ToString below uses NameOf.
std::string LoadMode::GetModeName(Mode mode) {
    switch (mode) {
        case Mode::Serial:
            return "Serial";
        case Mode::Parallel:
            return "Parallel";
        case Mode::Shuffle:
            return "Shuffle";
        case Mode::AutoLoad:
            return "AutoLoad";
    }
    // Reached when the value matches no enumerator, which a number cast to Mode can cause. With no
    // default in the switch, compilers can warn when a new mode lacks its case.
    return "UnKnown";
}
LoadMode::LoadMode(std::shared_ptr<Common::ILoadModeClient> client)
    : client_(Required(std::move(client))) {}
LoadMode::Mode LoadMode::GetMode() const {
    return client_->GetMode();
}
int32_t LoadMode::GetParallelCount() const {
    return client_->GetParallelCount();
}
bool LoadMode::IsUseWaterfallCacheFirst() const {
    return client_->IsUseWaterfallCacheFirst();
}
// May be null, in which case ToString ends in "AutoLoadConfig: " with nothing after it.
std::shared_ptr<AutoLoadConfig> LoadMode::GetAutoLoadConfig() const {
    return client_->GetAutoLoadConfig();
}
std::string LoadMode::ToString() const {
    return "Mode : " + NameOf(GetMode()) + ", ParallelCount: " + Txt(GetParallelCount()) +
           ", IsUseWaterfallCacheFirst: " + Txt(IsUseWaterfallCacheFirst()) +
           ", AutoLoadConfig: " + Describe(GetAutoLoadConfig());
}

RewardItem::RewardItem(std::shared_ptr<Common::IRewardItemClient> client)
    : client_(Required(std::move(client))) {}
std::string RewardItem::GetRewardType() const {
    return client_->GetRewardType();
}
int32_t RewardItem::GetAmount() const {
    return client_->GetAmount();
}
// An amount of 5 of type "coins" gives "Type: coins, Amount: 5".
std::string RewardItem::ToString() const {
    return "Type: " + GetRewardType() + ", Amount: " + Txt(GetAmount());
}

// The one data object that accepts a null client: a caller can create a segment to pass to the SDK
// before any platform object stands behind it. The getters therefore test client_ and fall back to
// empty text or 0.
Segment::Segment(std::shared_ptr<Common::ISegmentClient> client) : client_(std::move(client)) {}
// Stays in this object; the client's own channel is not changed.
void Segment::SetChannel(std::string channel) {
    channel_ = std::move(channel);
}
std::string Segment::GetId() const {
    return client_ ? client_->GetId() : std::string();
}
int32_t Segment::GetPriority() const {
    return client_ ? client_->GetPriority() : 0;
}
// A channel set on this object wins over the client's. Empty counts as not set: after
// SetChannel("a") the result is "a", and after SetChannel("") it is the client's channel again, or
// empty without a client.
std::string Segment::GetChannel() const {
    if (!channel_.empty()) return channel_;
    return client_ ? client_->GetChannel() : std::string();
}
std::string Segment::GetCondition() const {
    return client_ ? client_->GetCondition() : std::string();
}
std::string Segment::ToString() const {
    return "Id: " + GetId() + ", Priority: " + Txt(GetPriority()) + ", Channel: " + GetChannel() +
           ", Condition: " + GetCondition();
}

AdUnit::AdUnit(std::shared_ptr<Common::IAdUnitClient> client)
    : client_(Required(std::move(client))) {}
std::string AdUnit::GetName() const {
    return client_->GetName();
}
std::string AdUnit::GetId() const {
    return client_->GetId();
}
AdType AdUnit::GetAdType() const {
    return client_->GetAdType();
}
// This, the reward item and the segment may be null; ToString describes such a part as empty text.
std::shared_ptr<LoadMode> AdUnit::GetLoadMode() const {
    return client_->GetLoadMode();
}
BannerAdSize AdUnit::GetBannerAdSize() const {
    return client_->GetBannerAdSize();
}
int32_t AdUnit::GetBannerRefreshInterval() const {
    return client_->GetBannerRefreshInterval();
}
std::shared_ptr<RewardItem> AdUnit::GetRewardItem() const {
    return client_->GetRewardItem();
}
std::shared_ptr<Segment> AdUnit::GetSegment() const {
    return client_->GetSegment();
}
std::vector<std::shared_ptr<LineItem>> AdUnit::GetLineItemList() const {
    return client_->GetLineItemList();
}
// Line items start on a new line with a comma, the first one included, so two items give "[", then
// "\n, lineItem is ..." twice, then "]". An empty list gives "[]", and a null entry leaves nothing
// after "lineItem is ".
std::string AdUnit::ToString() const {
    std::string out =
        "AdUnit Name: " + GetName() + ", Id: " + GetId() + ", AdType: " + NameOf(GetAdType()) +
        ", LoadMode: " + Describe(GetLoadMode()) + ", BannerAdSize: " + NameOf(GetBannerAdSize()) +
        ", BannerRefreshInterval: " + Txt(GetBannerRefreshInterval()) +
        "ms, RewardItem: " + Describe(GetRewardItem()) + ", Segment: " + Describe(GetSegment()) +
        ", LineItemList: [";
    for (const auto& item : GetLineItemList()) out += "\n, lineItem is " + Describe(item);
    return out + "]";
}

AdError::AdError(std::shared_ptr<Common::IAdErrorClient> client)
    : client_(Required(std::move(client))) {}
int32_t AdError::GetCode() const {
    return client_->GetCode();
}
std::string AdError::GetMessage() const {
    return client_->GetMessage();
}
// A code of 3 with the message "timeout" gives "ErrorCode is [3], Message is timeout".
std::string AdError::ToString() const {
    return "ErrorCode is [" + Txt(GetCode()) + "], Message is " + GetMessage();
}

AdContentInfo::AdContentInfo(std::shared_ptr<Common::IAdContentInfoClient> client)
    : client_(Required(std::move(client))) {}
std::shared_ptr<LineItem> AdContentInfo::GetLineItem() const {
    return client_->GetLineItem();
}
std::string AdContentInfo::GetTitle() const {
    return client_->GetTitle();
}
std::string AdContentInfo::GetSubTitle() const {
    return client_->GetSubTitle();
}
std::string AdContentInfo::GetBody() const {
    return client_->GetBody();
}
std::string AdContentInfo::GetAdvertiser() const {
    return client_->GetAdvertiser();
}
std::string AdContentInfo::GetCallToAction() const {
    return client_->GetCallToAction();
}
std::string AdContentInfo::GetPkgName() const {
    return client_->GetPkgName();
}
AdContentInfo::IsApp AdContentInfo::GetIsApp() const {
    return client_->GetIsApp();
}
AdContentInfo::ContentType AdContentInfo::GetContentType() const {
    return client_->GetContentType();
}
AdContentInfo::RenderType AdContentInfo::GetRenderType() const {
    return client_->GetRenderType();
}
// A bare number with no name table, so ToString prints it in decimal, unlike the three
// enumerations above.
int32_t AdContentInfo::GetAdMode() const {
    return client_->GetAdMode();
}
std::string AdContentInfo::GetIconUrl() const {
    return client_->GetIconUrl();
}
std::string AdContentInfo::GetImageUrl() const {
    return client_->GetImageUrl();
}
std::string AdContentInfo::GetClickUrl() const {
    return client_->GetClickUrl();
}
std::string AdContentInfo::GetVideoUrl() const {
    return client_->GetVideoUrl();
}
int32_t AdContentInfo::GetVideoDuration() const {
    return client_->GetVideoDuration();
}
// The spelling matches the client interface's method, so renaming it means changing that interface
// and its implementations too; the text label in ToString is "Rating".
std::string AdContentInfo::GetRatinig() const {
    return client_->GetRatinig();
}
std::string AdContentInfo::GetPrice() const {
    return client_->GetPrice();
}
std::string AdContentInfo::GetStore() const {
    return client_->GetStore();
}
// Leaves out the line item, which has its own ToString. Values go in as they are, without quoting,
// so a title containing ", Body: " would look like a field: the text is for reading, not for
// parsing.
std::string AdContentInfo::ToString() const {
    return "Title: " + GetTitle() + ", SubTitle: " + GetSubTitle() + ", Body: " + GetBody() +
           ", Advertiser: " + GetAdvertiser() + ", CallToAction: " + GetCallToAction() +
           ", PkgName: " + GetPkgName() + ", IsApp: " + NameOf(GetIsApp()) +
           ", ContentType: " + NameOf(GetContentType()) +
           ", RenderType: " + NameOf(GetRenderType()) + ", AdMode: " + Txt(GetAdMode()) +
           ", IconUrl: " + GetIconUrl() + ", ImageUrl: " + GetImageUrl() +
           ", ClickUrl: " + GetClickUrl() + ", VideoUrl: " + GetVideoUrl() +
           ", VideoDuration: " + Txt(GetVideoDuration()) + "ms, Rating: " + GetRatinig() +
           ", Price: " + GetPrice() + ", Store: " + GetStore();
}

}  // namespace CorvaneAdSdk::Api
