/*
 * Runs the scene manager against a live world, with bundles written as zip archives and an asset
 * table filled by hand. The tests judge a load by the root objects found in the world, the current
 * loader, the numbers of active loaders and bundles, and the exact error lines. Loads over frames
 * advance only while a test steps the world, so a bounded loop drives them until the callback
 * answers.
 */
#include "framework/data/scenes/SceneMgr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "platform/assets/BuiltIns.h"
#include "framework/data/assettable/AssetDataTable.h"
#include "framework/core/files/FilePath.h"
#include "framework/data/resources/AssetBundleRes.h"
#include "framework/data/resources/ResLoader.h"
#include "framework/data/testing/ResTestSupport.h"
#include "platform/testing/ZipWriteForTests.h"

using namespace Ostra;
using Hostrun::LogKind;
using Hostrun::Testing::LogCapture;
using Names = std::vector<std::string>;

namespace {

class SceneMgrTest : public Ostra::Testing::ResFixture {
  protected:
    void SetUp() override {
        ResFixture::SetUp();
        builtIns.Write("Config/ProjectConfig.config", R"({"type": "ProjectPathConfig"})");
        builtIns.Write("Scenes/Home.scene", R"({"roots": [{"name": "Menu"}]})");
        // The registered path leaves off the .scene ending of the file written above.
        Hostrun::BuiltIns::RegisterScene("Home", "Scenes/Home");
        AssetDataTable& t = AssetDataTable::S();
        t.Reset();
        // Two bundles of one scene each; "Ghost" names a bundle without it.
        AddBundleScene("shop.bundle", "Shop", "Counter");
        AddBundleScene("arena.bundle", "Arena", "Pit");
        // Index 0 is shop.bundle, the first one added, and its archive holds only Shop. The table
        // lookup therefore succeeds and the failure comes later, from the engine.
        t.AddAssetData("shop.bundle", AssetData("Ghost", eResType::kABScene, 0));
        t.SwitchLanguage("cn");
        ResFactory::SetAssetTable(&t);
        scenes = SceneMgr::S();
    }
    void TearDown() override {
        ResFixture::TearDown();
        // The table is shared by the whole process; emptying it keeps these scenes out of later
        // tests.
        AssetDataTable::S().Reset();
    }
    // Writes an archive with one scene and adds the table entries that lead to it. The scene has a
    // single root object, named by `root`, which the tests look up to see that this scene was
    // built.
    static void AddBundleScene(const std::string& bundle, const std::string& scene,
                               const std::string& root) {
        const std::string folder = FilePath::persistentDataPath4Res() + "Assets";
        std::filesystem::create_directories(folder);
        Hostrun::Testing::WriteZip(
            folder + "/" + bundle,
            {{"scenes/" + scene + ".scene", R"({"roots": [{"name": ")" + root + R"("}]})"}});
        // The returned index ties the scene's entry to its bundle; GetSceneAssetBundleName follows
        // it back to the name.
        int32_t index = AssetDataTable::S().AddAssetBundleName(bundle, {}, "", 1, 1);
        AssetDataTable::S().AddAssetData(bundle, AssetData(scene, eResType::kABScene, index));
    }
    // Steps until the callback has answered; its answer.
    std::optional<bool> LoadedOverFrames(const std::function<void(SceneLoadCallback)>& start) {
        std::optional<bool> answer;
        start(SceneLoadCallback([&](const std::string&, bool ok) { answer = ok; }));
        // Takes no step when the callback has already answered, and at most ten otherwise. An
        // empty result means no answer came, which equals neither true nor false, so the caller's
        // comparison fails.
        for (int i = 0; i < 10 && !answer; ++i) Step();
        return answer;
    }

