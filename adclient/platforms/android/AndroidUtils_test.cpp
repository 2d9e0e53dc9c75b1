/*
 * Exercises the Android value conversions against a scripted Java VM, with no device or real SDK.
 * A test builds its input either as this side's value or as a scripted Java object, passes it
 * through Utils, then compares the result or asks AdNetworkStandIn what the SDK's side received.
 * The journal records the Java calls made, so some tests also check which calls happened, or that
 * none did. Those checks depend on order: the journal is cleared after the setup, and read before
 * a getter adds calls to it.
 */
#include "adclient/platforms/android/AndroidUtils.h"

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

class AndroidUtilsTest : public AndroidSdkTest {};

// Checks both directions separately, because they are not mirror images: several inputs share one
// result each way.
TEST_F(AndroidUtilsTest, BannerSizesCrossAsTheSdkCodesAndReadBack) {
    // The size is a plain number so that a row can hold values with no fixed size, such as 6 and
    // -1, which must cross as code -1 instead of failing.
    struct Row {
        int32_t size;  // BannerAdSize number
        int32_t code;
    } rows[] = {{0, 1}, {1, 2}, {2, 3}, {3, 34}, {4, 11}, {5, -1}, {6, -1}, {-1, -1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.size);
        JavaObject size = Utils::GetJavaBannerAdSize(static_cast<BannerAdSize>(row.size));
        EXPECT_EQ(AdNetworkStandIn::BannerSizeCodeOf(size), row.code);
    }
    // Back: the codes of the table, and any other (1 and no object included)
    // as the 320x50 banner; SMART_BANNER never comes back.
    struct Back {
        int32_t code;
        BannerAdSize size;
    } backs[] = {{2, BannerAdSize::BANNER_300_250}, {3, BannerAdSize::BANNER_320_100},
                 {11, BannerAdSize::BANNER_728_90}, {34, BannerAdSize::BANNER_468_60},
                 {1, BannerAdSize::BANNER_320_50},  {-1, BannerAdSize::BANNER_320_50},
                 {7, BannerAdSize::BANNER_320_50}};
    // Number 3 goes out as code 34 and returns as 3. Number 0 goes out as code 1, which has no
    // entry on the way back, and returns as 0 only because the fallback is that same size.
    for (int32_t n = 0; n <= 4; ++n)
        EXPECT_EQ(
            Utils::FromJavaBannerAdSize(Utils::GetJavaBannerAdSize(static_cast<BannerAdSize>(n))),
            static_cast<BannerAdSize>(n));
    for (const Back& back : backs) {
        // The object answers getId and nothing else, which lets the loop feed codes such as 7 that
        // GetJavaBannerAdSize does not produce.
        JavaObject size = JavaVm::Get().MakeObject(AdNetworkStandIn::kBannerAdSize,
                                                   {{"getId", JavaValue(back.code)}});
        EXPECT_EQ(Utils::FromJavaBannerAdSize(size), back.size) << back.code;
    }
    EXPECT_EQ(Utils::FromJavaBannerAdSize(JavaObject()), BannerAdSize::BANNER_320_50);
}

