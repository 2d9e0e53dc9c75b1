/*
 * Exercises the pools through their public calls, with a new World for each test and one template,
 * "Coin". The tests compare instance pointers to tell reuse from cloning, and step the world where
 * game time, a scene load or a deferred destruction has to take effect. The counts of cached and
 * spawned instances show where each instance ended up.
 */
#include "platform/pool/InstancePools.h"

#include <gtest/gtest.h>

#include "platform/scene/Scenit.h"
#include "platform/scene/World.h"
#include "platform/testing/AssetTestSupport.h"

using namespace Hostrun;

namespace {

// The count tells whether cloning or caching enabled an instance too early: it should be 1 after
// the first spawn.
struct Wakes : Behaviour {
    int enabled = 0;
    void OnEnabled() override { ++enabled; }
};

class PoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.RegisterScene("next", [] {});
        tmpl = Scenit::Create("Coin");
        tmpl->SetActive(false);
        tmpl->AddBehaviour<Wakes>();
        // The template must outlive the scene load in one of the tests, since a pool goes when its
        // template does.
        tmpl->KeepAcrossLoads();
    }
    World world;
    // Declared after `world`, because its initialiser uses it.
    InstancePools& pools = world.Service<InstancePools>();
    Scenit* tmpl = nullptr;
};

TEST_F(PoolTest, SpawnPlacesAnActiveInstanceAndDespawnKeepsItForTheNextSpawn) {
    Scenit* parent = Scenit::Create("parent");
    parent->SetPosition({10, 0, 0});
    Scenit* a = pools.Spawn(*tmpl, {1, 2, 3}, Quat::Euler({0, 0, 90}), parent);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->parent(), parent);
    // The position is in world space: under a parent at x 10 the local x has to be -9.
    EXPECT_TRUE(ApproxEqual(a->position(), {1, 2, 3}));
    EXPECT_NEAR(a->eulerAngles().z, 90, 1e-3);
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_EQ(a->GetBehaviour<Wakes>()->enabled, 1);
    pools.Despawn(a);
    EXPECT_FALSE(a->activeInHierarchy());
    EXPECT_FALSE(pools.IsSpawned(a));
    Scenit* b = pools.Spawn(*tmpl);
    EXPECT_EQ(b, a);
    EXPECT_EQ(b->GetBehaviour<Wakes>()->enabled, 2);  // enabled again on each spawn
    EXPECT_EQ(b->parent(), nullptr);
}

TEST_F(PoolTest, CapacityBoundsTheInstancesAlive) {
    pools.SetCapacity(*tmpl, 2);
    Scenit* a = pools.Spawn(*tmpl);
    Scenit* b = pools.Spawn(*tmpl);
    EXPECT_NE(a, nullptr);
    EXPECT_NE(b, nullptr);
    EXPECT_EQ(pools.Spawn(*tmpl), nullptr);
    // Despawning frees no room for a new instance; the next Spawn gets this same one from the
    // cache.
    pools.Despawn(a);
    EXPECT_EQ(pools.Spawn(*tmpl), a);
    Scenit::DestroyImmediate(b);  // destroyed elsewhere: forgotten, room again
    EXPECT_NE(pools.Spawn(*tmpl), nullptr);
}

TEST_F(PoolTest, PreloadedInstancesWaitInactiveAndAreUsedFirst) {
    pools.Preload(*tmpl, 3);
    EXPECT_EQ(pools.CachedCount(*tmpl), 3u);
    // Counted after Preload, so the pool's container is already among the roots.
    size_t roots = world.roots().size();
    Scenit* a = pools.Spawn(*tmpl);
    EXPECT_EQ(pools.CachedCount(*tmpl), 2u);
    EXPECT_EQ(world.roots().size(), roots + 1);  // taken out of the container, not made
    EXPECT_EQ(a->GetBehaviour<Wakes>()->enabled, 1);
}

TEST_F(PoolTest, DelayedDespawnsCountGameTimeAndDespawnAllTakesEverythingBack) {
    Scenit* a = pools.Spawn(*tmpl);
    Scenit* b = pools.Spawn(*tmpl);
    pools.Despawn(a, 1);
    world.Step(0.5);
    EXPECT_TRUE(a->activeSelf());
    world.SetTimeScale(0);
    // With a time scale of 0 these 5 seconds add no game time. The delay of 1 is reached by 0.5 +
    // 0 + 0.5.
    world.Step(5);
    EXPECT_TRUE(a->activeSelf());
    world.SetTimeScale(1);
    world.Step(0.5);
    EXPECT_FALSE(a->activeSelf());
    pools.Despawn(b, 3);
    pools.DespawnAll();
    EXPECT_FALSE(b->activeSelf());
    EXPECT_EQ(pools.SpawnedCount(*tmpl), 0u);
    EXPECT_EQ(pools.CachedCount(*tmpl), 2u);
}

TEST_F(PoolTest, KeptPoolsKeepTheirCacheAcrossSceneLoads) {
    Scenit* other = Scenit::Create("Other");
    other->SetActive(false);
    other->KeepAcrossLoads();
    pools.KeepAcrossLoads(*tmpl);
    pools.Preload(*tmpl, 10);
    pools.Preload(*other, 2);
    Scenit* parent = Scenit::Create("in the scene");
    pools.Spawn(*tmpl, {}, {}, parent);  // goes with its parent's scene
    pools.Spawn(*tmpl);                  // a root of the kept pool's scene: stays
    world.LoadScene("next");
    world.Step(0.1);
    // Ten preloaded less the two spawned leaves 8, all still there after the load.
    EXPECT_EQ(pools.CachedCount(*tmpl), 8u);
    EXPECT_EQ(pools.SpawnedCount(*tmpl), 1u);
    // This pool was not kept, so its two cached instances went with the scene. Its template was,
    // so Spawn below can make a new one.
    EXPECT_EQ(pools.CachedCount(*other), 0u);
    EXPECT_NE(pools.Spawn(*other), nullptr);
}

TEST_F(PoolTest, DespawningAScenitNoPoolMadeDestroysIt) {
    Testing::LogCapture warnings(LogKind::Warning);
    Scenit* stray = Scenit::Create("stray");
    Handle<Scenit> h(stray);
    pools.Despawn(stray);
    // Destruction is deferred, so the handle empties only once the world has stepped.
    world.Step(0.1);
    EXPECT_FALSE(h);
    EXPECT_TRUE(warnings.Contains("came from no pool"));
}

}  // namespace