    SceneMgr* scenes = nullptr;
};

TEST_F(SceneMgrTest, BundleSceneMissingFromTheTableFailsAtOnceAndKeepsTheCurrentLoader) {
    ASSERT_TRUE(scenes->LoadABSceneFromSync("Shop"));
    ResLoader* current = scenes->currentLoader();
    // Counted with Shop's loader in place; the same count afterwards shows that the loader
    // allocated for the failed load was recycled.
    const int32_t loaders = ResLoader::activeResLoaderCount();
    LogCapture errors(LogKind::Error);
    std::optional<bool> answer;
    scenes->LoadABSceneAsync("Nowhere", SceneLoadCallback([&](const std::string& name, bool ok) {
                                 EXPECT_EQ(name, "Nowhere");
                                 answer = ok;
                             }));
    // No step was taken since the call, so the answer came from inside it.
    EXPECT_EQ(answer, false);
    EXPECT_EQ(errors.lines, Names{"Not Find AssetData For Asset:Nowhere"});
    EXPECT_EQ(scenes->currentLoader(), current);
    EXPECT_EQ(ResLoader::activeResLoaderCount(), loaders);
}

TEST_F(SceneMgrTest, SecondBundleSceneRecyclesTheFirstLoader) {
    // Loaders may be active before the test starts, so the later counts are relative to this one.
    const int32_t others = ResLoader::activeResLoaderCount();
    EXPECT_EQ(LoadedOverFrames([&](SceneLoadCallback cb) { scenes->LoadABSceneAsync("Shop", cb); }),
              true);
    EXPECT_NE(world.Find("Counter"), nullptr);
    ResLoader* first = scenes->currentLoader();
    ASSERT_NE(first, nullptr);
    Step();
    // The scene is built; its bundle is released, the loader kept.
    EXPECT_EQ(AssetBundleRes::s_ActiveCount, 0);
    EXPECT_EQ(ResLoader::activeResLoaderCount(), others + 1);

    std::optional<bool> answer;
    scenes->LoadABSceneAsync("Arena",
                             SceneLoadCallback([&](const std::string&, bool ok) { answer = ok; }));
    EXPECT_EQ(ResLoader::activeResLoaderCount(), others + 1);  // the first went back at once
    // The new loader is allocated before the old one is recycled, so the two are different objects
    // even though loaders are reused.
    EXPECT_NE(scenes->currentLoader(), first);
    for (int i = 0; i < 10 && !answer; ++i) Step();
    EXPECT_EQ(answer, true);
    EXPECT_NE(world.Find("Pit"), nullptr);
    // The default mode is Single, so building Arena removed what Shop had put in the world.
    EXPECT_EQ(world.Find("Counter"), nullptr);
}

TEST_F(SceneMgrTest, SynchronousLoadsAndWhatTheEngineRefuses) {
    ASSERT_TRUE(scenes->LoadABSceneFromSync("Shop"));
    EXPECT_NE(world.Find("Counter"), nullptr);
    EXPECT_NE(scenes->currentLoader(), nullptr);
    ASSERT_TRUE(scenes->LoadBuildInSceneSync("Home"));
    EXPECT_NE(world.Find("Menu"), nullptr);
    EXPECT_EQ(scenes->currentLoader(), nullptr);  // a built-in scene installs none

    struct Case {
        const char* name;
        std::function<bool()> load;
        // In logged order: the manager's line first, then the engine's reason. A name missing from
        // the table gives one line, since the engine is never asked.
        Names errors;
    };
    const Case cases[] = {
        {"built-in not registered",
         [&] { return scenes->LoadBuildInSceneSync("Nowhere"); },
         {"SceneManager LoadBuildInSceneSysn Failed! SceneName:Nowhere",
          "no scene named \"Nowhere\" is registered"}},
        {"bundle without the scene",
         [&] { return scenes->LoadABSceneFromSync("Ghost"); },
         {"SceneManager LoadABSceneFromSync Failed! SceneName:Ghost",
          "no scene named \"Ghost\" is registered"}},
        {"not in the table",
         [&] { return scenes->LoadABSceneFromSync("Nowhere"); },
         {"Not Find AssetData For Asset:Nowhere"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture errors(LogKind::Error);
        EXPECT_FALSE(c.load());
        EXPECT_EQ(errors.lines, c.errors);
        // Menu comes from the Home scene loaded above, and it has to survive each of the refused
        // loads.
        EXPECT_NE(world.Find("Menu"), nullptr);  // nothing was replaced
    }
    // The bundle count is read a frame after the release, as in the test above.
    Step();
    EXPECT_EQ(AssetBundleRes::s_ActiveCount, 0);  // the failed load let its bundle go
}

TEST_F(SceneMgrTest, BuiltInSceneOverFramesAndOneTheEngineRefuses) {
    EXPECT_EQ(
        LoadedOverFrames([&](SceneLoadCallback cb) { scenes->LoadBuildInSceneAsync("Home", cb); }),
        true);
    EXPECT_NE(world.Find("Menu"), nullptr);

    LogCapture errors(LogKind::Error);
    EXPECT_EQ(LoadedOverFrames(
                  [&](SceneLoadCallback cb) { scenes->LoadBuildInSceneAsync("Nowhere", cb); }),
              false);
    EXPECT_EQ(errors.lines, (Names{"SceneManager LoadBuindInSceneAsync Not Done! SceneName:Nowhere",
                                   "no scene named \"Nowhere\" is registered"}));
    EXPECT_EQ(
        LoadedOverFrames([&](SceneLoadCallback cb) { scenes->LoadABSceneAsync("Ghost", cb); }),
        false);
    EXPECT_EQ(errors.lines.at(2), "SceneManager LoadABSceneAsync Not Done! SceneName:Ghost");
}

}  // namespace
