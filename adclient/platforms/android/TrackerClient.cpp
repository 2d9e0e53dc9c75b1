/*
 * Links the Java tracker singleton to this client's events. Construction builds the listener proxy
 * over the event members, fetches the singleton and registers the proxy; the two factories each
 * wrap a callback's info object in the argument type its events take.
 */
#include "adclient/platforms/android/TrackerClient.h"

#include "adclient/platforms/android/AndroidUtils.h"
#include "adclient/platforms/android/DataClients.h"
#include "adclient/platforms/android/Listeners.h"

namespace CorvaneAdSdk::Platforms::Android {

using Hostrun::JavaObject;

CorvaneTrackerClient::CorvaneTrackerClient()
    : listener_(MakeListener(Utils::TrackerListenerClassName, static_cast<TrackerEvents&>(*this))) {
    mCorvaneClient =
        Hostrun::JavaClass(Utils::TrackerClassName).CallStatic<JavaObject>("getInstance");
    // Registration is the last step because callbacks may start as soon as it is made, and by then
    // the proxy they arrive through is complete.
    mCorvaneClient.Call("registerListener", listener_.object());
}

std::shared_ptr<Api::TrackerEventArgs> CorvaneTrackerClient::FromTrackerInfo(
    JavaObject trackerInfo) {
    auto args = std::make_shared<Api::TrackerEventArgs>();
    args->trackerInfo = std::make_shared<Api::TrackerInfo>(
        std::make_shared<TrackerInfoClient>(std::move(trackerInfo)));
    return args;
}

std::shared_ptr<Api::TrackerAdUnitEventArgs> CorvaneTrackerClient::FromAdUnitInfo(
    JavaObject adUnitInfo) {
    auto args = std::make_shared<Api::TrackerAdUnitEventArgs>();
    args->trackerAdUnitInfo = std::make_shared<Api::TrackerAdUnitInfo>(
        std::make_shared<TrackerAdUnitInfoClient>(std::move(adUnitInfo)));
    return args;
}

}  // namespace CorvaneAdSdk::Platforms::Android
