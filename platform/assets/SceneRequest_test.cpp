/*
 * Steps a real world frame by frame to check when a scene request reports progress, builds its
 * scene and calls back. The fixture registers a scene whose builder counts its runs, which tells a
 * request that still waits from one that has built.
 */
#include "platform/assets/SceneRequest.h"

#include <gtest/gtest.h>

#include "platform/scene/Scenit.h"

using namespace Hostrun;

namespace {

class SceneRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.RegisterScene("Battle", [this] {
            ++builds;
            Scenit::Create("Field");
        });
    }
    World world;
    int builds = 0;
};

TEST_F(SceneRequestTest, ReadsUpToNineTenthsThenWaitsForActivation) {
    // The handle tests false once its scenit is gone, so it shows whether the old scene is still
    // there.
    Handle<Scenit> old(Scenit::Create("Old"));
    auto load = Scenes::LoadAsync("Battle", SceneLoadMode::Single);
    ASSERT_NE(load, nullptr);
    load->SetDelay(3);
    load->allowSceneActivation(false);
    int completed = 0;
    load->SetOnCompleted([&](SceneRequest& r) {
        ++completed;
        EXPECT_TRUE(r.isDone());
        EXPECT_NE(world.Find("Field"), nullptr);  // built before the callback
    });
    EXPECT_FLOAT_EQ(load->progress(), 0.f);
    // With a delay of 3, the first three steps read 1/3, 2/3 and 3/3 of 0.9; the fourth shows the
    // value held while activation is not allowed.
    for (float expected : {0.3f, 0.6f, 0.9f, 0.9f}) {
        world.Step(0.016);
        EXPECT_FLOAT_EQ(load->progress(), expected);
        EXPECT_FALSE(load->isDone());
    }
    EXPECT_EQ(builds, 0);
    EXPECT_TRUE(old);

    load->allowSceneActivation(true);
    world.Step(0.016);
    EXPECT_TRUE(load->isDone());
    EXPECT_FLOAT_EQ(load->progress(), 1.f);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(old);  // a single load replaced the scene
    EXPECT_EQ(world.activeScene(), "Battle");
    // The request left the queue when it activated, so a further step must not build again.
    world.Step(0.016);
    EXPECT_EQ(builds, 1);
}

TEST_F(SceneRequestTest, AdditiveLoadKeepsTheLoadedScenes) {
    world.RegisterScene("Home", [] { Scenit::Create("Menu"); });
    world.LoadScene("Home");
    auto load = Scenes::LoadAsync("Battle", SceneLoadMode::Additive);
    ASSERT_NE(load, nullptr);
    world.Step(0.016);  // the default delay is one frame
    ASSERT_TRUE(load->isDone());
    EXPECT_NE(world.Find("Menu"), nullptr);
    EXPECT_EQ(world.Find("Field")->sceneName(), "Battle");
    // The additive scene owns its new scenits but does not become the active scene.
    EXPECT_EQ(world.activeScene(), "Home");
}

TEST_F(SceneRequestTest, UnknownSceneIsRefusedAndNothingChanges) {
    Handle<Scenit> old(Scenit::Create("Old"));
    std::string error;
    EXPECT_EQ(Scenes::LoadAsync("Nowhere", SceneLoadMode::Single, &error), nullptr);
    EXPECT_EQ(error, "no scene named \"Nowhere\" is registered");
    error.clear();
    EXPECT_FALSE(Scenes::Load("Nowhere", SceneLoadMode::Single, &error));
    EXPECT_EQ(error, "no scene named \"Nowhere\" is registered");
    world.Step(0.016);
    EXPECT_TRUE(old);

    // Called outside a frame, so the load takes effect at once and needs no Step before the
    // checks.
    EXPECT_TRUE(Scenes::Load("Battle", SceneLoadMode::Single));
    EXPECT_FALSE(old);
    EXPECT_EQ(builds, 1);
}

}  // namespace
