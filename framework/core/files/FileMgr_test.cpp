/*
 * Runs FileMgr against real files: each test gets a temporary root with a data folder for
 * downloads and a zip as the package, and the paths are set through Hostrun::Paths before a
 * manager is made. Open writes the zip and initialises a manager over it, Download puts files
 * under Res/, and ErrorLog collects error lines so that tests can check both what is logged and
 * what stays quiet. The last test reads from two threads at once.
 */
#include "framework/core/files/FileMgr.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

#include "platform/log/EngineLog.h"
#include "framework/core/files/FilePath.h"
#include "platform/io/Paths.h"
#include "platform/testing/ZipWriteForTests.h"

using Ostra::FileMgr;
using Ostra::FilePath;
using Hostrun::Testing::ZipItem;
namespace fs = std::filesystem;

namespace {

// The marker text keeps an absent result apart from an empty file, which gives "".
std::string Text(const std::optional<FileMgr::Bytes>& bytes) {
    return bytes ? std::string(bytes->begin(), bytes->end()) : "<nothing>";
}

// Reads the stream to its end, so a second call on the same stream gives "".
std::string Text(const std::unique_ptr<std::istream>& in) {
    return in ? std::string(std::istreambuf_iterator<char>(*in), {}) : "<nothing>";
}

// Records the error lines of the engine log.
class ErrorLog {
public:
    ErrorLog() {
        // Echo is turned off for the life of this object, and the destructor turns it on again.
        Hostrun::EngineLog::SetEcho(false);
        m_Id = Hostrun::EngineLog::AddListener([this](const Hostrun::LogEntry& e) {
            if (e.kind != Hostrun::LogKind::Error) return;
            // Lines may be logged from the table thread as well as the main one, so the list needs
            // its lock.
            std::lock_guard lock(m_Mutex);
            m_Lines.push_back(e.text);
        });
    }
    ~ErrorLog() {
        // The listener holds this object's address and must be gone before the members are
        // destroyed.
        Hostrun::EngineLog::RemoveListener(m_Id);
        Hostrun::EngineLog::SetEcho(true);
    }
    // The lines so far, forgotten once taken.
    std::vector<std::string> Take() {
        // Taking empties the list, so the next check sees just the lines logged since this one.
        std::lock_guard lock(m_Mutex);
        return std::exchange(m_Lines, {});
    }

private:
    int m_Id;
    std::mutex m_Mutex;
    std::vector<std::string> m_Lines;
};

class FileMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "filemgr-XXXXXX").string();
        // mkdtemp replaces the X's in tmpl itself, so root can be set only after this call.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        root = tmpl;
        data = (root / "data").string();
        package = (root / "package.zip").string();
        Hostrun::Paths::SetPersistentData(data);
        Hostrun::Paths::SetPackageFile(package);
        // FilePath keeps its answers for the whole process. Without this, a test would go on using
        // the folders of the one before it.
        FilePath::ForgetCachedPaths();
    }
    void TearDown() override {
        // Drops the paths into the folder about to be removed, so nothing run later gets them from
        // the cache.
        FilePath::ForgetCachedPaths();
        Hostrun::Paths::SetPackageFile("");
        fs::remove_all(root);
    }
    // Writes the package and opens a manager over it.
    std::unique_ptr<FileMgr> Open(const std::vector<ZipItem>& items) {
        // The zip must be on disk before OnSingletonInit, which opens it and throws when it can't.
        Hostrun::Testing::WriteZip(package, items);
        auto mgr = std::make_unique<FileMgr>();
        mgr->OnSingletonInit();
        return mgr;
    }
    void Download(const std::string& relative, const std::string& text) {
        // Folders are searched anew by each lookup, so a download is found whether it is written
        // before or after Open.
        fs::path p = fs::path(data) / "Res" / relative;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }

    fs::path root;
    std::string data, package;
    ErrorLog log;
};

