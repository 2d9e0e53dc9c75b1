/*
 * Packs small folder trees built in a temporary directory and reads the result back through
 * ZipArchive, so names, order and contents are checked in the written file itself. The cases cover
 * a plain pack, packing again over an old archive, merging two folders, and the inputs that must
 * be refused.
 */
#include "tools/pack/Packer.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/io/ZipArchive.h"

namespace fs = std::filesystem;
using Tambro::Tools::PackFolder;

namespace {

class PackerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X in place, so the string has to be writable and holds the
        // real path afterwards.
        std::string tmpl = (fs::temp_directory_path() / "packer-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }
    // Creates the parent folders too and overwrites an existing file, which the repacking test
    // relies on.
    void Put(const std::string& rel, const std::string& data) {
        fs::create_directories((dir / "assets" / rel).parent_path());
        std::ofstream(dir / "assets" / rel, std::ios::binary) << data;
    }
    std::string Text(const Hostrun::ZipArchive& zip, const std::string& name) {
        const auto* e = zip.Find(name, false);
        // A marker rather than an empty string, so that a missing entry is not mistaken for an
        // empty file.
        if (!e) return "<missing>";
        auto b = zip.Read(*e);
        return {b.begin(), b.end()};
    }

    fs::path dir;
};

TEST_F(PackerTest, StoresEveryFileUnderAssetsInSortedOrder) {
    Put("config/Hero.txt", "ID\thero");
    Put("README.txt", "readme");
    Put("Resources/ui/panel.json", "{}");
    Put("empty.bin", "");
    // An empty folder must leave no entry, as only regular files are packed.
    fs::create_directories(dir / "assets" / "nothing-here");
    // The "build" folder does not exist yet; the packer has to create it.
    std::string out = (dir / "build" / "package.zip").string();
    std::string error;
    ASSERT_TRUE(PackFolder((dir / "assets").string(), out, &error)) << error;

    Hostrun::ZipArchive zip(out);
    std::vector<std::string> names;
    for (const auto& e : zip.entries()) names.push_back(e.name);
    // Order is by byte value, so upper case comes before lower case: "README" before "Resources",
    // and both before "config".
    EXPECT_EQ(names, (std::vector<std::string>{"assets/README.txt", "assets/Resources/ui/panel.json",
                                                "assets/config/Hero.txt", "assets/empty.bin"}));
    EXPECT_EQ(Text(zip, "assets/config/Hero.txt"), "ID\thero");
    EXPECT_EQ(Text(zip, "assets/Resources/ui/panel.json"), "{}");
    EXPECT_EQ(Text(zip, "assets/empty.bin"), "");
}

TEST_F(PackerTest, RepackingReplacesTheOldArchive) {
    Put("a.txt", "old");
    Put("gone.txt", "x");
    std::string out = (dir / "package.zip").string();
    ASSERT_TRUE(PackFolder((dir / "assets").string(), out, nullptr));
    // Were entries added to the old archive instead of replacing it, "gone.txt" would still be
    // found below.
    fs::remove(dir / "assets" / "gone.txt");
    Put("a.txt", "new");
    ASSERT_TRUE(PackFolder((dir / "assets").string(), out, nullptr));

    Hostrun::ZipArchive zip(out);
    ASSERT_EQ(zip.entries().size(), 1u);
    EXPECT_EQ(Text(zip, "assets/a.txt"), "new");
}

TEST_F(PackerTest, MergesFoldersTheBuildAddsAndRefusesAPathFoundTwice) {
    Put("config/Hero.txt", "ID");
    fs::create_directories(dir / "extra" / "Resources" / "Fonts");
    std::ofstream(dir / "extra" / "Resources" / "Fonts" / "Face.ttf", std::ios::binary) << "font";
    std::string out = (dir / "package.zip").string();
    std::string error;
    ASSERT_TRUE(Tambro::Tools::PackFolders({(dir / "assets").string(), (dir / "extra").string()}, out, &error))
        << error;
    Hostrun::ZipArchive zip(out);
    EXPECT_EQ(Text(zip, "assets/Resources/Fonts/Face.ttf"), "font");
    EXPECT_EQ(Text(zip, "assets/config/Hero.txt"), "ID");

    // Both files would become "assets/clash.txt", and the message must name that path.
    std::ofstream(dir / "extra" / "clash.txt") << "a";
    Put("clash.txt", "b");
    EXPECT_FALSE(Tambro::Tools::PackFolders({(dir / "assets").string(), (dir / "extra").string()}, out, &error));
    EXPECT_NE(error.find("assets/clash.txt"), std::string::npos) << error;
}

TEST_F(PackerTest, RefusesAMissingOrEmptyFolder) {
    std::string out = (dir / "package.zip").string();
    std::string error;
    EXPECT_FALSE(PackFolder((dir / "missing").string(), out, &error));
    EXPECT_NE(error.find("not a folder"), std::string::npos) << error;
    // A folder holding only another folder counts as empty.
    fs::create_directories(dir / "assets" / "sub");
    EXPECT_FALSE(PackFolder((dir / "assets").string(), out, &error));
    EXPECT_NE(error.find("nothing to pack"), std::string::npos) << error;
    // Both refusals come before the archive is opened, so no file may appear.
    EXPECT_FALSE(fs::exists(out));
}

}  // namespace
