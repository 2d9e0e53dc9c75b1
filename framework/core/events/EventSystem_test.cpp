/*
 * Checks the event bus, the helper that records registrations, and the id names. The tests on
 * changes during a send build a Scene, whose listeners write their names to a shared trace and may
 * then alter the bus, so the order of the trace shows which slots ran. Others count runs or
 * compare pointers to see what the bus passed on, kept or dropped. Pool tests start with
 * ResetInstance and recycle an object to see that it comes back without its old registrations.
 */
#include "framework/core/events/EventSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/core/events/EventRegisterHelper.h"
#include "framework/core/pools/ObjectPool.h"
#include "framework/core/testing/TestSupport.h"

using namespace Ostra;
using Hostrun::Boxed;
using Hostrun::LogKind;
using Trace = std::vector<std::string>;

namespace {

// A bus with named listeners that note their name when they run and then do
// their action.
struct Scene {
    EventSystem bus;
    Trace trace;
    std::map<std::string, OnEvent> listeners;
    int depth = 0;

    // The listener captures this Scene's address, so a Scene must stay where it is once Make was
    // called. The name is noted before the action runs, which puts the names from a nested send
    // after the sender's own.
    void Make(const std::string& name, std::function<void()> action = {}) {
        listeners[name] = OnEvent([this, name, action](int32_t, std::span<const Boxed>) {
            trace.push_back(name);
            if (action) action();
        });
    }
    // Reg and Unreg use the one stored delegate, so the bus can match them by equality. A name
    // that was not made throws from at().
    bool Reg(const std::string& name, int key = 1) { return bus.Register(key, listeners.at(name)); }
    void Unreg(const std::string& name, int key = 1) { bus.UnRegister(key, listeners.at(name)); }
    Trace SendAndTake(int key = 1) {
        bus.Send(key);
        // Taking the trace leaves it empty, so each expectation covers a single send.
        return std::exchange(trace, {});
    }
};

// The second send shows what is left on the key after the first one ended and its muted slots were
// swept.
struct MutationCase {
    const char* what;
    std::function<void(Scene&)> arrange;  // listeners on key 1
    Trace firstSend;
    Trace secondSend;
};

TEST(EventSystemTest, ChangesDuringASendFollowTheBusRules) {
    const MutationCase cases[] = {
        {"a listener unregisters itself; the one after it still runs",
         [](Scene& s) {
             // A only mutes its slot 0; erasing it at once would move B from index 1 to 0, and the
             // loop, going on to index 1, would miss B.
             s.Make("A", [&s] { s.Unreg("A"); });
             s.Make("B");
             s.Reg("A"), s.Reg("B");
         },
         {"A", "B"},
         {"B"}},
        {"a listener registered during the send runs in that send, last",
         [](Scene& s) {
             // C is made but not registered, so that it joins the key only when A runs.
             s.Make("C");
             // On the second send C is already there and the bus refuses it.
             s.Make("A", [&s] { s.Reg("C"); });
             s.Make("B");
             s.Reg("A"), s.Reg("B");
         },
         {"A", "B", "C"},
         {"A", "B", "C"}},
        {"a listener removed before its turn does not run",
         [](Scene& s) {
             // B's slot is muted before the loop reaches it. In the second send this removal finds
             // nothing and changes nothing.
             s.Make("A", [&s] { s.Unreg("B"); });
             s.Make("B"), s.Make("C");
             s.Reg("A"), s.Reg("B"), s.Reg("C");
         },
         {"A", "C"},
         {"A", "C"}},
        {"a listener that removes itself and the next one: the next one does not run",
         [](Scene& s) {
             s.Make("A", [&s] { s.Unreg("A"), s.Unreg("B"); });
             s.Make("B"), s.Make("C");
             s.Reg("A"), s.Reg("B"), s.Reg("C");
         },
         {"A", "C"},
         {"C"}},
        {"the last listener removed by the one before it does not run",
         [](Scene& s) {
             s.Make("A"), s.Make("C");
             s.Make("B", [&s] { s.Unreg("C"); });
             s.Reg("A"), s.Reg("B"), s.Reg("C");
         },
         {"A", "B"},
         {"A", "B"}},
        {"a removed listener registered again runs at the end",
         [](Scene& s) {
             // The muted slot of B no longer counts as a duplicate, so the new B is appended: the
             // slots are A, muted B, C, B. The sweep leaves A, C, B, and the second send repeats
             // the same steps.
             s.Make("A", [&s] {
                 s.Unreg("B");
                 s.Reg("B");
             });
             s.Make("B"), s.Make("C");
             s.Reg("A"), s.Reg("B"), s.Reg("C");
         },
         {"A", "C", "B"},
         {"A", "C", "B"}},
        {"a send inside a listener runs completely before the outer one goes on",
         [](Scene& s) {
             // Key 2 has its own record, so the inner send does not disturb the outer loop's index
             // on key 1.
             s.Make("A", [&s] { s.bus.Send(2); });
             s.Make("X"), s.Make("B");
             s.Reg("A"), s.Reg("B"), s.Reg("X", 2);
         },
         {"A", "X", "B"},
         {"A", "X", "B"}},
        {"a nested send of the same key, where the inner send removes a later listener",
         [](Scene& s) {
             // The depth lets only the outer A send again: it is 0 there and 1 in the inner A. It
             // is back at 0 afterwards, so the second send nests too.
             s.Make("A", [&s] {
                 if (s.depth++ == 0) s.bus.Send(1);
                 --s.depth;
             });
             // The inner B mutes C, but the sweep waits for the outer send, whose loop still
             // stands at index 0. The outer B then finds no C to remove.
             s.Make("B", [&s] { s.Unreg("C"); });
             s.Make("C");
             s.Reg("A"), s.Reg("B"), s.Reg("C");
         },
         {"A", "A", "B", "B"},
         {"A", "A", "B", "B"}},
    };
    for (const MutationCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh Scene for each case keeps listeners, trace and depth from leaking into the next.
        Scene s;
        c.arrange(s);
        EXPECT_EQ(s.SendAndTake(), c.firstSend);
        EXPECT_EQ(s.SendAndTake(), c.secondSend);
    }
}

TEST(EventSystemTest, ListenerThatOutgrowsItsKeysSlotsDuringItsOwnCallKeepsRunning) {
    struct {
        EventSystem bus;
        std::vector<int> ran;
        std::vector<OnEvent> added;
    } s;
    // Each listener notes its own number, so the order of the runs can be read from the list.
    for (int i = 0; i < 40; ++i) s.added.emplace_back([&s, i](int32_t, std::span<const Boxed>) { s.ran.push_back(i); });
    // Small enough to live inside its slot; it reads its capture after the
    // registrations have moved the key's slots.
    const OnEvent grower = [ctx = &s, tag = -1](int32_t, std::span<const Boxed>) {
        // These 40 registrations outgrow the key's array several times while the grower runs from
        // it. The bus retires the old arrays until the send ends, so ctx and tag can still be read
        // on the next line.
        for (const OnEvent& l : ctx->added) ctx->bus.Register(1, l);
        ctx->ran.push_back(tag);
    };
    s.bus.Register(1, grower);
    s.bus.Send(1);
    // One grower and 40 added listeners, all in the same send. The grower's -1 comes first,
    // because the added ones get their turn only after it returns.
    ASSERT_EQ(s.ran.size(), 41u);
    EXPECT_EQ(s.ran.front(), -1);
    EXPECT_EQ(s.ran.back(), 39);
    EXPECT_EQ(s.bus.ListenerCount(1), 41u);
}

TEST(EventSystemTest, AnEmptyListenerThrowsWhenItsTurnComesUnlessRemovedBefore) {
    EventSystem bus;
    int runs = 0;
    // A delegate without a callable is accepted and can be removed like others, but calling it
    // throws, whereas calling a muted slot does nothing.
    const OnEvent empty;
    const OnEvent remover = [&](int32_t, std::span<const Boxed>) {
        ++runs;
        bus.UnRegister(1, empty);
    };
    EXPECT_TRUE(bus.Register(1, empty));
    EXPECT_THROW(bus.Send(1), std::bad_function_call);
    bus.UnRegister(1, empty);
    EXPECT_EQ(bus.ListenerCount(1), 0u);

    bus.Register(1, remover);
    bus.Register(1, empty);
    // The remover in slot 0 mutes the empty delegate in slot 1 before its turn. By the second send
    // it has been swept, so only the remover remains.
    EXPECT_NO_THROW(bus.Send(1));
    EXPECT_NO_THROW(bus.Send(1));
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(bus.ListenerCount(1), 1u);
}

TEST(EventSystemTest, RegisteringTwiceIsRefusedWithOneWarningNamingTheKey) {
    Testing::LogSink sink;
    EventSystem bus;
    int runs = 0;
    OnEvent l = [&](int32_t, std::span<const Boxed>) { ++runs; };
    EXPECT_TRUE(bus.Register(EngineEventID::BackKeyDown, l));
    EXPECT_FALSE(bus.Register(EngineEventID::BackKeyDown, l));
    // An enumeration key appears in the warning by its member name, a plain integer as its number.
    EXPECT_EQ(sink.texts(), (std::vector<std::string>{"Already Register Same Event:BackKeyDown"}));
    EXPECT_EQ(sink.Count(LogKind::Warning), 1u);
    EXPECT_TRUE(bus.Send(EngineEventID::BackKeyDown));
    EXPECT_EQ(runs, 1);

    // The same number is the same key, whatever names it.
    sink.Clear();
    EXPECT_FALSE(bus.Register(1000008, l));
    EXPECT_EQ(sink.texts(), (std::vector<std::string>{"Already Register Same Event:1000008"}));
}

TEST(EventSystemTest, KeysFoldByNumberAndListenersAreKnownByObjectAndMember) {
    struct Panel {
        std::vector<int32_t> keys;
        void OnEvent(int32_t key, std::span<const Boxed>) { keys.push_back(key); }
    } panel, other;
    EventSystem bus;
    // Both delegates use the same member, yet a different object makes a different listener, so
    // this key takes panel and other without a refusal.
    bus.Register(1000008, Ostra::OnEvent(&panel, &Panel::OnEvent));
    bus.Register(EngineEventID::OnPanelUpdate, Ostra::OnEvent(&panel, &Panel::OnEvent));
    bus.Register(1000008, Ostra::OnEvent(&other, &Panel::OnEvent));
    bus.Send(EngineEventID::BackKeyDown);
    bus.Send(1000001);
    EXPECT_EQ(panel.keys, (std::vector<int32_t>{1000008, 1000001}));
    EXPECT_EQ(other.keys, (std::vector<int32_t>{1000008}));

    // A delegate made again from the same object and member removes it.
    bus.UnRegister(EngineEventID::BackKeyDown, Ostra::OnEvent(&panel, &Panel::OnEvent));
    bus.Send(1000008);
    // Panel's count stays at 2 while other's grows from 1 to 2: only the listener of the matching
    // object was removed.
    EXPECT_EQ(panel.keys.size(), 2u);
    EXPECT_EQ(other.keys.size(), 2u);
}

TEST(EventSystemTest, SendAnswersWhetherTheKeyWasEverRegistered) {
    EventSystem bus;
    OnEvent l = [](int32_t, std::span<const Boxed>) { FAIL() << "nothing should run"; };
    EXPECT_FALSE(bus.Send(7));
    bus.UnRegister(7, l);  // unknown key: nothing
    bus.Register(7, l);
    bus.UnRegister(7, l);
    bus.UnRegister(7, l);  // no longer there: nothing
    // Removing the last listener leaves the key's record in place, so the send answers true though
    // nothing runs. Key 8 has no record.
    EXPECT_TRUE(bus.Send(7));
    EXPECT_FALSE(bus.Send(8));
}

TEST(EventSystemTest, ListenersGetTheSendersOwnArrayOrAnEmptyOne) {
    EventSystem bus;
    std::vector<const Boxed*> arrays;
    std::vector<size_t> sizes;
    bus.Register(3, [&](int32_t, std::span<const Boxed> p) {
        arrays.push_back(p.data());
        sizes.push_back(p.size());
    });
    const Boxed args[] = {Boxed(1), Boxed("two")};
    bus.Send(3, args);
    bus.Send(3);
    ASSERT_EQ(sizes, (std::vector<size_t>{2, 0}));
    // Compares addresses, not contents: the arguments must reach the listener without being
    // copied.
    EXPECT_EQ(arrays[0], args);
}

TEST(EventSystemTest, ListenerExceptionReachesTheSenderAndTheBusStaysUsable) {
    Scene s;
    s.Make("A", [&s] {
        // C is muted when the exception leaves the loop. The destructor of the send's guard still
        // restores the counts and sweeps C, so the later removal of A can erase its slot directly.
        s.Unreg("C");
        throw std::runtime_error("listener failed");
    });
    s.Make("B"), s.Make("C");
    s.Reg("A"), s.Reg("B"), s.Reg("C");
    EXPECT_THROW(s.bus.Send(1), std::runtime_error);
    EXPECT_EQ(s.trace, Trace{"A"});
    s.trace.clear();
    s.Unreg("A");
    EXPECT_EQ(s.SendAndTake(), (Trace{"B"}));
    EXPECT_EQ(s.bus.ListenerCount(1), 1u);
}

TEST(EventSystemTest, ResettingABusFromInsideItsOwnSendDropsEverything) {
    Scene s;
    // The reset mutes the slots and parks the records until the send ends, so the running loop
    // reaches a muted B. The map is emptied at once, which is why both keys then answer false.
    s.Make("A", [&s] { s.bus.OnCacheReset(); });
    s.Make("B");
    s.Reg("A"), s.Reg("B"), s.Reg("B", 2);
    EXPECT_EQ(s.SendAndTake(), (Trace{"A"}));
    EXPECT_FALSE(s.bus.Send(1));
    EXPECT_FALSE(s.bus.Send(2));
}

TEST(EventSystemTest, PooledBusComesBackEmpty) {
    auto& pool = ObjectPool<EventSystem>::ResetInstance();
    std::unique_ptr<EventSystem> bus = pool.Allocate();
    EventSystem* raw = bus.get();
    bus->Register(1, [](int32_t, std::span<const Boxed>) {});
    EXPECT_TRUE(pool.Recycle(std::move(bus)));
    bus = pool.Allocate();
    // The same address shows that the pool gave back the used bus, so the false answer below comes
    // from its reset and not from a new object.
    EXPECT_EQ(bus.get(), raw);
    EXPECT_FALSE(bus->Send(1));
}

TEST(EventRegisterHelperTest, RecyclingUndoesOnlyTheRegistrationsItMade) {
    auto& helpers = ObjectPool<EventRegisterHelper>::ResetInstance();
    EventSystem bus;
    int direct = 0, viaHelper = 0;
    OnEvent mine = [&](int32_t, std::span<const Boxed>) { ++direct; };
    OnEvent page = [&](int32_t, std::span<const Boxed>) { ++viaHelper; };
    bus.Register(1, mine);

    std::unique_ptr<EventRegisterHelper> helper = helpers.Allocate();
    helper->eventSystem(&bus);
    helper->Register(1, page);
    helper->Register(EngineEventID::OnPanelUpdate, page);
    helper->Register(SDKEventID::OnAdECPM, page);
    // Recording this refused registration would make the helper remove the listener that was
    // registered directly, and direct would stay 0 below.
    helper->Register(1, mine);  // refused by the bus: not recorded
    ASSERT_EQ(helper->units().size(), 3u);
    EXPECT_EQ(helper->units()[1].m_Key, 1000001);

    EXPECT_TRUE(helpers.Recycle(std::move(helper)));
    bus.Send(1);
    bus.Send(1000001);
    bus.Send(2000032);
    EXPECT_EQ(viaHelper, 0);
    EXPECT_EQ(direct, 1);

    // The recycled helper has forgotten its bus as well as its records, so it must be given one
    // before it can register again.
    helper = helpers.Allocate();
    EXPECT_TRUE(helper->units().empty());
    EXPECT_EQ(helper->eventSystem(), nullptr);
    EXPECT_THROW(helper->Register(1, page), std::logic_error);
}

TEST(EventIdTest, IdSpacesAreContiguousAndNamed) {
    // Walks every id of the space, so a missing name shows up as an empty one; the id just past
    // the end must have none.
    for (int32_t v = 1000000; v <= 1000028; ++v) EXPECT_FALSE(EnumName(EngineEventID(v)).empty()) << v;
    EXPECT_TRUE(EnumName(EngineEventID(1000029)).empty());
    for (int32_t v = 2000000; v <= 2000038; ++v) EXPECT_FALSE(EnumName(SDKEventID(v)).empty()) << v;
    EXPECT_TRUE(EnumName(SDKEventID(2000039)).empty());
    EXPECT_EQ(EnumName(EngineEventID::OnRewardAdsSuccess), "OnRewardAdsSuccess");
    EXPECT_EQ(EnumName(SDKEventID::OnPemissionCallBack), "OnPemissionCallBack");
    EXPECT_EQ(static_cast<int32_t>(SDKEventID::OnPemissionCallBack), 2000028);
    // An SDK id without a name falls back to its number as text.
    EXPECT_EQ(EventKeyText(SDKEventID(2000099)), "2000099");
}

}  // namespace
