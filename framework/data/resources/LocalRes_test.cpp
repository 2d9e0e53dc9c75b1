/*
 * Runs the local resource kinds against real files: bundles with the assets and scenes in them,
 * built-in resources, audio files, and the texture component that uses them. The fixture writes
 * one bundle, ui.bundle, and records it and its contents in the asset table; some tests add
 * records or files of their own. Most loads go through a loader, and Step moves the frames on
 * which asynchronous loads and release passes run. The tests then read states, reference counts,
 * the count of active bundles and the logged errors.
 */
#include <gtest/gtest.h>

#include "framework/data/resources/AssetBundleRes.h"
#include "framework/data/resources/AssetRes.h"
#include "framework/data/resources/AsyncTexture.h"
#include "framework/data/resources/InternalRes.h"
#include "framework/data/resources/LocalAudioRes.h"
#include "framework/data/config/ProjectPathConfig.h"
#include "framework/data/resources/ResLoader.h"
#include "framework/data/testing/ResTestSupport.h"
#include "platform/scene/Scenit.h"
#include "platform/testing/ZipWriteForTests.h"

using namespace Ostra;
using Hostrun::LogKind;
using Hostrun::Testing::LogCapture;
using Hostrun::Testing::WriteZip;
using Names = std::vector<std::string>;

