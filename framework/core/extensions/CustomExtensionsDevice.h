#pragma once
// The device group of the framework's conveniences: Android runtime
// permissions, vibration when the player allows it, the stored install
// attribution, the distribution channel, the network and the local address.
//
// Permissions and vibration are platform services, a layer above the
// framework, so the framework declares what it needs (DeviceServices) and
// the services install themselves (Ostra::DeviceServicesLibrary::Start in
// services/platform). Without them a request fails at once, logged.
//
// What a caller must know: the permission callbacks come on the platform's
// thread, not the main thread, once per permission; a caller that touches
// the event bus, timers or scene objects hands its work to the main-thread
// queue first. Calls are made on the main thread.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace Ostra {

// The three answers to a permission request, each with the permission's
// name; an empty one is not called.
struct PermissionCallbacks {
    std::function<void(const std::string&)> onGranted;
    std::function<void(const std::string&)> onDenied;
    std::function<void(const std::string&)> onDeniedAndDontAskAgain;
};

// What the conveniences need of the platform; installed by the services.
class DeviceServices {
public:
    virtual ~DeviceServices() = default;
    virtual bool IsPermissionGranted(std::string_view permission) = 0;
    // Asks for all the permissions at once. False, logged, when the request
    // could not be made: then no callback comes.
    virtual bool RequestPermissions(std::span<const std::string> permissions, PermissionCallbacks callbacks) = 0;
    virtual void Vibrate(int64_t milliseconds) = 0;

    // Null uninstalls; the installer keeps the object alive while installed.
    static void Install(DeviceServices* services);
    static DeviceServices* installed();
};

namespace CustomExtensions {

inline constexpr std::string_view kBuzzStateKey = "BuzzState";
inline constexpr std::string_view kAttributionKey = "AppsFlyerAttr";

// False when nothing is installed.
bool IsPermissionGranted(std::string_view permission);
// Asks for the permission alone unless it is granted already (then no
// callback runs). False when the request could not be made.
bool RequestPermission(const std::string& permission, PermissionCallbacks callbacks);
// Asks for all at once, whatever is granted already; one answer per name.
// False when the request could not be made: no answer will come.
bool RequestPermissions(std::span<const std::string> permissions, PermissionCallbacks callbacks);
// The three sensitive permissions one by one, with callbacks that do nothing.
void RequestSensitivePermissions();

// Vibrates for the time when the stored "BuzzState" (default 1) is above 0.
void DoBuzz(int64_t milliseconds = 100);
// The stored attribution, trimmed and lower-cased, is "non-organic".
bool IsAfNonOrganic();
// "googleplay".
std::string GetSDKChannel();
// The device reaches the internet some way.
bool GetInternetState();
// The first IPv4 address the host name resolves to, as text; "" when it
// resolves to none.
std::string GetLocalIPv4();

}  // namespace CustomExtensions

}  // namespace Ostra
