/*
 * Runs the path functions against real folders in a new temporary directory and compares both the
 * returned text and what then exists on disk. The fixture points the engine's two paths into that
 * directory and then drops the cached folders, so every fixture test computes its paths anew. That
 * order matters because the caches outlive a single test. The parent-folder cases work on text
 * alone and need no fixture.
 */
#include "framework/core/files/FilePath.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/io/Paths.h"

using Ostra::FilePath;
namespace fs = std::filesystem;

namespace {

class FilePathTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "filepath-XXXXXX").string();
        // mkdtemp overwrites the X's in place, so it needs the string's own writable buffer, and
        // root may be taken from tmpl only afterwards.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        root = tmpl;
        data = (root / "data").string();
        Hostrun::Paths::SetPersistentData(data);
        Hostrun::Paths::SetPackageFile((root / "package.zip").string());
        FilePath::ForgetCachedPaths();
    }
    void TearDown() override {
        // Without this, a later user of the class in the same process would be handed cached paths
        // into the directory deleted below.
        FilePath::ForgetCachedPaths();
        fs::remove_all(root);
    }
    // The parents come first because an ofstream does not create folders. The unnamed stream
    // closes at the end of its statement, so the file is complete on return.
    static void Touch(const fs::path& p) {
        fs::create_directories(p.parent_path());
        std::ofstream(p) << "x";
    }

    fs::path root;
    std::string data;
};

TEST_F(FilePathTest, FoldersHangOffThePersistentFolderAndThePackage) {
    EXPECT_EQ(FilePath::persistentDataPath(), data + "/");
    EXPECT_EQ(FilePath::streamingAssetsPath(), (root / "package.zip").string() + "/!/assets/");

    struct Case {
        std::string (*get)();
        const char* suffix;
    } cases[] = {
        {&FilePath::persistentDataPath4Res, "Res/"},
        {&FilePath::persistentDownloadCachePath, "Download/"},
        {&FilePath::persistentDataPath4Photo, "Photos\\"},
    };
    for (const Case& c : cases) {
        std::string path = c.get();
        EXPECT_EQ(path, data + "/" + c.suffix);
        // Holds only after the getter above has run, since that call is what creates the folder.
        EXPECT_TRUE(fs::is_directory(path)) << path;
    }
}

TEST_F(FilePathTest, SubFoldersAreMadeOnFirstUseOnlyAndPathsStayFixed) {
    std::string res = FilePath::persistentDataPath4Res();
    fs::remove_all(res);
    // Both changes are made behind the cache's back: a second computation would answer with
    // "elsewhere", and a second existence check would bring Res/ back.
    Hostrun::Paths::SetPersistentData((root / "elsewhere").string());

    EXPECT_EQ(FilePath::persistentDataPath4Res(), res);
    EXPECT_FALSE(fs::exists(res));
    // The test did not ask for this path before the engine's path changed, so the old value shows
    // that computing Res/ had already fixed the base folder too.
    EXPECT_EQ(FilePath::persistentDataPath(), data + "/");
}

TEST_F(FilePathTest, GetPersistentPathMakesTheFolderOnEveryCall) {
    std::string record = FilePath::GetPersistentPath("Record/");
    EXPECT_EQ(record, data + "/Record/");
    EXPECT_TRUE(fs::is_directory(record));
    // Deleting the folder between two equal calls tells this function from the cached getters,
    // which would leave it missing.
    fs::remove_all(record);
    EXPECT_EQ(FilePath::GetPersistentPath("Record/"), record);
    EXPECT_TRUE(fs::is_directory(record));
}

TEST_F(FilePathTest, PhotoCacheFilesLieBesideThePersistentFiles) {
    std::string cached = FilePath::persistentDataPath4Photo() + "a1b2c3";
    std::ofstream(cached) << "image";
    // The expected path joins data with one single name, "Photos\a1b2c3", so the file's parent is
    // data and not the Photos folder.
    EXPECT_TRUE(fs::is_regular_file(fs::path(data) / "Photos\\a1b2c3"));
    EXPECT_EQ(FilePath::persistentDataPath4Photo() + "a1b2c3", cached);
}

