/*
 * Runs a shaker on a camera below a rig, frame by frame at 0.02 seconds, and compares the camera's
 * local placement with its resting one. The tests cover a one-shot shake, a sustained one, a
 * camera moved during the shake and a disabled shaker; the fixture builds a fresh world and scene
 * for each.
 */
#include "platform/render/CameraShake.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/scene/Scenit.h"
#include "platform/scene/World.h"

using namespace Hostrun;

namespace {

class CameraShakeTest : public ::testing::Test {
protected:
    void SetUp() override {
        rig = Scenit::Create("Rig");
        rig->SetLocalPosition({1, 2, -10});
        // The shaker sits on the child, so its offset shows in the child's local placement while
        // the rig's stays as set.
        cam = Scenit::Create("Camera", rig);
        cam->SetLocalPosition({0, 0.5f, 0});
        shaker = cam->AddBehaviour<CameraShaker>();
    }
    void Frame() { world.Step(0.02); }
    // The largest offset from `rest` over `frames` frames.
    float Largest(int frames, Vec3 rest) {
        float most = 0;
        for (int i = 0; i < frames; ++i) {
            Frame();
            most = std::max(most, (cam->localPosition() - rest).Length());
        }
        return most;
    }

    World world;
    Scenit* rig = nullptr;
    Scenit* cam = nullptr;
    CameraShaker* shaker = nullptr;
};

TEST_F(CameraShakeTest, AOneShotShakeMovesTheCameraWithinItsStrengthAndPutsItBackExactly) {
    EXPECT_EQ(CameraShaker::Instance(), shaker);
    Handle<CameraShakeInstance> once = shaker->ShakeOnce(2, 10, 0.1f, 0.3f);
    once->positionInfluence = {0.5f, 0.5f, 0};
    once->rotationInfluence = {0, 0, 3};
    const Vec3 rest = cam->localPosition();
    const float most = Largest(10, rest);
    EXPECT_GT(most, 0.01f) << "it moved";
    // Each of the two axes reaches at most 2 x 0.5 = 1, so the offset's length is at most the
    // square root of 2.
    EXPECT_LE(most, 2 * 0.5f * std::sqrt(2.f) + 1e-4f) << "within magnitude times influence";
    EXPECT_LE(std::fabs(cam->localEulerAngles().x), 1e-3f) << "no influence on that axis";
    // With the ten frames above this makes 0.6 seconds, longer than the 0.1 in and 0.3 out.
    Largest(20, rest);  // 0.4 s: faded in and out
    EXPECT_FALSE(once) << "deleted once inactive";
    EXPECT_TRUE(shaker->shakes().empty());
    EXPECT_TRUE(ApproxEqual(cam->localPosition(), rest, 1e-5f));
    EXPECT_TRUE(ApproxEqual(cam->localEulerAngles(), Vec3{}, 1e-3f));
}

TEST_F(CameraShakeTest, ASustainedShakeHoldsUntilFadedOutAndIsKeptInactive) {
    CameraShakeInstance* s = shaker->StartShake(1, 5, 0.2f);
    EXPECT_EQ(s->state(), CameraShakeInstance::State::FadingIn);
    const Vec3 rest = cam->localPosition();
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(s->state(), CameraShakeInstance::State::Sustained);
    for (int i = 0; i < 100; ++i) Frame();
    EXPECT_EQ(s->fade(), 1);
    s->StartFadeOut(0.1f);
    EXPECT_EQ(s->state(), CameraShakeInstance::State::FadingOut);
    // Five frames make up the 0.1 seconds; the sixth leaves room for rounding in the summed steps.
    for (int i = 0; i < 6; ++i) Frame();
    EXPECT_EQ(s->state(), CameraShakeInstance::State::Inactive);
    ASSERT_EQ(shaker->shakes().size(), 1u) << "a sustained shake is not deleted";
    EXPECT_TRUE(ApproxEqual(cam->localPosition(), rest, 1e-5f));
    s->StartFadeIn(0);
    EXPECT_EQ(s->state(), CameraShakeInstance::State::Sustained) << "and can come back";
}

TEST_F(CameraShakeTest, TheOffsetRidesOnWhatOthersDoToTheCamera) {
    shaker->StartShake(1, 8, 0);
    for (int i = 0; i < 5; ++i) Frame();
    // Someone moves the camera while it shakes; the move stays, the shake
    // comes off on top of it.
    cam->SetLocalPosition(cam->localPosition() + Vec3{3, 0, 0});
    // This only sets the strength to 0; the offset comes off in the next frame, when the shaker
    // applies the new sum.
    shaker->shakes()[0]->StartFadeOut(0);
    Frame();
    EXPECT_TRUE(ApproxEqual(cam->localPosition(), Vec3{3, 0.5f, 0}, 1e-5f));
    EXPECT_TRUE(ApproxEqual(rig->position(), Vec3{1, 2, -10})) << "the rig is not the shaker's";
}

TEST_F(CameraShakeTest, DisablingTheShakerTakesItsOffsetOff) {
    shaker->StartShake(3, 8, 0);
    for (int i = 0; i < 5; ++i) Frame();
    // Makes sure there is an offset to take off; without one the check after disabling would prove
    // nothing.
    EXPECT_GT((cam->localPosition() - Vec3{0, 0.5f, 0}).Length(), 1e-3f);
    shaker->SetEnabled(false);
    EXPECT_TRUE(ApproxEqual(cam->localPosition(), Vec3{0, 0.5f, 0}, 1e-5f));
    EXPECT_EQ(CameraShaker::Instance(), nullptr);
}

}  // namespace
