#include "io/StoredSettings.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "log/EngineLog.h"
#include "io/Files.h"
#include "io/Paths.h"

using namespace Hostrun;
namespace fs = std::filesystem;

class StoredSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("settings_test_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        Paths::SetPersistentData(dir.string());
        StoredSettings::Reload();
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(StoredSettingsTest, ValuesSavedByOneProcessReadBackByAnother) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        StoredSettings::SetInt("lan_key", 7);
        StoredSettings::SetFloat("volume", 0.99f);
        StoredSettings::SetString("name", "Soldier \"7\" \xE2\x9C\x93");
        StoredSettings::SetFloat("whole", 2.f);
        ::_exit(StoredSettings::Save() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    StoredSettings::Reload();
    EXPECT_EQ(StoredSettings::GetInt("lan_key"), 7);
    EXPECT_EQ(StoredSettings::GetFloat("volume"), 0.99f);
    EXPECT_EQ(StoredSettings::GetString("name"), "Soldier \"7\" \xE2\x9C\x93");
    EXPECT_EQ(StoredSettings::GetFloat("whole"), 2.f);
    EXPECT_EQ(StoredSettings::GetInt("whole", -1), -1);  // a float is not an int
}

TEST_F(StoredSettingsTest, AbsentAndDeletedKeysGiveTheDefault) {
    EXPECT_FALSE(StoredSettings::HasKey("missing"));
    EXPECT_EQ(StoredSettings::GetInt("missing", 42), 42);
    EXPECT_EQ(StoredSettings::GetString("missing", "x"), "x");
    StoredSettings::SetInt("k", 1);
    EXPECT_TRUE(StoredSettings::HasKey("k"));
    StoredSettings::DeleteKey("k");
    EXPECT_EQ(StoredSettings::GetInt("k", 5), 5);
    StoredSettings::SetString("a", "b");
    StoredSettings::DeleteAll();
    EXPECT_FALSE(StoredSettings::HasKey("a"));
}

TEST_F(StoredSettingsTest, DamagedFileGivesDefaultsAndALoggedError) {
    fs::create_directories(dir);
    std::ofstream(StoredSettings::FilePath()) << "{\"lan_key\": 3,";
    std::vector<LogEntry> seen;
    EngineLog::SetEcho(false);
    int id = EngineLog::AddListener([&](const LogEntry& e) { seen.push_back(e); });
    StoredSettings::Reload();
    EngineLog::RemoveListener(id);
    EngineLog::SetEcho(true);
    EXPECT_EQ(StoredSettings::GetInt("lan_key", -1), -1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].kind, LogKind::Error);
    EXPECT_TRUE(fs::exists(StoredSettings::FilePath() + ".corrupt"));
    // The next save writes a good file without touching the kept one.
    StoredSettings::SetInt("lan_key", 4);
    ASSERT_TRUE(StoredSettings::Save());
    StoredSettings::Reload();
    EXPECT_EQ(StoredSettings::GetInt("lan_key"), 4);
    EXPECT_TRUE(fs::exists(StoredSettings::FilePath() + ".corrupt"));
}

TEST_F(StoredSettingsTest, FloatsAreWrittenAsTheirShortestTextAndReadBackExactly) {
    const float values[] = {0.99f, 2.f, 0.1f, 1e-7f, 3.4028235e38f, -123.456f, 16777216.f};
    for (size_t i = 0; i < std::size(values); ++i) StoredSettings::SetFloat("f" + std::to_string(i), values[i]);
    ASSERT_TRUE(StoredSettings::Save());
    std::string text = *Files::Read(StoredSettings::FilePath());
    EXPECT_NE(text.find("0.99"), std::string::npos) << text;
    EXPECT_EQ(text.find("0.9900000"), std::string::npos) << text;
    StoredSettings::Reload();
    for (size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(StoredSettings::GetFloat("f" + std::to_string(i), -1), values[i]) << i;
}
