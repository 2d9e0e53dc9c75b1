/*
 * Translates between the SDK's C++ values and their Java counterparts, in both directions.
 * Settings go out through Java builders, constructors and static lookups; line items, errors,
 * sizes and maps come back wrapped or copied. The functions keep no state between calls apart from
 * constant tables, two of which are indexed by enum value and so depend on the order of the enum.
 * The line item filter is the one piece that Java calls back into.
 */
#include "adclient/platforms/android/AndroidUtils.h"

#include <array>

#include "adclient/platforms/android/DataClients.h"

namespace CorvaneAdSdk::Platforms::Android {

using Hostrun::JavaClass;
using Hostrun::JavaObject;
using Hostrun::JavaValue;

// Read afresh on each call and not cached, so a later call sees whichever activity the field then
// holds.
JavaObject Utils::GetActivity() {
    return JavaClass(HostrunActivityClassName).GetStatic<JavaObject>("currentActivity");
}

int32_t Utils::GetJavaBannerAdSizeCode(Api::BannerAdSize adSize) {
    // Indexed by the enum's numeric value: 3 gives 34, which FromJavaBannerAdSize reads back as
    // BANNER_468_60. A value outside 0 to 4 gives -1.
    static constexpr std::array<int32_t, 5> codes = {1, 2, 3, 34, 11};
    const auto n = static_cast<int32_t>(adSize);
    return n >= 0 && n < static_cast<int32_t>(codes.size()) ? codes[n] : -1;
}

JavaObject Utils::GetJavaBannerAdSize(Api::BannerAdSize adSize) {
    return JavaClass(BannerAdSizeClassName)
        .CallStatic<JavaObject>("getSize", GetJavaBannerAdSizeCode(adSize));
}

JavaObject Utils::GetJavaAdSize(float width, float height) {
    return JavaObject::New(AdSizeClassName, width, height);
}

Api::BannerAdSize Utils::FromJavaBannerAdSize(const JavaObject& size) {
    // A null size counts as id 0 and so takes the default, as do id 1 and any id not listed.
    switch (size ? size.Call<int32_t>("getId") : 0) {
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

std::shared_ptr<Api::AdEventArgs> Utils::GenerateAdEventArgs(const JavaObject& lineItem) {
    auto args = std::make_shared<Api::AdEventArgs>();
    args->lineItem = WrapLineItem(lineItem);
    return args;
}

std::shared_ptr<Api::AdFailedToLoadEventArgs> Utils::GenerateAdFailedToLoadEventArgs(
    const JavaObject& adError) {
    auto args = std::make_shared<Api::AdFailedToLoadEventArgs>();
    args->adError = std::make_shared<Api::AdError>(std::make_shared<AdErrorClient>(adError));
    return args;
}

// Copies the entries in the order the Java entry set yields them. A null map or entry set gives an
// empty result, and null elements are skipped.
OrderedStringMap Utils::ToCSharpDictionary(const JavaObject& map) {
    OrderedStringMap out;
    if (!map) return out;
    JavaObject entries = map.Call<JavaObject>("entrySet");
    if (!entries) return out;
    JavaObject array = entries.Call<JavaObject>("toArray");
    JavaClass reflect(ArrayClassName);
    const int32_t length = reflect.CallStatic<int32_t>("getLength", array);
    for (int32_t i = 0; i < length; ++i) {
        JavaObject entry = reflect.CallStatic<JavaObject>("get", array, i);
        if (!entry) continue;
        // Held in a local so that getKey finishes before getValue runs; as two arguments of one
        // call their order would be unspecified.
        std::string key = entry.Call<std::string>("getKey");
        out.emplace_back(std::move(key), entry.Call<std::string>("getValue"));
    }
    return out;
}

JavaObject Utils::ToJavaArray(std::span<const int32_t> values) {
    JavaClass reflect(ArrayClassName);
    // The elements are boxed objects, not primitive ints, which is why each is created with New
    // before being stored. An empty span gives an array of length zero.
    JavaObject array = reflect.CallStatic<JavaObject>(
        "newInstance", JavaClass(IntegerClassName).object(), static_cast<int32_t>(values.size()));
    for (size_t i = 0; i < values.size(); ++i)
        reflect.CallStatic("set", array, static_cast<int32_t>(i),
                           JavaObject::New(IntegerClassName, values[i]));
    return array;
}

JavaObject Utils::ToJavaNetwork(Api::Network network) {
    // Passes the enum's number as it is, so the C++ values must equal the ids that the Java side
    // knows.
    return JavaClass(NetworkClassName)
        .CallStatic<JavaObject>("fromId", static_cast<int32_t>(network));
}

JavaObject Utils::ToJavaSegment(const std::shared_ptr<Api::Segment>& segment) {
    JavaObject builder = JavaClass(SegmentClassName).CallStatic<JavaObject>("Builder");
    // A null segment still produces a Java segment, just without a channel. The returned builder
    // is ignored, so this relies on the setter changing the builder in place.
    if (segment) builder.Call<JavaObject>("setChannel", segment->GetChannel());
    return builder.Call<JavaObject>("build");
}

JavaObject Utils::ToJavaNetworkConfigs(const std::shared_ptr<Api::NetworkConfigs>& networkConfigs) {
    JavaObject builder = JavaClass(NetworkConfigsClassName).CallStatic<JavaObject>("Builder");
    if (networkConfigs)
        for (const auto& config : networkConfigs->GetConfigList())
            if (config) builder.Call<JavaObject>("addConfig", config->ToAndroidJavaObject());
    return builder.Call<JavaObject>("build");
}

JavaObject Utils::ToJavaHostrunNativeAdLayout(const std::shared_ptr<Api::NativeAdLayout>& layout) {
    if (!layout) return {};
    JavaObject java = JavaObject::New(HostrunNativeAdLayoutClassName, layout->GetLayout());
    // An absent area converts to a null object, and the setter is then not called at all.
    if (JavaObject area = ToJavaInteractiveArea(layout->GetInteractiveArea()))
        java.Call("setInteractiveArea", area);
    return java;
}

JavaObject Utils::ToJavaInteractiveArea(const std::shared_ptr<Api::InteractiveArea>& area) {
    if (!area) return {};
    // Position equals the InteractiveView value: AdChoicesLayout is 7 and adds[7] is
    // "addAdChoicesLayout". A new view needs its entry at the matching index, or the loop below
    // will not pass it on. An area given Title twice still causes one addTitle call.
    static constexpr std::array<const char*, 14> adds = {
        "addTitle",           "addSubTitle",        "addBody",
        "addAdvertiser",      "addCallToAction",    "addIconLayout",
        "addMediaViewLayout", "addAdChoicesLayout", "addRatingBar",
        "addRatingTextView",  "addPrice",           "addStore",
        "addRootLayout",      "addCustomView"};
    JavaObject builder = JavaClass(InteractiveAreaClassName).CallStatic<JavaObject>("Builder");
    for (size_t view = 0; view < adds.size(); ++view)
        if (area->Has(static_cast<Api::InteractiveView>(view)))
            builder.Call<JavaObject>(adds[view]);
    return builder.Call<JavaObject>("build");
}

bool AndroidLineItemFilter::accept(const JavaObject& lineItem) const {
    return filter_->Accept(WrapLineItem(lineItem));
}

JavaObject AndroidLineItemFilter::ToJava(std::shared_ptr<Api::LineItemFilter> filter) {
    if (!filter) return {};
    // The lambda captures this shared pointer by value, so the app's filter stays alive as long as
    // the callback does, even if the caller lets go of it.
    auto proxy = std::make_shared<AndroidLineItemFilter>(std::move(filter));
    return Hostrun::JavaProxy::Adopt(
        std::string(Utils::LineItemFilterClassName),
        [proxy](std::string_view method, std::span<const JavaValue> args) -> JavaValue {
            // Checked before args[0] is touched, so a call with no arguments cannot read past the
            // span.
            if (method != "accept" || args.size() != 1)
                throw Hostrun::JavaProxy::NoSuchMethod(Utils::LineItemFilterClassName, method);
            return JavaValue(proxy->accept(args[0].AsObject()));
        });
}

}  // namespace CorvaneAdSdk::Platforms::Android
