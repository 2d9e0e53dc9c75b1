#pragma once
// The static entry points of the ad network client: the SDK's initialisation
// and global settings (CorvaneAds), its game configuration (CorvaneConfigUtil),
// the screen (ScreenUtil) and app-tracking authorisation (ATTrackingManager).
//
// Each operation is one call of the same-named operation of the client the
// factory gave on first use (api/ClientFactory.h), with the same
// arguments, its result unchanged: nothing here checks, copies or orders
// anything, and callers initialise the SDK before using its ads. Calls run on
// the caller's thread; a platform failure (a JavaException on Android) comes
// back to the caller.
#include <memory>
#include <string>
#include <string_view>

#include "adclient/api/Clients.h"

namespace CorvaneAdSdk::Api {

class CorvaneAds {
  public:
    static void Init(std::string_view appId);
    static void SetGdprConsent(bool consent);
    static void SetLogEnable(bool enable);
    static void SetTestMode(bool testMode);
    static void SetTestServer(std::string_view testServer);
    static void SetNetworkDebugMode(bool debugMode);
    static void SetNetworkDebugMode(Network network, bool debugMode);
    static void SetNetworkTestMode(bool testMode);
    static void SetNetworkTestMode(Network network, bool testMode);
    // iOS only; no effect on Android.
    static void SetiOSAppPauseOnBackground(bool pause);
    static void SetGlobalNetworkConfigs(const std::shared_ptr<NetworkConfigs>& networkConfigs);
    // Only the segment's channel reaches the SDK.
    static void SetSegment(const std::shared_ptr<Segment>& segment);
    static void SetDownloadConfirmNetwork(DownloadNetwork network);
    // For every ad unit's line items; an absent filter changes nothing.
    static void SetLineItemFilter(const std::shared_ptr<LineItemFilter>& filter);
    static std::string GetUid();
};

class CorvaneConfigUtil {
  public:
    static std::string GetAppId();
    // The ad unit id configured under a name ("splash").
    static std::string GetAdUnitId(std::string_view name);
    // The distribution channel.
    static std::string GetChannel();
    static std::string GetString(std::string_view name);
};

class ScreenUtil {
  public:
    static bool IsPortrait();
    static bool IsTablet();
};

// This build asks no one: the status is always NotDetermined.
class ATTrackingManager {
  public:
    class ATTrackingAuthorizationListener {
      public:
        virtual ~ATTrackingAuthorizationListener() = default;
        virtual void OnCompletion(ATTrackingAuthorizationStatus status) = 0;
    };

    static ATTrackingAuthorizationStatus TrackingAuthorizationStatus();
    // Calls the listener's OnCompletion(NotDetermined) once, before
    // returning; no listener, nothing.
    static void RequestTrackingAuthorization(ATTrackingAuthorizationListener* listener);
};

}  // namespace CorvaneAdSdk::Api
