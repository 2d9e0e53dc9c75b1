// The scene renderer, off screen with the software backend: what a scene of
// canvases, graphics, sprites and particles looks like at chosen pixels.
#include "platform/render/SceneRenderer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/assets/Asset.h"
#include "platform/io/Files.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/Shaders.h"
#include "platform/testing/AssetTestSupport.h"
#include "platform/testing/RenderTestSupport.h"
#include "platform/ui/Mask.h"
#include "platform/ui/UiText.h"
#include "platform/widgets/Button.h"

using namespace Hostrun;
using Testing::DrawnWorld;
using Testing::Near;

namespace {

// Every channel is 0 or 255, so opaque drawing leaves nothing to round and pixels can be compared
// for exact equality.
constexpr Color32 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kYellow{255, 255, 0, 255};

// The offset `at` runs from the parent's centre with y upwards: on the 240 x 320 canvas, {-80,
// 120} puts the image's centre at pixel (40, 280). No sprite is set, so the image shows as a plain
// rectangle of its colour; a test that wants a picture sets the sprite on the returned pointer.
Image* AddImage(Scenit* parent, Vec2 size, Vec2 at, Color color, const char* name = "image") {
    Image* image = Testing::UiWorld::AddRect(name, parent, size, at)->scenit()->AddBehaviour<Image>();
    image->SetColor(color);
    return image;
}

// Taken from a default-constructed camera, so the expectation follows that default if it changes.
// Tests without a camera compare with it too, so an empty part of the target must hold this colour
// in both cases.
Color32 Background() { return Color32::From(Camera().backgroundColor); }

// GoogleTest builds a new fixture for each test, so no scene object or upload count carries over
// from one test to the next.
class SceneRendererTest : public ::testing::Test {
protected:
    DrawnWorld ui;  // 240 x 320
};

TEST_F(SceneRendererTest, AScenesImageSpriteTextAndButtonShowWhereTheyStand) {
    // The 5 is half the view's height in world units, so the 320 pixels span 10 units.
    ui.AddMainCamera(5);  // 32 pixels per world unit
    // A world sprite: 16 x 16 blue pixels at 16 per unit, one unit right of the centre.
    Scenit* unit = Scenit::Create("unit");
    unit->SetLocalPosition({1, 0, 0});
    // One unit wide means 32 pixels on the screen; with the centre at 120 + 32 = 152 the sprite
    // spans 136 to 168, and the checks below probe both sides of its left edge.
    unit->AddBehaviour<SpriteRenderer>()->SetSprite(Testing::SpriteOf(Testing::SolidPicture(16, 16, kBlue), 16));

    Canvas* canvas = ui.AddCanvas("canvas");
    AddImage(canvas->scenit(), {60, 40}, {-80, 120}, {1, 0, 0, 1});
    auto* label = Testing::UiWorld::AddRect("label", canvas->scenit(), {160, 40}, {0, -80})->scenit()->AddBehaviour<UiText>();
    label->SetText("Tambro");
    label->SetFontSize(28);
    label->SetColor({1, 1, 0, 1});
    Image* button = AddImage(canvas->scenit(), {80, 30}, {60, -130}, {0, 1, 0, 1}, "button");
    button->scenit()->AddBehaviour<Button>();
    ui.Draw();

    // Pixels are addressed from the bottom left, y upwards, unlike the rows of ui.pixels, which
    // start at the top. The button's centre, for one, is (120 + 60, 160 - 130) = (180, 30).
    EXPECT_EQ(ui.At(40, 280), kRed) << "the image";
    EXPECT_EQ(ui.At(160, 160), kBlue) << "the sprite, centred 32 pixels right of the middle";
    EXPECT_EQ(ui.At(130, 160), Background()) << "left of the sprite (136..168)";
    EXPECT_EQ(ui.At(180, 30), kGreen) << "the button";
    EXPECT_EQ(ui.At(5, 5), Background());
    // The text's ink is yellow and lies inside its rectangle (x 40..200, y 60..100).
    int ink = 0, outside = 0;
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 240; ++x) {
            Color32 c = ui.At(x, y);
            // Keeps only pixels near yellow: the red image fails on green, the button on red, the
            // sprite on blue. Faint antialiased edges of the glyphs drop out as well, so the count
            // covers well-filled ink.
            if (c.r < 128 || c.g < 128 || c.b > 100) continue;
            bool inside = x >= 40 && x < 200 && y >= 60 && y < 100;
            // Both operands are int variables, so the conditional yields the variable itself and
            // the increment lands in the chosen counter.
            ++(inside ? ink : outside);
        }
    EXPECT_GT(ink, 150) << "six glyphs at 28 pixels";
    EXPECT_EQ(outside, 0);
}

