/*
 * Turns an event id into its member name through two constant tables, one per id space. Both
 * EnumName overloads hand the id's number, their table and that space's first id to Lookup, which
 * uses the distance from the first id as the index. The tables must therefore follow the
 * enumerations' order without gaps.
 */
#include "framework/core/events/EventId.h"

#include <array>

namespace Ostra {

namespace {
// Position is the id minus 1000000, so "BackKeyDown" at index 8 answers for 1000008. A new id
// needs its name at the same place here and a larger size; with too few names the last entries
// stay empty.
constexpr std::array<std::string_view, 29> kEngineNames = {
    "EngineEventIDMin",
    "OnPanelUpdate",
    "OnGuideIdChange",
    "OnApplicationFocusChange",
    "OnApplicationPauseChange",
    "OnAfterApplicationPauseChange",
    "OnAfterApplicationFocusChange",
    "OnApplicationQuit",
    "BackKeyDown",
    "OnShare2Social",
    "OnAchievementComplate",
    "OnAchievementFinish",
    "OnDateUpdate",
    "OnSignStateChange",
    "OnShareCaptureBegin",
    "OnShareCaptureEnd",
    "OnLanguageChange",
    "OnLanguageTableSwitchFinish",
    "OnNeedShowBanner",
    "OnNeedHideBanner",
    "OnWorldHandBeClick",
    "OnWebSocketClose",
    "OnWebSocketOpen",
    "OnWebSocketHeart",
    "OnWebSocketReConnect",
    "OnWebsocketBinaryRecv",
    "OnWebsocketStringMsg",
    "OnWebsocketError",
    "OnRewardAdsSuccess",
};

constexpr std::array<std::string_view, 39> kSdkNames = {
    "SDKEventIDMin",
    "OnNoAdModeChange",
    "OnFBRefreshPlayerInfoEvent",
    "OnFBLoginEvent",
    "OnFBLogoutEvent",
    "OnFBRefreshSelfScoreEvent",
    "OnFBRefreshRankScoreEvent",
    "OnFBRefreshFriendEvent",
    "OnFBPostScoreEvent",
    "OnFBRetrievePhoto",
    "OnShareImageFinish",
    "OnPurchaseInitSuccess",
    "OnPurchaseInitFailed",
    "OnPurchaseSuccess",
    "OnPurchaseValidated",
    "OnPurchaseValidateTimeout",
    "OnPurchaseProgressing",
    "OnSubscriptionLoaded",
    "OnPurchaseFailed",
    "OnFBRequestFinsh",
    "OnAppWallClosed",
    "OnInstanceIDGet",
    "OnCountryCodeGet",
    "OnSDKConfSuccFetched",
    "OnSDKConfFetched",
    "OnRedizABAllFetch",
    "OnVurErirViewClicked",
    "OnVurErirViewShowed",
    "OnPemissionCallBack",
    "OnWithDrawTaskSuccess",
    "OnWithDrawTaskfail",
    "OnGetTessalyUid",
    "OnAdECPM",
    "OnInterAdECPM",
    "OnAdECPM_R",
    "OnAFStatusFetched",
    "OnFirebaseRemoteFinish",
    "OnReceiveTSXShareEvent",
    "OnRefreshTessalyData",
};

template <size_t N>
std::string_view Lookup(const std::array<std::string_view, N>& names, int32_t value, int32_t first) {
    // Widened before subtracting, since a strongly negative value minus 2000000 would overflow
    // int32_t. Ids below the first give a negative index, which the next line turns into an empty
    // name.
    int64_t i = static_cast<int64_t>(value) - first;
    return i >= 0 && i < static_cast<int64_t>(N) ? names[static_cast<size_t>(i)] : std::string_view{};
}
}  // namespace

std::string_view EnumName(EngineEventID id) { return Lookup(kEngineNames, static_cast<int32_t>(id), 1000000); }
std::string_view EnumName(SDKEventID id) { return Lookup(kSdkNames, static_cast<int32_t>(id), 2000000); }

}  // namespace Ostra
