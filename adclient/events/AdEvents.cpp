/*
 * Forwards one event set to another by adding one handler per event. The rewarded overload builds
 * on the video one, which builds on the common five. Linking the same pair twice would make each
 * raise arrive twice.
 */
#include "adclient/events/AdEvents.h"

namespace CorvaneAdSdk {

namespace {
template <class Args>
void Link(Event<Args>& from, Event<Args>& to, const EventSource& sender) {
    from.Add(to.PassOnFrom(sender));
}
}  // namespace

void PassOn(AdEvents& from, AdEvents& to) {
    Link(from.OnAdLoaded, to.OnAdLoaded, to);
    Link(from.OnAdShown, to.OnAdShown, to);
    Link(from.OnAdClicked, to.OnAdClicked, to);
    Link(from.OnAdClosed, to.OnAdClosed, to);
    Link(from.OnAdFailedToLoad, to.OnAdFailedToLoad, to);
}

void PassOn(VideoAdEvents& from, VideoAdEvents& to) {
    // The casts pick the base overload; without them this call would resolve to itself and recurse
    // without end.
    PassOn(static_cast<AdEvents&>(from), static_cast<AdEvents&>(to));
    Link(from.OnVideoStarted, to.OnVideoStarted, to);
    Link(from.OnVideoCompleted, to.OnVideoCompleted, to);
}

void PassOn(RewardAdEvents& from, RewardAdEvents& to) {
    PassOn(static_cast<VideoAdEvents&>(from), static_cast<VideoAdEvents&>(to));
    Link(from.OnRewarded, to.OnRewarded, to);
    Link(from.OnRewardFailed, to.OnRewardFailed, to);
}

void PassOn(SplashAdEvents& from, SplashAdEvents& to) {
    // SplashAdEvents does not derive from AdEvents, so the five common events are linked here by
    // hand.
    Link(from.OnAdLoaded, to.OnAdLoaded, to);
    Link(from.OnAdShown, to.OnAdShown, to);
    Link(from.OnAdClicked, to.OnAdClicked, to);
    Link(from.OnAdSkipped, to.OnAdSkipped, to);
    Link(from.OnAdClosed, to.OnAdClosed, to);
    Link(from.OnAdFailedToLoad, to.OnAdFailedToLoad, to);
}

}  // namespace CorvaneAdSdk