TEST_F(SceneRendererTest, CanvasesDrawInSortingOrderThenTreeOrder) {
    struct Case {
        const char* name;
        int firstOrder, secondOrder;
        bool nestedOverride;  // the second canvas sits under the first and overrides sorting
        Color32 expected;     // the first is red, the second blue
    };
    const Case cases[] = {
        {"the higher order is on top though made first", 5, 1, false, kRed},
        {"the higher order is on top when made last", 1, 5, false, kBlue},
        {"equal orders: the later in the tree is on top", 2, 2, false, kBlue},
        {"a nested canvas below its parent's order draws under it", 3, -1, true, kRed},
        {"a nested canvas above its parent's order draws over it", 3, 4, true, kBlue},
    };
    // Both images are 100 x 100 round the screen's centre, so they overlap fully and the one pixel
    // at (120, 160) tells which canvas was drawn last.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas* first = ui.AddCanvas("first", c.firstOrder);
        AddImage(first->scenit(), {100, 100}, {}, {1, 0, 0, 1});
        Canvas* second = nullptr;
        if (c.nestedOverride) {
            Scenit* s = Testing::UiWorld::AddRect("nested", first->scenit(), {100, 100})->scenit();
            second = s->AddBehaviour<Canvas>();
            // Without the override a nested canvas would not sort by its own order, and the cases
            // with -1 and 4 would not test it.
            second->overrideSorting = true;
            second->SetSortingOrder(c.secondOrder);
        } else {
            second = ui.AddCanvas("second", c.secondOrder);
        }
        AddImage(second->scenit(), {100, 100}, {}, {0, 0, 1, 1});
        ui.Draw();
        EXPECT_EQ(ui.At(120, 160), c.expected);
        // Each case must leave the world empty, or its canvases would cover the next case's. A
        // nested second canvas goes with its parent, so only a separate one is destroyed on its
        // own.
        Scenit::DestroyImmediate(first->scenit());
        if (!c.nestedOverride) Scenit::DestroyImmediate(second->scenit());
    }
}

TEST_F(SceneRendererTest, AMaskClipsWhatLiesBelowIt) {
    Canvas* canvas = ui.AddCanvas("canvas");
    // The mask's rectangle covers x 100 to 140 and y 140 to 180, while the content reaches from 20
    // to 220 and from 60 to 260. The probes at (145, 160) and (120, 190) thus lie on the content
    // but outside the mask.
    Scenit* window = Testing::UiWorld::AddRect("window", canvas->scenit(), {40, 40})->scenit();
    window->AddBehaviour<Mask>();
    AddImage(window, {200, 200}, {}, {1, 0, 0, 1}, "content");
    ui.Draw();
    EXPECT_EQ(ui.At(120, 160), kRed) << "inside the mask";
    EXPECT_EQ(ui.At(135, 175), kRed) << "near its corner";
    EXPECT_EQ(ui.At(145, 160), Background()) << "right of it, inside the content";
    EXPECT_EQ(ui.At(120, 190), Background()) << "above it";
    // A switched-off mask clips nothing.
    window->GetBehaviour<Mask>()->SetEnabled(false);
    ui.Draw();
    // This pixel is far outside the mask's rectangle but still on the content, so it turns red
    // only when the clipping is gone.
    EXPECT_EQ(ui.At(200, 250), kRed);
}

