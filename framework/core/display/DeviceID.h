#pragma once
// Device identifiers and model. On Android the identifier joins the secure
// setting "android_id" with the engine's device identifier; wherever that
// setting cannot be read (every other platform) its part is "android" and
// the failure is logged as an error. Main thread only.
#include <string>

namespace Ostra {

class DeviceID {
public:
    // "android" when empty or unreadable.
    static std::string GetAndroidID();
    // GetAndroidID() + "_" + the engine's device unique identifier.
    static std::string Get();
};

class DeviceInfoHelper {
public:
    // There is no advertising identifier on these platforms.
    static std::string GetIDFA() { return {}; }
    static bool HasIDFA() { return false; }
    static std::string GetDeviceModel();
    static std::string GetUUID();
};

}  // namespace Ostra
