/*
 * Translates between native handles and the C++ API objects. Reading goes from a stored handle
 * through an entry point to a plain value, a string or another wrapped handle, so a caller can
 * walk from a line item to its ad unit and on to that unit's line items. The Utils builders go the
 * other way, creating a native object, filling it and returning its handle. Nothing is cached and
 * no handle is released here, so a handle must stay valid for as long as its wrapper is read.
 */
#include "adclient/platforms/ios/DataClients.h"

#include <nlohmann/json.hpp>

namespace CorvaneAdSdk::Platforms::iOS {

// Two layers: the client keeps the handle and the view keeps the client. Handle 0 is wrapped like
// any other, so the result is never null and a null check says nothing about whether the native
// object exists.
std::shared_ptr<Api::LineItem> WrapLineItem(CVADHandle handle) {
    return std::make_shared<Api::LineItem>(std::make_shared<LineItemClient>(handle));
}

namespace {
std::shared_ptr<Api::AdUnit> WrapAdUnit(CVADHandle handle) {
    return std::make_shared<Api::AdUnit>(std::make_shared<AdUnitClient>(handle));
}
std::shared_ptr<Api::AdContentInfo> WrapAdContentInfo(CVADHandle handle) {
    return std::make_shared<Api::AdContentInfo>(std::make_shared<AdContentInfoClient>(handle));
}
}  // namespace

// These numbers are not the ones used for setting a size: the banner test sends 4 for 728x90,
// while 11 is read back for it. A plain cast would therefore give wrong sizes. An unlisted number
// such as 7 falls to 320x50.
Api::BannerAdSize Utils::FromOCBannerAdSize(int size) {
    switch (size) {
        case 2:
            return Api::BannerAdSize::BANNER_300_250;
        case 3:
            return Api::BannerAdSize::BANNER_320_100;
        case 11:
            return Api::BannerAdSize::BANNER_728_90;
        case 34:
            return Api::BannerAdSize::BANNER_468_60;
        default:
            return Api::BannerAdSize::BANNER_320_50;
    }
}

// Stores only the handle; names and other details are fetched when a handler asks for them, so
// they are read later than the event was built.
std::shared_ptr<Api::AdEventArgs> Utils::GenerateAdEventArgs(CVADHandle lineItem) {
    auto args = std::make_shared<Api::AdEventArgs>();
    args->lineItem = WrapLineItem(lineItem);
    return args;
}

std::shared_ptr<Api::AdFailedToLoadEventArgs> Utils::GenerateAdFailedToLoadEventArgs(
    int code, const char* message) {
    auto args = std::make_shared<Api::AdFailedToLoadEventArgs>();
    // Code and message are stored by value, so a handler can read them without another native call
    // and after the native message buffer is gone.
    args->adError =
        std::make_shared<Api::AdError>(std::make_shared<AdErrorClient>(code, Text(message)));
    return args;
}

CVADHandle Utils::ToNetworkConfigs(const std::shared_ptr<Api::NetworkConfigs>& networkConfigs) {
    // Created before the null check, so a caller always gets a list handle. Null elements are
    // skipped and the others keep their order.
    CVADHandle list = CVAD(CVADCreateNetworkConfigs)();
    if (networkConfigs)
        for (const auto& config : networkConfigs->GetConfigList())
            if (config) CVAD(CVADAddNetworkConfig)(list, config->ToiOSIntPrt());
    return list;
}

CVADHandle Utils::ToSegment(const std::shared_ptr<Api::Segment>& segment) {
    CVADHandle native = CVAD(CVADCreateSegment)();
    // The pointer goes straight into the call, so even a temporary channel string lives until the
    // call returns. Only the channel is carried over; id, priority and condition are not sent.
    if (segment) CVAD(CVADSetSegmentChannel)(native, segment->GetChannel().c_str());
    return native;
}

CVADHandle Utils::ToHostrunNativeAdLayout(const std::shared_ptr<Api::NativeAdLayout>& layout) {
    if (!layout) return 0;
    CVADHandle native = CVAD(CVADCreateNativeAdLayout)(layout->GetLayout().c_str());
    const auto& area = layout->GetInteractiveArea();
    // A layout without an area is still a usable result, just with no area calls made.
    if (!area) return native;
    using Query = bool (Api::InteractiveArea::*)() const;
    // One table row: the question put to the area, and the entry point to call when the answer is
    // yes, with its name for error reporting.
    struct Call {
        Query has;
        void (*add)(CVADHandle);  // null when the library lacks it
        const char* name;
    };
// Makes the address and the name from one identifier, so the two cannot drift apart.
#define CORVANE_AREA_CALL(query, entry) \
    { &Api::InteractiveArea::query, &::entry, #entry }
    // Row order is call order, which the layout test checks. A new kind of view needs a row here,
    // or it is silently left out.
    const Call calls[] = {
        CORVANE_AREA_CALL(HasTitle, CVADAddInteractiveAreaTitle),
        CORVANE_AREA_CALL(HasSubTitle, CVADAddInteractiveAreaSubTitle),
        CORVANE_AREA_CALL(HasBody, CVADAddInteractiveAreaBody),
        CORVANE_AREA_CALL(HasAdvertiser, CVADAddInteractiveAreaAdvertiser),
        CORVANE_AREA_CALL(HasCallToAction, CVADAddInteractiveAreaCallToAction),
        CORVANE_AREA_CALL(HasIconLayout, CVADAddInteractiveAreaIcon),
        CORVANE_AREA_CALL(HasMediaViewLayout, CVADAddInteractiveAreaMediaView),
        CORVANE_AREA_CALL(HasAdChoicesLayout, CVADAddInteractiveAreaAdChoices),
        CORVANE_AREA_CALL(HasRatingView, CVADAddInteractiveAreaRatingView),
        CORVANE_AREA_CALL(HasRatingTextView, CVADAddInteractiveAreaRatingLabel),
        CORVANE_AREA_CALL(HasPrice, CVADAddInteractiveAreaPrice),
        CORVANE_AREA_CALL(HasStore, CVADAddInteractiveAreaStore),
        CORVANE_AREA_CALL(HasRootLayout, CVADAddInteractiveAreaRootView),
    };
#undef CORVANE_AREA_CALL
    // An entry point is resolved only when its view is held, so a library lacking the icon call,
    // for example, matters only to layouts that have an icon.
    for (const Call& call : calls)
        if (((*area).*call.has)()) Resolve(call.add, call.name)(native);
    return native;
}

OrderedStringMap Utils::ServerExtrasFromJson(const std::string& json) {
    OrderedStringMap out;
    // The false turns parse exceptions off: broken text gives a discarded value, which is not an
    // object and so takes the same empty return as an array. The ordered type keeps members in
    // text order.
    const auto parsed = nlohmann::ordered_json::parse(json, nullptr, false);
    if (!parsed.is_object()) return out;
    // Strings are taken without their quotes and other values as JSON text: {"b": "2", "a": 1}
    // gives b as 2 and then a as 1, and a nested object stays as compact JSON.
    for (const auto& [key, value] : parsed.items())
        out.emplace_back(key, value.is_string() ? value.get<std::string>() : value.dump());
    return out;
}

// The result is an owned string, so it stays good when the native side reuses its buffer. The
// other text getters rely on this too.
std::string LineItemClient::GetMediationVersion() {
    return Text(CVAD(CVADGetLineItemMediationVersion)(handle_));
}
std::string LineItemClient::GetName() {
    return Text(CVAD(CVADGetLineItemName)(handle_));
}
// A cast with no range check, so the enum's numbers must match the native ones. The network, app,
// content and render types are converted the same way.
Api::AdType LineItemClient::GetAdType() {
    return static_cast<Api::AdType>(CVAD(CVADGetLineItemAdType)(handle_));
}
Api::Network LineItemClient::GetNetwork() {
    return static_cast<Api::Network>(CVAD(CVADGetLineItemNetwork)(handle_));
}
int32_t LineItemClient::GetPriority() {
    return CVAD(CVADGetLineItemPriority)(handle_);
}
float LineItemClient::GetEcpm() {
    return CVAD(CVADGetLineItemEcpm)(handle_);
}
int32_t LineItemClient::GetRequestTimeOut() {
    return CVAD(CVADGetLineItemRequestTimeOut)(handle_);
}
bool LineItemClient::IsHeaderBidding() {
    return CVAD(CVADGetLineItemIsHeaderBidding)(handle_);
}
int32_t LineItemClient::GetHeaderBiddingTimeOut() {
    return CVAD(CVADGetLineItemHeaderBiddingTimeOut)(handle_);
}
// The text is fetched and parsed again on each read; a caller that needs several members should
// keep the map.
OrderedStringMap LineItemClient::GetServerExtras() {
    return Utils::ServerExtrasFromJson(Text(CVAD(CVADGetLineItemServerExtras)(handle_)));
}
std::string LineItemClient::GetNetworkAdUnitId() {
    return Text(CVAD(CVADGetLineItemNetworkAdUnitId)(handle_));
}
// Ad units and line items lead to each other by handle only, and each step makes a new object, so
// no ownership cycle forms.
std::shared_ptr<Api::AdUnit> LineItemClient::GetAdUnit() {
    return WrapAdUnit(CVAD(CVADGetLineItemAdUnit)(handle_));
}
// Never null, even if the native side answers 0; the 0 then sits inside the new client.
std::shared_ptr<Api::SecondaryLineItem> LineItemClient::GetSecondaryLineItem() {
    return std::make_shared<Api::SecondaryLineItem>(
        std::make_shared<SecondaryLineItemClient>(CVAD(CVADGetLineItemSecondaryLineItem)(handle_)));
}
std::string LineItemClient::GetTId() {
    return Text(CVAD(CVADGetLineItemTId)(handle_));
}

Api::Network SecondaryLineItemClient::GetNetwork() {
    return static_cast<Api::Network>(CVAD(CVADGetSecondaryLineItemNetwork)(handle_));
}
float SecondaryLineItemClient::GetEcpm() {
    return CVAD(CVADGetSecondaryLineItemEcpm)(handle_);
}
std::string SecondaryLineItemClient::GetAdUnitId() {
    return Text(CVAD(CVADGetSecondaryLineItemAdUnitId)(handle_));
}

std::string AdUnitClient::GetName() {
    return Text(CVAD(CVADGetAdUnitName)(handle_));
}
std::string AdUnitClient::GetId() {
    return Text(CVAD(CVADGetAdUnitId)(handle_));
}
Api::AdType AdUnitClient::GetAdType() {
    return static_cast<Api::AdType>(CVAD(CVADGetAdUnitAdType)(handle_));
}
std::shared_ptr<Api::LoadMode> AdUnitClient::GetLoadMode() {
    return std::make_shared<Api::LoadMode>(
        std::make_shared<LoadModeClient>(CVAD(CVADGetAdUnitLoadMode)(handle_)));
}
// Uses the size table instead of a cast: the native 11 becomes BANNER_728_90.
Api::BannerAdSize AdUnitClient::GetBannerAdSize() {
    return Utils::FromOCBannerAdSize(CVAD(CVADGetAdUnitBannerAdSize)(handle_));
}
int32_t AdUnitClient::GetBannerRefreshInterval() {
    return CVAD(CVADGetAdUnitBannerRefreshInterval)(handle_);
}
// Built from a handle, so type and amount are asked for on each read, unlike a reward that arrived
// with a notification.
std::shared_ptr<Api::RewardItem> AdUnitClient::GetRewardItem() {
    return std::make_shared<Api::RewardItem>(
        std::make_shared<RewardItemClient>(CVAD(CVADGetAdUnitRewardItem)(handle_)));
}
std::shared_ptr<Api::Segment> AdUnitClient::GetSegment() {
    return std::make_shared<Api::Segment>(
        std::make_shared<SegmentClient>(CVAD(CVADGetAdUnitSegment)(handle_)));
}
std::vector<std::shared_ptr<Api::LineItem>> AdUnitClient::GetLineItemList() {
    // Fetched once and used for both the count and the items, so the indexes belong to the array
    // that was counted.
    const CVADHandle array = CVAD(CVADGetAdUnitLineItemArray)(handle_);
    const int count = CVAD(CVADGetAdUnitLineItemArrayCount)(array);
    // Stays empty for a count of zero or below. Items keep the native order, and each is wrapped
    // without checking its handle.
    std::vector<std::shared_ptr<Api::LineItem>> out;
    for (int i = 0; i < count; ++i)
        out.push_back(WrapLineItem(CVAD(CVADGetAdUnitLineItem)(array, i)));
    return out;
}

// Only 2, 3 and 4 pass through as modes; anything else, such as 0, 1 or 5, is read as Serial, so
// an unknown number never reaches a caller.
Api::LoadMode::Mode LoadModeClient::GetMode() {
    const int id = CVAD(CVADGetLoadModeId)(handle_);
    return id >= 2 && id <= 4 ? static_cast<Api::LoadMode::Mode>(id) : Api::LoadMode::Mode::Serial;
}
int32_t LoadModeClient::GetParallelCount() {
    return CVAD(CVADGetLoadModeParallelCount)(handle_);
}
bool LoadModeClient::IsUseWaterfallCacheFirst() {
    return CVAD(CVADGetLoadModeIsUseWaterfallCacheFirst)(handle_);
}
// Asked for whatever the mode is, so getting a config does not show that auto loading is in use.
std::shared_ptr<Api::AutoLoadConfig> LoadModeClient::GetAutoLoadConfig() {
    return std::make_shared<Api::AutoLoadConfig>(
        std::make_shared<AutoLoadConfigClient>(CVAD(CVADGetLoadModeAutoLoadConfig)(handle_)));
}

int32_t AutoLoadConfigClient::GetCacheCount() {
    return CVAD(CVADGetAutoLoadConfigCacheCount)(handle_);
}
int32_t AutoLoadConfigClient::GetParallelCount() {
    return CVAD(CVADGetAutoLoadConfigParallelCount)(handle_);
}
// This and the other three wait times pass the native number on without converting its unit.
int32_t AutoLoadConfigClient::GetMinErrorWaitTime() {
    return CVAD(CVADGetAutoLoadConfigMinErrorTime)(handle_);
}
int32_t AutoLoadConfigClient::GetMaxErrorWaitTime() {
    return CVAD(CVADGetAutoLoadConfigMaxErrorTime)(handle_);
}
int32_t AutoLoadConfigClient::GetMinFreezeWaitTime() {
    return CVAD(CVADGetAutoLoadConfigMinFreezeTime)(handle_);
}
int32_t AutoLoadConfigClient::GetMaxFreezeWaitTime() {
    return CVAD(CVADGetAutoLoadConfigMaxFreezeTime)(handle_);
}
float AutoLoadConfigClient::GetDelayFactor() {
    return CVAD(CVADGetAutoLoadConfigDelayFactor)(handle_);
}

// A segment built by ToSegment was given only a channel, so its other fields hold whatever the
// native side put there.
std::string SegmentClient::GetId() {
    return Text(CVAD(CVADGetSegmentId)(handle_));
}
int32_t SegmentClient::GetPriority() {
    return CVAD(CVADGetSegmentPriority)(handle_);
}
std::string SegmentClient::GetChannel() {
    return Text(CVAD(CVADGetSegmentChannel)(handle_));
}
std::string SegmentClient::GetCondition() {
    return Text(CVAD(CVADGetSegmentCondition)(handle_));
}

std::shared_ptr<Api::LineItem> AdContentInfoClient::GetLineItem() {
    return WrapLineItem(CVAD(CVADGetAdContentInfoLineItem)(handle_));
}
std::string AdContentInfoClient::GetTitle() {
    return Text(CVAD(CVADGetAdContentInfoTitle)(handle_));
}
std::string AdContentInfoClient::GetSubTitle() {
    return Text(CVAD(CVADGetAdContentInfoSubTitle)(handle_));
}
std::string AdContentInfoClient::GetBody() {
    return Text(CVAD(CVADGetAdContentInfoBody)(handle_));
}
std::string AdContentInfoClient::GetAdvertiser() {
    return Text(CVAD(CVADGetAdContentInfoAdvertiser)(handle_));
}
std::string AdContentInfoClient::GetCallToAction() {
    return Text(CVAD(CVADGetAdContentInfoCallToAction)(handle_));
}
Api::AdContentInfo::IsApp AdContentInfoClient::GetIsApp() {
    return static_cast<Api::AdContentInfo::IsApp>(CVAD(CVADGetAdContentInfoIsApp)(handle_));
}
Api::AdContentInfo::ContentType AdContentInfoClient::GetContentType() {
    return static_cast<Api::AdContentInfo::ContentType>(
        CVAD(CVADGetAdContentInfoContentType)(handle_));
}
Api::AdContentInfo::RenderType AdContentInfoClient::GetRenderType() {
    return static_cast<Api::AdContentInfo::RenderType>(
        CVAD(CVADGetAdContentInfoRenderType)(handle_));
}
// Returned as a bare number, unlike the enum results above, so its meaning is left to the caller.
int32_t AdContentInfoClient::GetAdMode() {
    return CVAD(CVADGetAdContentInfoAdMode)(handle_);
}
std::string AdContentInfoClient::GetIconUrl() {
    return Text(CVAD(CVADGetAdContentInfoIconUrl)(handle_));
}
std::string AdContentInfoClient::GetImageUrl() {
    return Text(CVAD(CVADGetAdContentInfoImageUrl)(handle_));
}
std::string AdContentInfoClient::GetClickUrl() {
    return Text(CVAD(CVADGetAdContentInfoClickUrl)(handle_));
}
std::string AdContentInfoClient::GetVideoUrl() {
    return Text(CVAD(CVADGetAdContentInfoVideoUrl)(handle_));
}
int32_t AdContentInfoClient::GetVideoDuration() {
    return CVAD(CVADGetAdContentInfoVideoDuration)(handle_);
}
// The odd spelling has to match the interface method it overrides; the entry point is spelled
// differently. The rating stays text and is not parsed.
std::string AdContentInfoClient::GetRatinig() {
    return Text(CVAD(CVADGetAdContentInfoRating)(handle_));
}
std::string AdContentInfoClient::GetPrice() {
    return Text(CVAD(CVADGetAdContentInfoPrice)(handle_));
}
std::string AdContentInfoClient::GetStore() {
    return Text(CVAD(CVADGetAdContentInfoStore)(handle_));
}

// The tracker info has its own handle, distinct from that of the line item, so the line item
// handle must be asked for and not reused.
std::shared_ptr<Api::LineItem> TrackerInfoClient::GetLineItem() {
    return WrapLineItem(CVAD(CVADGetTrackerInfoLineItem)(handle_));
}
std::shared_ptr<Api::AdContentInfo> TrackerInfoClient::GetAdContentInfo() {
    return WrapAdContentInfo(CVAD(CVADGetTrackerInfoAdContentInfo)(handle_));
}
// Here too the stored handle is that of the info object; the ad unit's own handle comes from the
// native side.
std::shared_ptr<Api::AdUnit> TrackerAdUnitInfoClient::GetAdUnit() {
    return WrapAdUnit(CVAD(CVADGetAdUnitInfoAdUnit)(handle_));
}
std::shared_ptr<Api::AdContentInfo> TrackerAdUnitInfoClient::GetAdContentInfo() {
    return WrapAdContentInfo(CVAD(CVADGetAdUnitInfoAdContentInfo)(handle_));
}

// The flag decides the source, not the handle or the text, because 0 is an accepted handle. A
// reward made from coin and 25 answers from its members without touching the native side.
std::string RewardItemClient::GetRewardType() {
    return fromValues_ ? mRewardType : Text(CVAD(CVADGetRewardItemType)(mRewardItem));
}
// Follows the same flag, so type and amount come from the same source. An amount of 0 from a
// notification is returned as 0 and not treated as absent.
int32_t RewardItemClient::GetAmount() {
    return fromValues_ ? mAmount : CVAD(CVADGetRewardItemAmount)(mRewardItem);
}

}  // namespace CorvaneAdSdk::Platforms::iOS
