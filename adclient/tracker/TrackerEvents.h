#pragma once
// The tracker's 24 events: one per step of a line item's life, then one per
// step of an ad unit's. Shared by the tracker and its clients.
#include "adclient/events/Event.h"
#include "adclient/tracker/TrackerInfo.h"

namespace CorvaneAdSdk {

class TrackerEvents : public EventSource {
  public:
    using Item = Event<Api::TrackerEventArgs>;
    using Unit = Event<Api::TrackerAdUnitEventArgs>;
    Item OnAdRequest, OnAdLoaded, OnAdFailedToLoad, OnAdShown, OnAdCallShow, OnAdClicked,
        OnAdSkipped, OnAdClosed, OnVideoStarted, OnVideoCompleted, OnRewarded, OnRewardFailed;
    Unit OnAdUnitRequest, OnAdUnitLoaded, OnAdUnitFailedToLoad, OnAdUnitShown, OnAdUnitCallShow,
        OnAdUnitClicked, OnAdUnitSkipped, OnAdUnitClosed, OnAdUnitVideoStarted,
        OnAdUnitVideoCompleted, OnAdUnitRewarded, OnAdUnitRewardFailed;
};

}  // namespace CorvaneAdSdk
