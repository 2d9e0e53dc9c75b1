/*
 * Drives ObjectPool with an Item that records its constructions and its state at destruction, and
 * ListPool with a vector of ints. The fixture takes its pool from ResetInstance and clears Item's
 * static records before each test, as both outlive a single test. Raw pointers kept beside the
 * unique_ptrs show whether the same object comes back.
 */
#include "framework/core/pools/ObjectPool.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/core/pools/ListPool.h"

using namespace Ostra;

namespace {

// The destructor copies the fields into deaths, because an object the pool has deleted can no
// longer be inspected.
struct Item : ICacheAble {
    struct Death {
        int value;
        bool flag;
        int resets;
    };
    static inline int constructed = 0;
    static inline std::vector<Death> deaths;

    int value = 0;
    bool flag = false;
    int resets = 0;

    Item() { ++constructed; }
    ~Item() override { deaths.push_back({value, flag, resets}); }
    void OnCacheReset() override {
        value = 0;
        ++resets;
    }
    bool cacheFlag() const override { return flag; }
    void cacheFlag(bool v) override { flag = v; }
};

class ObjectPoolTest : public ::testing::Test {
protected:
    // The pool member is initialised before SetUp runs, so records of Items destroyed by
    // ResetInstance are cleared here too.
    void SetUp() override {
        Item::constructed = 0;
        Item::deaths.clear();
    }
    ObjectPool<Item>& pool = ObjectPool<Item>::ResetInstance();
};

TEST_F(ObjectPoolTest, CreationLimitRefusesUntilAnObjectComesBack) {
    pool.maxCreateCount(2);
    auto a = pool.Allocate();
    auto b = pool.Allocate();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(pool.Allocate(), nullptr);

    // Stays valid after the move, since the pool then owns the object.
    Item* raw = a.get();
    a->value = 7;
    EXPECT_TRUE(pool.Recycle(std::move(a)));
    EXPECT_TRUE(raw->cacheFlag());
    EXPECT_EQ(raw->value, 0);  // reset on the way in

    auto again = pool.Allocate();
    EXPECT_EQ(again.get(), raw);
    EXPECT_FALSE(again->cacheFlag());
    EXPECT_EQ(again->resets, 1);  // not reset again on the way out
    // Reuse is not a creation, so the count stays at 2; with both objects out again, the next
    // Allocate returns null.
    EXPECT_EQ(pool.createCount(), 2);
    EXPECT_EQ(pool.Allocate(), nullptr);
}

TEST_F(ObjectPoolTest, NegativeCreationLimitServesOnlyCachedObjects) {
    pool.maxCreateCount(-1);
    EXPECT_EQ(pool.Allocate(), nullptr);
    // Init builds its objects itself and passes them to Recycle, so the creation limit does not
    // stop it.
    pool.Init(0, 2);
    // The returned temporary dies at the end of the statement and is not recycled, so the cache
    // goes 2, 1, 0.
    EXPECT_NE(pool.Allocate(), nullptr);
    EXPECT_NE(pool.Allocate(), nullptr);
    EXPECT_EQ(pool.Allocate(), nullptr);
    EXPECT_EQ(pool.createCount(), 0);
}

TEST_F(ObjectPoolTest, InitFillsTheCacheWithinItsLimit) {
    struct Case {
        int32_t cachedBefore, maxCount, initCount;
        int32_t cachedAfter, made;
    };
    // Only a positive maxCount clamps: Init(3, 10) makes 3, while Init(0, 10) makes all 10.
    const Case cases[] = {
        {0, 3, 10, 3, 3},
        {0, 0, 10, 10, 10},
        {0, -1, 4, 4, 4},
        {2, 5, 2, 2, 0},  // already full enough: nothing made, limit still set
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Init(" << c.maxCount << ", " << c.initCount << ") over "
                                        << c.cachedBefore);
        auto& p = ObjectPool<Item>::ResetInstance();
        p.Init(0, c.cachedBefore);
        // Cleared after the pre-fill, so that only the second Init is counted.
        Item::constructed = 0;
        p.Init(c.maxCount, c.initCount);
        EXPECT_EQ(p.currentCount(), c.cachedAfter);
        EXPECT_EQ(p.maxCacheCount(), c.maxCount);
        EXPECT_EQ(Item::constructed, c.made);
        EXPECT_EQ(p.createCount(), 0);
    }
}

TEST_F(ObjectPoolTest, RecycleRefusesNullTwiceCachedAndFullCache) {
    EXPECT_FALSE(pool.Recycle(nullptr));

    auto a = pool.Allocate();
    Item* raw = a.get();
    EXPECT_TRUE(pool.Recycle(std::move(a)));
    // The first move left the handle null, so this takes the null path and does not reach the flag
    // check.
    EXPECT_FALSE(pool.Recycle(std::move(a)));  // the same handle twice
    // A second owner of a cached object: refused, and the cache keeps it
    // (no double delete).
    EXPECT_FALSE(pool.Recycle(std::unique_ptr<Item>(raw)));
    EXPECT_EQ(pool.currentCount(), 1);
    EXPECT_EQ(raw->resets, 1);

    // One object is cached. b takes it and c is newly created, so b's return fills the single
    // place and c is refused.
    pool.maxCacheCount(1);
    auto b = pool.Allocate();
    auto c = pool.Allocate();
    c->value = 9;
    EXPECT_TRUE(pool.Recycle(std::move(b)));
    Item::deaths.clear();
    EXPECT_FALSE(pool.Recycle(std::move(c)));
    ASSERT_EQ(Item::deaths.size(), 1u);
    EXPECT_EQ(Item::deaths[0].value, 0);      // reset
    EXPECT_EQ(Item::deaths[0].resets, 1);
    EXPECT_FALSE(Item::deaths[0].flag);       // never marked cached
    EXPECT_EQ(pool.currentCount(), 1);
}

TEST_F(ObjectPoolTest, LoweringTheCacheLimitKeepsTheOldest) {
    std::vector<Item*> order;
    std::vector<std::unique_ptr<Item>> out;
    for (int i = 0; i < 5; ++i) out.push_back(pool.Allocate());
    for (auto& p : out) {
        order.push_back(p.get());
        pool.Recycle(std::move(p));
    }
    // Limits of 0 and below mean no limit, so nothing is dropped.
    pool.maxCacheCount(0);
    pool.maxCacheCount(-3);
    EXPECT_EQ(pool.currentCount(), 5);

    // The stack holds objects 0 to 4 with 4 on top. Cutting it to 2 deletes 2, 3 and 4, and
    // Allocate then serves 1 before 0.
    pool.maxCacheCount(2);
    EXPECT_EQ(pool.currentCount(), 2);
    EXPECT_EQ(Item::deaths.size(), 3u);
    EXPECT_EQ(pool.Allocate().get(), order[1]);
    EXPECT_EQ(pool.Allocate().get(), order[0]);
}

TEST(ListPoolTest, RecycledListsComeBackEmptyWithTheirCapacity) {
    std::vector<int> list = ListPool<int>::Allocate();
    EXPECT_TRUE(list.empty());
    list.assign(100, 1);
    // The same address later shows that the buffer itself was moved through the pool, not copied.
    const int* storage = list.data();
    ListPool<int>::Recycle(std::move(list));
    EXPECT_EQ(ListPool<int>::cachedCount(), 1u);

    std::vector<int> again = ListPool<int>::Allocate();
    EXPECT_TRUE(again.empty());
    EXPECT_EQ(again.data(), storage);
    EXPECT_GE(again.capacity(), 100u);
    EXPECT_EQ(ListPool<int>::cachedCount(), 0u);
}

}  // namespace
