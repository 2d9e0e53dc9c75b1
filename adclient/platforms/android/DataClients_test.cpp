/*
 * Checks how Java data objects look from the Api side: a test builds scripted objects in the test
 * VM, wraps one in a client such as LineItemClient, puts an Api view on top and compares what the
 * view returns or prints. A value thus travels from a scripted getter through the client to the
 * view, with ids turning into enums on the way. The fixture supplies the two larger structures, a
 * hash map and a complete ad unit, so the tests script little beyond what they vary. The journal
 * of Java calls is shared within a test, so counting needs a clear first.
 */
#include "adclient/platforms/android/DataClients.h"

#include <gtest/gtest.h>

#include "adclient/testing/AndroidSdk.h"

namespace CorvaneAdSdk::Platforms::Android {
namespace {

using Api::BannerAdSize;
using Testing::AdNetworkStandIn;
using Testing::AndroidSdkTest;
using Testing::JavaObject;
using Testing::JavaValue;
using Testing::JavaVm;

// Both builders make new Java objects on each call, so a test can rescript one result without
// changing another.
class AndroidDataTest : public AndroidSdkTest {
  protected:
    // Imitates a HashMap only along one path: entrySet(), toArray(), then getKey() and getValue()
    // on each node. The nodes keep the order of the argument, so k1 and k2 read back in that order
    // and the expected text is fixed, which a real HashMap does not promise. No entries give a map
    // with an empty array, which is a different case from a null map.
    JavaObject Map(std::vector<std::pair<const char*, const char*>> entries) {
        JavaVm& vm = JavaVm::Get();
        std::vector<JavaValue> nodes;
        for (auto [k, v] : entries)
            nodes.emplace_back(
                vm.MakeObject("java.util.HashMap$Node", {{"getKey", k}, {"getValue", v}}));
        JavaObject set =
            vm.MakeObject("java.util.HashMap$EntrySet", {{"toArray", vm.MakeArray(nodes)}});
        return vm.MakeObject("java.util.HashMap", {{"entrySet", set}});
    }

