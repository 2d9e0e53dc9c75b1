// The game's guide panels, opened as the game's guide commands open them.
#include <gtest/gtest.h>

#include "framework/core/events/EventSystem.h"
#include "framework/guide/params/UINodeFinder.h"
#include "game/flow/ids/EventID.h"
#include "game/guide/panels/GuidePanels.h"
#include "game/guide/testing/TutorialTestSupport.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiText.h"
#include "platform/widgets/Button.h"

namespace Tambro::Game {
namespace {

// Opens the screen in the constructor, so that its children can serve as tip places, targets and
// ends of the slide.
class GuidePanelsTest : public Testing::TutorialFixture {
protected:
    GuidePanelsTest() { OpenScreen(); }
    // A node finder of the screen's child, boxed as a command hands it on.
    static Hostrun::Boxed Finder(const char* child) {
        auto finder = std::make_shared<Ostra::UINodeFinder>();
        const Ostra::ParamArray params{Hostrun::Boxed("Screen"), Hostrun::Boxed(child)};
        finder->SetParam(&params);
        // NodeAt looks for a boxed IRuntimeParam pointer, which is why the finder goes through
        // BoxParam.
        return Ostra::BoxParam(finder);
    }
    // Runs one frame after opening, so the frame callbacks have had a turn before a test looks.
    // Gives null when no panel is found under the id or it has another class.
    template <class P>
    P* Open(UIID id, std::vector<Hostrun::Boxed> args) {
        mgr().OpenTopPanel(id, nullptr, std::move(args));
        Frame();
        return dynamic_cast<P*>(mgr().FindPanel(id));
    }
    Hostrun::Scenit* Card() { return ScreenChild("Card"); }
    void PlaceCard(Hostrun::Vec2 at) { Hostrun::RectTransform::Of(Card())->SetAnchoredPosition(at); }
};

// Card x 300 and -300 reach the limit on either side, while 120 shows that a tip inside it isn't
// shifted. The offset across is 0, so the expected x depends on the clamp alone.
TEST_F(GuidePanelsTest, FollowingWordsStayWithin200OfTheCentreAcrossAndBob) {
    struct Case {
        float cardX;
        float tipX;
    };
    for (Case c : {Case{300, 200}, Case{-300, -200}, Case{120, 120}}) {
        SCOPED_TRACE(c.cardX);
        PlaceCard({c.cardX, -500});
        auto* words = Open<MyGuideWordsPanel>(
            UIID::MyGuideWordsPanel, {Hostrun::Boxed("false"), Hostrun::Boxed("tip_card"), Finder("Card"),
                                      Hostrun::Boxed("0|40|0")});
        ASSERT_TRUE(words);
        EXPECT_EQ(words->txtTip()->text(), "Tap the card");
        // Holds for the clamped cases too, as GetTipPos reports the card and not the tip.
        EXPECT_EQ(words->GetTipPos(), Card()->position());
        const Hostrun::Vec3 at = words->objGuide()->localPosition();
        EXPECT_NEAR(at.x, c.tipX, 1e-3f);
        EXPECT_NEAR(at.y, -460, 1e-3f) << "40 above the card";
        Frame(30);
        // The tween covers 15 units in a second, so 30 frames give 7.5; the tolerance is a little
        // over two frames at 0.25 each.
        EXPECT_NEAR(words->objGuide()->localPosition().y - at.y, 7.5f, 0.6f) << "half a second of a 15-unit bob";

        // Only y changes, and one frame is enough for OnFrame to notice: -300 plus 40 is -260. The
        // tolerance leaves room for the bob that begins anew.
        PlaceCard({c.cardX, -300});
        Frame();
        EXPECT_NEAR(words->objGuide()->localPosition().y, -260, 0.6f) << "placed again where the card went";
        mgr().ClosePanelAsUIID(UIID::MyGuideWordsPanel);
        Frame();
    }
}

TEST_F(GuidePanelsTest, FollowingWordsWithNullKeepWhatTheyHad) {
    auto* words = Open<MyGuideWordsPanel>(UIID::MyGuideWordsPanel, {Hostrun::Boxed("false"), Hostrun::Boxed("tip_power"),
                                                                   Hostrun::Boxed("null"), Hostrun::Boxed("null")});
    ASSERT_TRUE(words);
    const Hostrun::Vec3 templated = words->objGuide()->localPosition();
    EXPECT_TRUE(words->objGuide()->activeSelf());
    EXPECT_EQ(words->txtTip()->text(), "Watch the power");
    EXPECT_EQ(words->target(), nullptr);
    // With no target, PlaceTip returns before it starts a bob, so ten frames must leave the
    // template's position untouched.
    Frame(10);
    EXPECT_EQ(words->objGuide()->localPosition(), templated) << "a fresh panel with null is not placed";

    // No close follows, so the next open reaches a panel that still holds the card and the offset
    // 0|40|0.
    words = Open<MyGuideWordsPanel>(UIID::MyGuideWordsPanel, {Hostrun::Boxed("false"), Hostrun::Boxed("tip_card"),
                                                             Finder("Card"), Hostrun::Boxed("0|40|0")});
    words = Open<MyGuideWordsPanel>(UIID::MyGuideWordsPanel, {Hostrun::Boxed("false"), Hostrun::Boxed("tip_power"),
                                                             Hostrun::Boxed("null"), Hostrun::Boxed("null")});
    EXPECT_EQ(words->target(), Card()) << "null keeps the earlier target";
    EXPECT_EQ(words->offsetPos(), (Hostrun::Vec3{0, 40, 0}));
}

TEST_F(GuidePanelsTest, WordsShowTheHandAtItsStartAndSlideItToItsEndWithASixthArgument) {
    // Both ends get the same height, so the slide shows in x alone.
    PlaceCard({-200, -400});
    Hostrun::RectTransform::Of(ScreenChild("Count"))->SetAnchoredPosition({200, -400});
    const std::vector<Hostrun::Boxed> five{Hostrun::Boxed("false"), Hostrun::Boxed("tip_card"), Finder("Card"),
                                           Hostrun::Boxed("0|200|0"), Finder("Card")};
    auto* words = Open<GuideWordsPanel>(UIID::GuideWordsPanel, five);
    ASSERT_TRUE(words);
    Hostrun::Scenit* hand = words->imgGuideHand();
    EXPECT_TRUE(hand->activeSelf());
    EXPECT_EQ(words->objGuide()->GetBehaviourInChildren<Hostrun::UiText>()->text(), "Tap the card");
    EXPECT_NEAR(words->objGuide()->localPosition().y, -200, 1e-3f) << "at the card, then the offset";
    Frame(30);
    EXPECT_NEAR(hand->position().x, Card()->position().x, 1e-3f) << "five arguments: the hand stays";

    std::vector<Hostrun::Boxed> six = five;
    // Only this sixth argument sets off the slide. The hand pointer from the first open is used
    // further on, which relies on the reopened panel keeping its scenit.
    six.push_back(Finder("Count"));
    words = Open<GuideWordsPanel>(UIID::GuideWordsPanel, six);
    const float from = Card()->position().x, to = ScreenChild("Count")->position().x;
    EXPECT_NEAR(hand->position().x, from, 1e-3f);
    Frame(30);
    // 30 of 60 frames; 3% of the way is just under two frames of travel.
    EXPECT_NEAR(hand->position().x, (from + to) / 2, (to - from) * 0.03f) << "half way after half a second";
    // Makes 61 frames in all, one past the full second, so Restart has already put the hand back.
    Frame(31);
    EXPECT_NEAR(hand->position().x, from, (to - from) * 0.03f) << "and again from the start";

    // The slide is still running at this point, so the open has to stop and hide the hand, not
    // merely leave it alone.
    words = Open<GuideWordsPanel>(UIID::GuideWordsPanel, {Hostrun::Boxed("false")});
    EXPECT_FALSE(words->objGuide()->activeSelf()) << "the close flag alone shows nothing";
    EXPECT_FALSE(hand->activeSelf());
}

TEST_F(GuidePanelsTest, TheSimpleHandGoesToItsPositionAndFollowsAScenitAfterEveryFrame) {
    auto* hand = Open<SimpleGuideHandPanel>(UIID::SimpleGuideHandPanel,
                                            {Hostrun::Boxed(false), Hostrun::Boxed::Of(Hostrun::Vec3{120, 340, 0}),
                                             Hostrun::Boxed::Of(Hostrun::Vec3{})});
    ASSERT_TRUE(hand);
    EXPECT_EQ(hand->trsGuide()->position(), (Hostrun::Vec3{120, 340, 0}));

    Hostrun::Scenit* unit = Hostrun::Scenit::Create("Unit");
    unit->SetPosition({5, 5, 0});
    hand = Open<SimpleGuideHandPanel>(UIID::SimpleGuideHandPanel,
                                      {Hostrun::Boxed(false), Hostrun::Boxed::Of(Hostrun::Vec3{}),
                                       Hostrun::Boxed::Of(Hostrun::Vec3{}), Hostrun::Boxed(unit),
                                       Hostrun::Boxed::Of(Hostrun::Vec3{0, 1, 0})});
    // The unit moves before the frame and the hand must match right after it, without lagging
    // behind; y 2 plus the world offset of 1 gives 3.
    for (float x : {7.f, 9.f}) {
        unit->SetPosition({x, 2, 0});
        Frame();
        EXPECT_EQ(hand->trsGuide()->position(), (Hostrun::Vec3{x, 3, 0})) << "one unit above";
    }
    mgr().ClosePanelAsUIID(UIID::SimpleGuideHandPanel);
    // Read with no frame in between, so OnClose must have cleared the follow during the close call
    // itself.
    EXPECT_EQ(hand->trsFollow(), nullptr);

    Hostrun::Scenit* camera = Hostrun::Scenit::Create("Main Camera");
    // The tag lets Camera::main() find this camera. From z -10 it looks straight at the origin,
    // which lands in the middle of the UI and leaves only the offset of -30 in y.
    camera->SetTag("MainCamera");
    camera->SetPosition({0, 0, -10});
    camera->AddBehaviour<Hostrun::Camera>();
    // Three arguments again: had the close kept the unit, OnAfterFrame would have drawn the hand
    // to it by now.
    hand = Open<SimpleGuideHandPanel>(UIID::SimpleGuideHandPanel,
                                      {Hostrun::Boxed(true), Hostrun::Boxed::Of(Hostrun::Vec3{}),
                                       Hostrun::Boxed::Of(Hostrun::Vec3{0, -30, 0})});
    EXPECT_NEAR(hand->trsGuide()->localPosition().x, 0, 0.5f) << "the camera's centre is the screen's";
    EXPECT_NEAR(hand->trsGuide()->localPosition().y, -30, 0.5f);
}

TEST_F(GuidePanelsTest, TheUpgradeButtonPanelPassesItsTwoArgumentsOnAndHidesAtItsButton) {
    std::vector<std::string> sent;
    const Ostra::OnEvent listener([&](int32_t, std::span<const Hostrun::Boxed> args) {
        for (const Hostrun::Boxed& b : args) sent.push_back(b.ToString());
    });
    Ostra::EventSystem::S().Register(EventID::OnGuideGetButtonPos, listener);
    auto* panel = Open<MyGuideUpgradeButtonPanel>(UIID::MyGuideUpgradeButtonPanel,
                                                  {Hostrun::Boxed("true"), Hostrun::Boxed("7")});
    ASSERT_TRUE(panel);
    // The capital in "True" shows that a bool was sent, not the argument's own text.
    EXPECT_EQ(sent, (std::vector<std::string>{"True", "7"}));
    panel->scenit()->FindPath("Close")->GetBehaviour<Hostrun::Button>()->Press();
    // Gives the hide animation time to play out, as the panel closes only at its end.
    Frame(30);
    EXPECT_EQ(mgr().FindPanel(UIID::MyGuideUpgradeButtonPanel), nullptr);
    sent.clear();
    Open<MyGuideUpgradeButtonPanel>(UIID::MyGuideUpgradeButtonPanel, {Hostrun::Boxed("true")});
    EXPECT_TRUE(sent.empty()) << "one argument: nothing sent";
    // The listener writes to the local vector, so it must not stay registered once the test
    // returns.
    Ostra::EventSystem::S().UnRegister(EventID::OnGuideGetButtonPos, listener);
}

}  // namespace
}  // namespace Tambro::Game