// The same name is in both places for Hero.txt and just in the package for Only.txt, which tells
// the combined, external and internal reads apart.
TEST_F(FileMgrTest, DownloadedCopyInResWinsOverThePackage) {
    auto mgr = Open({{"assets/config/Hero.txt", "shipped"}, {"assets/config/Only.txt", "only shipped"}});
    Download("config/Hero.txt", "downloaded");

    EXPECT_EQ(Text(mgr->ReadSync("config/Hero.txt")), "downloaded");
    EXPECT_EQ(Text(mgr->ReadSyncExtenal("config/Hero.txt")), "downloaded");
    EXPECT_EQ(Text(mgr->ReadSyncInternal("config/Hero.txt")), "shipped");
    EXPECT_EQ(Text(mgr->ReadSync("config/Only.txt")), "only shipped");
    EXPECT_EQ(Text(mgr->ReadSyncExtenal("config/Only.txt")), "<nothing>");
    // The doubled slash comes from the Res/ folder's own ending plus the "/" that ExternalPath
    // adds.
    EXPECT_EQ(mgr->FindFilePathInExteral("config/Hero.txt"), data + "/Res//config/Hero.txt");
    EXPECT_EQ(mgr->FindFilePath("config/Hero.txt"), data + "/Res//config/Hero.txt");
    EXPECT_EQ(mgr->FindFilePathInExteral("config/Only.txt"), "");
    // The file system cannot see into the package.
    EXPECT_EQ(mgr->FindFilePath("config/Only.txt"), std::nullopt);
    // Only.txt was missing from the search folders, but that alone logs nothing; an error line
    // needs a miss in the package.
    EXPECT_TRUE(log.Take().empty());
}

// Res/ is added by OnSingletonInit and so stands ahead of the folder added here. a.txt is in both
// and comes from Res/; b.txt is just in the second and is still found ahead of the package.
TEST_F(FileMgrTest, SearchFoldersAreTriedInOrder) {
    auto mgr = Open({{"assets/a.txt", "shipped"}});
    fs::create_directories(root / "extra");
    std::ofstream(root / "extra/a.txt") << "extra";
    std::ofstream(root / "extra/b.txt") << "extra b";
    mgr->AddSearchPath((root / "extra").string());
    Download("a.txt", "res");

    EXPECT_EQ(Text(mgr->ReadSync("a.txt")), "res");
    EXPECT_EQ(Text(mgr->ReadSync("b.txt")), "extra b");
    // A folder given without a closing slash gets a single one.
    EXPECT_EQ(mgr->FindFilePathInExteral("b.txt"), (root / "extra").string() + "/b.txt");
}

// The entry is stored in mixed case and asked for in other cases. Reads, streams and FileExists
// find it, while FindResInAppInternal needs the exact spelling.
TEST_F(FileMgrTest, MixedCaseEntryIsFoundOnlyByTheCaseBlindReads) {
    auto mgr = Open({{"assets/Config/Hero.TXT", "hero"}});

    EXPECT_TRUE(mgr->FileExists("config/hero.txt"));
    EXPECT_EQ(Text(mgr->ReadSync("config/hero.txt")), "hero");
    EXPECT_EQ(Text(mgr->ReadDataInAndriodApk("CONFIG/HERO.txt")), "hero");
    EXPECT_EQ(Text(mgr->OpenReadStream(package + "/!/assets/config/hero.txt")), "hero");
    EXPECT_FALSE(mgr->FindResInAppInternal("config/hero.txt"));
    EXPECT_TRUE(mgr->FindResInAppInternal("Config/Hero.TXT"));
    EXPECT_TRUE(log.Take().empty());
}

TEST_F(FileMgrTest, MissingEntryLogsItsNameAndGivesNothing) {
    auto mgr = Open({{"assets/config/a.txt", "a"}});

    // Each Take clears the list, so every miss is checked for exactly one line. The reads log the
    // relative name; OpenReadStream logs the full package path it was given.
    EXPECT_EQ(mgr->ReadSync("config/missing.txt"), std::nullopt);
    EXPECT_EQ(log.Take(), std::vector<std::string>{"Can't Find File config/missing.txt"});
    EXPECT_EQ(mgr->ReadSyncInternal("config/missing.txt"), std::nullopt);
    EXPECT_EQ(log.Take(), std::vector<std::string>{"Can't Find File config/missing.txt"});
    std::string inPackage = package + "/!/assets/config/missing.txt";
    EXPECT_EQ(mgr->OpenReadStream(inPackage), nullptr);
    EXPECT_EQ(log.Take(), std::vector<std::string>{"Can't Find File " + inPackage});

    // Asking whether a file is there, or opening an ordinary missing file, is quiet.
    EXPECT_FALSE(mgr->FileExists("config/missing.txt"));
    EXPECT_EQ(mgr->OpenReadStream((root / "missing.bin").string()), nullptr);
    EXPECT_EQ(mgr->OpenReadStream(""), nullptr);
    EXPECT_EQ(mgr->ReadSyncByAbsoluteFilePath((root / "missing.bin").string()), std::nullopt);
    EXPECT_TRUE(log.Take().empty());
}

