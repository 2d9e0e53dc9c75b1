/*
 * Runs bundles through opening, lookup, asynchronous loading, unloading and scene registration,
 * against a small archive written anew for each test. That archive mixes ordinary assets with a
 * folder entry and two names that must be refused. Handles are used wherever a test looks at
 * something after Unload, because the raw pointers dangle by then. Frames advance only through
 * world.Step, which makes completion times exact.
 */
#include "platform/assets/Bundle.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/testing/AssetTestSupport.h"
#include "platform/io/Files.h"
#include "platform/scene/Registry.h"
#include "platform/assets/Template.h"
#include "platform/scene/World.h"
#include "platform/testing/ZipWriteForTests.h"

using namespace Hostrun;
using Hostrun::Testing::LogCapture;
using Hostrun::Testing::WriteZip;

namespace {

// Gives the template a behaviour with data, so tests can tell that an instance was really built
// from the stored fields.
struct Badge : Behaviour {
    std::string text;
    void Read(const nlohmann::json& j) override { text = j.value("text", ""); }
};

class BundleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Templates name their behaviours by type, so Badge is registered before any template is
        // loaded.
        Registry<Behaviour>::Global().Add<Badge>();
        file = folder.path() + "/ui.bundle";
        // The folder entry "ui/" is left out of the listing without a warning, while the parent
        // path and the absolute path are refused with one.
        WriteZip(file, {
                           {"ui/", ""},
                           {"ui/MainPanel.template",
                            R"({"behaviours": [{"type": "Badge", "text": "main"}], "children": [{"name": "Title"}]})"},
                           {"ui/Texts/Hello.txt", "hello"},
                           {"../escape.txt", "out"},
                           {"/abs.txt", "out"},
                           {"scenes/Shop.scene", R"({"roots": [{"name": "Counter"}]})"},
                       });
    }

    Testing::TempFolder folder;
    std::string file;
    World world;
};

TEST_F(BundleTest, OpensListingItsAssetsWithoutRefusedEntries) {
    // Created before Open, since the refusals are logged while the bundle is being constructed.
    LogCapture warnings(LogKind::Warning);
    std::string error;
    Bundle* bundle = Bundle::Open(file, &error);
    ASSERT_NE(bundle, nullptr) << error;
    EXPECT_EQ(bundle->name(), "ui.bundle");
    EXPECT_EQ(bundle->assetNames(),
              (std::vector<std::string>{"ui/MainPanel.template", "ui/Texts/Hello.txt", "scenes/Shop.scene"}));
    EXPECT_TRUE(warnings.Contains("entry \"../escape.txt\" refused"));
    EXPECT_TRUE(warnings.Contains("entry \"/abs.txt\" refused"));
    EXPECT_FALSE(bundle->Contains("../escape.txt"));
    // The bare file name must not reach the refused entry either: it was never put in the index.
    EXPECT_FALSE(bundle->Contains("escape"));
}

TEST_F(BundleTest, AssetsLoadByEntryNamePathOrFileNameIgnoringCase) {
    Bundle* bundle = Bundle::Open(file);
    ASSERT_NE(bundle, nullptr);
    Asset* byEntry = bundle->LoadAsset("ui/Texts/Hello.txt");
    ASSERT_NE(byEntry, nullptr);
    EXPECT_EQ(byEntry->name(), "Hello");
    // The path without extension, the file name alone and the full name in other letter case all
    // lead to one entry, so the same pointer comes back.
    for (const char* name : {"ui/texts/hello", "HELLO", "UI/TEXTS/HELLO.TXT"})
        EXPECT_EQ(bundle->LoadAsset(name), byEntry) << name;

    auto* panel = bundle->LoadAsset<TemplateAsset>("MainPanel");
    ASSERT_NE(panel, nullptr);
    Scenit* s = panel->Instantiate();
    // The template has no name of its own, and its instance is called after the entry's file.
    EXPECT_EQ(s->name(), "MainPanel");
    EXPECT_EQ(s->GetBehaviour<Badge>()->text, "main");
    EXPECT_NE(s->FindChild("Title"), nullptr);

    std::string error;
    EXPECT_EQ(bundle->LoadAsset("Nothing", &error), nullptr);
    EXPECT_EQ(error, "no asset \"Nothing\" in bundle " + file);
}

