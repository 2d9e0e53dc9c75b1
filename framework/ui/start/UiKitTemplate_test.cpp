// The UI kit's behaviours authored as data: a template names them, gives
// their fields and references, and copies (pooled health bars) keep their
// references inside the copy.
#include <gtest/gtest.h>

#include "platform/assets/Template.h"
#include "framework/ui/audio/SoundButton.h"
#include "framework/ui/effects/MeshEffects.h"
#include "framework/ui/effects/ShaderEffects.h"
#include "framework/ui/helpers/CameraSizeAdjuster.h"
#include "framework/ui/helpers/PositionAdjuster.h"
#include "framework/ui/helpers/RectHelpers.h"
#include "framework/ui/start/UiKitTypes.h"
#include "framework/ui/testing/UiKitTestSupport.h"
#include "platform/ui/UiTypes.h"
#include "framework/ui/world/FollowTarget.h"
#include "framework/ui/world/WorldUI.h"

namespace Ostra {
namespace {

using Hostrun::Scenit;

// References are written as paths from the scenit that holds the behaviour: "." is that scenit,
// ".." its parent and a plain name a child. Colours appear in both accepted forms, a hex string
// and an array of fractions, so one template exercises both readers.
constexpr const char* kBar = R"({
  "name": "HealthBar",
  "behaviours": [
    {"type": "RectTransform", "sizeDelta": [120, 16]},
    {"type": "WorldUIBindTransform", "targetUI": ".", "uiOffset": [0, 30, 0], "worldOffset": [0, 1.5, 0]},
    {"type": "SizeAdjuster", "target": "Fill", "offset": [4, 4]}
  ],
  "children": [
    {"name": "Fill", "behaviours": [
      {"type": "RectTransform", "sizeDelta": [100, 10]},
      {"type": "Image"},
      {"type": "Gradient", "topColor": "#FF0000", "bottomColor": [0, 0, 1]},
      {"type": "UIMeshModify", "bindPos": [[0, 0, 0], [0, 10, 0], [100, 10, 0], [100, 0, 0]]},
      {"type": "AlphaGradient", "maxStep": 0.1}
    ]},
    {"name": "Close", "behaviours": [
      {"type": "RectTransform"},
      {"type": "Image"},
      {"type": "SoundButton", "clickSound": "Resources/Sound/close", "useDefaultSound": false},
      {"type": "ButtonSoundCompo", "soundName": "Resources/Sound/extra"}
    ]},
    {"name": "Menu", "behaviours": [
      {"type": "RectTransform"},
      {"type": "PositionAdjuster", "root": "Popup", "offset": [5, -5], "animTime": 0.5, "animEase": "OutBack"},
      {"type": "FollowTarget", "target": "..", "offset": [0, 0, -3], "lookAtTarget": true}
    ], "children": [{"name": "Popup", "behaviours": [{"type": "RectTransform"}]}]},
    {"name": "Camera", "behaviours": [
      {"type": "Camera", "orthographic": true},
      {"type": "CameraSizeAdjuster", "referenceResolution": [1080, 1920], "matchMode": "Width", "needFit": false}
    ]}
  ]
})";

// Registers the engine's UI types as well as the kit's, since the templates mix both:
// RectTransform, Image and Camera sit beside Gradient and SoundButton.
class UiKitTemplateTest : public Testing::UiKitWorld {
protected:
    void SetUp() override {
        Hostrun::RegisterUiTypes();
        RegisterUiKitTypes();
    }
};

