// The SDK start-up inside the game's start, from the built package, over the
// stand-in permissions plugin: online it starts everything before the home
// scene; offline the game still reaches home and the analytics hub starts at
// the first retry that finds the device online.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/ui/panels/UIMgr.h"
#include "game/flow/testing/GameBootFixture.h"
#include "platform/device/Device.h"
#include "services/analytics/analysis/DataAnalysisMgr.h"
#include "services/analytics/backend/FirebaseMgr.h"
#include "services/analytics/config/SDKConfig.h"
#include "services/analytics/sdk/SDKMgr.h"
#include "services/platform/social/SocialMgr.h"
#include "game/flow/util/GameExtensions.h"
#include "platform/sdks/AttributionSdk.h"
#include "platform/sdks/ProductAnalyticsSdk.h"

namespace Tambro::Game {
namespace {

using Lines = std::vector<std::string>;

// Adds a log filter to the booted-game fixture, so that the tests can compare the order of the
// start-up steps and not just their presence.
class SdkStartThreadedTest : public Testing::GameBootFixture {
protected:
    // Picks the SDK manager's lines by prefix, because they carry a suffix for each stage, and the
    // hub's line by its exact text. The log's order is kept.
    Lines StartLines() const {
        Lines out;
        for (const auto& l : log.lines())
            if (l.text.rfind("Init[SDKMgr]", 0) == 0 || l.text == "Init[DataAnalysisMgr]") out.push_back(l.text);
        return out;
    }
};

TEST_F(SdkStartThreadedTest, OnlineEverythingStartsInOrderAndTheGameReachesHome) {
    ASSERT_TRUE(BootToHome());
    // The hub's line stands between the manager's first line and the permission stage, so online
    // the hub starts before permissions are dealt with.
    EXPECT_EQ(StartLines(), (Lines{"Init[SDKMgr]", "Init[DataAnalysisMgr]", "Init[SDKMgr] Permissions",
                                   "Init[SDKMgr] After Permission : NetEnvirMgrsInited",
                                   "Init[SDKMgr] After Permission : PermissionChecked"}));
    EXPECT_EQ(Plugins().requests().size(), 1u);
    EXPECT_EQ(UI().panelEventLogger(), Ostra::DataAnalysisMgr::S()) << "panels are reported";
    EXPECT_TRUE(Ostra::DataAnalysisMgr::S()->isAdapterInited());
    EXPECT_EQ(log.Texts(Hostrun::LogKind::Error), Lines{});
}

TEST_F(SdkStartThreadedTest, OfflineTheGameReachesHomeAndTheHubStartsAtTheFirstTickOnline) {
    // Set before booting, because the start-up decides during the boot whether the network part
    // can run.
    Hostrun::Device::SetInternetReachability(Hostrun::NetworkReachability::NotReachable);
    ASSERT_TRUE(BootToHome());
    EXPECT_FALSE(log.Find("Init[DataAnalysisMgr]"));
    Ostra::SDKMgr* sdk = Ostra::SDKMgr::S();
    EXPECT_TRUE(sdk->permissionChecked());
    EXPECT_FALSE(sdk->netEnvirMgrsInited());
    // An id other than -1 shows that the retry timer is still pending after home was reached.
    EXPECT_NE(sdk->timerID(), -1);

    Hostrun::Device::SetInternetReachability(Hostrun::NetworkReachability::ReachableViaLocalAreaNetwork);
    // Changing the reachability starts nothing by itself, so the world is stepped until a retry
    // notices it.
    ASSERT_TRUE(StepUntil([&] { return sdk->netEnvirMgrsInited(); }, 200, kFrame, 0.25));
    EXPECT_TRUE(log.Find("Init[DataAnalysisMgr]"));
    EXPECT_EQ(Plugins().requests().size(), 2u) << "asked again once online";
    EXPECT_TRUE(AtHome());
}

// Every analytics entry on, with its ids: the six adapters register in the
// hub's order, the backend's entry has no adapter, the social manager starts,
// and sharing the game reaches the hub's adapters and the social manager.
TEST_F(SdkStartThreadedTest, EveryEnabledAdapterRegistersInTheHubsOrderAndSharingReachesHubAndSocial) {
    // The config is shared through S(), so it is reset before the entries are changed. The
    // reference is taken after the reset, and the changes are made before the boot that reads
    // them.
    Ostra::SDKConfig::Reset();
    Ostra::DataAnalysisConfig& analytics = Ostra::SDKConfig::S()->dataAnalysisConfig;
    // The list uses the common base pointer, which lets one loop switch on all seven entries.
    for (Ostra::SDKAdapterConfig* entry : std::initializer_list<Ostra::SDKAdapterConfig*>{
             &analytics.thinkingDataConfig, &analytics.appsflyerConfig, &analytics.facebookConfig,
             &analytics.talkingDataConfig, &analytics.rangersConfig, &analytics.vorrinsdkConfig,
             &analytics.firebaseConfig})
        entry->isEnable = true;
    // Only these four entries are given an id or key here; the other three are just enabled.
    analytics.thinkingDataConfig.appId = "ta-1";
    analytics.appsflyerConfig.appKey = "af-key";
    analytics.talkingDataConfig.appId = "td-1";
    analytics.rangersConfig.appId = "ra-1";
    Hostrun::ProductAnalyticsSdk::Get().Reset();
    Hostrun::AttributionSdk::Get().Reset();

    ASSERT_TRUE(BootToHome());
    Lines started;
    // Three kinds of line are gathered into one list: adapter registrations by a substring, the
    // unsupported entry by its prefix and the social manager by its exact text. One comparison
    // then checks their order across all three.
    for (const auto& l : log.lines())
        if (l.text.find("DataAnalysisAdapter:") != std::string::npos ||
            l.text.rfind("Not Support DataAnalysis:", 0) == 0 || l.text == "Init[SocialMgr]")
            started.push_back(l.text);
    // Seven entries are enabled but six register: the backend's entry is reported as unsupported,
    // and the social manager's line comes after all of them.
    EXPECT_EQ(started, (Lines{"Success Register DataAnalysisAdapter:Ostra.ThinkingDataAdapter",
                              "Success Register DataAnalysisAdapter:Ostra.AppsflyerDataAdapter",
                              "Success Register DataAnalysisAdapter:Ostra.FacebookDataAdapter",
                              "Success Register DataAnalysisAdapter:Ostra.TalkingDataAdapter",
                              "Success Register DataAnalysisAdapter:Ostra.RangersAdapter",
                              "Success Register DataAnalysisAdapter:Ostra.VorrinSDKAdapter",
                              "Not Support DataAnalysis:Ostra.FirebaseDataAdapter", "Init[SocialMgr]"}));
    EXPECT_EQ(log.Texts(Hostrun::LogKind::Error), Lines{});
    // The backend's answers come on its SDK's thread and are taken in a frame.
    EXPECT_TRUE(StepUntil([] { return Ostra::FirebaseMgr::S()->remoteFinish(); }, 600));
    EXPECT_TRUE(log.Find("remoteconfig Success"));

    // The count is compared with its value before the share, so the check does not depend on
    // shares counted earlier.
    const int shares = Ostra::SocialMgr::S().GetShareTime();
    GameExtensions::ShareGame();
    EXPECT_EQ(Ostra::SocialMgr::S().GetShareTime(), shares + 1);
    // The journal is read after the share, so the events it caused are included.
    const Lines tracked = Hostrun::ProductAnalyticsSdk::Get().journal().Lines("Track ");
    // The space after the event name makes the match whole: a longer name that merely begins with
    // the same letters does not count.
    const auto sent = [&](std::string_view event) {
        return std::any_of(tracked.begin(), tracked.end(),
                           [&](const std::string& t) { return t.rfind("Track " + std::string(event) + " ", 0) == 0; });
    };
    EXPECT_TRUE(sent("ShareGameLink"));
    EXPECT_TRUE(sent("Share2Social"));
    // Keeps the enabled entries from reaching later tests in the same process.
    Ostra::SDKConfig::Reset();
}

}  // namespace
}  // namespace Tambro::Game
