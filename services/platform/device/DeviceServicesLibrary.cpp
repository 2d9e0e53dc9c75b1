/*
 * Adapts the permission and vibration classes to the framework's DeviceServices interface, turning
 * Java exceptions into log entries and plain results. Start clears what earlier runs cached,
 * installs the adapter and registers the sample components.
 */
#include "services/platform/device/DeviceServicesLibrary.h"

#include "framework/core/extensions/CustomExtensionsDevice.h"
#include "framework/core/log/Log.h"
#include "platform/scene/Registry.h"
#include "services/platform/device/AndroidPermissionsManager.h"
#include "services/platform/device/CustomVibration.h"
#include "services/platform/device/DeviceSamples.h"
#include "services/platform/device/UniClipboard.h"

namespace Ostra {

namespace {

class AndroidDeviceServices final : public DeviceServices {
public:
    bool IsPermissionGranted(std::string_view permission) override {
        try {
            // Only JavaException is caught in these methods; other exceptions pass through to the
            // caller.
            return AndroidPermissionsManager::IsPermissionGranted(permission);
        } catch (const Hostrun::JavaException& e) {
            Log::e("Permission check failed: {0}", e.what());
            return false;
        }
    }
    bool RequestPermissions(std::span<const std::string> permissions, PermissionCallbacks callbacks) override {
        try {
            // This object may go at the end of the block, since the Java side holds the proxy and
            // the proxy's handler holds the moved callbacks.
            AndroidPermissionCallback callback(std::move(callbacks.onGranted), std::move(callbacks.onDenied),
                                               std::move(callbacks.onDeniedAndDontAskAgain));
            AndroidPermissionsManager::RequestPermission(permissions, callback);
            // True says that the request was handed over, not that a permission was granted.
            return true;
        } catch (const Hostrun::JavaException& e) {
            Log::e("Permission request refused: {0}", e.what());
            return false;
        }
    }
    void Vibrate(int64_t milliseconds) override {
        try {
            CustomVibration::Vibrate(milliseconds);
        } catch (const Hostrun::JavaException& e) {
            Log::e("Vibration failed: {0}", e.what());
        }
    }
};

}  // namespace

void DeviceServicesLibrary::Start() {
    // Static because Install takes its address, which must stay valid after Start returns.
    static AndroidDeviceServices services;
    // Forgetting comes before the install, so the first call through the new services looks its
    // Java objects up again.
    AndroidPermissionsManager::ForgetCached();
    CustomVibration::ForgetCached();
    UniClipboard::Reset();
    DeviceServices::Install(&services);
    auto& r = Hostrun::Registry<Hostrun::Behaviour>::Global();
    r.Add<TestCompression>();
    r.Add<TestIAP>();
    r.Add<AndroidPermissionsUsageExample>();
}

}  // namespace Ostra
