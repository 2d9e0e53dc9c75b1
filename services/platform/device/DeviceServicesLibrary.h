#pragma once
// The start of the device services: installs the permissions plugin and the
// vibrator as the framework's DeviceServices (what CustomExtensions'
// permission and vibration conveniences use) and lets templates create the
// sample components by type name. Java failures stop there: they are logged,
// a check answers false and a refused request false (no answer will come).
//
//   Ostra::DeviceServicesLibrary::Start();  // once, before the first frame
namespace Ostra {

class DeviceServicesLibrary {
public:
    DeviceServicesLibrary() = delete;
    // Calling it again forgets the Java references the services kept.
    static void Start();
};

}  // namespace Ostra
