#pragma once
// The enumerations of the ad network client's public side. Their numbers are
// what crosses to the SDK (as Java ints, or as native ints on iOS), so they
// are fixed; each has its member names for the text descriptions.
#include <cstdint>
#include <string>

namespace CorvaneAdSdk::Api {

// The SDK's format type number.
enum class AdType : int32_t {
    Unknown = 0,
    Banner = 1,
    Interstitial = 2,
    Native = 3,
    RewardedVideo = 4,
    VurErir = 5,
    MixFullScreen = 6,
    Splash = 7,
    FeedList = 8,
};

// The SDK's network ids, 0 to 57.
enum class Network : int32_t {
    Unknown,
    AdColony,
    AdMob,
    AppLovin,
    Chartboost,
    Facebook,
    IronSource,
    MoPub,
    Hostrun,
    Marketplace,
    Fyber,
    InMobi,
    Vungle,
    Dfp,
    Creative,
    DUAdPlatform,
    BaiDu,
    DisplayIo,
    TouTiao,
    GDT,
    Amazon,
    Flurry,
    Tapjoy,
    _360,
    XiaoMi,
    _4399,
    OPPO,
    vivo,
    Mobvista,
    Nend,
    Adgeneration,
    Maio,
    AliGames,
    Criteo,
    ZhongHui_Ads,
    TMS,
    Five,
    KuaiShou,
    IMobile,
    Pangle,
    Sigmob,
    Prebid,
    OuPeng,
    AppNexus,
    IFly,
    Tuia,
    YouDao,
    AppLovin_Max,
    Mobrain,
    Alibc,
    QTT,
    LinkAI,
    Jad,
    YKY,
    TopOn,
    MeiShu,
    TradPlus,
    AppLovin_Exchange,
};

enum class BannerAdSize : int32_t {
    BANNER_320_50 = 0,
    BANNER_300_250 = 1,
    BANNER_320_100 = 2,
    BANNER_468_60 = 3,
    BANNER_728_90 = 4,
    SMART_BANNER = 5,
};

// Where a banner or a mix view sits.
enum class BannerAdPosition : int32_t {
    Custom = -1,
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6,
};
// The mix view's positions: the banner's.
using AdPosition = BannerAdPosition;

enum class SplashOrientation : int32_t { Unspecified = 0, Portrait = 1, Landscape = 2 };

// Which networks ask before a download starts.
enum class DownloadNetwork : int32_t { NONE = 1, ALL = 2, WIFI = 3, MOBILE = 4 };

enum class ATTrackingAuthorizationStatus : int32_t {
    NotDetermined = 0,
    Restricted = 1,
    Denied = 2,
    Authorized = 3
};

// Member names; a number outside the enumeration gives its decimal text.
std::string NameOf(AdType v);
std::string NameOf(Network v);
std::string NameOf(BannerAdSize v);

}  // namespace CorvaneAdSdk::Api