namespace {

class LocalResTest : public Ostra::Testing::ResFixture {
  protected:
    void SetUp() override {
        ResFixture::SetUp();
        builtIns.Write("Config/ProjectConfig.config", R"({"type": "ProjectPathConfig"})");
        // Downloaded bundles: persistent "Res/" + "Assets/" + bundle name.
        WriteBundle("ui.bundle", {{"ui/Hello.txt", "hello"},
                                  {"ui/Bye.txt", "bye"},
                                  {"scenes/Shop.scene", R"({"roots": [{"name": "Counter"}]})"}});
        table.AddBundle("ui.bundle");
        // Records use bare names: "Hello" stands for "ui/Hello.txt" in the archive.
        table.AddAsset("Hello", "ui.bundle");
        table.AddAsset("Bye", "ui.bundle");
        table.AddAsset("Shop", "ui.bundle", eResType::kABScene);
    }
    static void WriteBundle(const std::string& name,
                            const std::vector<Hostrun::Testing::ZipItem>& items) {
        const std::string folder = FilePath::persistentDataPath4Res() + "Assets";
        std::filesystem::create_directories(folder);
        WriteZip(folder + "/" + name, items);
    }
    static std::string TextOf(Hostrun::Asset* asset) {
        auto* file = dynamic_cast<Hostrun::FileAsset*>(asset);
        return file ? std::string(file->text()) : "<none>";
    }

};

// Asking for the asset alone also loads the bundle it depends on. Give releases both at once, as
// the bundle count and the dead handle show, while the registry drops its entries only with the
// Step that follows.
TEST_F(LocalResTest, BundleAndAssetInItLoadInOneSyncPassAndUnloadAtTheNextPass) {
    ResLoader* loader = Take();
    EXPECT_EQ(TextOf(loader->LoadSync("Hello")), "hello");
    auto* bundle = mgr().GetRes<AssetBundleRes>("ui.bundle");
    ASSERT_NE(bundle, nullptr);
    EXPECT_NE(bundle->assetBundle(), nullptr);
    EXPECT_EQ(AssetBundleRes::s_ActiveCount, 1);
    EXPECT_EQ(*mgr().GetRes<AssetRes>("Hello")->assetBundleName(), "ui.bundle");

    // A handle reads as empty once its asset is destroyed, so it can be checked after the release,
    // where a raw pointer would dangle.
    Hostrun::Handle<Hostrun::Asset> hello = Res("Hello")->asset();
    Give(loader);
    EXPECT_EQ(AssetBundleRes::s_ActiveCount, 0);
    EXPECT_FALSE(hello);  // the asset went with its release
    Step();
    EXPECT_EQ(mgr().totalResCount(), 0);
}

// The asset is added before its bundle, yet the bundle must finish first: the asset stays waiting
// until its dependency is ready.
TEST_F(LocalResTest, BundleAndAssetLoadOverFramesBundleFirst) {
    ResLoader* loader = Take();
    Names seen;
    // The listeners run in later frames, so the tag is captured by value; it points to a string
    // literal, which outlives them. A "+" marks success and a "-" failure.
    auto note = [&](const char* tag) {
        return ResListener(
            [&seen, tag](bool ok, IRes*) { seen.push_back(std::string(tag) + (ok ? "+" : "-")); });
    };
    loader->Add2Load("Hello", note("asset"));
    loader->Add2Load("ui.bundle", note("bundle"));
    bool done = false;
    loader->LoadAsync([&] { done = true; });
    EXPECT_EQ(Res("ui.bundle")->resState(), eResState::kLoading);
    EXPECT_EQ(Res("Hello")->resState(), eResState::kWaiting);  // waits for its bundle
    Step(4);
    EXPECT_TRUE(done);
    EXPECT_EQ(seen, (Names{"bundle+", "asset+"}));
    EXPECT_EQ(TextOf(Res("Hello")->asset()), "hello");
}

// Pins an order that listeners can observe: on hearing of success they still read the count
// without this bundle, 0 inside the callback and 1 afterwards, for both ways of loading.
TEST_F(LocalResTest, TheBundleCountGrowsAfterTheReadyNotification) {
    for (bool async : {false, true}) {
        SCOPED_TRACE(async ? "async" : "sync");
        ResLoader* loader = Take();
        // Starts at -1, so that a listener that never ran cannot pass for a count of 0.
        int32_t countSeen = -1;
        loader->Add2Load("ui.bundle", ResListener([&](bool ok, IRes*) {
                             if (ok) countSeen = AssetBundleRes::s_ActiveCount;
                         }));
        if (async) {
            loader->LoadAsync();
            Step(3);
        } else {
            loader->LoadSync();
        }
        EXPECT_EQ(countSeen, 0);
        EXPECT_EQ(AssetBundleRes::s_ActiveCount, 1);
        Give(loader);
        Step();
        EXPECT_EQ(AssetBundleRes::s_ActiveCount, 0);
    }
}

// Giving the loader back drops only one of the bundle's two references, so the pass in the next
// frame must leave the bundle registered. The asset's load drops the other when it ends, which
// unloads the bundle but leaves its entry for the pass after that.
TEST_F(LocalResTest, AssetLoadingHoldsItsBundleEvenAfterItsLoaderLetsGo) {
    ResLoader* loader = Take();
    loader->LoadSync("ui.bundle");
    int fired = 0;
    loader->Add2Load("Hello", ResListener([&](bool, IRes*) { ++fired; }));
    loader->LoadAsync();
    IRes* bundle = Res("ui.bundle");
    EXPECT_EQ(bundle->refCount(), 2);  // the loader and the loading asset
    Give(loader);
    Step();  // the pass runs before the asset's load ends in this frame
    EXPECT_EQ(Res("ui.bundle"), bundle);
    EXPECT_EQ(AssetBundleRes::s_ActiveCount, 0);  // let go by the ended load
    // The asset load ended without its last reference: a failure nobody
    // hears; the next pass frees both.
    EXPECT_EQ(Res("Hello")->resState(), eResState::kWaiting);
    Step();
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(mgr().totalResCount(), 0);
}

// Releasing a bundle normally takes the assets loaded from it along, even while their own
// resources are still referenced. After UnloadImage(false) they survive. In both cases Hello keeps
// its single reference, so only the way the bundle was let go decides the outcome.
TEST_F(LocalResTest, BundleReleasedAfterUnloadImageFalseKeepsWhatWasLoadedFromIt) {
    struct Case {
        bool unloadImageFalse;
        bool assetSurvives;
    };
    for (Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.unloadImageFalse);
        ResLoader* loader = Take();
        loader->LoadSync("Hello");
        if (c.unloadImageFalse) {
            loader->UnloadImage(false);  // also lets go of the bundle
        } else {
            loader->ReleaseRes("ui.bundle");
        }
        EXPECT_EQ(Res("Hello")->refCount(), 1);
        Step();
        EXPECT_EQ(Res("ui.bundle"), nullptr);
        EXPECT_EQ(AssetBundleRes::s_ActiveCount, 0);
        // Null here means the bundle took the asset with it, although the resource Hello is still
        // registered.
        EXPECT_EQ(Res("Hello")->asset() != nullptr, c.assetSurvives);
        Give(loader);
        Step();
    }
}

