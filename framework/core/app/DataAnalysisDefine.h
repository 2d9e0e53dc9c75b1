/*
 * Gathers fixed texts and small tables that other code reads by name; it keeps no changeable state
 * and needs no set-up call. The texts are compile-time constants, while the two network tables and
 * the tiers are defined in the .cpp. Only the network lookup computes anything, and it ties the
 * two tables to the fallback index, so those three have to be changed together.
 */
#pragma once
// The names of analytics events, parameters and stored keys, a contract with
// the analytics services (their dashboards and attribution rules match the
// exact texts, misspellings included), the ad-network keys in two numberings,
// and the language tiers by ratio.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Ostra {

// Everything is static, so no object is needed. The constexpr members are implicitly inline and
// need no definition elsewhere, unlike the two tables.
class DataAnalysisDefine {
public:
    // Stored keys of the install and retention statistics.
    static constexpr std::string_view FIRST_INSTALL_TIMESTAMP = "game_first_install_timestamp_2021";
    // A separate key from FIRST_INSTALL_TIMESTAMP, not an alias. Changing the text of a stored key
    // leaves values already saved under the old text unread.
    static constexpr std::string_view FIRST_INSTALL_TIME = "game_first_install_time_9999";
    static constexpr std::string_view HAS_RETENTION = "retention_flag_day1";

    static constexpr std::string_view DAY1_RETENTION = "day1_retention";
    static constexpr std::string_view W_RETENTION = "w_retention";
    static constexpr std::string_view EVENTID_STARTLEVEL = "Event_StartLevel";
    static constexpr std::string_view EVENTID_OVERLEVEL = "Event_OverLevel";
    static constexpr std::string_view EVENTID_DYING = "Event_Dying";
    // Identifier and text can differ, here "Event_ReviveLevel", so use the constant instead of
    // typing a text guessed from its name.
    static constexpr std::string_view EVENTID_REVIVE = "Event_ReviveLevel";
    static constexpr std::string_view LEVELID_BEGIN = "Level_Begin";
    static constexpr std::string_view LEVELID_OVER = "Level_Over";
    static constexpr std::string_view LEVELID_SCORE = "Level_Score";
    // The text turns the words around: "Level_Challenge".
    static constexpr std::string_view CHALLENGE_LEVENT = "Level_Challenge";
    static constexpr std::string_view SHARE_POSTCARD = "Share2Social";
    // The purchase steps exist twice, here as "PurchaseRequest" and further down as
    // "w_purchase_request". A service that matches exact texts sees two different events, so one
    // cannot stand in for the other.
    static constexpr std::string_view PURCHASE_REQUEST = "PurchaseRequest";
    static constexpr std::string_view PURCHASE_SUCCESS = "PurchaseSuccess";
    static constexpr std::string_view PURCHASE_FAILED = "PurchaseFailed";
    static constexpr std::string_view PURCHASE_CANCEL = "PurchaseCancel";
    // Has no counterpart among the w_ purchase events.
    static constexpr std::string_view PURCHASE_PRODUCT_FAILED = "ProductRequestFailed";
    static constexpr std::string_view CROSS_EXT = "CrossExt";
    static constexpr std::string_view OPEN_MARKET = "OpenMarketRatePage";
    static constexpr std::string_view AD_DISPLAY = "ShowAD";
    static constexpr std::string_view AD_IN_CD = "c_ads_in_cd";
    static constexpr std::string_view REWARD_VIDEO_STATE = "RewardVideoState";
    static constexpr std::string_view INTERSTITIAL_STATE = "InterstitialState";
    static constexpr std::string_view VURERIR_STATE = "VurErirState";
    static constexpr std::string_view REWARD_VIDEO_IPU = "IPU_RewardVideo";
    static constexpr std::string_view INTERSTITIAL_IPU = "IPU_Interstitial";
    static constexpr std::string_view VURERIR_VIDEO_IPU = "IPU_VurErir";
    static constexpr std::string_view IMPRESSION_VIDEO = "Impression_Video";
    static constexpr std::string_view IMPRESSION_INTERSTITIAL = "Impression_Inter";
    static constexpr std::string_view IMPRESSION_VURERIR = "Impression_VurErir";
    static constexpr std::string_view W_AD_IMP = "w_ad_imp";
    // The text is "af_revenue"; nothing in the identifier hints at it.
    static constexpr std::string_view AF_SDK_VALUE = "af_revenue";
    static constexpr std::string_view AF_WATCH_AD = "af_watch_ad";
    static constexpr std::string_view W_RATE_STAR = "w_rate_star";
    // Distinct from OPEN_MARKET, whose text is "OpenMarketRatePage".
    static constexpr std::string_view W_OPEN_MARKET = "w_open_market_rate_page";
    static constexpr std::string_view PANEL_EVENT = "PanelEvent";
    static constexpr std::string_view SINGLE_PANEL_EVENT = "SinglePanelEvent";
    static constexpr std::string_view W_PAGE_VIEW = "w_page_view";
    // Shorter than the identifier suggests: "w_click", without "page".
    static constexpr std::string_view W_PAGE_CLICK = "w_click";
    // Prefixes of the login counters.
    static constexpr std::string_view LOGIN_COUNT_INDAY = "Login_Count_InDay";
    // None of the four prefixes is the beginning of another, so keys completed from two different
    // counters can never be equal. Keep that true when adding one.
    static constexpr std::string_view LOGIN_OUTDAY = "Login_Count_OutDay";
    static constexpr std::string_view LOGIN_DAILY_COUNT = "Login_Daily_Count";
    static constexpr std::string_view LOGIN_DAILY_TIMES = "Login_Daily_Times";