TEST_F(SceneRendererTest, WorldSpritesFaceTheirScaleAndSortByLayerAndOrder) {
    ui.AddMainCamera(5);
    // Left half red, right half blue: which way it faces shows at its left edge.
    ImageAsset* picture = Testing::Picture(16, 16, [](int x, int) { return x < 8 ? kRed : kBlue; });
    Sprite* sprite = Testing::SpriteOf(picture, 16);
    // Captures by reference, so it uses whatever `sprite` points at when called: the two-coloured
    // one first, the white one after the reassignment further down.
    auto add = [&](const char* name, float x, int layer, int order, Color color) {
        Scenit* s = Scenit::Create(name);
        s->SetLocalPosition({x, 0, 0});
        auto* r = s->AddBehaviour<SpriteRenderer>();
        r->SetSprite(sprite);
        r->sortingLayer = layer;
        r->sortingOrder = order;
        r->color = color;
        return r;
    };
    SpriteRenderer* facing = add("facing", -2, 0, 0, Color::White());
    ui.Draw();
    // At x = -2 the sprite's centre is pixel 120 - 64 = 56 and it spans 40 to 72. Pixel 44 lies in
    // its left half, so it is red as painted and blue once mirrored.
    EXPECT_EQ(ui.At(120 - 64 - 12, 160), kRed);
    facing->scenit()->SetLocalScale({-1, 1, 1});
    ui.Draw();
    EXPECT_EQ(ui.At(120 - 64 - 12, 160), kBlue) << "mirrored by a negative scale";
    // The scale goes back to positive before flipX is set; two mirrorings together would cancel
    // out and show red again.
    facing->scenit()->SetLocalScale({1, 1, 1});
    facing->flipX = true;
    ui.Draw();
    EXPECT_EQ(ui.At(120 - 64 - 12, 160), kBlue) << "mirrored by flipX";
    // A sprite of the picture's right half shows only blue, over half the width.
    facing->flipX = false;
    facing->SetSprite(static_cast<Sprite*>(Assets::Adopt(std::make_unique<Sprite>("right", picture, SpriteRect{8, 0, 8, 16}))));
    // 8 pixels at 16 per unit make half a unit, or 16 screen pixels: the sprite now spans 48 to
    // 64. Pixels 50 and 62 are inside, and 44, covered before, shows the background.
    facing->sprite()->SetPixelsPerUnit(16);
    ui.Draw();
    EXPECT_EQ(ui.At(120 - 64 - 6, 160), kBlue);
    EXPECT_EQ(ui.At(120 - 64 + 6, 160), kBlue);
    EXPECT_EQ(ui.At(120 - 64 - 12, 160), Background()) << "half a unit wide";

    struct Case {
        const char* name;
        int aLayer, aOrder, bLayer, bOrder;
        bool aOnTop;
    };
    const Case cases[] = {
        {"higher order on top", 0, 3, 0, 1, true},
        {"lower order below", 0, -1, 0, 0, false},
        {"the layer comes before the order", 1, -5, 0, 9, true},
    };
    // White leaves the renderer's tint unchanged, so green and yellow tell the two sprites apart.
    // They stand at x = 2, clear of the sprite from the first part, which is still in the scene.
    sprite = Testing::SpriteOf(Testing::SolidPicture(16, 16, {255, 255, 255, 255}), 16);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sprite a is always made first, so in the case where b has the lower order, creation
        // order alone would give the wrong winner.
        SpriteRenderer* a = add("a", 2, c.aLayer, c.aOrder, {0, 1, 0, 1});
        SpriteRenderer* b = add("b", 2, c.bLayer, c.bOrder, {1, 1, 0, 1});
        ui.Draw();
        EXPECT_EQ(ui.At(120 + 64 - 12, 160), c.aOnTop ? kGreen : kYellow);
        Scenit::DestroyImmediate(a->scenit());
        Scenit::DestroyImmediate(b->scenit());
    }
}

