/*
 * Checks the rig's fit, follow, view rectangle, zoom and shakes on a small scene built from JSON.
 * MakeRig instantiates the rig and makes the first S() call, which records placement and base
 * size, so the screen size is set before it where it matters. The tests then step frames by hand
 * and compare positions, sizes and the shaker's list with worked figures. Screen size is global
 * state, which TearDown puts back.
 */
#include "game/battle/camera/GameCamMgr.h"

#include <gtest/gtest.h>

#include "platform/assets/Template.h"
#include "platform/device/Screen.h"
#include "platform/render/CameraShake.h"
#include "platform/scene/Scenit.h"
#include "game/battle/testing/BattleViewTestSupport.h"

namespace Tambro::Game {
namespace {

using Hostrun::CameraShakeInstance;
using Hostrun::Scenit;
using Hostrun::Vec3;
using nlohmann::json;

// The battle scene's rig: GameCamMgr on the rig, the camera (with its
// shaker) on a child, as the scene data lays it out.
class GameCamMgrTest : public Testing::BattleViewWorld {
protected:
    void TearDown() override { Hostrun::Screen::SetSize(1080, 1920); }
    GameCamMgr* MakeRig(bool orthographic, float size, Vec3 position, bool shaker = true) {
        json cam = {{"type", "Camera"}, {"orthographic", orthographic}, {"orthographicSize", size}};
        json camBehaviours = json::array({cam});
        // The unusual influence of 0.5 in x and y lets a test recognise the shaker's own defaults
        // on a shake.
        if (shaker) camBehaviours.push_back({{"type", "CameraShaker"}, {"defaultPosInfluence", {0.5, 0.5, 0}}});
        json rig = {{"name", "CamRig"},
                    {"position", {position.x, position.y, position.z}},
                    {"behaviours", {{{"type", "GameCamMgr"}, {"cam", "Cam"}}}},
                    {"children", {{{"name", "Cam"}, {"behaviours", camBehaviours}}}}};
        auto t = Hostrun::TemplateAsset::Parse(rig.dump());
        EXPECT_NE(t, nullptr);
        rigScenit = t->Instantiate();
        // S() comes after Instantiate, so that it finds this rig.
        return GameCamMgr::S();
    }
    Scenit* rigScenit = nullptr;
};

TEST_F(GameCamMgrTest, TheViewWidensOnScreensTallerThanSixteenByNine) {
    const struct {
        const char* what;
        bool orthographic;
        int width, height;
        float size, z;  // expected orthographic size, or rig z from -10
    } cases[] = {
        {"orthographic at the design ratio", true, 1080, 1920, 9.6f, -10},
        {"orthographic on a tall phone", true, 1080, 2340, 11.70f, -10},
        {"orthographic on a tablet keeps its size", true, 1536, 2048, 9.6f, -10},
        {"perspective on a tall phone moves back", false, 1080, 2340, 9.6f, -12.19f},
        {"perspective on a tablet moves closer", false, 1536, 2048, 9.6f, -7.50f},
    };
    // At 1080x1920 the ratio is 1.7778, just under 1.778, so the orthographic size is not touched
    // at all. At 1536x2048 it is 1.333: an orthographic view stays at 9.6, while a perspective rig
    // goes from -10 to -10 * 1.333 / 1.778 = -7.50.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Hostrun::Screen::SetSize(c.width, c.height);
        GameCamMgr* mgr = MakeRig(c.orthographic, 9.6f, {0, 0, -10});
        ASSERT_NE(mgr, nullptr);
        ASSERT_EQ(mgr->scenit(), rigScenit);
        EXPECT_FLOAT_EQ(mgr->baseSize(), 9.6f);
        mgr->AdjustCamSize();
        EXPECT_NEAR(mgr->gameplayCamera()->orthographicSize, c.size, 0.01f);
        EXPECT_NEAR(rigScenit->localPosition().z, c.z, 0.01f);
        EXPECT_EQ(rigScenit->localPosition().x, 0);
        // The rig is destroyed at once, so that the next case's S() yields the new rig, as the
        // scenit check above demands.
        Scenit::DestroyImmediate(rigScenit);
    }
}

TEST_F(GameCamMgrTest, FollowingMovesTowardTheTargetByTheSmoothRate) {
    GameCamMgr* mgr = MakeRig(true, 5, {0, 0, -10});
    Scenit* target = Scenit::Create("target");
    target->SetPosition({4, 2, 0});
    mgr->SetTargeter(target);
    // With follow on, a frame of this length would go the whole way, so standing still proves that
    // the flag counts.
    Frame(0.01);
    EXPECT_EQ(mgr->camPosition(), (Vec3{0, 0, -10})) << "follow is off";
    mgr->SetFollowState(true);
    // The goal is the target plus the default offset, (4, 2.5, -2). Half of the way there from (0,
    // 0, -10) is (2, 1.25, -6).
    Frame(0.005);  // half of the way at rate 100
    EXPECT_NEAR(mgr->camPosition().x, 2, 1e-4);
    EXPECT_NEAR(mgr->camPosition().y, 1.25f, 1e-4);
    EXPECT_NEAR(mgr->camPosition().z, -6, 1e-4);
    // 100 * 0.02 = 2 is clamped to 1, so the rig lands on the goal without passing it.
    Frame(0.02);  // a frame of 0.01 s or longer gets there
    EXPECT_EQ(mgr->camPosition(), (Vec3{4, 2.5f, -2}));

    // No frame runs between the reset and the check: follow is still on and would pull the rig
    // away again.
    mgr->ResetCam();
    EXPECT_EQ(mgr->camPosition(), (Vec3{0, 0, -10}));
}

TEST_F(GameCamMgrTest, TheScreenRectangleAndTheZoomFollowTheOrthographicSize) {
    Hostrun::Screen::SetSize(1000, 2000);
    GameCamMgr* mgr = MakeRig(true, 10, {1, 2, -10});
    const Hostrun::Rect r = mgr->GetScreenRect();
    // Aspect 1000 / 2000 = 0.5 makes the half width 10 * 0.5 = 5, and the half height is the size,
    // 10.
    EXPECT_FLOAT_EQ(r.x, 1 - 5);
    EXPECT_FLOAT_EQ(r.y, 2 - 10);
    EXPECT_FLOAT_EQ(r.width, 10);
    EXPECT_FLOAT_EQ(r.height, 20);

    mgr->SmoothCam(0.5f, 1);
    Run(0.5);
    // Only the bounds are checked, so the test does not depend on the tween's easing.
    const float midway = mgr->gameplayCamera()->orthographicSize;
    EXPECT_GT(midway, 5);
    EXPECT_LT(midway, 10);
    // 1.1 s in all is past the tween's one second, so the size rests at 10 * 0.5.
    Run(0.6);
    EXPECT_FLOAT_EQ(mgr->gameplayCamera()->orthographicSize, 5);
}

TEST_F(GameCamMgrTest, TheKeptShakeIsStartedOnceRetunedStoppedAndLetGo) {
    GameCamMgr* mgr = MakeRig(true, 5, {0, 0, -10});
    mgr->StopShakeCam(1);  // nothing to stop or clean yet
    mgr->CleanCam();
    Hostrun::CameraShaker* shaker = mgr->shaker();
    ASSERT_NE(shaker, nullptr);
    EXPECT_TRUE(shaker->shakes().empty());

    // Without a fade-in the shake is sustained at once, before any frame.
    mgr->StartShakeCam(2, 15, 0);
    CameraShakeInstance* kept = mgr->shakeInstance();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->magnitude, 2);
    EXPECT_EQ(kept->state(), CameraShakeInstance::State::Sustained);
    mgr->StartShakeCam(3, 4, 0.5f);
    EXPECT_EQ(mgr->shakeInstance(), kept) << "a second start retunes the kept shake";
    EXPECT_EQ(kept->magnitudeModifier, 3);
    EXPECT_EQ(kept->roughnessModifier, 4);
    EXPECT_EQ(shaker->shakes().size(), 1u);

