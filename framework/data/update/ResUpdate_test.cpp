// The update record, the package update handler and the update manager, with
// nginx as the file server.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

#include "platform/assets/BuiltIns.h"
#include "framework/data/assettable/AssetDataTable.h"
#include "framework/core/crypto/EncryptUtil.h"
#include "framework/core/files/FilePath.h"
#include "platform/scene/World.h"
#include "framework/data/testing/AssetTableTestSupport.h"
#include "platform/testing/AssetTestSupport.h"
#include "platform/testing/NginxForTests.h"
#include "framework/data/update/ResPackageHandler.h"
#include "framework/data/update/ResUpdateConfig.h"
#include "framework/data/update/ResUpdateMgr.h"
#include "framework/data/update/ResUpdateRecord.h"
#include "framework/data/update/ZipMgr.h"

using namespace Ostra;
using Hostrun::LogKind;
namespace T = Ostra::Testing;
namespace fs = std::filesystem;
using Names = std::vector<std::string>;

namespace {

// ------------------------------------------------------------ the record

class ResUpdateRecordTest : public T::TempDataFolder {
  protected:
    // The asset table is one instance for the whole process, so it is emptied before and after
    // each test to keep bundles from leaking into the next.
    void SetUp() override {
        T::TempDataFolder::SetUp();
        AssetDataTable::S().Reset();
    }
    void TearDown() override {
        AssetDataTable::S().Reset();
        T::TempDataFolder::TearDown();
    }
    ResPackage package{"ui", "Assets/"};
    T::RecordedLog log;
};

// Covers reading, appending and a bad number. The file written here has three good lines, one of
// two pieces and an empty one, and its last line has no LF.
TEST_F(ResUpdateRecordTest, LinesReadInFileOrderAndAddedAtTheEnd) {
    ResUpdateRecord record(package);
    EXPECT_EQ(record.recordFilePath(), data + "/Res/Assets/ui/update_config.bin");
    record.Load();  // no file yet: nothing, and none made
    EXPECT_FALSE(fs::exists(record.recordFilePath()));
    T::WriteBytes(record.recordFilePath(),
                  std::string_view("ui/a.bundle:aa:10:1\nui/b.bundle:bb:20:2\nshort:line\n\n"
                                   "ui/c.bundle:cc:30:3"));
    record.Load();
    // "short:line" and the empty line are skipped without an error, which leaves a, b and c.
    ASSERT_EQ(record.updateRecordList().size(), 3u);
    EXPECT_EQ(record.updateRecordList()[2].name, "ui/c.bundle");
    EXPECT_EQ(record.updateRecordList()[1].fileSize, 20);
    EXPECT_EQ(record.updateRecordList()[0].buildTime, 1);
    // The file ends in "3", so AddRecord has to write an LF first; otherwise the new name would
    // run on from the build time of c.
    record.AddRecord("ui/d.bundle", "dd", 40, 637000000000000000);
    record.Close();
    // Skipped lines stay in the file, as appending never rewrites what is there.
    EXPECT_EQ(T::ReadText(record.recordFilePath()),
              "ui/a.bundle:aa:10:1\nui/b.bundle:bb:20:2\nshort:line\n\nui/c.bundle:cc:30:3\n"
              "ui/d.bundle:dd:40:637000000000000000\n");

    ResUpdateRecord again(package);
    // Four pieces, but "ten" is no number: such a line throws, where a short one is only skipped.
    T::WriteBytes(again.recordFilePath(), std::string_view("ui/a.bundle:aa:ten:1\n"));
    EXPECT_THROW(again.Load(), std::runtime_error);
    // Load threw with the stream still open, so this also shows that Delete closes before it
    // removes.
    again.Delete();
    EXPECT_FALSE(fs::exists(again.recordFilePath()));
}

// No Load is needed here: AddRecord puts its cells in the list as well as in the file, and
// ModifyAssetDataTable reads only the list.
TEST_F(ResUpdateRecordTest, RecordCorrectsKnownBundlesAndAddsUnknownOnes) {
    AssetDataTable& table = AssetDataTable::S();
    table.AddAssetBundleName("ui/a.bundle", {}, "old", 5, 1);
    ResUpdateRecord record(package);
    record.AddRecord("ui/a.bundle", "new", 10, 2);
    record.AddRecord("ui/b.bundle", "bb", 20, 3);
    record.ModifyAssetDataTable(table);
    // The known bundle changes in place, from md5 "old", size 5 and time 1 to "new", 10 and 2.
    EXPECT_EQ(*table.GetABUnit("ui/a.bundle"), ABUnit("ui/a.bundle", {}, "new", 10, 2));
    EXPECT_EQ(*table.GetABUnit("ui/b.bundle"), ABUnit("ui/b.bundle", {}, "bb", 20, 3));
}

// ------------------------------------------------------------ the handler

struct Bundle {
    std::string name;
    // Source of both sides of a comparison: the md5 and size written in a table, and the content
    // the server hands out.
    std::string bytes;
    int64_t buildTime;
};

// Runs real downloads against a local nginx whose root is a temporary folder. A test describes the
// server's state with Serve, begins an operation with a listener, and steps the world until the
// listener is told. The installed side is a table file under the Res folder, also loaded into the
// shared asset table.
class ResUpdateTest : public T::TempDataFolder {
  protected:
    void SetUp() override {
        T::TempDataFolder::SetUp();
        MonoSingleton::isApplicationQuit(false);
        builtIns.Write("Config/ProjectConfig.config", R"({"type": "ProjectPathConfig"})");
        Hostrun::BuiltIns::SetFolder(builtIns.path());
        www = (root / "www").string();
        fs::create_directories(www);
        nginx = std::make_unique<Hostrun::Testing::Nginx>(www);
        // Known only once the server runs, so the addresses are set after nginx is made. Zips come
        // from a folder of the same server.
        ResUpdateConfig::RES_WEB_URL = nginx->Url("/");
        ResUpdateConfig::ZIP_WEB_URL = nginx->Url("/zips/");
        // The manager keeps its packages as long as it lives, so each test begins with a new one.
        ResUpdateMgr::ResetInstance();
        // Installed: a and b at build time 1.
        installed = {{"ui/a.bundle", "a1", 1}, {"ui/b.bundle", "b1", 1}};
        WriteTable(installedTable(), installed);
        LoadInstalledTable();
    }
    void TearDown() override {
        // Undoes what SetUp changed in process-wide state; the manager goes first, and with it the
        // handlers it owns.
        ResUpdateMgr::ResetInstance();
        AssetDataTable::S().Reset();
        ResUpdateConfig::RES_WEB_URL.clear();
        ResUpdateConfig::ZIP_WEB_URL.clear();
        Hostrun::BuiltIns::SetFolder("");
        T::TempDataFolder::TearDown();
    }
    // Builds the table from the bytes, so md5 and size match what Serve writes: "a1" gets size 2.
    // Only the package "ui" is serialized, so bundle names have to begin with "ui/".
    static void WriteTable(const std::string& path, const std::vector<Bundle>& bundles) {
        AssetDataTable table;
        for (const Bundle& b : bundles)
            table.AddAssetBundleName(b.name, {}, EncryptUtil::Md532(b.bytes),
                                     static_cast<int32_t>(b.bytes.size()), b.buildTime);
        fs::create_directories(fs::path(path).parent_path());
        ASSERT_TRUE(AssetDataTable::WritePackageFile(
            path, table.GetAssetDataPackage("ui")->GetSerializeData()));
    }
    // What ReloadABTable would have loaded.
    void LoadInstalledTable() {
        // Emptied first, so that what an earlier run left in the shared table does not mix with
        // the file's content.
        AssetDataTable::S().Reset();
        AssetDataTable::S().LoadPackageFromFile(installedTable());
        AssetDataTable::S().SwitchLanguage("cn");
    }
    std::string installedTable() const { return data + "/Res/Assets/ui/asset_bindle_config.bin"; }
    // The server's side: the table and every bundle, unless left out.
    void Serve(const std::vector<Bundle>& bundles, const std::vector<std::string>& withhold = {}) {
        // A withheld bundle is still listed in the table, with the md5 and size of its proper
        // bytes; only its file is left out.
        WriteTable(www + "/Assets/ui/asset_bindle_config.bin", bundles);
        for (const Bundle& b : bundles)
            if (std::find(withhold.begin(), withhold.end(), b.name) == withhold.end())
                T::WriteBytes(fs::path(www) / "Assets" / b.name, b.bytes);
    }
    bool StepUntil(const std::function<bool()>& done) { return T::StepUntil(world, done); }
    // Begins one handler operation and steps the world until its listener is called. True means
    // only that the handler answered, not that it succeeded, so tests look at the handler
    // afterwards.
    bool Run(const std::function<void(ResPackageHandler::Listener)>& start) {
        bool told = false;
        start(ResPackageHandler::Listener([&](ResPackageHandler*) { told = true; }));
        return StepUntil([&] { return told; });
    }
    // Requests for a path, from nginx's log.
    size_t Asked(const std::string& path) const {
        size_t n = 0;
        // The space after the path makes the match whole: a request for a longer path with the
        // same beginning is not counted.
        for (const std::string& line : nginx->Requests()) n += line.starts_with(path + " ");
        return n;
    }
    std::string Res(const std::string& relative) const { return data + "/Res/" + relative; }

