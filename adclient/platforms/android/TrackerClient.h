#pragma once
// The SDK's global tracker on Android: the client registers itself with
// CorvaneAdsTracker.getInstance() as its TrackerListener when it is made,
// never unregisters, and raises each of the 24 callbacks as the event of the
// same name (the skips too), on the SDK's thread.
#include "adclient/api/Clients.h"
#include "platform/java/Java.h"

namespace CorvaneAdSdk::Platforms::Android {

class CorvaneTrackerClient final : public Common::ICorvaneTrackerClient {
  public:
    CorvaneTrackerClient();

    // The argument objects of the callbacks, over the SDK's info objects as
    // they come.
    static std::shared_ptr<Api::TrackerEventArgs> FromTrackerInfo(Hostrun::JavaObject trackerInfo);
    static std::shared_ptr<Api::TrackerAdUnitEventArgs> FromAdUnitInfo(
        Hostrun::JavaObject adUnitInfo);

  private:
    Hostrun::JavaObject mCorvaneClient;
    // Last: gone first, waiting for the callbacks in flight.
    Hostrun::JavaProxy listener_;
};

}  // namespace CorvaneAdSdk::Platforms::Android
