// Render textures: cameras that draw into them instead of the screen, raw
// images that show them, and the read-back of their pixels.
#include "platform/render/RenderTexture.h"

#include <gtest/gtest.h>

#include "platform/testing/AssetTestSupport.h"
#include "platform/testing/RenderTestSupport.h"
#include "platform/ui/Image.h"

using namespace Hostrun;
using Testing::DrawnWorld;

namespace {

constexpr Color32 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};
// What a read gives for pixels that no camera has drawn or that lie outside the texture.
constexpr Color32 kNone{0, 0, 0, 0};

// Rows run from the top with four bytes per pixel: in an image 4 wide, pixel (1, 2) starts at byte
// (2 * 4 + 1) * 4 = 36. The coordinates are not checked, so they must lie inside the image.
Color32 PixelOf(const ImageAsset& image, int x, int yFromTop) {
    const size_t i = (size_t(yFromTop) * size_t(image.width()) + size_t(x)) * 4;
    return {image.pixels()[i], image.pixels()[i + 1], image.pixels()[i + 2], image.pixels()[i + 3]};
}

// Taken from a default camera, so the expected colour follows the default if that changes.
Color32 Background() { return Color32::From(Camera().backgroundColor); }

// googletest builds a new fixture for each test, so each starts with its own `ui` world. The
// helpers create scenits in that world, and the texture cameras stand at x = 100 or beyond so that
// their squares stay out of the main stage's view.
class RenderTextureTest : public ::testing::Test {
protected:
    // An orthographic camera far from the main stage, showing one world unit
    // above and below its centre, cleared to `clear`.
    Camera* AddTextureCamera(RenderTexture* target, Color clear, float depth = 0, Vec3 at = {100, 0, -10}) {
        Scenit* s = Scenit::Create("Texture Camera");
        s->SetLocalPosition(at);
        Camera* c = s->AddBehaviour<Camera>();
        c->orthographic = true;
        // Half the view's height: two world units fill the texture, so in one of 64 pixels a unit
        // square covers 32.
        c->orthographicSize = 1;
        c->backgroundColor = clear;
        c->depth = depth;
        c->SetTargetTexture(target);
        return c;
    }
    // A square sprite of `units` world units at `at`.
    SpriteRenderer* AddSquare(Color32 color, Vec3 at, float units = 1) {
        Scenit* s = Scenit::Create("square");
        s->SetLocalPosition(at);
        auto* r = s->AddBehaviour<SpriteRenderer>();
        // The picture is 16 pixels wide, so 16 / units is its pixels per world unit: for 2 units
        // that is 8, and 16 / 8 gives the 2 units back.
        r->SetSprite(Testing::SpriteOf(Testing::SolidPicture(16, 16, color), 16 / units));
        return r;
    }
    // Leaves `rt` as the active texture, which the release check in the first test relies on.
    std::unique_ptr<ImageAsset> ReadAll(RenderTexture* rt) {
        RenderTexture::SetActive(rt);
        return RenderTexture::ReadPixels({0, 0, float(rt->width()), float(rt->height())});
    }

    DrawnWorld ui;  // 240 x 320
};

