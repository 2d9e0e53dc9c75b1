/*
 * Exercises loading by path from a temporary folder and, in the last test, from a zip package. The
 * fixture registers the configuration type, points the process-wide folder at its own directory
 * and keeps a World alive, as each load needs one. Asynchronous tests move time only by calling
 * world.Step, so the frame on which a request completes is exact. Tests that change the folder or
 * package path put it back, since both outlive the test.
 */
#include "platform/assets/BuiltIns.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/testing/AssetTestSupport.h"
#include "platform/io/Paths.h"
#include "platform/scene/Registry.h"
#include "platform/assets/Template.h"
#include "platform/scene/World.h"
#include "platform/testing/ZipWriteForTests.h"

using namespace Hostrun;
using Hostrun::Testing::LogCapture;
using Hostrun::Testing::MakePng;
using Hostrun::Testing::MakeWav;

namespace {

// A configuration kind that the "type" field of a .config file can name. Absent fields take the
// defaults given here, but a field of the wrong type makes value() throw, which the "eighty" case
// below relies on.
struct ServerConfig : ConfigAsset {
    std::string host;
    int port = 0;
    void Read(const nlohmann::json& j) override {
        host = j.value("host", "");
        port = j.value("port", 0);
    }
};

class BuiltInsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Registered before any load: the decoder finds the type by its name, and an unknown name
        // is an error.
        Registry<ConfigAsset>::Global().Add<ServerConfig>();
        BuiltIns::SetFolder(folder.path());
    }
    void TearDown() override { BuiltIns::SetFolder(""); }

    // Declared before the world, so it is destroyed after it and the files outlast the assets read
    // from them.
    Testing::TempFolder folder;
    World world;
};

TEST_F(BuiltInsTest, EachExtensionGivesItsKindNamedAfterTheFile) {
    // The first three bytes are a UTF-8 byte order mark. text() leaves them out, while bytes()
    // keeps them: 3 + 5 = 8.
    folder.Write("Texts/notes.txt", "\xEF\xBB\xBFhello");
    folder.Write("Data/table.json", R"({"a": 1})");
    folder.Write("Config/Server.config", R"({"type": "ServerConfig", "host": "h", "port": 81})");
    folder.Write("Img/dot.png", MakePng(2, 1, {255, 0, 0, 255, 0, 0, 255, 128}));
    folder.Write("Sound/beep.wav", MakeWav(2, 8000, 4000));
    folder.Write("UI/Panel.template", R"({"name": "Panel"})");

    auto* text = BuiltIns::Load<FileAsset>("Texts/notes");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->name(), "notes");
    EXPECT_EQ(text->text(), "hello");
    EXPECT_EQ(text->bytes().size(), 8u);

    // JSON without a kind of its own is plain text, as data files are.
    auto* json = BuiltIns::Load<FileAsset>("Data/table");
    ASSERT_NE(json, nullptr);
    EXPECT_EQ(json->text(), R"({"a": 1})");

    auto* config = BuiltIns::Load<ServerConfig>("Config/Server");
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->host, "h");
    EXPECT_EQ(config->port, 81);

    auto* image = BuiltIns::Load<ImageAsset>("Img/dot");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width(), 2);
    EXPECT_EQ(image->height(), 1);
    EXPECT_EQ(image->pixels(), (std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 255, 128}));

    auto* sound = BuiltIns::Load<SoundAsset>("Sound/beep");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->name(), "beep");
    EXPECT_EQ(sound->channels(), 2);
    // 4000 frames at 8000 per second last 0.5 seconds; the two channels do not double the length.
    EXPECT_FLOAT_EQ(sound->length(), 0.5f);

    // The typed Load is a dynamic_cast, so a result that is not null proves the kind as well as
    // the load.
    EXPECT_NE(BuiltIns::Load<TemplateAsset>("UI/Panel"), nullptr);
}

TEST_F(BuiltInsTest, MissingPathIsAnErrorWhenSynchronousAndANullAssetWhenAsynchronous) {
    std::string error;
    EXPECT_EQ(BuiltIns::Load("Config/Nothing", &error), nullptr);
    EXPECT_EQ(error, "no built-in resource \"Config/Nothing\"");

    auto request = BuiltIns::LoadAsync("Config/Nothing");
    // Even a load that is bound to fail waits for a frame; the failure is not reported at the
    // call.
    EXPECT_FALSE(request->isDone());
    world.Step(0.016);
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->asset(), nullptr);
    // Progress measures the wait and not success, so a failed request reaches 1 as well.
    EXPECT_FLOAT_EQ(request->progress(), 1.f);
    EXPECT_EQ(request->error(), "no built-in resource \"Config/Nothing\"");
}

