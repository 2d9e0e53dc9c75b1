/*
 * Tests the render helpers: the gradient, the material modes, occluder fading, the model stage and
 * shader re-binding. The first two call static functions directly. The others build small scenes
 * on the shared battle world fixture; the occluder tests step them with Frame and then read each
 * renderer's own material, while the stage tests build a template and reach its component through
 * the singleton.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/assets/Template.h"
#include "platform/render/Camera.h"
#include "game/battle/render/CameraCutPiexlWithOutRole.h"
#include "game/battle/render/ColorGradientHelper.h"
#include "game/battle/render/RenderCamMgr.h"
#include "platform/render/RenderTexture.h"
#include "game/battle/render/ShaderFinders.h"
#include "platform/render/Shaders.h"
#include "platform/scene/Physics.h"
#include "platform/scene/Scenit.h"
#include "game/battle/testing/BattleViewTestSupport.h"
#include "platform/ui/Image.h"

namespace Tambro::Game {
namespace {

using Hostrun::Color;
using Hostrun::Material;
using Hostrun::Scenit;
using Mode = CameraCutPiexlWithOutRole::RenderingMode;

// Colour gradient ------------------------------------------------------------------

TEST(ColorGradientHelperTest, StopsAreEvenlySpacedAndBlendedInPairs) {
    // Blue has alpha 0 while the others have 1, so a blend that ignored alpha would show up at p =
    // 0.75.
    const Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 0};
    const std::vector<Color> rgb{red, green, blue};
    const struct {
        // Three stops give a step of 0.5, so 0.25 falls halfway through the first pair and 0.75
        // halfway through the second. The values 3 and -1 lie outside the range and must clamp to
        // the end stops.
        float p;
        Color want;
    } cases[] = {
        {0, red},
        {0.25f, {0.5f, 0.5f, 0, 1}},
        {0.5f, green},
        {0.75f, {0, 0.5f, 0.5f, 0.5f}},  // alpha blends too
        {1, blue},
        {3, blue},
        {-1, red},
    };
    for (const auto& c : cases) {
        const Color got = ColorGradientHelper::CalcualteColor(rgb, c.p);
        EXPECT_NEAR(got.r, c.want.r, 1e-6) << "p " << c.p;
        EXPECT_NEAR(got.g, c.want.g, 1e-6) << "p " << c.p;
        EXPECT_NEAR(got.b, c.want.b, 1e-6) << "p " << c.p;
        EXPECT_NEAR(got.a, c.want.a, 1e-6) << "p " << c.p;
    }
    const std::vector<Color> one{green};
    // A single stop has to return early, since the step would otherwise divide by zero.
    for (float p : {0.f, 0.5f, 1.f}) EXPECT_EQ(ColorGradientHelper::CalcualteColor(one, p), green);
    EXPECT_THROW(ColorGradientHelper::CalcualteColor({}, 0.5f), std::invalid_argument);
}

// Rendering modes ------------------------------------------------------------------

TEST(RenderingModeTest, EachModeSetsBlendingDepthWritesKeywordsAndQueue) {
    // The numbers are written out again here instead of being shared with the code, so a change to
    // the mode table makes the test fail.
    const struct {
        Mode mode;
        int src, dst, zWrite;
        bool test, blend, premultiply;
        int queue;
    } cases[] = {
        {Mode::Opaque, 1, 0, 1, false, false, false, -1},
        {Mode::Cutout, 1, 0, 1, true, false, false, 2450},
        {Mode::Fade, 5, 10, 0, false, true, false, 3000},
        {Mode::Transparent, 1, 10, 0, false, false, true, 3000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // A fresh material for each case keeps one mode's settings from hiding a value that the
        // next mode fails to write.
        Material m;
        // Start from the opposite of what the mode wants.
        for (const char* k : {"_ALPHATEST_ON", "_ALPHABLEND_ON", "_ALPHAPREMULTIPLY_ON"}) m.EnableKeyword(k);
        // For Cutout this leaves _ALPHATEST_ON off and the other two on, so all three keywords
        // must flip for the case to pass.
        if (c.test) m.DisableKeyword("_ALPHATEST_ON");
        if (c.blend) m.DisableKeyword("_ALPHABLEND_ON");
        if (c.premultiply) m.DisableKeyword("_ALPHAPREMULTIPLY_ON");
        CameraCutPiexlWithOutRole::SetMaterialRenderingMode(&m, c.mode);
        // The fallback -9 appears nowhere in the table, so a property that was never set cannot
        // pass by accident.
        EXPECT_EQ(m.GetInt("_SrcBlend", -9), c.src);
        EXPECT_EQ(m.GetInt("_DstBlend", -9), c.dst);
        EXPECT_EQ(m.GetInt("_ZWrite", -9), c.zWrite);
        EXPECT_EQ(m.IsKeywordEnabled("_ALPHATEST_ON"), c.test);
        EXPECT_EQ(m.IsKeywordEnabled("_ALPHABLEND_ON"), c.blend);
        EXPECT_EQ(m.IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"), c.premultiply);
        EXPECT_EQ(m.renderQueue, c.queue);
    }
    Material untouched;
    untouched.renderQueue = 7;
    // 9 is outside the enum and takes the default branch, which returns before the first write;
    // the queue of 7 and the missing property both show that.
    CameraCutPiexlWithOutRole::SetMaterialRenderingMode(&untouched, static_cast<Mode>(9));
    EXPECT_EQ(untouched.renderQueue, 7);
    EXPECT_FALSE(untouched.HasProperty("_SrcBlend"));
}

// Occluder fading ------------------------------------------------------------------

// The camera at z -10 looks at a soldier at the origin; walls stand between
// them at z -5 unless moved aside. All walls share one material.
class OccluderTest : public Testing::BattleViewWorld {
protected:
    void SetUp() override {
        // Three different channel values with full alpha let a test see that only the alpha
        // changes.
        shared.SetColor({0.2f, 0.4f, 0.6f, 1});
        Scenit* soldier = Scenit::Create("Soldier");
        Scenit* cam = Scenit::Create("Cam");
        cam->SetPosition({0, 0, -10});
        cut = cam->AddBehaviour<CameraCutPiexlWithOutRole>();
        // The soldier is given no position, so the ray starts at the origin and runs toward z -10,
        // passing z -5 on the way.
        cut->target = soldier;
    }
    // With x left at 0 the wall stands on the ray; x = 3 moves it clear. The collider is what the
    // ray hits, and the tag decides whether that hit counts.
    Hostrun::Renderer* Wall(const char* name, bool tagged, float x = 0) {
        Scenit* w = Scenit::Create(name);
        w->SetPosition({x, 0, -5});
        if (tagged) w->SetTag("CanCut");
        w->AddBehaviour<Hostrun::BoxCollider>();
        auto* r = w->AddBehaviour<Hostrun::SpriteRenderer>();
        // Sharing one material means a fade written to it, and not to a renderer's copy, would
        // change every wall and show in `shared`.
        r->material = &shared;
        return r;
    }
    static float Alpha(Hostrun::Renderer* r) { return r->instanceMaterial()->color().a; }
    // The fallback -1 keeps a material whose mode was never set from reading as opaque.
    static bool Opaque(Hostrun::Renderer* r) { return r->instanceMaterial()->GetInt("_ZWrite", -1) == 1; }

    Material shared;
    CameraCutPiexlWithOutRole* cut = nullptr;
};

TEST_F(OccluderTest, TaggedObjectsOnTheRayFadeWhileThereAndComeBackWhenTheyLeave) {
    Hostrun::Renderer* wall = Wall("Wall", true);
    // Stands in the same place as the first wall, so the missing tag is the only thing that spares
    // it.
    Hostrun::Renderer* plain = Wall("Plain", false);
    Hostrun::Renderer* aside = Wall("Aside", true, 3);
    Frame();
    EXPECT_FLOAT_EQ(Alpha(wall), 0.4f);
    EXPECT_FALSE(Opaque(wall));
    EXPECT_EQ(wall->instanceMaterial()->GetInt("_DstBlend"), 10) << "transparent";
    EXPECT_FLOAT_EQ(wall->instanceMaterial()->color().b, 0.6f) << "the colour itself is kept";
    EXPECT_FLOAT_EQ(shared.color().a, 1) << "the wall faded its own copy";
    // Every mode writes _ZWrite, so its absence proves that no mode was ever applied to this
    // material.
    EXPECT_FALSE(plain->instanceMaterial()->HasProperty("_ZWrite")) << "untagged: left alone";
    EXPECT_FALSE(aside->instanceMaterial()->HasProperty("_ZWrite")) << "off the ray";
    ASSERT_EQ(cut->colliderObject().size(), 1u);

    // The wall is now in both the last and the current list, and the restoring loop has to skip
    // it.
    Frame();
    EXPECT_FLOAT_EQ(Alpha(wall), 0.4f) << "staying on the ray keeps it faded";

    // Once moved, the wall is in the last list only, so this frame restores alpha 1 and with it
    // the opaque mode and queue -1.
    wall->scenit()->SetPosition({3, 0, -5});
    Frame();
    EXPECT_FLOAT_EQ(Alpha(wall), 1);
    EXPECT_TRUE(Opaque(wall));
    EXPECT_EQ(wall->instanceMaterial()->renderQueue, -1);
    EXPECT_TRUE(cut->colliderObject().empty());
}

TEST_F(OccluderTest, WithoutATargetOrARendererNothingHappens) {
    Scenit* bare = Scenit::Create("Bare");
    bare->SetPosition({0, 0, -5});
    bare->SetTag("CanCut");
    bare->AddBehaviour<Hostrun::BoxCollider>();
    Frame();  // a tagged object without a renderer is passed over
    // The object is listed before its renderer is looked up, so it counts as a hit even though
    // there is nothing to fade.
    EXPECT_EQ(cut->colliderObject().size(), 1u);

    // Created after the first frame, so no earlier fade can have touched it. It stands on the ray,
    // which leaves the cleared target as the reason it stays unchanged.
    Hostrun::Renderer* wall = Wall("Wall", true);
    cut->target = nullptr;
    Frame();
    EXPECT_FALSE(wall->instanceMaterial()->HasProperty("_ZWrite"));
}

// Render-texture stage -------------------------------------------------------------

class RenderCamMgrTest : public Testing::BattleViewWorld {
protected:
    RenderCamMgr* MakeStage(bool withCamera) {
        // The Cam child exists in both variants; only the component's renderCam path differs.
        nlohmann::json stage = {
            {"name", "ModelStage"},
            {"behaviours", {{{"type", "RenderCamMgr"}, {"renderCam", withCamera ? "Cam" : ""}, {"transFreaksRoot", "Root"},
                             {"lightRoot", "Lights"}}}},
            {"children", {{{"name", "Cam"}, {"behaviours", {{{"type", "Camera"}}}}}, {{"name", "Root"}}, {{"name", "Lights"}}}}};
        auto t = Hostrun::TemplateAsset::Parse(stage.dump());
        // EXPECT is used because ASSERT needs a function returning void, and this one returns the
        // stage.
        EXPECT_NE(t, nullptr);
        t->Instantiate();
        return RenderCamMgr::S();
    }
};

TEST_F(RenderCamMgrTest, WithoutACameraThereIsNoSpriteOrTexture) {
    RenderCamMgr* m = MakeStage(false);
    EXPECT_EQ(m->GetRenderSprite(), nullptr);
    EXPECT_EQ(m->GetTexture(), nullptr);
}

TEST_F(RenderCamMgrTest, TheSpriteCoversTheCamerasWholeTextureFromItsCentre) {
    RenderCamMgr* m = MakeStage(true);
    // Unequal sides make a swapped width and height visible in the size check.
    auto* rt = Hostrun::RenderTexture::GetTemporary(256, 128);
    m->renderCam->SetTargetTexture(rt);
    EXPECT_EQ(m->GetTexture(), rt);
    Hostrun::Sprite* sprite = m->GetRenderSprite();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->texture(), rt->image()) << "the texture's own pixels";
    EXPECT_EQ(sprite->pixelSize(), (Hostrun::Vec2{256, 128}));
    EXPECT_EQ(sprite->pivot(), (Hostrun::Vec2{0.5f, 0.5f}));
    // Released last, because the sprite checks above still read the texture's image.
    Hostrun::RenderTexture::ReleaseTemporary(rt);
}

TEST_F(RenderCamMgrTest, ModelsLoadUnderTheRootAndGoWithTheLights) {
    // The template calls itself "tank", so the later name check shows that LoadRes renames the
    // instance after the resource path.
    WriteTemplate("Models/Tank", {{"name", "tank"}});
    RenderCamMgr* m = MakeStage(true);
    Scenit* root = m->transFreaksRoot.get();
    Scenit* lights = m->lightRoot.get();
    ASSERT_TRUE(root && lights);

    Scenit* tank = m->LoadFreak("Resources/Models/Tank");
    ASSERT_NE(tank, nullptr);
    EXPECT_EQ(tank->parent(), root);
    EXPECT_EQ(tank->name(), "Resources/Models/Tank");
    EXPECT_EQ(m->LoadFreak("Resources/Models/None"), nullptr);

    // The root is turned and the lights switched off first, so that OpenLight has both to change
    // back.
    root->SetLocalRotation(Hostrun::Quat::Euler({0, 90, 0}));
    lights->SetActive(false);
    m->OpenLight();
    EXPECT_TRUE(lights->activeSelf());
    EXPECT_EQ(root->localRotation(), Hostrun::Quat{});
    // Opening the lights resets the root but keeps its model; only closing clears it.
    EXPECT_EQ(root->children().size(), 1u);

    m->CloseLight();
    EXPECT_FALSE(lights->activeSelf());
    EXPECT_TRUE(root->children().empty()) << "destroyed at once";
    // Destroying the model does not release its resource, so that is a separate call.
    m->ReleaseRes("Resources/Models/Tank");
}

// Shader re-binding ----------------------------------------------------------------

TEST_F(RenderCamMgrTest, AMaterialFromABundleTakesTheEnginesShaderOfTheSameName) {
    // Has the same name as the engine's shader but a different address, so comparing pointers
    // tells which of the two is in use.
    const Hostrun::Shader bundled{std::string(Hostrun::Shaders::kAdditive)};
    Material m(&bundled);
    Scenit* s = Scenit::Create("glow");
    auto* r = s->AddBehaviour<Hostrun::SpriteRenderer>();
    r->material = &m;
    // Added after the material is set, because the finder reads it in OnCreated and no frame runs
    // before the check.
    s->AddBehaviour<VeltriShaderFinder>();
    EXPECT_EQ(r->instanceMaterial()->shader, Hostrun::Shaders::Find(Hostrun::Shaders::kAdditive));
    EXPECT_EQ(m.shader, &bundled) << "the shared material is left as it was";
}

}  // namespace
}  // namespace Tambro::Game
