/*
 * Tests the guide's hand and mask panels through the panel manager, and the mask component both by
 * the pixels it draws and by the values it feeds a material. The hand tests open the panel with
 * boxed arguments and watch its placement, bobbing and click events. The pixel test compares an
 * offscreen drawing made before the mask opens with drawings made under it. The last fixture
 * builds a target of known size, so that the expected viewport fractions can be worked out by
 * hand. Changes are followed by a Frame call before their effect is checked.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "framework/core/events/EventSystem.h"
#include "framework/guide/panels/GuideHandPanel.h"
#include "framework/guide/panels/GuideHighlightMask.h"
#include "framework/guide/panels/HighlightMaskPanel.h"
#include "platform/device/Screen.h"
#include "platform/render/Render.h"
#include "platform/render/SceneRenderer.h"
#include "framework/guide/testing/GuidePanelTestSupport.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/ScrollView.h"

namespace Ostra {
namespace {

constexpr int32_t kHand = static_cast<int32_t>(EngineUI::GuideHandPanel);
constexpr int32_t kMask = static_cast<int32_t>(EngineUI::HighlightMaskPanel);

class GuidePanelsTest : public Testing::GuidePanelFixture {
protected:
    // Runs one frame after opening, so callers see the hand already placed. The result is null
    // when no panel has that id or it is of another type, hence the ASSERT_TRUE in the callers.
    GuideHandPanel* OpenHand(std::vector<Hostrun::Boxed> args, int32_t uiID = kHand) {
        mgr().OpenTopPanel(uiID, nullptr, std::move(args));
        Frame();
        return dynamic_cast<GuideHandPanel*>(mgr().FindPanel(uiID));
    }
    // Presses the hand's button once and returns how many click events that raised. The hand must
    // be open. The listener captures a local by reference, so it is unregistered before the
    // function returns.
    int HandClicks() {
        int clicks = 0;
        const OnEvent listener([&](int32_t, std::span<const Hostrun::Boxed>) { ++clicks; });
        EventSystem::S().Register(EngineEventID::OnWorldHandBeClick, listener);
        mgr().FindPanel(kHand)->scenit()->FindPath("Button")->GetBehaviour<Hostrun::Button>()->Press();
        EventSystem::S().UnRegister(EngineEventID::OnWorldHandBeClick, listener);
        return clicks;
    }
};

TEST_F(GuidePanelsTest, HandWithoutATargetShowsItsButtonBelowItsCentreAndReportsClicks) {
    GuideHandPanel* hand = OpenHand({});
    ASSERT_TRUE(hand);
    EXPECT_TRUE(hand->button()->scenit()->activeSelf());
    EXPECT_EQ(hand->target(), hand->scenit());
    EXPECT_EQ(hand->handImage()->localPosition(), (Hostrun::Vec3{0, -150, 0}));
    EXPECT_EQ(HandClicks(), 1);
    mgr().ClosePanelAsUIID(kHand);
    Frame();

    Open(kHome);
    // The first argument is the node to point at, the second an offset from it; the offset is why
    // the image ends up higher than the button.
    hand = OpenHand({Hostrun::Boxed(HomeChild("Btn")), Hostrun::Boxed::Of(Hostrun::Vec3{0, 40, 0})});
    ASSERT_TRUE(hand);
    EXPECT_FALSE(hand->button()->scenit()->activeSelf());
    EXPECT_EQ(hand->GetHandPos(), HomeChild("Btn")->position());
    EXPECT_NEAR(hand->handImage()->position().x, HomeChild("Btn")->position().x, 1e-4f);
    EXPECT_GT(hand->handImage()->position().y, HomeChild("Btn")->position().y) << "the offset lifts it";
    EXPECT_EQ(HandClicks(), 0) << "pointing at a node it never reports";
}

TEST_F(GuidePanelsTest, HandIsPlacedAgainOnlyWhenItsTargetMovesInXOrY) {
    Open(kHome);
    Hostrun::Scenit* target = HomeChild("Btn");
    GuideHandPanel* hand = OpenHand({Hostrun::Boxed(target)});
    ASSERT_TRUE(hand);
    Hostrun::Scenit* image = hand->handImage();
    const float baseY = image->localPosition().y;
    // Thirty frames make the half second named below, so the bob rises about 0.25 units a frame:
    // 30 times 0.25 is 7.5.
    for (int i = 0; i < 30; ++i) Frame();
    const float bobbed = image->localPosition().y;
    EXPECT_NEAR(bobbed - baseY, 7.5f, 0.6f) << "half a second of a 15-unit bob";

    // Only z changes here. Had the hand been placed again, the image would have dropped back to
    // its base height instead of passing the bobbed one.
    target->SetPosition(target->position() + Hostrun::Vec3{0, 0, 5});
    Frame();
    EXPECT_GT(image->localPosition().y, bobbed) << "a move in z keeps the bob going";

    target->SetPosition(target->position() + Hostrun::Vec3{50, 0, 0});
    Frame();
    // The restarted bob may already have run for a frame, about 0.25 units, which the tolerance of
    // 0.6 allows for.
    EXPECT_NEAR(image->localPosition().y, baseY, 0.6f) << "a move in x puts the hand back and restarts the bob";
    EXPECT_NEAR(image->position().x, target->position().x, 0.01f);
}

TEST_F(GuidePanelsTest, HandWithAZeroBobIsPlacedWithoutATween) {
    nlohmann::json hand =
        nlohmann::json::parse(std::ifstream(resources.path() + "/UI/Panels/Guide/GuideHandPanel.template"));
    // The shipped template is reused with only its bob distance set to zero, so the rest of the
    // panel stays as players get it.
    for (auto& b : hand["behaviours"])
        if (b["type"] == "GuideHandPanel") b["moveToPos"] = {0, 0, 0};
    WriteJson("FlatHand", hand);
    // The altered template gets a panel id of its own, which OpenHand is then given in place of
    // kHand.
    UIDataTable::AddPanelData(3, nullptr, "Test/FlatHand", true, 0);
    Open(kHome);
    GuideHandPanel* flat = OpenHand({Hostrun::Boxed(HomeChild("Btn"))}, 3);
    ASSERT_TRUE(flat);
    // A result of 0 means there was no tween on the image to kill.
    EXPECT_EQ(Hostrun::Tweens::Kill(flat->handImage()), 0);
    EXPECT_NEAR(flat->handImage()->position().x, HomeChild("Btn")->position().x, 0.01f);
}

TEST_F(GuidePanelsTest, MaskPanelReportsItsSortingOrderAtOpenAndAtEveryReorder) {
    std::vector<int32_t> orders;
    // The lambda is wrapped in the exact listener type before boxing, because the panel unboxes
    // its argument as that type and would otherwise end up with no listener.
    mgr().OpenTopPanel(kMask, nullptr,
                       {Hostrun::Boxed::Of(HighlightMaskPanel::SortingOrderListener(
                           [&](int32_t order) { orders.push_back(order); }))});
    Frame();
    AbstractPanel* mask = mgr().FindPanel(kMask);
    ASSERT_TRUE(mask);
    ASSERT_FALSE(orders.empty());
    EXPECT_EQ(orders.back(), mask->sortingOrder());
    // The count is taken before the second panel opens, so a new report is told apart from those
    // made at opening.
    const size_t before = orders.size();
    mgr().OpenTopPanel(kHand);  // the mask moves down one place
    Frame();
    EXPECT_GT(orders.size(), before);
    EXPECT_EQ(orders.back(), mask->sortingOrder());
}

TEST_F(GuidePanelsTest, TheShippedMaskShadesAllButTheCutOutOverItsTarget) {
    // A small screen keeps the drawing quick; the button is 72 pixels square
    // at its centre (200 units at 0.36 pixels a unit).
    constexpr int kW = 270, kH = 480;
    // Half of the button's 72 pixels, the unit in which the spots below are given.
    constexpr float kHalf = 36;
    Hostrun::Screen::SetSize(kW, kH);
    Open(kHome);
    std::string error;
    auto renderer = Hostrun::SceneRenderer::Offscreen(kW, kH, &error);
    ASSERT_NE(renderer, nullptr) << error;
    auto draw = [&] {
        renderer->Render(world);
        std::vector<uint8_t> pixels;
        EXPECT_TRUE(renderer->ReadPixels(pixels, &error)) << error;
        return pixels;
    };
    // Red, green and blue at a point given in halves of the button from
    // its centre, y up.
    auto at = [&](const std::vector<uint8_t>& pixels, float fx, float fy) {
        // For 0.9, 0.9 this gives x = 135 + 32.4, rounded to 167, and y = 272. The pixel rows run
        // from the top, so y becomes row 479 - 272 = 207; each pixel takes four bytes.
        const int x = int(std::lround(kW / 2 + fx * kHalf)), y = int(std::lround(kH / 2 + fy * kHalf));
        const size_t i = (size_t(kH - 1 - y) * kW + size_t(x)) * 4;
        return std::array<int, 3>{pixels[i], pixels[i + 1], pixels[i + 2]};
    };
    // Drawn before the mask opens, as the reference for every later comparison.
    const std::vector<uint8_t> bare = draw();
    ASSERT_EQ(at(bare, 0.9f, 0.9f)[0], 255) << "the white button";

    mgr().OpenTopPanel(kMask);
    Frame();
    auto* mask = mgr().FindPanel(kMask)->scenit()->GetBehaviourInChildren<GuideHighlightMask>();
    ASSERT_NE(mask, nullptr);
    // The shade leaves 0.4 of the light, so white 255 becomes 102; the tolerance of 2 takes up
    // rounding.
    EXPECT_NEAR(at(draw(), 0, 0)[0], 255 * 0.4, 2) << "without a target it shades all";
    mask->target(Hostrun::RectTransform::Of(HomeChild("Btn")));

    struct Spot {
        float fx, fy;
        bool open;
    };
    struct Case {
        const char* name;
        GuideHighlightMask::Shape shape;
        std::vector<Spot> spots;
    };
    // The hole reaches 0.98 of the button's half size (0.49 over 0.5). So 0.9, 0.9 lies inside the
    // rectangle; for the ellipse 0.6, 0.6 is 0.85 from the centre and open, while 0.85, 0.85 is
    // 1.2 away and shaded. The last case samples rows on both sides of 0.98, well to the side of
    // the hole, where shading twice would leave 0.16 instead of 0.4.
    const std::vector<Case> cases = {
        {"a rectangle just inside the button", GuideHighlightMask::Shape::Square,
         {{0, 0, true}, {0.9f, 0.9f, true}, {-0.9f, -0.9f, true}, {0, -1.5f, false}, {-3, 5, false}}},
        {"an ellipse inside the button", GuideHighlightMask::Shape::Circle,
         {{0, 0, true}, {0.6f, 0.6f, true}, {0.9f, 0, true}, {0.85f, 0.85f, false}, {-0.85f, 0.85f, false},
          {0, 1.5f, false}}},
        // Where the pieces of the shade meet, it is shaded once, not twice.
        {"the rows at the ellipse's ends", GuideHighlightMask::Shape::Circle,
         {{-3, 0.97f, false}, {-3, 1, false}, {-3, 1.03f, false},
          {3, -0.97f, false}, {3, -1, false}, {3, -1.03f, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mask->shape(c.shape);
        // The component hands the shape to the material in its frame step, so drawing without this
        // would still show the former shape.
        Frame();
        const std::vector<uint8_t> shaded = draw();
        for (const Spot& s : c.spots) {
            const auto before = at(bare, s.fx, s.fy), after = at(shaded, s.fx, s.fy);
            for (int k = 0; k < 3; ++k) {
                // Inside the hole the colour must match exactly, since nothing may be drawn there;
                // shaded spots get the rounding tolerance.
                if (s.open)
                    EXPECT_EQ(after[k], before[k]) << s.fx << ", " << s.fy << " is unchanged";
                else
                    EXPECT_NEAR(after[k], before[k] * 0.4, 2) << s.fx << ", " << s.fy << " is shaded";
            }
        }
    }
}

// The cut-out: a target 0.2 of the screen wide and 0.1 high at its centre.
class GuideHighlightMaskTest : public GuidePanelsTest {
protected:
    // Builds the target, optionally inside a scroll view half the screen in each direction, and a
    // shade whose mask writes to the fixture's material. The closing frame makes the mask feed its
    // values, so the caller can read them at once.
    GuideHighlightMask* Make(GuideHighlightMask::Shape shape, bool inScroll) {
        Open(kHome);
        Hostrun::Scenit* root = mgr().FindPanel(kHome)->scenit();
        Hostrun::Scenit* parent = root;
        // The panels' root fills the screen: fractions of its size are
        // viewport fractions.
        const Hostrun::Vec2 screen = Hostrun::RectTransform::Of(root->parent())->rect().size();
        if (inScroll) {
            parent = Hostrun::Scenit::Create("Scroll", root);
            auto* rect = parent->AddBehaviour<Hostrun::RectTransform>();
            rect->SetSizeDelta({screen.x * 0.5f, screen.y * 0.5f});
            parent->AddBehaviour<Hostrun::ScrollView>();
        }
        Hostrun::Scenit* target = Hostrun::Scenit::Create("Target", parent);
        target->AddBehaviour<Hostrun::RectTransform>()->SetSizeDelta({screen.x * 0.2f, screen.y * 0.1f});
        Hostrun::Scenit* shade = Hostrun::Scenit::Create("Shade", root);
        shade->AddBehaviour<Hostrun::RectTransform>();
        shade->AddBehaviour<Hostrun::RawImage>();
        auto* mask = shade->AddBehaviour<GuideHighlightMask>();
        mask->material(&material);
        mask->shape(shape);
        mask->target(Hostrun::RectTransform::Of(target));
        Frame();
        return mask;
    }
    // Each test gets a new fixture and so a fresh material, which lets the tests check that a
    // property was not set.
    Hostrun::Material material;
};

TEST_F(GuideHighlightMaskTest, FeedsTheTargetsViewportRectangleToTheMaterial) {
    Make(GuideHighlightMask::Shape::CircleSquare, false);
    EXPECT_NEAR(material.GetFloat("_CenterX"), 0.5f, 1e-4f);
    EXPECT_NEAR(material.GetFloat("_CenterY"), 0.5f, 1e-4f);
    // 0.2 times 0.49 is 0.098 and 0.1 times 0.49 is 0.049; the radius is the smaller of the two
    // times the default factor of 1.
    EXPECT_NEAR(material.GetFloat("_Width"), 0.098f, 1e-4f);
    EXPECT_NEAR(material.GetFloat("_Height"), 0.049f, 1e-4f);
    EXPECT_NEAR(material.GetFloat("_Radium"), 0.049f, 1e-4f);
    EXPECT_EQ(material.GetInt("_Shape"), 3);
    EXPECT_NEAR(material.GetFloat("_Radio"), 1920.f / 1080.f, 1e-3f);
    EXPECT_EQ(material.GetFloat("_CheckEdge"), -1);
    // The edge is written only when there is a scroll view, so here the property must not even
    // exist.
    EXPECT_FALSE(material.HasProperty("_Edge"));
}

TEST_F(GuideHighlightMaskTest, SquareHasNoCornerRadiusAndAScrollViewClipsTheCutOut) {
    Make(GuideHighlightMask::Shape::Square, true);
    EXPECT_FALSE(material.HasProperty("_Radium"));
    EXPECT_EQ(material.GetFloat("_CheckEdge"), 1);
    const Hostrun::Vec4 edge = material.GetVector("_Edge");
    // A centred scroll view half as large as the screen spans 0.25 to 0.75 both ways.
    EXPECT_NEAR(edge.x, 0.25f, 1e-4f);
    EXPECT_NEAR(edge.y, 0.25f, 1e-4f);
    EXPECT_NEAR(edge.z, 0.75f, 1e-4f);
    EXPECT_NEAR(edge.w, 0.75f, 1e-4f);
}

}  // namespace
}  // namespace Ostra
