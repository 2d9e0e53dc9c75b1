/*
 * Checks whole-file reads, atomic writes, the clean-up of stale temporaries and the moving aside
 * of damaged files, on real files in a folder of each test's own. Several tests count folder
 * entries, because a leftover temporary shows up there and not in the file's content. The last two
 * tests let two writers, first threads and then processes, replace one file at the same time while
 * they read it back.
 */
#include "platform/io/Files.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

using namespace Hostrun;
namespace fs = std::filesystem;

namespace {

class FilesTest : public ::testing::Test {
protected:
    // The process id and test name keep runs side by side apart; the removal clears what an ended
    // run with the same id may have left.
    void SetUp() override {
        dir = fs::temp_directory_path() / ("files_test_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Counts direct entries only: a subfolder is one, whatever it holds.
    size_t EntriesIn(const fs::path& folder) const {
        return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }
    fs::path dir;
};

TEST_F(FilesTest, ReadGivesTheWholeFileOrNothing) {
    // The length is given because the zero byte would otherwise end the text after "a".
    std::string bytes("a\0b\xff", 4);
    std::ofstream((dir / "f").string(), std::ios::binary) << bytes;
    EXPECT_EQ(Files::Read((dir / "f").string()), bytes);
    // An empty file reads as an empty text, which differs from the nullopt of a missing one.
    std::ofstream((dir / "empty").string());
    EXPECT_EQ(Files::Read((dir / "empty").string()), "");
    EXPECT_EQ(Files::Read((dir / "missing").string()), std::nullopt);
    EXPECT_EQ(Files::Read(dir.string()), std::nullopt);  // a folder is not a file
}

TEST_F(FilesTest, WriteAtomicReplacesWholeAndLeavesNoTemporaryFile) {
    // "sub" does not exist yet, so the first write also has to create it.
    std::string path = (dir / "sub" / "save.json").string();
    ASSERT_TRUE(Files::WriteAtomic(path, "old"));
    ASSERT_TRUE(Files::WriteAtomic(path, "new"));
    EXPECT_EQ(Files::Read(path), "new");
    EXPECT_EQ(EntriesIn(dir / "sub"), 1u);

    // A path that cannot be a file: false with the reason, nothing left behind.
    std::ofstream((dir / "plain").string()) << "x";
    std::string error;
    // "plain" is a file, so no folder can be made there and creating the temporary fails; the
    // reason names that path.
    EXPECT_FALSE(Files::WriteAtomic((dir / "plain" / "inside").string(), "data", &error));
    EXPECT_NE(error.find("plain"), std::string::npos) << error;
    // Here the temporary is written and only the rename fails, so WriteAtomic must remove it
    // again. The counts below prove it: "sub" and "plain" are the 2 entries.
    EXPECT_FALSE(Files::WriteAtomic((dir / "sub").string(), "data", &error));  // a folder in the way
    EXPECT_TRUE(fs::is_directory(dir / "sub"));
    EXPECT_EQ(EntriesIn(dir), 2u);
    EXPECT_EQ(EntriesIn(dir / "sub"), 1u);
}

TEST_F(FilesTest, MoveAsideKeepsTheDamagedFile) {
    std::string path = (dir / "settings.json").string();
    std::ofstream(path) << "{broken";
    EXPECT_EQ(Files::MoveAside(path), path + ".corrupt");
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(Files::Read(path + ".corrupt"), "{broken");
    // A missing source is no taken name, so MoveAside gives up at once and answers an empty text.
    EXPECT_EQ(Files::MoveAside(path), "");  // nothing there any more
}

TEST_F(FilesTest, MoveAsideTakesTheFirstFreeNameAndReplacesNothing) {
    const std::string path = (dir / "settings.json").string();
    // A folder takes a name just as a file does, so the search goes past it and past ".corrupt.1".
    fs::create_directories(path + ".corrupt");  // a folder in the way
    std::ofstream(path + ".corrupt.1") << "damaged last week";
    std::ofstream(path) << "{broken";
    EXPECT_EQ(Files::MoveAside(path), path + ".corrupt.2");
    EXPECT_EQ(Files::Read(path + ".corrupt.2"), "{broken");
    EXPECT_EQ(Files::Read(path + ".corrupt.1"), "damaged last week");
    EXPECT_TRUE(fs::is_directory(path + ".corrupt"));
}

TEST_F(FilesTest, MoveAsideWithNoFreeNameLeavesTheFileWhereItIs) {
    const std::string path = (dir / "settings.json").string();
    std::ofstream(path + ".corrupt") << "old";
    // With ".corrupt" itself, the suffixes 1 to 999 use up all 1000 names that MoveAside tries.
    for (int i = 1; i < Files::kAsideNames; ++i) std::ofstream(path + ".corrupt." + std::to_string(i)) << "old";
    std::ofstream(path) << "{broken";
    EXPECT_EQ(Files::MoveAside(path), "");
    EXPECT_EQ(Files::Read(path), "{broken");
    // One gap in the middle is enough, since each call searches from the first name again.
    fs::remove(path + ".corrupt.7");
    EXPECT_EQ(Files::MoveAside(path), path + ".corrupt.7");
}

TEST_F(FilesTest, StaleTemporariesOfOurWritesGoOnTheNextWrite) {
    const std::string path = (dir / "settings.json").string();
    enum Kind { kFile, kFolder, kLink, kHeld };
    struct Row {
        const char* name;
        Kind kind;
        bool removed;
    };
    const Row rows[] = {
        {"settings.json.tmp123456", kFile, true},   // a writer killed before its rename
        {"settings.json.tmp7", kFile, true},
        {"settings.json.tmp42", kHeld, false},      // a writer still at work
        {"settings.json.tmp1234567", kFile, false}, // not a name we make
        {"settings.json.tmp", kFile, false},
        {"settings.json.tmpx1", kFile, false},
        {"settings.json.tmp12.bak", kFile, false},
        {"xsettings.json.tmp5", kFile, false},
        {"other.json.tmp12", kFile, false},
        {"settings.json.tmp77", kFolder, false},
        {"settings.json.tmp88", kLink, false},
    };
    std::ofstream(dir / "target") << "kept";
    std::vector<int> held;
    for (const Row& r : rows) {
        const fs::path at = dir / r.name;
        if (r.kind == kFolder) fs::create_directories(at);
        else if (r.kind == kLink) fs::create_symlink(dir / "target", at);
        else std::ofstream(at) << "a whole copy";
        // A flock belongs to the open file, not to the process, so the cleaner's own open of this
        // file is refused the lock even within one process. The descriptor stays open in `held` to
        // keep it.
        if (r.kind == kHeld) {
            held.push_back(::open(at.c_str(), O_RDONLY | O_CLOEXEC));
            ASSERT_EQ(::flock(held.back(), LOCK_EX), 0);
        }
    }
    ASSERT_TRUE(Files::WriteAtomic(path, "new"));
    // symlink_status looks at the link itself; following it would report on the target instead.
    for (const Row& r : rows) EXPECT_EQ(!fs::exists(fs::symlink_status(dir / r.name)), r.removed) << r.name;
    EXPECT_EQ(Files::Read((dir / "target").string()), "kept");
    EXPECT_EQ(Files::Read(path), "new");

    for (int fd : held) ::close(fd);
    // Closing the descriptors released the lock, so "tmp42" goes now. The folder "tmp77" and the
    // link "tmp88" match the name pattern too but are not regular files, hence 1.
    EXPECT_EQ(Files::RemoveStaleTemporaries(path), 1) << "the writer is gone now";
    EXPECT_FALSE(fs::exists(dir / "settings.json.tmp42"));
}

// Two writers of one file, each of which also clears the other's temporaries
// as stale when they are not held: every write lands, and a read finds one
// whole written version.
constexpr int kWrites = 3000;
// Long enough that a cut or mixed text shows, as the number must start exactly behind this many
// equal letters.
constexpr size_t kBody = 2048;

// Version('a', 12) is 2048 times "a" followed by "12", 2050 bytes in all.
std::string Version(char writer, int i) { return std::string(kBody, writer) + std::to_string(i); }

// The first character that differs from the leading letter must be at index 2048, and the rest
// must be a number below 3000. The length test comes first so that the number is not empty, and
// the limit of 4 digits keeps stoi from overflowing.
bool IsAWrittenVersion(const std::string& text) {
    if (text.size() <= kBody || (text[0] != 'a' && text[0] != 'b')) return false;
    if (text.find_first_not_of(text[0]) != kBody) return false;
    const std::string number = text.substr(kBody);
    return number.size() <= 4 && number.find_first_not_of("0123456789") == std::string::npos &&
           std::stoi(number) < kWrites;
}

// Writes kWrites versions; answers the failed writes and the reads after
// them that found no written version.
std::pair<int, int> Hammer(const std::string& path, char writer) {
    int failed = 0, torn = 0;
    for (int i = 0; i < kWrites; ++i) {
        if (!Files::WriteAtomic(path, Version(writer, i))) ++failed;
        // The other writer may have replaced the file since, so either letter is accepted. A
        // missing file counts as torn, because a rename over the old file leaves no moment without
        // one.
        const std::optional<std::string> now = Files::Read(path);
        if (!now || !IsAWrittenVersion(*now)) ++torn;
    }
    return {failed, torn};
}

// Also under ThreadSanitizer.
class FilesThreadedTest : public FilesTest {};

TEST_F(FilesThreadedTest, TwoWritersOfOneFileAllLand) {
    const std::string path = (dir / "save").string();
    std::pair<int, int> other;
    // `other` is written by the second thread and read only after the join, so it needs no lock.
    std::thread second([&] { other = Hammer(path, 'b'); });
    const std::pair<int, int> mine = Hammer(path, 'a');
    second.join();
    EXPECT_EQ(mine, std::make_pair(0, 0));
    EXPECT_EQ(other, std::make_pair(0, 0));
    EXPECT_EQ(EntriesIn(dir), 1u) << "no temporary left";
}

TEST_F(FilesTest, WritersInTwoProcessesOfOneFileAllLand) {
    const std::string path = (dir / "save").string();
    // A random generator already seeded in this thread is copied with the process, so both writers
    // may try the same temporary names; exclusive creation makes one of them take another.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child reports through its exit status and leaves by _exit, which skips the fixture's
    // TearDown: that would delete the folder the parent is still using.
    if (child == 0) {
        const std::pair<int, int> r = Hammer(path, 'b');
        ::_exit(r.first == 0 && r.second == 0 ? 0 : 1);
    }
    const std::pair<int, int> mine = Hammer(path, 'a');
    int status = 0;
    // Waiting comes before counting, as a running child may still have a temporary in the folder.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(mine, std::make_pair(0, 0));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other process's writes failed";
    EXPECT_EQ(EntriesIn(dir), 1u) << "no temporary left";
}

}  // namespace