    // The standard events of the publisher's event scheme.
    static constexpr std::string_view W_GUIDE = "w_guide";
    static constexpr std::string_view W_CHECK_IN = "w_check_in";
    static constexpr std::string_view W_SIGNUP = "w_sign_up";
    static constexpr std::string_view W_COIN_ACQUIRED = "w_coin_acquired";
    static constexpr std::string_view W_COIN_USED = "w_coin_used";
    static constexpr std::string_view W_LEVEL_UP = "w_level_up";
    static constexpr std::string_view W_TOOL_ACQUIRED = "w_tool_acquired";
    static constexpr std::string_view W_TOOL_UPDATE = "w_tool_update";
    static constexpr std::string_view W_TOOL_USED = "w_tool_used";
    static constexpr std::string_view W_TOOL_SOLD = "w_tool_sold";
    static constexpr std::string_view W_GAME_MATCH = "w_game_match";
    static constexpr std::string_view W_START_PLAY = "w_start_play";
    static constexpr std::string_view W_END_PLAY = "w_end_play";
    static constexpr std::string_view W_TASK = "w_task";
    static constexpr std::string_view W_ADSCENE_SHOW = "w_adscene_show";
    // The identifier starts with a lower-case w, unlike its neighbours, and C++ names are
    // case-sensitive.
    static constexpr std::string_view w_ADREWARD_CLICK = "w_adreward_click";
    // Word order differs between identifier and text in both share events: START is
    // "w_start_share" and OPEN is "w_open_share".
    static constexpr std::string_view W_SHARE_START = "w_start_share";
    static constexpr std::string_view W_SHARE_OPEN = "w_open_share";
    static constexpr std::string_view W_WITHDRAW = "w_withdraw";
    static constexpr std::string_view W_WITHDRAW_FAIL = "w_withdraw_fail";
    static constexpr std::string_view W_PURCHASE_REQUEST = "w_purchase_request";
    static constexpr std::string_view W_PURCHASE_FAILED = "w_purchase_failed";
    static constexpr std::string_view W_PURCHASE_SUCCESS = "w_purchase_success";
    static constexpr std::string_view W_PURCHASE_CANCEL = "w_purchase_cancel";
    static constexpr std::string_view W_LOG_IN = "w_log_in";
    static constexpr std::string_view W_LOGOUT = "w_log_out";
    // The one text in this group without the w_ prefix, and "coin" is singular in it.
    static constexpr std::string_view W_FIRST_GET_COINS = "first_get_coin";
    // Positions count from 0 but the texts from 1: element 0 is "w_key_behavior1" and element 10
    // is "w_key_behavior11". Raise the size together with the list; a size larger than the list
    // would leave empty texts at the end.
    static constexpr std::array<std::string_view, 11> W_KEY_BEHAVIOR = {
        "w_key_behavior1", "w_key_behavior2", "w_key_behavior3", "w_key_behavior4",
        "w_key_behavior5", "w_key_behavior6", "w_key_behavior7", "w_key_behavior8",
        "w_key_behavior9", "w_key_behavior10", "w_key_behavior11"};

