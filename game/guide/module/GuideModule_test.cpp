// The game's guide module: the switch, what it registers with the guide
// engine, and the guide-position files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "framework/guide/engine/GuideFactories.h"
#include "game/flow/ids/EventID.h"
#include "game/guide/module/GuideInfoHelper.h"
#include "game/guide/module/GuideModule.h"
#include "game/guide/testing/TutorialTestSupport.h"
#include "platform/io/Files.h"

namespace Tambro::Game {
namespace {

namespace fs = std::filesystem;
using Ostra::Testing::FlagTrigger;

class GuideModuleTest : public Testing::TutorialFixture {
protected:
    // Takes the test configuration and changes one value, so the other settings stay as they were.
    // Call it before StartGuide, which reads the switch.
    void GuidesSwitchedOn() {
        std::ifstream in(std::string(TAMBRO_TEST_RESOURCES) + "/Config/AppConfig.config");
        nlohmann::json config = nlohmann::json::parse(in);
        config["m_IsGuideActive"] = true;
        resources.Write("Config/AppConfig.config", config.dump());
    }
    // Searches the world without creating anything. GuideMgr::S() would make the manager and so
    // spoil a check that there is none.
    Ostra::GuideMgr* LiveGuideMgr() { return world.FindBehaviour<Ostra::GuideMgr>(); }
};

// Uses the configuration as it stands, with the switch off.
TEST_F(GuideModuleTest, WithGuidesSwitchedOffStartGuideMakesNoGuideManager) {
    GuideModule module;
    module.StartGuide();
    EXPECT_EQ(LiveGuideMgr(), nullptr);
}

TEST_F(GuideModuleTest, WithGuidesSwitchedOnItRegistersTheGameAndStartsTracking) {
    GuidesSwitchedOn();
    // Guide 1 waits for the level to begin and has one step, a toast. Guide 2 names a trigger that
    // is not registered, to show what the engine does with it.
    Tables("1\tLevelBeginTrigger\t\t0\t\n2\tTaskStartTrigger:4\t\t0\t\n",
           "1\t1\tEmptyTrigger\tFloatWordsCommand:tip_card\t\t0\tfalse\n");
    GuideModule module;
    module.StartGuide();
    ASSERT_TRUE(LiveGuideMgr()) << "made by the first registration";
    const auto& triggers = Ostra::GuideTriggerFactory::S();
    const auto& commands = Ostra::GuideCommandFactory::S();
    // The list mixes the framework's own classes with those the module adds, since making the
    // manager must not cost either group its place.
    for (const char* name : {"EmptyTrigger", "EventTrigger", "TopPanelTrigger", "UINodeVisibleTrigger",
                             "UINodeInvisibleTrigger", "ExpMaxTrigger", "TaskCompleteTrigger",
                             "GuidePropertyCompleteTrigger", "UICloseTrigger", "LevelBeginTrigger", "EnterSceneTrigger",
                             "BoosterTrigger"})
        EXPECT_TRUE(triggers.Contains(name)) << name;
    for (const char* name : {"ScreenTouchCommand", "WaitCommand", "HighlightUIsCommand", "ButtonDragCommand",
                             "CharaWordsCommand", "FloatWordsCommand", "OpenTopPanelCommand", "MyGuideWordsCommand",
                             "MyButtonHackCommand", "MyButtonClickHackCommand", "FinishGuideStageCommand",
                             "GuideBoosterCommand", "FinishStepCommand", "DelayCommand", "OpenPanelCommand"})
        EXPECT_TRUE(commands.Contains(name)) << name;
    // These names must stay unknown to the factories, so a table that uses one fails with an
    // error, as guide 2 does.
    for (const char* name : {"TaskStartTrigger", "CheckBtnEnableTrigger"}) EXPECT_FALSE(triggers.Contains(name)) << name;
    for (const char* name : {"FasterBoxCommand", "ScrollMoveCommand", "ShowGuideLineCommand", "UpgradeWeaponCommand"})
        EXPECT_FALSE(commands.Contains(name)) << name;

    // The exact list shows that guide 2's trigger is the only thing that failed.
    EXPECT_EQ(Errors(), (std::vector<std::string>{"Create Trigger Failed:TaskStartTrigger"}));
    EXPECT_TRUE(Finished(2)) << "a guide without a trigger is stored as finished";
    // Checked before the event is sent, so that the finish seen below can only come from the
    // level's beginning.
    EXPECT_FALSE(Finished(1));
    Ostra::EventSystem::S().Send(EventID::OnLevelBegin);
    EXPECT_TRUE(Finished(1)) << "the game's trigger released it; the toast ended its one step";
}

TEST_F(GuideModuleTest, GuideTablesNameTheGamesIdsAndTheMethodsOfItsGuidePanels) {
    // The tables name the event, the panel id and the method as text. Guide 1 starts on the event;
    // its first step opens the panel, and its second waits for the "close" flag before calling the
    // panel's method.
    Tables("1\tEventTrigger:Tambro.Game.EventID,OnLevelBegin\t\t0\t\n",
           "1\t1\tEmptyTrigger\tOpenTopPanelCommand:Tambro.Game.UIID,MyGuideUpgradeButtonPanel\t\t0\tfalse\n"
           "2\t1\tFlagTrigger:close\tMonoFuncCall:#0,Tambro.Game.MyGuideUpgradeButtonPanel,OnClickClose;NoteCommand:n\t"
           "UINodeFinder:MyGuideUpgradeButtonPanel,\t0\tfalse\n");
    GameMgr().StartGuideTrack();
    Ostra::EventSystem::S().Send(EventID::OnLevelBegin);
    // Gives the panel a frame to open before it is looked up.
    Frame();
    EXPECT_TRUE(mgr().FindPanel(UIID::MyGuideUpgradeButtonPanel)) << "opened by its name in the game's ids";
    FlagTrigger::Raise("close");
    // Hiding takes more than the call itself, so frames pass before the panel is expected to be
    // gone.
    Frame(30);
    EXPECT_EQ(mgr().FindPanel(UIID::MyGuideUpgradeButtonPanel), nullptr) << "its method, called by name, hid it";
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

// Guide positions ------------------------------------------------------------------------

class GuideInfoTest : public Ostra::Testing::GuideFixture {
protected:
    // The data folder is made two levels below the root, so that its "../GuideInfo" sibling still
    // falls inside the root, where the tests can look for it.
    GuideInfoTest() {
        root = fs::path(Hostrun::Paths::PersistentData());
        data = root / "project" / "Assets";
        // The persistent "Res/" folder stands for the installed data here: the
        // relative reader looks there first.
        streaming = root / "Res";
        fs::create_directories(data);
        GuideInfoHelper::SetAuthoringFolders(data.string(), streaming.string());
    }
    // The folders are static and would outlive the fixture; emptying them keeps later tests from
    // writing to these paths.
    ~GuideInfoTest() override { GuideInfoHelper::SetAuthoringFolders("", ""); }

    fs::path root, data, streaming;
};

TEST_F(GuideInfoTest, ASavedRecordIsReadBackFromTheInstalledDataAndAMissingOneIsNothing) {
    // Read before anything is saved, so the answer after the save cannot come from an older file.
    EXPECT_EQ(GuideInfoHelper::GetGuideInfo("intro"), std::nullopt);
    ASSERT_TRUE(GuideInfoHelper::SaveGuideInfo("intro", {"1|2|0", "3|4|0"}));
    // The data folder is "project/Assets", so its parent's "GuideInfo" is directly under
    // "project".
    EXPECT_TRUE(fs::exists(root / "project" / "GuideInfo" / "guide_intro.bin")) << "the authoring copy";
    EXPECT_EQ(GuideInfoHelper::GetRuntimeSavePath("intro"), "GuideInfo/guide_intro.bin");
    const std::optional<GuideInfo> info = GuideInfoHelper::GetGuideInfo("intro");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->Position1, "1|2|0");
    EXPECT_EQ(info->Position2, "3|4|0");
    // Compares parsed values, so key order and spacing in the file do not matter.
    EXPECT_EQ(nlohmann::json::parse(*Hostrun::Files::Read((streaming / "GuideInfo" / "guide_intro.bin").string())),
              (nlohmann::json{{"Position1", "1|2|0"}, {"Position2", "3|4|0"}}))
        << "plain JSON despite the extension";
}

TEST_F(GuideInfoTest, NamesThatWouldLeaveTheFolderAreRefused) {
    // The names cover a parent step with a separator, each kind of separator alone, and ".."
    // alone.
    for (const char* name : {"../up", "a/b", "a\\b", ".."}) {
        SCOPED_TRACE(name);
        // Cleared for each name, so the error checked at the end of the round belongs to this name
        // and not to an earlier one.
        log.Clear();
        EXPECT_FALSE(GuideInfoHelper::SaveGuideInfo(name, {"x", "y"}));
        EXPECT_EQ(GuideInfoHelper::GetRuntimeSavePath(name), "");
        EXPECT_EQ(GuideInfoHelper::GetEditorSavePath(name), "");
        EXPECT_EQ(GuideInfoHelper::GetGuideInfo(name), std::nullopt);
        EXPECT_FALSE(log.Errors().empty());
    }
    std::vector<std::string> written;
    // Walks everything under the root, above both guide folders, and searches whole paths. A name
    // such as "a/b" would give "guide_a/b.bin", where only the folder part holds "guide_".
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) written.push_back(e.path().string());
    EXPECT_TRUE(std::none_of(written.begin(), written.end(),
                             [](const std::string& p) { return p.find("guide_") != std::string::npos; }));
}

TEST_F(GuideInfoTest, ExportRebuildsOnlyTheGuideFolderFromTheAuthoringCopies) {
    ASSERT_TRUE(GuideInfoHelper::SaveGuideInfo("a", {"1", "2"}));
    ASSERT_TRUE(GuideInfoHelper::SaveGuideInfo("b", {"3", "4"}));
    // Record "a" now exists only in the shipped folder, and so does the stale file added next. An
    // export that merely copied files over would leave both behind.
    fs::remove(root / "project" / "GuideInfo" / "guide_a.bin");
    std::ofstream(streaming / "GuideInfo" / "stale.bin") << "{}";
    // A folder beside the guide folder, to show that the clearing stops at "GuideInfo".
    fs::create_directories(streaming / "config");
    std::ofstream(streaming / "config" / "keep.txt") << "kept";

    GuideInfoHelper::ExportAllGuideInfos();
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(streaming / "GuideInfo")) names.push_back(e.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"guide_b.bin"});
    EXPECT_TRUE(fs::exists(streaming / "config" / "keep.txt")) << "nothing beside the guide folder goes";
    EXPECT_EQ(log.Infos().back(), "Export Success");

    // Added after the good export has been checked. Directory order is unspecified, so the test
    // expects only the exception and not which files were written before it.
    std::ofstream(root / "project" / "GuideInfo" / "guide_bad.bin") << "not json";
    EXPECT_THROW(GuideInfoHelper::ExportAllGuideInfos(), std::runtime_error);
}

TEST_F(GuideInfoTest, WithoutAuthoringFoldersNothingIsWrittenOrDeleted) {
    // Saved while the folders are still set, so there is a shipped file that a wrongly run export
    // would delete.
    ASSERT_TRUE(GuideInfoHelper::SaveGuideInfo("a", {"1", "2"}));
    GuideInfoHelper::SetAuthoringFolders("", "");
    log.Clear();
    EXPECT_FALSE(GuideInfoHelper::SaveGuideInfo("c", {"1", "2"}));
    GuideInfoHelper::ExportAllGuideInfos();
    EXPECT_TRUE(fs::exists(streaming / "GuideInfo" / "guide_a.bin"));
    // One error from the save and one from the export: the name "c" is plain, so the missing
    // folders are the only complaint.
    EXPECT_EQ(log.Errors().size(), 2u);
    // The relative path is looked up in the persistent "Res/" folder, which does not depend on the
    // two texts just emptied.
    EXPECT_EQ(GuideInfoHelper::GetGuideInfo("a")->Position2, "2") << "reading needs no authoring folder";
}

}  // namespace
}  // namespace Tambro::Game
