// The animation components: the position move and its delays, rolling
// numbers, popping counts, frame-by-frame sprites, clouds, endless rotation,
// the dying swing, card flips and stars.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/math/RandomHelper.h"
#include "framework/data/resources/AbstractRes.h"
#include "framework/data/resources/ResFactory.h"
#include "framework/ui/testing/UiListTestSupport.h"
#include "framework/core/time/Timer.h"
#include "framework/ui/tween/CounterAnims.h"
#include "framework/ui/tween/MotionAnims.h"
#include "framework/ui/tween/SpriteAnim.h"
#include "framework/ui/tween/TweenBehaviour.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiText.h"

using namespace Ostra;
using Hostrun::Scenit;
using Hostrun::UiText;
using Hostrun::Vec3;

namespace {

class AnimTest : public Testing::UiFixture {};

TEST_F(AnimTest, PositionMoveStartsAfterTheDelayItIsGiven) {
    struct Case {
        const char* what;
        float argument, field;
        double startsAt;
    };
    const Case cases[] = {
        {"the argument wins", 0.5f, 2, 0.5},
        {"else the field", 0, 2, 2},
        {"else at once", 0, 0, 0},
    };
    // An argument above 0 overrides the field, and 0 hands over to it. The three cases begin to
    // move after 0.5 s, 2 s and at once.
    for (const Case& c : cases) {
        Scenit* s = Scenit::Create("panel");
        auto* move = s->AddBehaviour<PositionTweenBehaviour>();
        move->m_EaseMode = Hostrun::Ease::Linear;
        move->m_Duration = 1;
        move->m_DelayTime = c.field;
        move->m_StartPos = {0, -100, 0};
        move->m_EndPosition = {0, 100, 0};
        move->StartAnim(c.argument);
        EXPECT_EQ(s->localPosition().y, -100) << c.what << ": placed at its start";
        // Runs exactly through the delay, at whose end the panel must still be at its start. Half
        // a second of the one-second linear move then brings it from -100 to the middle, 0.
        Run(c.startsAt, 0.1);
        EXPECT_NEAR(s->localPosition().y, -100, 1e-3f) << c.what;
        Run(0.5, 0.1);
        EXPECT_NEAR(s->localPosition().y, 0, 1e-2f) << c.what << ": half way";
        // One step more than the remaining 0.5 s, so rounding in the summed steps cannot leave the
        // move just short of its end.
        Run(0.6, 0.1);
        EXPECT_FLOAT_EQ(s->localPosition().y, 100) << c.what;
        EXPECT_FALSE(move->tweener().IsActive()) << c.what << ": forgotten at its end";
    }
}

TEST_F(AnimTest, PositionMoveTakesItsStartOnceAndStopsWhereItIs) {
    // Set up asleep, as a template is: created when it wakes.
    Scenit* s = Scenit::Create("panel");
    s->SetActive(false);
    s->SetLocalPosition({7, 8, 0});
    auto* move = s->AddBehaviour<PositionTweenBehaviour>();
    move->m_AutoSyncStartPosition = true;
    move->m_EaseMode = Hostrun::Ease::Linear;
    move->m_Duration = 1;
    move->m_EndPosition = {7, 108, 0};
    s->SetActive(true);
    EXPECT_EQ(move->startPos(), (Vec3{7, 8, 0})) << "taken when created";
    // Moved away on purpose: if StartAnim took the start position again, the panel would stay at
    // the origin instead of jumping back to (7, 8).
    s->SetLocalPosition({0, 0, 0});
    move->StartAnim(0);
    EXPECT_EQ(s->localPosition(), (Vec3{7, 8, 0})) << "not taken again";
    Run(0.5, 0.1);
    move->StopAnim();
    Vec3 stopped = s->localPosition();
    Run(1, 0.1);
    EXPECT_EQ(s->localPosition(), stopped);
    // Half of the way from 8 to 108 is 50, so it stops at 58.
    EXPECT_NEAR(stopped.y, 58, 1e-2f);
}

TEST_F(AnimTest, RollingNumberEndsExactlyOnItsTarget) {
    Scenit* s = Scenit::Create("coins");
    UiText* label = s->AddBehaviour<UiText>();
    auto* roll = s->AddBehaviour<NumberUpdateAnim>();
    roll->InitLabel(BigInteger(100), "x");
    EXPECT_EQ(label->text(), "x100");

    // One frame longer than the whole roll.
    roll->SetTargetValue(BigInteger(1000), 0.5f);
    // A single frame of 2 s overshoots the roll of 0.5 s, and the label must still show the target
    // and no more.
    world().Step(2);
    EXPECT_EQ(label->text(), "x1000");
    EXPECT_FALSE(roll->rolling());

    // Eight frames: an eighth of the way each, then the target; a new target
    // on the way keeps the step and the duration but ends on the new target.
    roll->SetTargetValue(BigInteger(2000), 1);
    // A roll of 1000 in one second adds 125 per frame of 0.125 s. That step is exact in binary, so
    // the texts can be compared literally.
    std::vector<std::string> seen;
    for (int i = 0; i < 3; ++i) {
        world().Step(0.125);
        seen.push_back(label->text());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"x1125", "x1250", "x1375"}));
    // The 0.1 s given here has no effect on the running roll; just the target changes.
    roll->SetTargetValue(BigInteger(5000), 0.1f);
    world().SetTimeScale(0);
    Frames(5);
    EXPECT_EQ(label->text(), "x1375") << "no game time, no roll";
    world().SetTimeScale(1);
    // Four more frames at the old pace add 500 to 1375. The eighth frame completes the original
    // second and jumps from 1875 to the new target.
    Run(0.5, 0.125);
    EXPECT_EQ(label->text(), "x1875");
    world().Step(0.125);
    EXPECT_EQ(label->text(), "x5000");
    roll->SetTargetValue(BigInteger(5000), 1);
    EXPECT_FALSE(roll->rolling()) << "the same number starts nothing";
}