    // Ad tracking parameters.
    static constexpr std::string_view TT_AD_SHOW = "ad_show";
    // The TT_ of these identifiers is not part of the texts.
    static constexpr std::string_view TT_AD_POSITION = "ad_position";
    static constexpr std::string_view TT_IS_AD_SUCCESS = "is_success";
    static constexpr std::string_view TT_AD_CLICK = "ad_button_click";
    static constexpr std::string_view TT_AD_VIEW = "ad_view";
    // The text is "is_completed", with the same is_ form as "is_success" and not the ad_ form of
    // the others.
    static constexpr std::string_view TT_AD_COMPLETE = "is_completed";

    // Revenue and level milestones, each named as its text.
    static constexpr std::string_view AdLTV_OneDay_Top10Percent = "AdLTV_OneDay_Top10Percent";
    // These five texts differ in one digit only, so a mixed-up constant still compiles and is
    // counted under a neighbouring name.
    static constexpr std::string_view AdLTV_OneDay_Top20Percent = "AdLTV_OneDay_Top20Percent";
    static constexpr std::string_view AdLTV_OneDay_Top30Percent = "AdLTV_OneDay_Top30Percent";
    static constexpr std::string_view AdLTV_OneDay_Top40Percent = "AdLTV_OneDay_Top40Percent";
    static constexpr std::string_view AdLTV_OneDay_Top50Percent = "AdLTV_OneDay_Top50Percent";
    static constexpr std::string_view Total_Ads_Revenue_001 = "Total_Ads_Revenue_001";
    static constexpr std::string_view FirstDay_LevelEvents_ThirtyPercent = "FirstDay_LevelEvents_ThirtyPercent";
    static constexpr std::string_view FirstDay_LevelEvents_FortyPercent = "FirstDay_LevelEvents_FortyPercent";
    // Stands after the forty-percent constant, which is harmless: these are separate constants,
    // not a table read by position.
    static constexpr std::string_view FirstDay_LevelEvents_ThirtyFivePercent =
        "FirstDay_LevelEvents_ThirtyFivePercent";
    static constexpr std::string_view FirstDay_RewardVideo_ThirtyPercent = "FirstDay_RewardVideo_ThirtyPercent";
    static constexpr std::string_view FirstDay_RewardVideo_FortyPercent = "FirstDay_RewardVideo_FortyPercent";
    static constexpr std::string_view FirstDay_RewardVideo_ThirtyFivePercent =
        "FirstDay_RewardVideo_ThirtyFivePercent";
    static constexpr std::string_view FirstDay_withdraw_success = "FirstDay_withdraw_success";
    static constexpr std::string_view Daily_withdraw_success = "Daily_withdraw_success";
    // Identifier and text are both lower case here, unlike AF_WATCH_AD above with its
    // "af_watch_ad".
    static constexpr std::string_view af_purchase = "af_purchase";
    static constexpr std::string_view af_app_opened = "af_app_opened";
    static constexpr std::string_view Pass_Level_10 = "Pass_Level_10";
    static constexpr std::string_view Pass_Level_15 = "Pass_Level_15";
    static constexpr std::string_view c_end_play_ox = "c_end_play_ox";

    // Ad-network keys in the framework's numbering ("unknown" at 37) and in
    // the publisher ad SDK's.
    static const std::array<std::string_view, 41> PLATFORMLIST;
    // The position is the index given to the lookup below, so inserting or reordering entries
    // would silently map later indexes to other networks.
    static const std::array<std::string_view, 40> DunmeresdkPlatformList;
    // Must remain the position of "unknown" in PLATFORMLIST. If an entry were inserted before it,
    // unmatched networks would be reported as whichever key had moved to 37.
    static constexpr int32_t kUnknownPlatformIndex = 37;
    // The framework's index of the publisher SDK's network at `index`;
    // kUnknownPlatformIndex outside 0..39 or for a key the framework lacks.
    static int32_t GetPlatformIndexByDunmeresdkIndex(int32_t index);

    // Ratio -> system-language names, in insertion order (1, 0.6, 0.36, 0.1);
    // readers rely on the order: the first tier that names a language wins.
    using CountryRatioDic = std::vector<std::pair<float, std::vector<std::string>>>;
    // Returns a reference to one shared list, so callers need no copy. The ratios are floats:
    // compare with 0.6f, since the double 0.6 is not equal to it. A language in no tier has no
    // ratio here, and the reader must cover that case.
    static const CountryRatioDic& countryRatioDic();
};

}  // namespace Ostra
