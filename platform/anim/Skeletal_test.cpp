/*
 * Drives a SkeletalAnimator by stepping a World by hand and checks what its entries and callbacks
 * report. SetUp writes a skeleton file and a template to a temporary folder, points BuiltIns at it
 * and takes the animator from the instantiated template. The tests then set animations on track 0,
 * advance the clock and compare names, track times and events. The last test also calls
 * SkeletalData::Parse directly with broken JSON.
 */
#include "platform/anim/Skeletal.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/anim/EngineBehaviours.h"
#include "platform/assets/BuiltIns.h"
#include "platform/assets/Template.h"
#include "platform/scene/Scenit.h"
#include "platform/testing/AssetTestSupport.h"

using namespace Hostrun;

namespace {

const char* kHero = R"({"animations": {
    "idle":   {"duration": 1},
    "attack": {"duration": 0.75, "events": [{"name": "hit", "time": 0.25, "int": 2}]},
    "start":  {"duration": 0.5}
}})";

class SkeletalTest : public ::testing::Test {
protected:
    // The order matters: the files and the folder must be in place before Load looks for
    // "Units/hero", and the template names its behaviour by the text "SkeletalAnimator", so the
    // engine behaviours are registered first.
    void SetUp() override {
        folder.Write("Skeletons/hero.json", kHero);
        folder.Write("Units/hero.template",
                     R"({"behaviours": [{"type": "SkeletalAnimator", "data": "Skeletons/hero",
                                          "animation": "idle", "loop": true}]})");
        BuiltIns::SetFolder(folder.path());
        RegisterEngineBehaviours();
        auto* tmpl = BuiltIns::Load<TemplateAsset>("Units/hero");
        ASSERT_NE(tmpl, nullptr);
        hero = tmpl->Instantiate()->GetBehaviour<SkeletalAnimator>();
        ASSERT_NE(hero, nullptr);
    }
    void TearDown() override { BuiltIns::SetFolder(""); }
    void Run(double seconds, double step = 0.1) {
        // The small margin absorbs rounding in the summed steps. Ten additions of 0.1 give
        // slightly less than 1, so without it Run(1) would take an eleventh step.
        for (double t = 0; t < seconds - 1e-9; t += step) world.Step(step);
    }

    Testing::TempFolder folder;
    World world;
    SkeletalAnimator* hero = nullptr;
};

TEST_F(SkeletalTest, LengthsComeFromTheDataFileTheTemplateNames) {
    EXPECT_FLOAT_EQ(hero->AnimationLength("attack"), 0.75f);
    EXPECT_FLOAT_EQ(hero->AnimationLength("idle"), 1);
    EXPECT_EQ(hero->AnimationLength("fly"), -1);
    world.Step(0.1);  // the template's start animation begins with the first run
    ASSERT_NE(hero->GetCurrent(0), nullptr);
    EXPECT_EQ(hero->GetCurrent(0)->animationName(), "idle");
    EXPECT_TRUE(hero->GetCurrent(0)->loop());
}

TEST_F(SkeletalTest, SettingAnAnimationReplacesTheTracksEntry) {
    int oldCompletes = 0;
    SkeletalEntry* idle = hero->SetAnimation(0, "idle", true);
    idle->onComplete.Add([&](SkeletalEntry&) { ++oldCompletes; });
    // The handle watches the old entry: it must read absent as soon as the second SetAnimation
    // returns, with no step in between.
    Handle<SkeletalEntry> held(idle);
    SkeletalEntry* attack = hero->SetAnimation(0, "attack", false);
    EXPECT_EQ(hero->GetCurrent(0), attack);
    EXPECT_FALSE(held);
    EXPECT_EQ(attack->animationName(), "attack");
    EXPECT_FALSE(attack->loop());
    EXPECT_EQ(hero->GetCurrent(1), nullptr);
    // Two seconds cover two ends of the one-second idle loop, so an old entry still running would
    // have raised oldCompletes.
    Run(2);
    EXPECT_EQ(oldCompletes, 0);
}