// Follows one picture along both ways out of a texture, shown on the screen by a raw image and
// read back as pixels, and then checks that releasing the texture empties both.
TEST_F(RenderTextureTest, ACameraDrawsIntoItsTextureWhichARawImageShowsOnTheScreen) {
    RenderTexture* rt = RenderTexture::GetTemporary(64, 64);
    AddTextureCamera(rt, {0, 0, 1, 1});
    AddSquare(kRed, {100, 0, 0});  // half the camera's view: the middle 32 x 32 pixels
    Canvas* canvas = ui.AddCanvas("overlay");
    Scenit* image = Testing::UiWorld::AddRect("shown", canvas->scenit(), {64, 64}, {-40, 60})->scenit();
    auto* shown = image->AddBehaviour<RawImage>();
    shown->SetTexture(rt->image());
    ui.Draw();

    // The image's centre is at screen (80, 220).
    EXPECT_EQ(ui.At(80, 220), kRed) << "the sprite, through the texture";
    // The image is 64 pixels wide, shown at the texture's own size, so the red square reaches 16
    // pixels from the centre and the image 32. An offset of 28 falls on the blue between them.
    EXPECT_EQ(ui.At(80 - 28, 220 + 28), kBlue) << "the camera's clear, near the image's corner";
    // The image covers x 48..112 and y 188..252, so this point lies well outside it.
    EXPECT_EQ(ui.At(200, 40), Background()) << "the texture's camera does not draw on the screen";

    auto back = ReadAll(rt);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->width(), 64);
    EXPECT_EQ(PixelOf(*back, 32, 32), kRed);
    for (auto [x, y] : {std::pair{0, 0}, {63, 0}, {0, 63}, {63, 63}})
        EXPECT_EQ(PixelOf(*back, x, y), kBlue) << x << "," << y;

    // Released: what showed or read it holds nothing, and the next frame draws without it.
    Handle<ImageAsset> pixels = rt->image();
    RenderTexture::ReleaseTemporary(rt);
    EXPECT_FALSE(pixels);
    EXPECT_EQ(shown->texture(), nullptr);
    EXPECT_EQ(RenderTexture::active(), nullptr);
    ui.Draw();
    EXPECT_EQ(ui.At(200, 40), Background());
}

// Follows the rule of one draw per frame: a read draws the cameras only if the texture is not yet
// current for the frame, and Camera::Render draws regardless.
TEST_F(RenderTextureTest, ItHoldsWhatItsCamerasSawInThisFrameWithoutTheScreenBeingDrawn) {
    RenderTexture* rt = RenderTexture::GetTemporary(8, 8);
    EXPECT_EQ(PixelOf(*ReadAll(rt), 4, 4), kNone) << "transparent until a camera draws";
    Camera* camera = AddTextureCamera(rt, {0, 1, 0, 1});
    SpriteRenderer* square = AddSquare({255, 255, 255, 255}, {100, 0, 0});
    // The picture is white, so the tint alone decides the colour that is read.
    square->color = {1, 0, 0, 1};
    // A new frame is needed here: the read above already marked the texture as drawn for the old
    // one, so the camera added since would not show.
    ui.Frame();
    EXPECT_EQ(PixelOf(*ReadAll(rt), 4, 4), kRed) << "read headless: its camera drew first";
    square->color = {0, 0, 1, 1};
    // The tint has changed but the frame number has not, so the read returns the pixels drawn
    // before.
    EXPECT_EQ(PixelOf(*ReadAll(rt), 4, 4), kRed) << "drawn once a frame";
    ui.Frame();
    EXPECT_EQ(PixelOf(*ReadAll(rt), 4, 4), kBlue);
    square->color = {1, 0, 0, 1};
    // No frame passes between the new tint and this call, so only the explicit draw can turn the
    // pixels red.
    ASSERT_TRUE(camera->Render());
    EXPECT_EQ(PixelOf(*ReadAll(rt), 4, 4), kRed) << "drawn now when asked";
    EXPECT_FALSE(ui.AddMainCamera()->Render()) << "no target texture";
}

