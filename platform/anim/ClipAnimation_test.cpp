#include "platform/anim/ClipAnimation.h"

#include <gtest/gtest.h>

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
    a->scenit()->SetActive(true);
    EXPECT_TRUE(a->IsPlaying("flash")) << "enabling plays the default clip again";
    EXPECT_FALSE(a->Play("none"));
}

TEST_F(ClipAnimationTest, WithoutAutomaticPlayOrADefaultClipNothingPlays) {
    ClipAnimation* manual = Make(R"({"behaviours": [{"type": "ClipAnimation", "clip": "a",
        "playAutomatically": false, "clips": [{"name": "a", "length": 1}]}]})");
    ClipAnimation* noClip = Make(R"({"behaviours": [{"type": "ClipAnimation", "clips": [{"name": "a", "length": 1}]}]})");
    ASSERT_TRUE(manual && noClip);
    EXPECT_FALSE(manual->isPlaying());
    EXPECT_EQ(noClip->clip(), nullptr);
    EXPECT_FALSE(noClip->isPlaying());
    EXPECT_FALSE(noClip->Play());
}

TEST_F(ClipAnimationTest, ABrokenClipListNamesTheClip) {
    Testing::LogCapture errors;
    Make(R"({"behaviours": [{"type": "ClipAnimation", "clips": [{"name": "a", "length": 1}, {"length": "long"}]}]})");
    EXPECT_TRUE(errors.Contains("\"clips\"[1]")) << (errors.lines.empty() ? "" : errors.lines[0]);
}

}  // namespace
