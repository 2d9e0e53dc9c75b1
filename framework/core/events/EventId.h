#pragma once
// The event id spaces of the framework and of the services. Every enumeration
// folds into the bus's one integer key space by value; the game's ids are 0 to
// 38, these start at 1000000 and 2000000.
//
// EnumName gives a member's name (for messages); an enumeration of another
// space gets the same by declaring its own EnumName beside it.
#include <cstdint>
#include <string_view>

namespace Ostra {

enum class EngineEventID : int32_t {
    EngineEventIDMin = 1000000,
    OnPanelUpdate = 1000001,
    OnGuideIdChange = 1000002,
    OnApplicationFocusChange = 1000003,
    OnApplicationPauseChange = 1000004,
    OnAfterApplicationPauseChange = 1000005,
    OnAfterApplicationFocusChange = 1000006,
    OnApplicationQuit = 1000007,
    BackKeyDown = 1000008,
    OnShare2Social = 1000009,
    OnAchievementComplate = 1000010,
    OnAchievementFinish = 1000011,
    OnDateUpdate = 1000012,
    OnSignStateChange = 1000013,
    OnShareCaptureBegin = 1000014,
    OnShareCaptureEnd = 1000015,
    OnLanguageChange = 1000016,
    OnLanguageTableSwitchFinish = 1000017,
    OnNeedShowBanner = 1000018,
    OnNeedHideBanner = 1000019,
    OnWorldHandBeClick = 1000020,
    OnWebSocketClose = 1000021,
    OnWebSocketOpen = 1000022,
    OnWebSocketHeart = 1000023,
    OnWebSocketReConnect = 1000024,
    OnWebsocketBinaryRecv = 1000025,
    OnWebsocketStringMsg = 1000026,
    OnWebsocketError = 1000027,
    OnRewardAdsSuccess = 1000028,
};

enum class SDKEventID : int32_t {
    SDKEventIDMin = 2000000,
    OnNoAdModeChange = 2000001,
    OnFBRefreshPlayerInfoEvent = 2000002,
    OnFBLoginEvent = 2000003,
    OnFBLogoutEvent = 2000004,
    OnFBRefreshSelfScoreEvent = 2000005,
    OnFBRefreshRankScoreEvent = 2000006,
    OnFBRefreshFriendEvent = 2000007,
    OnFBPostScoreEvent = 2000008,
    OnFBRetrievePhoto = 2000009,
    OnShareImageFinish = 2000010,
    OnPurchaseInitSuccess = 2000011,
    OnPurchaseInitFailed = 2000012,
    OnPurchaseSuccess = 2000013,
    OnPurchaseValidated = 2000014,
    OnPurchaseValidateTimeout = 2000015,
    OnPurchaseProgressing = 2000016,
    OnSubscriptionLoaded = 2000017,
    OnPurchaseFailed = 2000018,
    OnFBRequestFinsh = 2000019,
    OnAppWallClosed = 2000020,
    OnInstanceIDGet = 2000021,
    OnCountryCodeGet = 2000022,
    OnSDKConfSuccFetched = 2000023,
    OnSDKConfFetched = 2000024,
    OnRedizABAllFetch = 2000025,
    OnVurErirViewClicked = 2000026,
    OnVurErirViewShowed = 2000027,
    OnPemissionCallBack = 2000028,
    OnWithDrawTaskSuccess = 2000029,
    OnWithDrawTaskfail = 2000030,
    OnGetTessalyUid = 2000031,
    OnAdECPM = 2000032,
    OnInterAdECPM = 2000033,
    OnAdECPM_R = 2000034,
    OnAFStatusFetched = 2000035,
    OnFirebaseRemoteFinish = 2000036,
    OnReceiveTSXShareEvent = 2000037,
    OnRefreshTessalyData = 2000038,
};

// Empty for a value that is no member.
std::string_view EnumName(EngineEventID id);
std::string_view EnumName(SDKEventID id);

}  // namespace Ostra