// The table knows gone.bundle, but no file is written for it. The synchronous load logs once for
// the bundle and once for the asset; the asynchronous one must still reach its finish callback, or
// a caller would wait forever.
TEST_F(LocalResTest, MissingBundleFailsAndItsAssetsReportFailureInsteadOfHanging) {
    table.AddBundle("gone.bundle");
    table.AddAsset("Lost", "gone.bundle");
    {
        LogCapture errors(LogKind::Error);
        ResLoader* loader = Take();
        EXPECT_EQ(loader->LoadSync("Lost"), nullptr);
        EXPECT_EQ(errors.lines,
                  (Names{"Failed Load AssetBundle:gone.bundle",
                         "Failed to Load Asset, Not Find AssetBundleImage:gone.bundle"}));
        Give(loader);
    }
    ResLoader* loader = Take();
    // Set to true only by a listener told of failure, so a listener that is never called fails the
    // test too.
    bool assetFailed = false, done = false;
    loader->Add2Load("Lost", ResListener([&](bool ok, IRes*) { assetFailed = !ok; }));
    loader->LoadAsync([&] { done = true; });
    Step(3);
    EXPECT_TRUE(done);
    EXPECT_TRUE(assetFailed);
    EXPECT_EQ(Res("gone.bundle")->resState(), eResState::kWaiting);
    EXPECT_EQ(AssetBundleRes::s_ActiveCount, 0);
}

// Two incomplete records: the table has no entry for Nowhere, and orphan names bundle index 7,
// which is not there. Both are reported when the resource is created, before any load.
TEST_F(LocalResTest, AssetWithoutTableRecordOrBundleNeverLoads) {
    LogCapture errors(LogKind::Error);
    table.assets["orphan"] = AssetRecord{"orphan", 7, eResType::kABAsset};
    auto unknown = ResFactory::Create("Nowhere", eResType::kABAsset);
    auto orphan = ResFactory::Create("orphan", eResType::kABAsset);
    EXPECT_EQ(errors.lines,
              (Names{"Not Find AssetData For Asset:Nowhere", "Not Find AssetBundle In Config:7"}));
    EXPECT_FALSE(orphan->LoadSync());
    EXPECT_EQ(orphan->GetDependResList(), nullptr);

    // Through a loader it fails instead of leaving the load waiting.
    ResLoader* loader = Take();
    bool done = false;
    loader->Add2Load("orphan");
    loader->LoadAsync([&] { done = true; });
    // No Step comes before this: the failure is settled within LoadAsync itself.
    EXPECT_TRUE(done);
}

// A scene resource carries no asset. Ready means only that its bundle is loaded, which is what
// lets the world open the scene by name.
TEST_F(LocalResTest, SceneIsReadyOnceItsBundleIsLoaded) {
    ResLoader* loader = Take();
    loader->Add2Load("Shop");
    loader->LoadSync();
    EXPECT_EQ(Res("Shop")->resState(), eResState::kReady);
    EXPECT_EQ(Res("Shop")->asset(), nullptr);  // the scene loader opens it
    world.LoadScene("Shop");
    EXPECT_NE(world.Find("Counter"), nullptr);

    // Without its bundle loaded it only logs.
    auto scene = ResFactory::Create("Shop", eResType::kABScene);
    // The scene above comes straight from the factory, not from the loader; the bundle has to be
    // unloaded before its LoadSync looks for it.
    mgr().GetRes<AssetBundleRes>("ui.bundle")->UnloadImage(true);
    loader->UnloadImage(true);
    Step();
    LogCapture errors(LogKind::Error);
    EXPECT_FALSE(scene->LoadSync());
    EXPECT_EQ(scene->resState(), eResState::kWaiting);
    EXPECT_EQ(errors.lines, (Names{"Failed to Load Asset, Not Find AssetBundleImage:ui.bundle"}));
}

// A missing path ends in two ways. Synchronously it logs, gives null and leaves the resource
// waiting; asynchronously the listener hears success and the resource is ready. A caller therefore
// has to check the asset as well as the flag.
TEST_F(LocalResTest, MissingBuiltInFailsSynchronouslyAndIsReadyEmptyAsynchronously) {
    LogCapture errors(LogKind::Error);
    ResLoader* loader = Take();
    EXPECT_EQ(loader->LoadSync("Resources/Missing/Thing"), nullptr);
    EXPECT_EQ(errors.lines, (Names{"Failed to Load Asset From Resources:Missing/Thing"}));
    EXPECT_EQ(Res("Resources/Missing/Thing")->resState(), eResState::kWaiting);

    ResLoader* async = Take();
    bool ok = false;
    async->Add2Load("Resources/Missing/Other",
                    ResListener([&](bool success, IRes*) { ok = success; }));
    async->LoadAsync();
    Step(2);
    EXPECT_TRUE(ok);
    EXPECT_EQ(Res("Resources/Missing/Other")->resState(), eResState::kReady);
    EXPECT_EQ(Res("Resources/Missing/Other")->asset(), nullptr);
}

