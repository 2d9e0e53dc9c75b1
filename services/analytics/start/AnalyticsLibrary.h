#pragma once
// The analytics library's start sequence. An application calls Start once
// before the SDK start-up runs:
//
//   Ostra::AnalyticsLibrary::Start();
//
// It registers the analytics adapters under their full class names
// (SDKAdapterRegistry), makes the SDK start-up start the mobile backend
// (SDKStartServices), and lets the hub's user login identify the user to the
// attribution and publisher SDKs. Calling it again changes nothing.
namespace Ostra {

class AnalyticsLibrary {
  public:
    AnalyticsLibrary() = delete;

    static void Start();
    // The adapter classes alone (tests that register other ones in between).
    static void RegisterAdapters();
};

}  // namespace Ostra
