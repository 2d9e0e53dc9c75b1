/*
 * Shows the order of a permission-guarded action: check first, act only if granted, and leave the
 * asking to a separate button.
 */
#include "services/platform/device/DeviceSamples.h"

#include <string>

#include "framework/core/log/Log.h"
#include "platform/device/Device.h"
#include "services/platform/device/AndroidPermissionsManager.h"

namespace Ostra {

void AndroidPermissionsUsageExample::OnGrantButtonPress() {
    AndroidPermissionsManager::RequestPermission(std::string(kPermission), AndroidPermissionCallback({}, {}, {}));
}

bool AndroidPermissionsUsageExample::CheckPermissions() const {
    // Returning here keeps other platforms away from the Java bridge, which the check below would
    // need.
    if (Hostrun::Device::platform() != Hostrun::RuntimePlatform::Android) return true;
    return AndroidPermissionsManager::IsPermissionGranted(kPermission);
}

void AndroidPermissionsUsageExample::OnBrowseGalleryButtonPress() {
    if (CheckPermissions())
        Log::i("Browsing Gallery...");
    else
        Log::w("Missing permission to browse device gallery, please grant the permission first");
}

}  // namespace Ostra
