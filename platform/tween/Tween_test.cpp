/*
 * Drives the tween runtime through a hand-stepped World: a test makes tweens with the Tweens
 * calls, steps the world by chosen seconds, then compares scenit values, callback counts or
 * captured log lines with numbers worked out by hand. The fixture supplies one world and one
 * scenit and makes the default ease linear, so a value halfway through its time is halfway to its
 * end. The world has to exist before a tween is made, since the runtime is looked up through it.
 * Later cases in a table loop reuse the same scenit, so each case puts back the property it moves.
 */
#include "platform/tween/Tween.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/log/EngineLog.h"
#include "platform/scene/Scenit.h"
#include "platform/scene/World.h"
#include "platform/testing/AssetTestSupport.h"
#include "platform/tween/Tweens.h"

using namespace Hostrun;

namespace {

// Something with a colour, as the UI's graphics have.
struct Swatch : Behaviour {
    Color c{1, 1, 1, 1};
    const Color& color() const { return c; }
    void SetColor(const Color& v) { c = v; }
};

class TweenTest : public ::testing::Test {
protected:
    // Runs after the members are built, so the world is there for Create and Defaults. Without the
    // linear ease the default OutQuad would apply and the expected midpoints would be wrong.
    void SetUp() override {
        s = Scenit::Create("s");
        Tweens::Defaults().ease = Ease::Linear;
    }
    // Steps until `seconds` are covered; Run(2.5) takes ten steps of 0.25. The 1e-9 margin stops a
    // rounded sum just short of the end from adding a step: ten times 0.1 adds up to slightly less
    // than 1. A span that is no multiple of the step is overshot.
    void Run(double seconds, double step = 0.25) {
        for (double t = 0; t < seconds - 1e-9; t += step) world.Step(step);
    }
    float X() const { return s->localPosition().x; }

