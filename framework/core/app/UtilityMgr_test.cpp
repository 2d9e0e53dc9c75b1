/*
 * Checks the language ratio and its log lines, the forwarding of vibration, and the listener order
 * of HostrunEvent_Object. UtilityMgr is one instance for the whole run, so the ratio tests begin
 * with ResetInstance to get a freshly filled table, and the fixture removes the language override
 * afterwards.
 */
#include "framework/core/app/UtilityMgr.h"

#include <gtest/gtest.h>

#include "platform/device/Device.h"
#include "framework/core/app/EngineDefine.h"
#include "framework/core/events/HostrunEvent_Object.h"
#include "framework/core/testing/TestSupport.h"
#include "platform/scene/World.h"

using namespace Ostra;
using Hostrun::SystemLanguage;

namespace {

class UtilityMgrTest : public ::testing::Test {
protected:
    void TearDown() override { Hostrun::Device::SetSystemLanguage(std::nullopt); }
};

TEST_F(UtilityMgrTest, RatioOfTheDeviceLanguageComesFromItsTier) {
    struct Case {
        SystemLanguage language;
        float ratio;
        // Needed besides the ratio: SerboCroatian gets 0.1 from a tier and Thai gets 0.1 as the
        // fallback, and only the "nodic" prefix tells them apart.
        const char* logged;
    };
    const Case cases[] = {
        {SystemLanguage::English, 1.0f, "lang ==>Englishratio ==>1"},
        {SystemLanguage::Danish, 1.0f, "lang ==>Danishratio ==>1"},
        {SystemLanguage::ChineseTraditional, 0.6f, "lang ==>ChineseTraditionalratio ==>0.6"},
        {SystemLanguage::Korean, 0.36f, "lang ==>Koreanratio ==>0.36"},
        {SystemLanguage::SerboCroatian, 0.1f, "lang ==>SerboCroatianratio ==>0.1"},
        {SystemLanguage::Thai, 0.1f, "nodic lang ==>Thairatio ==>0.1"},
        {SystemLanguage::ChineseSimplified, 0.1f, "nodic lang ==>ChineseSimplifiedratio ==>0.1"},
        {SystemLanguage::Unknown, 0.1f, "nodic lang ==>Unknownratio ==>0.1"},
    };
    UtilityMgr& mgr = UtilityMgr::ResetInstance();
    EXPECT_EQ(mgr.ratioDic.size(), 30u);  // filled by the set-up
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        // A new sink per case, so the comparison also fails if getRatio logs more than one line.
        Testing::LogSink sink;
        Hostrun::Device::SetSystemLanguage(c.language);
        EXPECT_FLOAT_EQ(mgr.getRatio(), c.ratio);
        EXPECT_EQ(sink.texts(), std::vector<std::string>{c.logged});
    }
}

TEST_F(UtilityMgrTest, FirstTierNamingALanguageWinsAndAnEmptyTableIsFilledOnDemand) {
    UtilityMgr& mgr = UtilityMgr::ResetInstance();
    mgr.ratioDic.clear();
    // Thai keeps 1.0 from the first tier, and Greek, named twice in the second, gets one entry:
    // two in all.
    mgr.InitCountryRatio({{1.0f, {"Thai"}}, {0.5f, {"Thai", "Greek", "Greek"}}});
    EXPECT_FLOAT_EQ(mgr.ratioDic.at("Thai"), 1.0f);
    EXPECT_FLOAT_EQ(mgr.ratioDic.at("Greek"), 0.5f);
    EXPECT_EQ(mgr.ratioDic.size(), 2u);

    // With the table empty, getRatio loads the real tiers before the lookup, which brings back all
    // 30 names.
    mgr.ratioDic.clear();
    Hostrun::Device::SetSystemLanguage(SystemLanguage::French);
    EXPECT_FLOAT_EQ(mgr.getRatio(), 0.6f);
    EXPECT_EQ(mgr.ratioDic.size(), 30u);
}

TEST_F(UtilityMgrTest, VibrateAsksTheDeviceOnce) {
    // The device's counter is shared, so only the difference is checked.
    int before = Hostrun::Device::vibrateCount();
    UtilityMgr::S().Vibrate();
    EXPECT_EQ(Hostrun::Device::vibrateCount(), before + 1);
    EXPECT_EQ(EngineDefine::BUZZ_STATE, "BuzzState");
}

TEST(HostrunEventObjectTest, ListenersGetTheScenitInOrder) {
    Hostrun::World world;
    Hostrun::Scenit* pressed = Hostrun::Scenit::Create("Button");
    std::vector<std::string> calls;
    HostrunEvent_Object onHold;
    // Held in a variable so that the same listener can be added and later removed.
    HostrunEvent_Object::Listener second = [&](Hostrun::Scenit* s) { calls.push_back("second " + s->name()); };
    onHold.AddListener([&](Hostrun::Scenit* s) { calls.push_back("first " + s->name()); });
    onHold.AddListener(second);
    onHold.Invoke(pressed);
    onHold.RemoveListener(second);
    onHold.Invoke(pressed);
    EXPECT_EQ(calls, (std::vector<std::string>{"first Button", "second Button", "first Button"}));
}

}  // namespace