TEST_F(SkeletalTest, CompleteFiresAtTheEndAndAtEveryLoopsEndWithEventsOnTheWay) {
    // Times in quarter seconds since the animation was set.
    const struct {
        // "attack" lasts 0.75 s, three quarters, with its hit at quarter 1. Looping repeats both
        // three quarters later, and the ten steps of Run(2.5, 0.25) stop at quarter 10, just after
        // the fourth hit.
        bool loop;
        std::vector<std::string> expected;
    } cases[] = {
        {false, {"hit@1", "complete@3"}},
        {true, {"hit@1", "complete@3", "hit@4", "complete@6", "hit@7", "complete@9", "hit@10"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> seen;
        double start = world.time();
        auto at = [&] { return std::to_string(std::lround((world.time() - start) * 4)); };
        SkeletalEntry* e = hero->SetAnimation(0, "attack", c.loop);
        e->onComplete.Add([&](SkeletalEntry&) { seen.push_back("complete@" + at()); });
        hero->onEvent.Add([&](SkeletalEntry&, const SkeletalEvent& ev) {
            EXPECT_EQ(ev.intValue, 2);
            seen.push_back(ev.name + "@" + at());
        });
        Run(2.5, 0.25);
        // This handler sits on the animator, not on the entry, and refers to this pass's `seen`
        // and `start`. Left in place, it would run in the next pass with those variables gone.
        hero->onEvent.Clear();
        EXPECT_EQ(seen, c.expected) << c.loop;
        EXPECT_EQ(hero->GetCurrent(0), e);  // a finished entry stays current
    }
}

TEST_F(SkeletalTest, ACallbackMaySetTheNextAnimationOnItsOwnTrack) {
    SkeletalEntry* start = hero->SetAnimation(0, "start", false);
    // The entry is replaced from inside its own completion. Two steps of 0.25 end exactly at its
    // 0.5 s, and the near-zero track time shows that the new entry has not been advanced by that
    // same step.
    start->onComplete.Add([this](SkeletalEntry&) { hero->SetAnimation(0, "idle", true); });
    Run(0.5, 0.25);
    ASSERT_NE(hero->GetCurrent(0), nullptr);
    EXPECT_EQ(hero->GetCurrent(0)->animationName(), "idle");
    EXPECT_NEAR(hero->GetCurrent(0)->trackTime(), 0, 1e-6);
}

TEST_F(SkeletalTest, AnimationsRunOnTheGameClock) {
    SkeletalEntry* e = hero->SetAnimation(0, "idle", true);
    world.SetTimeScale(0);
    Run(1);
    EXPECT_FLOAT_EQ(e->trackTime(), 0);
    // The two scales multiply: 2 for the world times 0.5 for the animator gives 1, so one second
    // of steps moves the track by one second.
    world.SetTimeScale(2);
    hero->timeScale = 0.5f;
    Run(1);
    EXPECT_NEAR(e->trackTime(), 1, 1e-5);
}

TEST_F(SkeletalTest, BadNamesAndBadDataAreRefusedWithTheirPlace) {
    Testing::LogCapture errors;
    EXPECT_EQ(hero->SetAnimation(0, "fly", true), nullptr);
    EXPECT_TRUE(errors.Contains("fly"));
    const struct {
        const char* json;
        const char* reason;
    } cases[] = {
        {"[", "not JSON"},
        {R"({"anims": {}})", "needs an \"animations\" object"},
        {R"({"animations": {"idle": {}}})", "animation \"idle\": needs a \"duration\""},
        {R"({"animations": {"idle": {"duration": 1, "events": [{"time": 1}]}}})", "an event needs a \"name\""},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(SkeletalData::Parse(c.json, "Skeletons/bad", &error), nullptr) << c.json;
        EXPECT_NE(error.find("Skeletons/bad: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace
