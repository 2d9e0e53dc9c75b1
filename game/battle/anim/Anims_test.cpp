/*
 * Plays the animation code in a stepped world and compares poses, sprites and callbacks at chosen
 * times. Tables of cases drive the recipe test and the first frame-player test: each case gets a
 * fresh object, frames of 0.05 s carry it to the next check, and it is destroyed before the next
 * case. The component tests build their objects from JSON templates, so reading fields and
 * enabling are exercised on the way. Recipes without an ease of their own depend on a shared
 * default, which the fixture sets around each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game/battle/anim/Anim.h"
#include "game/battle/anim/FrameAnims.h"
#include "game/battle/anim/SeqAnims.h"
#include "platform/assets/Template.h"
#include "platform/scene/Scenit.h"
#include "game/battle/testing/BattleViewTestSupport.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"

namespace Tambro::Game {
namespace {

using Hostrun::Scenit;
using Hostrun::Vec3;
using nlohmann::json;

// -180..180, so that 345 reads as -15.
float SignedZ(const Scenit* s) {
    // The remainder keeps the sign of the angle and lies between -360 and 360, so one correction
    // either way is enough: 345 becomes -15, -270 becomes 90, and -180 reads as 180.
    float z = std::fmod(s->localEulerAngles().z, 360.f);
    if (z > 180) z -= 360;
    if (z <= -180) z += 360;
    return z;
}

// Linear by default, as the game's start-up sets the tween runtime.
class AnimTest : public Testing::BattleViewWorld {
protected:
    void SetUp() override { Hostrun::Tweens::Defaults().ease = Hostrun::Ease::Linear; }
    // The defaults are shared and outlive the test, so out-quad is set again for whatever runs
    // next.
    void TearDown() override { Hostrun::Tweens::Defaults().ease = Hostrun::Ease::OutQuad; }
    Scenit* Make(const json& root) {
        auto t = Hostrun::TemplateAsset::Parse(root.dump());
        // An ASSERT cannot be used in a function that returns a value, so a failed parse is
        // recorded here and the caller gets null.
        EXPECT_NE(t, nullptr);
        return t ? t->Instantiate() : nullptr;
    }
};

// Tween recipes ----------------------------------------------------------------------

// What a recipe has made of its object at a time after the call.
struct Check {
    // Seconds since the call. Within one recipe the times must not decrease, as the loop only
    // steps forward; equal times check several values in the same frame.
    double at;
    const char* what;  // "x", "y", "scale", "z" (degrees) or "alpha"
    float value;
};

// Expected values are measured from the pose the loop gives each object: local position (2, 1, 0)
// and scale 2 on all axes.
struct Recipe {
    const char* name;
    std::function<void(Scenit*, Hostrun::Image*)> start;
    std::vector<Check> checks;
};

TEST_F(AnimTest, TheRecipesVisitTheirStepsOnTime) {
    using A = Anim;
    // For the y ping-pong one round lasts 1.2 s, so the check at 1.5 s falls in the second round
    // and shows that it repeats. Move x goes from 2 to 4 in 1 s and is back at 3 by 1.5 s; no
    // check sits at 1 s, where it jumps from 4 to 2. Breath on a scale of 2 runs from 1.9 to 2.2.
    const Recipe recipes[] = {
        {"ping-pong on y: +0.4, back, -0.4, back, endlessly",
         [](Scenit* s, Hostrun::Image*) { A::PlayPingPongMoveY(s, 0.4f, 0.3f); },
         {{0.3, "y", 1.4f}, {0.6, "y", 1}, {0.9, "y", 0.6f}, {1.2, "y", 1}, {1.5, "y", 1.4f}}},
        {"up and down is the same motion", [](Scenit* s, Hostrun::Image*) { A::PlayMoveUpDown(s, 0.4f, 0.3f); },
         {{0.3, "y", 1.4f}, {0.9, "y", 0.6f}, {1.2, "y", 1}}},
        {"ping-pong on x", [](Scenit* s, Hostrun::Image*) { A::PlayPingPongMoveX(s, 1, 0.5f); },
         {{0.5, "x", 3}, {1.5, "x", 1}, {2, "x", 2}}},
        {"move x loops from its start", [](Scenit* s, Hostrun::Image*) { A::PlayMoveX(s, 4, 1); },
         {{0.5, "x", 3}, {0.95, "x", 3.9f}, {1.5, "x", 3}}},
        {"breath: from 0.95 of its scale to 1.1 of it and back",
         [](Scenit* s, Hostrun::Image*) { A::PlayBreathEffect(s, 0.5f, 0, 1); },
         {{0, "scale", 1.9f}, {0.5, "scale", 2.2f}, {1, "scale", 1.9f}}},
        {"breath waits for its delay", [](Scenit* s, Hostrun::Image*) { A::PlayBreathEffect(s, 0.5f, 1, 1); },
         {{0.9, "scale", 1.9f}, {1.5, "scale", 2.2f}}},
        {"jelly: to factor times its scale in 0.1 s and back in 0.1 s whatever the duration",
         [](Scenit* s, Hostrun::Image*) { A::PlayJellyEffect(s, 1.5f, 3, 1); },
         {{0.1, "scale", 3}, {0.2, "scale", 2}}},
        {"shake: absolute targets, so a scale of 2 ends at 1",
         [](Scenit* s, Hostrun::Image*) { A::PlayShakeEffect(s, 0.2f); }, {{0.4, "scale", 1}, {1, "scale", 1}}},
        {"rotate: +degrees, back, -degrees, back", [](Scenit* s, Hostrun::Image*) { A::PlayRotateEffect(s, 15, 0.25f, 1); },
         {{0.25, "z", 15}, {0.5, "z", 0}, {0.75, "z", -15}, {1, "z", 0}}},
        {"move y kills the object's other tweens first",
         [](Scenit* s, Hostrun::Image*) {
             // Left alive, this move would stand at x 6 after 0.5 s, halfway from 2 to 10. The
             // expected x of 2 shows that it was killed before its first frame.
             A::PlayMoveX(s, 10, 1);
             A::PlayMoveY(s, 3, 0.5f);
         },
         {{0.5, "x", 2}, {0.5, "y", 3}, {1, "y", 3}}},
        {"largen: grows to 1.3 while fading in to 0.3, then fades out",
         [](Scenit* s, Hostrun::Image*) { A::PlayLargenEffect(s, 0.5f); },
         {{0, "scale", 0}, {0, "alpha", 0}, {0.5, "scale", 1.3f}, {0.5, "alpha", 0.3f}, {1, "alpha", 0}}},
        // The in-out quad ease spans the whole sequence: three quarters through
        // it the fade is half done in time but at 0.25 in alpha.
        {"shine: after its delay grows to 1 while fading in, then fades out, endlessly",
         [](Scenit*, Hostrun::Image* img) { A::PlayShine(img, 0.5f, 0.5f, 9); },
         {{0.25, "scale", 0}, {1, "scale", 1}, {1, "alpha", 1}, {1.25, "alpha", 0.25f}, {1.45, "alpha", 0.01f}}},
    };
    for (const Recipe& r : recipes) {
        SCOPED_TRACE(r.name);
        Scenit* s = Scenit::Create("icon");
        s->SetLocalPosition({2, 1, 0});
        s->SetLocalScale({2, 2, 2});
        auto* img = s->AddBehaviour<Hostrun::Image>();
        r.start(s, img);
        double t = 0;
        for (const Check& c : r.checks) {
            // Sums of 0.05 carry rounding errors; the margin keeps a time that is a hair short of
            // the check from costing an extra frame. A check at 0 runs no frame and sees what the
            // call itself has set.
            for (; t < c.at - 1e-9; t += 0.05) Frame(0.05);
            const std::string what = c.what;
            // An unlisted name falls through to alpha. One axis is enough for the scale, as the
            // recipes scale all three alike.
            const float got = what == "x"       ? s->localPosition().x
                              : what == "y"     ? s->localPosition().y
                              : what == "scale" ? s->localScale().x
                              : what == "z"     ? SignedZ(s)
                                                : img->color().a;
            EXPECT_NEAR(got, c.value, 1e-3) << c.what << " at " << c.at;
        }
        // Some recipes are endless, and the fades run on the image and not on the scenit, so both
        // are cleared before the object goes.
        Hostrun::Tweens::Kill(s);
        Hostrun::Tweens::Kill(img);
        Scenit::DestroyImmediate(s);
    }
}

// Looping tween components -----------------------------------------------------------

TEST_F(AnimTest, SeqAnimRunsOnlyWhileEnabled) {
    Scenit* s = Make({{"name", "swing"}, {"behaviours", {{{"type", "SeqAnim"}, {"animType", "Rotate"}}}}});
    auto* anim = s->GetBehaviour<SeqAnim>();
    ASSERT_NE(anim, nullptr);
    EXPECT_TRUE(anim->sequence().IsActive()) << "the swing runs from the enabling";
    // The exact punch curve is left to the tween runtime; only a swing past 1 degree after 0.1 s
    // is asked for.
    Run(0.1, 0.05);
    EXPECT_GT(SignedZ(s), 1) << "the punch swings it";
    s->SetActive(false);
    EXPECT_FALSE(anim->sequence().IsActive());

    // The type is read when the component is enabled, so a change made while it is off decides
    // what the next enabling builds.
    anim->m_Type = SeqAnim::AnimType::Scale;
    s->SetActive(true);
    // The pulse has two steps of 0.5 s: 1.05 at 0.5 s, 1 at 1 s, and 1.05 again at 1.5 s, which is
    // already the second round.
    Run(0.5, 0.05);
    EXPECT_NEAR(s->localScale().x, 1.05f, 1e-4);
    Run(0.5, 0.05);
    EXPECT_NEAR(s->localScale().x, 1, 1e-4);
    Run(0.5, 0.05);
    EXPECT_NEAR(s->localScale().x, 1.05f, 1e-4) << "endless";

    // Shows that the field itself is read: above, Scale was set directly, and Rotate is the
    // default anyway.
    Scenit* pulse = Make({{"name", "pulse"}, {"behaviours", {{{"type", "SeqAnim"}, {"animType", "Scale"}}}}});
    EXPECT_EQ(pulse->GetBehaviour<SeqAnim>()->m_Type, SeqAnim::AnimType::Scale);
}

TEST_F(AnimTest, SequenceAnimBobsAndSwingsItsTargetUntilKilled) {
    Scenit* s = Make({{"name", "flag"},
                      {"behaviours", {{{"type", "SequenceAnim"}, {"trsPlay", "Pole"}, {"duration", 0.25}, {"angle", 10}}}},
                      {"children", {{{"name", "Pole"}}}}});
    auto* anim = s->GetBehaviour<SequenceAnim>();
    Scenit* pole = s->FindChild("Pole");
    ASSERT_TRUE(anim && pole);
    EXPECT_EQ(anim->m_TrsPlay.get(), pole);
    // Steps last 0.25 s, so this ends the first one, at +0.4 and +10 degrees. The next 0.5 s cover
    // the way back and the third step, to -0.4 and -10.
    Run(0.25, 0.05);
    EXPECT_NEAR(pole->localPosition().y, 0.4f, 1e-4);
    EXPECT_NEAR(SignedZ(pole), 10, 1e-3);
    Run(0.5, 0.05);
    EXPECT_NEAR(pole->localPosition().y, -0.4f, 1e-4);
    EXPECT_NEAR(SignedZ(pole), -10, 1e-3);

    s->SetActive(false);
    EXPECT_TRUE(anim->moveSequence().IsActive()) << "disabling does not stop it";
    s->SetActive(true);  // rebuilt from where the target stands
    // The kill answers how many it ended, one for the move and one for the rotation; an old pair
    // left running would make it 4.
    EXPECT_EQ(Hostrun::Tweens::Kill(pole), 2) << "the old pair was killed, only the new pair runs";

    // The count above has already ended both sequences, so this also shows that Kill copes with
    // dead ones.
    anim->Kill();
    EXPECT_FALSE(anim->moveSequence().IsActive());
    EXPECT_FALSE(anim->rotateSequence().IsActive());

    Scenit* own = Make({{"name", "self"}, {"behaviours", {{{"type", "SequenceAnim"}}}}});
    EXPECT_EQ(own->GetBehaviour<SequenceAnim>()->m_TrsPlay.get(), own) << "its own transform without a target";
}

// Frame players ----------------------------------------------------------------------

// Sprite names shown after each frame change, for a player of three sprites
// at 30 frames a second stepped in frames of 0.05 s (a change every second
// frame).
struct FramePlay {
    const char* what;
    bool loop, reverse;
    int startIndex;
    std::vector<int> shown;  // -1: the player has stopped
    int finished;            // callback: -1 none, 0 false, 1 true
};

class FrameAnimTest : public AnimTest {
protected:
    Scenit* Player(const std::string& type, const std::string& target, bool autoPlay = true) {
        return Make({{"name", "player"},
                     {"behaviours",
                      {{{"type", target}},
                       {{"type", type},
                        {"sprites", {"Art/Coin", "Art/Base", "Art/Enemy"}},
                        {"frameRate", 30},
                        {"autoPlay", autoPlay}}}}});
    }
};

TEST_F(FrameAnimTest, PlayersStepForwardOrBackOnceOrLooping) {
    const FramePlay cases[] = {
        {"forward once: 1, 2, then it stops with false", false, false, 0, {1, 2, -1, -1}, 0},
        {"looping reverse from 0: 2, 1, 0, 2", true, true, 0, {2, 1, 0, 2}, -1},
        {"looping forward wraps: 1, 2, 0", true, false, 0, {1, 2, 0}, -1},
        {"reverse once from 2: 1, 0, then it stops with true", false, true, 2, {1, 0, -1}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Scenit* s = Player("SpriteRenderFrameAnim", "SpriteRenderer");
        auto* p = s->GetBehaviour<SpriteRenderFrameAnim>();
        auto* renderer = s->GetBehaviour<Hostrun::SpriteRenderer>();
        ASSERT_TRUE(p && renderer);
        int finished = -1;
        // Writes to a local of this round, which outlives the player because the object is
        // destroyed at the end of the round.
        p->cbOnSinglePlayFinished = [&](bool reversed) { finished = reversed ? 1 : 0; };
        p->mLoop = c.loop;
        // One sprite change takes 0.1 s, so a start index of 2 needs 0.2 s, which is still short
        // of the third change that would end a play without looping.
        Run(0.1 * c.startIndex, 0.05);  // forward to the start index
        // Play keeps the index, so the reverse play goes on from the start index just reached.
        if (c.reverse) p->Play(true);
        std::vector<int> got;
        for (size_t i = 0; i < c.shown.size(); ++i) {
            // The period at 30 a second is about 0.033 s. The first frame lifts the timer from 0
            // to 0.05, the second finds it past the period and changes the sprite, so each run
            // makes one change.
            Run(0.1, 0.05);
            got.push_back(p->isPlaying() ? p->frameIndex() : -1);
            if (p->isPlaying()) {
                EXPECT_EQ(renderer->sprite(), p->mSprites[static_cast<size_t>(p->frameIndex())].get());
            }
        }
        EXPECT_EQ(got, c.shown);
        EXPECT_EQ(finished, c.finished);
        if (!c.loop) {
            // The index itself has by now stepped past the end, to 3 or -1, so the expected sprite
            // is picked by direction.
            EXPECT_EQ(renderer->sprite(), p->mSprites[c.reverse ? 0 : 2].get()) << "the last sprite shown stays";
        }
        Scenit::DestroyImmediate(s);
    }
}

TEST_F(FrameAnimTest, AnImagePlayerWaitsForPlayWithoutAutoPlayAndResetsToTheFirstSprite) {
    Scenit* s = Player("ImageFrameAnim", "Image", false);
    auto* p = s->GetBehaviour<ImageFrameAnim>();
    auto* img = s->GetBehaviour<Hostrun::Image>();
    ASSERT_TRUE(p && img);
    EXPECT_EQ(p->target(), img);
    // Long enough for five changes if it were playing.
    Run(0.5, 0.05);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(p->frameIndex(), 0);

    p->Play(false);
    Run(0.1, 0.05);
    EXPECT_EQ(p->frameIndex(), 1);
    EXPECT_EQ(img->sprite(), p->mSprites[1].get());
    p->ResetAndStop();
    EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(p->frameIndex(), 0);
    EXPECT_EQ(img->sprite(), p->mSprites[0].get());
}

}  // namespace
}  // namespace Tambro::Game
