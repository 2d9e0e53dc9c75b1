#pragma once
// The event sets of the ad formats, shared by the format objects and their
// clients, and the pass-on that makes an object raise its client's events
// with itself as the sender.
#include "adclient/events/Event.h"
#include "adclient/formats/EventArgs.h"

namespace CorvaneAdSdk {

// Every format's five, in order.
class AdEvents : public EventSource {
  public:
    Event<Api::AdEventArgs> OnAdLoaded, OnAdShown, OnAdClicked, OnAdClosed;
    Event<Api::AdFailedToLoadEventArgs> OnAdFailedToLoad;
};

// The interstitial's: the video events after them.
class VideoAdEvents : public AdEvents {
  public:
    Event<Api::AdEventArgs> OnVideoStarted, OnVideoCompleted;
};

// The rewarded formats': the reward events after those.
class RewardAdEvents : public VideoAdEvents {
  public:
    Event<Api::RewardedEventArgs> OnRewarded;
    Event<Api::AdEventArgs> OnRewardFailed;
};

// The splash's: a skip between clicked and closed.
class SplashAdEvents : public EventSource {
  public:
    Event<Api::AdEventArgs> OnAdLoaded, OnAdShown, OnAdClicked, OnAdSkipped, OnAdClosed;
    Event<Api::AdFailedToLoadEventArgs> OnAdFailedToLoad;
};

// Subscribes `to` to every event of `from`, so that each raise of `from`
// raises the same event of `to`, with `to` as sender and the same argument
// object. `to` must outlive `from`'s raises.
void PassOn(AdEvents& from, AdEvents& to);
void PassOn(VideoAdEvents& from, VideoAdEvents& to);
void PassOn(RewardAdEvents& from, RewardAdEvents& to);
void PassOn(SplashAdEvents& from, SplashAdEvents& to);

}  // namespace CorvaneAdSdk
