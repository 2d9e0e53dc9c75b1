#include <gtest/gtest.h>

#include <fstream>

#include "framework/core/events/EventSystem.h"
#include "framework/guide/panels/GuideHandPanel.h"
#include "framework/guide/panels/GuideHighlightMask.h"
#include "framework/guide/panels/HighlightMaskPanel.h"
#include "platform/render/Render.h"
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
    GuideHandPanel* OpenHand(std::vector<Hostrun::Boxed> args, int32_t uiID = kHand) {
        mgr().OpenTopPanel(uiID, nullptr, std::move(args));
        Frame();
        return dynamic_cast<GuideHandPanel*>(mgr().FindPanel(uiID));
    }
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
    for (int i = 0; i < 30; ++i) Frame();
    const float bobbed = image->localPosition().y;
    EXPECT_NEAR(bobbed - baseY, 7.5f, 0.6f) << "half a second of a 15-unit bob";

    target->SetPosition(target->position() + Hostrun::Vec3{0, 0, 5});
    Frame();
    EXPECT_GT(image->localPosition().y, bobbed) << "a move in z keeps the bob going";

    target->SetPosition(target->position() + Hostrun::Vec3{50, 0, 0});
    Frame();
    EXPECT_NEAR(image->localPosition().y, baseY, 0.6f) << "a move in x puts the hand back and restarts the bob";
    EXPECT_NEAR(image->position().x, target->position().x, 0.01f);
}

TEST_F(GuidePanelsTest, HandWithAZeroBobIsPlacedWithoutATween) {
    nlohmann::json hand =
        nlohmann::json::parse(std::ifstream(resources.path() + "/UI/Panels/Guide/GuideHandPanel.template"));
    for (auto& b : hand["behaviours"])
        if (b["type"] == "GuideHandPanel") b["moveToPos"] = {0, 0, 0};
    WriteJson("FlatHand", hand);
    UIDataTable::AddPanelData(3, nullptr, "Test/FlatHand", true, 0);
    Open(kHome);
    GuideHandPanel* flat = OpenHand({Hostrun::Boxed(HomeChild("Btn"))}, 3);
    ASSERT_TRUE(flat);
    EXPECT_EQ(Hostrun::Tweens::Kill(flat->handImage()), 0);
    EXPECT_NEAR(flat->handImage()->position().x, HomeChild("Btn")->position().x, 0.01f);
}

TEST_F(GuidePanelsTest, MaskPanelReportsItsSortingOrderAtOpenAndAtEveryReorder) {
    std::vector<int32_t> orders;
    mgr().OpenTopPanel(kMask, nullptr,
                       {Hostrun::Boxed::Of(HighlightMaskPanel::SortingOrderListener(
                           [&](int32_t order) { orders.push_back(order); }))});
    Frame();
    AbstractPanel* mask = mgr().FindPanel(kMask);
    ASSERT_TRUE(mask);
    ASSERT_FALSE(orders.empty());
    EXPECT_EQ(orders.back(), mask->sortingOrder());
    const size_t before = orders.size();
    mgr().OpenTopPanel(kHand);  // the mask moves down one place
    Frame();
    EXPECT_GT(orders.size(), before);
    EXPECT_EQ(orders.back(), mask->sortingOrder());
}

// The cut-out: a target 0.2 of the screen wide and 0.1 high at its centre.
class GuideHighlightMaskTest : public GuidePanelsTest {
protected:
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
    Hostrun::Material material;
};

TEST_F(GuideHighlightMaskTest, FeedsTheTargetsViewportRectangleToTheMaterial) {
    Make(GuideHighlightMask::Shape::CircleSquare, false);
    EXPECT_NEAR(material.GetFloat("_CenterX"), 0.5f, 1e-4f);
    EXPECT_NEAR(material.GetFloat("_CenterY"), 0.5f, 1e-4f);
    EXPECT_NEAR(material.GetFloat("_Width"), 0.098f, 1e-4f);
    EXPECT_NEAR(material.GetFloat("_Height"), 0.049f, 1e-4f);
    EXPECT_NEAR(material.GetFloat("_Radium"), 0.049f, 1e-4f);
    EXPECT_EQ(material.GetInt("_Shape"), 3);
    EXPECT_NEAR(material.GetFloat("_Radio"), 1920.f / 1080.f, 1e-3f);
    EXPECT_EQ(material.GetFloat("_CheckEdge"), -1);
    EXPECT_FALSE(material.HasProperty("_Edge"));
}

TEST_F(GuideHighlightMaskTest, SquareHasNoCornerRadiusAndAScrollViewClipsTheCutOut) {
    Make(GuideHighlightMask::Shape::Square, true);
    EXPECT_FALSE(material.HasProperty("_Radium"));
    EXPECT_EQ(material.GetFloat("_CheckEdge"), 1);
    const Hostrun::Vec4 edge = material.GetVector("_Edge");
    EXPECT_NEAR(edge.x, 0.25f, 1e-4f);
    EXPECT_NEAR(edge.y, 0.25f, 1e-4f);
    EXPECT_NEAR(edge.z, 0.75f, 1e-4f);
    EXPECT_NEAR(edge.w, 0.75f, 1e-4f);
}

}  // namespace
}  // namespace Ostra
