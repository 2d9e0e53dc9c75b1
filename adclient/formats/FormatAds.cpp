/*
 * Builds the six format objects the same way: the factory makes a client for the ad unit id, the
 * object takes sole ownership of it, and PassOn then links the client's events to the object.
 */
#include "adclient/formats/FormatAds.h"

#include "adclient/api/ClientFactory.h"

namespace CorvaneAdSdk::Api {

using Platforms::ClientFactory;

BannerAd::BannerAd(std::string_view adUnitId)
    : client_(ClientFactory::BuildBannerClient(adUnitId)) {
    // Runs in the body because by then both the AdEvents base and client_ are constructed, and
    // PassOn takes a reference to each.
    PassOn(*client_, *this);
}
InterstitialAd::InterstitialAd(std::string_view adUnitId)
    : client_(ClientFactory::BuildInterstitialClient(adUnitId)) {
    PassOn(*client_, *this);
}
RewardedVideoAd::RewardedVideoAd(std::string_view adUnitId)
    : client_(ClientFactory::BuildRewardedVideoClient(adUnitId)) {
    PassOn(*client_, *this);
}
MixFullScreenAd::MixFullScreenAd(std::string_view adUnitId)
    : client_(ClientFactory::BuildMixFullScreenClient(adUnitId)) {
    PassOn(*client_, *this);
}
VurErirAd::VurErirAd(std::string_view adUnitId)
    : client_(ClientFactory::BuildVurErirClient(adUnitId)) {
    PassOn(*client_, *this);
}
SplashAd::SplashAd(std::string_view adUnitId)
    : client_(ClientFactory::BuildSplashClient(adUnitId)) {
    PassOn(*client_, *this);
}

}  // namespace CorvaneAdSdk::Api