    mgr->StopShakeCam(0);
    // The state is read after a frame, which gives the shaker an update in which to drop the
    // shake; it stays because it is marked to be kept.
    Frame();
    ASSERT_EQ(mgr->shakeInstance(), kept) << "kept while inactive";
    EXPECT_EQ(kept->state(), CameraShakeInstance::State::Inactive);
    mgr->CleanCam();
    EXPECT_EQ(mgr->shakeInstance(), nullptr);
    // CleanCam only marks the shake and forgets it; the shaker removes it in its next update.
    Frame();
    EXPECT_TRUE(shaker->shakes().empty()) << "let go, the inactive shake is deleted";
}

TEST_F(GameCamMgrTest, AnExtraShakeFadesInAndOutWithTheShakersDefaultInfluence) {
    GameCamMgr* mgr = MakeRig(true, 5, {0, 0, -10});
    Hostrun::CameraShaker* shaker = mgr->shaker();
    mgr->ShakeExtraOnce(1, 10, 0.2f);
    ASSERT_EQ(shaker->shakes().size(), 1u);
    EXPECT_EQ(shaker->shakes()[0]->positionInfluence, (Vec3{0.5f, 0.5f, 0}));
    EXPECT_EQ(mgr->shakeInstance(), nullptr) << "not the kept one";
    // Fading in and out takes 0.2 s each, so at 0.5 s the shake is over and deletes itself, unlike
    // the kept one.
    Run(0.5, 0.05);
    EXPECT_TRUE(shaker->shakes().empty());
}

// Shakes go through the shaker's global instance, so this case relies on no shaker being alive
// from elsewhere.
TEST_F(GameCamMgrTest, WithoutAShakerShakesDoNothing) {
    GameCamMgr* mgr = MakeRig(true, 5, {0, 0, -10}, false);
    mgr->StartShakeCam(1, 1, 0);
    mgr->ShakeExtraOnce(1, 1, 0.1f);
    EXPECT_EQ(mgr->shakeInstance(), nullptr);
    Frame();
    EXPECT_EQ(mgr->camPosition(), (Vec3{0, 0, -10}));
}

}  // namespace
}  // namespace Tambro::Game
