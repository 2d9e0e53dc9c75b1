/*
 * Exercises the settings against real files: a round trip between processes, defaults for absent
 * keys, damaged and unreadable files, leftovers of interrupted writes and the text of floats. The
 * store is one per process, so the fixture points it at a fresh folder for each test and reloads
 * it. Tests that need a certain state on disk create it by hand and then call Reload to make the
 * store meet it. Those that check logging catch entries through a listener while the echo is off.
 */
#include "platform/io/StoredSettings.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/log/EngineLog.h"
#include "platform/io/Files.h"
#include "platform/io/Paths.h"

// GCC 12 takes the texts built here ("x" + std::string, inserts into a text)
// for overlapping copies: a false -Wrestrict of its own string code at -O2.
#pragma GCC diagnostic ignored "-Wrestrict"

using namespace Hostrun;
namespace fs = std::filesystem;

class StoredSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("settings_test_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        // The folder must be set before Reload, which takes its path from it; without the Reload,
        // values of an earlier test in this process would stay in memory.
        Paths::SetPersistentData(dir.string());
        StoredSettings::Reload();
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(StoredSettingsTest, ValuesSavedByOneProcessReadBackByAnother) {
    // The child changes its own copy of the store, so its values can reach the parent only through
    // the file, and the parent has to reload to see them.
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
    // Holds because 2.f is written as 2.0; a bare 2 would load as an integer and GetFloat would
    // return its default, 0.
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
    // The text stops after the comma, so parsing fails and the 3 must not show up below. The
    // stream is a temporary, closed at the end of this statement, so the text is in the file
    // before Reload reads it.
    std::ofstream(StoredSettings::FilePath()) << "{\"lan_key\": 3,";
    std::vector<LogEntry> seen;
    EngineLog::SetEcho(false);
    int id = EngineLog::AddListener([&](const LogEntry& e) { seen.push_back(e); });
    StoredSettings::Reload();
    // Removed before the first ASSERT, which returns from the test on failure and would leave the
    // log with a listener that refers to a destroyed `seen`.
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

// Entries of the engine log while it lives.
class LogRecord {
public:
    LogRecord() {
        EngineLog::SetEcho(false);
        id_ = EngineLog::AddListener([this](const LogEntry& e) {
            if (e.kind == LogKind::Error) errors.push_back(e.text);
        });
    }
    // Runs on the early return of a failed ASSERT too, so no listener is left holding a dead
    // `this` and the echo comes back.
    ~LogRecord() {
        EngineLog::RemoveListener(id_);
        EngineLog::SetEcho(true);
    }
    std::vector<std::string> errors;

private:
    int id_;
};

TEST_F(StoredSettingsTest, DamagedFileIsKeptUnderAFreeNameThatTheLogGives) {
    const std::string path = StoredSettings::FilePath();
    fs::create_directories(path + ".corrupt");  // the first name is taken by a folder
    std::ofstream(path) << "{\"lan_key\": 3,";
    LogRecord log;
    StoredSettings::Reload();
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_TRUE(log.errors[0].ends_with("old file kept as " + path + ".corrupt.1")) << log.errors[0];
    EXPECT_EQ(Files::Read(path + ".corrupt.1"), "{\"lan_key\": 3,");
    StoredSettings::SetInt("lan_key", 4);
    EXPECT_TRUE(StoredSettings::Save());
}

TEST_F(StoredSettingsTest, DamagedFileThatCannotBeKeptIsNeverOverwritten) {
    const std::string path = StoredSettings::FilePath();
    fs::create_directories(dir);
    std::ofstream(path + ".corrupt") << "older";
    // Together with the plain .corrupt name, the numbers up to kAsideNames - 1 take up the names
    // for kept files, so the move has nowhere to go.
    for (int i = 1; i < Files::kAsideNames; ++i) std::ofstream(path + ".corrupt." + std::to_string(i)) << "older";
    const std::string damaged = "{\"lan_key\": 3,";
    std::ofstream(path) << damaged;
    LogRecord log;
    StoredSettings::Reload();
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("could not be kept aside"), std::string::npos) << log.errors[0];
    EXPECT_EQ(StoredSettings::GetInt("lan_key", -1), -1);

    StoredSettings::SetInt("lan_key", 4);
    EXPECT_FALSE(StoredSettings::Save());
    ASSERT_EQ(log.errors.size(), 2u);
    EXPECT_NE(log.errors[1].find("not saved"), std::string::npos) << log.errors[1];
    EXPECT_EQ(Files::Read(path), damaged);

    // Once a name is free the damaged file goes there and the save is written.
    fs::remove(path + ".corrupt.9");
    // The refused save left the value in memory and the store dirty, so no new SetInt is needed
    // for this call to write it.
    EXPECT_TRUE(StoredSettings::Save());
    EXPECT_EQ(Files::Read(path + ".corrupt.9"), damaged);
    StoredSettings::Reload();
    EXPECT_EQ(StoredSettings::GetInt("lan_key"), 4);
}

TEST_F(StoredSettingsTest, UnreadableFileIsKeptAsideToo) {
    // A folder cannot be read as text yet does exist, so loading treats it as damaged rather than
    // as a first run.
    fs::create_directories(StoredSettings::FilePath());  // a folder where the file should be
    LogRecord log;
    StoredSettings::Reload();
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_TRUE(fs::is_directory(StoredSettings::FilePath() + ".corrupt"));
    StoredSettings::SetInt("lan_key", 4);
    EXPECT_TRUE(StoredSettings::Save());
}

TEST_F(StoredSettingsTest, StaleTemporariesGoWhenTheSettingsAreLoaded) {
    fs::create_directories(dir);
    const std::string stale = StoredSettings::FilePath() + ".tmp31337";
    std::ofstream(stale) << std::string(1000, 'x');
    StoredSettings::Reload();
    StoredSettings::GetInt("lan_key");
    // There is no settings file in this test, which shows that the clean-up runs before the file
    // is read and does not depend on finding one.
    EXPECT_FALSE(fs::exists(stale));
}

// A child saves without pause and sends one byte through the pipe after each finished save; the
// parent kills it and loads what is on disk. Each record repeats a single letter, and the letter
// changes from save to save, so a file mixed from two saves or cut short would show.
TEST_F(StoredSettingsTest, AWriterKilledAtAnyMomentLosesNothingAndLeavesNothingBehind) {
    fs::create_directories(dir);
    for (int round = 0; round < 12; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            StoredSettings::Reload();
            for (char c = 'a';; c = c == 'z' ? 'a' : static_cast<char>(c + 1)) {
                StoredSettings::SetString("record", std::string(100 * 1024, c));
                if (!StoredSettings::Save() || ::write(ready[1], &c, 1) != 1) ::_exit(1);
            }
        }
        ::close(ready[1]);
        char saved = 0;
        // Waits for 2, 3 or 4 finished saves (round 5 gives 2 + 5 % 3 = 4), so a whole file exists
        // before the kill. The parent has closed its write end, so if the child exits early the
        // read returns 0 instead of hanging.
        for (int i = 0; i < 2 + round % 3; ++i) ASSERT_EQ(::read(ready[0], &saved, 1), 1);
        // Killed while a save has its temporary file, most rounds; at once in
        // the others.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        auto writing = [&] {
            for (const auto& entry : fs::directory_iterator(dir))
                if (entry.path().filename().string().starts_with("settings.json.tmp")) return true;
            return false;
        };
        // Rounds 0, 4 and 8 skip this wait; the others spin until a temporary file is seen, or
        // give up at the deadline so that the test cannot hang.
        while (round % 4 != 0 && !writing() && std::chrono::steady_clock::now() < deadline) {
        }
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        ::close(ready[0]);

        StoredSettings::Reload();
        const std::string record = StoredSettings::GetString("record");
        ASSERT_EQ(record.size(), 100u * 1024) << "round " << round;
        EXPECT_EQ(record.find_first_not_of(record[0]), std::string::npos) << "a whole save";
        // The Reload above has to clear away whatever temporary the killed child left.
        for (const auto& entry : fs::directory_iterator(dir))
            EXPECT_EQ(entry.path().filename(), "settings.json") << "round " << round;
    }
}

TEST_F(StoredSettingsTest, FloatsAreWrittenAsTheirShortestTextAndReadBackExactly) {
    // 0.99f and 0.1f have no exact binary form, 3.4028235e38f is the largest float, and 2.f and
    // 16777216.f are whole numbers that must still come back as floats.
    const float values[] = {0.99f, 2.f, 0.1f, 1e-7f, 3.4028235e38f, -123.456f, 16777216.f};
    for (size_t i = 0; i < std::size(values); ++i) StoredSettings::SetFloat("f" + std::to_string(i), values[i]);
    ASSERT_TRUE(StoredSettings::Save());
    std::string text = *Files::Read(StoredSettings::FilePath());
    EXPECT_NE(text.find("0.99"), std::string::npos) << text;
    // Widened directly, 0.99f would be written as 0.9900000095367432, which this search would
    // find.
    EXPECT_EQ(text.find("0.9900000"), std::string::npos) << text;
    StoredSettings::Reload();
    for (size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(StoredSettings::GetFloat("f" + std::to_string(i), -1), values[i]) << i;
}
