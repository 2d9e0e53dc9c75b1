#pragma once
// The argument objects of the format objects' events, filled by the platform
// bridge. Handlers get the bridge's object itself, shared: one kept past the
// event (a rewarded video's close) stays valid.
#include <memory>

#include "adclient/data/Data.h"

namespace CorvaneAdSdk::Api {

struct AdEventArgs {
    virtual ~AdEventArgs() = default;
    // The line item the event concerns.
    std::shared_ptr<LineItem> lineItem;
};

// Not an AdEventArgs: a failed load has no line item.
struct AdFailedToLoadEventArgs {
    std::shared_ptr<AdError> adError;
};

struct RewardedEventArgs : AdEventArgs {
    std::shared_ptr<RewardItem> rewardItem;
};

}  // namespace CorvaneAdSdk::Api
