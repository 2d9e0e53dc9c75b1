/*
 * Checks the asset table against real table files in a temporary folder, and its key splitting,
 * package building and late list in memory. Most file tests follow one path: write a package, load
 * it, call SwitchLanguage to fill the active list, then look names up. Log messages are checked
 * beside the results, since they tell apart failures that return the same value. Tests that build
 * tables by calls skip SwitchLanguage where they only use lookups over all packages.
 */
#include "framework/data/assettable/AssetDataTable.h"

#include <gtest/gtest.h>

#include "framework/data/testing/AssetTableTestSupport.h"
#include "framework/data/assettable/Nrbf.h"

// GCC 12 takes the texts built here ("x" + std::string, inserts into a text)
// for overlapping copies: a false -Wrestrict of its own string code at -O2.
#pragma GCC diagnostic ignored "-Wrestrict"

using Hostrun::LogKind;
using Ostra::ABUnit;
using Ostra::ABUnitHelper;
using Ostra::AssetData;
using Ostra::AssetDataPackage;
using Ostra::AssetDataTable;
using Package = Ostra::AssetDataPackage::SerializeData;
namespace T = Ostra::Testing;
namespace fs = std::filesystem;

namespace {

std::string Bytes(const Package& data) { return T::PackageBytes(data); }

// A package of one bundle "<key>/b" holding the asset "<asset>".
Package Small(const std::string& key, int64_t buildTime, const std::string& asset = "thing") {
    // The md5 is made from the build time, so copies with different times also differ in content:
    // time 10 gives "m10". The bundle is listed as an asset of type 0 under its own name, and the
    // asset of type 1 points at bundle index 0, the only one.
    std::string bundle = key + "/b";
    return Package(key, {ABUnit(bundle, {}, "m" + std::to_string(buildTime), 1, buildTime)},
                   {AssetData(bundle, 0, 0), AssetData(asset, 1, 0)}, buildTime);
}

// Each test gets its own table object instead of the singleton, so no packages carry over from one
// test to the next. The log recorder lives as long as the fixture and gathers messages from the
// whole test unless it is cleared.
class AssetDataTableTest : public T::TempDataFolder {
  protected:
    // Writes a table file under the persistent folder and answers its path.
    std::string File(const std::string& relative, const Package& contents) {
        T::WriteBytes(fs::path(data) / relative, Bytes(contents));
        // The answered text is also what the table keeps as the package's folder path and puts in
        // its error messages, so tests can compare it directly.
        return (fs::path(this->data) / relative).string();
    }
    // Keys of the packages in load order.
    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        for (const auto& p : table.allAssetDataPackages()) keys.push_back(p->key());
        return keys;
    }

    AssetDataTable table;
    T::RecordedLog log;
};

