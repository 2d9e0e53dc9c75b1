/*
 * Checks how the language manager turns a device language or a stored number into a number, code
 * and prefix, and when it stores and announces a change. The fixture starts each test with a new
 * manager. The last test goes through the application start and looks at the prefix from inside a
 * start step.
 */
#include "framework/data/i18n/I18Mgr.h"

#include <gtest/gtest.h>

#include "framework/core/app/AbstractApplicationMgr.h"
#include "framework/data/start/DataLibrary.h"
#include "platform/device/Device.h"
#include "framework/core/events/EventSystem.h"
#include "platform/io/StoredSettings.h"
#include "framework/data/testing/TableTestSupport.h"
#include "platform/scene/World.h"

using namespace Ostra;
using Hostrun::Device;
using Hostrun::StoredSettings;
using Hostrun::SystemLanguage;

namespace {

class I18MgrTest : public ::testing::Test {
protected:
    // The manager is a singleton and would carry number and prefix from one test into the next.
    I18MgrTest() { I18Mgr::ResetInstance(); }
    ~I18MgrTest() override { Device::SetSystemLanguage(std::nullopt); }
    static I18Mgr& Mgr() { return I18Mgr::S(); }

    Testing::DataFolder folder;
    Testing::LogRecorder log;
};

TEST_F(I18MgrTest, DeviceLanguageGivesCodeAndPrefix) {
    struct Case {
        SystemLanguage device;
        int32_t language;
        const char* code;
        const char* prefix;
    };
    // Unknown comes in as 42 and ends as English, 10. Simplified Chinese and Chinese differ in
    // number and code but share the prefix "zh", since SetLang cuts "zh_Hans" at the underscore.
    const Case cases[] = {
        {SystemLanguage::Finnish, 13, "fu", "fu"},
        {SystemLanguage::Unknown, 10, "en", "en"},
        {SystemLanguage::ChineseSimplified, 40, "zh_Hans", "zh"},
        {SystemLanguage::Chinese, 6, "zh", "zh"},
        {SystemLanguage::ChineseTraditional, 41, "tw_Hant", "tw"},
        {SystemLanguage::Norwegian, 26, "nn", "nn"},
        {SystemLanguage::Afrikaans, 0, "af", "af"},
        {SystemLanguage::Vietnamese, 39, "vi", "vi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Device::SetSystemLanguage(c.device);
        // Each case needs a new manager, or the checks for 42 and an absent prefix would see the
        // result of the case before.
        I18Mgr& mgr = I18Mgr::ResetInstance();
        EXPECT_EQ(mgr.language(), 42);
        EXPECT_FALSE(mgr.langugePrefix());
        mgr.Init();
        EXPECT_EQ(mgr.language(), c.language);
        EXPECT_EQ(mgr.langugePrefix(), c.prefix);
        EXPECT_EQ(mgr.GetLangShortString(), c.code);
    }
    EXPECT_EQ(log.Infos().back(), "Init[I18Mgr]");
}

TEST_F(I18MgrTest, StoredChoiceWinsOverTheDevice) {
    Device::SetSystemLanguage(SystemLanguage::German);
    // 14 is French in the table and German is 15, so the result shows which source was used.
    StoredSettings::SetInt("lan_key", 14);
    Mgr().Init();
    EXPECT_EQ(Mgr().language(), 14);
    EXPECT_EQ(Mgr().langugePrefix(), "fr");
}

TEST_F(I18MgrTest, NumberOutsideTheTableKeepsNumberAndPrefix) {
    Device::SetSystemLanguage(SystemLanguage::Italian);
    Mgr().Init();
    // Written straight to the settings, as a leftover value would be. 77 has no code, so SetLang
    // is not called and the prefix "it" from Init stays.
    StoredSettings::SetInt("lan_key", 77);
    Mgr().CheckLanguageEnvironment();
    EXPECT_EQ(Mgr().language(), 77);
    EXPECT_EQ(Mgr().langugePrefix(), "it");
    EXPECT_EQ(Mgr().GetLangShortString(), "Unknown");
}

TEST_F(I18MgrTest, SetLangCutsAtTheFirstUnderscoreAndLowers) {
    struct Case {
        const char* lan;
        const char* prefix;
    };
    // "PT_br_x" is cut at index 2, not at the later underscore; "_en" has its underscore at index
    // 0 and stays whole.
    for (const Case& c : {Case{"zh_Hans", "zh"}, Case{"PT_br_x", "pt"}, Case{"_en", "_en"}, Case{"EN", "en"}}) {
        Mgr().SetLang(c.lan);
        EXPECT_EQ(Mgr().langugePrefix(), c.prefix) << c.lan;
    }
}

TEST_F(I18MgrTest, SwitchLanguageStoresAndAnnouncesOnlyAChange) {
    Device::SetSystemLanguage(SystemLanguage::English);
    Mgr().Init();
    int sent = 0;
    OnEvent count = [&](int32_t, std::span<const Hostrun::Boxed>) { ++sent; };
    EventSystem::S().Register(EngineEventID::OnLanguageChange, count);

    // English is already current through the device, so the early return also leaves the setting
    // unwritten and the device keeps deciding.
    Mgr().SwitchLanguage(10);
    EXPECT_EQ(sent, 0);
    EXPECT_FALSE(StoredSettings::HasKey("lan_key"));

    Mgr().SwitchLanguage(14);
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(StoredSettings::GetInt("lan_key", -1), 14);
    EXPECT_EQ(Mgr().language(), 14);
    EXPECT_EQ(Mgr().langugePrefix(), "fr");

    Mgr().SwitchLanguage(14);
    EXPECT_EQ(sent, 1);
    EventSystem::S().UnRegister(EngineEventID::OnLanguageChange, count);
}

class App : public AbstractApplicationMgr<App> {
public:
    static inline std::optional<std::string> prefixAtFirstStep;

protected:
    // Copies the prefix during a start step; had Init not run by then, the copy would be absent.
    void InitThirdLibConfig() override { prefixAtFirstStep = I18Mgr::S().langugePrefix(); }
};

TEST_F(I18MgrTest, StartAppInitialisesTheLanguageFirst) {
    DataLibrary::Start();
    Device::SetSystemLanguage(SystemLanguage::Finnish);
    Hostrun::World world;
    Hostrun::Scenit::Create("[App]")->AddBehaviour<App>();
    world.Step(0.02);
    EXPECT_EQ(App::prefixAtFirstStep, "fu");
}

}  // namespace