// Follows one template through three stages: the fields right after instantiation, the layout
// after a step of the world, and the references inside a copy of the result.
TEST_F(UiKitTemplateTest, ATemplateConfiguresTheKitsBehavioursAndACopyKeepsItsOwnReferences) {
    std::string error;
    auto bar = Hostrun::TemplateAsset::Parse(kBar, &error);
    ASSERT_NE(bar, nullptr) << error;
    // Capturing starts after parsing, whose problems go to the error string, so the lines checked
    // below come from Instantiate.
    Hostrun::Testing::LogCapture errors;
    Scenit* made = bar->Instantiate();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(errors.lines.empty()) << (errors.lines.empty() ? "" : errors.lines.front());

    auto* element = made->GetBehaviour<WorldUIBindTransform>();
    EXPECT_EQ(element->targetUI(), made);
    EXPECT_EQ(element->uiOffset(), (Hostrun::Vec3{0, 30, 0}));
    EXPECT_EQ(element->binding(), nullptr) << "nothing is followed yet";
    auto* gradient = made->FindPath("Fill")->GetBehaviour<Gradient>();
    // The hex form and the fractions both end up as bytes, 1 becoming 255, and the alpha that
    // neither states is read as 255.
    EXPECT_EQ(gradient->topColor, (Hostrun::Color32{255, 0, 0, 255}));
    EXPECT_EQ(gradient->bottomColor, (Hostrun::Color32{0, 0, 255, 255}));
    EXPECT_EQ(made->FindPath("Fill")->GetBehaviour<UIMeshModify>()->bindPos().size(), 4u);
    EXPECT_FLOAT_EQ(made->FindPath("Fill")->GetBehaviour<AlphaGradient>()->m_MaxStep, 0.1f);
    auto* close = made->FindPath("Close")->GetBehaviour<SoundButton>();
    EXPECT_EQ(close->m_ClickSound, "Resources/Sound/close");
    EXPECT_FALSE(close->m_UseDefaultSound);
    EXPECT_EQ(made->FindPath("Close")->GetBehaviour<ButtonSoundCompo>()->soundName, "Resources/Sound/extra");
    auto* adjuster = made->FindPath("Menu")->GetBehaviour<PositionAdjuster>();
    // "Popup" is resolved from Menu, which holds the adjuster, and so means Menu/Popup and not a
    // child of the bar.
    EXPECT_EQ(adjuster->m_Root.get(), Hostrun::RectTransform::Of(made->FindPath("Menu/Popup")));
    EXPECT_EQ(adjuster->m_AnimEase, Hostrun::Ease::OutBack);
    auto* follower = made->FindPath("Menu")->GetBehaviour<FollowTarget>();
    // The parent path leads from Menu up to the bar's own root.
    EXPECT_EQ(follower->target(), made);
    auto* camera = made->FindPath("Camera")->GetBehaviour<Hostrun::Camera>();
    // Checked before the world has stepped, so the size cannot depend on a first frame.
    EXPECT_FLOAT_EQ(camera->orthographicSize, 9.6f) << "sized when made";

    Scenit* soldier = Scenit::Create("Soldier");
    // The soldier is a separate scenit outside the bar, which matters for the copy below: it is
    // the one reference that must not be redirected.
    element->followTransform(soldier);
    world.Step(0.02);
    EXPECT_EQ(made->GetBehaviour<SizeAdjuster>()->m_Target.get(), Hostrun::RectTransform::Of(made->FindPath("Fill")));
    // The adjuster sits on the bar and targets Fill, so the bar takes Fill's 100 x 10 plus the
    // offset of 4 x 4, in place of the 120 x 16 the template gave it.
    EXPECT_EQ(Hostrun::RectTransform::Of(made)->rect().size(), (Hostrun::Vec2{104, 14}));

    // Copied from the live bar and not from the template, so state set at run time, such as the
    // followed soldier, has to come along too.
    Scenit* copy = Scenit::Instantiate(*made);
    auto* copied = copy->GetBehaviour<WorldUIBindTransform>();
    // A reference to something inside the original must point at its counterpart in the copy;
    // otherwise a pooled bar would move the bar it was copied from.
    EXPECT_EQ(copied->targetUI(), copy);
    // The soldier lies outside the copied tree, so both bars follow the same one.
    EXPECT_EQ(copied->followTransform(), soldier);
    EXPECT_EQ(copy->GetBehaviour<SizeAdjuster>()->m_Target.get(), Hostrun::RectTransform::Of(copy->FindPath("Fill")));
    // The upward reference is redirected as well, to the copy's root.
    EXPECT_EQ(copy->FindPath("Menu")->GetBehaviour<FollowTarget>()->target(), copy);
    EXPECT_EQ(copy->FindPath("Menu")->GetBehaviour<PositionAdjuster>()->m_Root.get(),
              Hostrun::RectTransform::Of(copy->FindPath("Menu/Popup")));
}

// Feeds an enum field a name that is not among its values and expects the complaint to quote it.
TEST_F(UiKitTemplateTest, AFieldOfTheWrongKindNamesItself) {
    std::string error;
    auto bad = Hostrun::TemplateAsset::Parse(
        R"({"name": "X", "behaviours": [{"type": "PositionAdjuster", "animEase": "Wobbly"}]})", &error);
    Hostrun::Testing::LogCapture errors;
    // Parsing may already refuse the template, in which case there is nothing to instantiate.
    Scenit* made = bad ? bad->Instantiate() : nullptr;
    // Either stage may report the bad value: Parse through its error string or Instantiate through
    // the log.
    EXPECT_TRUE(errors.Contains("Wobbly") || error.find("Wobbly") != std::string::npos)
        << error << (errors.lines.empty() ? "" : errors.lines.front());
    (void)made;
}

}  // namespace
}  // namespace Ostra
