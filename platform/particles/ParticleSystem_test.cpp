/*
 * Checks particle systems by stepping a World in fixed 0.1 s steps and looking at their state in
 * between. Make builds a system with a 2 s cycle, a 1 s lifetime and 10 particles a second, and
 * the expected times and counts follow from those three numbers. Run advances the world, so the
 * systems are stepped through their runtime and not directly.
 */
#include "platform/particles/ParticleSystem.h"

#include <gtest/gtest.h>

#include "platform/scene/Scenit.h"
#include "platform/scene/World.h"

using namespace Hostrun;

namespace {

class ParticleTest : public ::testing::Test {
protected:
    ParticleSystem* Make(const char* name, bool loop, Scenit* parent = nullptr) {
        auto* p = Scenit::Create(name, parent)->AddBehaviour<ParticleSystem>();
        p->Stop(false, true);  // made with play-on-awake; the tests start them
        p->main.loop = loop;
        p->main.duration = 2;
        p->main.startLifetime = 1;
        p->emission.rateOverTime = 10;
        return p;
    }
    void Run(double seconds, double step = 0.1) {
        // Ten additions of 0.1 end just below 1, so without the slack Run(1) would take an
        // eleventh step.
        for (double t = 0; t < seconds - 1e-9; t += step) world.Step(step);
    }
    World world;
};

TEST_F(ParticleTest, ALoopingSystemNeverReportsStopped) {
    ParticleSystem* p = Make("loop", true);
    p->Play();
    for (int i = 0; i < 60; ++i) {
        Run(1);
        ASSERT_TRUE(p->isPlaying()) << i;
        ASSERT_FALSE(p->isStopped()) << i;
    }
    // Ten particles a second that live one second leave about ten alive; rounding at birth and
    // expiry can shift that by one.
    EXPECT_NEAR(static_cast<double>(p->particleCount()), 10, 1);
}

TEST_F(ParticleTest, APrewarmedSystemIsFullAtOnce) {
    ParticleSystem* cold = Make("cold", true);
    ParticleSystem* warm = Make("warm", true);
    warm->main.prewarm = true;
    warm->main.startDelay = cold->main.startDelay = 0.5f;
    cold->Play();
    warm->Play();
    EXPECT_EQ(cold->particleCount(), 0u);
    EXPECT_TRUE(warm->isEmitting());  // the delay is behind it too
    // Takes the cold system 2 s past its delay, longer than a lifetime, so both have reached their
    // steady count.
    Run(2.5);
    EXPECT_NEAR(static_cast<double>(warm->particleCount()), static_cast<double>(cold->particleCount()), 1);
    // Rules out that the two counts agree only because both are low.
    EXPECT_GE(cold->particleCount(), 9u);
}

TEST_F(ParticleTest, AOneCycleSystemDelaysEmitsForItsDurationAndStopsWhenItsParticlesDie) {
    ParticleSystem* p = Make("once", false);
    p->main.startDelay = 1;
    p->Play();
    const struct {
        double until;
        bool playing, emitting, any;
    } rows[] = {
        {0.5, true, false, false},  // waiting out the delay
        {2, true, true, true},       {3.5, true, false, true},  // emission ended at 3
        {4.1, false, false, false},  // the last particle died at 4
    };
    double now = 0;
    for (const auto& r : rows) {
        // The rows hold times since Play, so only the difference to the previous row is run.
        Run(r.until - now);
        now = r.until;
        EXPECT_EQ(p->isPlaying(), r.playing) << r.until;
        EXPECT_EQ(p->isEmitting(), r.emitting) << r.until;
        EXPECT_EQ(p->particleCount() > 0, r.any) << r.until;
    }
}

TEST_F(ParticleTest, TurningTheLoopOffFinishesTheCurrentCycle) {
    ParticleSystem* p = Make("loop", true);
    p->Play();
    Run(3);  // in the second cycle, which ends at 4
    p->main.loop = false;
    // Reaches 3.9, just before the cycle's end; the next 0.2 s crosses it.
    Run(0.9);
    EXPECT_TRUE(p->isEmitting());
    Run(0.2);
    EXPECT_FALSE(p->isEmitting());
    EXPECT_TRUE(p->isPlaying());
    // The last particles were born close to 4 and are dead by 5.1, which ends the playing.
    Run(1);
    EXPECT_FALSE(p->isPlaying());
}

TEST_F(ParticleTest, EmissionOffKeepsALoopingSystemPlayingWithoutParticles) {
    ParticleSystem* p = Make("loop", true);
    p->main.prewarm = true;
    p->Play();
    // The prewarmed particles already exist, so 1.1 s must outlast their lifetime of 1.
    p->emission.enabled = false;
    Run(1.1);
    EXPECT_EQ(p->particleCount(), 0u);
    EXPECT_TRUE(p->isPlaying());
}

TEST_F(ParticleTest, PlayStopAndClearReachTheChildren) {
    ParticleSystem* root = Make("root", true);
    ParticleSystem* child = Make("child", true, root->scenit());
    root->Play(false);
    EXPECT_FALSE(child->isPlaying());
    // The root is already playing and ignores this; the call starts the child.
    root->Play();
    EXPECT_TRUE(child->isPlaying());
    Run(1);
    root->Stop();
    EXPECT_FALSE(root->isPlaying() || child->isPlaying());
    EXPECT_GT(child->particleCount(), 0u);  // they die out
    root->Clear();
    EXPECT_TRUE(root->isStopped() && child->isStopped());
    child->Play();
    Run(0.5);
    root->Stop(true, true);
    EXPECT_TRUE(child->isStopped());
}

TEST_F(ParticleTest, SystemsRunOnTheGameClockAndIdleOnesAreNotStepped) {
    ParticleSystem* p = Make("p", false);
    p->Play();
    Run(1);
    size_t n = p->particleCount();
    world.SetTimeScale(0);
    Run(1);
    EXPECT_EQ(p->particleCount(), n);
    world.SetTimeScale(1);
    // Together with the first second this passes the 3 s that emission and the last lifetime take.
    Run(3.5);
    EXPECT_TRUE(p->isStopped());
    EXPECT_EQ(world.Service<ParticleRuntime>().trackedCount(), 0u);
}

TEST_F(ParticleTest, ActivatingASystemWithPlayOnAwakePlaysItAndDeactivatingClearsIt) {
    Scenit* s = Scenit::Create("fx");
    // Inactive before the behaviour is added, so that the activation below is what plays it.
    s->SetActive(false);
    auto* p = s->AddBehaviour<ParticleSystem>();
    s->SetActive(true);
    EXPECT_TRUE(p->isPlaying());
    Run(0.5);
    s->SetActive(false);
    EXPECT_TRUE(p->isStopped());
    Scenit* copy = Scenit::Instantiate(*s);
    EXPECT_FALSE(copy->GetBehaviour<ParticleSystem>()->isPlaying());
}

}  // namespace
