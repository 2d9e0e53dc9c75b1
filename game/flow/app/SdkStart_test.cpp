// The SDK start-up inside the game's start, from the built package, over the
// stand-in permissions plugin: online it starts everything before the home
// scene; offline the game still reaches home and the analytics hub starts at
// the first retry that finds the device online.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ui/panels/UIMgr.h"
#include "game/flow/testing/GameBootFixture.h"
#include "platform/device/Device.h"
#include "services/analytics/analysis/DataAnalysisMgr.h"
#include "services/analytics/sdk/SDKMgr.h"

namespace Tambro::Game {
namespace {

using Lines = std::vector<std::string>;

class SdkStartThreadedTest : public Testing::GameBootFixture {
protected:
    Lines StartLines() const {
        Lines out;
        for (const auto& l : log.lines())
            if (l.text.rfind("Init[SDKMgr]", 0) == 0 || l.text == "Init[DataAnalysisMgr]") out.push_back(l.text);
        return out;
    }
};

TEST_F(SdkStartThreadedTest, OnlineEverythingStartsInOrderAndTheGameReachesHome) {
    ASSERT_TRUE(BootToHome());
    EXPECT_EQ(StartLines(), (Lines{"Init[SDKMgr]", "Init[DataAnalysisMgr]", "Init[SDKMgr] Permissions",
                                   "Init[SDKMgr] After Permission : NetEnvirMgrsInited",
                                   "Init[SDKMgr] After Permission : PermissionChecked"}));
    EXPECT_EQ(Plugins().requests().size(), 1u);
    EXPECT_EQ(UI().panelEventLogger(), Ostra::DataAnalysisMgr::S()) << "panels are reported";
    EXPECT_TRUE(Ostra::DataAnalysisMgr::S()->isAdapterInited());
    EXPECT_EQ(log.Texts(Hostrun::LogKind::Error), Lines{});
}

TEST_F(SdkStartThreadedTest, OfflineTheGameReachesHomeAndTheHubStartsAtTheFirstTickOnline) {
    Hostrun::Device::SetInternetReachability(Hostrun::NetworkReachability::NotReachable);
    ASSERT_TRUE(BootToHome());
    EXPECT_FALSE(log.Find("Init[DataAnalysisMgr]"));
    Ostra::SDKMgr* sdk = Ostra::SDKMgr::S();
    EXPECT_TRUE(sdk->permissionChecked());
    EXPECT_FALSE(sdk->netEnvirMgrsInited());
    EXPECT_NE(sdk->timerID(), -1);

    Hostrun::Device::SetInternetReachability(Hostrun::NetworkReachability::ReachableViaLocalAreaNetwork);
    ASSERT_TRUE(StepUntil([&] { return sdk->netEnvirMgrsInited(); }, 200, kFrame, 0.25));
    EXPECT_TRUE(log.Find("Init[DataAnalysisMgr]"));
    EXPECT_EQ(Plugins().requests().size(), 2u) << "asked again once online";
    EXPECT_TRUE(AtHome());
}

}  // namespace
}  // namespace Tambro::Game
