/*
 * Runs the pools in a World built for each test, with a template, an offset parent and a log sink
 * that shows which calls were refused. Destroyed scenits disappear when the world steps, so tests
 * step before they look at child counts or handles. The later tests cover the manager singleton,
 * the count observer and the path helper that finds or builds scenits.
 */
#include "framework/core/pools/ScenitPool.h"

#include <gtest/gtest.h>

#include <set>

#include "framework/core/pools/ObjectPoolObserver.h"
#include "framework/core/app/ScenitHelper.h"
#include "framework/core/pools/ScenitPoolMgr.h"
#include "framework/core/testing/TestSupport.h"
#include "platform/scene/World.h"

using namespace Ostra;
using Hostrun::LogKind;
using Hostrun::Scenit;
using Hostrun::Vec3;
using Hostrun::World;

namespace {

// The count is static because the pool makes the copies itself, and one total covers them all.
struct Bullet : PoolObjectComponent {
    static inline int resets = 0;
    void OnReset2Cache() override { ++resets; }
};

// Counts the calls and leaves the container active, unlike the default strategy.
struct CountingStrategy : IScenitPoolStrategy {
    int containers = 0, allocations = 0, recycles = 0;
    void ProcessContainer(Scenit*) override { ++containers; }
    void OnAllocate(Scenit*) override { ++allocations; }
    void OnRecycle(Scenit*) override { ++recycles; }
};

class ScenitPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        Bullet::resets = 0;
        prefab = Scenit::Create("Bullet");
        prefab->AddBehaviour<Bullet>();
        prefab->SetLocalPosition({1, 2, 3});
        parent = Scenit::Create("Pools");
        // The offset exposes a wrong placement: a copy that only kept the template's local
        // position would be at (11, 2, 3), not (1, 2, 3).
        parent->SetLocalPosition({10, 0, 0});
    }
    World world;
    Testing::LogSink sink;
    Scenit* prefab = nullptr;
    Scenit* parent = nullptr;
};

TEST_F(ScenitPoolTest, PoolServesOnlyTheCopiesItMadeFromAnInactiveContainer) {
    ScenitPool pool;
    // A maxCount of 0 sets no cache limit, so all 5 copies stay.
    pool.InitPool("Bullets", parent, prefab, 0, 5);
    Scenit* root = pool.root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Path(), "Pools/Bullets");
    EXPECT_FALSE(root->activeSelf());
    EXPECT_EQ(pool.currentCount(), 5);
    EXPECT_EQ(root->childCount(), 5u);
    // Each new copy enters the cache through Recycle, which resets it once.
    EXPECT_EQ(Bullet::resets, 5);

    std::set<Scenit*> handedOut;
    for (int i = 0; i < 5; ++i) {
        Scenit* s = pool.Allocate();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->name(), "Bullets");
        EXPECT_EQ(s->position(), (Vec3{1, 2, 3}));  // the template's world placement
        handedOut.insert(s);
    }
    // Five distinct pointers, so no copy was lent twice.
    EXPECT_EQ(handedOut.size(), 5u);
    EXPECT_EQ(pool.Allocate(), nullptr);
    // Running empty is not an error for an initialised pool.
    EXPECT_TRUE(sink.entries().empty());
}

TEST_F(ScenitPoolTest, RecycleIntoAFullCacheDestroysTheObject) {
    ScenitPool pool;
    // The 10 requested copies are cut to the limit of 2, which leaves the cache full.
    pool.InitPool("Bullets", parent, prefab, 2, 10);
    EXPECT_EQ(pool.currentCount(), 2);
    // Made outside the pool; Recycle does not check where an object came from.
    Scenit* extra = Scenit::Instantiate(*prefab);
    // Drops the resets counted during InitPool.
    Bullet::resets = 0;
    pool.Recycle(extra);
    EXPECT_EQ(Bullet::resets, 1);
    EXPECT_EQ(pool.currentCount(), 2);
    // The object lasts until the step, so a handle can still be taken after Recycle.
    Hostrun::Handle<Scenit> watch(extra);
    world.Step(0.016);
    EXPECT_FALSE(watch);

    // A copy taken out and put back goes under the container again.
    Scenit* s = pool.Allocate();
    s->SetParent(nullptr);
    pool.Recycle(s);
    EXPECT_EQ(s->parent(), pool.root());
    // Taking s out left one free place, so it is cached again and not destroyed.
    EXPECT_EQ(pool.currentCount(), 2);
}

