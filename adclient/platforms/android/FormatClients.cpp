/*
 * Carries the ad operations over to Java, each as at most one call on ad_, the SDK object made
 * during construction. The base constructor does all the set-up; a format's own constructor just
 * picks the Java class, the listener interface and whether the activity is kept for showing. Enums
 * cross as their integer values, while sizes, configs, filters and layouts are first turned into
 * Java objects. No load or show state is kept on this side, so whether a call is allowed at a
 * given moment is for the SDK to decide.
 */
#include "adclient/platforms/android/FormatClients.h"

#include "adclient/platforms/android/AndroidUtils.h"
#include "adclient/platforms/android/DataClients.h"
#include "adclient/platforms/android/Listeners.h"

namespace CorvaneAdSdk::Platforms::Android {

using Hostrun::JavaObject;

// The proxy is made in the initializer list, when the Interface base is complete but the derived
// client is not, so it is given the Interface part. If a Java call in the body throws, the fields
// are destroyed again and no client comes into being.
template <class Interface>
FormatClient<Interface>::FormatClient(std::string_view adClassName,
                                      std::string_view listenerInterface, std::string_view adUnitId,
                                      bool keepActivity)
    : listener_(MakeListener(listenerInterface, static_cast<Interface&>(*this))) {
    // Read once, so that the activity given to the ad object and the one kept for show are the
    // same.
    JavaObject activity = Utils::GetActivity();
    // Without keepActivity the field stays as it was default-constructed; the formats that leave
    // it so do not pass an activity when they show.
    if (keepActivity) mActivity = activity;
    ad_ = JavaObject::New(adClassName, activity);
    // The unit id and the listener are set before a caller can get at the client, so no load can
    // start without them.
    ad_.Call("setAdUnitId", adUnitId);
    ad_.Call("setHostrunADListener", listener_.object());
}

template <class Interface>
void FormatClient<Interface>::SetCommonMuted(bool muted) {
    ad_.Call("setMuted", muted);
}
// Unlike a filter, configs lead to a call every time: a null pointer goes through the converter
// too.
template <class Interface>
void FormatClient<Interface>::SetCommonNetworkConfigs(
    const std::shared_ptr<Api::NetworkConfigs>& networkConfigs) {
    ad_.Call("setNetworkConfigs", Utils::ToJavaNetworkConfigs(networkConfigs));
}
// Since null makes no call, it cannot remove a filter: the SDK object is not told and keeps the
// one set before.
template <class Interface>
void FormatClient<Interface>::SetCommonLineItemFilter(
    const std::shared_ptr<Api::LineItemFilter>& filter) {
    if (filter) ad_.Call("setLineItemFilter", AndroidLineItemFilter::ToJava(filter));
}
template <class Interface>
void FormatClient<Interface>::SetCommonExpressAdSize(float width, float height) {
    ad_.Call("setExpressAdSize", Utils::GetJavaAdSize(width, height));
}
// The SDK is asked each time; no flag here follows the load events.
template <class Interface>
bool FormatClient<Interface>::CommonIsReady() {
    return ad_.Call<bool>("isReady");
}
// Each call asks the SDK again and wraps what it returns in a view, so the line item is not
// remembered between calls.
template <class Interface>
std::shared_ptr<Api::LineItem> FormatClient<Interface>::CommonReadyLineItem() {
    return WrapLineItem(ad_.Call<JavaObject>("getReadyLineItem"));
}

// The member bodies are in this source file, so other files can link only against the interfaces
// instantiated here. A new format on another interface needs its own line, or its constructor and
// shared setters stay unresolved at link time.
template class FormatClient<Common::IBannerClient>;
template class FormatClient<Common::IInterstitialClient>;
template class FormatClient<Common::IRewardedVideoClient>;
template class FormatClient<Common::IMixFullScreenClient>;
template class FormatClient<Common::IVurErirClient>;
template class FormatClient<Common::ISplashClient>;

namespace {
// A layout only crosses when it converts to something.
void SetLayout(const JavaObject& ad, const std::shared_ptr<Api::NativeAdLayout>& layout) {
    // The condition converts and tests in one step. A null layout gives an empty object and so no
    // call, which leaves a layout set earlier in place.
    if (JavaObject java = Utils::ToJavaHostrunNativeAdLayout(layout))
        ad.Call("setHostrunNativeAdLayout", java);
}
}  // namespace

BannerClient::BannerClient(std::string_view adUnitId)
    : FormatClient(Utils::BannerAdClassName, Utils::AdListenerClassName, adUnitId, false) {}
// Custom, for example, crosses as -1. Java tells this form from the coordinate form by the number
// of arguments, as both use one method name.
void BannerClient::SetPosition(Api::BannerAdPosition position) {
    ad_.Call("setPositionHostrun", static_cast<int32_t>(position));
}
void BannerClient::SetPosition(int32_t x, int32_t y) {
    ad_.Call("setPositionHostrun", x, y);
}
void BannerClient::SetAdSize(Api::BannerAdSize adSize) {
    ad_.Call("setAdSize", Utils::GetJavaBannerAdSize(adSize));
}
// The Java name depends on the format: loadAdHostrun here, for mixed full-screen and for
// VurErirClient, loadAd for interstitial and rewarded video, loadAdOnly for splash. A body copied
// from one format to another may name the wrong method.
void BannerClient::LoadAd() {
    ad_.Call("loadAdHostrun");
}
void BannerClient::Show() {
    ad_.Call("showHostrun");
}
void BannerClient::Hide() {
    ad_.Call("hideHostrun");
}
void BannerClient::Destroy() {
    ad_.Call("destroy");
}

// The activity is kept because both Show overloads pass it as the first argument.
InterstitialClient::InterstitialClient(std::string_view adUnitId)
    : FormatClient(Utils::InterstitialAdClassName, Utils::InterstitialAdListenerClassName, adUnitId,
                   true) {}
void InterstitialClient::LoadAd() {
    ad_.Call("loadAd");
}
void InterstitialClient::Show() {
    ad_.Call("show", mActivity);
}
void InterstitialClient::Show(std::string_view sceneId) {
    ad_.Call("show", mActivity, sceneId);
}
void InterstitialClient::Destroy() {
    ad_.Call("destroy");
}

RewardedVideoClient::RewardedVideoClient(std::string_view adUnitId)
    : FormatClient(Utils::RewardedVideoAdClassName, Utils::RewardedVideoAdListenerClassName,
                   adUnitId, true) {}
void RewardedVideoClient::LoadAd() {
    ad_.Call("loadAd");
}
// When the SDK returns null the caller still gets a view, whose amount reads 0.
std::shared_ptr<Api::RewardItem> RewardedVideoClient::GetRewardItem() {
    return WrapRewardItem(ad_.Call<JavaObject>("getRewardItem"));
}
void RewardedVideoClient::Show() {
    ad_.Call("show", mActivity);
}
void RewardedVideoClient::Show(std::string_view sceneId) {
    ad_.Call("show", mActivity, sceneId);
}
void RewardedVideoClient::Destroy() {
    ad_.Call("destroy");
}

// Uses the rewarded video listener interface, so its proxy answers the reward callbacks as well.
MixFullScreenClient::MixFullScreenClient(std::string_view adUnitId)
    : FormatClient(Utils::MixFullScreenAdClassName, Utils::RewardedVideoAdListenerClassName,
                   adUnitId, true) {}
void MixFullScreenClient::SetBannerAdSize(Api::BannerAdSize adSize) {
    ad_.Call("setBannerAdSize", Utils::GetJavaBannerAdSize(adSize));
}
void MixFullScreenClient::SetNativeAdLayout(const std::shared_ptr<Api::NativeAdLayout>& layout) {
    SetLayout(ad_, layout);
}
void MixFullScreenClient::SetBackPressEnable(bool enable) {
    ad_.Call("setBackPressEnable", enable);
}
void MixFullScreenClient::LoadAd() {
    ad_.Call("loadAdHostrun");
}
void MixFullScreenClient::Show() {
    ad_.Call("show", mActivity);
}
void MixFullScreenClient::Show(std::string_view sceneId) {
    ad_.Call("show", mActivity, sceneId);
}
void MixFullScreenClient::Destroy() {
    ad_.Call("destroy");
}

VurErirClient::VurErirClient(std::string_view adUnitId)
    : FormatClient(Utils::VurErirAdClassName, Utils::AdListenerClassName, adUnitId, false) {}
void VurErirClient::SetPosition(Api::AdPosition position) {
    ad_.Call("setPositionHostrun", static_cast<int32_t>(position));
}
void VurErirClient::SetPosition(int32_t x, int32_t y) {
    ad_.Call("setPositionHostrun", x, y);
}
// The offsets are signed and follow the preset: BottomRight with 4 and -8 is sent as 5, 4, -8.
void VurErirClient::SetPositionRelative(Api::AdPosition position, int32_t offsetX,
                                        int32_t offsetY) {
    ad_.Call("setPositionHostrunRelative", static_cast<int32_t>(position), offsetX, offsetY);
}
void VurErirClient::SetBannerAdSize(Api::BannerAdSize adSize) {
    ad_.Call("setBannerAdSize", Utils::GetJavaBannerAdSize(adSize));
}
void VurErirClient::SetNativeAdLayout(const std::shared_ptr<Api::NativeAdLayout>& layout) {
    SetLayout(ad_, layout);
}
// Whole pixels and fractional dp go to separate Java methods, with no conversion between them
// here: SetAndroidWidth(160.5f) sends 160.5 to setHostrunWidthDp.
void VurErirClient::SetWidth(int32_t widthPx) {
    ad_.Call("setHostrunWidth", widthPx);
}
void VurErirClient::SetHeight(int32_t heightPx) {
    ad_.Call("setHostrunHeight", heightPx);
}
void VurErirClient::SetAndroidWidth(float widthDp) {
    ad_.Call("setHostrunWidthDp", widthDp);
}
void VurErirClient::SetAndroidHeight(float heightDp) {
    ad_.Call("setHostrunHeightDp", heightDp);
}
void VurErirClient::LoadAd() {
    ad_.Call("loadAdHostrun");
}
void VurErirClient::Show() {
    ad_.Call("showHostrun");
}
void VurErirClient::Show(std::string_view sceneId) {
    ad_.Call("showHostrun", sceneId);
}
void VurErirClient::Hide() {
    ad_.Call("hideHostrun");
}
void VurErirClient::Destroy() {
    ad_.Call("destroy");
}

SplashClient::SplashClient(std::string_view adUnitId)
    : FormatClient(Utils::SplashAdClassName, Utils::SplashAdListenerClassName, adUnitId, false) {}
void SplashClient::SetBottomView(std::string_view bottomView) {
    ad_.Call("setHostrunBottomView", bottomView);
}
void SplashClient::SetBottomText(std::string_view title, std::string_view desc) {
    ad_.Call("setBottomText", title, desc);
}
void SplashClient::LoadAd() {
    ad_.Call("loadAdOnly");
}
// Portrait crosses as 1 and Landscape as 2. In the scene form below the orientation comes last,
// after the scene id.
void SplashClient::Show(Api::SplashOrientation orientation) {
    ad_.Call("showHostrun", static_cast<int32_t>(orientation));
}
void SplashClient::Show(std::string_view sceneId, Api::SplashOrientation orientation) {
    ad_.Call("showHostrun", sceneId, static_cast<int32_t>(orientation));
}

}  // namespace CorvaneAdSdk::Platforms::Android
