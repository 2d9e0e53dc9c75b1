/*
 * Sends a small known picture through the saver and compares files, pixels and logged errors. Each
 * test has its own temporary data folder, world and log sink. The picture comes from CameraView,
 * whose expected bytes are kPixels, so a change to its squares or camera must be matched there.
 */
#include "game/flow/portrait/PortraitSaver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "framework/core/files/FilePath.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"
#include "platform/testing/RenderTestSupport.h"
#include "framework/core/testing/TestSupport.h"

namespace Tambro::Game {
namespace {

namespace fs = std::filesystem;
using Hostrun::ImageAsset;
using Hostrun::Sprite;

// Two by two: red, green / blue, and transparent where the camera sees
// nothing on its transparent clear.
const std::vector<uint8_t> kPixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 0, 0, 0, 0};

class PortraitSaverTest : public ::testing::Test {
protected:
    // The data folder differs from test to test, so a path cached by an earlier one would point to
    // the wrong place; clearing again afterwards keeps this folder's path from reaching later
    // tests.
    void SetUp() override { Ostra::FilePath::ForgetCachedPaths(); }
    void TearDown() override { Ostra::FilePath::ForgetCachedPaths(); }

    fs::path Folder() const { return dir.path() / "portrait"; }

    // A camera's view of three squares, one pixel each, in a 2 x 2 texture.
    Hostrun::RenderTexture* CameraView() {
        auto* rt = Hostrun::RenderTexture::GetTemporary(2, 2);
        Hostrun::Scenit* cam = Hostrun::Scenit::Create("PortraitCamera");
        cam->SetPosition({0, 0, -10});
        auto* camera = cam->AddBehaviour<Hostrun::Camera>();
        camera->orthographic = true;
        // Half the view's height, so two units cover two pixels and squares centred at 0.5 and
        // -0.5 each fill one pixel.
        camera->orthographicSize = 1;
        // No square stands at the lower right, so that pixel keeps this clear colour and gives the
        // four zeros ending kPixels.
        camera->backgroundColor = {0, 0, 0, 0};
        camera->SetTargetTexture(rt);
        const std::pair<Hostrun::Color32, Hostrun::Vec3> squares[] = {
            {{255, 0, 0, 255}, {-0.5f, 0.5f, 0}},
            {{0, 255, 0, 255}, {0.5f, 0.5f, 0}},
            {{0, 0, 255, 255}, {-0.5f, -0.5f, 0}}};
        for (const auto& [color, at] : squares) {
            Hostrun::Scenit* s = Hostrun::Scenit::Create("Square");
            s->SetPosition(at);
            s->AddBehaviour<Hostrun::SpriteRenderer>()->SetSprite(
                Hostrun::Testing::SpriteOf(Hostrun::Testing::SolidPicture(8, 8, color), 8));
        }
        // No test here steps the world, so they rely on the picture being there by the time the
        // texture is read.
        return rt;
    }