TEST_F(AnimTest, CountPopsOnlyWhenItChangesFromACountAboveZero) {
    Scenit* s = Scenit::Create("count");
    UiText* label = s->AddBehaviour<UiText>();
    auto* count = s->AddBehaviour<TextCountChanger>();
    count->SetCount(5, true);
    EXPECT_EQ(label->text(), "5");
    EXPECT_FALSE(count->tweener().IsActive()) << "a fresh label does not pop";
    count->SetCount(6, true);
    EXPECT_EQ(label->text(), "6");
    EXPECT_TRUE(count->tweener().IsActive());
    // The pop grows to 1.2 in the first 0.3 s and is back at 1 by 0.55 s, where the tween is
    // dropped.
    Run(0.3, 0.05);
    EXPECT_NEAR(s->localScale().x, 1.2f, 1e-4f);
    Run(0.25, 0.05);
    EXPECT_FLOAT_EQ(s->localScale().x, 1);
    EXPECT_FALSE(count->tweener().IsActive());
    // The count changes here too, but the flag turns the pop off.
    count->SetCount(7, false);
    EXPECT_FALSE(count->tweener().IsActive());
}

// Sprites by name ("Frame:<name>"); "Frame:missing" does not load.
class FrameRes final : public AbstractRes {
public:
    static std::unique_ptr<IRes> Allocate(const std::string& name) {
        auto res = std::make_unique<FrameRes>();
        res->SetName(name);
        return res;
    }
    // A refused load returns without touching the state, while the missing name goes through the
    // failure report, so the animation meets a frame that has no sprite.
    bool LoadSync() override {
        if (!CheckLoadAble()) return false;
        if (name() == "Frame:missing") {
            OnResLoadFaild();
            return false;
        }
        // The resource owns the sprite and hands out a plain pointer, so the sprite lives as long
        // as the resource. The asset is set before the state says ready.
        sprite_ = std::make_unique<Hostrun::Sprite>(name());
        asset(sprite_.get());
        resState(eResState::kReady);
        return true;
    }
    // Finishes inside the call, so frame changes in these tests depend on the timer and not on
    // loading.
    void LoadAsync() override { LoadSync(); }

private:
    std::unique_ptr<Hostrun::Sprite> sprite_;
};

class SpriteAnimTest : public AnimTest {
protected:
    SpriteAnimTest() {
        // The fixture is built anew for each test, but the factory keeps its entries for the whole
        // process, so the prefix is registered once.
        static bool registered = false;
        if (!registered) ResFactory::RegisterResCreate("Frame:", &FrameRes::Allocate);
        registered = true;
        Timer::S();
    }
    std::string Shown() const {
        Hostrun::Sprite* s = renderer->sprite();
        return s ? s->name() : "none";
    }
    Scenit* flag = Scenit::Create("flag");
    Hostrun::SpriteRenderer* renderer = flag->AddBehaviour<Hostrun::SpriteRenderer>();
};

