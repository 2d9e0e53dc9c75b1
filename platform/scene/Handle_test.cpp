#include <gtest/gtest.h>

#include <new>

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
    EXPECT_TRUE(hb == nullptr);
}

}  // namespace
