#include "io/Files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

using namespace Hostrun;
namespace fs = std::filesystem;

namespace {

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("files_test_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    size_t EntriesIn(const fs::path& folder) const {
        return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }
    fs::path dir;
};

TEST_F(FilesTest, ReadGivesTheWholeFileOrNothing) {
    std::string bytes("a\0b\xff", 4);
    std::ofstream((dir / "f").string(), std::ios::binary) << bytes;
    EXPECT_EQ(Files::Read((dir / "f").string()), bytes);
    std::ofstream((dir / "empty").string());
    EXPECT_EQ(Files::Read((dir / "empty").string()), "");
    EXPECT_EQ(Files::Read((dir / "missing").string()), std::nullopt);
    EXPECT_EQ(Files::Read(dir.string()), std::nullopt);  // a folder is not a file
}

TEST_F(FilesTest, WriteAtomicReplacesWholeAndLeavesNoTemporaryFile) {
    std::string path = (dir / "sub" / "save.json").string();
    ASSERT_TRUE(Files::WriteAtomic(path, "old"));
    ASSERT_TRUE(Files::WriteAtomic(path, "new"));
    EXPECT_EQ(Files::Read(path), "new");
    EXPECT_EQ(EntriesIn(dir / "sub"), 1u);

    // A path that cannot be a file: false with the reason, nothing left behind.
    std::ofstream((dir / "plain").string()) << "x";
    std::string error;
    EXPECT_FALSE(Files::WriteAtomic((dir / "plain" / "inside").string(), "data", &error));
    EXPECT_NE(error.find("plain"), std::string::npos) << error;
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
    EXPECT_EQ(Files::MoveAside(path), "");  // nothing there any more
}

}  // namespace
