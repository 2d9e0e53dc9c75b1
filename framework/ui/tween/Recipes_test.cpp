// The static tween recipes: typed text, delays, pops and pulses, the bubble
// and breath scales, the one-tween-per-key registry and the rotation recipe.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ui/testing/UiListTestSupport.h"
#include "framework/ui/tween/BubbleAnim.h"
#include "framework/ui/tween/GlissaExtend.h"
#include "framework/ui/tween/TweenHelper.h"
#include "platform/ui/UiText.h"

using namespace Ostra;
using Hostrun::Scenit;
using Hostrun::Tween;
using Hostrun::UiText;
using Hostrun::Vec3;

namespace {

class RecipeTest : public Testing::UiFixture {
protected:
    // The texts a label showed, each change once.
    std::vector<std::string> Watch(UiText* label, double seconds, double dt) {
        // Seeded with the text before any step, so the first entry is the state the caller left.
        std::vector<std::string> seen{label->text()};
        // The half step of margin absorbs rounding in t, so the step that lands on `seconds` still
        // runs: 0.35 s in steps of 0.05 makes 7 steps.
        for (double t = dt; t < seconds + dt / 2; t += dt) {
            world().Step(dt);
            if (label->text() != seen.back()) seen.push_back(label->text());
        }
        return seen;
    }
};

TEST_F(RecipeTest, DoTextTypesOneCharacterAtATime) {
    struct Case {
        const char* what;
        std::string text;
        float speed;
        float duration;
        std::vector<std::string> shown;
    };
    // The duration is the speed times the UTF-16 units: 3 * 0.1 = 0.3 s and 4 * 0.1 = 0.4 s. The
    // second list has four entries rather than five because half an emoji adds no new text.
    const Case cases[] = {
        {"three letters at 0.1 s", "abc", 0.1f, 0.3f, {"", "a", "ab", "abc"}},
        // Four UTF-16 units: the emoji is two of them and never shows by half.
        {"a character beyond 16 bits", "a\xc3\xa9\xf0\x9f\x98\x80", 0.1f, 0.4f,
         {"", "a", "a\xc3\xa9", "a\xc3\xa9\xf0\x9f\x98\x80"}},
    };
    for (const Case& c : cases) {
        UiText* label = Scenit::Create("label")->AddBehaviour<UiText>();
        // An old text is needed for the next check: on a fresh label, being emptied could not be
        // told from never being touched.
        label->SetText("old");
        Tween t = TweenHelper::DoText(label, c.text, c.speed);
        EXPECT_EQ(label->text(), "") << c.what << ": emptied at once";
        EXPECT_FLOAT_EQ(t.Duration(), c.duration) << c.what;
        // Watching 0.05 s past the end gives the tween time to complete, which the inactive check
        // below relies on.
        std::vector<std::string> seen = Watch(label, c.duration + 0.05, 0.05);
        EXPECT_EQ(seen, c.shown) << c.what;
        EXPECT_FALSE(t.IsActive()) << c.what;
    }
    // A null label or an empty text yields an inactive tween, and the empty text leaves the label
    // as it was.
    EXPECT_FALSE(TweenHelper::DoText(nullptr, "abc", 0.1f).IsActive());
    UiText* label = Scenit::Create("label")->AddBehaviour<UiText>();
    label->SetText("kept");
    EXPECT_FALSE(TweenHelper::DoText(label, "", 0.1f).IsActive());
    EXPECT_EQ(label->text(), "kept");
}

TEST_F(RecipeTest, DoTextShowsTheWholeTextWithinItsTime) {
    UiText* label = Scenit::Create("label")->AddBehaviour<UiText>();
    TweenHelper::DoText(label, "abc", 0.1f);
    // Stops just short of the full 0.3 s. A letter count rounded down would still be 2 here, since
    // 0.29 / 0.1 is 2.9, so this catches such a change.
    Run(0.29, 0.01);
    EXPECT_EQ(label->text(), "abc") << "the last letter shows from 0.25 s on";
}

TEST_F(RecipeTest, DelayAndSpriteScaleCallBackAtTheirTimes) {
    // Starting at -1 makes a callback that never comes fail the time checks.
    double delayDone = -1, spriteDone = -1;
    bool win = false;
    TweenHelper::DoDelay(0.5f).OnComplete([&] { delayDone = world().time(); });
    Scenit* s = Scenit::Create("sprite");
    s->SetLocalScale({0, 0, 0});
    auto* image = s->AddBehaviour<Hostrun::Image>();
    Tween first = TweenHelper::DoSpriteScale(image, [&](bool b) { spriteDone = world().time(), win = b; }, true);
    EXPECT_FLOAT_EQ(first.Duration(), 0.8f);
    Run(1.0, 0.1);
    EXPECT_NEAR(delayDone, 0.5, 1e-5);
    EXPECT_TRUE(Hostrun::ApproxEqual(s->localScale(), {1, 1, 1}));
    // The total is now 2.7 s, just before the hold ends: 0.8 s of growing plus 2 s of holding is
    // 2.8 s.
    Run(1.7, 0.1);
    EXPECT_TRUE(Hostrun::ApproxEqual(s->localScale(), {1, 1, 1})) << "held for 2 s";
    // At 3.7 s the sprite has shrunk again and the callback has brought back the flag passed in.
    Run(1.0, 0.1);
    EXPECT_TRUE(Hostrun::ApproxEqual(s->localScale(), {0, 0, 0}));
    EXPECT_TRUE(win);
    EXPECT_GT(spriteDone, 3.5);
    EXPECT_FALSE(TweenHelper::DoSpriteScale(nullptr, nullptr, true).IsActive());
}

TEST_F(RecipeTest, ScalesGoOutAndComeBack) {
    struct Case {
        const char* what;
        Hostrun::Sequence (*start)(Scenit*);
        float peak;       // times the start scale
        float duration;   // one loop
        bool elastic;     // overshoots its peak
    };
    const Case cases[] = {
        {"DoScale", [](Scenit* s) { return TweenHelper::DoScale(s, 3, 1, 2); }, 1.5f, 1, false},
        {"PlayPopAction", [](Scenit* s) { return BubbleAnim::PlayPopAction(s, 1); }, 1.2f, 1, false},
        {"PlayBubbleAction2", [](Scenit* s) { return BubbleAnim::PlayBubbleAction2(s, 0.5f, 0.25f, 1); }, 1.1f,
         1.25f, true},
    };
    for (const Case& c : cases) {
        Scenit* s = Scenit::Create("button");
        // A start scale of 2 rather than 1 tells a factor from an absolute scale: PlayPopAction
        // has to top out at 2 * 1.2 = 2.4, and each recipe has to return to 2, not to 1.
        s->SetLocalScale({2, 2, 2});
        Hostrun::Sequence q = c.start(s);
        // Duration(false) counts a single loop, as the table does; the stepping below uses
        // Duration(), so repeats are played out too.
        EXPECT_FLOAT_EQ(q.Duration(false), c.duration) << c.what;
        float top = 0;
        for (double t = 0; t < q.Duration() + 0.1; t += 0.01) {
            world().Step(0.01);
            top = std::max(top, s->localScale().x);
        }
        // An elastic ease overshoots by an amount the table doesn't give, so only a lower bound is
        // checked there. The others must hit their peak within 0.01.
        if (c.elastic)
            EXPECT_GT(top, 2 * c.peak) << c.what;
        else
            EXPECT_NEAR(top, 2 * c.peak, 0.01f) << c.what;
        EXPECT_TRUE(Hostrun::ApproxEqual(s->localScale(), {2, 2, 2}, 1e-3f)) << c.what << ": back where it was";
    }
}

TEST_F(RecipeTest, BreathStaysWithinItsBounds) {
    Scenit* s = Scenit::Create("heart");
    s->SetLocalScale({2, 2, 2});
    BubbleAnim::PlayBreathEffect(s, 0.5f, -1);
    EXPECT_FLOAT_EQ(s->localScale().x, 1.8f) << "set at once";
    // Both start outside the expected range, so the first step replaces them. The checks after the
    // loop then show that the scale reaches both bounds, 2 * 0.9 and 2 * 1.1, and doesn't pass
    // them.
    float lo = 10, hi = 0;
    for (int i = 0; i < 600; ++i) {
        world().Step(0.01);
        lo = std::min(lo, s->localScale().x);
        hi = std::max(hi, s->localScale().x);
    }
    EXPECT_NEAR(lo, 1.8f, 1e-4f);
    EXPECT_NEAR(hi, 2.2f, 1e-4f);
}

TEST_F(RecipeTest, BubbleWobbleSquashesAndDiesOut) {
    Scenit* s = Scenit::Create("bubble");
    s->SetLocalScale({1, 1, 1});
    BubbleAnim::PlayBubbleAction(s, 1, 4, 1);
    float most = 0;
    // The 110 steps make 1.1 s, enough for the wobble to have died out by the last check.
    for (int i = 0; i < 110; ++i) {
        world().Step(0.01);
        Vec3 k = s->localScale();
        // The two axes mirror each other around 1: an x of 1.06 needs a y of 0.94.
        EXPECT_NEAR(k.x - 1, 1 - k.y, 1e-5f) << "x grows as y shrinks";
        most = std::max(most, k.x - 1);
    }
    // Without this lower bound an object that never moved would pass the test.
    EXPECT_GT(most, 0.05f);
    EXPECT_LE(most, 0.1f);
    EXPECT_TRUE(Hostrun::ApproxEqual(s->localScale(), {1, 1, 1}, 1e-5f)) << "died out";
}

TEST_F(RecipeTest, OneTweenPerObjectAndName) {
    Scenit* a = Scenit::Create("a");
    Scenit* b = Scenit::Create("b");
    struct Case {
        bool complate;
        float firstEndsAt;  // where the first tween's value stays
        bool firstCompleted;
    };
    // No time passes before the replacement, so the two cases differ clearly: completing the old
    // tween jumps its value to 10 and runs its callback, killing it leaves the value at 0.
    for (Case c : {Case{true, 10, true}, Case{false, 0, false}}) {
        float first = 0, other = 0, second = 0;
        bool completed = false;
        Tween t1 = Hostrun::Tweens::To([&] { return first; }, [&](float v) { first = v; }, 10, 1).OnComplete([&] {
            completed = true;
        });
        Tween tb = Hostrun::Tweens::To([&] { return other; }, [&](float v) { other = v; }, 10, 1);
        BubbleAnim::playTweenToTarget(a, t1, "pop", c.complate);
        BubbleAnim::playTweenToTarget(b, tb, "pop", c.complate);  // another object
        // Its setter does nothing, so it can't disturb `other`, which the tween on the second
        // object drives.
        Tween ta2 = Hostrun::Tweens::To([&] { return other; }, [&](float) {}, 10, 1);
        BubbleAnim::playTweenToTarget(a, ta2, "shake", c.complate);  // another name
        // Checked before the replacement, so that the inactive state below can only come from the
        // second "pop" on the same object.
        EXPECT_TRUE(t1.IsActive());
        Tween t2 = Hostrun::Tweens::To([&] { return second; }, [&](float v) { second = v; }, 10, 1);
        BubbleAnim::playTweenToTarget(a, t2, "pop", c.complate);
        EXPECT_FALSE(t1.IsActive());
        EXPECT_EQ(completed, c.firstCompleted);
        EXPECT_FLOAT_EQ(first, c.firstEndsAt);
        EXPECT_TRUE(tb.IsActive() && ta2.IsActive() && t2.IsActive());
        // Shows that the replacing tween really runs and isn't merely registered.
        world().Step(0.5);
        EXPECT_GT(second, 0);
        // The tweens capture this round's locals by reference, so they must be gone before the
        // round ends. It also clears the way for the next case.
        Hostrun::Tweens::KillAll();
    }
}

// The two dials offer their setter in different shapes, an overload of the getter's name here and
// SetDegreeValue below; the rotation recipe has to accept both.
struct Dial {
    float angle = 0;
    float degreeValue() const { return angle; }
    void degreeValue(float v) { angle = v; }
};
struct SetterDial {
    float angle = 0;
    float degreeValue() const { return angle; }
    void SetDegreeValue(float v) { angle = v; }
};

TEST_F(RecipeTest, CustomRotateMovesTheHandlersAngle) {
    Dial dial;
    SetterDial other;
    other.angle = 90;
    GlissaExtend::DoCustomRotate(&dial, 180, 1);
    GlissaExtend::DoCustomRotate(&other, 0, 1);
    // Half the time gives half the way from each handler's own start: 0 to 180 is at 90, and 90 to
    // 0 is at 45.
    Run(0.5, 0.05);
    EXPECT_NEAR(dial.angle, 90, 1e-3f);
    EXPECT_NEAR(other.angle, 45, 1e-3f);
    Run(0.6, 0.05);
    EXPECT_FLOAT_EQ(dial.angle, 180);
    EXPECT_FLOAT_EQ(other.angle, 0);
    // The type is spelled out because a bare nullptr gives the template nothing to deduce it from.
    EXPECT_FALSE(GlissaExtend::DoCustomRotate<Dial>(nullptr, 1, 1).IsActive());
}

}  // namespace
