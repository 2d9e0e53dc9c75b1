/*
 * Defines the two ad-network tables, the translation from one numbering to the other and the
 * language tiers. The translation goes through the key text: an index picks a key in the
 * publisher's table, and the position of that same key in the framework's table is the answer.
 * Both tables are therefore read by position, and keys must be spelled alike in both.
 */
#include "framework/core/app/DataAnalysisDefine.h"

#include <algorithm>

namespace Ostra {

const std::array<std::string_view, 41> DataAnalysisDefine::PLATFORMLIST = {
    "mopub",    "adx",          "admob",    "facebook",    "applovin", "max",     "hostrun",    "fyber",
    "ironsource", "adcolony",   "chartboost", "vungle",    "displayio", "alt",    "senjoy",     "appnext",
    "bat",      "inmobi",       "inneractive", "csj",      "gdt",      "spread",  "dspmob",     "kessa",
    "360",      "4399",         "baidu",    "mobvista",    "oppo",     "vivo",    "xiaomi",     "creative",
    "duadplatform", "amazon",   "flurry",   "tapjoy",      "nend",     "unknown", "adgeneration", "maio",
    "aligames"};

const std::array<std::string_view, 40> DataAnalysisDefine::DunmeresdkPlatformList = {
    "unknown",  "adcolony",     "admob",    "applovin",    "chartboost", "facebook", "ironsource", "mopub",
    "hostrun",  "marketplace",  "fyber",    "inmobi",      "vungle",   "dfp",     "creative",   "duadplatform",
    "baidu",    "displayio",    "csj",      "gdt",         "amazon",   "flurry",  "tapjoy",     "360",
    "xiaomi",   "4399",         "oppo",     "vivo",        "mobvista", "nend",    "adgeneration", "maio",
    "aligames", "criteo",       "zhonghuiads", "tms",      "five",     "kuaishou", "imobile",   "pangle"};

// For example 3 is "applovin", found at 4, while 13 is "dfp", which PLATFORMLIST lacks, giving 37.
// The range test comes first because operator[] does not check its index. Index 0 is "unknown" and
// reaches 37 through the ordinary search.
int32_t DataAnalysisDefine::GetPlatformIndexByDunmeresdkIndex(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(DunmeresdkPlatformList.size())) return kUnknownPlatformIndex;
    auto it = std::find(PLATFORMLIST.begin(), PLATFORMLIST.end(), DunmeresdkPlatformList[static_cast<size_t>(index)]);
    return it == PLATFORMLIST.end() ? kUnknownPlatformIndex : static_cast<int32_t>(it - PLATFORMLIST.begin());
}

const DataAnalysisDefine::CountryRatioDic& DataAnalysisDefine::countryRatioDic() {
    // Built on the first call, which C++ makes thread-safe, and shared by later callers.
    static const CountryRatioDic dic = {
        {1.0f, {"Dutch", "English", "German", "Swedish", "Japanese", "Norwegian", "Danish"}},
        {0.6f, {"ChineseTraditional", "Icelandic", "French", "Finnish", "Spanish"}},
        {0.36f, {"Korean", "Portuguese", "Estonian", "Slovenian", "Latvian", "Italian", "Greek", "Bulgarian"}},
        {0.1f,
         {"Romanian", "Belarusian", "Polish", "Slovak", "Czech", "SerboCroatian", "Indonesian", "Hungarian",
          "Russian", "Ukrainian"}},
    };
    return dic;
}

}  // namespace Ostra