    // A rewarded ad unit whose line item list holds the given line items.
    JavaObject AdUnit(std::vector<JavaValue> lineItems) {
        JavaVm& vm = JavaVm::Get();
        // The numbers differ within the object, so a getter wired to the wrong field shows in the
        // printed text. The parallel count is 3 here and 4 in the load mode around it for the same
        // reason.
        JavaObject autoLoad =
            vm.MakeObject("demo.AutoLoadConfig", {{"getCacheCount", JavaValue(int32_t{2})},
                                                  {"getParallelCount", JavaValue(int32_t{3})},
                                                  {"getMinErrorWaitTime", JavaValue(int32_t{10})},
                                                  {"getMaxErrorWaitTime", JavaValue(int32_t{20})},
                                                  {"getMinFreezeWaitTime", JavaValue(int32_t{30})},
                                                  {"getMaxFreezeWaitTime", JavaValue(int32_t{40})},
                                                  {"getDelayFactor", JavaValue(1.5f)}});
        // The mode is an object with a getId() of its own, so reaching the 2 takes a second Java
        // call; the view reads that id as Parallel.
        JavaObject loadMode =
            vm.MakeObject("demo.LoadMode", {{"getMode", Numbered("demo.Mode", "getId", 2)},
                                            {"getParallelCount", JavaValue(int32_t{4})},
                                            {"isUseWaterfallCacheAdFirst", JavaValue(true)},
                                            {"getAutoLoadConfig", autoLoad}});
        // Ad type 4 reads as RewardedVideo and size id 34 as BANNER_468_60. The type answers to
        // getType but the size to getId, so the two cannot be read by one method name. The
        // interval is in milliseconds: the ad unit prints it as 30000ms.
        return vm.MakeObject(
            "demo.AdUnit",
            {{"getName", JavaValue("reward")},
             {"getId", JavaValue("u1")},
             {"getAdType", Numbered(kAdType, "getType", 4)},
             {"getLoadMode", loadMode},
             {"getBannerAdSize", Numbered(AdNetworkStandIn::kBannerAdSize, "getId", 34)},
             {"getBannerRefreshInterval", JavaValue(int32_t{30000})},
             {"getRewardItem",
              vm.MakeObject("demo.Reward", {{"getType", JavaValue("coin")},
                                            {"getAmount", JavaValue(int32_t{5})}})},
             {"getSegment", vm.MakeObject("demo.Segment", {{"getId", JavaValue("s")},
                                                           {"getPriority", JavaValue(int32_t{2})},
                                                           {"getChannel", JavaValue("gp")},
                                                           {"getCondition", JavaValue("c")}})},
             {"getLineItemList", List(std::move(lineItems))}});
    }
};

// Covers the way from number to enum to printed name: ad type 4 becomes RewardedVideo and network
// 47 becomes AppLovin_Max. The banner size and refresh interval expected below match the ad unit's
// 34 and 30000; the answers added to the item here hold neither.
TEST_F(AndroidDataTest, ALineItemReadsEveryFieldFromTheSdkAndDescribesItself) {
    JavaObject item = LineItem("li", 4, 47);
    // These answers are added to the object that LineItem has already made. The client holds that
    // object and not copies of its values, so a getter scripted later would be seen as well.
    Answer(item, {{"getMediationVersion", JavaValue("9.1")},
                  {"getPriority", JavaValue(int32_t{3})},
                  {"getEcpm", JavaValue(1.5f)},
                  {"getRequestTimeOut", JavaValue(int32_t{5000})},
                  {"isHeaderBidding", JavaValue(true)},
                  {"getHeaderBiddingTimeOut", JavaValue(int32_t{300})},
                  {"getServerExtras", Map({{"k1", "v1"}, {"k2", "v2"}})},
                  {"getNetworkAdUnitId", JavaValue("net-unit")},
                  {"getTId", JavaValue("t-9")},
                  {"getAdUnit", AdUnit({})}});
    Api::LineItem view(std::make_shared<LineItemClient>(item));
    EXPECT_EQ(view.GetMediationVersion(), "9.1");
    EXPECT_EQ(view.GetAdType(), Api::AdType::RewardedVideo);
    EXPECT_EQ(view.GetNetwork(), Api::Network::AppLovin_Max);
    // Each pair ends in a semicolon and a blank, the last one too, hence the blank before the
    // closing bracket.
    EXPECT_EQ(view.GetServerExtrasDesc(), "[k1: v1; k2: v2; ]");
    EXPECT_EQ(view.GetBannerAdSize(), BannerAdSize::BANNER_468_60);
    EXPECT_EQ(view.GetBannerRefreshInterval(), 30000);
    EXPECT_EQ(view.GetTId(), "t-9");
    // No secondary line item from the SDK: still one, with the defaults.
    EXPECT_EQ(view.ToString(),
              "Name is: li, Network is: AppLovin_Max, Priority is: 3, eCPM is: 1.5, BannerAdSize "
              "is: BANNER_468_60, "
              "BannerRefreshInterval is: 30000, RequestTimeOut is: 5000, IsHeaderBidding is: True, "
              "HeaderBiddingTimeOut is: 300, GetServerExtras is: [k1: v1; k2: v2; ], "
              "SecondaryLineItem is: "
              "[Network is: Unknown, AdUnitId is: , eCPM is: 0]");
    // Nothing cached: each read crosses again and makes a new view.
    EXPECT_NE(view.GetAdUnit(), view.GetAdUnit());
    // ToString above has already read the name, so the journal is emptied to leave just the two
    // reads below to count.
    journal().Clear();
    view.GetName();
    view.GetName();
    EXPECT_EQ(journal().Calls("getName").size(), 2u);
}

TEST_F(AndroidDataTest,
       SecondaryLineItemsNarrowTheSdksDoubleAndEmptyServerExtrasDescribeAsBrackets) {
    // geteCPM answers with a Java double, while a line item's own getEcpm answers with a float.
    // 2.25 fits a float exactly, so it prints unchanged after narrowing; a value such as 0.1 would
    // be rounded. Network id 56 reads as TradPlus.
    JavaObject secondary = JavaVm::Get().MakeObject(
        "demo.Secondary", {{"geteCPM", JavaValue(2.25)},
                           {"getAdUnitId", JavaValue("max-1")},
                           {"getNetwork", Numbered(kNetwork, "getNetworkId", 56)}});
    JavaObject item = LineItem("li");
    Answer(item, {{"getSecondaryLineItem", secondary}, {"getServerExtras", Map({})}});
    Api::LineItem view(std::make_shared<LineItemClient>(item));
    EXPECT_EQ(view.GetSecondaryLineItem()->ToString(),
              "Network is: TradPlus, AdUnitId is: max-1, eCPM is: 2.25");
    EXPECT_EQ(view.GetServerExtrasDesc(), "[]");
    // Rescripting the object changes what the existing view returns, because the map is read anew
    // at each call. A null map and an empty one give the same text.
    Answer(item, {{"getServerExtras", JavaValue::Null()}});
    EXPECT_EQ(view.GetServerExtrasDesc(), "[]");
}

// Ids 2, 3 and 4 give Parallel, Shuffle and AutoLoad. The rows around them, 0, 1, 5 and the
// negative -3, all give Serial, so a caller gets a usable mode even for an id without an entry.
TEST_F(AndroidDataTest, LoadModesReadUnknownIdsAsSerial) {
    struct Row {
        int32_t id;
        Api::LoadMode::Mode mode;
    } rows[] = {{0, Api::LoadMode::Mode::Serial},   {1, Api::LoadMode::Mode::Serial},
                {5, Api::LoadMode::Mode::Serial},   {-3, Api::LoadMode::Mode::Serial},
                {2, Api::LoadMode::Mode::Parallel}, {3, Api::LoadMode::Mode::Shuffle},
                {4, Api::LoadMode::Mode::AutoLoad}};
    for (const Row& row : rows) {
        JavaObject java = JavaVm::Get().MakeObject(
            "demo.LoadMode", {{"getMode", Numbered("demo.Mode", "getId", row.id)}});
        // The id is added to the failure message because all rows share this one check.
        EXPECT_EQ(Api::LoadMode(std::make_shared<LoadModeClient>(java)).GetMode(), row.mode)
            << row.id;
    }
    // GetModeName works on the enum and does not fall back to Serial. An id of 5 from Java
    // therefore reads as Serial, whereas the enum value 5, which takes a cast to make, is named
    // UnKnown.
    EXPECT_EQ(Api::LoadMode::GetModeName(static_cast<Api::LoadMode::Mode>(0)), "UnKnown");
    EXPECT_EQ(Api::LoadMode::GetModeName(static_cast<Api::LoadMode::Mode>(5)), "UnKnown");
    EXPECT_EQ(Api::LoadMode::GetModeName(Api::LoadMode::Mode::Shuffle), "Shuffle");
}

TEST_F(AndroidDataTest, AnAdUnitDescribesItsNestedObjectsAndListsItsLineItemsInOrder) {
    Api::AdUnit unit(
        std::make_shared<AdUnitClient>(AdUnit({LineItem("first"), LineItem("second")})));
    std::vector<std::string> names;
    for (const auto& item : unit.GetLineItemList()) names.push_back(item->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"first", "second"}));
    const std::string text = unit.ToString();
    // Only the text before the line item list is compared, which keeps the long item descriptions
    // out of it. Nested objects print themselves in place, so ParallelCount appears twice, 4 from
    // the load mode and 3 from its auto-load settings. MixErrorTime is the label printed for the
    // getMinErrorWaitTime value, 10.
    EXPECT_EQ(
        text.substr(0, text.find(", LineItemList: [")),
        "AdUnit Name: reward, Id: u1, AdType: RewardedVideo, LoadMode: Mode : Parallel, "
        "ParallelCount: 4, "
        "IsUseWaterfallCacheFirst: True, AutoLoadConfig: CacheCount: 2, ParallelCount: 3, "
        "MixErrorTime: 10, "
        "MaxErrorTime: 20, MinFreezeTime: 30, MaxFreezeTime: 40, DelayFactor: 1.5, BannerAdSize: "
        "BANNER_468_60, BannerRefreshInterval: 30000ms, RewardItem: Type: coin, Amount: 5, "
        "Segment: Id: s, "
        "Priority: 2, Channel: gp, Condition: c");
    // An item starts with a newline and a comma even when it is the first in the list.
    EXPECT_NE(text.find(", LineItemList: [\n, lineItem is Name is: first, "), std::string::npos)
        << text;
    // The leading bracket is the end of the first item's text, so this also shows that nothing is
    // printed between the two items.
    EXPECT_NE(text.find("]\n, lineItem is Name is: second, "), std::string::npos) << text;
    EXPECT_EQ(text.back(), ']');
}

