/*
 * Gives readable names to enumeration values for the text descriptions. Each NameOf overload owns
 * a constant table whose index is the enumerator's number, and the shared lookup falls back to the
 * number itself. The tables have to stay in step with the enumerations in the header; the compiler
 * does not compare the two.
 */
#include "adclient/api/Enums.h"

#include <array>

#include "platform/text/Text.h"

namespace CorvaneAdSdk::Api {

namespace {
// Looks the number up by position after checking both bounds, so a number the SDK sends that is
// unknown here still gives usable text. With the nine ad types, 6 gives "MixFullScreen", while 9
// and -1 give "9" and "-1". The sign is tested before the cast to the unsigned size_t.
template <size_t N>
std::string Named(const std::array<const char*, N>& names, int32_t v) {
    if (v >= 0 && static_cast<size_t>(v) < N) return names[v];
    return Hostrun::Text::ToString(v);
}
}  // namespace

std::string NameOf(AdType v) {
    // The size is written out, so a surplus name fails to compile. Too few names do compile and
    // leave null pointers at the end, which must not reach std::string, so raise the size and add
    // the name together.
    static constexpr std::array<const char*, 9> names = {
        "Unknown", "Banner",        "Interstitial", "Native",  "RewardedVideo",
        "VurErir", "MixFullScreen", "Splash",       "FeedList"};
    return Named(names, static_cast<int32_t>(v));
}

std::string NameOf(Network v) {
    // Read the pairs left to right: counting rows from 0, row r holds ids 2r and 2r + 1, so the
    // last row, 28, holds 56 and 57. Inserting a name in the middle would shift those after it; a
    // new id goes at the end.
    static constexpr std::array<const char*, 58> names = {"Unknown",      "AdColony",
                                                          "AdMob",        "AppLovin",
                                                          "Chartboost",   "Facebook",
                                                          "IronSource",   "MoPub",
                                                          "Hostrun",      "Marketplace",
                                                          "Fyber",        "InMobi",
                                                          "Vungle",       "Dfp",
                                                          "Creative",     "DUAdPlatform",
                                                          "BaiDu",        "DisplayIo",
                                                          "TouTiao",      "GDT",
                                                          "Amazon",       "Flurry",
                                                          "Tapjoy",       "_360",
                                                          "XiaoMi",       "_4399",
                                                          "OPPO",         "vivo",
                                                          "Mobvista",     "Nend",
                                                          "Adgeneration", "Maio",
                                                          "AliGames",     "Criteo",
                                                          "ZhongHui_Ads", "TMS",
                                                          "Five",         "KuaiShou",
                                                          "IMobile",      "Pangle",
                                                          "Sigmob",       "Prebid",
                                                          "OuPeng",       "AppNexus",
                                                          "IFly",         "Tuia",
                                                          "YouDao",       "AppLovin_Max",
                                                          "Mobrain",      "Alibc",
                                                          "QTT",          "LinkAI",
                                                          "Jad",          "YKY",
                                                          "TopOn",        "MeiShu",
                                                          "TradPlus",     "AppLovin_Exchange"};
    return Named(names, static_cast<int32_t>(v));
}

std::string NameOf(BannerAdSize v) {
    // Indexes 0 to 5 in header order, so 5 gives "SMART_BANNER" and 6 comes back as "6".
    static constexpr std::array<const char*, 6> names = {"BANNER_320_50",  "BANNER_300_250",
                                                         "BANNER_320_100", "BANNER_468_60",
                                                         "BANNER_728_90",  "SMART_BANNER"};
    return Named(names, static_cast<int32_t>(v));
}

}  // namespace CorvaneAdSdk::Api
