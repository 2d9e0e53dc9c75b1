/*
 * Connects the static public API to client objects that live as long as the process. Three
 * helpers, for the SDK, the configuration and the screen, each own a slot that asks ClientFactory
 * for its client on first use and reuses it afterwards. The platform is therefore settled per
 * helper at its first call; a later platform change is not noticed until the slots are forgotten.
 * App tracking uses no client and answers by itself.
 */
#include "adclient/api/CorvaneAds.h"

#include "adclient/api/ClientFactory.h"
#include "adclient/api/ProcessClient.h"

namespace CorvaneAdSdk::Api {

namespace {
using Platforms::ClientFactory;

// Constructing the static does not yet make the client; Get() does, and if that throws the
// exception reaches the caller and the next call tries again. The reference outlives the temporary
// shared_ptr because the slot holds another one, so it must not be kept across
// ForgetProcessClients().
Common::ICorvaneClient& Global() {
    static ProcessClient<Common::ICorvaneClient> client(
        [] { return ClientFactory::CorvaneClientInstance(); });
    return *client.Get();
}
Common::ICorvaneConfigUtilClient& Config() {
    static ProcessClient<Common::ICorvaneConfigUtilClient> client(
        []() -> std::shared_ptr<Common::ICorvaneConfigUtilClient> {
            // The factory gives a unique_ptr; the lambda's declared return type converts it to the
            // shared_ptr that the slot stores.
            return ClientFactory::CorvaneConfigUtilClient();
        });
    return *client.Get();
}
Common::IScreenUtilClient& Screen() {
    static ProcessClient<Common::IScreenUtilClient> client(
        [] { return ClientFactory::ScreenUtilClient(); });
    return *client.Get();
}
}  // namespace

void CorvaneAds::Init(std::string_view appId) {
    Global().Init(appId);
}
void CorvaneAds::SetGdprConsent(bool consent) {
    Global().SetGdprConsent(consent);
}
void CorvaneAds::SetLogEnable(bool enable) {
    Global().SetLogEnable(enable);
}
void CorvaneAds::SetTestMode(bool testMode) {
    Global().SetTestMode(testMode);
}
void CorvaneAds::SetTestServer(std::string_view testServer) {
    Global().SetTestServer(testServer);
}
void CorvaneAds::SetNetworkDebugMode(bool debugMode) {
    Global().SetNetworkDebugMode(debugMode);
}
void CorvaneAds::SetNetworkDebugMode(Network network, bool debugMode) {
    Global().SetNetworkDebugMode(network, debugMode);
}
void CorvaneAds::SetNetworkTestMode(bool testMode) {
    Global().SetNetworkTestMode(testMode);
}
void CorvaneAds::SetNetworkTestMode(Network network, bool testMode) {
    Global().SetNetworkTestMode(network, testMode);
}
void CorvaneAds::SetiOSAppPauseOnBackground(bool pause) {
    Global().SetiOSAppPauseOnBackground(pause);
}
void CorvaneAds::SetGlobalNetworkConfigs(const std::shared_ptr<NetworkConfigs>& networkConfigs) {
    Global().SetGlobalNetworkConfigs(networkConfigs);
}
void CorvaneAds::SetSegment(const std::shared_ptr<Segment>& segment) {
    Global().SetSegment(segment);
}
void CorvaneAds::SetDownloadConfirmNetwork(DownloadNetwork network) {
    Global().SetDownloadConfirmNetwork(network);
}
void CorvaneAds::SetLineItemFilter(const std::shared_ptr<LineItemFilter>& filter) {
    Global().SetLineItemFilter(filter);
}
std::string CorvaneAds::GetUid() {
    return Global().GetUid();
}

std::string CorvaneConfigUtil::GetAppId() {
    return Config().GetAppId();
}
std::string CorvaneConfigUtil::GetAdUnitId(std::string_view name) {
    return Config().GetAdUnitId(name);
}
std::string CorvaneConfigUtil::GetChannel() {
    return Config().GetChannel();
}
std::string CorvaneConfigUtil::GetString(std::string_view name) {
    return Config().GetString(name);
}

bool ScreenUtil::IsPortrait() {
    return Screen().IsPortrait();
}
bool ScreenUtil::IsTablet() {
    return Screen().IsTablet();
}

ATTrackingAuthorizationStatus ATTrackingManager::TrackingAuthorizationStatus() {
    return ATTrackingAuthorizationStatus::NotDetermined;
}

// The listener is used during the call and not stored, so a stack object will do and ownership
// stays with the caller.
void ATTrackingManager::RequestTrackingAuthorization(ATTrackingAuthorizationListener* listener) {
    if (listener) listener->OnCompletion(ATTrackingAuthorizationStatus::NotDetermined);
}

}  // namespace CorvaneAdSdk::Api
