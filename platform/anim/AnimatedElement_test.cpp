/*
 * Tests AnimatedElement by recording its show and hide events with the real time they came at,
 * then comparing that record with an exact list. Make builds an initialised, hidden element and
 * Listen ties its events to the shared `seen`. Run steps the world in quarter seconds, so a 0.5 s
 * animation spans two steps. Animations are started on the element itself, by name through
 * AnimatedElements or by the element's start settings, and the pose left behind is checked as
 * well.
 */
#include "platform/anim/AnimatedElement.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/scene/Scenit.h"
#include "platform/scene/World.h"
#include "platform/ui/Image.h"

using namespace Hostrun;

namespace {

class ElementTest : public ::testing::Test {
protected:
    // Listeners are added after Initialise, so `seen` holds nothing that setup itself might raise.
    // Linear easing keeps the expected values at each quarter second simple to work out.
    AnimatedElement* Make(const std::string& name, const char* category = "Uncategorized") {
        Scenit* s = Scenit::Create(name);
        auto* e = s->AddBehaviour<AnimatedElement>();
        e->elementName = name;
        e->category = category;
        e->showAnimation.duration = e->hideAnimation.duration = 0.5f;
        e->showAnimation.ease = e->hideAnimation.ease = Ease::Linear;
        e->startHidden = true;
        e->Initialise();
        Listen(*e, name);
        return e;
    }
    void Listen(AnimatedElement& e, const std::string& name) {
        e.onShowStart.Add([this, name] { Note(name + " show start"); });
        e.onShowEnd.Add([this, name] { Note(name + " show end"); });
        e.onHideStart.Add([this, name] { Note(name + " hide start"); });
        e.onHideEnd.Add([this, name] { Note(name + " hide end"); });
    }
    // Rounding to whole quarters gives exact strings to compare: 0.5 s of real time is written
    // "@2".
    void Note(const std::string& what) { seen.push_back(what + " @" + std::to_string(std::lround(world.realTime() * 4))); }
    void Run(double seconds) {
        // The small tolerance keeps rounding from adding a step; a length that is no multiple of
        // 0.25 is rounded up, so 0.3 takes two steps.
        for (double t = 0; t < seconds - 1e-9; t += 0.25) world.Step(0.25);
    }
    World world;
    std::vector<std::string> seen;  // with the real time in quarter seconds
};

TEST_F(ElementTest, ShowByNameRaisesShowStartThenShowEndOnceAfterTheAnimation) {
    AnimatedElement* panel = Make("Panel");
    EXPECT_FALSE(panel->visible());
    EXPECT_EQ(panel->scenit()->localScale(), (Vec3{0, 0, 0}));
    world.SetTimeScale(0);  // UI animations keep real time
    EXPECT_EQ(AnimatedElements::ShowByName("Panel"), 1);
    EXPECT_TRUE(panel->visible());
    Run(0.25);
    EXPECT_EQ(seen, (std::vector<std::string>{"Panel show start @0"}));
    Run(1);
    // The run goes on to @5, yet the end is noted once, at @2, when the 0.5 s are over.
    EXPECT_EQ(seen, (std::vector<std::string>{"Panel show start @0", "Panel show end @2"}));
    EXPECT_TRUE(ApproxEqual(panel->scenit()->localScale(), {1, 1, 1}));
}

TEST_F(ElementTest, HideByNameRaisesHideStartThenHideEnd) {
    AnimatedElement* panel = Make("Panel");
    panel->hideAnimation.motion = ElementMotion::Move;
    // An offset from the shown position, here the origin, so the hide ends at -100.
    panel->hideAnimation.hidden = {0, -100, 0};
    panel->Show();
    Run(0.5);
    seen.clear();
    EXPECT_EQ(AnimatedElements::HideByName("Panel"), 1);
    EXPECT_FALSE(panel->visible());
    Run(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"Panel hide start @2", "Panel hide end @4"}));
    EXPECT_TRUE(ApproxEqual(panel->scenit()->localPosition(), {0, -100, 0}));
    seen.clear();
    // The third argument makes an already hidden element raise its events again; both carry @6
    // because no time passes between them.
    AnimatedElements::HideByName("Panel", kDefaultElementCategory, true);  // already hidden: both at once
    EXPECT_EQ(seen, (std::vector<std::string>{"Panel hide start @6", "Panel hide end @6"}));
}