// Two of the five entries match. The .bak name has a different tail, and the folder entries are
// passed over.
TEST_F(FileMgrTest, PackagePathsFromGetFileInInnerOpenTheirEntries) {
    auto mgr = Open({
        {"assets/Assets/", ""},
        {"assets/Assets/asset_bindle_config.bin", "main"},
        {"assets/asset_bindle_config.bin.bak", "backup"},
        {"assets/Lang/en/asset_bindle_config.bin", "english"},
        {"assets/Lang/en/asset_bindle_config.bin/", ""},  // a folder of that name
    });

    // The element already in the list shows that results are appended and the list is not cleared.
    std::vector<std::string> found{"kept"};
    mgr->GetFileInInner("asset_bindle_config.bin", &found);
    ASSERT_EQ(found, (std::vector<std::string>{"kept", package + "/!/assets/Assets/asset_bindle_config.bin",
                                               package + "/!/assets/Lang/en/asset_bindle_config.bin"}));
    // The paths found are fed back in unchanged, through both the general and the zip-only opener.
    EXPECT_EQ(Text(mgr->OpenReadStream(found[1])), "main");
    EXPECT_EQ(Text(mgr->OpenStreamInZip(found[2])), "english");
    mgr->GetFileInInner("asset_bindle_config.bin", nullptr);  // nothing happens
}

TEST_F(FileMgrTest, OrdinaryFilesAreReadByAbsolutePath) {
    auto mgr = Open({{"assets/a.txt", "a"}});
    std::string file = (root / "plain.bin").string();
    // The length is given because the text holds a zero byte: 3 + 1 + 3 = 7. Built from the
    // literal alone, the string would stop at "bin".
    std::ofstream(file, std::ios::binary) << std::string("bin\0ary", 7);
    fs::create_directories(root / "folder");

    EXPECT_EQ(Text(mgr->OpenReadStream(file)), std::string("bin\0ary", 7));
    EXPECT_EQ(Text(mgr->ReadSyncByAbsoluteFilePath(file)), std::string("bin\0ary", 7));
    EXPECT_EQ(Text(FileMgr::ReadFile(file)), std::string("bin\0ary", 7));
    // A folder exists but is not a regular file, so it is answered like a missing one.
    EXPECT_EQ(mgr->ReadSyncByAbsoluteFilePath((root / "folder").string()), std::nullopt);
    EXPECT_EQ(mgr->OpenReadStream((root / "folder").string()), nullptr);
}

// Both targets exist, a file beside Res/ and an entry named "assets/../escape.txt". The empty
// answers therefore come from the refusal, not from a failed lookup.
TEST_F(FileMgrTest, NamesLeavingTheirFolderAreRefused) {
    auto mgr = Open({{"assets/config/a.txt", "a"}, {"assets/../escape.txt", "escape"}});
    std::ofstream(fs::path(data) / "secret.txt") << "secret";
    Download("config/a.txt", "downloaded");

    for (const char* name : {"../secret.txt", "config/../../secret.txt", "/etc/hostname", "config/..", "../escape.txt"}) {
        EXPECT_EQ(mgr->ReadSync(name), std::nullopt) << name;
        EXPECT_EQ(mgr->ReadSyncExtenal(name), std::nullopt) << name;
        EXPECT_EQ(mgr->ReadSyncInternal(name), std::nullopt) << name;
        EXPECT_FALSE(mgr->FileExists(name)) << name;
        EXPECT_FALSE(mgr->FindResInAppInternal(name)) << name;
        EXPECT_EQ(mgr->FindFilePath(name), std::nullopt) << name;
        EXPECT_EQ(mgr->FindFilePathInExteral(name), "") << name;
        std::vector<std::string> lines = log.Take();
        // Seven calls were made with this name and each must log once. A check repeated inside a
        // call would show up here as an eighth line.
        ASSERT_EQ(lines.size(), 7u) << name;
        for (const std::string& line : lines)
            EXPECT_EQ(line, std::string("Refused a file path outside its folder: ") + name);
    }
    // Dots inside a name are not a step up.
    Download("..config/a..b", "dots");
    EXPECT_EQ(Text(mgr->ReadSync("..config/a..b")), "dots");
}

// An empty package name leaves the manager without an archive, and downloads must still be
// readable.
TEST_F(FileMgrTest, WithoutAPackageTheReadsSayTheyCannotOpenIt) {
    Hostrun::Paths::SetPackageFile("");
    FileMgr mgr;
    mgr.OnSingletonInit();
    Download("a.txt", "downloaded");

    EXPECT_EQ(Text(mgr.ReadSync("a.txt")), "downloaded");
    EXPECT_EQ(mgr.ReadSync("b.txt"), std::nullopt);
    EXPECT_EQ(mgr.OpenReadStream("x.zip/!/assets/b.txt"), nullptr);
    EXPECT_FALSE(mgr.FileExists("b.txt"));
    std::vector<std::string> found;
    mgr.GetFileInInner("b.txt", &found);
    EXPECT_TRUE(found.empty());
    // The two lines come from ReadSync of b.txt and from OpenReadStream. FileExists and
    // GetFileInInner also find no archive but say nothing.
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"can't open apk", "can't open apk"}));
}

