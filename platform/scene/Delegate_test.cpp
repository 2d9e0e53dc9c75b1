/*
 * Checks which delegates compare equal, which target a call reaches, and how long a stored
 * callable lives. The equality cases are only compared, never called, while the call test reads
 * its results from counters on the targets. The last two tests share the static Tracked::alive and
 * expect exact counts, so each needs it to start at zero and brings it back there when its inner
 * scope ends.
 */
#include "platform/scene/Delegate.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

using Hostrun::Delegate;

namespace {

// Each method changes hits by its own factor, so a total tells which one ran: Add(1) and then the
// override with 2 give 1 + 200 = 201, where the base version would give 21.
struct Counter {
    int hits = 0;
    void Add(int n) { hits += n; }
    void Other(int n) { hits -= n; }
    virtual void Virtual(int n) { hits += 10 * n; }
    virtual ~Counter() = default;
};
struct Derived : Counter {
    void Virtual(int n) override { hits += 100 * n; }
};

// Member pointers of a class with two bases carry a this-adjustment: zero,
// positive or, cast to the second base, negative.
struct Left {
    long l = 0;
    void Hit(int) { ++l; }
};
struct Right {
    long r = 0;
    void Hit(int) { ++r; }
};
// Own writes to the first base in steps of 100, so a call that misses the this-adjustment cannot
// pass for a Hit.
struct Both : Left, Right {
    void Own(int) { l += 100; }
};

// Called on a Right that is part of a Both; the adjustment is negative.
constexpr auto kToRight = static_cast<void (Right::*)(int)>(&Both::Own);

int g_free = 0;
void Free(int n) { g_free += n; }
// Never called: only its address is needed, as a second function with the same signature.
void OtherFree(int n) { g_free -= n; }

// Counts the callables alive, to see that copies, moves and resets of both
// the inline and the heap forms destroy exactly what they made.
struct Tracked {
    static inline int alive = 0;
    std::array<char, 40> payload{};  // too big to be kept inline
    Tracked() { ++alive; }
    // Declaring a copy constructor leaves the type without a move constructor, so moving a lambda
    // that holds one also counts as a copy. It also makes such a lambda not trivially copyable,
    // which alone would send it to the heap.
    Tracked(const Tracked&) { ++alive; }
    ~Tracked() { --alive; }
};

TEST(DelegateTest, EqualWhenMadeFromTheSameTarget) {
    Counter a, b;
    using D = Delegate<void(int)>;
    auto lambda = [](int) {};
    const D copied = lambda;
    // With 8-byte longs the capture takes 32 bytes, more than the two inline words, so this
    // callable takes the heap form.
    const auto big = [pad = std::array<long, 4>{}](int) { (void)pad; };
    const D heap = big;
    Both x, y;
    Right& rx = x;
    Right& ry = y;
    struct Case {
        const char* what;
        D x, y;
        bool equal;
    };
    // Lambda cases compare only the id in the third word: a copy carries it along, while each
    // construction from a callable draws a new one. The other cases compare all three words, so a
    // bound member equals the run-time one although their invokers differ.
    const Case cases[] = {
        {"same function", D(&Free), D(&Free), true},
        {"other function", D(&Free), D(&OtherFree), false},
        {"same object and member", D(&a, &Counter::Add), D(&a, &Counter::Add), true},
        {"other object", D(&a, &Counter::Add), D(&b, &Counter::Add), false},
        {"other member", D(&a, &Counter::Add), D(&a, &Counter::Other), false},
        {"a lambda delegate and its copy", copied, copied, true},
        {"one lambda made into two delegates", D(lambda), D(lambda), false},
        {"empty and null", D(), D(nullptr), true},
        {"empty and a function", D(), D(&Free), false},
        {"a heap lambda delegate and its copy", heap, heap, true},
        {"two heap lambda delegates of one callable", D(big), D(big), false},
        {"same object, member of the second base", D(&x, &Right::Hit), D(&x, &Right::Hit), true},
        {"other object, member of the second base", D(&x, &Right::Hit), D(&y, &Right::Hit), false},
        {"same object, member cast to the second base", D(&rx, kToRight), D(&rx, kToRight), true},
        {"other object, member cast to the second base", D(&rx, kToRight), D(&ry, kToRight), false},
        {"a null object with a member and a function",
         D(static_cast<Counter*>(nullptr), &Counter::Add), D(&Free), false},
        {"bound and run-time member", D::Bind<&Counter::Add>(&a), D(&a, &Counter::Add), true},
        {"run-time and bound member", D(&a, &Counter::Add), D::Bind<&Counter::Add>(&a), true},
        {"bound, other object", D::Bind<&Counter::Add>(&a), D::Bind<&Counter::Add>(&b), false},
        {"bound, other member", D::Bind<&Counter::Add>(&a), D(&a, &Counter::Other), false},
        {"bound virtual member", D::Bind<&Counter::Virtual>(&a), D(&a, &Counter::Virtual), true},
        {"bound member of the second base", D::Bind<&Right::Hit>(&x), D(&x, &Right::Hit), true},
        {"bound member of the derived class", D::Bind<&Both::Own>(&x), D(&x, &Both::Own), true},
        {"bound member and a function", D::Bind<&Counter::Add>(static_cast<Counter*>(nullptr)),
         D(&Free), false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.x == c.y, c.equal) << c.what;
}

TEST(DelegateTest, CallsEveryKindOfTarget) {
    Derived d;
    Counter& base = d;
    Delegate<void(int)>{&d, &Counter::Add}(1);
    Delegate<void(int)>{&base, &Counter::Virtual}(2);  // the override runs
    int captured = 0;
    Delegate<void(int)>{[&captured](int n) { captured += n; }}(3);
    Delegate<void(int)>{&Free}(4);
    std::string big(64, 'x');
    const Delegate<size_t()> heap([big] { return big.size(); });
    EXPECT_EQ(d.hits, 201);
    EXPECT_EQ(captured, 3);
    EXPECT_EQ(g_free, 4);
    EXPECT_EQ(heap(), 64u);

    // Both words of a member pointer reach the call: the adjustment moves
    // the object to the member's own class.
    Both both;
    Right& right = both;
    // The object pointer given here is the Right part, and the negative adjustment in the member
    // pointer's second word leads back to the whole Both. The next call goes the other way, from
    // Both to its second base.
    Delegate<void(int)>{&right, kToRight}(1);
    Delegate<void(int)>{&both, &Right::Hit}(1);
    EXPECT_EQ(both.l, 100);
    EXPECT_EQ(both.r, 1);

    // The same through members fixed at compile time.
    using D = Delegate<void(int)>;
    D::Bind<&Counter::Add>(&d)(1);
    D::Bind<&Counter::Virtual>(&base)(2);
    D::Bind<&Both::Own>(&both)(1);
    D::Bind<&Right::Hit>(&both)(1);
    EXPECT_EQ(d.hits, 402);
    EXPECT_EQ(both.l, 200);
    EXPECT_EQ(both.r, 2);

    EXPECT_THROW(Delegate<void(int)>()(1), std::bad_function_call);
    // Without the special case for std::function this would be a set delegate that throws when
    // called.
    EXPECT_FALSE(Delegate<void(int)>(std::function<void(int)>()));
}

TEST(DelegateTest, CopiesAndMovesKeepTheCallableAliveExactlyOnce) {
    {
        // The temporary lambda is gone after this statement, leaving one Tracked on the heap. The
        // copy makes it two, and the move only hands the pointer over, so the count stays at two.
        Delegate<int()> a([t = Tracked()] { return 1; });
        Delegate<int()> b = a;
        Delegate<int()> c = std::move(a);
        EXPECT_FALSE(a);
        EXPECT_EQ(Tracked::alive, 2);
        EXPECT_TRUE(b == c);
        // The assignment copies c's callable before it destroys b's old one; clearing c then
        // leaves one alive.
        b = c;
        c = nullptr;
        EXPECT_EQ(Tracked::alive, 1);
        EXPECT_EQ(b(), 1);
        // Self-move must return early, or the delegate would destroy its callable before taking it
        // over.
        b = std::move(b);
        EXPECT_EQ(b(), 1);
    }
    EXPECT_EQ(Tracked::alive, 0);

    // Small captures that are not trivially copyable.
    auto shared = std::make_shared<int>(7);
    {
        // A shared_ptr may fit the two inline words, but a bytewise copy would skip its reference
        // count, so it goes to the heap. The three owners are the local, b and c.
        Delegate<int()> a([shared] { return *shared; });
        Delegate<int()> b = a;
        Delegate<int()> c = std::move(a);
        EXPECT_EQ(shared.use_count(), 3);
        EXPECT_EQ(c(), 7);
    }
    EXPECT_EQ(shared.use_count(), 1);
    std::string text = "short";
    Delegate<size_t()> s([text] { return text.size(); });
    Delegate<size_t()> moved = std::move(s);
    Delegate<size_t()> copy = moved;
    EXPECT_EQ(moved(), 5u);
    EXPECT_EQ(copy(), 5u);
}

// What a list does to a listener it drops while the listener may be running.
TEST(DelegateTest, AMutedDelegateCallsNothingAndKeepsItsCallableAndIdentity) {
    int calls = 0;
    {
        Delegate<void()> live([&calls, t = Tracked()] { ++calls; });
        Delegate<void()> muted = live;
        // Muting swaps only the invoker. The id and the heap callable stay, so the delegate still
        // equals live and both Tracked objects remain.
        muted.Mute();
        muted();
        EXPECT_EQ(calls, 0);
        EXPECT_TRUE(muted.muted());
        EXPECT_FALSE(live.muted());
        EXPECT_TRUE(muted == live);
        EXPECT_EQ(Tracked::alive, 2);
        const Delegate<void()> copy = muted;
        copy();
        EXPECT_TRUE(copy.muted());
        EXPECT_EQ(Tracked::alive, 3);
        live();
        EXPECT_EQ(calls, 1);

        // A moved-from delegate owns nothing, muted or not.
        Delegate<void()> taken = std::move(live);
        // The move cleared the ownership bit in live, and muting does not bring it back, so only
        // taken destroys that callable.
        live.Mute();
        EXPECT_EQ(Tracked::alive, 3);
    }
    EXPECT_EQ(Tracked::alive, 0);

    Delegate<void()> empty;
    // Muting makes even an empty delegate count as set, so the call returns instead of throwing.
    empty.Mute();
    EXPECT_NO_THROW(empty());
}

}  // namespace