// A null from Java becomes a view with empty values and not a null pointer, which chained calls
// such as GetRewardItem()->GetAmount() rely on. A null in place of an enum object gives a default:
// BANNER_320_50 for the size and Serial for the mode.
TEST_F(AndroidDataTest, WhatTheSdkLeftOutReadsEmpty) {
    // An ad unit without a reward, segment or load mode, and no line item
    // list: the views read their empty values, the description still reads.
    Api::AdUnit unit(std::make_shared<AdUnitClient>(JavaVm::Get().MakeObject(
        "demo.AdUnit", {{"getName", "bare"},
                        {"getId", ""},
                        {"getAdType", JavaValue::Null()},
                        {"getBannerRefreshInterval", JavaValue(int32_t{0})},
                        {"getLoadMode", JavaValue::Null()},
                        {"getBannerAdSize", JavaValue::Null()},
                        {"getRewardItem", JavaValue::Null()},
                        {"getSegment", JavaValue::Null()},
                        {"getLineItemList", JavaValue::Null()}})));
    EXPECT_EQ(unit.GetRewardItem()->GetRewardType(), "");
    EXPECT_EQ(unit.GetRewardItem()->GetAmount(), 0);
    EXPECT_EQ(unit.GetBannerAdSize(), BannerAdSize::BANNER_320_50);
    EXPECT_TRUE(unit.GetLineItemList().empty());
    EXPECT_EQ(unit.GetLoadMode()->GetMode(), Api::LoadMode::Mode::Serial);
    // The labels stay in the text with nothing, or 0, behind them.
    EXPECT_NE(
        unit.ToString().find(
            "RewardItem: Type: , Amount: 0, Segment: Id: , Priority: 0, Channel: , Condition: "),
        std::string::npos);
}