TEST_F(FileMgrTest, APackageThatCannotBeOpenedFailsTheCreation) {
    std::ofstream(package) << "not a zip";
    FileMgr mgr;
    EXPECT_THROW(mgr.OnSingletonInit(), Hostrun::ZipError);
    // The search folder was added before the failure.
    Download("a.txt", "downloaded");
    // The external file is found first, so this read gets by without an archive.
    EXPECT_EQ(Text(mgr.ReadSync("a.txt")), "downloaded");
}

TEST_F(FileMgrTest, TheSingletonOpensThePackageWhenMade) {
    Hostrun::Testing::WriteZip(package, {{"assets/a.txt", "shipped"}});
    // ResetInstance makes a new instance, and S must then return that same object.
    FileMgr& made = FileMgr::ResetInstance();
    EXPECT_EQ(&FileMgr::S(), &made);
    EXPECT_EQ(Text(FileMgr::S().ReadSync("a.txt")), "shipped");

    // A package that cannot be opened fails the making; the instance stays,
    // without a package, and opening is not tried again.
    fs::remove(package);
    EXPECT_THROW(FileMgr::ResetInstance(), Hostrun::ZipError);
    // The package is valid again at this point, so the empty read below shows that S keeps the
    // instance it has and does not open the file a second time.
    Hostrun::Testing::WriteZip(package, {{"assets/a.txt", "shipped"}});
    EXPECT_EQ(FileMgr::S().ReadSync("a.txt"), std::nullopt);
    EXPECT_EQ(log.Take(), std::vector<std::string>{"can't open apk"});
}

// No byte is read before Finalize, so all 100000 are delivered after the manager has let go of the
// archive.
TEST_F(FileMgrTest, FinalizeClosesThePackageButOpenStreamsReadOn) {
    auto mgr = Open({{"assets/a.txt", std::string(100000, 'a')}});
    auto stream = mgr->OpenReadStream(package + "/!/assets/a.txt");
    mgr->Finalize();

    EXPECT_EQ(Text(stream), std::string(100000, 'a'));
    // New reads do need the manager's archive and are answered as if there were no package.
    EXPECT_EQ(mgr->ReadSync("a.txt"), std::nullopt);
    EXPECT_EQ(log.Take(), std::vector<std::string>{"can't open apk"});
}

// The table thread reads tables while the main thread checks and streams others.
class FileMgrThreadedTest : public FileMgrTest {};

TEST_F(FileMgrThreadedTest, TableThreadAndMainThreadReadDifferentEntriesAtOnce) {
    std::vector<ZipItem> items;
    for (int i = 0; i < 6; ++i) {
        std::string body;
        // Numbers differ between entries because k stays below 100000: entry 2 at k = 5 writes
        // 200005, entry 3 writes 300005. Bytes from the wrong entry would change the text.
        for (int k = 0; k < 3000; ++k) body += std::to_string(i * 100000 + k) + "\t";
        items.push_back({"assets/config/T" + std::to_string(i) + ".txt", body, i % 2 == 0});
    }
    auto mgr = Open(items);
    Download("config/T5.txt", "downloaded");
    // T5 has a downloaded copy, so ReadSync must give that text and not the shipped body.
    auto expected = [&](int i) { return i == 5 ? std::string("downloaded") : items[static_cast<size_t>(i)].data; };

    // Both threads add to this count, so it is atomic; the verdict is given once, after the join.
    std::atomic<int> wrong{0};
    // The table thread reads entries 0 to 2 under lower-case names, which need the case-blind
    // lookup, while the main thread works on 3 to 5.
    std::thread table([&] {
        for (int round = 0; round < 30; ++round)
            for (int i = 0; i < 3; ++i)
                if (Text(mgr->ReadSync("config/t" + std::to_string(i) + ".txt")) != expected(i)) ++wrong;
    });
    for (int round = 0; round < 30; ++round)
        for (int i = 3; i < 6; ++i) {
            if (!mgr->FileExists("config/T" + std::to_string(i) + ".txt")) ++wrong;
            // T5 is left out because a package path goes straight to the shipped entry, which
            // differs from the expected download.
            if (i < 5 && Text(mgr->OpenReadStream(package + "/!/assets/config/T" + std::to_string(i) + ".txt")) != expected(i))
                ++wrong;
            if (Text(mgr->ReadSync("config/T" + std::to_string(i) + ".txt")) != expected(i)) ++wrong;
        }
    // The thread uses mgr, items and wrong by reference, so it has to end before the count is read
    // and those locals are destroyed.
    table.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_TRUE(log.Take().empty());
}

}  // namespace
