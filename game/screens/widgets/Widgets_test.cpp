// The game's widgets on small trees of their own.
#include <gtest/gtest.h>

#include "game/screens/start/ScreensStart.h"
#include "platform/assets/Template.h"
#include "game/screens/widgets/Buttons.h"
#include "game/screens/widgets/MaskEffects.h"
#include "game/screens/widgets/Motions.h"
#include "game/screens/widgets/Scalers.h"
#include "game/screens/widgets/UILineRenderer.h"
#include "platform/device/Screen.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Render.h"
#include "platform/render/Shaders.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/VertexHelper.h"
#include "platform/widgets/Toggle.h"

namespace Tambro::Game {
namespace {

using Hostrun::Scenit;
using Hostrun::Vec2;
using Hostrun::Vec3;

// Gives each test its own world, moved on by hand in frames of 1/60 second, so timed widgets run
// without a real clock. Build goes through the template parser to cover the fields a widget reads,
// while Rect makes a bare node for tests that set a widget up in code.
class WidgetsTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;
    WidgetsTest() {
        StartScreens();
        Hostrun::Screen::SetSize(1080, 1920);
    }
    // The screen size is global and the scaler test changes it, so it is put back for whatever
    // test runs next.
    ~WidgetsTest() override { Hostrun::Screen::SetSize(1080, 1920); }
    void Seconds(double s) {
        // The small margin keeps rounding in the summed time from adding a frame: 0.2 seconds is
        // 12 steps, not 13. A time between two frames rounds up, so 0.08 is 5 steps.
        for (double t = 0; t < s - 1e-9; t += kFrame) world.Step(kFrame);
    }
    // A tree from template text, as templates make widgets.
    Scenit* Build(std::string_view json) {
        std::string error;
        auto tmpl = Hostrun::TemplateAsset::Parse(json, &error);
        EXPECT_TRUE(tmpl) << error;
        // A template that fails to parse yields null after the failed expectation, and tests use
        // the result unchecked, so broken JSON shows its error first.
        Scenit* s = tmpl ? tmpl->Instantiate() : nullptr;
        // One frame runs before the tree is returned, so tests see widgets that have already been
        // through a step.
        world.Step(kFrame);
        return s;
    }
    static Scenit* Rect(const char* name, Vec2 size, Scenit* parent = nullptr) {
        Scenit* s = Scenit::Create(name, parent);
        s->AddBehaviour<Hostrun::RectTransform>()->SetSizeDelta(size);
        return s;
    }
    Hostrun::World world;
    Hostrun::PointerEventData pointer;
};

// Follows one press through the hold, the restart and the release, then checks that a button that
// isn't interactable ignores both press and click.
TEST_F(WidgetsTest, AHeldPressRaisesHoldEnoughOnceAndStartsOverWhileTheFingerStays) {
    Scenit* s = Build(R"({"name": "Hold",
        "behaviours": [{"type": "RectTransform", "sizeDelta": [100, 100]}, {"type": "Image"},
                       {"type": "PressAndHoldButton", "imgFill": "Fill"}],
        "children": [{"name": "Fill", "behaviours": [{"type": "RectTransform"},
                                                     {"type": "Image", "imageType": "Filled"}]}]})");
    auto* button = s->GetBehaviour<PressAndHoldButton>();
    auto* fill = s->FindChild("Fill")->GetBehaviour<Hostrun::Image>();
    int holds = 0, clicks = 0, ups = 0;
    button->onHoldEnough.Add([&](Scenit* who) {
        EXPECT_EQ(who, s);
        ++holds;
    });
    button->onClick.Add([&](Scenit*) { ++clicks; });
    button->onPointerUp.Add([&] { ++ups; });

    button->OnPointerDown(pointer);
    // The press shrinks the button at once, before any frame runs; the release further down has to
    // bring the scale back to 1.
    EXPECT_FLOAT_EQ(s->localScale().x, 0.95f);
    Seconds(0.2);
    // Half full after 0.2 seconds puts the whole hold near 0.4, which the next 0.3 seconds pass
    // with time to spare.
    EXPECT_NEAR(fill->fillAmount(), 0.5f, 0.05f);
    Seconds(0.3);
    // The finger stays down for about 0.1 seconds after the hold completes, so a count of 1 also
    // shows that it isn't raised on each further frame.
    EXPECT_EQ(holds, 1);
    EXPECT_FALSE(button->pressed()) << "started over";
    EXPECT_EQ(fill->fillAmount(), 0) << "although the finger is still down";
    button->OnPointerUp(pointer);
    button->OnPointerClick(pointer);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(clicks, 1) << "a click after a completed hold still counts";
    EXPECT_FLOAT_EQ(s->localScale().x, 1);

