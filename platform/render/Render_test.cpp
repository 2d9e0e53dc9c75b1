// The renderer's data: built-in shaders by name, materials made from
// configuration files and templates, and the glyph atlas's cache.
#include "platform/render/Render.h"

#include <gtest/gtest.h>

#include "platform/assets/BuiltIns.h"
#include "platform/assets/Template.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/Shaders.h"
#include "platform/testing/AssetTestSupport.h"
#include "platform/testing/UiTestSupport.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTypes.h"

using namespace Hostrun;

namespace {

// The count check and the lookups work together: if the table has as many shaders as this list and
// each listed name is found, a shader added to the table has to be added here too.
TEST(ShadersTest, EveryDrawModeHasOneNamedShader) {
    struct Case {
        std::string_view name;
        DrawMode mode;
    };
    const Case cases[] = {
        {Shaders::kSprite, DrawMode::Sprite},       {Shaders::kUi, DrawMode::Ui},
        {Shaders::kAdditive, DrawMode::Additive},   {Shaders::kGreyscale, DrawMode::Greyscale},
        {Shaders::kCircleReveal, DrawMode::CircleReveal}, {Shaders::kClipRect, DrawMode::ClipRect},
        {Shaders::kSurface, DrawMode::Surface},           {Shaders::kCutout, DrawMode::Cutout},
    };
    EXPECT_EQ(Shaders::All().size(), std::size(cases));
    for (const Case& c : cases) {
        const Shader* s = Shaders::Find(c.name);
        // An ASSERT, because the next two lines read through the pointer.
        ASSERT_NE(s, nullptr) << c.name;
        EXPECT_EQ(s->mode, c.mode);
        EXPECT_TRUE(s->isSupported);
    }
    EXPECT_EQ(Shaders::Find("hostrun/additive"), nullptr) << "names are case-sensitive";
    EXPECT_EQ(Shaders::Find(""), nullptr);
}

// Both type registrations come before any loading or parsing, which look types up by the names in
// the JSON. The folder setting is static and outlives a test while the temporary folder goes with
// the fixture, so TearDown replaces it before the member is destroyed.
class MaterialFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterUiTypes();
        RegisterRenderTypes();
        BuiltIns::SetFolder(folder.path());
    }
    void TearDown() override { BuiltIns::SetFolder(""); }
    Testing::TempFolder folder;
    World world;
};

TEST_F(MaterialFileTest, AConfigurationFileMakesAMaterialThatTemplatesName) {
    // The hex colour is red, green, blue, alpha: "#FF000080" has alpha 0x80 = 128, hence the 128 /
    // 255 expected below. "_SrcBlend" is listed among the floats and is still read back as the
    // integer 5.
    folder.Write("Materials/Glow.config", R"({"type": "Material", "shader": "Hostrun/Additive",
        "floats": {"_Radium": 0.25, "_SrcBlend": 5}, "colors": {"_Color": "#FF000080"},
        "vectors": {"_Edge": [0.1, 0.2, 0.9, 0.8]}, "keywords": ["_ALPHABLEND_ON"], "renderQueue": 3100})");
    auto* m = BuiltIns::Load<Material>("Materials/Glow");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->shader, Shaders::Find(Shaders::kAdditive));
    EXPECT_FLOAT_EQ(m->GetFloat("_Radium"), 0.25f);
    EXPECT_EQ(m->GetInt("_SrcBlend"), 5);
    EXPECT_EQ(m->color(), (Color{1, 0, 0, 128 / 255.f}));
    EXPECT_EQ(m->GetVector("_Edge"), (Vec4{0.1f, 0.2f, 0.9f, 0.8f}));
    EXPECT_TRUE(m->IsKeywordEnabled("_ALPHABLEND_ON"));
    EXPECT_EQ(m->effectiveRenderQueue(), 3100);
    EXPECT_FALSE(m->HasProperty("_Missing"));
    // The second argument is what comes back when the property is missing.
    EXPECT_EQ(m->GetFloat("_Missing", -1), -1);

    auto t = TemplateAsset::Parse(R"({"name": "fx", "behaviours": [
        {"type": "SpriteRenderer", "material": "Materials/Glow", "sortingLayer": 2, "sortingOrder": -3,
         "flipX": true, "color": [0, 1, 0]},
        {"type": "RectTransform"},
        {"type": "Image", "material": "Materials/Glow"}]})");
    ASSERT_NE(t, nullptr);
    Scenit* s = t->Instantiate();
    auto* sprite = s->GetBehaviour<SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    // Pointers are compared, not contents: the template's name leads to the very object that Load
    // returned, so the renderers share one material.
    EXPECT_EQ(sprite->material, m);
    EXPECT_EQ(sprite->sortingLayer, 2);
    EXPECT_EQ(sprite->sortingOrder, -3);
    EXPECT_TRUE(sprite->flipX);
    // The template gives three numbers for the colour, and alpha is filled in as 1.
    EXPECT_EQ(sprite->color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(s->GetBehaviour<Image>()->material, m);
}

