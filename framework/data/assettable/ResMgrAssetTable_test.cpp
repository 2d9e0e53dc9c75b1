// Loading the asset table at start: shipped and downloaded packages, the
// new-install pass, and the table answering the resource factory.
#include <gtest/gtest.h>

#include "framework/data/resources/AssetBundleRes.h"
#include "framework/data/assettable/AssetDataTable.h"
#include "framework/data/resources/AssetRes.h"
#include "framework/data/testing/AssetTableTestSupport.h"
#include "platform/assets/BuiltIns.h"
#include "framework/data/assettable/Nrbf.h"
#include "framework/data/resources/ResFactory.h"
#include "framework/data/resources/ResMgr.h"
#include "platform/scene/World.h"

using Hostrun::LogKind;
using Hostrun::StoredSettings;
using Ostra::ABUnit;
using Ostra::AssetData;
using Ostra::AssetDataTable;
using Ostra::ResMgr;
using Package = Ostra::AssetDataPackage::SerializeData;
namespace T = Ostra::Testing;
namespace fs = std::filesystem;

namespace {

// Gives the serialised form of a package, as it would stand in a table file.
std::string Bytes(const Package& data) { return T::PackageBytes(data); }

struct Bundle {
    std::string name, md5;
    int64_t buildTime;
};

// A package "ui" of the given bundles, each holding one asset named after it
// with "_asset" appended, and `extra` as one more asset of the first bundle.
Package Ui(int64_t buildTime, const std::vector<Bundle>& bundles, const std::string& extra = "") {
    // The last argument of each asset is the index of its bundle in `units`. Two bundles give four
    // assets with the indexes 0, 0, 1, 1, and `extra` takes index 0, so it needs at least one
    // bundle.
    std::vector<ABUnit> units;
    std::vector<AssetData> assets;
    for (size_t i = 0; i < bundles.size(); ++i) {
        units.emplace_back(bundles[i].name, std::vector<std::string>{}, bundles[i].md5, 1,
                           bundles[i].buildTime);
        assets.emplace_back(bundles[i].name, 0, static_cast<int32_t>(i));
        assets.emplace_back(bundles[i].name + "_asset", 1, static_cast<int32_t>(i));
    }
    if (!extra.empty()) assets.emplace_back(extra, 1, 0);
    return Package("ui", units, assets, buildTime);
}

// Gives each test its own data folder and a fresh table. A test first lays out shipped tables,
// downloads and stored settings with the helpers, then runs the registry and looks at the table,
// the files and the log.
class ResMgrAssetTableTest : public T::TempDataFolder {
  protected:
    void SetUp() override {
        T::TempDataFolder::SetUp();
        Hostrun::BuiltIns::SetFolder("");
        // The table is shared by the whole process, so packages loaded by an earlier test would
        // otherwise still be in it.
        AssetDataTable::ResetInstance();
    }
    void TearDown() override {
        // ReloadABTable hands the factory a pointer to the table. It is taken back here, before
        // the next SetUp resets the instance it points to.
        Ostra::ResFactory::SetAssetTable(nullptr);
        T::TempDataFolder::TearDown();
    }
    // The installed package with these table files under "assets/Assets/".
    void Ship(const std::vector<std::pair<std::string, Package>>& tables) {
        std::vector<Hostrun::Testing::ZipItem> items;
        // A folder "ui" becomes the entry "assets/Assets/ui/asset_bindle_config.bin".
        for (const auto& [folder, data] : tables)
            items.push_back({"assets/Assets/" + folder + "/asset_bindle_config.bin", Bytes(data)});
        WritePackage(items);
    }
    std::string Res(const std::string& relative) const { return data + "/Res/Assets/" + relative; }
    // The parameter `data` hides the fixture's folder of the same name. Res() is a method of its
    // own and still uses the folder.
    void Download(const std::string& folder, const Package& data,
                  const std::string& file = "asset_bindle_config.bin") {
        T::WriteBytes(Res(folder + "/" + file), Bytes(data));
    }
    void DownloadBundle(const std::string& name) {
        T::WriteBytes(Res(name), std::string_view("bundle"));
    }
    // Stores the same two settings that ProcessNewInstall records, as if an earlier start had seen
    // this package.
    void Installed(const std::string& key, int32_t buildTime) {
        StoredSettings::SetString(ResMgr::INNER_RES_PACKAGE, key);
        StoredSettings::SetInt(ResMgr::INNER_RES_BUILDTIME, buildTime);
    }
    AssetDataTable& table() { return AssetDataTable::S(); }