    button->interactable = false;
    button->OnPointerDown(pointer);
    button->OnPointerClick(pointer);
    // The click count has to stay at the 1 reached before the button was disabled.
    EXPECT_FALSE(button->pressed());
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetsTest, TheContentScalerKeepsANineBySixteenLayoutOnAnyScreen) {
    struct Case {
        int width, height;
        bool lockX;
        Vec2 size;
        float child;
    };
    // A 1080 by 2160 screen is 2 high per unit of width against 16/9 for the layout, a factor of
    // 1.125. So 720 by 1280 grows to 810 by 1440, or to 720 by 1440 with lockX, while the child is
    // scaled by 1.125 either way. At 1080 by 1920 the factor is 1 and nothing changes.
    const Case cases[] = {{1080, 2160, false, {810, 1440}, 1.125f},
                          {1080, 2160, true, {720, 1440}, 1.125f},
                          {1080, 1920, false, {720, 1280}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        Hostrun::Screen::SetSize(c.width, c.height);
        Scenit* s = Rect("Content", {720, 1280});
        Scenit* child = Scenit::Create("Sub", s);
        auto* scaler = s->AddBehaviour<UIContentScaler>();
        // Set before the first step, so the scaler already sees it when the layout is worked out.
        scaler->lockX = c.lockX;
        world.Step(kFrame);
        Hostrun::RectTransform* rect = Hostrun::RectTransform::Of(s);
        EXPECT_NEAR(rect->rect().width, c.size.x, 1e-3);
        EXPECT_NEAR(rect->rect().height, c.size.y, 1e-3);
        EXPECT_NEAR(child->localScale().x, c.child, 1e-6);
        Scenit::Destroy(s);
        world.Step(kFrame);
    }
}

TEST_F(WidgetsTest, AToggleButtonSlidesItsKnobAndTellsTheNewState) {
    Scenit* s = Build(R"({"name": "Switch",
        "behaviours": [{"type": "RectTransform", "sizeDelta": [120, 60]}, {"type": "Image"},
                       {"type": "Toggle", "isOn": false}, {"type": "ToggleButton", "bar": "Knob"}],
        "children": [{"name": "Knob", "behaviours": [{"type": "RectTransform", "sizeDelta": [56, 56]}]}]})");
    Scenit* knob = s->FindChild("Knob");
    // The off position is at -25 and the on position at 25, and Build's single frame is enough to
    // place the knob for a toggle that starts off.
    EXPECT_FLOAT_EQ(knob->localPosition().x, -25);
    std::vector<bool> told;
    s->GetBehaviour<ToggleButton>()->EventHandler.Add([&](bool on) { told.push_back(on); });
    s->GetBehaviour<Hostrun::Toggle>()->SetIsOn(true);
    // No frame has run since SetIsOn, so the event has to come from within that call, and exactly
    // once.
    EXPECT_EQ(told, std::vector<bool>{true});
    // Five frames in, the knob must be strictly between its two ends, which shows that it slides
    // rather than jumps. Six more must bring it to rest.
    Seconds(0.08);
    EXPECT_GT(knob->localPosition().x, -25);
    EXPECT_LT(knob->localPosition().x, 25);
    Seconds(0.1);
    EXPECT_FLOAT_EQ(knob->localPosition().x, 25);
}

TEST_F(WidgetsTest, ALineOfTooFewPointsDrawsNothingAndCapsAreTwentyFourLong) {
    Scenit* s = Rect("Line", {200, 200});
    s->AddBehaviour<Hostrun::Canvas>();
    Scenit* g = Rect("Graphic", {200, 200}, s);
    auto* line = g->AddBehaviour<UILineRenderer>();
    line->Points = {{5, 5}};
    // The mesh has to be asked for before Points is checked, since building it is what replaces
    // the single point (5, 5) by two at (0, 0).
    const Hostrun::UiMesh& empty = line->mesh();
    EXPECT_EQ(line->Points, (std::vector<Vec2>{{0, 0}, {0, 0}}));
    EXPECT_EQ(line->lastPoint(), (Vec2{0, 0}));
    // Vertices q and q + 2 are opposite corners of a quad, one at the start of the segment and one
    // at its end, so an equal x means no length along the line.
    for (size_t q = 0; q + 3 < empty.vertices.size(); q += 4)
        EXPECT_EQ(empty.vertices[q].position.x, empty.vertices[q + 2].position.x) << "no width: nothing shows";

    line->Points = {{0, 0}, {100, 0}};
    line->LineThickness = 2;
    // Points and LineThickness are plain fields; without this call mesh() would have no notice of
    // the change.
    line->SetVerticesDirty();
    const Hostrun::UiMesh& mesh = line->mesh();
    ASSERT_EQ(mesh.vertices.size(), 12u) << "a cap, the middle, a cap";
    // The pivot is the centre: points are offset by half the rectangle.
    auto at = [&](size_t i) { return mesh.vertices[i].position + Vec3{100, 100, 0}; };
    // Corner 2 of a quad is the upper one at its end. Vertex 2 therefore closes the first cap at
    // 24, and vertex 6 closes the middle at 100 - 24 = 76.
    EXPECT_NEAR(at(2).x, 24, 1e-4);
    EXPECT_NEAR(at(6).x, 76, 1e-4);
    // A thickness of 2 puts the edges 1 below and 1 above the line.
    EXPECT_NEAR(at(0).y, -1, 1e-4);
    EXPECT_NEAR(at(1).y, 1, 1e-4);
    EXPECT_EQ(mesh.vertices[0].uv0, (Vec2{0, 0}));
    EXPECT_EQ(mesh.vertices[4].uv0, (Vec2{0.5f, 0}));
    EXPECT_EQ(mesh.vertices[10].uv0, (Vec2{1, 1}));
    // Three quads of two triangles each, 3 * 2 * 3 = 18.
    EXPECT_EQ(mesh.indices.size(), 18u);

    line->lastPoint({50, 50});
    EXPECT_EQ(line->Points.back(), (Vec2{50, 50}));
}