TEST_F(MaterialFileTest, AnUnknownShaderOrAMissingMaterialIsAnError) {
    folder.Write("Materials/Bad.config", R"({"type": "Material", "shader": "Hostrun/Glass"})");
    std::string error;
    EXPECT_EQ(BuiltIns::Load("Materials/Bad", &error), nullptr);
    EXPECT_NE(error.find("no shader named \"Hostrun/Glass\""), std::string::npos) << error;

    auto t = TemplateAsset::Parse(R"({"behaviours": [{"type": "SpriteRenderer", "material": "Materials/None"}]})");
    // The capture starts after Parse and before Instantiate, so the message it finds was logged
    // while the behaviour was being made. The renderer still exists afterwards, only without a
    // material.
    Testing::LogCapture errors;
    Scenit* s = t->Instantiate();
    EXPECT_EQ(s->GetBehaviour<SpriteRenderer>()->material, nullptr);
    EXPECT_TRUE(errors.Contains("no material at \"Materials/None\"")) << (errors.lines.empty() ? "" : errors.lines[0]);
}

TEST_F(MaterialFileTest, ARenderersOwnMaterialCopyChangesThatRendererOnly) {
    folder.Write("Materials/Tint.config", R"({"type": "Material", "shader": "Hostrun/Sprite",
        "colors": {"_Color": [1, 1, 1, 1]}})");
    auto t = TemplateAsset::Parse(R"({"name": "house", "behaviours": [
        {"type": "MeshRenderer", "material": "Materials/Tint", "sortingOrder": 4}]})");
    ASSERT_NE(t, nullptr);
    auto* shared = BuiltIns::Load<Material>("Materials/Tint");
    auto* a = t->Instantiate()->GetBehaviour<MeshRenderer>();
    auto* b = t->Instantiate()->GetBehaviour<MeshRenderer>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->sortingOrder, 4);

    // The first call copies the shared material and puts the copy in the renderer's own material
    // field; the second call returns that same copy.
    Material* own = a->instanceMaterial();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, shared);
    EXPECT_EQ(a->instanceMaterial(), own) << "made once";
    EXPECT_EQ(a->material, own) << "and drawn from then on";
    own->SetColor(Color{1, 1, 1, 0.4f});
    // The change of alpha to 0.4 stays in the copy. The shared material keeps the 1 from its file,
    // and the second renderer still points to it.
    EXPECT_EQ(shared->color().a, 1);
    EXPECT_EQ(b->material, shared);

    // A copy of a renderer that owns a copy makes its own, not shares it.
    auto* c = Scenit::Instantiate(*a->scenit())->GetBehaviour<MeshRenderer>();
    // The new copy starts at alpha 0.4, the value in the first renderer's copy, and not at the 1
    // of the shared file.
    Material* copied = c->instanceMaterial();
    EXPECT_NE(copied, own);
    EXPECT_EQ(copied->color().a, 0.4f) << "from what the original drew";
    // With no material set there is nothing to copy.
    EXPECT_EQ(MeshRenderer().instanceMaterial(), nullptr);
}

// The exact counts of hits and misses need an atlas that nothing has drawn from yet. A new pair of
// character and size is a miss, and asking for it again is a hit that returns the same rectangle.
TEST(GlyphAtlasTest, AGlyphIsRenderedOncePerSizeAndPlacedInsideTheAtlas) {
    World world;
    Font* font = Testing::TestFont();
    GlyphAtlas& atlas = font->atlas();
    const Rect a = atlas.UvOf('A', 20);
    EXPECT_EQ(atlas.misses(), 1u);
    EXPECT_EQ(atlas.UvOf('A', 20), a);
    EXPECT_EQ(atlas.hits(), 1u);
    EXPECT_GT(a.width, 0);
    EXPECT_GT(a.height, 0);
    EXPECT_GE(a.x, 0);
    EXPECT_LE(a.xMax(), 1);
    EXPECT_GE(a.y, 0);
    EXPECT_LE(a.yMax(), 1);
    // The ink box's size in atlas pixels is the glyph's at that size.
    const Font::Glyph g = font->GlyphOf('A', 20);
    // The rectangle is in fractions of the atlas, so it is multiplied by the atlas's size to
    // compare it with the ink box in pixels.
    EXPECT_NEAR(a.width * float(atlas.width()), g.maxX - g.minX, 0.01f);
    EXPECT_NEAR(a.height * float(atlas.height()), g.maxY - g.minY, 0.01f);

    const Rect bigger = atlas.UvOf('A', 40);
    EXPECT_EQ(atlas.misses(), 2u) << "another size is another glyph";
    // Twice the size should be about twice as wide; 1.9 leaves room for rounding.
    EXPECT_GT(bigger.width, a.width * 1.9f);
    EXPECT_EQ(atlas.UvOf(' ', 20), Rect{}) << "a blank has no ink";
    EXPECT_EQ(atlas.generation(), 0u) << "nothing moved";

    // A backend that copied the pixels at some version finds only what changed since.
    const uint64_t copied = atlas.version();
    // The version was taken just before this new glyph, so its rows are what the query below
    // reports. The bound of 40 rows checks that a small glyph does not mark a large part of the
    // atlas as changed.
    atlas.UvOf('B', 20);
    int first = 0, end = 0;
    atlas.ChangedRows(copied, first, end);
    EXPECT_LT(first, end);
    EXPECT_LE(end - first, 40);
    // Asked from the current version, the range is empty, which shows as first equal to end.
    atlas.ChangedRows(atlas.version(), first, end);
    EXPECT_EQ(first, end);
}

}  // namespace