TEST_F(BundleTest, AsynchronousOpenAndLoadCompleteOnTheScriptedFrames) {
    // Two frames for each request that does not set its own delay, so one step leaves progress at
    // 1/2.
    AssetRequest::SetDefaultDelay(2);
    auto open = Bundle::OpenAsync(file);
    world.Step(0.016);
    EXPECT_FALSE(open->isDone());
    EXPECT_FLOAT_EQ(open->progress(), 0.5f);
    world.Step(0.016);
    ASSERT_TRUE(open->isDone());
    auto* bundle = open->assetAs<Bundle>();
    ASSERT_NE(bundle, nullptr);

    auto load = bundle->LoadAssetAsync("Hello");
    // Overrides the default for this request alone; `missing` keeps two frames and is still
    // waiting when this one is done.
    load->SetDelay(1);
    auto missing = bundle->LoadAssetAsync("Nothing");
    world.Step(0.016);
    ASSERT_TRUE(load->isDone());
    EXPECT_EQ(load->assetAs<FileAsset>()->text(), "hello");
    EXPECT_FALSE(missing->isDone());
    world.Step(0.016);
    EXPECT_TRUE(missing->isDone());
    EXPECT_EQ(missing->asset(), nullptr);

    // A load still running when its bundle goes ends without an asset.
    auto late = bundle->LoadAssetAsync("Hello");
    // Unloaded before any frame has passed, so the request finds its handle empty when its turn
    // comes after two steps.
    bundle->Unload(false);
    world.Step(0.016);
    world.Step(0.016);
    ASSERT_TRUE(late->isDone());
    EXPECT_EQ(late->asset(), nullptr);
    EXPECT_EQ(late->error(), "the bundle was unloaded");
}

TEST_F(BundleTest, UnloadDestroysWhatWasLoadedOnlyWhenAsked) {
    for (bool destroy : {true, false}) {
        Bundle* bundle = Bundle::Open(file);
        ASSERT_NE(bundle, nullptr);
        Handle<Bundle> heldBundle(bundle);
        Handle<Asset> text(bundle->LoadAsset("Hello"));
        Handle<Asset> panel(bundle->LoadAsset("MainPanel"));
        // Instantiated while the template is still alive, then read after the unload to show that
        // the tree does not lean on it.
        Scenit* instance = static_cast<TemplateAsset*>(panel.get())->Instantiate();

        bundle->Unload(destroy);
        EXPECT_FALSE(heldBundle) << destroy;
        // The bundle goes in both rounds, but its assets live on only when `destroy` is false.
        EXPECT_EQ(static_cast<bool>(text), !destroy);
        EXPECT_EQ(static_cast<bool>(panel), !destroy);
        if (!destroy) {
            EXPECT_EQ(static_cast<FileAsset*>(text.get())->text(), "hello");
        }
        // What was built from an asset is a scenit tree of its own either way.
        EXPECT_EQ(instance->GetBehaviour<Badge>()->text, "main");
    }
    // Kept assets are assets of their own now; the world's end frees them.
    EXPECT_EQ(Assets::Count(), 2u);
}

TEST_F(BundleTest, BundleStoredInsideThePackageOpensByPackagePath) {
    // The bundle file is itself stored as one entry of an outer archive, giving a zip within a
    // zip.
    std::string bytes = *Files::Read(file);
    std::string package = folder.path() + "/package.zip";
    WriteZip(package, {{"assets/readme.txt", "x"}, {"assets/Assets/ui.bundle", bytes}});
    // The second spelling differs from the stored one only in letter case, which takes the
    // fallback search in OpenZip.
    for (const char* entry : {"assets/Assets/ui.bundle", "assets/assets/UI.bundle"}) {
        std::string error;
        Bundle* bundle = Bundle::Open(package + "/!/" + entry, &error);
        ASSERT_NE(bundle, nullptr) << entry << ": " << error;
        EXPECT_EQ(bundle->LoadAsset<FileAsset>("Hello")->text(), "hello");
        // Closed before the next round, so each spelling opens a bundle of its own.
        bundle->Unload(true);
    }
    std::string error;
    EXPECT_EQ(Bundle::Open(package + "/!/assets/Assets/none.bundle", &error), nullptr);
    EXPECT_NE(error.find("no assets/Assets/none.bundle in " + package), std::string::npos) << error;
    // This entry exists but is not an archive, so it fails on opening the inner zip and not on
    // finding the entry.
    EXPECT_EQ(Bundle::Open(package + "/!/assets/readme.txt"), nullptr);
}

TEST_F(BundleTest, FilesThatAreNotBundlesGiveNoBundle) {
    std::string notZip = folder.Write("plain.bundle", "just text");
    // One file that exists but is no zip and one that does not exist: both must come back as null
    // with a reason, not as an exception.
    for (const std::string& path : {notZip, folder.path() + "/missing.bundle"}) {
        std::string error;
        EXPECT_EQ(Bundle::Open(path, &error), nullptr) << path;
        EXPECT_FALSE(error.empty());
        auto request = Bundle::OpenAsync(path);
        world.Step(0.016);
        ASSERT_TRUE(request->isDone());
        EXPECT_EQ(request->asset(), nullptr);
    }
}

TEST_F(BundleTest, ScenesOfAnOpenBundleLoadByName) {
    Bundle* bundle = Bundle::Open(file);
    ASSERT_NE(bundle, nullptr);
    // The scene is named after the file "scenes/Shop.scene", without folder or extension.
    world.LoadScene("Shop");
    EXPECT_NE(world.Find("Counter"), nullptr);

    bundle->Unload(true);
    LogCapture log;
    // The name is still registered, so the builder runs, finds its handle empty and logs the
    // reason. Counter is gone because loading a scene clears away the one before.
    world.LoadScene("Shop");
    EXPECT_EQ(world.Find("Counter"), nullptr);
    EXPECT_TRUE(log.Contains("Scene \"Shop\" cannot be built: its bundle is unloaded"));
}

}  // namespace
