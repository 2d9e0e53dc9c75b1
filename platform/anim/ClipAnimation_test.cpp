/*
 * Runs ClipAnimation inside a World, from JSON template to event calls. Make builds a scenit from
 * a template and returns its animation, Run moves the world in small steps, and the tests then
 * look at states, playing clips and logged text. ClipEventTest adds receivers that write each call
 * with its time into one list, so that order and timing are compared together.
 */
#include "platform/anim/ClipAnimation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/anim/EngineBehaviours.h"
#include "platform/assets/Template.h"
#include "platform/scene/Scenit.h"
#include "platform/scene/World.h"
#include "platform/testing/AssetTestSupport.h"

using namespace Hostrun;

namespace {

class ClipAnimationTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterEngineBehaviours(); }
    ClipAnimation* Make(const char* json) {
        auto t = TemplateAsset::Parse(json);
        EXPECT_NE(t, nullptr);
        return t ? t->Instantiate()->GetBehaviour<ClipAnimation>() : nullptr;
    }
    void Run(double seconds, double step = 0.1) {
        // The 1e-9 absorbs rounding: ten additions of 0.1 give 0.9999999999999999, and without it
        // Run(1) would take an eleventh step.
        for (double t = 0; t < seconds - 1e-9; t += step) world.Step(step);
    }
    World world;
};

TEST_F(ClipAnimationTest, TheDefaultClipPlaysOnEnableForItsLengthOfGameTime) {
    ClipAnimation* a = Make(R"({"behaviours": [{"type": "ClipAnimation", "clip": "flash",
        "clips": [{"name": "flash", "length": 0.5}, {"name": "glow", "length": 2, "loop": true}]}]})");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->clip(), nullptr);
    EXPECT_FLOAT_EQ(a->clip()->length, 0.5f);
    EXPECT_TRUE(a->IsPlaying("flash"));
    Run(0.4);
    EXPECT_TRUE(a->isPlaying());
    // At time scale 0 the 3 s pass without moving the clip, so the single 0.1 s step afterwards is
    // the fifth that counts and brings it to its length of 0.5 s.
    world.SetTimeScale(0);
    Run(3);
    EXPECT_TRUE(a->isPlaying()) << "game time stood still";
    world.SetTimeScale(1);
    Run(0.1);
    EXPECT_FALSE(a->isPlaying());

    EXPECT_TRUE(a->Play("glow"));
    Run(10);
    EXPECT_TRUE(a->IsPlaying("glow")) << "a looping clip plays until stopped";
    EXPECT_FALSE(a->IsPlaying("flash"));
    a->scenit()->SetActive(false);
    EXPECT_FALSE(a->isPlaying()) << "disabling stops it";
    // glow was playing last, but Stop cleared that name on disabling, and OnEnabled goes by the
    // default clip.
    a->scenit()->SetActive(true);
    EXPECT_TRUE(a->IsPlaying("flash")) << "enabling plays the default clip again";
    EXPECT_FALSE(a->Play("none"));
}

TEST_F(ClipAnimationTest, WithoutAutomaticPlayOrADefaultClipNothingPlays) {
    ClipAnimation* manual = Make(R"({"behaviours": [{"type": "ClipAnimation", "clip": "a",
        "playAutomatically": false, "clips": [{"name": "a", "length": 1}]}]})");
    // With no "clip" field the default name stays empty, which GetClip refuses, so Play() fails
    // even though automatic play is on.
    ClipAnimation* noClip = Make(R"({"behaviours": [{"type": "ClipAnimation", "clips": [{"name": "a", "length": 1}]}]})");
    ASSERT_TRUE(manual && noClip);
    EXPECT_FALSE(manual->isPlaying());
    EXPECT_EQ(noClip->clip(), nullptr);
    EXPECT_FALSE(noClip->isPlaying());
    EXPECT_FALSE(noClip->Play());
}

TEST_F(ClipAnimationTest, ABrokenClipListNamesTheClip) {
    Testing::LogCapture errors;
    // The second entry's length is text, so Read throws at index 1, and the logged message has to
    // carry that index.
    Make(R"({"behaviours": [{"type": "ClipAnimation", "clips": [{"name": "a", "length": 1}, {"length": "long"}]}]})");
    EXPECT_TRUE(errors.Contains("\"clips\"[1]")) << (errors.lines.empty() ? "" : errors.lines[0]);
}