// The key z stands before a, so a result sorted by key would fail. The null between them must be
// dropped without ending the walk.
TEST_F(AndroidUtilsTest, MapsBecomeDictionariesInArrayOrderSkippingAbsentEntries) {
    JavaVm& vm = JavaVm::Get();
    auto entry = [&](const char* key, const char* value) {
        return JavaValue(vm.MakeObject("java.util.HashMap$Node",
                                       {{"getKey", JavaValue(key)}, {"getValue", value}}));
    };
    // Takes the entry set as an object so that an absent one can be passed, giving a map whose
    // entrySet call returns nothing.
    auto map = [&](JavaObject entrySet) {
        return vm.MakeObject("java.util.HashMap", {{"entrySet", entrySet}});
    };
    auto set = [&](std::vector<JavaValue> entries) {
        return vm.MakeObject("java.util.HashMap$EntrySet",
                             {{"toArray", vm.MakeArray(std::move(entries))}});
    };
    EXPECT_EQ(
        Utils::ToCSharpDictionary(map(set({entry("z", "1"), JavaValue::Null(), entry("a", "2")}))),
        (OrderedStringMap{{"z", "1"}, {"a", "2"}}));
    // Three separate ways to have no entries: no map, a map without an entry set, and an entry set
    // with an empty array.
    EXPECT_TRUE(Utils::ToCSharpDictionary(JavaObject()).empty());
    EXPECT_TRUE(Utils::ToCSharpDictionary(map(JavaObject())).empty());
    EXPECT_TRUE(Utils::ToCSharpDictionary(map(set({}))).empty());
}

TEST_F(AndroidUtilsTest, IntArraysBecomeIntegerArrays) {
    const int32_t values[] = {7, -1};
    JavaObject array = Utils::ToJavaArray(values);
    // Looks into the scripted array itself. Its elements are Integer objects, not primitive ints,
    // so the values are read through intValue.
    std::vector<JavaValue> elements = JavaVm::Scripted(array)->elements();
    // Stops the test on a wrong size, since the lines below index both elements.
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements[0].AsObject().Call<int32_t>("intValue"), 7);
    EXPECT_EQ(elements[1].AsObject().Call<int32_t>("intValue"), -1);
}

// A network configuration of one network: its own Java object.
class ObjectConfig : public Api::NetworkConfig {
  public:
    // Sets the inherited Java object directly, the simplest configuration that the conversion can
    // pass on.
    explicit ObjectConfig(JavaObject object) { javaObject_ = std::move(object); }
};
// Holds another configuration and sets no Java object of its own, so the conversion has to reach
// the inner one's object.
class WrappingConfig : public Api::NetworkConfig {
  public:
    explicit WrappingConfig(std::shared_ptr<Api::NetworkConfig> inner) {
        baseConfig_ = std::move(inner);
    }
};

TEST_F(AndroidUtilsTest, SegmentsAndNetworkConfigurationsAreBuiltEvenWhenAbsent) {
    // Converts a segment and reads back the channel the SDK's side was given, with a null string
    // meaning that none was set.
    auto channelOf = [](const std::shared_ptr<Api::Segment>& segment) {
        return AdNetworkStandIn::SegmentChannelOf(Utils::ToJavaSegment(segment));
    };
    auto segment = std::make_shared<Api::Segment>();
    EXPECT_EQ(channelOf(segment), JavaValue(""));  // setChannel("") all the same
    segment->SetChannel("gp");
    EXPECT_EQ(channelOf(segment), JavaValue("gp"));
    EXPECT_EQ(channelOf(nullptr), JavaValue::NullString());  // built without setChannel

    JavaObject first = JavaVm::Get().MakeObject("demo.FirstConfig"),
               second = JavaVm::Get().MakeObject("demo.Second");
    auto configs = std::make_shared<Api::NetworkConfigs>();
    configs->AddConfig(std::make_shared<ObjectConfig>(first));
    // The null is dropped as it is added, which is why three AddConfig calls leave a list of two.
    configs->AddConfig(nullptr);
    configs->AddConfig(std::make_shared<WrappingConfig>(std::make_shared<ObjectConfig>(second)));
    EXPECT_EQ(configs->GetConfigList().size(), 2u);
    // The wrapped configuration arrives as its inner Java object, in the order the configurations
    // were added.
    EXPECT_EQ(AdNetworkStandIn::ConfigsOf(Utils::ToJavaNetworkConfigs(configs)),
              (std::vector<JavaValue>{first, second}));
    // No configurations still give a Java object, one that holds an empty list.
    EXPECT_TRUE(AdNetworkStandIn::ConfigsOf(Utils::ToJavaNetworkConfigs(nullptr)).empty());
    // A network crosses as its number, 47 for this enumerator.
    EXPECT_EQ(AdNetworkStandIn::NetworkIdOf(Utils::ToJavaNetwork(Api::Network::AppLovin_Max)), 47);
}

