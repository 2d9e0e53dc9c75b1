/*
 * Forwards SDK-wide settings, configuration lookups and screen queries to Java. Settings go
 * through one Java object obtained when its client is constructed, while lookups and queries are
 * static calls on Java classes. Networks, configurations, segments and filters are first turned
 * into Java objects. Some calls fetch the activity afresh and others use one held since
 * construction, which matters once the activity is replaced.
 */
#include "adclient/platforms/android/GlobalClients.h"

#include "adclient/api/ProcessClient.h"
#include "adclient/platforms/android/AndroidUtils.h"

namespace CorvaneAdSdk::Platforms::Android {

using Hostrun::JavaClass;
using Hostrun::JavaObject;

std::shared_ptr<CorvaneClient> CorvaneClient::Instance() {
    // A function-local static is initialised once even when several threads arrive together, so
    // they share one holder.
    static ProcessClient<CorvaneClient> instance([] { return std::make_shared<CorvaneClient>(); });
    return instance.Get();
}

CorvaneClient::CorvaneClient()
    : mCorvane(JavaClass(Utils::CorvaneClassName).CallStatic<JavaObject>("getDefault")) {}

void CorvaneClient::Init(std::string_view appId) {
    // The activity is fetched here and not stored, so an Init after the activity was replaced
    // passes the new one.
    mCorvane.Call("init", Utils::GetActivity(), appId);
}
void CorvaneClient::SetGdprConsent(bool consent) {
    mCorvane.Call("setGdprConsent", consent);
}
void CorvaneClient::SetLogEnable(bool enable) {
    mCorvane.Call("setLogEnable", enable);
}
void CorvaneClient::SetTestMode(bool testMode) {
    mCorvane.Call("setTestMode", testMode);
}
void CorvaneClient::SetTestServer(std::string_view testServer) {
    mCorvane.Call("setTestServer", testServer);
}
void CorvaneClient::SetNetworkDebugMode(bool debugMode) {
    mCorvane.Call("setNetworkDebugMode", debugMode);
}
void CorvaneClient::SetNetworkDebugMode(Api::Network network, bool debugMode) {
    mCorvane.Call("setNetworkDebugMode", Utils::ToJavaNetwork(network), debugMode);
}
void CorvaneClient::SetNetworkTestMode(bool testMode) {
    mCorvane.Call("setNetworkTestMode", testMode);
}
void CorvaneClient::SetNetworkTestMode(Api::Network network, bool testMode) {
    mCorvane.Call("setNetworkTestMode", Utils::ToJavaNetwork(network), testMode);
}
void CorvaneClient::SetGlobalNetworkConfigs(
    const std::shared_ptr<Api::NetworkConfigs>& networkConfigs) {
    // A null pointer still makes the call: it crosses as a Java object holding no configurations.
    mCorvane.Call("setGlobalNetworkConfigs", Utils::ToJavaNetworkConfigs(networkConfigs));
}
void CorvaneClient::SetSegment(const std::shared_ptr<Api::Segment>& segment) {
    mCorvane.Call("setSegment", Utils::ToJavaSegment(segment));
}
void CorvaneClient::SetDownloadConfirmNetwork(Api::DownloadNetwork network) {
    // The enumerator crosses as its number, WIFI as 3, so renumbering Api::DownloadNetwork changes
    // what Java receives.
    mCorvane.Call("setDownloadConfirmNetwork", static_cast<int32_t>(network));
}
void CorvaneClient::SetLineItemFilter(const std::shared_ptr<Api::LineItemFilter>& filter) {
    // Returning here means null can't be used to clear a filter set earlier.
    if (!filter) return;
    mCorvane.Call("setLineItemFilter", AndroidLineItemFilter::ToJava(filter));
}
std::string CorvaneClient::GetUid() {
    return mCorvane.Call<std::string>("getUid");
}

// Members are initialised in declaration order, and activity is read through playerClass, so
// playerClass must stay declared before it.
CorvaneConfigUtilClient::CorvaneConfigUtilClient()
    : playerClass(Utils::HostrunActivityClassName),
      activity(playerClass.GetStatic<JavaObject>("currentActivity")),
      gameConfigUtilClass(Utils::GameConfigClassName) {}

std::string CorvaneConfigUtilClient::GetAppId() {
    return gameConfigUtilClass.CallStatic<std::string>("getAppId", activity);
}
std::string CorvaneConfigUtilClient::GetAdUnitId(std::string_view name) {
    return gameConfigUtilClass.CallStatic<std::string>("getAdUnitId", activity, name);
}
std::string CorvaneConfigUtilClient::GetChannel() {
    return gameConfigUtilClass.CallStatic<std::string>("getChannel", activity);
}
std::string CorvaneConfigUtilClient::GetString(std::string_view name) {
    // A null Java String, as for an unknown name, comes back as an empty string.
    return gameConfigUtilClass.CallStatic<std::string>("getString", activity, name);
}

std::shared_ptr<ScreenUtilClient> ScreenUtilClient::Instance() {
    static ProcessClient<ScreenUtilClient> instance(
        [] { return std::make_shared<ScreenUtilClient>(); });
    return instance.Get();
}

ScreenUtilClient::ScreenUtilClient() : screenUtilClass(Utils::ScreenUtilClassName) {}

bool ScreenUtilClient::IsPortrait() {
    // Asks for the activity each time, unlike the configuration client, so the answer concerns the
    // current one.
    return screenUtilClass.CallStatic<bool>("isScreenPortrait", Utils::GetActivity());
}
bool ScreenUtilClient::IsTablet() {
    return screenUtilClass.CallStatic<bool>("isTablet", Utils::GetActivity());
}

}  // namespace CorvaneAdSdk::Platforms::Android