    Hostrun::Testing::TempFolder builtIns;
    std::string www;
    std::unique_ptr<Hostrun::Testing::Nginx> nginx;
    // Members are destroyed in reverse order, so the world goes before the server declared above
    // it.
    Hostrun::World world;
    T::RecordedLog log;
    std::vector<Bundle> installed;
    ResPackage package{"ui", "Assets/"};
};

// The server's table lists the same bundles, bytes and build times as the installed one, so the
// check finds no difference.
TEST_F(ResUpdateTest, IdenticalRemoteTableGivesNothingToUpdate) {
    Serve(installed);
    ResPackageHandler handler(package);
    ASSERT_TRUE(Run([&](auto l) { handler.CheckUpdateList(l); }));
    // A list that is there but empty means the check worked; when the remote table cannot be had
    // there is no list at all.
    ASSERT_TRUE(handler.needUpdateFileList());
    EXPECT_TRUE(handler.needUpdateFileList()->empty());
    EXPECT_FALSE(handler.needUpdate());
    bool told = false;
    handler.StartUpdate(ResPackageHandler::Listener([&](ResPackageHandler*) { told = true; }));
    // The world is not stepped in between, so the listener must have been called from inside
    // StartUpdate.
    EXPECT_TRUE(told);  // at once
    EXPECT_TRUE(log.Has(LogKind::Message, "No Update List For Update"));

    // The manager: nothing to update answers true at once.
    ResUpdateMgr& mgr = ResUpdateMgr::S();
    // The manager makes its own handler from a copy of the package, so the check above does not
    // count for it and is run again.
    mgr.AddPackage(&package);
    std::optional<bool> checked, updated;
    mgr.CheckUpdate(ResUpdateMgr::ResultListener([&](bool need) { checked = need; }));
    ASSERT_TRUE(StepUntil([&] { return checked.has_value(); }));
    EXPECT_EQ(checked, false);
    mgr.StartUpdate(ResUpdateMgr::ResultListener([&](bool done) { updated = done; }));
    EXPECT_EQ(updated, true);
}

// Four cases in one table: a is newer, b unchanged, c unknown to the installed table, and d new
// but on the black list. Only a and c may be downloaded.
TEST_F(ResUpdateTest, FullUpdateSkipsTheBlackListAndMovesTheTableIntoRes) {
    const std::vector<Bundle> remote = {{"ui/a.bundle", "a2 newer", 2},
                                        {"ui/b.bundle", "b1", 1},
                                        {"ui/c.bundle", "c2 new", 2},
                                        {"ui/d.bundle", "d2 blocked", 2}};
    Serve(remote);
    package.updateBlackList({"ui/d.bundle"});
    ResUpdateMgr& mgr = ResUpdateMgr::S();
    // The manager copies the package here, so the black list has to be set before.
    mgr.AddPackage(&package);
    mgr.AddPackage(nullptr);  // ignored
    std::optional<bool> checked;
    mgr.CheckUpdate(ResUpdateMgr::ResultListener([&](bool need) { checked = need; }));
    ASSERT_TRUE(StepUntil([&] { return checked.has_value(); }));
    EXPECT_EQ(checked, true);
    EXPECT_EQ(mgr.packageCount(), 1u);
    EXPECT_EQ(mgr.needUpdateFileCount(), 2);
    // "a2 newer" has 8 bytes and "c2 new" 6, so 14 in all; b and d add nothing.
    const float size = static_cast<float>(remote[0].bytes.size() + remote[2].bytes.size());
    EXPECT_FLOAT_EQ(mgr.needUpdateFileSize(), size);
    // A second check recomputes the size instead of adding to it.
    checked.reset();
    mgr.CheckUpdate(ResUpdateMgr::ResultListener([&](bool need) { checked = need; }));
    ASSERT_TRUE(StepUntil([&] { return checked.has_value(); }));
    EXPECT_FLOAT_EQ(mgr.needUpdateFileSize(), size);

    std::optional<bool> updated;
    mgr.StartUpdate(ResUpdateMgr::ResultListener([&](bool done) { updated = done; }));
    // Downloads need the world to step, so the update is still running here and has a current
    // handler.
    EXPECT_TRUE(mgr.isUpdateing());
    ASSERT_NE(mgr.currentUpdateHandler(), nullptr);
    // A check meanwhile is ignored: its listener is never told.
    bool ignoredTold = false;
    mgr.CheckUpdate(ResUpdateMgr::ResultListener([&](bool) { ignoredTold = true; }));
    ASSERT_TRUE(StepUntil([&] { return updated.has_value(); }));
    EXPECT_EQ(updated, true);
    EXPECT_FALSE(ignoredTold);
    EXPECT_EQ(mgr.alreadyUpdateFileCount(), 2);

    EXPECT_EQ(T::ReadText(Res("Assets/ui/a.bundle")), "a2 newer");
    EXPECT_EQ(T::ReadText(Res("Assets/ui/c.bundle")), "c2 new");
    // nginx's log shows that the blocked and the unchanged bundle were not even asked for.
    EXPECT_EQ(Asked("/Assets/ui/d.bundle"), 0u);
    EXPECT_EQ(Asked("/Assets/ui/b.bundle"), 0u);
    // The server's table is installed byte for byte, so it lists d too although d was not
    // downloaded.
    EXPECT_EQ(T::ReadText(installedTable()),
              T::ReadText(www + "/Assets/ui/asset_bindle_config.bin"));
    // After a full update neither the downloaded copy of the table nor the record is left: the
    // installed table now says it all.
    EXPECT_FALSE(fs::exists(data + "/Download/Assets/ui/asset_bindle_config.bin"));
    EXPECT_FALSE(fs::exists(Res("Assets/ui/update_config.bin")));
}

// Two runs against one server. In the first, a succeeds and c fails each time; in the second, c is
// repaired and must be the only bundle asked for.
TEST_F(ResUpdateTest, UpdateThatGivesUpKeepsTheInstalledTableAndTheNextCheckResumes) {
    const std::vector<Bundle> remote = {{"ui/a.bundle", "a2 newer", 2},
                                        {"ui/c.bundle", "c2 new", 2}};
    Serve(remote, {"ui/c.bundle"});
    // The server has a c whose bytes are not the ones its table describes.
    T::WriteBytes(fs::path(www) / "Assets/ui/c.bundle", std::string_view("c2 damaged"));
    const std::string tableBefore = T::ReadText(installedTable());
    {
        // The block ends the first handler's life before the second run, which can then learn of a
        // only from the files on disk.
        ResPackageHandler handler(package);
        ASSERT_TRUE(Run([&](auto l) { handler.CheckUpdateList(l); }));
        ASSERT_EQ(handler.needUpdateFileCount(), 2);
        // The listener is told of a failed update as well; updateResult tells the two apart.
        ASSERT_TRUE(Run([&](auto l) { handler.StartUpdate(l); }));
        EXPECT_FALSE(handler.updateResult());
        EXPECT_TRUE(handler.needUpdate());
        EXPECT_EQ(handler.alreadyUpdateFileCount(), 1);
    }
    // One first try and three retries make four requests for c.
    EXPECT_EQ(Asked("/Assets/ui/c.bundle"), 1u + ResPackageHandler::MAX_RETRY_COUNT);
    EXPECT_TRUE(
        log.Has(LogKind::Error, "Update Res Gave Up:1 bundles of ui still failed after 3 retries"));
    EXPECT_TRUE(log.Has(LogKind::Error, "Update Res Rejected:ui/c.bundle"));
    EXPECT_FALSE(fs::exists(Res("Assets/ui/c.bundle")));  // rejected bytes are never written
    // The new table must not be installed while c is missing, or the next check would take c for
    // up to date.
    EXPECT_EQ(T::ReadText(installedTable()), tableBefore);
    // Only a is recorded, with its 8 bytes and build time 2; c left no line.
    EXPECT_EQ(T::ReadText(Res("Assets/ui/update_config.bin")),
              "ui/a.bundle:" + EncryptUtil::Md532("a2 newer") + ":8:2\n");

    // Next start: the same installed table; the record says a is done.
    T::WriteBytes(fs::path(www) / "Assets/ui/c.bundle", std::string_view("c2 new"));
    // Loads the unchanged installed table again, which still describes the old a. That a is not
    // listed below is due to the record.
    LoadInstalledTable();
    ResPackageHandler handler(package);
    ASSERT_TRUE(Run([&](auto l) { handler.CheckUpdateList(l); }));
    ASSERT_EQ(handler.needUpdateFileCount(), 1);
    EXPECT_EQ(handler.needUpdateFileList()->front().abName, "ui/c.bundle");
    ASSERT_TRUE(Run([&](auto l) { handler.StartUpdate(l); }));
    EXPECT_TRUE(handler.updateResult());
    // Still the one request of the first run: a was not downloaded again.
    EXPECT_EQ(Asked("/Assets/ui/a.bundle"), 1u);
    EXPECT_EQ(T::ReadText(Res("Assets/ui/c.bundle")), "c2 new");
    EXPECT_NE(T::ReadText(installedTable()), tableBefore);
}

// Nothing is served, so the request for the table fails. The listener must be told all the same,
// or whoever waits for the check would wait forever.
TEST_F(ResUpdateTest, MissingRemoteTableStillTellsTheCheck) {
    ResPackageHandler handler(package);
    ASSERT_TRUE(Run([&](auto l) { handler.CheckUpdateList(l); }));
    // No list, as opposed to the empty one of an identical table.
    EXPECT_FALSE(handler.needUpdateFileList());
    EXPECT_TRUE(log.Has(LogKind::Error, "Download remote abConfig File Failed."));
    EXPECT_FALSE(handler.isWorking());

    // Busy: a second operation is dropped with a warning.
    bool told = false;
    // This check stays busy until the world steps, so the download asked for next meets a working
    // handler.
    handler.CheckUpdateList(ResPackageHandler::Listener([](ResPackageHandler*) {}));
    handler.DownloadPackage(ResPackageHandler::Listener([&](ResPackageHandler*) { told = true; }));
    EXPECT_TRUE(log.Has(LogKind::Warning, "Package Handler is Working."));
    // Waits for the first operation to end, so that a late call of the dropped listener would be
    // seen too.
    ASSERT_TRUE(StepUntil([&] { return !handler.isWorking(); }));
    EXPECT_FALSE(told);
}

// Takes the other way to get a package: one zip from the zip address, kept under Download and then
// unpacked below Res. Downloading and unpacking are separate calls.
TEST_F(ResUpdateTest, PackageZipDownloadsAndUnpacksIntoRes) {
    fs::create_directories(www + "/zips");
    // The entries begin with "ui/", so they land in Assets/ui when unpacked into Res/Assets.
    Hostrun::Testing::WriteZip(www + "/zips/ui.zip",
                               {{"ui/a.bundle", "zipped a"}, {"ui/e.bundle", "zipped e"}});
    ResPackageHandler handler(package);
    ASSERT_TRUE(Run([&](auto l) { handler.DownloadPackage(l); }));
    EXPECT_TRUE(fs::exists(data + "/Download/Assets/ui.zip"));
    handler.UnZipPackage();
    // UnZipPackage is given no listener, so the end is seen from the zip manager having no workers
    // left.
    ASSERT_TRUE(StepUntil([&] { return ZipMgr::S()->workerCount() == 0; }));
    EXPECT_EQ(T::ReadText(Res("Assets/ui/a.bundle")), "zipped a");
    EXPECT_EQ(T::ReadText(Res("Assets/ui/e.bundle")), "zipped e");
}

// Compares by name: b is in both tables and stays although its build time went from 1 to 2, while
// a and c are gone from the new one.
TEST(ResPackageTest, DeleteListHoldsTheOldBundlesTheNewTableLacks) {
    T::RecordedLog log;
    AssetDataTable old, fresh, empty;
    for (const char* name : {"ui/a.bundle", "ui/b.bundle", "ui/c.bundle"})
        old.AddAssetBundleName(name, {}, "", 1, 1);
    fresh.AddAssetBundleName("ui/b.bundle", {}, "", 1, 2);
    const auto gone = ResPackageHandler::CalculateDeleteList(&old, &fresh);
    ASSERT_TRUE(gone);
    ASSERT_EQ(gone->size(), 2u);
    EXPECT_EQ((*gone)[0].abName, "ui/c.bundle");  // walked from the last
    EXPECT_EQ((*gone)[1].abName, "ui/a.bundle");
    // An empty new table gives no list rather than one naming all three old bundles, and a null
    // table gives none either.
    EXPECT_FALSE(ResPackageHandler::CalculateDeleteList(&old, &empty));
    EXPECT_FALSE(ResPackageHandler::CalculateDeleteList(nullptr, &fresh));
}

// Only builds strings; neither address is contacted. The nested package shows how slashes in its
// name are treated: underscores in the zip's name, folders in local paths.
TEST(ResPackageTest, NamesAndAddresses) {
    ResUpdateConfig::RES_WEB_URL = "http://files/";
    ResUpdateConfig::ZIP_WEB_URL = "http://zips/";
    ResPackage nested("i18res/cn/ui", "Assets/");
    EXPECT_EQ(nested.zipFileName(), "i18res_cn_ui.zip");
    EXPECT_EQ(nested.zipUrl(), "http://zips/i18res_cn_ui.zip");
    EXPECT_EQ(nested.relativeLocalParentFolder(), "Assets/i18res/cn/");
    EXPECT_EQ(nested.relativeLocalPackageFolder(), "Assets/i18res/cn/ui");
    // The bundle's own name follows "Assets/" directly, without the package's "i18res/cn". The
    // space and the question mark are escaped, the slashes kept.
    EXPECT_EQ(ResPackage::GetAssetUrl(nested.GetABLocalRelativePath("ui/a b?.bundle")),
              "http://files/Assets/ui/a%20b%3F.bundle");
    EXPECT_EQ(ResPackageHandler::AssetName2ResName("app_config.txt"),
              "HotUpdateRes:app_config.txt");
    // The addresses are static and this test has no fixture to restore them, so they are cleared
    // here for the tests that follow.
    ResUpdateConfig::RES_WEB_URL.clear();
    ResUpdateConfig::ZIP_WEB_URL.clear();
}

}  // namespace
