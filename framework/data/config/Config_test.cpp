/*
 * Checks how AppConfig and ProjectPathConfig choose between configured file, default file and
 * built-in values, what they log on the way, and how bundle names become paths. The fixture's
 * tests write small JSON files into a built-in resource folder, call S and compare the result with
 * captured log lines. ProjectPathConfig comes first in that chain because it supplies the path of
 * the AppConfig asset. The last test runs without the fixture, to cover the case with no world.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "framework/data/config/AppConfig.h"
#include "framework/data/config/ProjectPathConfig.h"
#include "framework/data/testing/ResTestSupport.h"

using namespace Ostra;
using Hostrun::LogKind;
using Hostrun::Testing::LogCapture;
using Names = std::vector<std::string>;

namespace {

class ConfigTest : public Ostra::Testing::ResFixture {
  protected:
    // The fields argument is a raw JSON fragment placed after the type: "\"m_ABRelativePath\":
    // \"X/\"" gives {"type": "ProjectPathConfig", "m_ABRelativePath": "X/"}. Left empty, the
    // object holds the type alone and each field keeps its default.
    void WriteProjectConfig(const std::string& file, const std::string& fields = "") {
        builtIns.Write(
            "Config/" + file + ".config",
            R"({"type": "ProjectPathConfig")" + (fields.empty() ? "" : ", " + fields) + "}");
    }
    void WriteAppConfig(const std::string& file, const std::string& fields = "") {
        builtIns.Write("Config/" + file + ".config",
                       R"({"type": "AppConfig")" + (fields.empty() ? "" : ", " + fields) + "}");
    }
};

TEST_F(ConfigTest, TestModeSwitchesTheThreeAddressesAndTheirSetters) {
    AppConfig config;
    config.m_ServerIp = "server";
    config.m_TestServerIp = "test-server";
    config.m_WebsocketUri = "ws://live";
    config.m_TestWebsocketUri = "ws://test";
    config.m_KvsServerIp = "kvs";
    config.m_TestKvsServerIp = "test-kvs";
    struct Case {
        APP_MODE mode;
        const char* server;
        const char* websocket;
        const char* kvs;
    };
    // Debug and release mode share the live addresses; TestMode alone switches. The same object
    // goes through all three modes, so the last row also shows that leaving TestMode brings the
    // live values back.
    for (Case c : {Case{APP_MODE::DebugMode, "server", "ws://live", "kvs"},
                   Case{APP_MODE::TestMode, "test-server", "ws://test", "test-kvs"},
                   Case{APP_MODE::ReleaseMode, "server", "ws://live", "kvs"}}) {
        config.appMode(c.mode);
        EXPECT_EQ(config.serverIp(), c.server);
        EXPECT_EQ(config.websocketUri(), c.websocket);
        EXPECT_EQ(config.KvsServerIp(), c.kvs);
    }
    config.appMode(APP_MODE::TestMode);
    // Still in TestMode, so the setter has to write the test field and leave the live one alone.
    config.websocketUri("ws://other");
    EXPECT_EQ(config.m_TestWebsocketUri, "ws://other");
    EXPECT_EQ(config.m_WebsocketUri, "ws://live");
}

// These defaults matter to the tests below, since a field missing from a file keeps the value
// checked here.
TEST_F(ConfigTest, NewAppConfigHoldsLogLevelMaxAndDebugMode) {
    AppConfig config;
    EXPECT_EQ(config.m_LogLevel, LogLevel::Max);
    EXPECT_EQ(config.appMode(), APP_MODE::DebugMode);
    EXPECT_TRUE(config.dumpToFile());
}

TEST_F(ConfigTest, ConfiguredAppConfigIsReadIntoAPrivateCopy) {
    // The path carries the "Resources/" prefix, while the file is written as "Config/Live.config":
    // the prefix is dropped when the asset is looked up.
    WriteProjectConfig("ProjectConfig", R"("m_AppConfigPath": "Resources/Config/Live")");
    WriteAppConfig(
        "Live",
        R"("m_AppMode": 2, "m_LogLevel": 3, "m_ServerPort": 9000, "m_CloudUtl": "https://cloud",
                             "m_IsGuideActive": true,
                             "m_DebugSetting": {"m_DumpPath": "/tmp/dump", "m_DumpToScreen": true})");
    LogCapture warnings(LogKind::Warning);
    AppConfig* config = AppConfig::S();
    ASSERT_NE(config, nullptr);
    // Both files exist, so neither configuration may report a fallback.
    EXPECT_TRUE(warnings.lines.empty());
    EXPECT_EQ(config->appMode(), APP_MODE::ReleaseMode);
    // Enumerations are written as numbers: 3 reads as Warning here, and mode 2 above as
    // ReleaseMode.
    EXPECT_EQ(config->m_LogLevel, LogLevel::Warning);
    EXPECT_EQ(config->serverPort(), 9000u);
    EXPECT_EQ(config->cloudUrl(), "https://cloud");
    EXPECT_TRUE(config->isGuideActive());
    EXPECT_EQ(config->dumpPath(), "/tmp/dump");
    EXPECT_TRUE(config->dumpToScreen());
    EXPECT_TRUE(config->dumpToFile());  // a missing member keeps its default
    EXPECT_EQ(AppConfig::S(), config);

    // The loaded asset itself was let go; the copy stays.
    Step();
    EXPECT_EQ(mgr().totalResCount(), 0);
    EXPECT_EQ(AppConfig::S(), config);
}

TEST_F(ConfigTest, MissingAppConfigFallsBackToTheDefaultWithOneWarning) {
    // Without this file ProjectPathConfig would log its own fallback warning, and the exact
    // comparison of the warnings below would fail.
    WriteProjectConfig("ProjectConfig");
    WriteAppConfig("DefaultAppConfig", R"("m_AppCode": "default")");
    LogCapture warnings(LogKind::Warning);
    AppConfig* config = AppConfig::S();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->AppCode(), "default");
    // The second call must reuse the copy from the first; a new load would add a second warning to
    // the captured lines.
    AppConfig::S();
    EXPECT_EQ(warnings.lines, (Names{"Not Find App Config, Will Use Default App Config."}));
}

TEST_F(ConfigTest, AppConfigThatDoesNotReadCountsAsMissing) {
    WriteProjectConfig("ProjectConfig");
    // Text where a number belongs makes the whole asset fail to read, not just this field, so the
    // app code must come from the default file.
    WriteAppConfig("AppConfig", R"("m_ServerPort": "not a number")");
    WriteAppConfig("DefaultAppConfig", R"("m_AppCode": "default")");
    EXPECT_EQ(AppConfig::S()->AppCode(), "default");
}

TEST_F(ConfigTest, NoAppConfigAtAllGivesBuiltInValuesWithAnError) {
    WriteProjectConfig("ProjectConfig");
    LogCapture errors(LogKind::Error);
    AppConfig* config = AppConfig::S();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->m_LogLevel, LogLevel::Max);
    EXPECT_EQ(AppConfig::S(), config);  // tried once per world
    // Counts the one message instead of comparing the whole list, so other error lines do not
    // matter. S has run twice by now, yet the error may appear once only.
    EXPECT_EQ(
        std::count(errors.lines.begin(), errors.lines.end(), "Not Find Default App Config File!"),
        1);
}

TEST_F(ConfigTest, InitAppConfigInstallsTheConfiguredLogLevel) {
    WriteProjectConfig("ProjectConfig");
    // Level 2 is Error. A higher number lets more through, so Warning, which is 3, must be
    // stopped.
    WriteAppConfig("AppConfig", R"("m_LogLevel": 2)");
    LogCapture messages(LogKind::Message);
    AppConfig::S()->InitAppConfig();
    EXPECT_TRUE(Log::Passes(LogLevel::Error));
    EXPECT_FALSE(Log::Passes(LogLevel::Warning));
    // The level is static state shared by the whole process. Left at Error, it would carry over
    // into the tests that run afterwards.
    Log::Level(LogLevel::Normal);
    EXPECT_EQ(messages.lines, (Names{"Init[AppConfig]"}));
}

TEST_F(ConfigTest, ProjectConfigFallsBackToTheDefaultThenToBuiltInValues) {
    struct Case {
        const char* name;
        bool configured, fallback;
        const char* folder;
        Names warnings, errors;
    };
    // Each file names a different bundle folder, so the folder read back tells which source was
    // used. In the first case both files exist and the configured one must win without a log line;
    // in the last, "Assets/" is the member's own initial value.
    const Case cases[] = {
        {"configured", true, true, "Configured/", {}, {}},
        {"default",
         false,
         true,
         "Default/",
         {"Not Find Project Config File, Try Load Default Config."},
         {}},
        {"none",
         false,
         false,
         "Assets/",
         {"Not Find Project Config File, Try Load Default Config."},
         {"Not Find Default Project Config File!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the files of the previous case, which would otherwise still be found.
        std::filesystem::remove_all(builtIns.path() + "/Config");
        if (c.configured)
            WriteProjectConfig("ProjectConfig", R"("m_ABRelativePath": "Configured/")");
        if (c.fallback)
            WriteProjectConfig("DefaultProjectConfig", R"("m_ABRelativePath": "Default/")");
        // S returns the held asset as long as there is one, so without this the second and third
        // case would see the result of the first.
        ProjectPathConfig::Reset();
        LogCapture warnings(LogKind::Warning);
        LogCapture errors(LogKind::Error);
        ASSERT_NE(ProjectPathConfig::S(), nullptr);
        EXPECT_EQ(ProjectPathConfig::abRelativePath(), c.folder);
        // Neither file sets the table folder, so it must keep its default in all three cases.
        EXPECT_EQ(ProjectPathConfig::tableFolder(), "config/");
        EXPECT_EQ(warnings.lines, c.warnings);
        EXPECT_EQ(errors.lines, c.errors);
    }
}

TEST_F(ConfigTest, BundlePathsWithTheDefaultFolders) {
    WriteProjectConfig("ProjectConfig");
    const std::string res = FilePath::persistentDataPath4Res();
    const std::string installed = FilePath::streamingAssetsPath();
    EXPECT_EQ(ProjectPathConfig::AssetBundleName2ExterUrl("b"), res + "Assets/b");
    EXPECT_EQ(ProjectPathConfig::AssetBundleName2Url("b"), installed + "Assets/b");
    // Once the downloaded file exists, AssetBundleName2Url moves from the installed folder to the
    // downloaded one. AssetBundleName2ExterUrl gave that path before the file was there, because
    // it does not look for the file.
    data.Write("Res/Assets/b", "downloaded");
    EXPECT_EQ(ProjectPathConfig::AssetBundleName2Url("b"), res + "Assets/b");
    EXPECT_EQ(ProjectPathConfig::AssetBundleUrl2Name(installed + "Assets/ui/main"), "ui/main");
    EXPECT_EQ(ProjectPathConfig::exportRootFolder(), "StreamingAssets/Assets/");
    EXPECT_EQ(ProjectPathConfig::absExportRootFolder(), installed + "Assets/");
    EXPECT_EQ(ProjectPathConfig::ResourcesPath2Path("Resources/UI/UIRoot"), "UI/UIRoot");
    EXPECT_EQ(ProjectPathConfig::abConfigfileName(), "asset_bindle_config.bin");
    EXPECT_EQ(ProjectPathConfig::uiRootPath(), "Resources/UI/UIRoot");
}

TEST_F(ConfigTest, BundleNamesLeavingTheFolderAreRefused) {
    WriteProjectConfig("ProjectConfig");
    LogCapture errors(LogKind::Error);
    // Covers an empty name, an absolute one, a leading "..", a ".." further in, and the same with
    // backslashes as separators.
    for (const char* name :
         {"", "/etc/passwd", "../outside", "ui/../../outside", "ui\\..\\outside"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ProjectPathConfig::AssetBundleName2Url(name), "");
        EXPECT_EQ(ProjectPathConfig::AssetBundleName2ExterUrl(name), "");
    }
    // Five names, each refused and logged once by both functions, make ten lines.
    EXPECT_EQ(errors.lines.size(), 10u);
    // "..x" only begins with two dots. The check compares whole segments, so this name must pass.
    EXPECT_NE(ProjectPathConfig::AssetBundleName2Url("ui/..x/ok"), "");
}

TEST_F(ConfigTest, ShippedAssetsLoadWithoutFallingBack) {
    // Starts from this source file's own folder and climbs three levels to reach assets/Resources,
    // so the result does not depend on the working directory as long as __FILE__ is an absolute
    // path.
    Hostrun::BuiltIns::SetFolder(
        (std::filesystem::path(__FILE__).parent_path() / "../../../assets/Resources")
            .lexically_normal()
            .string());
    LogCapture warnings(LogKind::Warning);
    LogCapture errors(LogKind::Error);
    ProjectPathConfig* paths = ProjectPathConfig::S();
    AppConfig* app = AppConfig::S();
    EXPECT_TRUE(warnings.lines.empty());
    EXPECT_TRUE(errors.lines.empty());
    // Compared with a freshly built object, so the shipped file and the member's initial value
    // have to be changed together.
    EXPECT_EQ(paths->m_ProjectToolsFolder, ProjectPathConfig().m_ProjectToolsFolder);
    EXPECT_EQ(app->m_LogLevel, LogLevel::Max);
    // With the configured files present, S never reaches the defaults, so they are loaded directly
    // to prove that they read as well.
    for (const char* name : {"DefaultProjectConfig", "DefaultAppConfig"})
        EXPECT_NE(Hostrun::BuiltIns::Load<Hostrun::ConfigAsset>(std::string("Config/") + name),
                  nullptr)
            << name;
}

}  // namespace

// A plain TEST without the fixture, so no world is set up and both S functions have to answer
// without built-in resources.
TEST(ConfigWithoutWorldTest, BuiltInValuesAndAnErrorInsteadOfACrash) {
    LogCapture errors(LogKind::Error);
    ASSERT_NE(ProjectPathConfig::S(), nullptr);
    EXPECT_EQ(ProjectPathConfig::abRelativePath(), "Assets/");
    ASSERT_NE(AppConfig::S(), nullptr);
    EXPECT_EQ(AppConfig::S()->m_LogLevel, LogLevel::Max);
    EXPECT_FALSE(errors.lines.empty());
}
