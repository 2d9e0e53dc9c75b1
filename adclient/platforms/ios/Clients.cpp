/*
 * Carries client calls down to the native SDK and brings its callbacks back up as events. A format
 * client is built in a fixed order: the client handle, the native ad created with that handle,
 * then the callbacks, which are function templates instantiated for the client's own class. A
 * callback resolves the handle, then raises one event or asks the kept filter, so it needs no
 * state of its own. The process-wide clients have no handle and are reached through Instance
 * instead. On the way out the native ad is destroyed before the handle is freed.
 */
#include "adclient/platforms/ios/Clients.h"

#include <string>

#include "adclient/api/ProcessClient.h"
#include "platform/log/EngineLog.h"
#include "adclient/platforms/ios/DataClients.h"

namespace CorvaneAdSdk::Platforms::iOS {

namespace {

// A string_view need not end in a zero byte, which the native calls rely on. The copy is a
// temporary of the calling statement, so the pointer from c_str() is valid during the native call
// and not after it.
std::string Z(std::string_view text) {
    return std::string(text);
}

// The native callbacks: each finds its client by the handle and raises the
// event it stands for, building the argument object only for handlers.
template <class Client, auto Member>
void OnLineItem(CVADHandle client, CVADHandle lineItem) {
    // The event is a template argument, so every event gets a plain function of its own with
    // nothing captured. The result of With is dropped: a callback whose handle is already freed
    // raises nothing.
    ClientHandle::With<Client>(client, [&](Client& c) {
        (c.*Member).RaiseWith(c, [&] { return Utils::GenerateAdEventArgs(lineItem); });
    });
}

template <class Client>
void OnError(CVADHandle client, int code, const char* message) {
    ClientHandle::With<Client>(client, [&](Client& c) {
        // A failed load has no line item to wrap, only a code and a message, so it cannot go
        // through OnLineItem.
        c.OnAdFailedToLoad.RaiseWith(
            c, [&] { return Utils::GenerateAdFailedToLoadEventArgs(code, message); });
    });
}

template <class Client>
void OnReward(CVADHandle client, CVADHandle lineItem, const char* rewardType, int rewardAmount) {
    ClientHandle::With<Client>(client, [&](Client& c) {
        c.OnRewarded.RaiseWith(c, [&] {
            auto args = std::make_shared<Api::RewardedEventArgs>();
            args->lineItem = WrapLineItem(lineItem);
            // The reward is built from the values the callback brought, not read back from the
            // native ad as GetRewardItem does.
            args->rewardItem = std::make_shared<Api::RewardItem>(
                std::make_shared<RewardItemClient>(Text(rewardType), rewardAmount));
            return args;
        });
    });
}

// A line item is accepted when no filter can be asked.
bool Accepts(const FilterSlot& slot, CVADHandle lineItem) {
    // The local shared_ptr keeps the filter alive through Accept even if another thread stores a
    // new one in the slot meanwhile.
    std::shared_ptr<Api::LineItemFilter> filter = slot.load();
    return !filter || filter->Accept(WrapLineItem(lineItem));
}

template <class Client>
bool OnFilter(CVADHandle client, CVADHandle lineItem) {
    // This default is the answer when With finds no client: a filter callback that arrives after
    // the handle was freed accepts the line item.
    bool accepted = true;
    ClientHandle::With<Client>(client,
                               [&](Client& c) { accepted = Accepts(c.mLineItemFilter, lineItem); });
    return accepted;
}

template <auto Member>
void OnTrack(CVADHandle client, CVADHandle info) {
    ClientHandle::With<CorvaneTrackerClient>(client, [&](CorvaneTrackerClient& c) {
        (c.*Member).RaiseWith(c, [&] {
            using Args = typename std::remove_reference_t<decltype(c.*Member)>::Argument;
            auto args = std::make_shared<Args>();
            // The event's argument type picks the wrapper at compile time: TrackerEventArgs gets a
            // tracker info, and whatever else comes here must have a trackerAdUnitInfo member or
            // the template does not compile.
            if constexpr (std::is_same_v<Args, Api::TrackerEventArgs>)
                args->trackerInfo =
                    std::make_shared<Api::TrackerInfo>(std::make_shared<TrackerInfoClient>(info));
            else
                args->trackerAdUnitInfo = std::make_shared<Api::TrackerAdUnitInfo>(
                    std::make_shared<TrackerAdUnitInfoClient>(info));
            return args;
        });
    });
}

}  // namespace

std::shared_ptr<CorvaneClient> CorvaneClient::Instance() {
    // The static holder is initialised once, even when several threads make the first call
    // together. LineItemFilterCallback depends on this lookup to find the stored filter.
    static ProcessClient<CorvaneClient> instance([] { return std::make_shared<CorvaneClient>(); });
    return instance.Get();
}

void CorvaneClient::Init(std::string_view appId) {
    CVAD(CVADInit)(Z(appId).c_str());
}
void CorvaneClient::SetGdprConsent(bool consent) {
    CVAD(CVADSetGdprConsent)(consent);
}
void CorvaneClient::SetLogEnable(bool enable) {
    CVAD(CVADSetLogEnable)(enable);
}
void CorvaneClient::SetTestMode(bool testMode) {
    CVAD(CVADSetTestMode)(testMode);
}
void CorvaneClient::SetTestServer(std::string_view testServer) {
    CVAD(CVADSetTestServer)(Z(testServer).c_str());
}
// Without a network the switch goes through the global entry point; the overload that takes one
// uses a separate entry point. The test mode pair is split the same way.
void CorvaneClient::SetNetworkDebugMode(bool debugMode) {
    CVAD(CVADSetGlobalNetworkDebugMode)(debugMode);
}
void CorvaneClient::SetNetworkDebugMode(Api::Network network, bool debugMode) {
    // The enumerator crosses by a plain cast with no mapping table, so renumbering Api::Network
    // would change which network is addressed.
    CVAD(CVADSetNetworkDebugMode)(static_cast<int>(network), debugMode);
}
void CorvaneClient::SetNetworkTestMode(bool testMode) {
    CVAD(CVADSetGlobalNetworkTestMode)(testMode);
}
void CorvaneClient::SetNetworkTestMode(Api::Network network, bool testMode) {
    CVAD(CVADSetNetworkTestMode)(static_cast<int>(network), testMode);
}
void CorvaneClient::SetiOSAppPauseOnBackground(bool pause) {
    CVAD(CVADSetiOSAppPauseOnBackground)(pause);
}
void CorvaneClient::SetGlobalNetworkConfigs(
    const std::shared_ptr<Api::NetworkConfigs>& networkConfigs) {
    // Null is not stopped here, unlike a null filter or layout: the pointer goes to
    // Utils::ToNetworkConfigs as it is.
    CVAD(CVADSetGlobalNetworkConfigs)(Utils::ToNetworkConfigs(networkConfigs));
}
void CorvaneClient::SetSegment(const std::shared_ptr<Api::Segment>& segment) {
    CVAD(CVADSetSegment)(Utils::ToSegment(segment));
}
void CorvaneClient::SetLineItemFilter(const std::shared_ptr<Api::LineItemFilter>& filter) {
    // Null does not clear anything; a filter set earlier stays in force.
    if (!filter) return;
    // Stored before the callback is registered, so a question that comes at once already finds the
    // new filter.
    mLineItemFilter.store(filter);
    CVAD(CVADSetLineItemFilterCallback)(&CorvaneClient::LineItemFilterCallback);
}
std::string CorvaneClient::GetUid() {
    return Text(CVAD(CVADGetUid)());
}

// This callback receives no client handle, so it goes through Instance. The filter it asks is
// therefore the one stored on that object.
bool CorvaneClient::LineItemFilterCallback(CVADHandle lineItem) {
    return Accepts(Instance()->mLineItemFilter, lineItem);
}

std::shared_ptr<ScreenUtilClient> ScreenUtilClient::Instance() {
    static ProcessClient<ScreenUtilClient> instance(
        [] { return std::make_shared<ScreenUtilClient>(); });
    return instance.Get();
}
bool ScreenUtilClient::IsPortrait() {
    return CVAD(CVADScreen_IsPortrait)();
}
bool ScreenUtilClient::IsTablet() {
    return CVAD(CVADScreen_IsTablet)();
}

std::shared_ptr<ATTrackingManagerClient> ATTrackingManagerClient::Instance() {
    static ProcessClient<ATTrackingManagerClient> instance(
        [] { return std::make_shared<ATTrackingManagerClient>(); });
    return instance.Get();
}
Api::ATTrackingAuthorizationStatus ATTrackingManagerClient::TrackingAuthorizationStatus() {
    // The native number becomes the enumerator of equal value, so the enum has to keep the native
    // numbering.
    return static_cast<Api::ATTrackingAuthorizationStatus>(CVAD(CVADTrackingAuthorizationStatus)());
}
void ATTrackingManagerClient::RequestTrackingAuthorization(
    Api::ATTrackingManager::ATTrackingAuthorizationListener* listener) {
    // Set before the request, because the answer may come before the native call returns. The
    // pointer is not owned: the listener must outlive the completion. A second request replaces
    // it, so an answer still due to the first goes to the newer listener.
    mAuthorizationListener = listener;
    CVAD(CVADRequestTrackingAuthorization)(&ATTrackingManagerClient::AuthorizationCallback);
}
void ATTrackingManagerClient::AuthorizationCallback(int status) {
    // Loaded once, so the pointer tested is the pointer called. With a null listener the status is
    // dropped. The slot is not cleared afterwards, so a further completion would reach the same
    // listener.
    if (auto* listener = Instance()->mAuthorizationListener.load())
        listener->OnCompletion(static_cast<Api::ATTrackingAuthorizationStatus>(status));
}

// The handle compares types for equality, so the type registered here must be exactly the class
// that OnTrack asks for; a base class would never match.
CorvaneTrackerClient::CorvaneTrackerClient()
    : mTrackerClientPtr(*this, typeid(CorvaneTrackerClient)) {
    mTrackerPtr = CVAD(CVADCreateTracker)(mTrackerClientPtr.value());
    using T = TrackerEvents;
    // Callbacks are matched by position: twelve that carry a tracker info, then the same twelve
    // steps for an ad unit. They all have one function type, so two swapped entries would still
    // compile and raise each other's events.
    CVAD(CVADSetTrackerCallbacks)
    (mTrackerPtr, OnTrack<&T::OnAdRequest>, OnTrack<&T::OnAdLoaded>, OnTrack<&T::OnAdFailedToLoad>,
     OnTrack<&T::OnAdCallShow>, OnTrack<&T::OnAdShown>, OnTrack<&T::OnAdClicked>,
     OnTrack<&T::OnAdSkipped>, OnTrack<&T::OnAdClosed>, OnTrack<&T::OnVideoStarted>,
     OnTrack<&T::OnVideoCompleted>, OnTrack<&T::OnRewarded>, OnTrack<&T::OnRewardFailed>,
     OnTrack<&T::OnAdUnitRequest>, OnTrack<&T::OnAdUnitLoaded>, OnTrack<&T::OnAdUnitFailedToLoad>,
     OnTrack<&T::OnAdUnitCallShow>, OnTrack<&T::OnAdUnitShown>, OnTrack<&T::OnAdUnitClicked>,
     OnTrack<&T::OnAdUnitSkipped>, OnTrack<&T::OnAdUnitClosed>, OnTrack<&T::OnAdUnitVideoStarted>,
     OnTrack<&T::OnAdUnitVideoCompleted>, OnTrack<&T::OnAdUnitRewarded>,
     OnTrack<&T::OnAdUnitRewardFailed>);
}

CorvaneTrackerClient::~CorvaneTrackerClient() {
    Dispose();
}

// The native tracker lives on and may go on calling; once the handle is freed those calls find no
// client. Repeating this changes nothing, as Free returns at once on a freed handle, so the
// destructor can follow an explicit Dispose.
void CorvaneTrackerClient::Dispose() {
    Destroy();
    mTrackerClientPtr.Free();
}

template <class Interface>
void FormatClient<Interface>::SetAdPtr(CVADHandle ad) {
    // The replaced ad is only released; the format's native destroy is not run for it. On the
    // first call, from the constructor, ad_ is 0 and there is nothing to release.
    if (ad_) CVAD(CVADRelease)(ad_);
    ad_ = ad;
}

template <class Interface>
void FormatClient<Interface>::DestroyAd() {
    // Zero means no ad is held, so a Destroy followed by Dispose and then the destructor destroys
    // the native ad once.
    if (!ad_) return;
    // Each format has its own destroy entry point, handed to the base constructor with its name,
    // which lets this one body serve them all.
    Resolve(destroy_, destroyName_)(ad_);
    CVAD(CVADRelease)(ad_);
    // Cleared last: if the destroy throws, ad_ keeps its value and a later Dispose tries again.
    ad_ = 0;
}

template <class Interface>
void FormatClient<Interface>::Dispose() {
    // The handle goes even when the native side fails to destroy.
    struct Free {
        ClientHandle& handle;
        ~Free() { handle.Free(); }
    } free{clientHandle_};
    // Runs while the handle still resolves, so callbacks sent during the destroy reach the client.
    // The guard frees the handle when this returns or throws.
    DestroyAd();
}

template <class Interface>
FormatClient<Interface>::~FormatClient() {
    // An exception leaving a destructor would end the process, so it stops here, while an explicit
    // Dispose lets it through to its caller. The filter slot is a member and outlives this body,
    // so a filter callback in flight can finish first.
    try {
        Dispose();
    } catch (const std::exception& e) {
        Hostrun::EngineLog::Write(Hostrun::LogKind::Exception, e.what());
    }
}

// True tells the caller to register its native filter callback. Null gives false, which leaves
// both the stored filter and the registration as they were.
template <class Interface>
bool FormatClient<Interface>::KeepFilter(const std::shared_ptr<Api::LineItemFilter>& filter) {
    if (!filter) return false;
    mLineItemFilter.store(filter);
    return true;
}

// The member bodies above are visible only in this source, so these lines emit them for code that
// includes just the header.
template class FormatClient<Common::IBannerClient>;
template class FormatClient<Common::IInterstitialClient>;
template class FormatClient<Common::IRewardedVideoClient>;
template class FormatClient<Common::IVurErirClient>;
template class FormatClient<Common::IMixFullScreenClient>;

// The class is named explicitly because typeid(*this) inside the base constructor would give the
// base, and callbacks asking for BannerClient would then be refused.
BannerClient::BannerClient(std::string_view adUnitId)
    : FormatClient(typeid(BannerClient), &::CVADDestroyBannerView, "CVADDestroyBannerView") {
    using C = BannerClient;
    // The base constructor has already made the client handle, so its value can go into the native
    // ad at creation.
    SetAdPtr(CVAD(CVADCreateBannerAd)(clientHandle_.value(), Z(adUnitId).c_str()));
    // Order matters here: loaded, error, shown, closed, clicked. The OnLineItem functions share
    // one type, so the compiler does not catch two in the wrong place, and the order differs
    // between formats.
    CVAD(CVADSetBannerAdCallbacks)
    (ad_, OnLineItem<C, &C::OnAdLoaded>, OnError<C>, OnLineItem<C, &C::OnAdShown>,
     OnLineItem<C, &C::OnAdClosed>, OnLineItem<C, &C::OnAdClicked>);
}
void BannerClient::SetPosition(Api::BannerAdPosition position) {
    CVAD(CVADSetBannerAdPosition)(ad_, static_cast<int>(position));
}
// The coordinates pass through as given, with no range check or scaling.
void BannerClient::SetPosition(int32_t x, int32_t y) {
    CVAD(CVADSetBannerAdPositionWithPos)(ad_, x, y);
}
void BannerClient::SetAdSize(Api::BannerAdSize adSize) {
    CVAD(CVADSetBannerAdSize)(ad_, static_cast<int>(adSize));
}
void BannerClient::SetExpressAdSize(float width, float height) {
    CVAD(CVADSetBannerAdExpressAdSize)(ad_, width, height);
}
void BannerClient::SetMuted(bool muted) {
    CVAD(CVADSetBannerAdMuted)(ad_, muted);
}
void BannerClient::SetNetworkConfigs(const std::shared_ptr<Api::NetworkConfigs>& networkConfigs) {
    CVAD(CVADSetBannerAdNetworkConfigs)(ad_, Utils::ToNetworkConfigs(networkConfigs));
}
void BannerClient::SetLineItemFilter(const std::shared_ptr<Api::LineItemFilter>& filter) {
    // The function is the same whatever the filter; OnFilter reads the current filter from the
    // slot at each question. KeepFilter runs first, so the slot is filled before the native side
    // can ask.
    if (KeepFilter(filter)) CVAD(CVADSetBannerLineItemFilterCallback)(ad_, OnFilter<BannerClient>);
}
void BannerClient::LoadAd() {
    CVAD(CVADLoadBannerAd)(ad_);
}
bool BannerClient::IsReady() {
    return CVAD(CVADIsBannerAdReady)(ad_);
}
std::shared_ptr<Api::LineItem> BannerClient::GetReadyLineItem() {
    return WrapLineItem(CVAD(CVADGetBannerAdReadyLineItem)(ad_));
}
void BannerClient::Show() {
    CVAD(CVADShowBanner)(ad_);
}
// Hiding leaves ad_ in place, so later calls still address the same native ad; Destroy is what
// gives it up.
void BannerClient::Hide() {
    CVAD(CVADHideBannerAd)(ad_);
}

InterstitialClient::InterstitialClient(std::string_view adUnitId)
    : FormatClient(typeid(InterstitialClient), &::CVADDestroyInterstitialAd,
                   "CVADDestroyInterstitialAd") {
    using C = InterstitialClient;
    SetAdPtr(CVAD(CVADCreateInterstitialAd)(clientHandle_.value(), Z(adUnitId).c_str()));
    // Closed comes last here, after clicked and the two video callbacks, unlike the banner's
    // order.
    CVAD(CVADSetInterstitialAdCallbacks)
    (ad_, OnLineItem<C, &C::OnAdLoaded>, OnError<C>, OnLineItem<C, &C::OnAdShown>,
     OnLineItem<C, &C::OnAdClicked>, OnLineItem<C, &C::OnVideoStarted>,
     OnLineItem<C, &C::OnVideoCompleted>, OnLineItem<C, &C::OnAdClosed>);
}
void InterstitialClient::SetExpressAdSize(float width, float height) {
    CVAD(CVADSetInterstitialAdExpressAdSize)(ad_, width, height);
}
void InterstitialClient::SetMuted(bool muted) {
    CVAD(CVADSetInterstitialAdMuted)(ad_, muted);
}
void InterstitialClient::SetNetworkConfigs(
    const std::shared_ptr<Api::NetworkConfigs>& networkConfigs) {
    CVAD(CVADSetInterstitialAdNetworkConfigs)(ad_, Utils::ToNetworkConfigs(networkConfigs));
}
void InterstitialClient::SetLineItemFilter(const std::shared_ptr<Api::LineItemFilter>& filter) {
    if (KeepFilter(filter))
        CVAD(CVADSetInterstitialLineItemFilterCallback)(ad_, OnFilter<InterstitialClient>);
}
void InterstitialClient::LoadAd() {
    CVAD(CVADLoadInterstitialAd)(ad_);
}
bool InterstitialClient::IsReady() {
    return CVAD(CVADIsInterstitialAdReady)(ad_);
}
std::shared_ptr<Api::LineItem> InterstitialClient::GetReadyLineItem() {
    return WrapLineItem(CVAD(CVADGetInterstitialAdReadyLineItem)(ad_));
}
void InterstitialClient::Show() {
    CVAD(CVADShowInterstitialAd)(ad_);
}
// An empty scene id still goes through this entry point; it does not fall back to the plain Show.
void InterstitialClient::Show(std::string_view sceneId) {
    CVAD(CVADShowInterstitialAdWithSceneId)(ad_, Z(sceneId).c_str());
}

RewardedVideoClient::RewardedVideoClient(std::string_view adUnitId)
    : FormatClient(typeid(RewardedVideoClient), &::CVADDestroyRewardedVideoAd,
                   "CVADDestroyRewardedVideoAd") {
    using C = RewardedVideoClient;
    SetAdPtr(CVAD(CVADCreateRewardedVideoAd)(clientHandle_.value(), Z(adUnitId).c_str()));
    // The error callback is fifth here, after closed, not second as in the other formats. OnReward
    // is eighth and has its own signature, since it also carries the reward's type and amount.
    CVAD(CVADSetRewardedVideoAdCallbacks)
    (ad_, OnLineItem<C, &C::OnAdLoaded>, OnLineItem<C, &C::OnAdShown>,
     OnLineItem<C, &C::OnAdClicked>, OnLineItem<C, &C::OnAdClosed>, OnError<C>,
     OnLineItem<C, &C::OnVideoStarted>, OnLineItem<C, &C::OnVideoCompleted>, OnReward<C>,
     OnLineItem<C, &C::OnRewardFailed>);
}
void RewardedVideoClient::SetMuted(bool muted) {
    CVAD(CVADSetRewardedVideoAdMuted)(ad_, muted);
}
void RewardedVideoClient::SetNetworkConfigs(
    const std::shared_ptr<Api::NetworkConfigs>& networkConfigs) {
    CVAD(CVADSetRewardedVideoAdNetworkConfigs)(ad_, Utils::ToNetworkConfigs(networkConfigs));
}
void RewardedVideoClient::SetLineItemFilter(const std::shared_ptr<Api::LineItemFilter>& filter) {
    if (KeepFilter(filter))
        CVAD(CVADSetRewardedVideoAdLineItemFilterCallback)(ad_, OnFilter<RewardedVideoClient>);
}
void RewardedVideoClient::LoadAd() {
    CVAD(CVADLoadRewardedVideoAd)(ad_);
}
bool RewardedVideoClient::IsReady() {
    return CVAD(CVADIsRewardedVideoAdReady)(ad_);
}
std::shared_ptr<Api::LineItem> RewardedVideoClient::GetReadyLineItem() {
    return WrapLineItem(CVAD(CVADGetRewardedVideoAdReadyLineItem)(ad_));
}
// The result is never null: a RewardItem is built around whatever the native call returns, so a
// caller cannot use a null test to learn whether there is a reward.
std::shared_ptr<Api::RewardItem> RewardedVideoClient::GetRewardItem() {
    return std::make_shared<Api::RewardItem>(
        std::make_shared<RewardItemClient>(CVAD(CVADGetRewardedVideoAdRewardItem)(ad_)));
}
void RewardedVideoClient::Show() {
    CVAD(CVADShowRewardedVideoAd)(ad_);
}
void RewardedVideoClient::Show(std::string_view sceneId) {
    CVAD(CVADShowRewardedVideoAdWithSceneId)(ad_, Z(sceneId).c_str());
}

VurErirClient::VurErirClient(std::string_view adUnitId)
    : FormatClient(typeid(VurErirClient), &::CVADDestroyVurErirAd, "CVADDestroyVurErirAd") {
    using C = VurErirClient;
    SetAdPtr(CVAD(CVADCreateVurErirAd)(clientHandle_.value(), Z(adUnitId).c_str()));
    // The same five callbacks in the same order as the banner's; this format has no video or
    // reward events.
    CVAD(CVADSetVurErirAdCallbacks)
    (ad_, OnLineItem<C, &C::OnAdLoaded>, OnError<C>, OnLineItem<C, &C::OnAdShown>,
     OnLineItem<C, &C::OnAdClosed>, OnLineItem<C, &C::OnAdClicked>);
}
void VurErirClient::SetPosition(Api::AdPosition position) {
    CVAD(CVADSetVurErirAdPosition)(ad_, static_cast<int>(position));
}
void VurErirClient::SetPosition(int32_t x, int32_t y) {
    CVAD(CVADSetVurErirAdPositionWithPos)(ad_, x, y);
}
// The anchor and both offsets cross in one call, so the native side never sees a new anchor with
// old offsets.
void VurErirClient::SetPositionRelative(Api::AdPosition position, int32_t offsetX,
                                        int32_t offsetY) {
    CVAD(CVADSetVurErirAdPositionRelative)(ad_, static_cast<int>(position), offsetX, offsetY);
}
void VurErirClient::SetBannerAdSize(Api::BannerAdSize adSize) {
    CVAD(CVADSetVurErirAdBannerAdSize)(ad_, static_cast<int>(adSize));
}
void VurErirClient::SetExpressAdSize(float width, float height) {
    CVAD(CVADSetVurErirAdExpressAdSize)(ad_, width, height);
}
void VurErirClient::SetMuted(bool muted) {
    CVAD(CVADSetVurErirAdMuted)(ad_, muted);
}
void VurErirClient::SetNativeAdLayout(const std::shared_ptr<Api::NativeAdLayout>& layout) {
    // A null layout is skipped before conversion, so the layout set earlier stays.
    if (layout) CVAD(CVADSetVurErirAdLayout)(ad_, Utils::ToHostrunNativeAdLayout(layout));
}
void VurErirClient::SetNetworkConfigs(const std::shared_ptr<Api::NetworkConfigs>& networkConfigs) {
    CVAD(CVADSetVurErirAdNetworkConfigs)(ad_, Utils::ToNetworkConfigs(networkConfigs));
}
void VurErirClient::SetLineItemFilter(const std::shared_ptr<Api::LineItemFilter>& filter) {
    if (KeepFilter(filter))
        CVAD(CVADSetVurErirAdLineItemFilterCallback)(ad_, OnFilter<VurErirClient>);
}
void VurErirClient::LoadAd() {
    CVAD(CVADLoadVurErirAd)(ad_);
}
bool VurErirClient::IsReady() {
    return CVAD(CVADIsVurErirAdReady)(ad_);
}
std::shared_ptr<Api::LineItem> VurErirClient::GetReadyLineItem() {
    return WrapLineItem(CVAD(CVADGetVurErirAdReadyLineItem)(ad_));
}
void VurErirClient::Show() {
    CVAD(CVADShowVurErir)(ad_);
}
void VurErirClient::Show(std::string_view sceneId) {
    CVAD(CVADShowVurErirWithSceneId)(ad_, Z(sceneId).c_str());
}
// As with the banner, the native ad is kept and ad_ does not change.
void VurErirClient::Hide() {
    CVAD(CVADHideVurErirAd)(ad_);
}

MixFullScreenClient::MixFullScreenClient(std::string_view adUnitId)
    : FormatClient(typeid(MixFullScreenClient), &::CVADDestroyMixFullScreenAd,
                   "CVADDestroyMixFullScreenAd") {
    using C = MixFullScreenClient;
    SetAdPtr(CVAD(CVADCreateMixFullScreenAd)(clientHandle_.value(), Z(adUnitId).c_str()));
    // The banner's five callbacks come first in the same order, then video started and completed,
    // then the reward pair, nine in all.
    CVAD(CVADSetMixFullScreenAdCallbacks)
    (ad_, OnLineItem<C, &C::OnAdLoaded>, OnError<C>, OnLineItem<C, &C::OnAdShown>,
     OnLineItem<C, &C::OnAdClosed>, OnLineItem<C, &C::OnAdClicked>,
     OnLineItem<C, &C::OnVideoStarted>, OnLineItem<C, &C::OnVideoCompleted>, OnReward<C>,
     OnLineItem<C, &C::OnRewardFailed>);
}
void MixFullScreenClient::SetBannerAdSize(Api::BannerAdSize adSize) {
    CVAD(CVADSetMixFullScreenAdBannerAdSize)(ad_, static_cast<int>(adSize));
}
void MixFullScreenClient::SetExpressAdSize(float width, float height) {
    CVAD(CVADSetMixFullScreenAdExpressAdSize)(ad_, width, height);
}
void MixFullScreenClient::SetMuted(bool muted) {
    CVAD(CVADSetMixFullScreenAdMuted)(ad_, muted);
}
void MixFullScreenClient::SetNativeAdLayout(const std::shared_ptr<Api::NativeAdLayout>& layout) {
    // Null is skipped, as in VurErirClient, and the previous layout remains.
    if (layout) CVAD(CVADSetMixFullScreenAdLayout)(ad_, Utils::ToHostrunNativeAdLayout(layout));
}
void MixFullScreenClient::SetNetworkConfigs(
    const std::shared_ptr<Api::NetworkConfigs>& networkConfigs) {
    CVAD(CVADSetMixFullScreenAdNetworkConfigs)(ad_, Utils::ToNetworkConfigs(networkConfigs));
}
void MixFullScreenClient::SetLineItemFilter(const std::shared_ptr<Api::LineItemFilter>& filter) {
    // The template argument must be this class: OnFilter instantiated for another format would
    // fail the handle's type check and accept every line item without asking the filter.
    if (KeepFilter(filter))
        CVAD(CVADSetMixFullScreenAdLineItemFilterCallback)(ad_, OnFilter<MixFullScreenClient>);
}
void MixFullScreenClient::LoadAd() {
    CVAD(CVADLoadMixFullScreenAd)(ad_);
}
bool MixFullScreenClient::IsReady() {
    return CVAD(CVADIsMixFullScreenAdReady)(ad_);
}
std::shared_ptr<Api::LineItem> MixFullScreenClient::GetReadyLineItem() {
    return WrapLineItem(CVAD(CVADGetMixFullScreenAdReadyLineItem)(ad_));
}
void MixFullScreenClient::Show() {
    CVAD(CVADShowMixFullScreenAd)(ad_);
}
// The copied id lives only until this call returns, like the ad unit id in the constructor.
void MixFullScreenClient::Show(std::string_view sceneId) {
    CVAD(CVADShowMixFullScreenAdWithSceneId)(ad_, Z(sceneId).c_str());
}

}  // namespace CorvaneAdSdk::Platforms::iOS