TEST_F(SceneRendererTest, ACanvasThroughACameraSortsWithTheWorldRenderers) {
    Camera* camera = ui.AddMainCamera(5);
    Canvas* canvas = ui.AddCanvas("canvas");
    canvas->renderMode = RenderMode::Camera;
    canvas->SetWorldCamera(camera);
    canvas->planeDistance = 5;
    canvas->SetSortingOrder(10);
    // Far larger than the screen, so the image covers the centre whatever scale the camera's plane
    // gives the canvas.
    AddImage(canvas->scenit(), {2000, 2000}, {}, {1, 0, 0, 1});
    Scenit* effect = Scenit::Create("effect");
    auto* sprite = effect->AddBehaviour<SpriteRenderer>();
    sprite->SetSprite(Testing::SpriteOf(Testing::SolidPicture(16, 16, kBlue), 16));
    sprite->sortingOrder = 9;
    ui.Draw();
    EXPECT_EQ(ui.At(120, 160), kRed) << "the canvas's order is higher";
    // The canvas has order 10, so going from 9 to 11 moves the sprite across it with nothing else
    // changed; the new order must count at the next draw.
    sprite->sortingOrder = 11;
    ui.Draw();
    EXPECT_EQ(ui.At(120, 160), kBlue) << "an effect put above its canvas";
}

TEST_F(SceneRendererTest, PicturesAreCopiedOnceWhileTheyLive) {
    Canvas* canvas = ui.AddCanvas("canvas");
    ImageAsset* picture = Testing::SolidPicture(4, 4, kGreen);
    Image* a = AddImage(canvas->scenit(), {50, 50}, {-50, 0}, Color::White());
    a->SetSprite(Testing::SpriteOf(picture, 100));
    Image* b = AddImage(canvas->scenit(), {50, 50}, {50, 0}, Color::White());
    // Both images share one sprite and one size, so a single picture and a single scaled copy
    // serve them both.
    b->SetSprite(a->sprite());
    ui.Draw();
    // The picture, and (software) its copy at the size it is drawn at.
    const uint64_t uploads = ui.renderer->textureUploads();
    EXPECT_GE(uploads, 1u);
    EXPECT_LE(uploads, 2u);
    // Further frames of an unchanged scene must leave the counter where the first draw put it.
    for (int i = 0; i < 3; ++i) ui.Draw();
    EXPECT_EQ(ui.renderer->textureUploads(), uploads);
    EXPECT_EQ(ui.At(70, 160), kGreen);
    // A new picture at the place of a destroyed one is copied anew.
    Assets::Destroy(picture);
    a->SetSprite(Testing::SpriteOf(Testing::SolidPicture(4, 4, kBlue), 100));
    // Both images are given the new sprite before the next draw, since the old one was cut from
    // the destroyed picture.
    b->SetSprite(a->sprite());
    ui.Draw();
    // The new picture has the same size and is drawn at the same size, so it costs as many copies
    // as the first: the total doubles. A count still at `uploads` would mean that the dead
    // picture's texture was reused.
    EXPECT_EQ(ui.renderer->textureUploads(), 2 * uploads);
    EXPECT_EQ(ui.At(70, 160), kBlue);
    ui.Draw();
    EXPECT_EQ(ui.renderer->textureUploads(), 2 * uploads);
}

