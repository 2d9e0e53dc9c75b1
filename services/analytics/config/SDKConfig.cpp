/*
 * Fills the SDK configuration tree from a JSON object and keeps the one copy the process works
 * with. SDKConfig::Read takes its own fields and hands each nested object down through
 * ReadSection, and the sections repeat this until an adapter entry reads the shared adapter fields
 * and then its own. S finds the asset through a ResLoader, copies it into s_Instance and answers
 * that copy until Reset drops it. Nothing guards s_Instance, so these calls belong on one thread.
 */
#include "services/analytics/config/SDKConfig.h"

#include <nlohmann/json.hpp>

#include "framework/core/log/Log.h"
#include "framework/data/resources/ResLoader.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Registry.h"
#include "platform/scene/World.h"

namespace Ostra {


namespace {
// Reads the nested object under `key` into `section`. A missing key, or a value that is not an
// object, such as "adsConfig": 5, leaves the section exactly as it was, so its defaults stand.
template <class Section>
void ReadSection(const nlohmann::json& j, const char* key, Section& section) {
    if (auto it = j.find(key); it != j.end() && it->is_object()) section.Read(*it);
}
}  // namespace

// The Facebook and Firebase data entries have no override of their own, so these three fields are
// all they take from the JSON.
void SDKAdapterConfig::Read(const nlohmann::json& j) {
    Hostrun::Fields::Read(j, "isEnable", isEnable);
    Hostrun::Fields::Read(j, "isDebugMode", isDebugMode);
    Hostrun::Fields::Read(j, "priority", priority);
}

void ThinkingDataConfig::Read(const nlohmann::json& j) {
    // The qualified name calls the base version. A plain Read(j) is virtual and would call this
    // override again without end.
    SDKAdapterConfig::Read(j);
    Hostrun::Fields::Read(j, "appId", appId);
    Hostrun::Fields::Read(j, "serverUrl", serverUrl);
}

void AppsflyerConfig::Read(const nlohmann::json& j) {
    SDKAdapterConfig::Read(j);
    Hostrun::Fields::Read(j, "appKey", appKey);
}

void TalkingDataConfig::Read(const nlohmann::json& j) {
    SDKAdapterConfig::Read(j);
    Hostrun::Fields::Read(j, "appId", appId);
}

void RangersConfig::Read(const nlohmann::json& j) {
    SDKAdapterConfig::Read(j);
    Hostrun::Fields::Read(j, "appId", appId);
    Hostrun::Fields::Read(j, "channel", channel);
}

void VorrinSDKConfig::Read(const nlohmann::json& j) {
    SDKAdapterConfig::Read(j);
    Hostrun::Fields::Read(j, "enableAF", enableAF);
    Hostrun::Fields::Read(j, "afAppKey", afAppKey);
}

void CorvaneAdsConfig::Read(const nlohmann::json& j) {
    SDKAdapterConfig::Read(j);
    Hostrun::Fields::Read(j, "appIDAndroid", appIDAndroid);
    Hostrun::Fields::Read(j, "appIDIos", appIDIos);
}

void DataAnalysisConfig::Read(const nlohmann::json& j) {
    Hostrun::Fields::Read(j, "isEnable", isEnable);
    // The entries are read even when isEnable is false; the switch is only stored here, for the
    // users of the section to act on.
    ReadSection(j, "appsflyerConfig", appsflyerConfig);
    ReadSection(j, "facebookConfig", facebookConfig);
    ReadSection(j, "firebaseConfig", firebaseConfig);
    ReadSection(j, "talkingDataConfig", talkingDataConfig);
    ReadSection(j, "rangersConfig", rangersConfig);
    ReadSection(j, "vorrinsdkConfig", vorrinsdkConfig);
    ReadSection(j, "thinkingDataConfig", thinkingDataConfig);
}

void AdsConfig::Read(const nlohmann::json& j) {
    Hostrun::Fields::Read(j, "isEnable", isEnable);
    Hostrun::Fields::Read(j, "interstitialAdCoolingTime", interstitialAdCoolingTime);
    Hostrun::Fields::Read(j, "rewardedVideoAdCoolingTime", rewardedVideoAdCoolingTime);
    ReadSection(j, "corvaneAdAdsConfig", corvaneAdAdsConfig);
}

void FBConfig::Read(const nlohmann::json& j) {
    Hostrun::Fields::Read(j, "appLinkAndroid", appLinkAndroid);
    Hostrun::Fields::Read(j, "appLinkiOS", appLinkiOS);
    Hostrun::Fields::Read(j, "previewImageAndroid", previewImageAndroid);
    Hostrun::Fields::Read(j, "previewImageiOS", previewImageiOS);
    Hostrun::Fields::Read(j, "shareLink", shareLink);
}

void SocialConfig::Read(const nlohmann::json& j) {
    Hostrun::Fields::Read(j, "isEnable", isEnable);
    ReadSection(j, "fbConfig", fbConfig);
}

void PayAccountConfig::Read(const nlohmann::json& j) {
    Hostrun::Fields::Read(j, "isEnable", isEnable);
    Hostrun::Fields::Read(j, "app_id", app_id);
}

void AccountConfig::Read(const nlohmann::json& j) {
    Hostrun::Fields::Read(j, "isEnable", isEnable);
    ReadSection(j, "payConfig", payConfig);
}

void FirebaseConfig::Read(const nlohmann::json& j) {
    Hostrun::Fields::Read(j, "description", description);
    Hostrun::Fields::Read(j, "remoteName", remoteName);
    Hostrun::Fields::Read(j, "remoteInter", remoteInter);
}

void SDKConfig::Read(const nlohmann::json& j) {
    Hostrun::Fields::Read(j, "bundleIDIos", bundleIDIos);
    Hostrun::Fields::Read(j, "bundleIDAndroid", bundleIDAndroid);
    Hostrun::Fields::Read(j, "iosAppID", iosAppID);
    Hostrun::Fields::Read(j, "channelID", channelID);
    ReadSection(j, "dataAnalysisConfig", dataAnalysisConfig);
    ReadSection(j, "adsConfig", adsConfig);
    ReadSection(j, "socialConfig", socialConfig);
    ReadSection(j, "accountConfig", accountConfig);
    // The same key also occurs inside dataAnalysisConfig, where it fills an adapter entry. This
    // one, at the top level, fills the backend's section.
    ReadSection(j, "firebaseConfig", firebaseConfig);
}

SDKConfig* SDKConfig::S() {
    if (s_Instance) return s_Instance.get();
    // Comes before the load, which has to yield an SDKConfig. It runs again on each call until
    // s_Instance is set.
    Hostrun::Registry<Hostrun::ConfigAsset>::Global().Add<SDKConfig>();
    if (!Hostrun::World::Current()) {
        // No resources to load from yet.
        static SDKConfig defaults;
        // The static is overwritten on each call without a world, so the pointer stays the same
        // but changes made through it are lost at the next call.
        defaults = SDKConfig();
        return &defaults;
    }
    ResLoader* loader = ResLoader::Allocate("AppConfig");
    // The cast gives null both for a failed load and for an asset of another type; either way the
    // defaults below take over. The copy is made before the loader is recycled, and the loaded
    // object is not used after that.
    if (auto* loaded = dynamic_cast<SDKConfig*>(loader->LoadSync(std::string(kPath))))
        s_Instance = std::make_unique<SDKConfig>(*loaded);
    loader->Recycle2Cache();
    if (!s_Instance) {
        Log::e("Not Find SDK Config, Will Use Default App Config.");
        // Storing the defaults makes the next call return at the first line, so neither the load
        // nor the error is repeated until Reset.
        s_Instance = std::make_unique<SDKConfig>();
    }
    return s_Instance.get();
}

// Drops only s_Instance; the fallback object inside S lives on, and pointers to it stay valid.
void SDKConfig::Reset() { s_Instance.reset(); }

void SDKConfig::InitSDKConfig() { Log::i("Init[SDKConfig]"); }

}  // namespace Ostra
