/*
 * Answers device questions from three sources: the installed DeviceServices for permissions and
 * vibration, the stored settings for the player's choice and the attribution, and the system's
 * network calls. Everything that needs the services goes through one lookup that logs when none is
 * installed, and callers turn that null into false or do nothing.
 */
#include "framework/core/extensions/CustomExtensionsDevice.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <atomic>

#include "framework/core/log/Log.h"
#include "platform/device/Device.h"
#include "platform/io/StoredSettings.h"
#include "platform/text/Text.h"

namespace Ostra {

namespace {
// Not owned. The release store in Install pairs with the acquire loads, so a thread that sees the
// pointer also sees the object as it was set up before.
std::atomic<DeviceServices*> g_Services{nullptr};

DeviceServices* Services(std::string_view what) {
    DeviceServices* services = g_Services.load(std::memory_order_acquire);
    if (!services) Log::e("No device services installed for {0}", what);
    return services;
}
}  // namespace

void DeviceServices::Install(DeviceServices* services) { g_Services.store(services, std::memory_order_release); }
DeviceServices* DeviceServices::installed() { return g_Services.load(std::memory_order_acquire); }

namespace CustomExtensions {

bool IsPermissionGranted(std::string_view permission) {
    DeviceServices* services = Services("a permission check");
    return services && services->IsPermissionGranted(permission);
}

bool RequestPermission(const std::string& permission, PermissionCallbacks callbacks) {
    // Without services this check answers false and logs, then the request below logs a second
    // time.
    if (IsPermissionGranted(permission)) return true;
    // The span views the caller's string and is valid only during the call.
    return RequestPermissions(std::span<const std::string>(&permission, 1), std::move(callbacks));
}

bool RequestPermissions(std::span<const std::string> permissions, PermissionCallbacks callbacks) {
    DeviceServices* services = Services("a permission request");
    return services && services->RequestPermissions(permissions, std::move(callbacks));
}

void RequestSensitivePermissions() {
    for (const char* permission : {"android.permission.READ_PHONE_STATE", "android.permission.WRITE_EXTERNAL_STORAGE",
                                   "android.permission.ACCESS_COARSE_LOCATION"})
        RequestPermission(permission, {});
}

void DoBuzz(int64_t milliseconds) {
    // Read before the services are looked up, so a player who turned vibration off causes no log
    // entry.
    if (Hostrun::StoredSettings::GetInt(kBuzzStateKey, 1) <= 0) return;
    if (DeviceServices* services = Services("a vibration")) services->Vibrate(milliseconds);
}

bool IsAfNonOrganic() {
    const std::string stored = Hostrun::StoredSettings::GetString(kAttributionKey);
    return Hostrun::Text::AsciiToLower(std::string(Hostrun::Text::Trim(stored))) == "non-organic";
}

std::string GetSDKChannel() { return "googleplay"; }

bool GetInternetState() {
    return Hostrun::Device::internetReachability() != Hostrun::NetworkReachability::NotReachable;
}

std::string GetLocalIPv4() {
    std::array<char, 256> host{};
    // The last byte stays zero, because a truncated host name may come back without a terminator.
    if (gethostname(host.data(), host.size() - 1) != 0) return {};
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.data(), nullptr, &hints, &found) != 0 || !found) return {};
    std::string text;
    std::array<char, INET_ADDRSTRLEN> buffer{};
    // The AF_INET hint makes this cast valid: only IPv4 addresses are in the list.
    const auto* address = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    if (inet_ntop(AF_INET, &address->sin_addr, buffer.data(), buffer.size())) text = buffer.data();
    freeaddrinfo(found);
    return text;
}

}  // namespace CustomExtensions

}  // namespace Ostra