// A channel set on the view hides the SDK's without replacing it: "mine" is returned while it is
// set, and clearing it brings "sdk-channel" back.
TEST_F(AndroidDataTest, SegmentsPreferANonEmptyLocalChannel) {
    JavaObject java =
        JavaVm::Get().MakeObject("demo.Segment", {{"getChannel", JavaValue("sdk-channel")}});
    // Made without a client, so there is no SDK channel to fall back on.
    Api::Segment own;
    own.SetChannel("");
    EXPECT_EQ(own.GetChannel(), "");
    Api::Segment over(std::make_shared<SegmentClient>(java));
    EXPECT_EQ(over.GetChannel(), "sdk-channel");
    over.SetChannel("mine");
    EXPECT_EQ(over.GetChannel(), "mine");
    over.SetChannel("");
    EXPECT_EQ(over.GetChannel(), "sdk-channel");
}

TEST_F(AndroidDataTest, ErrorsAndContentInfosDescribeThemselves) {
    JavaVm& vm = JavaVm::Get();
    Api::AdError error(std::make_shared<AdErrorClient>(vm.MakeObject(
        "demo.AdError", {{"getCode", JavaValue(int32_t{3})}, {"getMessage", "no fill"}})));
    EXPECT_EQ(error.ToString(), "ErrorCode is [3], Message is no fill");

    // The keys are the Java method names exactly as the client calls them, getRatinig included;
    // respelling one here would leave that call without its answer.
    JavaObject info = vm.MakeObject("demo.AdContentInfo",
                                    {{"getTitle", JavaValue("T")},
                                     {"getSubTitle", JavaValue("S")},
                                     {"getBody", JavaValue("B")},
                                     {"getAdvertiser", JavaValue("A")},
                                     {"getCallToAction", JavaValue("Go")},
                                     {"getPkgName", JavaValue("p.k")},
                                     {"getIsApp", Numbered("demo.IsApp", "ordinal", 2)},
                                     {"getContentType", Numbered("demo.ContentType", "ordinal", 5)},
                                     {"getRenderType", Numbered("demo.RenderType", "ordinal", 2)},
                                     {"getAdMode", JavaValue(int32_t{7})},
                                     {"getIconUrl", JavaValue("i")},
                                     {"getImageUrl", JavaValue("m")},
                                     {"getClickUrl", JavaValue("c")},
                                     {"getVideoUrl", JavaValue("v")},
                                     {"getVideoDuration", JavaValue(int32_t{15000})},
                                     {"getRatinig", JavaValue("4.5")},
                                     {"getPrice", JavaValue("free")},
                                     {"getStore", JavaValue("play")},
                                     {"getLineItem", LineItem("shown")}});
    Api::AdContentInfo content(std::make_shared<AdContentInfoClient>(info));
    // Three values arrive as ordinals and print by name, each by its own table: 2 is UNkNOWN for
    // IsApp but EXPRESS for the render type, and 5 is VIDEO for the content type. AdMode has no
    // names and stays 7.
    EXPECT_EQ(content.ToString(),
              "Title: T, SubTitle: S, Body: B, Advertiser: A, CallToAction: Go, PkgName: p.k, "
              "IsApp: UNkNOWN, "
              "ContentType: VIDEO, RenderType: EXPRESS, AdMode: 7, IconUrl: i, ImageUrl: m, "
              "ClickUrl: c, VideoUrl: v, "
              "VideoDuration: 15000ms, Rating: 4.5, Price: free, Store: play");
    // The line item is not part of the text above, so it needs a check of its own.
    EXPECT_EQ(content.GetLineItem()->GetName(), "shown");
}

}  // namespace
}  // namespace CorvaneAdSdk::Platforms::Android
