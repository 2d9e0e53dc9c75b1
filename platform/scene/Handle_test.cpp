/*
 * Checks that a handle follows the life of one object: it compares by life token, reads as empty
 * once that object dies, and still points at the right subobject after converting from derived to
 * base. Guarded callbacks rest on the same token, so calling one after its owner's death does
 * nothing. The tests end objects by hand and then look at what the surviving handles say.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "platform/scene/Object.h"

using namespace Hostrun;

namespace {

struct Base : Object {};
struct Interface {
    virtual ~Interface() = default;
    int pad = 0;
};
struct Derived : Interface, Base {};  // Base is not at the start of Derived

TEST(HandleTest, IdentityIsTheObjectNotItsAddress) {
    alignas(Object) unsigned char memory[sizeof(Object)];
    Object* first = new (memory) Object;
    Handle<Object> old(first);
    // Flips `alive` in the first token. `old` still holds a reference to that token, so it stays
    // allocated and the second object cannot be given the same one.
    first->~Object();
    Object* second = new (memory) Object;  // a new object where the old one was
    Handle<Object> fresh(second);
    EXPECT_FALSE(old);
    EXPECT_TRUE(fresh);
    EXPECT_FALSE(old == fresh);
    second->~Object();
}

TEST(HandleTest, BaseAndDerivedHandlesOfOneObjectAgree) {
    auto* d = new Derived;
    Handle<Derived> hd(d);
    Handle<Base> hb = hd;
    EXPECT_EQ(hb.get(), static_cast<Base*>(d));
    EXPECT_TRUE(hb == Handle<Base>(static_cast<Base*>(d)));
    Handle<Derived> moved = std::move(hd);
    EXPECT_FALSE(hd);
    EXPECT_TRUE(moved == Handle<Derived>(d));
    delete d;
    EXPECT_FALSE(hb);
    // Comparing with nullptr goes through get(), so a dead handle equals it although its raw
    // pointer is still set.
    EXPECT_TRUE(hb == nullptr);
}

// A plain class guards its callbacks the same way as an engine object.
struct Counter : Lifetime {
    explicit Counter(std::vector<int>& out) : seen(out) {}
    std::vector<int>& seen;
    void Add(int v) { seen.push_back(v); }
};

TEST(HandleTest, AGuardedCallbackReachesItsOwnerOnlyWhileItLives) {
    std::vector<int> seen;
    auto owner = std::make_unique<Counter>(seen);
    std::function<void(int)> byMember = Guarded(owner.get(), &Counter::Add);
    std::function<void(int)> byLambda = Guarded(owner.get(), [](Counter& c, int v) { c.Add(-v); });
    byMember(1);
    byLambda(2);
    owner.reset();
    byMember(3);
    byLambda(4);
    EXPECT_EQ(seen, (std::vector<int>{1, -2}));

    auto* d = new Derived;
    bool called = false;
    auto onBase = Guarded(static_cast<Base*>(d), [&called](Base&) { called = true; });
    delete d;
    onBase();
    EXPECT_FALSE(called);
}

}  // namespace
