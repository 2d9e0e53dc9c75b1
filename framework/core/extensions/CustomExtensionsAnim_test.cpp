/*
 * Checks the animation conveniences on a real world stepped in tenths of a second. The fixture
 * builds one scenit with a clip animation and an animator; each test samples or plays, steps the
 * world through Run, then reads the state back to see whether time moved or held.
 */
#include "framework/core/extensions/CustomExtensionsAnim.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/scene/Scenit.h"
#include "platform/scene/World.h"
#include "framework/core/testing/TestSupport.h"

namespace Ostra {
namespace {

namespace CE = CustomExtensions;

// A clip animation with a 2 s clip "attack" that plays nothing by itself,
// and an animator whose state "Aim" lies on its second layer.
class AnimExtensionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Hostrun::Scenit* s = Hostrun::Scenit::Create("Soldier");
        anim = s->AddBehaviour<Hostrun::ClipAnimation>();
        anim->playAutomatically = false;
        anim->clips = {{"attack", 2, false, {}}, {"idle", 1, true, {}}};
        animator = s->AddBehaviour<Hostrun::Animator>();
        animator->Read(nlohmann::json::parse(R"({"layers": [{"states": [{"name": "Idle"}]},
            {"states": [{"name": "Rest"}, {"name": "Aim", "length": 2}]}]})"));
    }
    void Run(int frames) {
        // Five frames are 0.5 s of world time, thirty are 3 s.
        for (int i = 0; i < frames; ++i) world.Step(0.1);
    }
    Hostrun::World world;
    Hostrun::ClipAnimation* anim = nullptr;
    Hostrun::Animator* animator = nullptr;
};

TEST_F(AnimExtensionsTest, SamplingAClipHoldsItsPoseAndPlayingRunsItAtSpeedOne) {
    // Half of the 2 s clip, hence a time of 1.0 below.
    CE::SampleAnim(anim, "attack", 0.5f);
    Hostrun::AnimationState* attack = anim->GetState("attack");
    EXPECT_DOUBLE_EQ(attack->time, 1.0);
    EXPECT_EQ(attack->speed, 0);
    Run(5);
    EXPECT_DOUBLE_EQ(attack->time, 1.0) << "held";

    CE::PlayAnim(anim, "attack");
    EXPECT_EQ(attack->speed, 1);
    EXPECT_DOUBLE_EQ(attack->time, 0) << "from its beginning";
    Run(5);
    EXPECT_NEAR(attack->time, 0.5, 1e-6);
    // The cast picks the overload, since a bare nullptr fits the animator version too. Null calls
    // only have to return.
    CE::SampleAnim(static_cast<Hostrun::ClipAnimation*>(nullptr), "attack", 0.5f);
    CE::PlayAnim(nullptr, "attack");
}

TEST_F(AnimExtensionsTest, AnEventAtTheClipsEndFiresOnceWhenPlayedThroughNotWhenSampled) {
    int calls = 0;
    anim->AddFunction("OnAttackEnd", [&](const Hostrun::AnimationEvent&) { ++calls; });
    CE::AddAnimationEventAndPlay(anim, "attack", "OnAttackEnd");
    ASSERT_EQ(anim->GetClip("attack")->events.size(), 1u);
    EXPECT_EQ(anim->GetClip("attack")->events[0].time, 2);
    EXPECT_FALSE(anim->isPlaying()) << "it starts no playback";

    // Normalised 1 is 2 s, exactly where the event lies, but at speed 0 the time never crosses it.
    CE::SampleAnim(anim, "attack", 1);
    Run(30);
    EXPECT_EQ(calls, 0) << "sampled at its end";
    CE::PlayAnim(anim, "attack");
    // 3 s run well past the clip's 2 s, so a repeated event would be counted.
    Run(30);
    EXPECT_EQ(calls, 1) << "crossed once, then the clip ended";

    Testing::LogSink log;
    CE::AddAnimationEventAndPlay(anim, "defend", "OnAttackEnd");
    EXPECT_EQ(log.Count(Hostrun::LogKind::Error), 1u);
}

TEST_F(AnimExtensionsTest, SamplingAnAnimatorFreezesTheStateOnTheLayerThatHasIt) {
    // No layer is given: the default -1 has to find "Aim" on layer 1 and leave layer 0 in "Idle".
    CE::SampleAnim(animator, "Aim", 0.25f);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(1).name, "Aim");
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(1).normalizedTime, 0.25f);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Idle");
    EXPECT_TRUE(animator->inPlayback());
    Run(10);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(1).normalizedTime, 0.25f) << "the pose stays sampled";
    // The animator is still in playback mode here, so this covers leaving that mode before Play.
    CE::SampleAnim(animator, "Aim", 0.75f, 1);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(1).normalizedTime, 0.75f) << "sampled again from playback";
}

}  // namespace
}  // namespace Ostra