TEST_F(LocalResTest, BuiltInLoadsByPathAndRefusesPathsOutsideItsFolder) {
    builtIns.Write("Texts/notes.txt", "notes");
    data.Write("secret.txt", "secret");
    ResLoader* loader = Take();
    EXPECT_EQ(TextOf(loader->LoadSync("Resources/Texts/notes")), "notes");
    LogCapture errors(LogKind::Error);
    EXPECT_EQ(loader->LoadSync("Resources/../secret"), nullptr);
    // Cutting off the ten characters of "Resources/" leaves "/etc/passwd", an absolute path.
    EXPECT_EQ(loader->LoadSync("Resources//etc/passwd"), nullptr);
    EXPECT_EQ(errors.lines, (Names{"Failed to Load Asset From Resources:../secret",
                                   "Failed to Load Asset From Resources:/etc/passwd"}));
    // Exactly as long as the prefix, the edge of the length check: nothing is left for a path.
    EXPECT_EQ(InternalRes::Name2Path("Resources/"), "");
}

// Being recorded in the table is not enough for a bundle to load: a name that climbs out with ".."
// is refused with a message of its own, followed by the usual load failure.
TEST_F(LocalResTest, BundleNamesFromTheTableStayInsideTheBundleFolder) {
    WriteZip(data.path() + "/evil.bundle", {{"x.txt", "x"}});
    table.AddBundle("../../evil.bundle");
    LogCapture errors(LogKind::Error);
    ResLoader* loader = Take();
    loader->LoadSync("../../evil.bundle");
    EXPECT_EQ(errors.lines, (Names{"Refused asset bundle name \"../../evil.bundle\"",
                                   "Failed Load AssetBundle:../../evil.bundle"}));
    EXPECT_EQ(AssetBundleRes::s_ActiveCount, 0);
}

// Hello needs ui.bundle, which needs shared.bundle, so loading Hello alone makes two bundles
// active. Giving the loader back releases the whole chain without a Step.
TEST_F(LocalResTest, BundleDependenciesComeFromTheTableAndLoadFirst) {
    WriteBundle("shared.bundle", {{"Shared.txt", "s"}});
    table.AddBundle("shared.bundle");
    table.depends["ui.bundle"] = {"shared.bundle"};
    ResLoader* loader = Take();
    loader->LoadSync("Hello");
    EXPECT_EQ(Res("shared.bundle")->resState(), eResState::kReady);
    EXPECT_EQ(AssetBundleRes::s_ActiveCount, 2);
    Give(loader);
    EXPECT_EQ(AssetBundleRes::s_ActiveCount, 0);
}

// Only the bundle is asked for; this loader's strategy adds Hello, Bye and Shop, and the same
// LoadSync call goes on to load what was added.
TEST_F(LocalResTest, UiStrategyQueuesEveryAssetOfALoadedBundle) {
    ResLoader* loader = Take(&UILoaderStrategy::S());
    loader->Add2Load("ui.bundle");
    loader->LoadSync();
    EXPECT_EQ(TextOf(Res("Hello")->asset()), "hello");
    EXPECT_EQ(TextOf(Res("Bye")->asset()), "bye");
    EXPECT_EQ(Res("Shop")->resState(), eResState::kReady);
}

