/*
 * Answers each read of the ad data by calling the matching getter on the held Java object at that
 * moment. Read makes a single call and ReadThrough makes two in a row, and both turn an absent
 * object into an empty value, so the getters need no checks of their own. Plain values are
 * returned as they come or cast to an enumeration, while returned objects are put into a new
 * client inside a new Api view, which starts the same path one level deeper. No result is kept, so
 * two reads can differ if the Java object changes between them.
 */
#include "adclient/platforms/android/DataClients.h"

#include "adclient/platforms/android/AndroidUtils.h"

namespace CorvaneAdSdk::Platforms::Android {

using Hostrun::JavaObject;

namespace {

// A getter of the held object, or the empty value when there is none.
template <class R>
R Read(const JavaObject& object, std::string_view method) {
    // R{} is 0, false, an empty string or an absent JavaObject, depending on R. The last lets a
    // getter's result go straight into another wrapper. The method name is passed as text, so a
    // misspelt one shows up only when the getter runs.
    if (!object) return R{};
    return object.Call<R>(method);
}

// A number through the object a getter returns: getAdType().getType().
int32_t ReadThrough(const JavaObject& object, std::string_view method, std::string_view inner) {
    // Covers two gaps with one answer: no object to ask, or an object whose getter returns
    // nothing. In both cases the inner method is not called and the result is 0.
    JavaObject middle = Read<JavaObject>(object, method);
    return middle ? middle.Call<int32_t>(inner) : 0;
}

}  // namespace

// Builds two layers: the client owns the Java reference and the Api object owns the client. The
// result is never a null pointer, even for an absent object, so callers can read from it without a
// check.
std::shared_ptr<Api::LineItem> WrapLineItem(JavaObject object) {
    return std::make_shared<Api::LineItem>(std::make_shared<LineItemClient>(std::move(object)));
}
std::shared_ptr<Api::AdUnit> WrapAdUnit(JavaObject object) {
    return std::make_shared<Api::AdUnit>(std::make_shared<AdUnitClient>(std::move(object)));
}
std::shared_ptr<Api::RewardItem> WrapRewardItem(JavaObject object) {
    return std::make_shared<Api::RewardItem>(std::make_shared<RewardItemClient>(std::move(object)));
}
// Used for the content of a tracker report as well, so both kinds of tracker info give the same
// sort of view.
std::shared_ptr<Api::AdContentInfo> WrapAdContentInfo(JavaObject object) {
    return std::make_shared<Api::AdContentInfo>(
        std::make_shared<AdContentInfoClient>(std::move(object)));
}

std::string LineItemClient::GetMediationVersion() {
    return Read<std::string>(object_, "getMediationVersion");
}
std::string LineItemClient::GetName() {
    return Read<std::string>(object_, "getName");
}
// The SDK's type number is cast as it stands, so the enumeration must keep the SDK's numbering. An
// absent type gives 0.
Api::AdType LineItemClient::GetAdType() {
    return static_cast<Api::AdType>(ReadThrough(object_, "getAdType", "getType"));
}
// Goes through the Java Network object to its id; the number crosses unchanged, as it does in
// Utils::ToJavaNetwork.
Api::Network LineItemClient::GetNetwork() {
    return static_cast<Api::Network>(ReadThrough(object_, "getNetwork", "getNetworkId"));
}
int32_t LineItemClient::GetPriority() {
    return Read<int32_t>(object_, "getPriority");
}
float LineItemClient::GetEcpm() {
    return Read<float>(object_, "getEcpm");
}
int32_t LineItemClient::GetRequestTimeOut() {
    return Read<int32_t>(object_, "getRequestTimeOut");
}
bool LineItemClient::IsHeaderBidding() {
    return Read<bool>(object_, "isHeaderBidding");
}
int32_t LineItemClient::GetHeaderBiddingTimeOut() {
    return Read<int32_t>(object_, "getHeaderBiddingTimeOut");
}
// Copies the Java map into a dictionary, so unlike the nested views the result does not follow
// later changes to the map.
OrderedStringMap LineItemClient::GetServerExtras() {
    return Utils::ToCSharpDictionary(Read<JavaObject>(object_, "getServerExtras"));
}
std::string LineItemClient::GetNetworkAdUnitId() {
    return Read<std::string>(object_, "getNetworkAdUnitId");
}
// An ad unit lists line items and a line item names its ad unit. Wrapping only on request keeps
// this circle from recursing and from tying the views together in shared ownership.
std::shared_ptr<Api::AdUnit> LineItemClient::GetAdUnit() {
    return WrapAdUnit(Read<JavaObject>(object_, "getAdUnit"));
}
// The pointer is set even when the line item has no secondary one, so a null check cannot tell the
// two cases apart; only the empty values read from it can.
std::shared_ptr<Api::SecondaryLineItem> LineItemClient::GetSecondaryLineItem() {
    return std::make_shared<Api::SecondaryLineItem>(std::make_shared<SecondaryLineItemClient>(
        Read<JavaObject>(object_, "getSecondaryLineItem")));
}
std::string LineItemClient::GetTId() {
    return Read<std::string>(object_, "getTId");
}

Api::Network SecondaryLineItemClient::GetNetwork() {
    return static_cast<Api::Network>(ReadThrough(object_, "getNetwork", "getNetworkId"));
}
// Here the price is read as a double, under a differently spelt Java name than the line item's
// float getEcpm. Narrowing rounds it to float precision: 0.123456789 becomes about 0.12345679.
float SecondaryLineItemClient::GetEcpm() {
    return static_cast<float>(Read<double>(object_, "geteCPM"));
}
std::string SecondaryLineItemClient::GetAdUnitId() {
    return Read<std::string>(object_, "getAdUnitId");
}

std::string AdUnitClient::GetName() {
    return Read<std::string>(object_, "getName");
}
std::string AdUnitClient::GetId() {
    return Read<std::string>(object_, "getId");
}
Api::AdType AdUnitClient::GetAdType() {
    return static_cast<Api::AdType>(ReadThrough(object_, "getAdType", "getType"));
}
// The mode, the counts and the auto-load settings are not read here, only the object that holds
// them.
std::shared_ptr<Api::LoadMode> AdUnitClient::GetLoadMode() {
    return std::make_shared<Api::LoadMode>(
        std::make_shared<LoadModeClient>(Read<JavaObject>(object_, "getLoadMode")));
}
// Converted to a value at once, not wrapped: code 11 gives BANNER_728_90, while an absent size
// object gives BANNER_320_50.
Api::BannerAdSize AdUnitClient::GetBannerAdSize() {
    return Utils::FromJavaBannerAdSize(Read<JavaObject>(object_, "getBannerAdSize"));
}
int32_t AdUnitClient::GetBannerRefreshInterval() {
    return Read<int32_t>(object_, "getBannerRefreshInterval");
}
std::shared_ptr<Api::RewardItem> AdUnitClient::GetRewardItem() {
    return WrapRewardItem(Read<JavaObject>(object_, "getRewardItem"));
}
std::shared_ptr<Api::Segment> AdUnitClient::GetSegment() {
    return std::make_shared<Api::Segment>(
        std::make_shared<SegmentClient>(Read<JavaObject>(object_, "getSegment")));
}
// Builds a new vector on each call, with one Java call for the list, one for its size and one per
// element. A caller that loops over it should keep the result.
std::vector<std::shared_ptr<Api::LineItem>> AdUnitClient::GetLineItemList() {
    std::vector<std::shared_ptr<Api::LineItem>> out;
    JavaObject list = Read<JavaObject>(object_, "getLineItemList");
    // The calls below go to the list directly instead of through Read, so its absence has to be
    // handled first.
    if (!list) return out;
    // The size is read once, before the loop. A size of 3 leads to get(0), get(1) and get(2); a
    // null element keeps its place as a view over nothing, so positions match the Java list.
    const int32_t size = list.Call<int32_t>("size");
    for (int32_t i = 0; i < size; ++i) out.push_back(WrapLineItem(list.Call<JavaObject>("get", i)));
    return out;
}

// Only ids 2 to 4 are cast. Others, such as 1, 5 or the 0 that stands for a missing mode, become
// Serial, so callers do not meet a mode outside the enumeration.
Api::LoadMode::Mode LoadModeClient::GetMode() {
    const int32_t id = ReadThrough(object_, "getMode", "getId");
    return id >= 2 && id <= 4 ? static_cast<Api::LoadMode::Mode>(id) : Api::LoadMode::Mode::Serial;
}
int32_t LoadModeClient::GetParallelCount() {
    return Read<int32_t>(object_, "getParallelCount");
}
// The Java method's name has an extra Ad in it, so it cannot be derived from the name on this
// side.
bool LoadModeClient::IsUseWaterfallCacheFirst() {
    return Read<bool>(object_, "isUseWaterfallCacheAdFirst");
}
std::shared_ptr<Api::AutoLoadConfig> LoadModeClient::GetAutoLoadConfig() {
    return std::make_shared<Api::AutoLoadConfig>(
        std::make_shared<AutoLoadConfigClient>(Read<JavaObject>(object_, "getAutoLoadConfig")));
}

int32_t AutoLoadConfigClient::GetCacheCount() {
    return Read<int32_t>(object_, "getCacheCount");
}
// Separate from the load mode's own parallel count: the same Java name, asked of a different
// object.
int32_t AutoLoadConfigClient::GetParallelCount() {
    return Read<int32_t>(object_, "getParallelCount");
}
// This wait time and the three after it are passed on as the SDK gives them, with no conversion of
// units.
int32_t AutoLoadConfigClient::GetMinErrorWaitTime() {
    return Read<int32_t>(object_, "getMinErrorWaitTime");
}
int32_t AutoLoadConfigClient::GetMaxErrorWaitTime() {
    return Read<int32_t>(object_, "getMaxErrorWaitTime");
}
int32_t AutoLoadConfigClient::GetMinFreezeWaitTime() {
    return Read<int32_t>(object_, "getMinFreezeWaitTime");
}
int32_t AutoLoadConfigClient::GetMaxFreezeWaitTime() {
    return Read<int32_t>(object_, "getMaxFreezeWaitTime");
}
float AutoLoadConfigClient::GetDelayFactor() {
    return Read<float>(object_, "getDelayFactor");
}

// The Java name is the shorter getType, which here returns text, unlike the numeric getType of an
// ad type.
std::string RewardItemClient::GetRewardType() {
    return Read<std::string>(object_, "getType");
}
int32_t RewardItemClient::GetAmount() {
    return Read<int32_t>(object_, "getAmount");
}

// The reading side of a segment. Segments going to the SDK are built by Utils::ToJavaSegment and
// do not pass through this client.
std::string SegmentClient::GetId() {
    return Read<std::string>(object_, "getId");
}
int32_t SegmentClient::GetPriority() {
    return Read<int32_t>(object_, "getPriority");
}
std::string SegmentClient::GetChannel() {
    return Read<std::string>(object_, "getChannel");
}
std::string SegmentClient::GetCondition() {
    return Read<std::string>(object_, "getCondition");
}

// An absent error also reads as 0, so this number alone does not show whether there was an error
// object.
int32_t AdErrorClient::GetCode() {
    return Read<int32_t>(object_, "getCode");
}
std::string AdErrorClient::GetMessage() {
    return Read<std::string>(object_, "getMessage");
}

// A new view on each call, so two results for the same content are different pointers and should
// be compared by what they read.
std::shared_ptr<Api::LineItem> AdContentInfoClient::GetLineItem() {
    return WrapLineItem(Read<JavaObject>(object_, "getLineItem"));
}
std::string AdContentInfoClient::GetTitle() {
    return Read<std::string>(object_, "getTitle");
}
std::string AdContentInfoClient::GetSubTitle() {
    return Read<std::string>(object_, "getSubTitle");
}
std::string AdContentInfoClient::GetBody() {
    return Read<std::string>(object_, "getBody");
}
std::string AdContentInfoClient::GetAdvertiser() {
    return Read<std::string>(object_, "getAdvertiser");
}
std::string AdContentInfoClient::GetCallToAction() {
    return Read<std::string>(object_, "getCallToAction");
}
std::string AdContentInfoClient::GetPkgName() {
    return Read<std::string>(object_, "getPkgName");
}
// The SDK's Java enumerations, by ordinal.
Api::AdContentInfo::IsApp AdContentInfoClient::GetIsApp() {
    // A Java ordinal counts the constants from 0 in the order they are declared, so the
    // enumerators here must follow that order. A missing value also gives 0 and reads the same as
    // the first constant.
    return static_cast<Api::AdContentInfo::IsApp>(ReadThrough(object_, "getIsApp", "ordinal"));
}
Api::AdContentInfo::ContentType AdContentInfoClient::GetContentType() {
    return static_cast<Api::AdContentInfo::ContentType>(
        ReadThrough(object_, "getContentType", "ordinal"));
}
Api::AdContentInfo::RenderType AdContentInfoClient::GetRenderType() {
    return static_cast<Api::AdContentInfo::RenderType>(
        ReadThrough(object_, "getRenderType", "ordinal"));
}
// Stays a plain number, unlike the three enumerations above, so no numbering has to be kept in
// step.
int32_t AdContentInfoClient::GetAdMode() {
    return Read<int32_t>(object_, "getAdMode");
}
std::string AdContentInfoClient::GetIconUrl() {
    return Read<std::string>(object_, "getIconUrl");
}
std::string AdContentInfoClient::GetImageUrl() {
    return Read<std::string>(object_, "getImageUrl");
}
std::string AdContentInfoClient::GetClickUrl() {
    return Read<std::string>(object_, "getClickUrl");
}
std::string AdContentInfoClient::GetVideoUrl() {
    return Read<std::string>(object_, "getVideoUrl");
}
int32_t AdContentInfoClient::GetVideoDuration() {
    return Read<int32_t>(object_, "getVideoDuration");
}
std::string AdContentInfoClient::GetRatinig() {
    return Read<std::string>(object_, "getRatinig");
}
std::string AdContentInfoClient::GetPrice() {
    return Read<std::string>(object_, "getPrice");
}
std::string AdContentInfoClient::GetStore() {
    return Read<std::string>(object_, "getStore");
}

std::shared_ptr<Api::LineItem> TrackerInfoClient::GetLineItem() {
    return WrapLineItem(Read<JavaObject>(object_, "getLineItem"));
}
// Content the SDK did not supply still gives a view, whose texts are empty and whose numbers are
// 0.
std::shared_ptr<Api::AdContentInfo> TrackerInfoClient::GetAdContentInfo() {
    return WrapAdContentInfo(Read<JavaObject>(object_, "getAdContentInfo"));
}

// The ad unit takes the place that the line item has in TrackerInfoClient; the content is read the
// same way in both.
std::shared_ptr<Api::AdUnit> TrackerAdUnitInfoClient::GetAdUnit() {
    return WrapAdUnit(Read<JavaObject>(object_, "getAdUnit"));
}
std::shared_ptr<Api::AdContentInfo> TrackerAdUnitInfoClient::GetAdContentInfo() {
    return WrapAdContentInfo(Read<JavaObject>(object_, "getAdContentInfo"));
}

}  // namespace CorvaneAdSdk::Platforms::Android