TEST_F(AndroidUtilsTest, NativeLayoutsCrossWithTheirAreaInViewOrderOnce) {
    using Api::InteractiveArea;
    using Api::NativeAdLayout;
    // Comes first in the test, while the journal is still empty, to show that a null layout makes
    // no Java call.
    EXPECT_FALSE(Utils::ToJavaHostrunNativeAdLayout(nullptr));
    EXPECT_TRUE(journal().Calls().empty());

    auto bare = std::make_shared<NativeAdLayout>("ad_layout_small");
    JavaObject java = Utils::ToJavaHostrunNativeAdLayout(bare);
    EXPECT_EQ(AdNetworkStandIn::LayoutNameOf(java), "ad_layout_small");
    EXPECT_TRUE(journal().Calls("setInteractiveArea").empty());

    // Each row gives an area and the Java add methods expected for it, in order.
    struct Row {
        const char* what;
        std::shared_ptr<InteractiveArea> area;
        std::vector<std::string> calls;
    } rows[] = {
        {"repeated and out of order",
         [] {
             // Four adds, with the title twice and the store first, must become three calls in
             // view order.
             auto a = InteractiveArea::Builder();
             a->AddStore().AddTitle().AddTitle().AddRatingTextView();
             return a;
         }(),
         {"addTitle", "addRatingTextView", "addStore"}},
        {"the custom view alone",
         [] {
             // All() leaves the custom view out, so it needs a row of its own.
             auto a = InteractiveArea::Builder();
             a->AddCustomView();
             return a;
         }(),
         {"addCustomView"}},
        {"All",
         InteractiveArea::All(),
         {"addTitle", "addSubTitle", "addBody", "addAdvertiser", "addCallToAction", "addIconLayout",
          "addMediaViewLayout", "addRatingBar", "addRatingTextView", "addPrice", "addStore"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto layout = std::make_shared<NativeAdLayout>("l");
        layout->SetInteractiveArea(row.area);
        // Reads the area back from the finished layout, so each row covers the layout conversion
        // and the area conversion together.
        JavaObject area = AdNetworkStandIn::AreaOf(Utils::ToJavaHostrunNativeAdLayout(layout));
        EXPECT_EQ(AdNetworkStandIn::AreaViewsOf(area), row.calls);
    }
    // What the builder was asked, for the custom view alone: one add, then build.
    journal().Clear();
    auto only = InteractiveArea::Builder();
    only->AddCustomView();
    // Converts the area without a layout, so the layout's own calls stay out of the journal.
    Utils::ToJavaInteractiveArea(only);
    std::vector<std::string> methods;
    for (const auto& call : journal().Calls())
        if (call.method != "<init>") methods.push_back(call.method);  // the stand-in's own making
    EXPECT_EQ(methods, (std::vector<std::string>{"Builder", "addCustomView", "build"}));
}

TEST_F(AndroidUtilsTest, EventArgumentsWrapTheSdkObjectsWithoutCallingJava) {
    JavaObject item = LineItem("li-1");
    // Drops whatever making the line item recorded, leaving the journal to show the wrapping
    // alone.
    journal().Clear();
    auto args = Utils::GenerateAdEventArgs(item);
    auto failed = Utils::GenerateAdFailedToLoadEventArgs(JavaObject());
    EXPECT_TRUE(journal().Calls().empty());
    // The first read comes after the journal check, because this getter does call Java.
    EXPECT_EQ(args->lineItem->GetName(), "li-1");
    EXPECT_EQ(failed->adError->GetCode(), 0);  // a view over no error reads empty
}

}  // namespace
}  // namespace CorvaneAdSdk::Platforms::Android
