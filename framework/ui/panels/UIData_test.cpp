/*
 * Checks the template registry from outside: how a registered name turns into stored name, short
 * name and path in both modes, what happens to a repeated id, and how cache counts add up. The
 * registry and the panel prefix are static, so the fixture empties them around each test and no
 * test sees another's records.
 */
#include "framework/ui/panels/UIData.h"

#include <gtest/gtest.h>

#include "framework/core/testing/TestSupport.h"

using namespace Ostra;

namespace {

class UIDataTest : public ::testing::Test {
protected:
    void SetUp() override { UIDataTable::Reset(); }
    void TearDown() override {
        UIDataTable::Reset();
        PanelData::PREFIX_PATH.clear();
    }
    // Collects the log texts, so a test can compare the exact warnings.
    Testing::LogSink log;
};

TEST_F(UIDataTest, RecordsNameTheirTemplateByModeAndPrefix) {
    struct Case {
        const char* what;
        bool abMode;
        const char* prefix;
        const char* registered;
        const char* stored;
        const char* shortName;
        const char* fullPath;
    };
    // The prefix matters in path mode only: the first case sets one and its full path is still the
    // bare name.
    const Case cases[] = {
        {"bundle mode keeps the bare asset name", true, "Resources/UI/Panels/{0}", "Common/MaskPanel", "MaskPanel",
         "MaskPanel", "MaskPanel"},
        {"bundle mode cuts a suffix too", true, "", "Guide/GuideHandPanel.prefab", "GuideHandPanel",
         "GuideHandPanel", "GuideHandPanel"},
        {"path mode formats the prefix", false, "Resources/UI/Panels/{0}", "LogoPanel/LogoPanel",
         "LogoPanel/LogoPanel", "LogoPanel", "Resources/UI/Panels/LogoPanel/LogoPanel"},
        {"path mode without a prefix has no path", false, "", "Splash/SplashPanel", "Splash/SplashPanel",
         "SplashPanel", ""},
    };
    // Each case takes the next id, so the MaskPanel record of the first case has id 1, which the
    // name lookup below relies on.
    int32_t id = 1;
    for (const Case& c : cases) {
        PanelData::PREFIX_PATH = c.prefix;
        UIDataTable::s_IsABMode = c.abMode;
        UIDataTable::AddPanelData(id, nullptr, c.registered, true, 1);
        const UIData* data = UIDataTable::Get(id++);
        ASSERT_NE(data, nullptr) << c.what;
        EXPECT_EQ(data->name(), c.stored) << c.what;
        EXPECT_EQ(data->shortName(), c.shortName) << c.what;
        EXPECT_EQ(data->fullPath(), c.fullPath) << c.what;
        EXPECT_EQ(UIDataTable::Get(c.shortName), data) << c.what;
    }
    EXPECT_EQ(UIDataTable::Get("Common/MaskPanel"), nullptr) << "only the short name finds a record";
    EXPECT_EQ(UIDataTable::PanelName2UIID("MaskPanel"), 1);
    EXPECT_EQ(UIDataTable::PanelName2UIID("Nowhere"), -1);
    // The record named MaskPanel sits under id 1, not under the enumeration's 100008, so the
    // enumerator finds nothing.
    EXPECT_EQ(UIDataTable::Get(EngineUI::MaskPanel), nullptr);
}

TEST_F(UIDataTest, AnIdRegisteredTwiceKeepsItsFirstRecord) {
    UIDataTable::AddPanelData(EngineUI::MsgBoxPanel, nullptr, "Common/MsgBoxPanel", true, 1);
    // 100003 is the value of EngineUI::MsgBoxPanel, so this is the same id given as a plain
    // integer.
    UIDataTable::AddPanelData(100003, nullptr, "Other/Second", false, 0);
    EXPECT_EQ(UIDataTable::Get(EngineUI::MsgBoxPanel)->name(), "Common/MsgBoxPanel");
    // The refused record must not leave its short name behind either.
    EXPECT_EQ(UIDataTable::Get("Second"), nullptr);
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"Already Add UIData:100003"}));
}

TEST_F(UIDataTest, CacheCountsAndPages) {
    UIDataTable::AddPanelData(1, nullptr, "A", true, 1);
    UIData* panel = UIDataTable::Get(1);
    panel->shortCacheCount(panel->shortCacheCount() + 1);
    panel->shortCacheCount(panel->shortCacheCount() + 1);
    // The registered 1 plus two short-term additions.
    EXPECT_EQ(panel->cacheCount(), 3);

    UIDataTable::AddPageData(2, nullptr, "Pages/Tab");
    UIData* page = UIDataTable::Get(2);
    EXPECT_FALSE(page->isSingleton());
    EXPECT_EQ(page->cacheCount(), -1);
    page->shortCacheCount(2);
    // A page starts at -1, so two additions bring it to 1, not 2.
    EXPECT_EQ(page->cacheCount(), 1);
}

}  // namespace