TEST_F(ScenitPoolTest, StrategyHooksAndADestroyedCopy) {
    CountingStrategy strategy;
    ScenitPool pool;
    pool.InitPool("Bullets", parent, prefab, 0, 2, &strategy);
    EXPECT_EQ(strategy.containers, 1);
    EXPECT_EQ(strategy.recycles, 2);
    EXPECT_TRUE(pool.root()->activeSelf());  // only the default strategy deactivates

    // The second copy made is the second child and also the top of the stack, so the next Allocate
    // meets it first.
    Scenit* top = pool.root()->child(1);
    Scenit::DestroyImmediate(top);
    EXPECT_EQ(pool.Allocate(), nullptr);  // the destroyed copy, seen as nothing
    // The hook is skipped for a destroyed copy; the following call serves the first copy and
    // counts 1.
    EXPECT_EQ(strategy.allocations, 0);
    EXPECT_NE(pool.Allocate(), nullptr);
    EXPECT_EQ(strategy.allocations, 1);
}

TEST_F(ScenitPoolTest, InitWithoutTemplateOrTwiceIsRefused) {
    ScenitPool empty;
    empty.InitPool("Nothing", parent, nullptr, 0, 3);
    EXPECT_EQ(empty.root(), nullptr);
    // InitPool returned before it stored the name or made a container.
    EXPECT_TRUE(empty.poolName().empty());
    EXPECT_EQ(empty.Allocate(), nullptr);
    EXPECT_EQ(sink.texts(), (std::vector<std::string>{"ScenitPool Not Init With Prefab."}));

    sink.Clear();
    ScenitPool pool;
    pool.InitPool("Bullets", parent, prefab, 0, 1);
    pool.InitPool("Again", parent, prefab, 0, 1);
    // The second call changes nothing and only logs the error.
    EXPECT_EQ(pool.poolName(), "Bullets");
    EXPECT_EQ(sink.texts(), (std::vector<std::string>{"Already Init ScenitPool."}));
    EXPECT_EQ(sink.Count(LogKind::Error), 1u);
}

TEST_F(ScenitPoolTest, LimitsOnCopiesAndOnTheCache) {
    ScenitPool pool;
    // Set before InitPool, because that is where the copies are made.
    pool.maxCreateCount(3);
    pool.InitPool("Bullets", parent, prefab, 0, 5);
    // Of five attempts, the last two hit the creation limit and cache nothing.
    EXPECT_EQ(pool.currentCount(), 3);
    EXPECT_EQ(pool.CreateNewScenit(), nullptr);

    // Destroys two of the three cached copies; the container's child count follows after the step.
    pool.maxCacheCount(1);
    EXPECT_EQ(pool.currentCount(), 1);
    world.Step(0.016);
    EXPECT_EQ(pool.root()->childCount(), 1u);

    pool.RemoveAllObject(false, false);
    world.Step(0.016);
    EXPECT_EQ(pool.currentCount(), 0);
    EXPECT_EQ(pool.root()->childCount(), 0u);
    // With both flags false only the cached copies go, while container and template remain.
    EXPECT_NE(pool.prefab(), nullptr);
}

TEST_F(ScenitPoolTest, GroupFindsPoolsByNameAndCopiesByTheirName) {
    ScenitPoolGroup group(parent);
    group.AddPool("Bullets", prefab, 0, 2);
    group.AddPool("Bullets", prefab, 0, 9);
    EXPECT_EQ(sink.texts(), (std::vector<std::string>{"Already Init ScenitPool:Bullets"}));
    // Still 2: the second AddPool was dropped, along with its count of 9.
    EXPECT_EQ(group.GetPool("Bullets")->currentCount(), 2);

    sink.Clear();
    EXPECT_EQ(group.Allocate("Shells"), nullptr);
    Scenit* b = group.Allocate("Bullets");
    group.Recycle(b);
    EXPECT_EQ(group.GetPool("Bullets")->currentCount(), 2);
    b = group.Allocate("Bullets");
    // The new name breaks the lookup by object, and "Shells" names no pool, so b stays out after
    // both calls.
    b->SetName("Renamed");
    group.Recycle(b);
    group.Recycle("Shells", b);
    EXPECT_EQ(sink.texts(), (std::vector<std::string>{"Allocate Not Find Pool:Shells", "Recycle Not Find Pool:Renamed",
                                                      "Recycle Not Find Pool:Shells"}));

    // Taken while the pool still exists, to watch its container go.
    Hostrun::Handle<Scenit> container(group.GetPool("Bullets")->root());
    group.RemovePool("Bullets", false);
    // Removing a name that is already gone does nothing.
    group.RemovePool("Bullets", false);
    EXPECT_FALSE(group.HasPool("Bullets"));
    world.Step(0.016);
    EXPECT_FALSE(container);
    EXPECT_NE(world.Find("Bullet"), nullptr);  // the template stays
}

