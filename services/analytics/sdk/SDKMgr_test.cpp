#include "services/analytics/sdk/SDKMgr.h"

#include <gtest/gtest.h>

#include "framework/core/events/EventSystem.h"
#include "platform/scene/World.h"
#include "framework/core/testing/TestSupport.h"

namespace Ostra {
namespace {

class SDKMgrTest : public ::testing::Test {
protected:
    SDKMgrTest() { EventSystem::S().Register(SDKEventID::OnPemissionCallBack, m_Listener); }
    ~SDKMgrTest() override {
        EventSystem::S().UnRegister(SDKEventID::OnPemissionCallBack, m_Listener);
        SDKMgr::SetAnswersHeld(false);
    }

    int sent = 0;
    Testing::LogSink log;
    Hostrun::World world;

private:
    OnEvent m_Listener{[this](int32_t, std::span<const Hostrun::Boxed> args) {
        EXPECT_TRUE(args.empty());
        ++sent;
    }};
};

TEST_F(SDKMgrTest, ThePermissionEventComesOnceWithTheFirstAnswerAtTheNextFrame) {
    SDKMgr::S()->Init();
    EXPECT_EQ(sent, 0) << "the answer is not given inside Init";
    world.Step(0.016);
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"Init[SDKMgr]", "Init[SDKMgr] Permissions",
                                                     "Init[SDKMgr] After Permission : PermissionChecked"}));
    // A second start asks again; its answers send nothing more.
    SDKMgr::S()->Init();
    world.Step(0.016);
    world.Step(0.016);
    EXPECT_EQ(sent, 1);
}

TEST_F(SDKMgrTest, HeldAnswersWaitUntilGiven) {
    SDKMgr::SetAnswersHeld(true);
    SDKMgr::S()->Init();
    for (int i = 0; i < 5; ++i) world.Step(1);
    EXPECT_EQ(sent, 0);
    EXPECT_TRUE(SDKMgr::S()->answerPending());
    SDKMgr::S()->AnswerPermissions();
    SDKMgr::S()->AnswerPermissions();
    EXPECT_EQ(sent, 1);
    EXPECT_TRUE(SDKMgr::S()->permissionChecked());
}

}  // namespace
}  // namespace Ostra
