/*
 * Checks the string cuts of PathHelper on small tables, and its folder paths on one relative and
 * one absolute input.
 */
#include "framework/core/parse/PathHelper.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Ostra {
namespace {

TEST(PathHelper, Names) {
    const std::pair<const char*, const char*> noSuffix[] = {
        {"a/b.prefab", "a/b"}, {".hidden", ".hidden"}, {"plain", "plain"}, {"x.tar.gz", "x.tar"}, {"", ""}};
    for (auto [in, want] : noSuffix) EXPECT_EQ(PathHelper::FileNameWithoutSuffix(in), want) << in;

    // "/Shop.prefab" keeps its slash, because a '/' at index 0 does not count as the end of a
    // folder.
    const std::pair<const char*, const char*> names[] = {
        {"UI/Main/ShopPanel.prefab", "ShopPanel"},
        {"ShopPanel.prefab", "ShopPanel"},
        {"/Shop.prefab", "/Shop"},
        // A file without suffix in a folder with a dot: the cut is at that dot.
        {"UI/Main.v2/ShopPanel", "Main"},
    };
    for (auto [in, want] : names) EXPECT_EQ(PathHelper::FullAssetPath2Name(in), want) << in;
}

TEST(PathHelper, FolderPath) {
    // A relative path is resolved against the working directory, so the expected text is built
    // from it at run time.
    auto cwd = std::filesystem::current_path().generic_string();
    EXPECT_EQ(PathHelper::GetFolderPath("sub/file.txt"), cwd + "/sub/");
    EXPECT_EQ(PathHelper::GetFolderPath("/tmp/x/../y/file.txt"), "/tmp/y/");
}

}  // namespace
}  // namespace Ostra