// One loader takes a good file and a missing one: the load as a whole still ends, with a single
// error line for the missing file.
TEST_F(LocalResTest, LocalAudioReadsAFileAndReportsAMissingOne) {
    std::string wav = data.Write("music/intro.wav", Hostrun::Testing::MakeWav(1, 8000, 8000));
    ResLoader* loader = Take();
    loader->Add2Load("LocalMusic:" + wav);
    loader->Add2Load("LocalMusic:" + data.path() + "/missing.wav");
    // The refused call does not touch the state, so the LoadAsync below can still start the load.
    EXPECT_EQ(Res("LocalMusic:" + wav)->LoadSync(), false);  // never synchronously
    LogCapture errors(LogKind::Error);
    bool done = false;
    loader->LoadAsync([&] { done = true; });
    Step(3);
    EXPECT_TRUE(done);
    auto* sound = dynamic_cast<Hostrun::SoundAsset*>(Res("LocalMusic:" + wav)->asset());
    ASSERT_NE(sound, nullptr);
    // 8000 samples at 8000 per second last 1 second.
    EXPECT_FLOAT_EQ(sound->length(), 1.f);
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_TRUE(
        errors.lines[0].starts_with("Res:file://" + data.path() + "/missing.wav, WWW Errors:"));

    Hostrun::Handle<Hostrun::Asset> clip = sound;
    Give(loader);
    EXPECT_FALSE(clip);  // the clip is destroyed with the release
}

// The texture component.

class AsyncTextureTest : public LocalResTest {
  protected:
    void SetUp() override {
        LocalResTest::SetUp();
        // Red is 1 pixel wide and blue 2, so the width tells which picture is shown.
        builtIns.Write("Tex/red.png", Hostrun::Testing::MakePng(1, 1, {255, 0, 0, 255}));
        builtIns.Write("Tex/blue.png",
                       Hostrun::Testing::MakePng(2, 1, {0, 0, 255, 255, 0, 0, 255, 255}));
        builtIns.Write("Tex/notes.txt", "not a texture");
        host = Hostrun::Scenit::Create("Icon");
        image = host->AddBehaviour<Hostrun::RawImage>();
        texture = host->AddBehaviour<AsyncTexture>();
    }
    Hostrun::Scenit* host = nullptr;
    Hostrun::RawImage* image = nullptr;
    AsyncTexture* texture = nullptr;
};

// The second path is set before a frame has passed for the first. A width of 2 after the frames
// shows that blue is on the image and red's result did not replace it.
TEST_F(AsyncTextureTest, ShowsOnlyTheLatestPath) {
    EXPECT_EQ(texture->rawImage(), image);
    texture->texturePath("Resources/Tex/red");
    EXPECT_FALSE(image->enabled());  // hidden while loading
    texture->texturePath("Resources/Tex/blue");
    Step(3);
    ASSERT_NE(image->texture(), nullptr);
    EXPECT_EQ(image->texture()->width(), 2);
    EXPECT_TRUE(image->enabled());
}

// The file loads, but not as a texture, so the image is switched on with nothing in it. An empty
// path switches it off at once, without a Step.
TEST_F(AsyncTextureTest, ANonTextureShowsNothingButEnablesTheImage) {
    texture->texturePath("Resources/Tex/notes");
    Step(3);
    EXPECT_EQ(image->texture(), nullptr);
    EXPECT_TRUE(image->enabled());
    texture->texturePath("");
    EXPECT_FALSE(image->enabled());
}

// A sprite set directly takes effect within the call. The image is checked to be disabled first,
// so that its switching on is the sprite's doing.
TEST_F(AsyncTextureTest, ASpriteShowsItsTextureAndNoSpriteClearsAndHides) {
    Hostrun::ImageAsset pixels(1, 1, {255, 0, 0, 255});
    Hostrun::Sprite sprite("red", &pixels);
    EXPECT_FALSE(image->enabled());
    texture->sprite(&sprite);
    EXPECT_EQ(image->texture(), &pixels);
    EXPECT_TRUE(image->enabled());
    texture->sprite(nullptr);
    EXPECT_EQ(image->texture(), nullptr);
    EXPECT_FALSE(image->enabled());

    // Without an image element it does nothing.
    auto* bare = Hostrun::Scenit::Create("Bare")->AddBehaviour<AsyncTexture>();
    bare->sprite(&sprite);
    EXPECT_EQ(bare->rawImage(), nullptr);
}

TEST_F(AsyncTextureTest, DestroyingItGivesItsLoaderBack) {
    texture->texturePath("Resources/Tex/red");
    // Taken once the component has a path and thus a loader. Comparing with this count, and not
    // with a fixed number, keeps other active loaders from mattering.
    const int32_t active = ResLoader::activeResLoaderCount();
    Hostrun::Scenit::Destroy(host);
    Step();
    EXPECT_EQ(ResLoader::activeResLoaderCount(), active - 1);
}

}  // namespace