TEST_F(ScenitPoolTest, ManagerOwnsTheDefaultGroupUnderItsOwnScenit) {
    ScenitPoolMgr* mgr = ScenitPoolMgr::S();
    ASSERT_NE(mgr, nullptr);
    EXPECT_EQ(mgr->scenit()->Path(), "[Tools]/PoolMgr");
    mgr->AddPool("Bullets", prefab, 0, 1);
    Scenit* b = mgr->Allocate("Bullets");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(world.Find("[Tools]/PoolMgr/Bullets"), nullptr);  // inactive container
    // FindPath reaches the inactive container that the world search passes over. The lent copy is
    // still its child, as Allocate does not move it.
    EXPECT_EQ(mgr->scenit()->FindPath("Bullets"), b->parent());

    // Sits under the manager's scenit like the group's pools, but the group has no entry for it.
    auto own = mgr->CreatePool("Shells", prefab, 0, 1);
    EXPECT_EQ(own->root()->parent(), mgr->scenit());
    EXPECT_FALSE(mgr->group()->HasPool("Shells"));
}

TEST_F(ScenitPoolTest, ObserverShowsPoolCounts) {
    // Stands in for a pool, so the count can be changed directly.
    struct Counter : CountObserverAble {
        int32_t n = 3;
        int32_t currentCount() const override { return n; }
    } counter;
    auto* observer = Scenit::Create("Observer")->AddBehaviour<ObjectPoolObserver>();
    observer->AddObserverObject("Counter", &counter);
    counter.n = 5;
    // Still the value read at registration, until UpdateState runs.
    EXPECT_EQ(observer->poolCounts(), std::vector<int32_t>{3});
    observer->UpdateState();
    EXPECT_EQ(observer->poolCounts(), std::vector<int32_t>{5});
}

// Paths -----------------------------------------------------------------------

TEST(ScenitHelperTest, BuildsMissingLevelsAndKeepsANewFirstLevel) {
    // This test does not use the fixture, so it needs its own world.
    World world;
    // The third argument allows missing levels to be built; when it is false the search fails and
    // leaves no scenit behind.
    EXPECT_EQ(ScenitHelper::FindScenit(nullptr, "A/B/C", false, true), nullptr);
    EXPECT_EQ(world.roots().size(), 0u);

    Scenit* c = ScenitHelper::FindScenit(nullptr, "A/B/C", true, true);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Path(), "A/B/C");
    EXPECT_TRUE(c->root()->keptAcrossLoads());
    // Finds the existing chain again and does not build a second one.
    EXPECT_EQ(ScenitHelper::FindScenit(nullptr, "A/B/C", false, false), c);
    EXPECT_EQ(ScenitHelper::FindScenit(nullptr, "", true, true), nullptr);

    // The first level is looked up scene-wide, further ones among children.
    Scenit* d = ScenitHelper::FindScenit(nullptr, "B/D", true, false);
    // B already exists below A, so D is added there and no new root B appears.
    EXPECT_EQ(d->Path(), "A/B/D");
    // With a starting scenit the path is resolved below it, giving A/B/C/E.
    Scenit* e = ScenitHelper::FindScenit(c, "E", true, true);
    EXPECT_EQ(e->Path(), "A/B/C/E");

    Scenit* loose = ScenitHelper::FindScenit(nullptr, "Loose/X", true, false);
    // The fourth argument was false, so the newly built chain is not kept across loads.
    EXPECT_FALSE(loose->keptAcrossLoads());
}

}  // namespace