TEST_F(BuiltInsTest, AsyncLoadCompletesOnTheScriptedFrameBeforeBehavioursRun) {
    folder.Write("Texts/a.txt", "A");
    // Set before the request is made, which takes this delay of three frames.
    AssetRequest::SetDefaultDelay(3);
    auto request = BuiltIns::LoadAsync("Texts/a");
    int callbackFrame = -1;
    request->SetOnCompleted([&](AssetRequest& r) {
        callbackFrame = static_cast<int>(world.frameCount());
        EXPECT_NE(r.assetAs<FileAsset>(), nullptr);
    });

    // What behaviours see during each frame.
    struct Watcher : Behaviour {
        std::shared_ptr<AssetRequest> request;
        std::vector<bool> seen;
        void OnFrame() override { seen.push_back(request->isDone()); }
    };
    // The watcher records isDone() from inside each frame, which tells whether the request
    // completed before or after behaviours ran.
    auto* watcher = Scenit::Create("watcher")->AddBehaviour<Watcher>();
    watcher->request = request;

    std::vector<float> progress;
    for (int i = 0; i < 4; ++i) {
        // Sampled before the step, so the values are those after 0, 1, 2 and 3 frames: 0, 1/3, 2/3
        // and 1.
        progress.push_back(request->progress());
        world.Step(0.016);
    }
    // The third frame already reads true, so completion comes before OnFrame within the same step.
    EXPECT_EQ(watcher->seen, (std::vector<bool>{false, false, true, true}));
    EXPECT_EQ(callbackFrame, 3);
    ASSERT_EQ(progress.size(), 4u);
    EXPECT_FLOAT_EQ(progress[0], 0.f);
    EXPECT_NEAR(progress[1], 1 / 3.f, 1e-6);
    EXPECT_NEAR(progress[2], 2 / 3.f, 1e-6);
    EXPECT_FLOAT_EQ(progress[3], 1.f);
    EXPECT_EQ(request->assetAs<FileAsset>()->text(), "A");

    // A request's own delay overrides the default; one made inside a frame
    // counts from that frame.
    auto quick = BuiltIns::LoadAsync("Texts/a");
    quick->SetDelay(1);
    world.Step(0.016);
    EXPECT_TRUE(quick->isDone());
    // Both requests give one asset, as the second finds it in the world's cache.
    EXPECT_EQ(quick->asset(), request->asset());
}

TEST_F(BuiltInsTest, SamePathGivesTheSameAssetUntilItIsUnloaded) {
    folder.Write("Texts/a.txt", "first");
    Asset* a = BuiltIns::Load("Texts/a");
    EXPECT_EQ(BuiltIns::Load("Texts/a"), a);
    // A handle is used to watch the asset because the raw pointer dangles after Unload.
    Handle<Asset> held(a);

    BuiltIns::Unload(a);
    EXPECT_FALSE(held);
    // New content shows that the next load goes back to the file and not to bytes kept from the
    // first.
    folder.Write("Texts/a.txt", "second");
    auto* again = BuiltIns::Load<FileAsset>("Texts/a");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->text(), "second");
}

TEST_F(BuiltInsTest, ExtensionsAreTriedInTheirFixedOrder) {
    folder.Write("Both/x.txt", "text");
    folder.Write("Both/x.config", R"({"type": "ServerConfig"})");
    // The cast gives null for a text asset, so this passes only if .config is tried before .txt.
    EXPECT_NE(BuiltIns::Load<ServerConfig>("Both/x"), nullptr);
}

TEST_F(BuiltInsTest, PathsLeavingTheFolderAreRefused) {
    // A real file that "../inside" does not name; the loop checks for the refusal text, so a plain
    // "not found" would not pass.
    folder.Write("inside.txt", "x");
    for (const char* path : {"../inside", "/etc/passwd", "Config/../../inside", "..", ""}) {
        std::string error;
        EXPECT_EQ(BuiltIns::Load(path, &error), nullptr) << path;
        EXPECT_NE(error.find("refused"), std::string::npos) << path;
    }
    // ".." inside a name is not a segment.
    folder.Write("a..b.txt", "ok");
    EXPECT_NE(BuiltIns::Load("a..b"), nullptr);
}

