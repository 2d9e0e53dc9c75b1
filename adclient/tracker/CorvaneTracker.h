#pragma once
// The process-wide observer of everything the SDK does with any ad unit: it
// raises the SDK tracker's callbacks as its own events, with itself as
// sender and the client's argument object. The two Skipped events take
// handlers but are never raised: the tracker does not listen for skips.
//
// Made on first use of Instance (which, on Android, registers the SDK
// listener) and never replaced. Events come on the SDK's thread; subscribers
// hand them to the main thread.
#include <memory>

#include "adclient/api/Clients.h"

namespace CorvaneAdSdk::Api {

class CorvaneTracker : public TrackerEvents {
  public:
    static CorvaneTracker& Instance();

    explicit CorvaneTracker(std::unique_ptr<Common::ICorvaneTrackerClient> client);

  private:
    // Last: destroyed first, so no client event outlives the lists above.
    std::unique_ptr<Common::ICorvaneTrackerClient> client_;
};

}  // namespace CorvaneAdSdk::Api