TEST_F(SceneRendererTest, TextsKeepTheirLooksWhenTheGlyphAtlasGrows) {
    Canvas* canvas = ui.AddCanvas("canvas");
    auto* text = Testing::UiWorld::AddRect("text", canvas->scenit(), {200, 60})->scenit()->AddBehaviour<UiText>();
    text->SetText("Grow");
    text->SetFontSize(30);
    ui.Draw();
    // A copy, because ui.pixels is filled again by later draws and this frame is the reference for
    // the last check.
    const std::vector<uint8_t> before = ui.pixels;
    GlyphAtlas& atlas = Font::Default()->atlas();
    const uint64_t misses = atlas.misses();
    ui.Draw();
    EXPECT_EQ(atlas.misses(), misses) << "a text drawn again renders no glyph";
    // Big glyphs of another text fill the atlas until it grows; the first
    // text's mesh is then out of date and must be made again.
    const uint64_t generation = atlas.generation();
    // Placed 400 pixels below the centre, at y = -240, so the big text is off the screen: it
    // affects the atlas but adds no pixel to the comparison.
    auto* big = Testing::UiWorld::AddRect("big", canvas->scenit(), {10, 10}, {0, -400})->scenit()->AddBehaviour<UiText>();
    // The rectangle is only 10 x 10; overflow in both directions keeps its glyphs from being cut
    // away, so the whole alphabet reaches the atlas.
    big->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    big->SetVerticalOverflow(VerticalWrapMode::Overflow);
    big->SetFontSize(160);
    big->SetText("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    ui.Draw();
    EXPECT_NE(atlas.generation(), generation);
    // A changed generation alone does not say that the atlas became larger, so its width is
    // checked as well.
    EXPECT_GT(atlas.width(), GlyphAtlas::kStartSize);
    EXPECT_EQ(ui.pixels, before) << "the small text looks the same";
}

// The green square covers x 70 to 170 and y 110 to 210 over a full red background. Each case
// changes its material and colour and reads one pixel, so red means that the square let the
// background through there.
TEST_F(SceneRendererTest, MaterialsChangeHowAGraphicIsDrawn) {
    Canvas* canvas = ui.AddCanvas("canvas");
    AddImage(canvas->scenit(), {240, 320}, {}, {1, 0, 0, 1}, "below");  // red under everything
    Image* top = AddImage(canvas->scenit(), {100, 100}, {}, {0, 1, 0, 1}, "top");
    struct Case {
        const char* name;
        std::string_view shader;
        // A plain function pointer is enough because the setters capture nothing; whatever a case
        // needs is written inside its lambda.
        void (*set)(Material&);
        Color color;
        Vec2 at;
        Color32 expected;
    };
    // Half green over red gives about 128 in both channels; green's luminance is about 0.587 x 255
    // = 150. The square's diagonal is 141.4 pixels, so radius 0.2 is 28.3 pixels and leaves (75,
    // 115), 63.6 away, covered, while 0.5 is 70.7 and uncovers (72, 112), 67.9 away. In the clip
    // cases (90, 160) is on the square but left of _MinX.
    const Case cases[] = {
        {"the default blends by alpha", Shaders::kUi, [](Material&) {}, {0, 1, 0, 0.5f}, {120, 160}, {128, 128, 0, 255}},
        {"additive adds", Shaders::kAdditive, [](Material&) {}, {0, 1, 0, 1}, {120, 160}, kYellow},
        {"the material's colour tints", Shaders::kUi, [](Material& m) { m.SetColor(Color{0, 0.5f, 0, 1}); },
         {0, 1, 0, 1}, {120, 160}, {0, 128, 0, 255}},
        {"greyscale shows the luminance", Shaders::kGreyscale, [](Material&) {}, {0, 1, 0, 1}, {120, 160},
         {150, 150, 150, 255}},
        {"surface (one, zero) replaces", Shaders::kSurface,
         [](Material& m) {
             m.SetInt("_SrcBlend", 1);
             m.SetInt("_DstBlend", 0);
         },
         {0, 1, 0, 0.5f}, {120, 160}, kGreen},
        {"a clip rectangle keeps its inside", Shaders::kClipRect,
         [](Material& m) {
             m.SetFloat("_MinX", 100);
             m.SetFloat("_MaxX", 140);
             m.SetFloat("_MinY", 0);
             m.SetFloat("_MaxY", 320);
         },
         {0, 1, 0, 1}, {120, 190}, kGreen},
        {"and drops its outside", Shaders::kClipRect,
         [](Material& m) {
             m.SetFloat("_MinX", 100);
             m.SetFloat("_MaxX", 140);
             m.SetFloat("_MinY", 0);
             m.SetFloat("_MaxY", 320);
         },
         {0, 1, 0, 1}, {90, 160}, kRed},
        {"a circle reveal shows what is below at its centre", Shaders::kCircleReveal,
         [](Material& m) { m.SetFloat("_Radium", 0.2f); }, {0, 1, 0, 1}, {120, 160}, kRed},
        {"and covers its corners", Shaders::kCircleReveal, [](Material& m) { m.SetFloat("_Radium", 0.2f); },
         {0, 1, 0, 1}, {75, 115}, kGreen},
        {"a radius of zero covers all", Shaders::kCircleReveal, [](Material& m) { m.SetFloat("_Radium", 0); },
         {0, 1, 0, 1}, {120, 160}, kGreen},
        {"half the diagonal shows all", Shaders::kCircleReveal, [](Material& m) { m.SetFloat("_Radium", 0.5f); },
         {0, 1, 0, 1}, {72, 112}, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Material material(Shaders::Find(c.shader));
        // Stops the test on an unknown name, before the image is given the material.
        ASSERT_NE(material.shader, nullptr);
        c.set(material);
        top->material = &material;
        top->SetColor(c.color);
        ui.Draw();
        // Blending and luminance round to 8 bits, so a close match is accepted here where other
        // tests ask for equality.
        EXPECT_TRUE(Near(ui.At(c.at), c.expected)) << ui.At(c.at) << " for " << c.expected;
        // The material lives on the stack for one pass of the loop, so the image must let go of it
        // before the pass ends.
        top->material = nullptr;
    }
}

// Distances from the centre decide each spot. For the ellipse, (40, 25) gives (40/60)² + (25/40)²
// = 0.84, inside, and (55, 35) gives 1.61, outside. With round corners of 24 pixels the corner's
// circle is centred at (36, 16), so (55, 35) is 26.9 away and covered, while (55, 10) and (30, 37)
// lie beside the straight edges and stay open.
TEST_F(SceneRendererTest, ACutoutCoversAllButItsHoleInViewportFractions) {
    // Green below a black cover of the whole screen; the hole is 120 x 80
    // pixels round the centre (120, 160).
    Canvas* canvas = ui.AddCanvas("canvas");
    AddImage(canvas->scenit(), {240, 320}, {}, {0, 1, 0, 1}, "below");
    auto* cover = Testing::UiWorld::AddRect("cover", canvas->scenit(), {240, 320})->scenit()->AddBehaviour<RawImage>();
    cover->SetColor({0, 0, 0, 1});
    struct Spot {
        int dx, dy;  // from the hole's centre, in pixels
        bool open;
    };
    struct Case {
        const char* name;
        int shape;
        float radius;
        bool edged;  // the hole only in the right half of the screen
        std::vector<Spot> spots;
    };
    const std::vector<Case> cases = {
        {"no shape covers everything", 0, 0, false, {{0, 0, false}}},
        {"a rectangle", 1, 0, false, {{0, 0, true}, {55, 35, true}, {-55, -35, true}, {65, 0, false}, {0, 45, false}}},
        {"an ellipse leaves its corners covered", 2, 0, false,
         {{0, 0, true}, {55, 0, true}, {0, 37, true}, {40, 25, true}, {55, 35, false}, {-55, 35, false}}},
        {"round corners of a tenth of the width", 3, 0.1f, false,
         {{0, 0, true}, {55, 10, true}, {30, 37, true}, {55, 35, false}, {-55, -35, false}}},
        {"inside its edge only", 1, 0, true, {{30, 0, true}, {-30, 0, false}, {65, 0, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Material material(Shaders::Find(Shaders::kCutout));
        material.SetFloat("_CenterX", 0.5f);
        material.SetFloat("_CenterY", 0.5f);
        // Half extents: 0.25 x 240 = 60 pixels to each side and 0.125 x 320 = 40 up and down.
        material.SetFloat("_Width", 0.25f);
        material.SetFloat("_Height", 0.125f);
        material.SetFloat("_Radio", 320.f / 240.f);
        material.SetInt("_Shape", c.shape);
        material.SetFloat("_Radium", c.radius);
        // Only a value above 0 turns the edge test on, so -1 leaves _Edge without effect although
        // it is set in every case.
        material.SetFloat("_CheckEdge", c.edged ? 1 : -1);
        // The right half of the screen. In the edged case this covers (-30, 0), which the
        // rectangle alone would leave open, while (65, 0) is inside the edge but beyond the hole.
        material.SetVector("_Edge", {0.5f, 0, 1, 1});
        cover->material = &material;
        ui.Draw();
        EXPECT_EQ(ui.At(5, 5), (Color32{0, 0, 0, 255})) << "covered far from the hole";
        for (const Spot& spot : c.spots)
            EXPECT_EQ(ui.At(120 + spot.dx, 160 + spot.dy), spot.open ? kGreen : Color32(0, 0, 0, 255))
                << spot.dx << ", " << spot.dy;
        cover->material = nullptr;
    }
}

TEST_F(SceneRendererTest, ParticlesShowWhereTheyAreThroughTheCamera) {
    ui.AddMainCamera(5);
    Scenit* s = Scenit::Create("sparks");
    s->SetLocalPosition({-2, 0, 0});
    auto* system = s->AddBehaviour<ParticleSystem>();
    // Without speed the particles stay where they were emitted, so the pixel to look at is known:
    // 120 - 64 = 56.
    system->main.startSpeed = 0;
    system->main.startSize = 1;
    system->main.startColor = {0, 0, 1, 1};
    system->emission.rateOverTime = 100;
    auto* renderer = s->AddBehaviour<ParticleSystemRenderer>();
    // The picture is white, so the blue that the check expects can come only from the start
    // colour.
    renderer->SetSprite(Testing::SpriteOf(Testing::SolidPicture(4, 4, Color32{255, 255, 255, 255}), 100));
    ui.Draw();
    ui.Draw();
    // Stops here when nothing was emitted, as the pixel checks below would then say nothing about
    // drawing.
    ASSERT_GT(system->particleCount(), 0u);
    EXPECT_EQ(ui.At(120 - 64, 160), kBlue) << "at the system's place";
    // A particle of size 1 reaches 16 pixels from its centre, so 20 pixels to the right is just
    // past its edge.
    EXPECT_EQ(ui.At(120 - 64 + 20, 160), Background()) << "half a unit is 16 pixels";
    renderer->SetEnabled(false);
    ui.Draw();
    EXPECT_EQ(ui.At(120 - 64, 160), Background()) << "a switched-off renderer shows nothing";
}

TEST_F(SceneRendererTest, ScreenshotsAreTheDrawnPixelsAsPng) {
    Canvas* canvas = ui.AddCanvas("canvas");
    // Fills the left half, x 0 to 120, over the full height, so the picture's first pixel is red
    // and its right half is background.
    AddImage(canvas->scenit(), {120, 320}, {-60, 0}, {1, 0, 0, 1});
    ui.Draw();
    Testing::TempFolder folder;
    const std::string path = folder.path() + "/shot.png";
    std::string error;
    ASSERT_TRUE(ui.renderer->SavePng(path, &error)) << error;
    auto bytes = Files::Read(path);
    ASSERT_TRUE(bytes);
    auto image = ImageAsset::DecodePng(*bytes, &error);
    ASSERT_NE(image, nullptr) << error;
    EXPECT_EQ(image->width(), 240);
    EXPECT_EQ(image->height(), 320);
    // PNG is lossless, so the decoded file must equal the frame byte for byte, in the same RGBA
    // layout with the top row first.
    EXPECT_EQ(image->pixels(), ui.pixels);
    EXPECT_EQ(image->pixels()[0], 255) << "the top left pixel is red";
    // A picture without pixels cannot be a PNG, so the writer must report failure.
    EXPECT_FALSE(WritePng(folder.path() + "/none.png", 0, 0, {}, &error));
}

}  // namespace