TEST_F(WidgetsTest, RotateSelfTurnsUntilStoppedAndStaysWhereItStopped) {
    Scenit* s = Scenit::Create("Spinner");
    auto* spin = s->AddBehaviour<RotateSelf>();
    spin->StartRotate();
    spin->StartRotate();  // already turning
    // Sixteen frames have to take the spinner past 90 degrees.
    Seconds(0.25 + kFrame);
    EXPECT_TRUE(spin->rotating());
    // Read before EndRotate with no step in between, so the last check fails both if stopping
    // moves the spinner and if a later frame still turns it.
    const float angle = s->localEulerAngles().z;
    EXPECT_GT(angle, 90);
    spin->EndRotate();
    Seconds(0.1);
    EXPECT_FALSE(spin->rotating());
    EXPECT_FLOAT_EQ(s->localEulerAngles().z, angle);
}

// Covers the outcomes of the check: null for a missing or unsupported shader even when a material
// is offered, the offered material when it already uses the shader, and otherwise a new one.
TEST_F(WidgetsTest, ACameraEffectMakesItsMaterialOnlyFromASupportedShader) {
    const Hostrun::Shader* additive = Hostrun::Shaders::Find(Hostrun::Shaders::kAdditive);
    Hostrun::Shader unsupported{"Test/Unsupported", Hostrun::DrawMode::Sprite, false};
    Hostrun::Material same(additive), other(Hostrun::Shaders::Find(Hostrun::Shaders::kSprite));
    EXPECT_EQ(CameraEffectBase::CheckShaderAndCreatMat(nullptr, &same), nullptr);
    EXPECT_EQ(CameraEffectBase::CheckShaderAndCreatMat(&unsupported, &same), nullptr);
    EXPECT_EQ(CameraEffectBase::CheckShaderAndCreatMat(additive, &same), &same);
    Hostrun::Material* made = CameraEffectBase::CheckShaderAndCreatMat(additive, &other);
    ASSERT_TRUE(made);
    EXPECT_NE(made, &other);
    EXPECT_EQ(made->shader, additive);

    auto* effect = Scenit::Create("Cam")->AddBehaviour<CameraEffectBase>();
    effect->shader = additive;
    Hostrun::Material* first = effect->Material();
    // Asking twice must return the same material rather than make one on each call.
    EXPECT_EQ(effect->Material(), first) << "kept";
}

TEST_F(WidgetsTest, AMaskClipsTheParticlesUnderItToItsRectangleOnce) {
    Scenit* canvas = Rect("Canvas", {1080, 1920});
    canvas->AddBehaviour<Hostrun::Canvas>();
    Scenit* mask = Rect("Mask", {200, 100}, canvas);
    mask->AddBehaviour<Hostrun::Image>();
    mask->AddBehaviour<MyMask>();
    Scenit* fx = Scenit::Create("Fx", mask);
    fx->AddBehaviour<Hostrun::ParticleSystem>();
    auto* renderer = fx->AddBehaviour<Hostrun::ParticleSystemRenderer>();
    Hostrun::Material material(Hostrun::Shaders::Find(Hostrun::Shaders::kClipRect));
    renderer->material = &material;
    // The clip bounds are written during this step and not again, so the renderer and its material
    // have to be in place before it.
    world.Step(kFrame);
    // The canvas over the screen: the mask's world place is its screen place.
    const Vec3 at = mask->position();
    Vec2 c;
    ASSERT_TRUE(Hostrun::RectUtility::ScreenPointToLocalPointInRectangle(*Hostrun::RectTransform::Of(canvas),
                                                                         {at.x, at.y}, nullptr, c));
    // On this screen the width to height ratio is 0.5625, so k is about 1.505.
    const float k = 0.8465608f / (1080.0f / 1920.0f);
    // The mask is 200 by 100, so its left edge lies 100 left of its centre c and its top edge 50
    // above it. With c at (0, 0), _MinX would be -1 / 1.505, about -0.664.
    EXPECT_NEAR(material.GetFloat("_MinX"), (-100 + c.x) / 100 / k, 1e-4);
    EXPECT_NEAR(material.GetFloat("_MaxY"), (-50 + c.y + 100) / 100 / k, 1e-4);
    // Had the bounds followed, this move would shift _MinX by 3 / k, about 1.99, far beyond the
    // tolerance.
    mask->SetLocalPosition({300, 0, 0});
    world.Step(kFrame);
    EXPECT_NEAR(material.GetFloat("_MinX"), (-100 + c.x) / 100 / k, 1e-4) << "not followed later";
}

}  // namespace
}  // namespace Tambro::Game