TEST_F(ClipAnimationTest, StatesSampleWithoutPlayingThroughAndSpeedZeroHoldsThePose) {
    ClipAnimation* a = Make(R"({"behaviours": [{"type": "ClipAnimation", "playAutomatically": false,
        "clips": [{"name": "walk", "length": 2}]}]})");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetState("run"), nullptr);
    AnimationState* walk = a->GetState("walk");
    ASSERT_NE(walk, nullptr);
    ASSERT_TRUE(a->Play("walk"));
    Run(0.5);
    EXPECT_NEAR(walk->time, 0.5, 1e-6);
    EXPECT_NEAR(a->NormalizedTime("walk"), 0.25f, 1e-6f);
    // Speed scales each step: 0.5 s plus 0.2 s at speed 2 is 0.9 s. The walk pointer can be kept
    // across these calls because states stay in place in their map.
    walk->speed = 2;
    Run(0.2);
    EXPECT_NEAR(walk->time, 0.9, 1e-6) << "twice as fast";
    walk->speed = 0;
    Run(5);
    EXPECT_NEAR(walk->time, 0.9, 1e-6) << "held";
    EXPECT_TRUE(a->isPlaying()) << "a held pose still plays";
    a->SetNormalizedTime("walk", 0.9f);
    EXPECT_NEAR(walk->time, 1.8, 1e-6);
    a->Stop();
    EXPECT_EQ(walk->time, 0);
    EXPECT_FALSE(a->isPlaying());
}

// A clip of 1 s with events at 0, 0.5 and 1, whose calls are noted as
// "<function>@<time into the run>".
class ClipEventTest : public ClipAnimationTest {
protected:
    void SetUp() override {
        ClipAnimationTest::SetUp();
        // The events are listed out of time order, so a list left unsorted would show; only
        // swing's Hit carries an int.
        anim = Make(R"({"behaviours": [{"type": "ClipAnimation", "playAutomatically": false, "clips": [
            {"name": "swing", "length": 1, "events": [{"time": 1, "function": "End"}, {"time": 0, "function": "Start"},
                                                      {"time": 0.5, "function": "Hit", "int": 7}]},
            {"name": "spin", "length": 1, "loop": true, "events": [{"time": 0.5, "function": "Hit"}]}]}]})");
        ASSERT_NE(anim, nullptr);
        for (const char* f : {"Start", "Hit", "End"})
            anim->AddFunction(f, [this, f](const AnimationEvent& e) {
                // Noted in tenths of a second. An event at 0 shows as @1, because it is raised
                // during the first 0.1 s step, when the clock has already moved on.
                calls.push_back(std::string(f) + "@" + std::to_string(int(std::lround((world.time() - t0) * 10))));
                if (e.intParameter) ints.push_back(e.intParameter);
            });
    }
    void Start(const char* clip) {
        t0 = world.time();
        anim->Play(clip);
    }
    ClipAnimation* anim = nullptr;
    double t0 = 0;
    std::vector<std::string> calls;
    std::vector<int> ints;
};

TEST_F(ClipEventTest, EventsFireWhenPlaybackCrossesThemOnce) {
    EXPECT_EQ(anim->GetClip("swing")->events.front().functionName, "Start") << "kept in order of time";
    Start("swing");
    Run(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"Start@1", "Hit@5", "End@10"})) << "by tenths of a second";
    EXPECT_EQ(ints, std::vector<int>{7});
    EXPECT_FALSE(anim->isPlaying()) << "it ended at its length";

    calls.clear();
    Start("spin");
    Run(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"Hit@5", "Hit@15", "Hit@25"})) << "every loop";

    calls.clear();
    anim->Play("swing");
    anim->GetState("swing")->speed = 0;
    // Setting the time drops the pending start, so Start is no longer owed. Once the time is 1,
    // End lies exactly on the step's open lower bound, and the last Run only ends the clip.
    anim->SetNormalizedTime("swing", 0.99f);
    Run(1);
    anim->SetNormalizedTime("swing", 1);
    Run(1);
    anim->GetState("swing")->speed = 1;
    Run(1);
    EXPECT_TRUE(calls.empty()) << "sampled through to its end, and played on from there: nothing was crossed";
}

TEST_F(ClipEventTest, AHandlerThatStopsThePlaybackEndsTheStepAndMissingReceiversWarn) {
    // This joins the recording receiver instead of taking its place, so Hit is still noted.
    anim->AddFunction("Hit", [this](const AnimationEvent&) { anim->Stop(); });
    Start("swing");
    world.Step(2);  // all three in one step
    EXPECT_EQ(calls, (std::vector<std::string>{"Start@20", "Hit@20"})) << "End never came";

    Testing::LogCapture warnings(LogKind::Warning);
    // 0.25 is crossed in the third 0.1 s step, before spin's own Hit at 0.5.
    anim->GetClip("spin")->AddEvent({0.25f, "Nobody"});
    Start("spin");
    Run(0.3);
    EXPECT_TRUE(warnings.Contains("\"Nobody\"")) << (warnings.lines.empty() ? "" : warnings.lines[0]);
}

}  // namespace