TEST_F(ElementTest, ByNameReachesOnlyActiveElementsOfThatNameAndCategory) {
    Make("A");
    Make("A", "Popups");
    Make("B");
    AnimatedElement* off = Make("A");
    // Three elements are called "A": one in the default category, one in "Popups" and this
    // inactive one, so each call below counts one.
    off->scenit()->SetActive(false);
    EXPECT_EQ(AnimatedElements::ShowByName("A"), 1);
    EXPECT_EQ(AnimatedElements::ShowByName("A", "Popups"), 1);
    EXPECT_EQ(AnimatedElements::ShowByName("C"), 0);
    EXPECT_FALSE(off->visible());
}

TEST_F(ElementTest, AShowInterruptsAHideWhoseEndNeverComes) {
    AnimatedElement* e = Make("E");
    e->Show();
    Run(0.5);
    e->Hide();
    Run(0.25);
    e->Show();
    Run(1);
    // The second show begins at @3, halfway through the hide, and still takes its full 0.5 s,
    // ending at @5.
    EXPECT_EQ(seen, (std::vector<std::string>{"E show start @0", "E show end @2", "E hide start @2",
                                              "E show start @3", "E show end @5"}));
    EXPECT_TRUE(ApproxEqual(e->scenit()->localScale(), {1, 1, 1}));
}

TEST_F(ElementTest, StartSettingsAndTemplateFields) {
    Scenit* s = Scenit::Create("Toast");
    s->SetLocalPosition({0, 50, 0});
    auto* e = s->AddBehaviour<AnimatedElement>();
    e->Read(nlohmann::json::parse(R"({"elementName": "Toast", "animateAtStart": true,
        "show": {"motion": "Move", "hidden": [0, 200, 0], "duration": 1, "ease": "Linear"}})"));
    Listen(*e, "Toast");
    // This step only starts the show, at @1; the animation has not moved on yet, which is why the
    // next quarter second is its first.
    world.Step(0.25);  // initialised before its first frame, the show starts
    Run(0.25);
    EXPECT_TRUE(ApproxEqual(s->localPosition(), {0, 200, 0}));  // 0.25 s into 1 s from 250 to 50
    Run(1);
    EXPECT_TRUE(ApproxEqual(s->localPosition(), {0, 50, 0}));
    // Started at @1 and lasting 1 s, it ends at @5, one step before the run does.
    EXPECT_EQ(seen.back(), "Toast show end @5");
}

TEST_F(ElementTest, AFadeMovesTheAlphaOfItsGraphicOnRealTime) {
    Scenit* s = Scenit::Create("Hint");
    auto* image = s->AddBehaviour<Image>();
    // Set before Initialise, so 0.8 is the alpha the element takes as its shown one.
    image->SetColor({1, 0.5f, 0, 0.8f});
    auto* e = s->AddBehaviour<AnimatedElement>();
    e->Read(nlohmann::json::parse(R"({"elementName": "Hint", "startHidden": true,
        "show": {"motion": "Fade", "hiddenAlpha": 0.2, "duration": 1, "ease": "Linear"},
        "hide": {"motion": "Fade", "duration": 0.5, "ease": "Linear"}})"));
    Listen(*e, "Hint");
    e->Initialise();
    EXPECT_FLOAT_EQ(image->color().a, 0) << "hidden: the hide's alpha";
    EXPECT_EQ(s->localScale(), (Vec3{1, 1, 1})) << "a fade leaves the scale";
    world.SetTimeScale(0);
    AnimatedElements::ShowByName("Hint");
    EXPECT_FLOAT_EQ(image->color().a, 0.2f) << "the show starts from its own hidden alpha";
    Run(0.5);
    // Halfway from 0.2 to 0.8 is 0.5.
    EXPECT_NEAR(image->color().a, 0.5f, 1e-4f);
    Run(0.5);
    EXPECT_NEAR(image->color().a, 0.8f, 1e-4f) << "back to the alpha it had";
    EXPECT_FLOAT_EQ(image->color().r, 1) << "the colour stays";
    e->Hide();
    Run(0.5);
    EXPECT_NEAR(image->color().a, 0, 1e-4f);
    EXPECT_EQ(seen, (std::vector<std::string>{"Hint show start @0", "Hint show end @4", "Hint hide start @4",
                                              "Hint hide end @6"}));
}

TEST_F(ElementTest, AnElementDestroyedMidAnimationRaisesNothingMore) {
    AnimatedElement* e = Make("E");
    e->Show();
    world.Step(0.25);
    Scenit::DestroyImmediate(e->scenit());
    // Cleared after the destruction, so the test covers only what later frames raise.
    seen.clear();
    Run(1);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(AnimatedElements::ShowByName("E"), 0);
}

}  // namespace
