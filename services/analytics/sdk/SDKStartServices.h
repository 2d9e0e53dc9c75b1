#pragma once
// What the SDK start-up starts that its own library does not hold: the
// mobile backend (its Init), the social manager and the ad manager. Each is
// installed by the library that holds it, at its start; until then its step
// does nothing. Main thread only.
//
//   SDKStartServices::InstallAds([] { AdsMgr::S().Init(); });
#include <functional>

namespace Ostra {

class SDKStartServices {
public:
    SDKStartServices() = delete;

    using Step = std::function<void()>;

    // Empty uninstalls.
    static void InstallMobileBackend(Step init) { s_MobileBackend = std::move(init); }
    static void InstallSocial(Step init) { s_Social = std::move(init); }
    static void InstallAds(Step init) { s_Ads = std::move(init); }

    static void InitMobileBackend() { Run(s_MobileBackend); }
    static void InitSocial() { Run(s_Social); }
    static void InitAds() { Run(s_Ads); }

private:
    static void Run(const Step& step) {
        if (step) step();
    }
    static inline Step s_MobileBackend, s_Social, s_Ads;
};

}  // namespace Ostra
