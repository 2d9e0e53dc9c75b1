/*
 * Turns the engine's runtime platform into concrete client objects, handed out behind the Common
 * interfaces. Each factory method asks Platform() afresh, tests for Android first, then for iOS
 * where it has an iOS branch, and otherwise falls through to a dummy client. Nothing is cached
 * here, so code that wants one lasting object has to keep the pointer it gets. The bridge clients
 * for ad formats are built with the ad unit id; their dummies are built without it.
 */
#include "adclient/api/ClientFactory.h"

#include "platform/device/Device.h"
#include "adclient/null/DummyClients.h"
#include "adclient/platforms/android/FormatClients.h"
#include "adclient/platforms/android/GlobalClients.h"
#include "adclient/platforms/android/TrackerClient.h"
#include "adclient/platforms/ios/Clients.h"

namespace CorvaneAdSdk::Platforms {

// Two engine platforms have a case of their own; anything else, such as the editor or a Linux
// player, lands in default and becomes None. Supporting another platform takes a case here and a
// branch in the methods below, because a ClientPlatform value they don't test for drops through to
// the dummy.
ClientPlatform ClientFactory::Platform() {
    switch (Hostrun::Device::platform()) {
        case Hostrun::RuntimePlatform::Android:
            return ClientPlatform::Android;
        case Hostrun::RuntimePlatform::IPhonePlayer:
            return ClientPlatform::iOS;
        default:
            return ClientPlatform::None;
    }
}

std::shared_ptr<Common::ICorvaneClient> ClientFactory::CorvaneClientInstance() {
    if (Platform() == ClientPlatform::Android) return Android::CorvaneClient::Instance();
    if (Platform() == ClientPlatform::iOS) return iOS::CorvaneClient::Instance();
    // Unlike the bridges' Instance(), this makes a new dummy on each call, so two calls give two
    // separate objects unless the caller keeps the first.
    return std::make_shared<Common::DummyCorvaneClient>();
}
std::unique_ptr<Common::ICorvaneConfigUtilClient> ClientFactory::CorvaneConfigUtilClient() {
    if (Platform() == ClientPlatform::Android)
        return std::make_unique<Android::CorvaneConfigUtilClient>();
    // iOS ends here too, since this method tests for Android alone.
    return std::make_unique<Common::DummyCorvaneConfigUtilClient>();
}
std::unique_ptr<Common::ICorvaneTrackerClient> ClientFactory::CorvaneTrackerClient() {
    if (Platform() == ClientPlatform::Android)
        return std::make_unique<Android::CorvaneTrackerClient>();
    if (Platform() == ClientPlatform::iOS) return std::make_unique<iOS::CorvaneTrackerClient>();
    return std::make_unique<Common::DummyCorvaneTrackerClient>();
}
// The id travels as a view, so its characters must stay valid at least until the client's
// constructor has returned. The caller is the sole owner of the result, and two calls with the
// same id give two client objects.
std::unique_ptr<Common::IBannerClient> ClientFactory::BuildBannerClient(std::string_view adUnitId) {
    if (Platform() == ClientPlatform::Android)
        return std::make_unique<Android::BannerClient>(adUnitId);
    if (Platform() == ClientPlatform::iOS) return std::make_unique<iOS::BannerClient>(adUnitId);
    return std::make_unique<Common::DummyBannerClient>();
}
std::unique_ptr<Common::IInterstitialClient> ClientFactory::BuildInterstitialClient(
    std::string_view adUnitId) {
    if (Platform() == ClientPlatform::Android)
        return std::make_unique<Android::InterstitialClient>(adUnitId);
    if (Platform() == ClientPlatform::iOS)
        return std::make_unique<iOS::InterstitialClient>(adUnitId);
    return std::make_unique<Common::DummyInterstitialClient>();
}
std::unique_ptr<Common::IRewardedVideoClient> ClientFactory::BuildRewardedVideoClient(
    std::string_view adUnitId) {
    if (Platform() == ClientPlatform::Android)
        return std::make_unique<Android::RewardedVideoClient>(adUnitId);
    if (Platform() == ClientPlatform::iOS)
        return std::make_unique<iOS::RewardedVideoClient>(adUnitId);
    return std::make_unique<Common::DummyRewardedVideoClient>();
}
std::unique_ptr<Common::ISplashClient> ClientFactory::BuildSplashClient(std::string_view adUnitId) {
    if (Platform() == ClientPlatform::Android)
        return std::make_unique<Android::SplashClient>(adUnitId);
    if (Platform() == ClientPlatform::iOS) return std::make_unique<iOS::SplashClient>(adUnitId);
    return std::make_unique<Common::DummySplashClient>();
}
std::unique_ptr<Common::IVurErirClient> ClientFactory::BuildVurErirClient(
    std::string_view adUnitId) {
    if (Platform() == ClientPlatform::Android)
        return std::make_unique<Android::VurErirClient>(adUnitId);
    if (Platform() == ClientPlatform::iOS) return std::make_unique<iOS::VurErirClient>(adUnitId);
    return std::make_unique<Common::DummyVurErirClient>();
}
std::unique_ptr<Common::IMixFullScreenClient> ClientFactory::BuildMixFullScreenClient(
    std::string_view adUnitId) {
    if (Platform() == ClientPlatform::Android)
        return std::make_unique<Android::MixFullScreenClient>(adUnitId);
    if (Platform() == ClientPlatform::iOS)
        return std::make_unique<iOS::MixFullScreenClient>(adUnitId);
    return std::make_unique<Common::DummyMixFullScreenClient>();
}
std::shared_ptr<Common::IScreenUtilClient> ClientFactory::ScreenUtilClient() {
    if (Platform() == ClientPlatform::Android) return Android::ScreenUtilClient::Instance();
    if (Platform() == ClientPlatform::iOS) return iOS::ScreenUtilClient::Instance();
    // A new dummy per call, as for the global client; sharing it is up to the caller.
    return std::make_shared<Common::DummyScreenUtilClient>();
}

}  // namespace CorvaneAdSdk::Platforms