TEST_F(SpriteAnimTest, VisitsItsFramesFromTheOneAfterTheCurrentIndexOnGameTime) {
    auto* anim = flag->AddBehaviour<SpriteAnim>();
    anim->m_Duration = 0.5f;
    // The index starts at 0 and moves on before showing, so frame 1 comes first, and that one does
    // not load. The visits run 1, 2, 0, 1, 2, seen as none, c, a, none, c.
    anim->spriteNames({"Frame:a", "Frame:missing", "Frame:c"});
    // Sampled half way between frame changes.
    std::vector<std::string> seen{Shown()};
    Run(0.25, 0.01);
    for (int i = 0; i < 4; ++i) {
        Run(0.5, 0.01);
        seen.push_back(Shown());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"none", "Frame:c", "Frame:a", "none", "Frame:c"}));
    world().SetTimeScale(0);
    Run(2, 0.01);
    EXPECT_EQ(Shown(), "Frame:c") << "a game-time timer";
    world().SetTimeScale(1);

    // New names: the index goes on (after 2 comes 0) on a new timer alone.
    anim->spriteNames({"Frame:x", "Frame:y", "Frame:z"});
    seen = {Shown()};
    Run(0.25, 0.01);
    for (int i = 0; i < 3; ++i) {
        Run(0.5, 0.01);
        seen.push_back(Shown());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Frame:x", "Frame:y", "Frame:z", "Frame:x"}));
    Scenit::Destroy(flag);
    Run(1, 0.01);  // its timer went with it
}

