/*
 * Joins two platform lookups into one identifier string; nothing is kept between calls, so
 * repeated failures are logged again each time.
 */
#include "framework/core/display/DeviceID.h"

#include <exception>

#include "platform/device/Android.h"
#include "platform/device/Device.h"
#include "platform/log/EngineLog.h"

namespace Ostra {

std::string DeviceID::GetAndroidID() {
    try {
        std::string id = Hostrun::Android::SecureSetting("android_id");
        // A setting that is readable but empty reaches the same fallback without a log entry.
        if (!id.empty()) return id;
    } catch (const std::exception& e) {
        Hostrun::EngineLog::Write(Hostrun::LogKind::Error, e.what());
    }
    return "android";
}

std::string DeviceID::Get() { return GetAndroidID() + "_" + Hostrun::Device::deviceUniqueIdentifier(); }

std::string DeviceInfoHelper::GetDeviceModel() { return Hostrun::Device::deviceModel(); }
std::string DeviceInfoHelper::GetUUID() { return Hostrun::Device::deviceUniqueIdentifier(); }

}  // namespace Ostra
