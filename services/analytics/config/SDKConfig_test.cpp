// The SDK configuration asset: what it reads, its defaults without it, the
// private copy, and the adapter base's hold on its entry.
#include "services/analytics/config/SDKConfig.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "framework/data/resources/ResLoader.h"
#include "services/analytics/testing/AnalyticsTestSupport.h"

namespace Ostra {
namespace {

// S keeps its copy between calls, so a test has to prepare or remove the asset before its first S.
class SDKConfigTest : public Testing::HubFixture {
protected:
    // The path matches SDKConfig::kPath, with the "Resources/" root left out and the file
    // extension added. Once S holds a copy, writing here changes nothing until a Reset.
    void WriteConfig(const std::string& json) { resources.Write("Config/SDKConfig.config", json); }
    // Counts the log texts equal to `text` as a whole; a longer line that merely contains it does
    // not count.
    size_t Logged(const std::string& text) const {
        // Kept in one local so that begin and end belong to the same container.
        const auto all = log.texts();
        return static_cast<size_t>(std::count(all.begin(), all.end(), text));
    }
};

TEST_F(SDKConfigTest, TheAssetsFieldsAreReadAndTheRestKeepTheirDefaults) {
    WriteConfig(R"({"type": "SDKConfig", "bundleIDAndroid": "com.tambro.game",
                    "dataAnalysisConfig": {"appsflyerConfig": {"isEnable": false, "priority": 4}},
                    "adsConfig": {"corvaneAdAdsConfig": {"appIDAndroid": "app-1", "isDebugMode": true}},
                    "firebaseConfig": {"remoteName": "Bonus"}})");
    SDKConfig* config = SDKConfig::S();
    EXPECT_EQ(config->bundleID(), "com.tambro.game");
    EXPECT_FALSE(config->dataAnalysisConfig.appsflyerConfig.isEnable);
    EXPECT_EQ(config->dataAnalysisConfig.appsflyerConfig.priority, 4);
    // The analytics section is present but has no thinkingDataConfig, so ReadSection leaves that
    // entry alone.
    EXPECT_TRUE(config->dataAnalysisConfig.thinkingDataConfig.isEnable);
    EXPECT_EQ(config->adsConfig.corvaneAdAdsConfig.appIDAndroid, "app-1");
    EXPECT_TRUE(config->adsConfig.corvaneAdAdsConfig.isDebugMode);
    EXPECT_EQ(config->adsConfig.corvaneAdAdsConfig.adapterClassName(), "Ostra.CorvaneAdsAdapter");
    EXPECT_EQ(config->firebaseConfig.remoteName, "Bonus");
    // Defaults also hold field by field: the section sets remoteName only, and remoteInter keeps
    // its built-in text.
    EXPECT_EQ(config->firebaseConfig.remoteInter, "-1|22|-1|-1");
    EXPECT_EQ(Logged("Not Find SDK Config, Will Use Default App Config."), 0u);
}

TEST_F(SDKConfigTest, EveryReadGivesOnePrivateCopyOfTheAsset) {
    SDKConfig* first = SDKConfig::S();
    first->bundleIDAndroid = "changed";
    // The same pointer comes back, so the change made above is seen by every later caller of S.
    EXPECT_EQ(SDKConfig::S(), first);
    ResLoader* loader = ResLoader::Allocate("check");
    // Loads the asset directly, past S, to compare the loaded object with the private copy.
    auto* asset = dynamic_cast<SDKConfig*>(loader->LoadSync(std::string(SDKConfig::kPath)));
    ASSERT_NE(asset, nullptr);
    EXPECT_NE(asset, first);
    EXPECT_EQ(asset->bundleIDAndroid, "") << "the shipped asset is untouched";
    // Comes after the last use of `asset`, which was obtained through this loader.
    loader->Recycle2Cache();
}

TEST_F(SDKConfigTest, WithoutTheAssetTheDefaultsServeAndTheErrorIsLoggedOnce) {
    std::filesystem::remove(std::filesystem::path(resources.path()) / "Config/SDKConfig.config");
    const SDKConfig* config = SDKConfig::S();
    // The second call finds the stored defaults and returns before the load, which is why the
    // count below is 1 and not 2.
    SDKConfig::S();
    EXPECT_EQ(Logged("Not Find SDK Config, Will Use Default App Config."), 1u);
    EXPECT_TRUE(config->dataAnalysisConfig.isEnable);
    // Two levels are checked: the section's own switch above and here one inherited by an entry
    // from SDKAdapterConfig.
    EXPECT_TRUE(config->dataAnalysisConfig.firebaseConfig.isEnable);
    EXPECT_EQ(config->dataAnalysisConfig.vorrinsdkConfig.priority, 1);
    EXPECT_EQ(config->adsConfig.interstitialAdCoolingTime, 30);
    EXPECT_EQ(config->firebaseConfig.description, "Ecpm_bonus_events");
    EXPECT_EQ(config->firebaseConfig.remoteName, "Ecpm_bonus");
}

// Before InitWithConfig the adapter has no entry to ask and scores 0; afterwards it answers the
// entry's priority, 1.
TEST_F(SDKConfigTest, AnAdapterScoresItsEntrysPriorityOnlyOnceSetUp) {
    Testing::OtherKindAdapter adapter;
    EXPECT_EQ(adapter.GetPriorityScore(), 0);
    // Must be a reference: the last check compares addresses, and a local copy of the entry would
    // have another one.
    const SDKAdapterConfig& entry = SDKConfig::S()->dataAnalysisConfig.rangersConfig;
    EXPECT_TRUE(adapter.InitWithConfig(*SDKConfig::S(), entry));
    EXPECT_EQ(adapter.GetPriorityScore(), 1);
    EXPECT_EQ(adapter.adapterConfig(), &entry) << "it refers to the configuration's entry";
}

}  // namespace
}  // namespace Ostra