TEST_F(SpriteAnimTest, ThreeSpritesShowOneTwoZeroOne) {
    auto* anim = flag->AddBehaviour<SpriteAnim>();
    // No duration is set, so this also pins the default: samples taken at 0.5, 1.5, 2.5 and 3.5 s
    // each see a new frame, one per second.
    anim->spriteNames({"Frame:0", "Frame:1", "Frame:2"});
    std::vector<std::string> seen{Shown()};
    Run(0.5, 0.01);
    for (int i = 0; i < 3; ++i) {
        Run(1, 0.01);
        seen.push_back(Shown());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Frame:1", "Frame:2", "Frame:0", "Frame:1"}));
}

TEST_F(AnimTest, CloudPastAnEdgeStartsOverFromAnEdgeMovingInwards) {
    // A fixed seed makes the random paths the same on each run.
    RandomHelper::seed = 12345;
    Scenit* sky = Scenit::Create("sky");
    Scenit* s = Scenit::Create("cloud", sky);
    s->SetLocalPosition({0, 50, 0});
    auto* cloud = s->AddBehaviour<CloudAnim>();
    cloud->m_Rect = {-200, 0, 400, 300};
    cloud->m_SpeedX = 80;
    cloud->RandomPath(true);
    int restarts = 0;
    // Up to 300 s of game time. At the slowest speed of 30, crossing the width of 400 takes about
    // 13.3 s, so six restarts need some 80 s.
    for (int i = 0; i < 6000 && restarts < 6; ++i) {
        world().Step(0.05);
        float x = s->localPosition().x;
        // An exact comparison works because a restart places the cloud precisely on the edge, at
        // -200 or at -200 + 400 = 200.
        if (x == -200 || x == 200) {
            // Started over: on an edge, moving into the rectangle.
            ++restarts;
            // On the left edge inwards means a positive speed, on the right edge a negative one.
            EXPECT_EQ(x < 0, cloud->currentSpeed() > 0) << "moves inwards from x " << x;
            // The height is drawn from the original y of 50 on each restart. Offsets that added up
            // would soon leave the range of 60 to 150.
            EXPECT_GE(cloud->baseY(), 50 + 10);
            EXPECT_LT(cloud->baseY(), 50 + 100);
        }
        EXPECT_GE(std::fabs(cloud->currentSpeed()), 30);
        EXPECT_LE(std::fabs(cloud->currentSpeed()), 80);
    }
    EXPECT_EQ(restarts, 6);
}

TEST_F(AnimTest, EndlessRotationTurnsOncePerDurationEvenWhenEnabledAgain) {
    Scenit* s = Scenit::Create("spinner");
    // Kept asleep while it is set up, so the rotation starts with this duration and direction.
    s->SetActive(false);
    auto* spin = s->AddBehaviour<RotateForever>();
    spin->m_Duration = 4;
    spin->clockwise = false;
    s->SetActive(true);
    // Brings negative angles into 0 to 360: -90 becomes 630, and the remainder is 270.
    auto z = [s] { return std::fmod(s->localEulerAngles().z + 720, 360.f); };
    Run(1, 0.1);
    EXPECT_NEAR(z(), 270, 1e-2f) << "a quarter turn backwards";
    // Enabling again must go on from 270 at the same speed. A second rotation on top of the first
    // would pass 180 within the next second.
    spin->SetEnabled(false);
    spin->SetEnabled(true);
    Run(1, 0.1);
    EXPECT_NEAR(z(), 180, 1e-2f);
    Run(4, 0.1);
    EXPECT_NEAR(z(), 180, 1e-2f) << "a whole turn more: it loops";
}

TEST_F(AnimTest, SwingDiesOutAfterItsAmplitudeOverItsDecay) {
    Scenit* s = Scenit::Create("sign");
    Scenit* board = Scenit::Create("board", s);
    auto* swing = s->AddBehaviour<CircleRotateAnim>();
    swing->m_Target = board;
    swing->m_MaxOffsetAngle = 30;
    swing->m_DecalFactor = 10;
    swing->m_RotateSpeed = 360;
    double finished = -1;
    swing->OnFinish = [&] { finished = world().time(); };
    swing->StartAction();
    float most = 0;
    // Four seconds in all, one more than the 30 / 10 = 3 s the swing should last.
    for (int i = 0; i < 400; ++i) {
        world().Step(0.01);
        float z = board->localEulerAngles().z;
        // Euler angles may come back as 0 to 360, so a swing to the other side reads as 350 and is
        // turned into -10 before the sizes are compared.
        if (z > 180) z -= 360;
        most = std::max(most, std::fabs(z));
    }
    EXPECT_NEAR(finished, 3, 0.02) << "30 degrees at 10 a second";
    // The peak may stay under 30 because the amplitude shrinks from the start; 25 allows for half
    // a second of decay.
    EXPECT_GT(most, 25);
    EXPECT_LE(most, 30.01f);
}

TEST_F(AnimTest, FlipFoldsTheFrontThenUnfoldsTheBackAndSwaps) {
    Scenit* card = Scenit::Create("card");
    Scenit* front = Scenit::Create("front", card);
    Scenit* back = Scenit::Create("back", card);
    auto* flip = card->AddBehaviour<FlipAnim>();
    flip->m_FrontPage = front;
    flip->m_BackPage = back;
    // The 0.5 s is the time of each half: the front folds to 0 first, then the back unfolds to 1,
    // so a whole flip takes a second.
    flip->FlipPage(Hostrun::Ease::Linear, 0.5f);
    EXPECT_EQ(back->localScale(), (Vec3{0, 1, 1}));
    Run(0.5, 0.05);
    EXPECT_NEAR(front->localScale().x, 0, 1e-5f);
    EXPECT_NEAR(back->localScale().x, 0, 1e-5f);
    Run(0.5, 0.05);
    EXPECT_NEAR(back->localScale().x, 1, 1e-5f);
    // The two page fields change places at the end, which is why the next FlipPage folds up the
    // old front as its new back.
    EXPECT_EQ(flip->m_FrontPage.get(), back);
    flip->FlipPage();
    EXPECT_EQ(front->localScale(), (Vec3{0, 1, 1})) << "the other way now";
}

TEST_F(AnimTest, StarsLightUpOnceASecondLater) {
    RandomHelper::seed = 7;
    Scenit* sky = Scenit::Create("sky");
    std::vector<Hostrun::Image*> stars;
    for (const char* n : {"a", "b"}) {
        auto* image = Scenit::Create(n, sky)->AddBehaviour<Hostrun::Image>();
        image->SetAlpha(0);
        stars.push_back(image);
    }
    Scenit::Create("off", sky)->SetActive(false);
    auto* anim = sky->AddBehaviour<StarAnim>();
    // Automatic play is off, so any light seen later comes from ShowOnce.
    anim->m_IsAutoPlay = false;
    // The star list is filled by the component itself once a frame has run, not when it is added.
    world().Step(0.01);
    ASSERT_EQ(anim->m_Stars.size(), 2u) << "every active image under it";
    anim->ShowOnce();
    Run(1, 0.05);
    for (auto* star : stars) EXPECT_NEAR(star->color().a, 0, 1e-5f);
    float brightest = 0;
    // Two seconds, enough for a glow of up to 1.5 s. The peak is collected on the way, because at
    // the end the star is dark again.
    for (int i = 0; i < 40; ++i) {
        world().Step(0.05);
        brightest = std::max(brightest, stars[0]->color().a);
    }
    EXPECT_GT(brightest, 0.8f);
    for (auto* star : stars) EXPECT_NEAR(star->color().a, 0, 1e-5f) << "and out again within 1.5 s";
}

}  // namespace