TEST_F(BuiltInsTest, FilesThatAreNotTheirKindFailAndAreLogged) {
    // The content is a std::string because the WAV case holds zero bytes, which a C string would
    // end at; its length of 12 is given explicitly for the same reason.
    struct Case {
        const char* file;
        std::string content;
        const char* reason;
    };
    const Case cases[] = {
        {"Bad/a.config", "{not json", "not JSON"},
        {"Bad/b.config", R"({"host": "h"})", "needs a \"type\""},
        {"Bad/c.config", R"({"type": "NoSuchConfig"})", "unknown configuration type \"NoSuchConfig\""},
        {"Bad/d.config", R"({"type": "ServerConfig", "port": "eighty"})", "could not read its fields"},
        {"Bad/e.png", "GIF89a", "not a PNG image"},
        {"Bad/f.wav", std::string("RIFF\x04\0\0\0WAVE", 12), "WAV file without data"},
        {"Bad/g.template", R"({"children": {}})", "template.children: expected a list"},
    };
    for (const Case& c : cases) {
        folder.Write(c.file, c.content);
        std::string path(c.file);
        // Load takes no extension: "Bad/a.config" is asked for as "Bad/a".
        path = path.substr(0, path.rfind('.'));
        // A new capture for each case, so a message logged for an earlier file cannot satisfy this
        // one.
        LogCapture log;
        std::string error;
        EXPECT_EQ(BuiltIns::Load(path, &error), nullptr) << c.file;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.file << ": " << error;
        EXPECT_TRUE(log.Contains(c.reason)) << c.file;
    }
}

TEST_F(BuiltInsTest, PrivateCopyOfAConfigurationLivesApartFromTheAsset) {
    folder.Write("Config/Server.config", R"({"type": "ServerConfig", "host": "h", "port": 81})");
    auto* original = BuiltIns::Load<ServerConfig>("Config/Server");
    ASSERT_NE(original, nullptr);
    // Instantiate gives a second asset with the same name and fields. It is not in the path cache,
    // so changing it leaves later loads alone.
    ServerConfig* copy = Assets::Instantiate(*original);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, original);
    EXPECT_EQ(copy->name(), "Server");
    copy->port = 9;
    EXPECT_EQ(original->port, 81);

    Handle<ServerConfig> held(copy);
    BuiltIns::Unload(original);
    ASSERT_TRUE(held);
    EXPECT_EQ(held->host, "h");
    // Port 81 comes from reading the file again, since the original was unloaded; the copy's 9 was
    // never written back.
    EXPECT_EQ(BuiltIns::Load<ServerConfig>("Config/Server")->port, 81);
}

// Uses no fixture because it has to end one world and start another, which the fixture's own World
// would get in the way of.
TEST(BuiltInsWorld, AssetsEndWithTheirWorldAndTheNextWorldReadsAgain) {
    Testing::TempFolder folder;
    folder.Write("Texts/a.txt", "A");
    BuiltIns::SetFolder(folder.path());
    Handle<Asset> held;
    {
        // The inner scope ends the world while the handle outside lives on to observe it.
        World world;
        held = BuiltIns::Load("Texts/a");
        EXPECT_TRUE(held);
    }
    EXPECT_FALSE(held);
    World next;
    EXPECT_NE(BuiltIns::Load("Texts/a"), nullptr);
    BuiltIns::SetFolder("");
}

TEST_F(BuiltInsTest, PackageEntriesUnderAssetsResourcesServeWhenNoFolderIsSet) {
    std::string package = folder.path() + "/package.zip";
    Testing::WriteZip(package, {{"assets/Resources/Config/Server.config", R"({"type": "ServerConfig", "port": 7})"},
                                {"assets/other.txt", "not a resource"}});
    // The fixture has set a folder, and a set folder hides the package, so it must be cleared
    // first.
    BuiltIns::SetFolder("");
    std::string previous = Paths::PackageFile();
    Paths::SetPackageFile(package);
    auto* config = BuiltIns::Load<ServerConfig>("Config/Server");
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->port, 7);
    // Joined blindly, this would name assets/Resources/../other.txt, the entry outside the
    // resource folder written above.
    EXPECT_EQ(BuiltIns::Load("../other"), nullptr);
    EXPECT_EQ(BuiltIns::Load("config/server"), nullptr);  // letter case counts
    Paths::SetPackageFile(previous);
}

}  // namespace
