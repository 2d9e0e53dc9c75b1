/*
 * Creates the tracker around the client that the factory supplies and, while constructing it,
 * joins the client's events to the tracker's own. An SDK notification thus passes through the
 * client's event to the subscribers of the tracker's event.
 */
#include "adclient/tracker/CorvaneTracker.h"

#include "adclient/api/ClientFactory.h"
#include "adclient/api/ProcessClient.h"

namespace CorvaneAdSdk::Api {

CorvaneTracker& CorvaneTracker::Instance() {
    // The holder is static but is asked again on each call, so the tests can have the tracker made
    // anew.
    static ProcessClient<CorvaneTracker> tracker([] {
        return std::make_shared<CorvaneTracker>(Platforms::ClientFactory::CorvaneTrackerClient());
    });
    return *tracker.Get();
}

CorvaneTracker::CorvaneTracker(std::unique_ptr<Common::ICorvaneTrackerClient> client)
    : client_(std::move(client)) {
    auto& c = *client_;
    // The target event supplies the handler, with this tracker as the sender.
    auto link = [this](auto& from, auto& to) { from.Add(to.PassOnFrom(*this)); };
    // Not the skips.
    link(c.OnAdRequest, OnAdRequest);
    // Both ends must have the same name; a mismatched pair of one type still compiles.
    link(c.OnAdLoaded, OnAdLoaded);
    link(c.OnAdFailedToLoad, OnAdFailedToLoad);
    link(c.OnAdCallShow, OnAdCallShow);
    link(c.OnAdShown, OnAdShown);
    link(c.OnAdClicked, OnAdClicked);
    link(c.OnAdClosed, OnAdClosed);
    link(c.OnVideoStarted, OnVideoStarted);
    link(c.OnVideoCompleted, OnVideoCompleted);
    link(c.OnRewarded, OnRewarded);
    link(c.OnRewardFailed, OnRewardFailed);
    link(c.OnAdUnitRequest, OnAdUnitRequest);
    link(c.OnAdUnitLoaded, OnAdUnitLoaded);
    link(c.OnAdUnitFailedToLoad, OnAdUnitFailedToLoad);
    link(c.OnAdUnitCallShow, OnAdUnitCallShow);
    link(c.OnAdUnitShown, OnAdUnitShown);
    link(c.OnAdUnitClicked, OnAdUnitClicked);
    link(c.OnAdUnitClosed, OnAdUnitClosed);
    link(c.OnAdUnitVideoStarted, OnAdUnitVideoStarted);
    link(c.OnAdUnitVideoCompleted, OnAdUnitVideoCompleted);
    link(c.OnAdUnitRewarded, OnAdUnitRewarded);
    link(c.OnAdUnitRewardFailed, OnAdUnitRewardFailed);
}

}  // namespace CorvaneAdSdk::Api