    Ostra::Testing::TempDataDir dir;
    Hostrun::World world;
    Ostra::Testing::LogSink log;
};

TEST_F(PortraitSaverTest, ACamerasViewSavedLoadsBackAsTheSameImage) {
    EXPECT_EQ(PortraitSaver::portraitFolder(), (Folder() / "").string());
    Hostrun::RenderTexture* other = Hostrun::RenderTexture::GetTemporary(4, 4);
    // Another texture is made active first, so the check below can tell putting it back from
    // leaving the camera's texture active.
    Hostrun::RenderTexture::SetActive(other);
    ASSERT_TRUE(PortraitSaver::Save(CameraView(), "hero"));
    EXPECT_TRUE(fs::is_regular_file(Folder() / "hero.png"));
    EXPECT_EQ(Hostrun::RenderTexture::active(), other) << "the active texture is put back";

    Sprite* sprite = PortraitSaver::LoadTexture2Sprite("hero");
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(sprite->texture(), nullptr);
    // Equal bytes show that row order and alpha survive the trip through PNG, the transparent
    // pixel included.
    EXPECT_EQ(sprite->texture()->pixels(), kPixels);
    EXPECT_EQ(sprite->rect(), (Hostrun::SpriteRect{0, 0, 2, 2})) << "over the whole texture";
    EXPECT_EQ(sprite->pivot(), (Hostrun::Vec2{0, 0}));
    EXPECT_NE(PortraitSaver::LoadTexture2Sprite("hero.png"), nullptr) << "the same file by its full name";

    const auto bytes = PortraitSaver::GetImageByte("hero");
    ASSERT_TRUE(bytes.has_value());
    // A PNG file begins with one byte that is no letter, followed by these three.
    EXPECT_EQ(bytes->substr(1, 3), "PNG");
}

TEST_F(PortraitSaverTest, NamesEndingInPngInAnyCaseKeepTheirName) {
    ASSERT_TRUE(PortraitSaver::Save(CameraView(), "Face.PNG"));
    EXPECT_TRUE(fs::is_regular_file(Folder() / "Face.PNG"));
    EXPECT_FALSE(fs::exists(Folder() / "Face.PNG.png"));
    EXPECT_TRUE(PortraitSaver::GetImageByte("Face.PNG").has_value());
    // "Face" becomes "Face.png", which differs from "Face.PNG" in case alone, so this check needs
    // a file system that tells the two apart.
    EXPECT_FALSE(PortraitSaver::GetImageByte("Face").has_value()) << "Face.png is another file";
}

TEST_F(PortraitSaverTest, SpritesSaveTheirTextureAndStayAsTheyAre) {
    Sprite* fromTexture = PortraitSaver::GetSprite(CameraView());
    ASSERT_NE(fromTexture, nullptr);
    EXPECT_EQ(fromTexture->texture()->pixels(), kPixels);
    EXPECT_EQ(fromTexture->pivot(), (Hostrun::Vec2{0, 0}));
    // Saving takes the sprite by const reference; the checks after it make sure that the texture
    // was neither moved out nor changed.
    ASSERT_TRUE(PortraitSaver::SaveSprite(*fromTexture, "copy"));
    ASSERT_NE(fromTexture->texture(), nullptr) << "still usable";
    EXPECT_EQ(PortraitSaver::LoadTexture2Sprite("copy")->texture()->pixels(), kPixels);

    // Built from a name alone, it has no texture, so SaveSprite stops before it works out a path.
    const Sprite bare("bare");
    EXPECT_FALSE(PortraitSaver::SaveSprite(bare, "bare"));
    EXPECT_EQ(PortraitSaver::GetSprite(nullptr), nullptr);
    EXPECT_FALSE(PortraitSaver::Save(nullptr, "none"));
    EXPECT_FALSE(fs::exists(Folder() / "none.png"));
}

TEST_F(PortraitSaverTest, DeletedMissingAndDamagedFilesGiveNothing) {
    ASSERT_TRUE(PortraitSaver::Save(CameraView(), "gone"));
    PortraitSaver::Delete("gone");
    EXPECT_FALSE(fs::exists(Folder() / "gone.png"));
    PortraitSaver::Delete("gone");  // nothing there: nothing happens
    EXPECT_FALSE(PortraitSaver::GetImageByte("gone").has_value());
    EXPECT_EQ(PortraitSaver::LoadTexture2Sprite("gone"), nullptr);

    // The stream creates no folders: it relies on the portrait folder made by the Save at the top
    // of this test.
    std::ofstream(Folder() / "broken.png") << "not an image";
    // Cleared so that the count below covers the failed decoding alone.
    log.Clear();
    EXPECT_EQ(PortraitSaver::LoadTexture2Sprite("broken"), nullptr);
    EXPECT_EQ(log.Count(Hostrun::LogKind::Error), 1u);
}

TEST_F(PortraitSaverTest, NamesThatWouldLeaveTheFolderAreRefused) {
    // Where "../outside" would land from the portrait folder; "a/../../outside" leads there too,
    // going down one folder and up two.
    const fs::path outside = dir.path() / "outside.png";
    for (const std::string name : {"../outside", "../outside.png", "a/../../outside", "/tmp/outside", ""}) {
        log.Clear();
        // The picture itself is good, so the name is the one thing that can make this fail.
        EXPECT_FALSE(PortraitSaver::Save(CameraView(), name)) << name;
        EXPECT_FALSE(PortraitSaver::GetImageByte(name).has_value()) << name;
        PortraitSaver::Delete(name);
        // Save, GetImageByte and Delete each ask PathOf once, and each refusal logs one error:
        // three for a name.
        EXPECT_EQ(log.Count(Hostrun::LogKind::Error), 3u) << name << ": each refusal is logged";
    }
    EXPECT_FALSE(fs::exists(outside));
    // Nothing has created "nested" before, so this also checks that saving makes missing folders.
    ASSERT_TRUE(PortraitSaver::Save(CameraView(), "nested/face")) << "a folder inside is fine";
    EXPECT_TRUE(fs::is_regular_file(Folder() / "nested" / "face.png"));
}

}  // namespace
}  // namespace Tambro::Game
