/*
 * Exercises the UI effects in small scenes built in code under one shared canvas. A test adds the
 * behaviour, sets it up, and steps the world when the effect works per frame or waits for a load.
 * It then reads the result back from where it lands: vertices, colours, material floats, pixels or
 * the count of live loaders. Several tests depend on what is destroyed when, because objects,
 * loaders and textures are expected to go together. Configuration files are written to temporary
 * folders, apart from the colour assets, which come from the source tree.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/assets/BuiltIns.h"
#include "framework/ui/effects/BookEffect.h"
#include "framework/ui/effects/ColorConfig.h"
#include "framework/ui/effects/MeshEffects.h"
#include "framework/ui/effects/MeshUpdater.h"
#include "framework/ui/effects/ModelShow3D.h"
#include "framework/ui/effects/ShaderEffects.h"
#include "platform/particles/ParticleSystem.h"
#include "framework/data/resources/ResLoader.h"
#include "platform/scene/Scenit.h"
#include "framework/ui/start/UiKitTypes.h"
#include "framework/ui/testing/UiKitTestSupport.h"
#include "platform/testing/RenderTestSupport.h"
#include "platform/testing/UiTestSupport.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiText.h"

namespace Ostra {
namespace {

using Hostrun::ApproxEqual;
using Hostrun::Color32;
using Hostrun::Scenit;
using Hostrun::UiVertex;
using Hostrun::Vec2;
using Hostrun::Vec3;
using UiWorld = Hostrun::Testing::UiWorld;

// Gives a test a root canvas to hang its rectangles on. The canvas belongs to its scene object, so
// the raw pointer here is for use during the test and is not deleted by the fixture.
class EffectsTest : public Testing::UiKitWorld {
protected:
    void SetUp() override {
        RegisterUiKitTypes();
        Scenit* s = Scenit::Create("Canvas");
        s->AddBehaviour<Hostrun::RectTransform>();
        canvas = s->AddBehaviour<Hostrun::Canvas>();
        Hostrun::Canvas::ForceUpdateCanvases();
    }
    // The built-ins folder is static state, so a test that points it elsewhere would otherwise
    // pass its own folder on to the next one.
    void TearDown() override { Hostrun::BuiltIns::SetFolder(""); }

    Hostrun::Canvas* canvas = nullptr;
};

// Covers both sides of the four-point minimum: with three points the mesh must equal the untouched
// one, and with four the corners move while the texture coordinates stay.
TEST_F(EffectsTest, APinnedQuadTakesItsFourPointsAndKeepsTheQuadsTextureCorners) {
    auto* image = UiWorld::AddRect("Image", canvas->scenit(), {100, 50})->scenit()->AddBehaviour<Hostrun::Image>();
    // Red is chosen so that the white expected below can come only from the effect and not from
    // the image's own colour.
    image->SetColor({1, 0, 0, 1});
    auto* pin = image->scenit()->AddBehaviour<UIMeshModify>();
    // A copy, not a reference: the mesh is rebuilt after the points change, and the comparison
    // needs the vertices as they were before.
    const Hostrun::UiMesh plain = image->mesh();
    pin->SetBindPos({{0, 0, 0}, {0, 10, 0}, {30, 10, 0}});
    EXPECT_EQ(image->mesh().vertices, plain.vertices) << "three points change nothing";

    pin->SetBindPos({{-10, -10, 0}, {-5, 20, 0}, {40, 30, 0}, {50, -20, 0}});
    const Hostrun::UiMesh& m = image->mesh();
    ASSERT_EQ(m.vertices.size(), 4u);
    // The quad is two triangles sharing the diagonal from corner 0 to corner 2, over four vertices
    // instead of the six of a triangle stream.
    EXPECT_EQ(m.indices, (std::vector<int>{0, 1, 2, 0, 2, 3}));
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(m.vertices[k].position, pin->bindPos()[k]);
        EXPECT_EQ(m.vertices[k].color, (Color32{255, 255, 255, 255}));
        EXPECT_EQ(m.vertices[k].uv0, plain.vertices[k].uv0) << "corner " << k;
    }
}

// The gradient must span the whole text. Were it restarted for each glyph, vertices at one height
// in different glyphs could get different colours, and the formula below would not hold.
TEST_F(EffectsTest, AGradientOverATextRunsFromItsLowestVertexToItsHighest) {
    auto* text = UiWorld::AddRect("Text", canvas->scenit(), {400, 100})->scenit()->AddBehaviour<Hostrun::UiText>();
    text->SetFont(Hostrun::Testing::TestFont());
    text->SetFontSize(40);
    // The letters reach different heights, with a descender, a capital and a full stop, so most
    // glyphs cover just part of the range.
    text->SetText("gA.");
    text->scenit()->AddBehaviour<Gradient>();
    const auto& verts = text->mesh().vertices;
    ASSERT_FALSE(verts.empty());
    auto [lo, hi] = std::minmax_element(verts.begin(), verts.end(), [](const UiVertex& a, const UiVertex& b) {
        return a.position.y < b.position.y;
    });
    const float bottom = lo->position.y, top = hi->position.y;
    // Proves that the text has some height before the loop divides by it.
    ASSERT_LT(bottom, top);
    for (const UiVertex& v : verts) {
        const float t = (v.position.y - bottom) / (top - bottom);
        // The default colours run from black to white, so a channel is 255 times the fraction of
        // the height. A vertex a quarter of the way up gives 63.75, stored as 64; rounding to a
        // byte costs up to 0.5, which the 0.6 tolerance covers.
        EXPECT_NEAR(v.color.r, 255 * t, 0.6) << v.position.y;
        EXPECT_EQ(v.color.r, v.color.g);
        EXPECT_EQ(v.color.a, 255);
    }
    EXPECT_EQ(lo->color, (Color32{0, 0, 0, 255}));
    EXPECT_EQ(hi->color, (Color32{255, 255, 255, 255}));
}

// The expected alphas count back from the last sibling, which gets 0.8, by 0.2 a place. The first
// of five would come to 0 by that count, but is expected to stop at 0.2 like the second.
TEST_F(EffectsTest, AlphasFadeTowardsTheFirstOfFiveSiblings) {
    Scenit* list = UiWorld::AddRect("List", canvas->scenit(), {100, 500})->scenit();
    std::vector<Hostrun::Image*> items;
    for (int i = 0; i < 5; ++i) {
        auto* image = UiWorld::AddRect("Item", list, {100, 100})->scenit()->AddBehaviour<Hostrun::Image>();
        image->SetColor({0.3f, 0.6f, 0.9f, 1});
        image->scenit()->AddBehaviour<AlphaGradient>();
        items.push_back(image);
    }
    world.Step(0.02);
    const float expected[] = {0.2f, 0.2f, 0.4f, 0.6f, 0.8f};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(items[i]->color().a, expected[i], 1e-6) << "item " << i;
        // The other channels must come through unchanged, since the fade concerns alpha alone.
        EXPECT_FLOAT_EQ(items[i]->color().b, 0.9f);
    }
    // Two siblings: the step is capped at 0.2 still.
    Scenit::DestroyImmediate(items[0]->scenit());
    // Immediate destruction takes the siblings out of the list before the next step, so the two
    // that remain are counted as two. The destroyed entries of the vector are not read again.
    Scenit::DestroyImmediate(items[1]->scenit());
    Scenit::DestroyImmediate(items[2]->scenit());
    world.Step(0.02);
    EXPECT_NEAR(items[3]->color().a, 0.6f, 1e-6);
    EXPECT_NEAR(items[4]->color().a, 0.8f, 1e-6);
}

// Follows one updater through a first load, lookups in the holder it has, a change of holder and a
// failed load. The count of live loaders shows when a holder is let go.
TEST_F(EffectsTest, AMeshOfTheHolderInUseSwitchesWithoutALoadAndAnotherHolderArrivesBeforeTheOldGoes) {
    Hostrun::Testing::TempFolder builtIns;
    // Writes a holder of two meshes: a full triangle under the first name and a lone vertex
    // without triangles under the second.
    auto holder = [](const char* a, const char* b) {
        return std::string(R"({"type": "MeshHolder", "m_MeshList": [)") + R"({"name": ")" + a +
               R"(", "vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "uv": [[0, 0], [1, 0], [0, 1]], "triangles": [0, 1, 2]},)" +
               R"({"name": ")" + b + R"(", "vertices": [[0, 0, 0]]}]})";
    };
    builtIns.Write("Meshes/Flags.config", holder("red", "blue"));
    builtIns.Write("Meshes/Shields.config", holder("round", "square"));
    // This mesh lists no vertices, so index 3 has nothing to point at and reading the holder
    // throws.
    builtIns.Write("Meshes/Broken.config", R"({"type": "MeshHolder", "m_MeshList": [{"name": "x", "triangles": [3]}]})");
    Hostrun::BuiltIns::SetFolder(builtIns.path());

    Scenit* s = Scenit::Create("Banner");
    auto* filter = s->AddBehaviour<Hostrun::MeshFilter>();
    auto* updater = s->AddBehaviour<MeshUpdater>();
    updater->m_AsyncLoad = true;
    // Counts are compared with this starting value, so loaders that are alive for other reasons do
    // not disturb the test.
    const int loaders = ResLoader::activeResLoaderCount();
    updater->SetMesh("Resources/Meshes/Flags", "red");
    EXPECT_EQ(filter->mesh(), nullptr) << "loading";
    world.Step(0.02);
    ASSERT_NE(filter->mesh(), nullptr);
    EXPECT_EQ(filter->mesh()->name(), "red");
    EXPECT_EQ(filter->mesh()->triangles, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(ResLoader::activeResLoaderCount(), loaders + 1);

    updater->SetMesh("Resources/Meshes/Flags", "blue");  // same holder: at once, no loader
    EXPECT_EQ(filter->mesh()->name(), "blue");
    EXPECT_EQ(ResLoader::activeResLoaderCount(), loaders + 1);
    updater->SetMesh("Resources/Meshes/Flags", "green");
    EXPECT_EQ(filter->mesh(), nullptr) << "a name the holder lacks clears the filter";

    // Puts a mesh back after the lookup that cleared the filter, so that the next change of holder
    // has an old mesh to keep showing while it loads.
    updater->SetMesh("Resources/Meshes/Flags", "red");
    updater->SetMesh("Resources/Meshes/Shields", "round");
    // For the length of the load there are two loaders, the one behind the mesh on show and the
    // one fetching its successor. Once the step delivers the new holder, the count falls back to
    // one.
    EXPECT_EQ(ResLoader::activeResLoaderCount(), loaders + 2) << "the old holder is held until the new one comes";
    EXPECT_EQ(filter->mesh()->name(), "red");
    world.Step(0.02);
    EXPECT_EQ(filter->mesh()->name(), "round");
    EXPECT_EQ(ResLoader::activeResLoaderCount(), loaders + 1);

    Hostrun::Testing::LogCapture errors(Hostrun::LogKind::Error);
    // Loading synchronously brings the failure back inside SetMesh, so the result can be checked
    // without stepping the world.
    updater->m_AsyncLoad = false;
    updater->SetMesh("Resources/Meshes/Broken", "x");
    EXPECT_EQ(updater->meshHolder(), nullptr);
    // A failed load leaves the filter alone, unlike a missing name in a loaded holder, which
    // clears it.
    EXPECT_EQ(filter->mesh()->name(), "round") << "no new mesh";
    EXPECT_TRUE(errors.Contains("an index outside its vertices"));
    Scenit::DestroyImmediate(s);
    // Destroying the object gives back the loader it still held, which brings the count down to
    // where it began.
    EXPECT_EQ(ResLoader::activeResLoaderCount(), loaders);
}

// Runs two previews side by side, then looks at one through its own texture, and finally destroys
// it to see that its camera and texture go too.
TEST_F(EffectsTest, PreviewCamerasLineUpAHundredApartOnTheAvatarLayerAndGoWithTheirPreviews) {
    std::vector<ModelShow3D*> previews;
    for (int i = 0; i < 2; ++i) {
        // Made inactive, so that it is created with its references set.
        Scenit* s = Scenit::Create("Preview", canvas->scenit());
        s->SetActive(false);
        auto* image = s->AddBehaviour<Hostrun::RawImage>();
        Scenit* cam = Scenit::Create("PreviewCamera", s);
        auto* camera = cam->AddBehaviour<Hostrun::Camera>();
        // A child of the camera, so that the layer can be checked below the camera root and not
        // just on it.
        Scenit::Create("Model", cam);
        auto* preview = s->AddBehaviour<ModelShow3D>();
        preview->m_Image = image;
        preview->m_Camera = camera;
        preview->m_Config.m_Size[0] = 320;
        preview->m_Config.m_Size[1] = 200;
        s->SetActive(true);
        previews.push_back(preview);
    }
    Scenit* mgr = ModelShow3DMgr::S()->scenit();
    // Both camera roots now hang under the manager instead of under their previews, so removing a
    // preview has to remove its camera separately.
    ASSERT_EQ(mgr->childCount(), 2u);
    EXPECT_EQ(previews[0]->cameraRoot()->localPosition(), (Vec3{100, 0, 0}));
    EXPECT_EQ(previews[1]->cameraRoot()->localPosition(), (Vec3{200, 0, 0}));
    EXPECT_EQ(previews[1]->cameraRoot()->child(0)->layer(), ModelShow3DMgr::LAYER_AVATAR_SHOW);
    Hostrun::RenderTexture* texture = previews[0]->renderTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->format(), Hostrun::RenderTextureFormat::ARGBHalf);
    Hostrun::Camera* camera = previews[0]->m_Camera.get();
    EXPECT_EQ(camera->targetTexture(), texture);
    // The aspect follows the configured size, 320 by 200, which is 1.6, and not the shape of the
    // screen.
    EXPECT_FLOAT_EQ(camera->aspect(), 320.f / 200.f);
    EXPECT_EQ(previews[0]->m_Image->texture(), texture->image());

    // Its image shows what its camera sees: the model 5 units in front of it.
    Scenit* model = previews[0]->cameraRoot()->child(0);
    model->SetLocalPosition({0, 0, 5});
    model->AddBehaviour<Hostrun::SpriteRenderer>()->SetSprite(
        Hostrun::Testing::SpriteOf(Hostrun::Testing::SolidPicture(16, 16, {255, 0, 0, 255}), 16));
    world.Step(0.02);
    // ReadPixels reads from the active render texture, so the preview's texture has to be made
    // active first.
    Hostrun::RenderTexture::SetActive(texture);
    auto seen = Hostrun::RenderTexture::ReadPixels({0, 0, 320, 200});
    ASSERT_NE(seen, nullptr);
    auto at = [&](int x, int y) {
        // Pixels are four bytes each in rows of 320, so (160, 100) starts at byte (100 * 320 +
        // 160) * 4 = 128640. Three bytes are taken, which leaves alpha out of the comparison.
        const auto first = seen->pixels().begin() + (y * 320 + x) * 4;
        return std::vector<uint8_t>(first, first + 3);
    };
    EXPECT_EQ(at(160, 100), (std::vector<uint8_t>{255, 0, 0})) << "the model";
    const Color32 clear = Color32::From(camera->backgroundColor);
    EXPECT_EQ(at(0, 0), (std::vector<uint8_t>{clear.r, clear.g, clear.b})) << "the camera's clear";

    // The handle does not keep the texture alive: it turns false when the texture is destroyed,
    // whereas a raw pointer could not be tested after that.
    Hostrun::Handle<Hostrun::RenderTexture> gone = texture;
    Scenit::Destroy(previews[0]->scenit());
    // Destroy takes effect during a step, so the camera count and the handle are read after one.
    world.Step(0.02);
    EXPECT_FALSE(gone);
    EXPECT_EQ(mgr->childCount(), 1u);
}

// Renderers below the effect are included even when their object is inactive, so that they already
// have the right order when they are switched on later.
TEST_F(EffectsTest, EffectsPutAboveTheirCanvasTakeItsOrderPlusTheOffsetInactiveOnesIncluded) {
    canvas->SetSortingOrder(30);
    Scenit* panel = UiWorld::AddRect("Panel", canvas->scenit(), {100, 100})->scenit();
    Scenit* effect = Scenit::Create("Sparkles");
    // A position away from the origin shows that the effect keeps its place in the world when it
    // is moved under the panel.
    effect->SetPosition({5, 6, 7});
    auto* a = effect->AddBehaviour<Hostrun::Renderer>();
    Scenit* inner = Scenit::Create("Inner", effect);
    auto* b = inner->AddBehaviour<Hostrun::Renderer>();
    inner->SetActive(false);
    // Without an object, or without a canvas above it, there is no order to add to, and the offset
    // comes back by itself.
    EXPECT_EQ(UIEffectHelper::GetLayerOffset(nullptr, 4), 4);
    EXPECT_EQ(UIEffectHelper::GetLayerOffset(Scenit::Create("Elsewhere"), 4), 4);
    UIEffectHelper::AddUIEffect(panel, effect, 4);
    EXPECT_EQ(effect->parent(), panel);
    EXPECT_TRUE(ApproxEqual(effect->position(), {5, 6, 7}));
    // The canvas's 30 plus the offset 4.
    EXPECT_EQ(a->sortingOrder, 34);
    EXPECT_EQ(b->sortingOrder, 34);
}

// Time is advanced in steps of 0.1 s against fades of 0.5 s, so that the radius can be read
// before, during and after a fade.
TEST_F(EffectsTest, TheRevealWritesItsRadiusToTheMaterialEveryFrameAsItFades) {
    Scenit* s = UiWorld::AddRect("Fade", canvas->scenit(), {100, 100})->scenit();
    auto* image = s->AddBehaviour<Hostrun::RawImage>();
    Hostrun::Material material;
    auto* reveal = s->AddBehaviour<SwitchAnimShaderEffect>();
    reveal->material(&material);
    world.Step(0.1);
    EXPECT_EQ(image->material, &material);
    // Before any fade the radius rests at its starting value, and it has already been written to
    // the material.
    EXPECT_FLOAT_EQ(material.GetFloat("_Radium"), 0.5f);

    int done = 0;
    reveal->m_FadeInDuration = 0.5f;
    reveal->FadeIn([&] { ++done; });
    // Three steps come to 0.3 s of the 0.5 s fade, so the radius must lie strictly between its
    // start and its end. The bounds leave the easing curve open.
    for (int i = 0; i < 3; ++i) world.Step(0.1);
    EXPECT_LT(material.GetFloat("_Radium"), 0.46f);
    EXPECT_GT(material.GetFloat("_Radium"), -0.1f);
    // Six steps in total pass the end of the fade: the callback has run once and the radius sits
    // exactly on its final value.
    for (int i = 0; i < 3; ++i) world.Step(0.1);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(material.GetFloat("_Radium"), -0.1f);

    reveal->m_FadeOutDuration = 0.5f;
    reveal->FadeOut([&] { ++done; });
    Scenit::Destroy(s);  // ends the tween quietly
    // Runs 0.8 s, longer than the fade-out would take, so a callback surviving its object would
    // have raised the count to 2.
    for (int i = 0; i < 8; ++i) world.Step(0.1);
    EXPECT_EQ(done, 1);
}

// The mask is 200 by 100 and centred on (100, -50), so it spans 0 to 200 across and -100 to 0
// upwards. The material gets those bounds divided by 100: -100 becomes -1 and 200 becomes 2.
TEST_F(EffectsTest, TheParticleClipRectangleIsTheMasksRectInTheRootCanvasOverAHundred) {
    // A canvas over the screen: its rectangle's origin is the screen's centre.
    Scenit* mask = UiWorld::AddRect("Mask", canvas->scenit(), {200, 100}, {100, -50})->scenit();
    auto* effect = mask->AddBehaviour<EffectMask>();
    Scenit* sparks = Scenit::Create("Sparks", mask);
    sparks->AddBehaviour<Hostrun::ParticleSystem>();
    Hostrun::Material material;
    sparks->AddBehaviour<Hostrun::Renderer>()->material = &material;
    world.Step(0.02);
    EXPECT_FLOAT_EQ(effect->minX, 0);
    EXPECT_FLOAT_EQ(effect->minY, -100);
    EXPECT_FLOAT_EQ(effect->maxX, 200);
    EXPECT_FLOAT_EQ(effect->maxY, 0);
    EXPECT_FLOAT_EQ(material.GetFloat("_MinY"), -1);
    EXPECT_FLOAT_EQ(material.GetFloat("_MaxX"), 2);
}

// Takes the page turn apart: the measures from the panel, the limits on the corner, the limit on
// the fold's foot, and then one whole update.
TEST_F(EffectsTest, APageCornerStaysWithinReachOfTheSpine) {
    Scenit* s = UiWorld::AddRect("Book", canvas->scenit(), {401, 300})->scenit();
    auto* book = s->AddBehaviour<BookEffect>();
    book->BookPanel = Hostrun::RectTransform::Of(s);
    auto* clip = UiWorld::AddRect("Clip", s, {10, 10})->scenit()->AddBehaviour<Hostrun::Image>();
    auto* right = UiWorld::AddRect("Right", s, {200, 300})->scenit()->AddBehaviour<Hostrun::Image>();
    book->ClippingPlane = clip;
    book->Right = right;
    // Measure is called by hand because no step has run the component yet, and the calls below
    // rely on the spine points and radii it sets.
    book->Measure();
    EXPECT_EQ(book->sb, (Vec3{0, -150, 0}));
    EXPECT_EQ(book->ebr, (Vec3{200, -150, 0}));
    EXPECT_FLOAT_EQ(book->radius1, 200);
    EXPECT_EQ(clip->rectTransform()->sizeDelta(), (Vec2{400, 700}));

    // Far away the corner keeps to the circle about the spine's bottom, and
    // where that is out of reach of the spine's top, to the circle about it.
    for (Vec3 far : {Vec3{5000, -150, 0}, Vec3{5000, 2000, 0}, Vec3{-5000, 1000, 0}}) {
        const Vec3 c = book->Calc_C_Position(far);
        EXPECT_NEAR(std::hypot(c.x - book->sb.x, c.y - book->sb.y), book->radius1, 1e-3) << far.x;
    }
    // Straight down, the first circle alone would leave the corner at (0, -350), 500 below the top
    // of the spine. The second circle has to pull it back up.
    const Vec3 below = book->Calc_C_Position({0, -5000, 0});
    EXPECT_NEAR(std::hypot(below.x - book->st.x, below.y - book->st.y), book->radius2, 1e-3);
    const Vec3 near{120, -100, 0};
    // This point is 120 across and 50 up from the spine's bottom, a distance of 130 and within the
    // radius of 200, so it comes back exactly as given.
    EXPECT_EQ(book->Calc_C_Position(near), near);

    // A foot on the other side of the spine from the corner is brought to the spine, so 50 with
    // the corner at -200 gives 0. On the corner's own side it stays, so 50 with the corner at 200
    // remains 50.
    const struct {
        float t1, cornerX, result;
    } folds[] = {{50, -200, 0}, {-50, 200, 0}, {50, 200, 50}, {-50, -200, -50}};
    for (const auto& c : folds) EXPECT_EQ(book->normalizeT1X(c.t1, {c.cornerX, 0, 0}, book->sb), c.result) << c.t1;

    book->UpdateBookRTLToPoint({100, -50, 0});
    EXPECT_EQ(right->scenit()->parent(), clip->scenit());
    EXPECT_EQ(clip->rectTransform()->pivot(), (Vec2{1, 0.35f}));
    // The page now hangs under the turned clipping plane, so its local position says little. Its
    // world position is taken back into the book's space, where it must match the followed point.
    EXPECT_TRUE(ApproxEqual(s->InverseTransformPoint(right->scenit()->position()), {100, -50, 0}));
}

TEST_F(EffectsTest, TheShippedColourAssetsLoadAndABadColourNamesItsPlace) {
    // The folder is built from this source file's own path, so the test does not depend on the
    // directory it is started from.
    Hostrun::BuiltIns::SetFolder(
        (std::filesystem::path(__FILE__).parent_path() / "../../../assets/Resources").lexically_normal().string());
    ResLoader* loader = ResLoader::Allocate("ColorModule");
    // The cast gives null both for a failed load and for an asset of another type, and the
    // assertions below stop the test before either pointer is used.
    auto* colors = dynamic_cast<ColorConfig*>(loader->LoadSync("Resources/Config/ColorConfig"));
    auto* custom = dynamic_cast<CustomColorConfig*>(loader->LoadSync("Resources/Config/CustomColorConfig"));
    ASSERT_NE(colors, nullptr);
    ASSERT_NE(custom, nullptr);
    EXPECT_GE(colors->colors.size(), 2u);
    for (const auto* list : {&custom->StarColors, &custom->BtnColors, &custom->EnergyColor, &custom->SignPrefabColor,
                             &custom->GradeColor, &custom->TrashColor, &custom->BtnColor})
        EXPECT_FALSE(list->empty());
    EXPECT_EQ(custom->StarColors[1].a, 1);
    loader->Recycle2Cache();

    Hostrun::Testing::TempFolder builtIns;
    // The first colour is valid and the second is not, so the message has to name index 1 and not
    // merely the list.
    builtIns.Write("Bad.config", R"({"type": "ColorConfig", "colors": ["#FF0000", "red"]})");
    Hostrun::BuiltIns::SetFolder(builtIns.path());
    std::string error;
    EXPECT_EQ(Hostrun::BuiltIns::Load("Bad", &error), nullptr);
    EXPECT_NE(error.find("colors[1]"), std::string::npos) << error;
}

}  // namespace
}  // namespace Ostra