    World world;
    Scenit* s = nullptr;
};

TEST_F(TweenTest, ALinearMoveReachesItsTargetAtItsDurationAndCompletesOnce) {
    int completes = 0;
    // From 0 to 6 in 3 seconds is 2 units a second, hence 2, 4 and 6 below.
    Tween t = Tweens::LocalMoveX(s, 6, 3).OnComplete([&] { ++completes; });
    world.Step(1);
    EXPECT_FLOAT_EQ(X(), 2);
    world.Step(1);
    EXPECT_FLOAT_EQ(X(), 4);
    EXPECT_EQ(completes, 0);
    world.Step(1);
    EXPECT_FLOAT_EQ(X(), 6);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
    // One step past the end shows that neither the setter's value nor the callback comes a second
    // time.
    world.Step(1);
    EXPECT_EQ(completes, 1);
    EXPECT_FLOAT_EQ(X(), 6);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndKillWithoutFreezes) {
    const struct {
        bool complete;
        // The move covers 1 unit a second and is killed after one second, so a plain kill leaves x
        // at 1 and a completing one puts it at 4.
        float x;
        int completes;
    } cases[] = {{true, 4, 1}, {false, 1, 0}};
    for (const auto& c : cases) {
        // The second case would otherwise start from where the first one ended.
        s->SetLocalPosition({});
        int completes = 0;
        Tween t = Tweens::LocalMoveX(s, 4, 4).OnComplete([&] { ++completes; });
        world.Step(1);
        t.Kill(c.complete);
        EXPECT_FLOAT_EQ(X(), c.x) << c.complete;
        world.Step(1);
        EXPECT_FLOAT_EQ(X(), c.x) << c.complete;
        EXPECT_EQ(completes, c.completes) << c.complete;
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenTest, CompletingATweenStillInItsDelayReadsItsStartFirst) {
    s->SetLocalPosition({1, 0, 0});
    // No step runs here, so Complete itself has to read the start value before it can apply the
    // offset: 1 + 2 = 3.
    Tweens::LocalMoveX(s, 2, 1).SetRelative().SetDelay(5).Complete();
    EXPECT_FLOAT_EQ(X(), 3);
}

TEST_F(TweenTest, TheStartValueIsReadWhenTheDelayEnds) {
    Tweens::LocalMoveX(s, 10, 2).SetDelay(1);
    world.Step(0.5);
    s->SetLocalPosition({4, 0, 0});  // moved by something else before the start
    // The delay of 1 is used up exactly here, so the start value read is 4, not the 0 from when
    // the tween was made. One second later it is halfway from 4 to 10, which is 7.
    world.Step(0.5);
    EXPECT_FLOAT_EQ(X(), 4);
    world.Step(1);
    EXPECT_FLOAT_EQ(X(), 7);
}

TEST_F(TweenTest, LoopsRestartOrGoBackAndForth) {
    const struct {
        LoopType type;
        // At 2.5 s the second loop is 0.5 s into its 2 s, a quarter of the way. Restart shows 4 *
        // 0.25 = 1; Yoyo runs back from 4 and shows 3. At 4 s Yoyo is back at its start.
        float at2_5, at4;
    } cases[] = {{LoopType::Restart, 1, 4}, {LoopType::Yoyo, 3, 0}};
    for (const auto& c : cases) {
        s->SetLocalPosition({});
        int completes = 0;
        Tween t = Tweens::LocalMoveX(s, 4, 2).SetLoops(2, c.type).OnComplete([&] { ++completes; });
        Run(2.5);
        EXPECT_FLOAT_EQ(X(), c.at2_5);
        Run(1.5);
        EXPECT_FLOAT_EQ(X(), c.at4);
        EXPECT_EQ(completes, 1);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenTest, EndlessLoopsNeverCompleteAndCompleteEndsTheCurrentLoop) {
    int completes = 0;
    Tween t = Tweens::LocalMoveX(s, 1, 1).SetLoops(-1).OnComplete([&] { ++completes; });
    Run(10.5);
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(completes, 0);
    EXPECT_FLOAT_EQ(X(), 0.5f);
    // An endless tween has no last loop, so completing it goes to the end of the one it is in, the
    // eleventh, which was half done.
    t.Complete();
    EXPECT_FLOAT_EQ(X(), 1);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, ALoopingSequenceRestartsFromItsStartValues) {
    Sequence q = Tweens::NewSequence();
    q.Append(Tweens::LocalMoveX(s, 1, 1)).Append(Tweens::LocalMoveY(s, 1, 1)).SetLoops(3);
    Run(1.5);
    EXPECT_TRUE(ApproxEqual(s->localPosition(), {1, 0.5f, 0}));
    // The y move is back at 0 as well, so a restart has to rewind the parts that have not come
    // round again yet.
    Run(1);  // 2.5: the second loop is half way through the x move
    EXPECT_TRUE(ApproxEqual(s->localPosition(), {0.5f, 0, 0}));
    // Reaches 6 s, the end of three loops of 2 s.
    Run(3.5);
    EXPECT_TRUE(ApproxEqual(s->localPosition(), {1, 1, 0}));
    EXPECT_FALSE(q.IsActive());
}

TEST_F(TweenTest, ClocksRealTimeIgnoresTheTimeScaleAndGameTimeStops) {
    world.SetTimeScale(0);
    Scenit* other = Scenit::Create("other");
    Tweens::LocalMoveX(s, 1, 1).SetUpdate(UpdateClock::Real);
    Tweens::LocalMoveX(other, 1, 1);
    world.Step(0.5);
    EXPECT_FLOAT_EQ(X(), 0.5f);
    EXPECT_FLOAT_EQ(other->localPosition().x, 0);
    world.SetTimeScale(2);
    // At time scale 2 this step is 0.5 s of game time but 0.25 s of real time, so the real-clock
    // tween goes from 0.5 to 0.75.
    world.Step(0.25);
    EXPECT_FLOAT_EQ(X(), 0.75f);
    EXPECT_FLOAT_EQ(other->localPosition().x, 0.5f);
}

TEST_F(TweenTest, ASequenceStartsEachPartAtItsPlaceOnTheTimeline) {
    std::map<std::string, double> starts;
    // The name is copied into the returned callback because the parameter is gone by the time a
    // tween starts; the map and the world are held by reference and outlive the run.
    auto mark = [&](const std::string& name) { return [&starts, &world = world, name] { starts[name] = world.time(); }; };
    Scenit* b = Scenit::Create("b");
    Scenit* c = Scenit::Create("c");
    Sequence q = Tweens::NewSequence();
    // The order of calls matters: Join goes to the start of "a" because that was appended last.
    // Before the Prepend the starts are 0, 0, 1.5 (after the interval), 0.25 (inserted) and 2.5
    // (callback). The Prepend then moves them all by its 0.5 s, which gives a length of 3.
    q.Append(Tweens::LocalMoveX(s, 1, 1).OnStart(mark("a")))
        .Join(Tweens::LocalMoveX(b, 1, 0.5f).OnStart(mark("joined")))
        .AppendInterval(0.5f)
        .Append(Tweens::LocalMoveX(c, 1, 1).OnStart(mark("after interval")))
        .Insert(0.25f, Tweens::LocalMoveY(b, 1, 0.25f).OnStart(mark("inserted")))
        .AppendCallback(mark("callback"))
        .Prepend(Tweens::LocalMoveZ(s, 1, 0.5f).OnStart(mark("prepended")));
    EXPECT_FLOAT_EQ(q.Duration(), 3);
    Run(3);
    const std::map<std::string, double> expected = {{"prepended", 0.25}, {"a", 0.5},  {"joined", 0.5},
                                                     {"inserted", 0.75}, {"after interval", 2},
                                                     {"callback", 3}};
    // The first step lands 0.25 s in, so a part starting at 0 shows at 0.25.
    EXPECT_EQ(starts, expected);
    // A step beyond the end checks that the end values stay.
    Run(0.25);
    EXPECT_TRUE(ApproxEqual(s->localPosition(), {1, 0, 1}));
    EXPECT_TRUE(ApproxEqual(b->localPosition(), {1, 1, 0}));
    EXPECT_FLOAT_EQ(c->localPosition().x, 1);
}

TEST_F(TweenTest, JoinedTweensWriteInTheOrderTheyWereAdded) {
    std::string order;
    Sequence q = Tweens::NewSequence();
    // The setters only record their letter, and one step calls each once. When two joined tweens
    // write the same property, this order decides which value is left.
    q.Append(Tweens::To([] { return 0.f; }, [&](float) { order += "a"; }, 1, 1))
        .Join(Tweens::To([] { return 0.f; }, [&](float) { order += "b"; }, 1, 1));
    world.Step(0.5);
    EXPECT_EQ(order, "ab");
}

TEST_F(TweenTest, ATweenOnADestroyedTargetEndsWithoutCallbacks) {
    Scenit* doomed = Scenit::Create("doomed");
    auto* swatch = doomed->AddBehaviour<Swatch>();
    int calls = 0;
    auto count = [&] { ++calls; };
    // Three ties to the doomed scenit are covered: a tween on the scenit itself, one on a
    // behaviour it holds, and a sequence whose second part moves it.
    Tween move = Tweens::LocalMoveX(doomed, 1, 1).OnUpdate(count).OnComplete(count);
    Tween fade = Tweens::Fade(*swatch, 0, 1).OnUpdate(count).OnComplete(count);
    Sequence q = Tweens::NewSequence();
    q.Append(Tweens::LocalMoveX(s, 1, 1)).Append(Tweens::LocalMoveY(doomed, 1, 1)).OnComplete(count);
    world.Step(0.5);
    Scenit::Destroy(doomed);
    world.Step(0.25);  // destroyed at the end of this frame
    // The steps before the destruction may rightly have called OnUpdate, so counting starts
    // afresh.
    calls = 0;
    Run(2);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FALSE(q.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, KillByTargetFindsItsTweensAndTheSequencesHoldingThem) {
    Scenit* other = Scenit::Create("other");
    Tween a = Tweens::LocalMoveX(s, 1, 1);
    Tween b = Tweens::Scale(s, 2, 1);
    Tween keep = Tweens::LocalMoveX(other, 1, 1);
    Sequence q = Tweens::NewSequence();
    q.Append(Tweens::LocalMoveY(other, 1, 1)).Append(Tweens::LocalMoveY(s, 1, 1));
    // The three are a, b and q; the sequence counts once, through its second part. No step has
    // run, so the end values checked below are written by the completing kill itself.
    EXPECT_EQ(Tweens::Kill(s, true), 3);
    EXPECT_FALSE(a.IsActive() || b.IsActive() || q.IsActive());
    EXPECT_TRUE(keep.IsActive());
    EXPECT_TRUE(ApproxEqual(s->localPosition(), {1, 1, 0}));
    EXPECT_TRUE(ApproxEqual(s->localScale(), {2, 2, 2}));
    EXPECT_EQ(Tweens::Kill(s), 0);
}

TEST_F(TweenTest, APausedTweenHoldsAndPlayGoesOn) {
    Tween t = Tweens::LocalMoveX(s, 4, 4);
    world.Step(1);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    // The three paused seconds must not count: x is 1 when paused and 2 one second after Play.
    Run(3);
    EXPECT_FLOAT_EQ(X(), 1);
    t.Play();
    world.Step(1);
    EXPECT_FLOAT_EQ(X(), 2);
}

struct Maker : Behaviour {
    Tween made;
    void OnFrame() override {
        // Tests the id rather than IsActive: the id stays set after the tween ends, so a second
        // tween is not made.
        if (!made.id()) made = Tweens::LocalMoveX(scenit(), 1, 1);
    }
};

TEST_F(TweenTest, ATweenMadeDuringAFrameStartsMovingOnTheNextOne) {
    s->AddBehaviour<Maker>();
    world.Step(0.5);  // made here: no progress yet
    EXPECT_FLOAT_EQ(X(), 0);
    world.Step(0.25);
    EXPECT_FLOAT_EQ(X(), 0.25f);
}

TEST_F(TweenTest, RotationModes) {
    const struct {
        const char* what;
        Vec3 euler;
        RotateMode mode;
        // Angle about z after half the time. The short way to 270 is a turn of -90, so half is
        // -45, read as 315. For 360 the angle itself is interpolated, since start and end are the
        // same orientation and the short way would not turn. Half of -360 is -180, read as 180.
        float halfZ;
    } cases[] = {
        {"the short way to 270 goes back through 315", {0, 0, 270}, RotateMode::Shortest, 315},
        {"beyond 360 turns the angle itself", {0, 0, 360}, RotateMode::Beyond360, 180},
        {"an added local turn", {0, 0, -360}, RotateMode::LocalAxisAdd, 180},
    };
    for (const auto& c : cases) {
        s->SetLocalRotation({});
        Tweens::LocalRotate(s, c.euler, 2, c.mode);
        world.Step(1);
        EXPECT_NEAR(s->localEulerAngles().z, c.halfZ, 1e-2) << c.what;
        // Finishes the tween, so that it does not write against the next case's.
        world.Step(1);
    }
    s->SetLocalEulerAngles({0, 0, 30});
    // Relative adds to the angle found at the start: 30 + 90 = 120.
    Tweens::LocalRotate(s, {0, 0, 90}, 1, RotateMode::Beyond360).SetRelative();
    world.Step(1);
    EXPECT_NEAR(s->localEulerAngles().z, 120, 1e-2);
}

TEST_F(TweenTest, ColourTweensOfAGraphic) {
    auto* g = s->AddBehaviour<Swatch>();
    g->c = {1, 0.5f, 0, 1};
    Tweens::Fade(*g, 0, 1);
    world.Step(0.5);
    g->c.r = 0.25f;  // a colour change meanwhile stays: only alpha moves
    world.Step(0.5);
    EXPECT_EQ(g->c, (Color{0.25f, 0.5f, 0, 0}));
    // Starts from the colour left above, so halfway red is 0.25 + 0.75 / 2 = 0.625.
    Tweens::ColorTo(*g, Color{1, 1, 1, 1}, 1);
    world.Step(0.5);
    EXPECT_EQ(g->c, (Color{0.625f, 0.75f, 0.5f, 0.5f}));
}

TEST_F(TweenTest, GenericFloatAndIntegerTweens) {
    float f = 1;
    std::vector<int> shown;
    Tweens::To([&] { return f; }, [&](float v) { f = v; }, 3, 1);
    int n = 0;
    // Moves by 1 for each 0.1 s step; the setter gets the nearest whole number, so a sum slightly
    // under 3 still shows as 3.
    Tweens::ToInt([&] { return n; }, [&](int v) { shown.push_back(v); n = v; }, 3, 0.3f);
    for (int i = 0; i < 3; ++i) world.Step(0.1);
    EXPECT_FLOAT_EQ(f, 1.6f);
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3}));
}

TEST_F(TweenTest, ShapesEndWhereTheyStart) {
    s->SetLocalPosition({1, 2, 3});
    // Four half swings in one second: the highest offset sampled is about 0.86 near the first
    // peak, the lowest about -0.31 because the backward swings are halved.
    Tweens::PunchPosition(s, {0, 1, 0}, 1, 4, 0.5f);
    Tweens::ShakeScale(s, 1, {0.5f, 0.5f, 0}, 10);
    float highest = 0, lowest = 0;
    for (int i = 0; i < 20; ++i) {
        world.Step(0.05);
        highest = std::max(highest, s->localPosition().y - 2);
        lowest = std::min(lowest, s->localPosition().y - 2);
        EXPECT_LE(std::fabs(s->localScale().x - 1), 0.5f + 1e-4f);
        // The shake has no strength along z, so that axis must stay exactly 1.
        EXPECT_FLOAT_EQ(s->localScale().z, 1);
    }
    EXPECT_TRUE(ApproxEqual(s->localPosition(), {1, 2, 3}));
    EXPECT_TRUE(ApproxEqual(s->localScale(), {1, 1, 1}));
    EXPECT_GT(highest, 0.5f);
    EXPECT_LT(lowest, -0.1f);  // half elastic: it swings back less far
    EXPECT_GT(lowest, -0.5f);
}

TEST_F(TweenTest, JumpsHopOnTheWay) {
    // Two hops in 2 s, each 1 s long and 2 high, while x runs evenly to 4.
    Tweens::Jump(s, {4, 0, 0}, 2, 2, 2);
    world.Step(0.5);  // the top of the first hop
    EXPECT_TRUE(ApproxEqual(s->localPosition(), {1, 2, 0}));
    world.Step(0.5);  // between hops
    EXPECT_TRUE(ApproxEqual(s->localPosition(), {2, 0, 0}));
    world.Step(1);
    EXPECT_TRUE(ApproxEqual(s->localPosition(), {4, 0, 0}));
}

TEST_F(TweenTest, PathsRunAtEvenSpeedThroughTheirPointsFacingAhead) {
    // Linear: a 1-long leg then a 3-long leg; a quarter of the time ends the first.
    PathOptions linear{PathType::Linear};
    linear.orientToPath = true;
    Tweens::Path(s, {{1, 0, 0}, {1, 3, 0}}, 4, linear);
    world.Step(1);
    EXPECT_TRUE(ApproxEqual(s->position(), {1, 0, 0}, 1e-3f));
    world.Step(1);
    EXPECT_TRUE(ApproxEqual(s->position(), {1, 1, 0}, 1e-3f));
    // The second leg runs straight up, so this also covers a facing direction parallel to the up
    // vector.
    EXPECT_TRUE(ApproxEqual(s->rotation() * Vec3{0, 0, 1}, {0, 1, 0}, 1e-3f));
    // Ends the first path before the second one starts on the same scenit.
    world.Step(2);

    // Catmull-Rom passes through its inner points and ends on the last.
    s->SetPosition({});
    PathOptions curve;
    curve.orientToPath = true;
    Tweens::Path(s, {{1, 1, 0}, {2, 0, 1}}, 1, curve);
    // The curve is a little over 3 units long, so 100 steps are about 0.03 apart and some step
    // must come within 0.05 of the inner point.
    float nearest = 1e9f;
    for (int i = 0; i < 100; ++i) {
        world.Step(0.01);
        nearest = std::min(nearest, (s->position() - Vec3{1, 1, 0}).Length());
    }
    EXPECT_LT(nearest, 0.05f);
    EXPECT_TRUE(ApproxEqual(s->position(), {2, 0, 1}, 1e-3f));
}

TEST_F(TweenTest, AThrowingCallbackIsLoggedAndTheTweenGoesOn) {
    Testing::LogCapture log(LogKind::Exception);
    // Throws on each update, yet the move must still reach its end and finish.
    Tween t = Tweens::LocalMoveX(s, 1, 1).OnUpdate([] { throw std::runtime_error("boom"); });
    Run(1);
    EXPECT_FLOAT_EQ(X(), 1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(log.Contains("boom"));
}

TEST_F(TweenTest, DefaultsApplyToNewTweensAndErrorsOnlySilencesWarnings) {
    Tweens::Defaults().ease = Ease::InQuad;
    Tweens::LocalMoveX(s, 1, 1);
    world.Step(0.5);
    // InQuad at half time is 0.5 * 0.5 = 0.25; the linear ease of the fixture would give 0.5.
    EXPECT_FLOAT_EQ(X(), 0.25f);

    Testing::LogCapture warnings(LogKind::Warning);
    Tweens::Defaults().log = TweenLog::ErrorsOnly;
    Scenit* doomed = Scenit::Create("doomed");
    Tweens::LocalMoveX(doomed, 1, 1);
    // Destroyed at once, so the next step already meets a tween without its target.
    Scenit::DestroyImmediate(doomed);
    world.Step(0.5);
    EXPECT_TRUE(warnings.lines.empty());
}

TEST_F(TweenTest, TweensInASequenceAreControlledByTheSequence) {
    Testing::LogCapture errors;
    Tween inner = Tweens::LocalMoveX(s, 1, 1);
    Sequence q = Tweens::NewSequence();
    q.Append(inner);
    // Refused with a logged error, because the tween now belongs to q.
    inner.Kill();
    EXPECT_TRUE(inner.IsActive());
    EXPECT_FALSE(errors.lines.empty());
    // Starts q, after which it takes no more parts; its duration stays 1 instead of growing to 2.
    world.Step(0.5);
    Sequence late = Tweens::NewSequence();
    late.Append(inner);  // already in one
    q.Append(Tweens::LocalMoveY(s, 1, 1));  // q has started
    EXPECT_FLOAT_EQ(q.Duration(), 1);
    q.Kill();
    EXPECT_FALSE(inner.IsActive());
}

// Uses no fixture because it needs one world to end before another begins. Both tweens are the
// first of their world and may get the same slot, so the id has to tell the old handle from the
// new tween.
TEST(TweenHandles, AHandleFromAnEndedWorldReadsInactive) {
    Tween old;
    {
        World w;
        old = Tweens::LocalMoveX(Scenit::Create("a"), 1, 1);
        EXPECT_TRUE(old.IsActive());
    }
    World w;
    Tween fresh = Tweens::LocalMoveX(Scenit::Create("b"), 1, 1);
    EXPECT_FALSE(old.IsActive());
    old.Kill();
    EXPECT_TRUE(fresh.IsActive());
}

}  // namespace