    Hostrun::World world;
    T::RecordedLog log;
};

// The extra assets "shipped" and "downloaded" mark which of the two otherwise equal packages ended
// up in the table. On a tie in build time the one loaded later, the download, wins.
TEST_F(ResMgrAssetTableTest, DownloadWithAnEqualBuildTimeReplacesTheShippedPackage) {
    Ship({{"ui", Ui(10, {{"ui/a", "1", 1}}, "shipped")}});
    Download("ui", Ui(10, {{"ui/a", "1", 1}}, "downloaded"));
    ResMgr::S()->InitResMgr();
    EXPECT_TRUE(log.Has(LogKind::Message, "Init[ResMgr]"));
    EXPECT_NE(table().GetAssetData("downloaded"), nullptr);
    EXPECT_EQ(table().GetAssetData("shipped"), nullptr);
    EXPECT_EQ(table().GetAssetDataPackage("ui")->folderPath(), Res("ui/asset_bindle_config.bin"));
}

TEST_F(ResMgrAssetTableTest, OlderDownloadIsIgnoredAndItsBundlesStayOutsideANewInstall) {
    Ship({{"ui", Ui(10, {{"ui/a", "new", 10}}, "shipped")}});
    Download("ui", Ui(9, {{"ui/a", "old", 9}}, "downloaded"));
    DownloadBundle("ui/a");
    // Key and build time match the shipped package, so the new-install pass is skipped. That is
    // why the bundle stays on disk although its hash differs from the shipped one.
    Installed("ui", 10);
    ResMgr::S()->ReloadABTable();
    EXPECT_TRUE(log.Has(LogKind::Message, "Check Is New Install:False"));
    EXPECT_NE(table().GetAssetData("shipped"), nullptr);
    EXPECT_EQ(table().GetAssetData("downloaded"), nullptr);
    EXPECT_TRUE(fs::exists(Res("ui/a")));
}

// A downloaded bundle goes only if its hash differs and the shipped one is later. "ui/stale" meets
// both (A1 to A2, 10 to 20); "ui/same" keeps hash B; "ui/newer" differs, but its shipped time 5 is
// below 10; "ui/extra" is in neither table.
TEST_F(ResMgrAssetTableTest, NewInstallDeletesStaleDownloadedBundlesInsideResOnly) {
    Ship({{"ui", Ui(20, {{"ui/stale", "A2", 20}, {"ui/same", "B", 20}, {"ui/newer", "C2", 5}})},
          {"evil", Package("evil", {ABUnit("../../victim", {}, "x", 1, 99)}, {}, 1)}});
    Download("ui", Ui(10, {{"ui/stale", "A1", 10}, {"ui/same", "B", 10}, {"ui/newer", "C1", 10}}));
    for (const char* name : {"ui/stale", "ui/same", "ui/newer", "ui/extra"}) DownloadBundle(name);
    // From the folder Res/Assets the name "../../victim" climbs two levels and lands exactly on
    // this file, so its survival shows that the name was not followed.
    T::WriteBytes(fs::path(data) / "victim", std::string_view("keep"));
    ResMgr::S()->ReloadABTable();
    EXPECT_TRUE(log.Has(LogKind::Message, "Check Is New Install:True"));
    EXPECT_FALSE(fs::exists(Res("ui/stale")));
    EXPECT_TRUE(fs::exists(Res("ui/same")));
    EXPECT_TRUE(fs::exists(Res("ui/newer")));
    EXPECT_TRUE(fs::exists(Res("ui/extra")));
    EXPECT_EQ(T::ReadText(fs::path(data) / "victim"), "keep");
    // The package with the climbing name is refused as a whole and logged, while "ui" from the
    // same install still loads, as the recorded key below shows.
    EXPECT_TRUE(log.Has(LogKind::Error,
                        "Failed Load AssetDataTable:" + package + "/!/assets/Assets/evil/"));
    // The shipped table is recorded; the downloaded table files stay.
    EXPECT_EQ(StoredSettings::GetString(ResMgr::INNER_RES_PACKAGE), "ui");
    EXPECT_EQ(StoredSettings::GetInt(ResMgr::INNER_RES_BUILDTIME), 20);
    EXPECT_TRUE(fs::exists(Res("ui/asset_bindle_config.bin")));
    StoredSettings::Reload();
    EXPECT_EQ(StoredSettings::GetString(ResMgr::INNER_RES_PACKAGE), "ui");  // saved
}

// Runs each case twice over: first the bare check, then the full reload, whose visible effect is
// whether the stale bundle is deleted.
TEST_F(ResMgrAssetTableTest, NewInstallCheckByTheLowBitsOfTheBuildTime) {
    struct Case {
        const char* name;
        const char* storedKey;
        int64_t shippedTime;
        int32_t storedTime;
        bool isNew;
    };
    // The difference is shipped minus stored, in 32 bits: 21 - 20 = 1 and 19 - 20 = -1 are
    // tolerated, 22 - 20 = 2 is not. In the wrapping case the low bits read as -1, and -1 - 0
    // stays within the range. In the last case the 7 in the high half drops out and 20 equals 20.
    const Case cases[] = {
        {"nothing stored", "", 20, 0, true},
        {"another package stored", "shop", 20, 20, true},
        {"same time", "ui", 20, 20, false},
        {"one more", "ui", 21, 20, false},
        {"one less", "ui", 19, 20, false},
        {"two more", "ui", 22, 20, true},
        {"wrapping low bits", "ui", (int64_t{7} << 32) | 0xFFFFFFFF, 0, false},
        {"only the low bits count", "ui", (int64_t{7} << 32) | 20, 20, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ship({{"ui", Ui(c.shippedTime, {{"ui/stale", "new", 20}})}});
        // The hash differs and the shipped bundle is later (20 against 10), so the bundle is
        // deleted whenever the pass runs.
        Download("ui", Ui(1, {{"ui/stale", "old", 10}}));
        DownloadBundle("ui/stale");
        // Each reload of a new install records its package, so the settings must be cleared or one
        // case would decide the next.
        StoredSettings::DeleteAll();
        if (*c.storedKey) Installed(c.storedKey, c.storedTime);
        // CheckIsNewInstall reads the shared table, so the shipped files are loaded by hand first,
        // as ReloadABTable does. It must also be asked before the reload, which records the new
        // build time and would turn the answer to false.
        table().Reset();
        std::vector<std::string> shipped;
        Ostra::FileMgr::S().GetFileInInner("asset_bindle_config.bin", &shipped);
        for (const std::string& path : shipped) table().LoadPackageFromFile(path);
        EXPECT_EQ(ResMgr::S()->CheckIsNewInstall(), c.isNew);
        ResMgr::S()->ReloadABTable();
        EXPECT_EQ(fs::exists(Res("ui/stale")), !c.isNew);
    }
}

// The configured name has to hold for shipped files, for downloaded files and for saving. "ui"
// uses "tables.bin" and is found in both places; "shop" keeps the default name in both places and
// is ignored.
TEST_F(ResMgrAssetTableTest, TheTableFileNameComesFromTheProjectConfiguration) {
    const fs::path builtIns = root / "builtins";
    T::WriteBytes(builtIns / "Config/ProjectConfig.config",
                  std::string_view(R"({"type": "ProjectPathConfig", "m_ExportABConfigFile": "tables.bin"})"));
    // The next SetUp sets this folder again, so the configuration does not reach other tests.
    Hostrun::BuiltIns::SetFolder(builtIns.string());
    Package shop("shop", {ABUnit("shop/a", {}, "s", 1, 1)}, {AssetData("shop/a", 0, 0)}, 1);
    std::vector<Hostrun::Testing::ZipItem> items = {
        {"assets/Assets/ui/tables.bin", Bytes(Ui(10, {{"ui/a", "1", 1}}, "shipped"))},
        {"assets/Assets/shop/asset_bindle_config.bin", Bytes(shop)}};
    WritePackage(items);
    Download("ui", Ui(10, {{"ui/a", "1", 1}}, "downloaded"), "tables.bin");
    Download("shop", shop);
    ResMgr::S()->ReloadABTable();
    EXPECT_NE(table().GetAssetData("downloaded"), nullptr);
    EXPECT_EQ(table().GetAssetDataPackage("shop"), nullptr) << "files of the default name are not tables here";
    EXPECT_EQ(AssetDataTable::TableFileName(), "tables.bin");

    // Saving uses the configured name too: the bundle "map/a" is written to the table in the
    // sub-folder "map" of the output folder.
    AssetDataTable built;
    built.AddAssetBundleName("map/a", {}, "m", 1, 1);
    built.Save(root.string() + "/out/");
    EXPECT_TRUE(fs::exists(root / "out/map/tables.bin"));
}

// The second argument of an asset is its kind, and the kind picks the class GetRes makes: 0 a
// bundle, 1 an asset, 2 a scene. The third is the bundle's index, so "MainPanel" with 0 belongs to
// "ui/main".
TEST_F(ResMgrAssetTableTest, TheTableDecidesKindsBeforeAnyPrefix) {
    Package data(
        "ui", {ABUnit("ui/main", {"ui/common"}, "m", 1, 1), ABUnit("ui/common", {}, "c", 1, 1)},
        {AssetData("ui/main", 0, 0), AssetData("ui/common", 0, 1), AssetData("MainPanel", 1, 0),
         AssetData("Battle", 2, 0), AssetData("Resources/UI/Shop", 1, 0)},
        1);
    Ship({{"ui", data}});
    ResMgr::S()->ReloadABTable();
    ResMgr& mgr = *ResMgr::S();
    auto* bundle = dynamic_cast<Ostra::AssetBundleRes*>(mgr.GetRes("ui/main", true));
    ASSERT_NE(bundle, nullptr);
    ASSERT_NE(bundle->GetDependResList(), nullptr);
    EXPECT_EQ(*bundle->GetDependResList(), std::vector<std::string>{"ui/common"});
    // Asked for in lower case although the table says "MainPanel": the lookup does not depend on
    // case.
    auto* asset = dynamic_cast<Ostra::AssetRes*>(mgr.GetRes("mainpanel", true));
    ASSERT_NE(asset, nullptr);
    ASSERT_NE(asset->assetBundleName(), nullptr);
    EXPECT_EQ(*asset->assetBundleName(), "ui/main");
    EXPECT_NE(dynamic_cast<Ostra::SceneRes*>(mgr.GetRes("Battle", true)), nullptr);
    // The name begins like a path into the Resources folder, but the table lists it with kind 1,
    // and that decides.
    EXPECT_NE(dynamic_cast<Ostra::AssetRes*>(mgr.GetRes("Resources/UI/Shop", true)), nullptr);
}

}  // namespace