TEST_F(AssetDataTableTest, GoldenPackageInsideTheInstalledPackageAnswersLookups) {
    WritePackage({{"assets/Assets/ui/asset_bindle_config.bin",
                   T::ReadText(T::GoldenFolder() / "package_ui.bin")}});
    // What stands before "/!/" is the installed package itself, and what follows is the entry
    // written into it above.
    std::string path = package + "/!/assets/Assets/ui/asset_bindle_config.bin";
    ASSERT_TRUE(table.LoadPackageFromFile(path));
    // Loading alone leaves the active list empty, so without this call the asset lookups below
    // would find nothing.
    table.SwitchLanguage("cn");
    EXPECT_TRUE(log.Has(LogKind::Message, "AssetDataTable Switch 2 Language:cn"));

    // Asked for with capitals but stored in lower case, which shows that the lookup ignores case.
    const AssetData* panel = table.GetAssetData("MainPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->assetName(), "mainpanel");
    EXPECT_EQ(panel->assetType(), 1);
    EXPECT_EQ(table.GetAssetBundleName(panel->assetName(), panel->assetBundleIndex()),
              "ui/mainpanel");
    // The bundle name is joined straight onto the table file's path, with no separator between
    // them.
    EXPECT_EQ(table.GetAssetBundlePath("battle"), path + "ui/shop");
    EXPECT_EQ(table.GetAllDependenciesByUrl("ui/shop"),
              (std::vector<std::string>{"ui/common", "ui/mainpanel"}));
    EXPECT_TRUE(table.GetAllDependenciesByUrl("ui/common").empty());
    ASSERT_NE(table.GetABUnit("ui/common"), nullptr);
    EXPECT_EQ(table.GetABUnit("ui/common")->fileSize, 2048);
    EXPECT_EQ(table.GetAllABUnit().size(), 3u);

    // Unknown names: null results, with warnings for the bundle lookups.
    EXPECT_EQ(table.GetAssetData("nothing"), nullptr);
    EXPECT_EQ(table.GetAssetBundleName("nothing", 0), "");
    // The asset is known here, but the package has three bundles, so index 3 is one past the last.
    EXPECT_EQ(table.GetAssetBundleName("mainpanel", 3), "");
    EXPECT_EQ(table.GetAssetBundlePath("nothing"), "");
    EXPECT_TRUE(log.Has(LogKind::Warning, "Failed GetAssetBundleName : nothing - Index:0"));
    EXPECT_TRUE(log.Has(LogKind::Warning, "Failed GetAssetBundlePath : nothing"));
}

// The name in the found record is passed back in to get the bundle, so the second lookup has to
// work with whatever letter case the record holds.
TEST_F(AssetDataTableTest, StoredNameWithCapitalsFindsItsBundleToo) {
    Package data("k", {ABUnit("k/b", {}, "m", 1, 1)},
                 {AssetData("k/b", 0, 0), AssetData("Hero", 1, 0)}, 1);
    ASSERT_TRUE(table.LoadPackageFromFile(File("t.bin", data)));
    table.SwitchLanguage("cn");
    const AssetData* hero = table.GetAssetData("hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(table.GetAssetBundleName(hero->assetName(), hero->assetBundleIndex()), "k/b");
}

// Covers the three outcomes of the build time comparison: a tie, an older and a newer second file.
// The return value, the surviving copy's path and the load order must all agree on the winner.
TEST_F(AssetDataTableTest, CopiesOfOnePackageByBuildTime) {
    struct Case {
        const char* name;
        int64_t first, second;
        const char* winner;  // the file whose copy stays
    };
    const Case cases[] = {
        {"equal build times: the later file wins", 10, 10, "second"},
        {"an older later file is ignored", 10, 9, "first"},
        {"a newer later file wins", 10, 11, "second"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one table, and a "ui" package left from the case before would take part
        // in the comparison.
        table.Reset();
        std::string first = File("first.bin", Small("ui", c.first));
        std::string second = File("second.bin", Small("ui", c.second));
        // Loaded between the two "ui" copies so that a replacement shows in the order: "ui",
        // "other" turns into "other", "ui", while a refused file leaves it alone.
        File("other.bin", Small("other", 1));
        ASSERT_TRUE(table.LoadPackageFromFile(first));
        ASSERT_TRUE(table.LoadPackageFromFile((fs::path(data) / "other.bin").string()));
        EXPECT_EQ(table.LoadPackageFromFile(second), std::string(c.winner) == "second");
        table.SwitchLanguage("cn");
        ASSERT_EQ(table.allAssetDataPackages().size(), 2u);
        std::string expected = std::string(c.winner) == "first" ? first : second;
        EXPECT_EQ(table.GetAssetDataPackage("ui")->folderPath(), expected);
        // The winner of a replacement moves to the end of the load order.
        EXPECT_EQ(Keys(), std::string(c.winner) == "second"
                              ? (std::vector<std::string>{"other", "ui"})
                              : (std::vector<std::string>{"ui", "other"}));
    }
}

// Two packages with different keys hold an asset of the same name. Neither replaces the other, so
// the answer depends only on the order of the walk.
TEST_F(AssetDataTableTest, TheEarliestLoadedActivePackageAnswers) {
    ASSERT_TRUE(table.LoadPackageFromFile(File("a.bin", Small("a", 1, "shared"))));
    ASSERT_TRUE(table.LoadPackageFromFile(File("b.bin", Small("b", 1, "shared"))));
    table.SwitchLanguage("cn");
    const AssetData* shared = table.GetAssetData("shared");
    ASSERT_NE(shared, nullptr);
    // The asset is in both files; the path of the first file followed by its bundle "a/b" proves
    // which package answered.
    EXPECT_EQ(table.GetAssetBundlePath("shared"), (fs::path(data) / "a.bin").string() + "a/b");
    // Over all packages the last loaded answers first.
    EXPECT_EQ(table.GetAllABUnit().front().abName, "b/b");
}

// Both language packages hold "font", so the path tells which of them is active. The "ui" key
// lacks "i18res" and stays active for any language.
TEST_F(AssetDataTableTest, LanguagePackagesAreActiveOnlyForTheirLanguage) {
    ASSERT_TRUE(table.LoadPackageFromFile(File("cn.bin", Small("i18res/[cn]", 1, "font"))));
    ASSERT_TRUE(table.LoadPackageFromFile(File("en.bin", Small("i18res/[en]", 1, "font"))));
    ASSERT_TRUE(table.LoadPackageFromFile(File("ui.bin", Small("ui", 1, "panel"))));
    table.SwitchLanguage("cn");
    EXPECT_EQ(table.GetAssetBundlePath("font"),
              (fs::path(data) / "cn.bin").string() + "i18res/[cn]/b");
    EXPECT_NE(table.GetAssetData("panel"), nullptr);
    // This package is loaded but left out of the active list, so its own bundle name is unknown to
    // the asset lookup.
    EXPECT_EQ(table.GetAssetData("i18res/[en]/b"), nullptr);
    // Switching needs no second load, because the active list is rebuilt from the packages already
    // held.
    table.SwitchLanguage("en");
    EXPECT_EQ(table.GetAssetBundlePath("font"),
              (fs::path(data) / "en.bin").string() + "i18res/[en]/b");
    // GetABUnit asks every package, active or not.
    EXPECT_NE(table.GetABUnit("i18res/[cn]/b"), nullptr);
}

TEST_F(AssetDataTableTest, UnreadableAndForeignFilesLeaveTheTableAsItWas) {
    // Gives the table something to lose: after each refused file the keys must still be just
    // "good".
    ASSERT_TRUE(table.LoadPackageFromFile(File("good.bin", Small("good", 1))));
    struct Case {
        const char* name;
        std::string path;
        const char* message;
    };
    std::string truncated = Bytes(Small("bad", 1));
    // Half of a valid stream starts out well formed and then breaks off, so the reader has to
    // notice the missing end.
    truncated.resize(truncated.size() / 2);
    T::WriteBytes(fs::path(data) / "truncated.bin", truncated);
    // This file can be read, but its root is a single bundle. It fails at the type check after
    // reading, hence "Failed Load" and not "Failed Deserialize".
    T::WriteBytes(fs::path(data) / "abunit.bin",
                  T::ReadText(T::GoldenFolder() / "root_abunit.bin"));
    T::WriteBytes(fs::path(data) / "foreign.bin",
                  T::ReadText(T::GoldenFolder() / "root_foreign.bin"));
    Package escaping("bad", {ABUnit("../../outside", {}, "m", 1, 1)},
                     {AssetData("../../outside", 0, 0)}, 1);
    // The bundle's own name is acceptable here, so only the check of the dependencies can refuse
    // this table.
    Package escapingDepend("bad", {ABUnit("ui/a", {"/etc/passwd"}, "m", 1, 1)}, {}, 1);
    const Case cases[] = {
        {"missing file", (fs::path(data) / "missing.bin").string(),
         "Failed Deserialize AssetDataTable:"},
        {"truncated", (fs::path(data) / "truncated.bin").string(),
         "Failed Deserialize AssetDataTable:"},
        {"foreign class", (fs::path(data) / "foreign.bin").string(),
         "Failed Deserialize AssetDataTable:"},
        {"a bundle, not a package", (fs::path(data) / "abunit.bin").string(),
         "Failed Load AssetDataTable:"},
        {"bundle name leaving its folder", File("escape.bin", escaping),
         "Failed Load AssetDataTable:"},
        {"dependency leaving its folder", File("escape2.bin", escapingDepend),
         "Failed Load AssetDataTable:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case so that the message found below belongs to this load.
        log.Clear();
        EXPECT_FALSE(table.LoadPackageFromFile(c.path));
        EXPECT_TRUE(log.Has(LogKind::Error, std::string(c.message) + c.path));
        EXPECT_EQ(Keys(), std::vector<std::string>{"good"});
    }
    EXPECT_FALSE(table.LoadPackageFromFile(""));
}

// Builds two packages by calls, saves them, loads them into a second table and compares the stored
// data of each pair.
TEST_F(AssetDataTableTest, SavedTableReadsBackEqual) {
    AssetDataPackage* ui = nullptr;
    EXPECT_EQ(table.AddAssetBundleName("ui/common", {}, "c", 10, 100, &ui), 0);
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(table.AddAssetBundleName("ui/main", {"ui/common"}, "m", 20, 200), 1);
    // Index 0 again, because this name belongs to a new package, "i18res/[cn]", and indexes count
    // within their package.
    EXPECT_EQ(table.AddAssetBundleName("i18res/cn/font", {}, "f", 30, 300), 0);
    EXPECT_TRUE(table.AddAssetData("ui", AssetData("Panel", 1, 1)));
    EXPECT_TRUE(table.AddAssetData("i18res/[cn]", AssetData("font", 1, 0)));
    EXPECT_FALSE(table.AddAssetData("nope", AssetData("x", 1, 0)));
    EXPECT_TRUE(log.Has(LogKind::Error, "Not Find Group:nope"));
    EXPECT_TRUE(log.Has(LogKind::Message, "#Create Config Group:i18res/[cn]"));

    std::string out = data + "/out/";
    table.Save(out);
    EXPECT_TRUE(log.Has(LogKind::Message,
                        "Success Save AssetDataTable:" + out + "ui/asset_bindle_config.bin"));
    AssetDataTable back;
    ASSERT_TRUE(back.LoadPackageFromFile(out + "ui/asset_bindle_config.bin"));
    // The folder comes from the export path "i18res/cn", while the package is still found by its
    // key "i18res/[cn]".
    ASSERT_TRUE(back.LoadPackageFromFile(out + "i18res/cn/asset_bindle_config.bin"));
    for (const auto& original : table.allAssetDataPackages()) {
        SCOPED_TRACE(original->key());
        AssetDataPackage* copy = back.GetAssetDataPackage(original->key());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetSerializeData(), original->GetSerializeData());
    }
    // The asset map keeps the order of addition.
    EXPECT_EQ(back.GetAssetDataPackage("ui")->GetAllAssetNames(),
              (std::vector<std::string>{"ui/common", "ui/main", "panel"}));
}

TEST_F(AssetDataTableTest, PackageFileReloadsInPlace) {
    std::string path = File("t.bin", Small("k", 5, "old"));
    // Starts with other contents and build time 1, so the checks show that loading replaces them:
    // "k/x" is gone and the time is 5.
    AssetDataPackage package("k", "k", 1);
    package.AddAssetBundleName("k/x", {}, "", 0, 0);
    ASSERT_TRUE(package.LoadFromFile(path));
    EXPECT_EQ(package.buildTime(), 5);
    EXPECT_EQ(package.GetAllAssetNames(), (std::vector<std::string>{"k/b", "old"}));
    // A failed load must leave the package as the last good one made it, with its two assets.
    EXPECT_FALSE(package.LoadFromFile(path + ".missing"));
    EXPECT_EQ(package.assetCount(), 2u);
}

TEST(AssetDataTableKeys, PackageKeyAndExportPathFromABundleName) {
    struct Case {
        const char* name;
        const char* key;
        const char* exportPath;
    };
    // "single" has no slash and is its own key. "i18res/en" has none after the language, so the
    // language runs to the end of the name. In "i18res//x" the part after the folder word is
    // empty, and the first segment stays the key.
    const Case cases[] = {
        {"single", "single", "single"},
        {"ui/main/panel", "ui", "ui"},
        {"i18res/cn/ui/font", "i18res/[cn]", "i18res/cn"},
        {"i18res/en", "i18res/[en]", "i18res/en"},
        {"game/subres/level1/map", "game/subres/[level1]", "game/subres/level1"},
        {"ui/i18res", "ui", "ui"},  // nothing after the folder word: the plain split
        {"i18res//x", "i18res", "i18res"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string key, exportPath;
        AssetDataTable::GetPackageKeyFromABName(c.name, key, exportPath);
        EXPECT_EQ(key, c.key);
        EXPECT_EQ(exportPath, c.exportPath);
    }
}

TEST(AssetDataPackageBuild, BundlesAndAssetsAreAddedOnce) {
    T::RecordedLog log;
    AssetDataPackage package("ui", "ui", 1);
    EXPECT_EQ(package.AddAssetBundleName("", {}, "", 0, 0), -1);
    EXPECT_EQ(package.AddAssetBundleName("ui/a", {}, "", 0, 0), 0);
    EXPECT_EQ(package.AddAssetBundleName("ui/anim", {}, "", 0, 0), 1);
    // The index of the known bundle comes back and no third bundle is made, as the count below
    // shows.
    EXPECT_EQ(package.AddAssetBundleName("UI/A", {}, "", 0, 0), 0);  // known in any case
    EXPECT_EQ(package.GetAllABUnit().size(), 2u);
    EXPECT_EQ(package.GetAssetBundleIndex("ui/anim"), 1);
    // Finding an index takes the exact name, unlike adding: the same letters in capitals give -1
    // and a warning.
    EXPECT_EQ(package.GetAssetBundleIndex("UI/ANIM"), -1);
    EXPECT_TRUE(log.Has(LogKind::Warning, "Failed Find AssetBundleIndex By Name:UI/ANIM"));

    struct Case {
        AssetData data;
        bool added;
        LogKind kind;
        const char* message;
    };
    // The rows run in order on one package, and each refused row depends on the one that added the
    // name before it. Refusals are logged as errors or as warnings, so the kind is checked too.
    // The name with a trailing space logs an error and is still added.
    const Case cases[] = {
        {AssetData("Hero", 1, 0), true, LogKind::Message, nullptr},
        {AssetData("hero", 1, 0), false, LogKind::Error,
         "Already Add AssetData :hero \n OldAB:ui/a      NewAB:ui/a"},
        {AssetData("Atlas", 1, 0), true, LogKind::Message, nullptr},
        {AssetData("atlas", 1, 1), false, LogKind::Error, "Already Add AssetData :atlas"},
        {AssetData("walk", 1, 1), true, LogKind::Message, nullptr},
        {AssetData("walk", 1, 0), false, LogKind::Warning,
         "Already Add AssetData :walk \n OldAB:ui/anim"},
        {AssetData("x_spritesdata", 1, 0), true, LogKind::Message, nullptr},
        {AssetData("x_spritesdata", 1, 0), false, LogKind::Warning,
         "Already Add AssetData :x_spritesdata"},
        {AssetData("trailing ", 1, 0), true, LogKind::Error, "Asset Name Is InValid:trailing "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data.assetName());
        log.Clear();
        EXPECT_EQ(package.AddAssetData(c.data), c.added);
        // A null message marks the rows where only the result is checked.
        if (c.message) {
            EXPECT_TRUE(log.Has(c.kind, c.message));
        }
    }
    // The record still has the spelling of the first addition, so the refused "hero" did not
    // overwrite it.
    EXPECT_EQ(package.GetAssetData("HERO")->assetName(), "Hero");
}

TEST(ABUnitText, NameDigestTimeSizeAndDependencies) {
    // The text puts the build time before the size, though the constructor takes the size first:
    // 12 and 34 come out as <34> and then <12B>. Each dependency adds its own " #:" part.
    EXPECT_EQ(ABUnit("ui/a", {"ui/b", "ui/c"}, "ff", 12, 34).ToString(),
              "ABName:ui/a<ff>-<34>-<12B> #:ui/b #:ui/c");
    EXPECT_EQ(ABUnit("x", {}, "", 0, 0).ToString(), "ABName:x<>-<0>-<0B>");
}

TEST(ABUnitHelperLateList, NewerBundlesOfTheNewTable) {
    AssetDataTable oldTable, newTable;
    // Each name stands for one outcome: equal copies, a newer change, a change with an earlier
    // time (20 against 30), a later time with the same md5, and a bundle that only the new table
    // has. Only "ui/changed" meets both conditions, and "ui/added" joins it when new bundles are
    // asked for.
    oldTable.AddAssetBundleName("ui/same", {}, "s", 1, 10);
    oldTable.AddAssetBundleName("ui/changed", {}, "old", 1, 10);
    oldTable.AddAssetBundleName("ui/older", {}, "old", 1, 30);
    oldTable.AddAssetBundleName("ui/sameMd5", {}, "x", 1, 10);
    newTable.AddAssetBundleName("ui/same", {}, "s", 1, 10);
    newTable.AddAssetBundleName("ui/changed", {}, "new", 1, 20);
    newTable.AddAssetBundleName("ui/older", {}, "new", 1, 20);
    newTable.AddAssetBundleName("ui/sameMd5", {}, "x", 1, 20);
    newTable.AddAssetBundleName("ui/added", {}, "a", 1, 5);
    auto names = [](const std::vector<ABUnit>& units) {
        std::vector<std::string> out;
        for (const ABUnit& u : units) out.push_back(u.abName);
        return out;
    };
    EXPECT_EQ(names(ABUnitHelper::CalculateLateList(&oldTable, &newTable, false)),
              std::vector<std::string>{"ui/changed"});
    // Walked from the last unit to the first.
    EXPECT_EQ(names(ABUnitHelper::CalculateLateList(&oldTable, &newTable, true)),
              (std::vector<std::string>{"ui/added", "ui/changed"}));
    // Without an old table the result is empty even with addNew, so a caller doesn't get every
    // bundle of the new table as new.
    EXPECT_TRUE(ABUnitHelper::CalculateLateList(nullptr, &newTable, true).empty());
}

}  // namespace