// Both cameras draw into the same texture from different places. Only their depths differ between
// the cases, so the centre pixel tells which one drew last.
TEST_F(RenderTextureTest, CamerasSharingATextureDrawLowestDepthFirst) {
    struct Case {
        const char* name;
        float clearingDepth, overlayDepth;  // the second camera clears nothing and shows a green square
        Color32 centre;
    };
    const Case cases[] = {
        {"the clearing camera first, the square over it", 0, 1, kGreen},
        {"the clearing camera last covers the square", 1, 0, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderTexture* rt = RenderTexture::GetTemporary(16, 16);
        AddTextureCamera(rt, {1, 0, 0, 1}, c.clearingDepth);
        Camera* overlay = AddTextureCamera(rt, {}, c.overlayDepth, {300, 0, -10});
        // Without this the overlay would clear the red away and the corner check would fail in the
        // first case.
        overlay->clearFlags = Camera::ClearFlags::Nothing;
        AddSquare(kGreen, {300, 0, 0});
        ui.Draw();
        auto back = ReadAll(rt);
        EXPECT_EQ(PixelOf(*back, 8, 8), c.centre);
        // The square covers the middle 8 of 16 pixels, so the corner stays red in either order.
        EXPECT_EQ(PixelOf(*back, 0, 0), kRed);
        // The next case puts its cameras and square at the same places, so this case's scenits
        // must be gone first.
        for (auto& root : ui.world.roots()) Scenit::Destroy(root.get());
        ui.Frame();
    }
}

// Reads regions inside, across and beyond the edges of a texture whose halves differ in colour, so
// a flipped or shifted row shows up as a wrong corner.
TEST_F(RenderTextureTest, ReadPixelsTakesARegionFromTheLowerLeftOfTheActiveTexture) {
    // Four pixels square: red in its top half, green in its bottom half.
    RenderTexture* rt = RenderTexture::GetTemporary(4, 4);
    AddTextureCamera(rt, {0, 1, 0, 1});
    AddSquare(kRed, {100, 1, 0}, 2);  // covers y 0..2 of the view's -1..1
    RenderTexture::SetActive(rt);
    struct Case {
        const char* name;
        Rect region;
        Color32 topLeft, bottomRight;  // of the result
    };
    // Across the middle, the result's top row is texture row 2 from the bottom, which is red, and
    // its lower row is row 1, which is green. Partly left, the first two columns have no source
    // and stay transparent. Partly above, the result's top row would be row 4 of a texture with
    // rows 0 to 3, so only its lower row is filled.
    const Case cases[] = {
        {"the bottom half", {0, 0, 4, 2}, kGreen, kGreen},
        {"the top half", {0, 2, 4, 2}, kRed, kRed},
        {"across the middle", {1, 1, 2, 2}, kRed, kGreen},
        {"partly left of it", {-2, 0, 4, 4}, kNone, kGreen},
        {"partly above it", {0, 3, 2, 2}, kNone, kRed},
    };
    // Nothing has drawn the texture yet: the first read makes its camera draw, and the later ones
    // reuse those pixels within the same frame.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto image = RenderTexture::ReadPixels(c.region);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->width(), int(c.region.width));
        EXPECT_EQ(image->height(), int(c.region.height));
        EXPECT_EQ(PixelOf(*image, 0, 0), c.topLeft);
        EXPECT_EQ(PixelOf(*image, image->width() - 1, image->height() - 1), c.bottomRight);
    }

    Testing::LogCapture errors;
    // The texture is still active here, so the empty width alone causes the failure; the next read
    // has a good region but no active texture. Each logs one line, which makes the two counted
    // below.
    EXPECT_EQ(RenderTexture::ReadPixels({0, 0, 0, 4}), nullptr);
    RenderTexture::SetActive(nullptr);
    EXPECT_EQ(RenderTexture::ReadPixels({0, 0, 4, 4}), nullptr);
    EXPECT_EQ(errors.lines.size(), 2u);
}

// Draws the same camera first to the screen and then into a texture of the screen's size, and
// compares pixels on and around a square.
TEST_F(RenderTextureTest, TheScreenThroughOneCameraReadsAsTheScreenShowsIt) {
    Camera* main = ui.AddMainCamera(5);  // 32 pixels per unit
    AddSquare(kRed, {-1, 1, 0});
    ui.Draw();
    RenderTexture* capture = RenderTexture::GetTemporary(240, 320);
    main->SetTargetTexture(capture);
    ASSERT_TRUE(main->Render());
    // The target is set only for the one draw. Clearing it does not touch the pixels already in
    // `capture`, which the read below returns.
    main->SetTargetTexture(nullptr);
    RenderTexture::SetActive(capture);
    auto region = RenderTexture::ReadPixels({64, 160, 64, 64});  // the square: x 72..104, y 176..208
    ASSERT_NE(region, nullptr);
    for (auto [x, y] : {std::pair{24, 24}, {4, 4}, {60, 60}})
        EXPECT_EQ(PixelOf(*region, x, y), ui.At(64 + x, 160 + 63 - y)) << x << "," << y;
    EXPECT_EQ(PixelOf(*region, 24, 24), kRed);
    RenderTexture::ReleaseTemporary(capture);
}

}  // namespace
