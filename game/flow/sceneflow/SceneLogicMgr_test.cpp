// The scene switcher: its loading counter, dropped requests, and what leaving
// the battle scene cleans.
#include "game/flow/sceneflow/SceneLogicMgr.h"

#include <gtest/gtest.h>

#include <functional>

#include "game/flow/ids/UIID.h"
#include "game/flow/testing/GameBootFixture.h"

namespace Tambro::Game {
namespace {

// Drives the counter frame by frame and notes the first step that answers true, for loads that
// finish and loads that stall.
TEST(SceneLoadCounterTest, ActivationIsAllowedOnlyOnceTheCounterHasPassedAHundred) {
    struct Case {
        const char* what;
        std::function<float(int step)> progress;  // step from 1
        int firstAllowed;                         // -1: never within 1000 steps
    };
    // At 0.85 or more from the start, 51 steps take the counter to 102 and step 52 answers. Rising
    // over 20 frames, the target stays ahead of the counter, so it is 52 again. Rising over 100
    // frames, the target holds the counter back: it stands at 86 after step 94, step 95 is the
    // first past 0.85, steps 95 to 102 bring it to 102, and step 103 answers.
    const Case cases[] = {
        {"at 0.9 from the first frame", [](int) { return 0.9f; }, 52},
        {"exactly at the threshold", [](int) { return 0.85f; }, 52},
        {"stuck at 0.5", [](int) { return 0.5f; }, -1},
        {"stuck just under the threshold", [](int) { return 0.849f; }, -1},
        {"rising to 0.9 over 20 frames", [](int s) { return 0.9f * std::min(s, 20) / 20; }, 52},
        {"rising slowly, to 0.9 over 100 frames", [](int s) { return 0.9f * std::min(s, 100) / 100; }, 103},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneLoadCounter counter;
        int allowed = -1;
        for (int step = 1; step <= 1000 && allowed < 0; ++step)
            if (counter.Step(c.progress(step))) allowed = step;
        EXPECT_EQ(allowed, c.firstAllowed);
        if (allowed < 0) {
            // For 0.849 the target is 84, so the counter halts at 86, which is exactly this bound.
            EXPECT_LE(counter.counter, static_cast<int>(c.progress(1000) * 100) + 2);
        }
    }
    SceneLoadCounter stuck;
    for (int i = 0; i < 1000; ++i) stuck.Step(0.5f);
    EXPECT_TRUE(stuck.counter == 50 || stuck.counter == 52) << stuck.counter;
}

class SceneFlowTest : public Testing::GameBootFixture {
protected:
    // A fatal failure here makes the test framework skip the test body.
    void SetUp() override { ASSERT_TRUE(BootToHome()); }
    // The loading check is needed because CurSceneEnum still names the old scene while a change
    // away from it runs.
    bool InScene(SceneEnum scene) {
        return !Scenes()->loading() && Scenes()->CurSceneEnum() == scene && world.activeScene() == SceneName(scene);
    }
};

TEST_F(SceneFlowTest, AChangeAskedWhileOneRunsIsDropped) {
    // The two requests differ only in isEndless, so the value the battle received tells which one
    // ran.
    Scenes()->ChangeScene(SceneEnum::Game, false, {Hostrun::Boxed(true)});
    Scenes()->ChangeScene(SceneEnum::Game, false, {Hostrun::Boxed(false)});
    Frames(40);  // past the wait, into the load
    ASSERT_TRUE(Scenes()->loading());
    Scenes()->ChangeScene(SceneEnum::Home);
    ASSERT_TRUE(StepUntil([&] { return InScene(SceneEnum::Game); }));
    Testing::RecordedBattle* battle = world.FindBehaviour<Testing::RecordedBattle>();
    ASSERT_TRUE(battle);
    EXPECT_EQ(battle->initCount(), 1);
    EXPECT_TRUE(battle->isEndless());
    // The wait is over within 40 frames and the counter needs 52, so 200 frames would let a queued
    // change show itself.
    Frames(200);
    EXPECT_TRUE(InScene(SceneEnum::Game)) << "no change was queued";
    EXPECT_EQ(Scenes()->LastSceneEnum(), SceneEnum::Home);
}

TEST_F(SceneFlowTest, LeavingTheBattleCleansItBeforeTheHomeSceneLoads) {
    Scenes()->ChangeScene(SceneEnum::Game, false, {Hostrun::Boxed(false)});
    ASSERT_TRUE(StepUntil([&] { return InScene(SceneEnum::Game); }));
    EXPECT_TRUE(IsOpen(UIID::GamingPanel));
    EXPECT_FALSE(IsOpen(UIID::HomePanel));
    EXPECT_FALSE(IsOpen(UIID::LoadingPanel));
    // A handle, unlike a plain pointer, can still be asked after the battle is destroyed; the wait
    // below relies on that.
    Hostrun::Handle<Testing::RecordedBattle> battle(world.FindBehaviour<Testing::RecordedBattle>());
    ASSERT_TRUE(battle);
    EXPECT_FALSE(battle->isEndless());

    // The list is static and would otherwise keep scenes recorded earlier.
    Testing::RecordedBattle::s_EndedInScenes.clear();
    Scenes()->ChangeScene(SceneEnum::Home);
    ASSERT_TRUE(StepUntil([&] { return !battle; }));
    // Ended and its scenit destroyed in the battle scene, while the home scene
    // was still to load.
    EXPECT_EQ(Testing::RecordedBattle::s_EndedInScenes, std::vector<std::string>{"Game"});
    EXPECT_EQ(world.activeScene(), "Game");
    EXPECT_FALSE(IsOpen(UIID::GamingPanel));
    EXPECT_TRUE(IsOpen(UIID::LoadingPanel));

    ASSERT_TRUE(StepUntil([&] { return InScene(SceneEnum::Home); }));
    EXPECT_TRUE(IsOpen(UIID::HomePanel));
    EXPECT_FALSE(IsOpen(UIID::LoadingPanel));
    EXPECT_FALSE(world.FindBehaviour<Testing::RecordedBattle>());
}

// An empty argument list skips both the battle start and its HUD, but the home and loading panels
// still close.
TEST_F(SceneFlowTest, TheBattleSceneWithoutArgumentsStartsNoBattle) {
    Scenes()->ChangeScene(SceneEnum::Game);
    ASSERT_TRUE(StepUntil([&] { return InScene(SceneEnum::Game); }));
    EXPECT_FALSE(world.FindBehaviour<Testing::RecordedBattle>());
    EXPECT_FALSE(IsOpen(UIID::GamingPanel));
    EXPECT_FALSE(IsOpen(UIID::HomePanel));
    EXPECT_FALSE(IsOpen(UIID::LoadingPanel));
}

}  // namespace
}  // namespace Tambro::Game
