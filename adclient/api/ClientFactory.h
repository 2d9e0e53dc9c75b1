#pragma once
// The one place that decides which platform's clients the public objects
// get: the Android bridge when the engine runs on Android, the iOS bridge on
// iOS, and the null clients everywhere else (this desktop build). The global
// and screen clients are process-wide; every other call makes a new client,
// each build call one bound to its ad unit id. On Android a client's Java
// calls may fail (a JavaException), which reaches the caller.
#include <memory>
#include <string_view>

#include "adclient/api/Clients.h"

namespace CorvaneAdSdk::Platforms {

enum class ClientPlatform { Android, iOS, None };

class ClientFactory {
  public:
    // From the engine's runtime platform (Hostrun::Device::platform()).
    static ClientPlatform Platform();

    static std::shared_ptr<Common::ICorvaneClient> CorvaneClientInstance();
    static std::unique_ptr<Common::ICorvaneConfigUtilClient> CorvaneConfigUtilClient();
    static std::unique_ptr<Common::ICorvaneTrackerClient> CorvaneTrackerClient();
    static std::unique_ptr<Common::IBannerClient> BuildBannerClient(std::string_view adUnitId);
    static std::unique_ptr<Common::IInterstitialClient> BuildInterstitialClient(
        std::string_view adUnitId);
    static std::unique_ptr<Common::IRewardedVideoClient> BuildRewardedVideoClient(
        std::string_view adUnitId);
    static std::unique_ptr<Common::ISplashClient> BuildSplashClient(std::string_view adUnitId);
    static std::unique_ptr<Common::IVurErirClient> BuildVurErirClient(std::string_view adUnitId);
    static std::unique_ptr<Common::IMixFullScreenClient> BuildMixFullScreenClient(
        std::string_view adUnitId);
    static std::shared_ptr<Common::IScreenUtilClient> ScreenUtilClient();
};

}  // namespace CorvaneAdSdk::Platforms
