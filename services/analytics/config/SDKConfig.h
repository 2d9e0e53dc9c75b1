#pragma once
// The SDK configuration: one configuration asset among the built-in
// resources, "Resources/Config/SDKConfig", with one entry per outside SDK
// adapter and the sections of the analytics hub, the ad layer, the social
// manager, the account and the mobile backend. Its JSON object names the type
// and any field below by its member name, sections and entries as objects:
//   {"type": "SDKConfig", "bundleIDAndroid": "...",
//    "dataAnalysisConfig": {"isEnable": true,
//                           "thinkingDataConfig": {"isEnable": true, "priority": 1}}}
// A missing field keeps its default.
//
// What a caller must know: S loads the asset once per process and answers
// one private copy from then on (changing it never touches the asset);
// without the asset the defaults serve and the error is logged once. Adapter
// entries live in that copy: an adapter set up from one refers to it.
// Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/assets/Asset.h"

namespace Ostra {

// The base of every adapter entry. `adapterClassName` is the full class name
// of the adapter that serves it, the key of SDKAdapterRegistry.
class SDKAdapterConfig {
public:
    virtual ~SDKAdapterConfig() = default;
    virtual std::string_view adapterClassName() const { return {}; }
    // The members present in `fields`; an entry with fields of its own reads
    // them after these.
    virtual void Read(const nlohmann::json& fields);

    // A disabled entry is skipped without a word.
    bool isEnable = true;
    bool isDebugMode = false;
    // The adapter's GetPriorityScore; nothing orders adapters by it.
    int32_t priority = 1;
};

// Entries, each naming its adapter class.
class ThinkingDataConfig : public SDKAdapterConfig {
public:
    // The service's collection address unless the asset names another; an
    // address that resolves nowhere, so that a build must supply its own.
    static constexpr std::string_view kDefaultServerUrl = "https://collector.invalid";

    std::string_view adapterClassName() const override { return "Ostra.ThinkingDataAdapter"; }
    void Read(const nlohmann::json& fields) override;

    // The project id; empty leaves the adapter out.
    std::string appId;
    std::string serverUrl{kDefaultServerUrl};
};
class AppsflyerConfig : public SDKAdapterConfig {
public:
    std::string_view adapterClassName() const override { return "Ostra.AppsflyerDataAdapter"; }
    void Read(const nlohmann::json& fields) override;

    // The developer key, which the build supplies; never logged.
    std::string appKey;
};
class FacebookDataConfig : public SDKAdapterConfig {
public:
    std::string_view adapterClassName() const override { return "Ostra.FacebookDataAdapter"; }
};
class TalkingDataConfig : public SDKAdapterConfig {
public:
    std::string_view adapterClassName() const override { return "Ostra.TalkingDataAdapter"; }
    void Read(const nlohmann::json& fields) override;

    std::string appId;
};
class RangersConfig : public SDKAdapterConfig {
public:
    std::string_view adapterClassName() const override { return "Ostra.RangersAdapter"; }
    void Read(const nlohmann::json& fields) override;

    // Empty leaves the adapter out.
    std::string appId;
    // Empty: the ad network client's channel.
    std::string channel;
};
class VorrinSDKConfig : public SDKAdapterConfig {
public:
    std::string_view adapterClassName() const override { return "Ostra.VorrinSDKAdapter"; }
    void Read(const nlohmann::json& fields) override;

    // False: a user login sets the attribution SDK's customer user id too.
    bool enableAF = true;
    // An attribution key, which the build supplies (the shipped asset holds
    // one); nothing reads it, nothing logs it.
    std::string afAppKey;
};
// No adapter has this name: an enabled entry always ends as not supported.
class FirebaseDataConfig : public SDKAdapterConfig {
public:
    std::string_view adapterClassName() const override { return "Ostra.FirebaseDataAdapter"; }
};
// No section holds it, so its adapter is never registered.
class TTEvtConfig : public SDKAdapterConfig {
public:
    std::string_view adapterClassName() const override { return "Ostra.TTEvtAdapter"; }
};
// The publisher ad network's entry.
class CorvaneAdsConfig : public SDKAdapterConfig {
public:
    std::string_view adapterClassName() const override { return "Ostra.CorvaneAdsAdapter"; }
    void Read(const nlohmann::json& fields) override;

    std::string appIDAndroid;
    std::string appIDIos;  // nothing reads it
};

// The analytics section; the hub registers the entries in its own order.
struct DataAnalysisConfig {
    void Read(const nlohmann::json& fields);

    // False: no analytics adapter is registered.
    bool isEnable = true;
    AppsflyerConfig appsflyerConfig;
    FacebookDataConfig facebookConfig;
    FirebaseDataConfig firebaseConfig;
    TalkingDataConfig talkingDataConfig;
    RangersConfig rangersConfig;
    VorrinSDKConfig vorrinsdkConfig;
    ThinkingDataConfig thinkingDataConfig;
};

// The ad layer's section.
struct AdsConfig {
    void Read(const nlohmann::json& fields);

    bool isEnable = true;
    float interstitialAdCoolingTime = 30;  // seconds; nothing reads it
    float rewardedVideoAdCoolingTime = 30;  // seconds; nothing reads it
    CorvaneAdsConfig corvaneAdAdsConfig;
};

// The social network's links and pictures; nothing reads them.
struct FBConfig {
    void Read(const nlohmann::json& fields);

    std::string appLinkAndroid;
    std::string appLinkiOS;
    std::string previewImageAndroid;
    std::string previewImageiOS;
    std::string shareLink;
};

struct SocialConfig {
    void Read(const nlohmann::json& fields);

    bool isEnable = true;
    FBConfig fbConfig;
};

// Nothing reads the account section.
struct PayAccountConfig {
    void Read(const nlohmann::json& fields);

    bool isEnable = true;
    std::string app_id;
};

struct AccountConfig {
    void Read(const nlohmann::json& fields);

    bool isEnable = true;
    PayAccountConfig payConfig;
};

// The mobile backend's section.
struct FirebaseConfig {
    void Read(const nlohmann::json& fields);

    // The "description" parameter of the segment event.
    std::string description = "Ecpm_bonus_events";
    // The key of the A/B remote value (built-in default "a").
    std::string remoteName = "Ecpm_bonus";
    // Built-in default of the remote value "intervideo_config".
    std::string remoteInter = "-1|22|-1|-1";
};

class SDKConfig final : public Hostrun::ConfigAsset {
public:
    static constexpr std::string_view kPath = "Resources/Config/SDKConfig";

    // The configuration of the process, loaded on first use. Without a world
    // the defaults answer and the next call tries to load again.
    static SDKConfig* S();
    // Forgets the copy; the next S loads again. References into the old copy
    // dangle: tests only.
    static void Reset();

    // bundleIDAndroid.
    const std::string& bundleID() const { return bundleIDAndroid; }
    // Logs "Init[SDKConfig]".
    void InitSDKConfig();

    void Read(const nlohmann::json& fields) override;

    std::string bundleIDIos;  // nothing reads it
    std::string bundleIDAndroid;
    std::string iosAppID;
    std::string channelID;  // nothing reads it
    DataAnalysisConfig dataAnalysisConfig;
    AdsConfig adsConfig;
    SocialConfig socialConfig;
    AccountConfig accountConfig;
    FirebaseConfig firebaseConfig;

private:
    static inline std::unique_ptr<SDKConfig> s_Instance;
};

}  // namespace Ostra