TEST_F(FilePathTest, ResPathPrefersADownloadedFileOverTheInstalledOne) {
    std::string res = FilePath::persistentDataPath4Res();
    std::string installed = FilePath::streamingAssetsPath();
    Touch(fs::path(res) / "AssetBundles/downloaded");
    // A folder in the download tree under the requested name must not count as a downloaded file.
    fs::create_directories(fs::path(res) / "AssetBundles/folder");

    EXPECT_EQ(FilePath::GetResPathInPersistentOrStream("AssetBundles/downloaded"), res + "AssetBundles/downloaded");
    EXPECT_EQ(FilePath::GetResPathInPersistentOrStream("AssetBundles/folder"), installed + "AssetBundles/folder");
    // Nothing by this name was made in either place: the installed path is the fallback and is
    // returned without proof that the file exists.
    EXPECT_EQ(FilePath::GetResPathInPersistentOrStream("AssetBundles/shipped"), installed + "AssetBundles/shipped");
}

TEST(FilePathParentDirTest, CutsAtTheLastSlashFloorTimes) {
    struct Case {
        const char* dir;
        int floor;
        const char* parent;
    } cases[] = {
        {"a/b/c", 1, "a/b"}, {"a/b/c", 2, "a"},   {"a/b/c/", 1, "a/b/c"}, {"/a/b", 2, ""},
        {"a/b/c", 0, "a/b/c"}, {"a/b/c", -3, "a/b/c"}, {"a/b", 2, ""},  {"abc", 1, ""},
    };
    // For example, "a/b/c" with floor 2 goes to "a/b" and then "a", while "a/b/c/" with floor 1
    // loses just its trailing slash. "/a/b" with floor 2 goes to "/a" and then to the empty text
    // before the leading slash.
    for (const Case& c : cases)
        EXPECT_EQ(FilePath::GetParentDir(c.dir, c.floor), c.parent) << c.dir << " floor " << c.floor;
    EXPECT_EQ(FilePath::GetParentDir("x/y"), "x");
}

TEST_F(FilePathTest, GetFileInFolderListsAFoldersFilesBeforeItsSubFolders) {
    fs::path top = root / "res";
    Touch(top / "sub/deeper/asset.bin");
    Touch(top / "sub/asset.bin");
    Touch(top / "sub/Asset.bin");
    Touch(top / "asset.bin");
    Touch(top / "other/unrelated.bin");
    // Two folders that a file search must pass over: one merely starts with the wanted name, the
    // other has exactly that name but is no file.
    fs::create_directories(top / "sub/asset.bin.d");
    fs::create_directories(top / "named/asset.bin");

    // The entry already present shows that results are appended and the vector is not cleared.
    std::vector<std::string> found{"kept"};
    FilePath::GetFileInFolder(top.string(), "asset.bin", &found);
    // The order can be compared exactly because all matches lie on one chain, res, sub, deeper, so
    // the order in which the file system lists sibling folders has no influence.
    EXPECT_EQ(found, (std::vector<std::string>{"kept", (top / "asset.bin").string(), (top / "sub/asset.bin").string(),
                                               (top / "sub/deeper/asset.bin").string()}));
    FilePath::GetFileInFolder(top.string(), "asset.bin", nullptr);  // nothing happens
}

TEST_F(FilePathTest, GetFolderInFolderTestsEachFolderBeforeItsSubFolders) {
    fs::path top = root / "res";
    // A match inside a match: the search has to go on into a folder it has just reported.
    fs::create_directories(top / "a/pack/pack");
    fs::create_directories(top / "a/Pack");
    Touch(top / "b/pack");  // a file, not a folder

    std::vector<std::string> found;
    FilePath::GetFolderInFolder(top.string(), "pack", &found);
    EXPECT_EQ(found, (std::vector<std::string>{(top / "a/pack").string(), (top / "a/pack/pack").string()}));
}

TEST_F(FilePathTest, FolderSearchOfAMissingFolderThrows) {
    std::vector<std::string> found;
    EXPECT_THROW(FilePath::GetFileInFolder((root / "missing").string(), "x", &found), fs::filesystem_error);
}

// The same fixture under a suite name of its own, which lets a test filter select the threaded
// case separately.
class FilePathThreadedTest : public FilePathTest {};

TEST_F(FilePathThreadedTest, FirstUseGivesEveryThreadTheSameFolder) {
    // Sized before the threads start, so each one writes its own element and the vector never
    // reallocates under them.
    std::vector<std::string> seen(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&, i] { seen[i] = i % 2 ? FilePath::persistentDataPath4Res() : FilePath::persistentDataPath4Photo(); });
    // All threads must be joined before seen is read; the join also makes their writes visible
    // here.
    for (auto& t : threads) t.join();
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], data + (i % 2 ? "/Res/" : "/Photos\\"));
    EXPECT_TRUE(fs::is_directory(data + "/Res/"));
}

}  // namespace
