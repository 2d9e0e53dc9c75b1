/*
 * Turns a Java listener call, given as a method name and arguments, into the matching C++ event.
 * Tables pair method names with event members, and a shared helper looks up the name, checks the
 * arguments and raises the event. Overloads for richer event sets try their own methods first, and
 * the video and reward ones then hand the rest to their base. The result says whether the call was
 * recognised, so an unknown name or unexpected arguments give false and raise nothing.
 */
#include "adclient/platforms/android/Listeners.h"

#include "adclient/platforms/android/AndroidUtils.h"
#include "adclient/platforms/android/DataClients.h"
#include "adclient/platforms/android/TrackerClient.h"

namespace CorvaneAdSdk::Platforms::Android {

using Hostrun::JavaObject;
using Hostrun::JavaValue;

namespace {

using Args = std::span<const JavaValue>;

// E is a pointer to an event member, so one table serves every instance of its event class.
template <class E>
struct Row {
    std::string_view method;
    E member;
};

// The row of the method with that many Java object arguments, or null.
template <class E, size_t N>
const Row<E>* Find(const Row<E> (&rows)[N], std::string_view method) {
    // Compares the name alone; the arguments are checked separately by Objects.
    for (const Row<E>& row : rows)
        if (row.method == method) return &row;
    return nullptr;
}

// Guards the AsObject calls: callers index args only after this has confirmed the exact count and
// that each value is a Java object.
bool Objects(Args args, size_t count) {
    if (args.size() != count) return false;
    for (const JavaValue& a : args)
        if (a.type() != Hostrun::JavaType::Object) return false;
    return true;
}

template <class Events, class E, size_t N, class Make>
bool RaiseFrom(Events& events, const Row<E> (&rows)[N], std::string_view method, Args args,
               Make make) {
    // The lambda below captures args and make by reference, so it may only run before this
    // function returns. True is returned once the event has been raised, whether or not a handler
    // was attached.
    const Row<E>* row = Find(rows, method);
    if (!row || !Objects(args, 1)) return false;
    (events.*(row->member)).RaiseWith(events, [&] { return make(args[0].AsObject()); });
    return true;
}

using AdEvent = Event<Api::AdEventArgs> AdEvents::*;
using VideoEvent = Event<Api::AdEventArgs> VideoAdEvents::*;
using SplashEvent = Event<Api::AdEventArgs> SplashAdEvents::*;
using ItemEvent = Event<Api::TrackerEventArgs> TrackerEvents::*;
using UnitEvent = Event<Api::TrackerAdUnitEventArgs> TrackerEvents::*;

constexpr Row<AdEvent> kAdRows[] = {
    {"onAdLoaded", &AdEvents::OnAdLoaded},
    {"onAdShown", &AdEvents::OnAdShown},
    {"onAdClicked", &AdEvents::OnAdClicked},
    {"onAdClosed", &AdEvents::OnAdClosed},
};
// Holds just the video additions; loaded, shown, clicked and closed are found through the AdEvents
// overload.
constexpr Row<VideoEvent> kVideoRows[] = {
    {"onVideoStarted", &VideoAdEvents::OnVideoStarted},
    {"onVideoCompleted", &VideoAdEvents::OnVideoCompleted},
};
// Complete in itself, because the splash overload doesn't fall back to the AdEvents one.
constexpr Row<SplashEvent> kSplashRows[] = {
    {"onAdLoaded", &SplashAdEvents::OnAdLoaded},   {"onAdShown", &SplashAdEvents::OnAdShown},
    {"onAdClicked", &SplashAdEvents::OnAdClicked}, {"onAdSkipped", &SplashAdEvents::OnAdSkipped},
    {"onAdClosed", &SplashAdEvents::OnAdClosed},
};
constexpr Row<ItemEvent> kItemRows[] = {
    {"onAdRequest", &TrackerEvents::OnAdRequest},
    {"onAdLoaded", &TrackerEvents::OnAdLoaded},
    {"onAdFailedToLoad", &TrackerEvents::OnAdFailedToLoad},
    {"onAdCallShow", &TrackerEvents::OnAdCallShow},
    {"onAdShown", &TrackerEvents::OnAdShown},
    {"onAdClicked", &TrackerEvents::OnAdClicked},
    {"onAdSkipped", &TrackerEvents::OnAdSkipped},
    {"onAdClosed", &TrackerEvents::OnAdClosed},
    {"onVideoStarted", &TrackerEvents::OnVideoStarted},
    {"onVideoCompleted", &TrackerEvents::OnVideoCompleted},
    {"onRewarded", &TrackerEvents::OnRewarded},
    {"onRewardFailed", &TrackerEvents::OnRewardFailed},
};
// Kept apart from kItemRows because these events carry a different argument type, built by a
// different function.
constexpr Row<UnitEvent> kUnitRows[] = {
    {"onAdUnitRequest", &TrackerEvents::OnAdUnitRequest},
    {"onAdUnitLoaded", &TrackerEvents::OnAdUnitLoaded},
    {"onAdUnitFailedToLoad", &TrackerEvents::OnAdUnitFailedToLoad},
    {"onAdUnitCallShow", &TrackerEvents::OnAdUnitCallShow},
    {"onAdUnitShown", &TrackerEvents::OnAdUnitShown},
    {"onAdUnitClicked", &TrackerEvents::OnAdUnitClicked},
    {"onAdUnitSkipped", &TrackerEvents::OnAdUnitSkipped},
    {"onAdUnitClosed", &TrackerEvents::OnAdUnitClosed},
    {"onAdUnitVideoStarted", &TrackerEvents::OnAdUnitVideoStarted},
    {"onAdUnitVideoCompleted", &TrackerEvents::OnAdUnitVideoCompleted},
    {"onAdUnitRewarded", &TrackerEvents::OnAdUnitRewarded},
    {"onAdUnitRewardFailed", &TrackerEvents::OnAdUnitRewardFailed},
};

// Sits outside the tables because its arguments come from another generator. Being a template, it
// serves both AdEvents and SplashAdEvents.
template <class Events>
bool RaiseFailed(Events& events, std::string_view method, Args args) {
    if (method != "onAdFailedToLoad" || !Objects(args, 1)) return false;
    events.OnAdFailedToLoad.RaiseWith(
        events, [&] { return Utils::GenerateAdFailedToLoadEventArgs(args[0].AsObject()); });
    return true;
}

}  // namespace

bool RaiseListenerCall(AdEvents& events, std::string_view method, Args args) {
    return RaiseFrom(events, kAdRows, method, args, Utils::GenerateAdEventArgs) ||
           RaiseFailed(events, method, args);
}

bool RaiseListenerCall(VideoAdEvents& events, std::string_view method, Args args) {
    // The cast selects the base overload; without it the call would resolve to this same function
    // and recurse without end.
    return RaiseFrom(events, kVideoRows, method, args, Utils::GenerateAdEventArgs) ||
           RaiseListenerCall(static_cast<AdEvents&>(events), method, args);
}

bool RaiseListenerCall(RewardAdEvents& events, std::string_view method, Args args) {
    // With a wrong argument count the call falls through to the base overloads, which don't know
    // the name. So onRewarded with one object ends as false, with no event raised.
    if (method == "onRewarded" && Objects(args, 2)) {
        events.OnRewarded.RaiseWith(events, [&] {
            auto rewarded = std::make_shared<Api::RewardedEventArgs>();
            rewarded->lineItem = WrapLineItem(args[0].AsObject());
            rewarded->rewardItem = WrapRewardItem(args[1].AsObject());
            return rewarded;
        });
        return true;
    }
    if (method == "onRewardFailed" && Objects(args, 1)) {
        events.OnRewardFailed.RaiseWith(
            events, [&] { return Utils::GenerateAdEventArgs(args[0].AsObject()); });
        return true;
    }
    return RaiseListenerCall(static_cast<VideoAdEvents&>(events), method, args);
}

bool RaiseListenerCall(SplashAdEvents& events, std::string_view method, Args args) {
    return RaiseFrom(events, kSplashRows, method, args, Utils::GenerateAdEventArgs) ||
           RaiseFailed(events, method, args);
}

bool RaiseListenerCall(TrackerEvents& events, std::string_view method, Args args) {
    // No name is in both tables, so at most one event is raised. For example, onAdUnitLoaded
    // misses kItemRows, matches kUnitRows and has its arguments built by FromAdUnitInfo.
    return RaiseFrom(events, kItemRows, method, args, CorvaneTrackerClient::FromTrackerInfo) ||
           RaiseFrom(events, kUnitRows, method, args, CorvaneTrackerClient::FromAdUnitInfo);
}

}  // namespace CorvaneAdSdk::Platforms::Android
