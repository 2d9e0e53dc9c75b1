/*
 * Checks the machine by letting the states and the machine's change hooks write into one trace
 * held by the entity, so their order relative to each other can be compared as a single list. The
 * table test arranges a machine, throws away the trace this produced, acts once and compares what
 * was added. The tests by key go through a factory and also read the log, because a refused
 * request may leave no other sign. The last test uses the factory without a machine and counts how
 * often its creator runs.
 */
#include "framework/core/fsm/FSMStateMachine.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/testing/TestSupport.h"

namespace Ostra {
namespace {

using Trace = std::vector<std::string>;

// The entity type of these machines. It is passed to every state hook, which makes it the one
// place that all of them can write to.
struct Owner {
    Trace trace;
};

// Notes every hook as "<what> <name>".
struct Noted : FSMState<Owner> {
    explicit Noted(std::string n) : name(std::move(n)) {}
    void Enter(Owner* o) override { o->trace.push_back("enter " + name); }
    // The cast drops the fraction digits that to_string would print for a float: a dt of 2 is
    // noted as "execute G 2".
    void Execute(Owner* o, float dt) override { o->trace.push_back("execute " + name + " " + std::to_string(int(dt))); }
    void Exit(Owner* o) override { o->trace.push_back("exit " + name); }
    std::string name;
};

// Adds the change hooks to the states' trace, which shows that they run after Exit and Enter. They
// write through m_Entity, so this machine needs a non-null owner.
struct Machine : FSMStateMachine<Owner> {
    using FSMStateMachine::FSMStateMachine;
    void OnGlobalStateChange() override { m_Entity->trace.push_back("global changed"); }
    void OnCurrentStateChange() override { m_Entity->trace.push_back("current changed"); }
    void OnPreviousStateChange() override { m_Entity->trace.push_back("previous changed"); }
};

enum class Unit { Idle = 1, Walk = 2 };
// Gives the key text that the expected warnings contain, such as "Walk" for Unit::Walk.
std::string_view EnumName(Unit u) { return u == Unit::Idle ? "Idle" : u == Unit::Walk ? "Walk" : ""; }

// One machine with its owner and three states. The machine keeps the address of owner, so a copied
// Rig would still write into the trace of the original.
struct Rig {
    Owner owner;
    Machine machine{&owner};
    std::shared_ptr<Noted> a = std::make_shared<Noted>("A");
    std::shared_ptr<Noted> b = std::make_shared<Noted>("B");
    std::shared_ptr<Noted> g = std::make_shared<Noted>("G");
    // Returns the trace and leaves an empty one behind, so each call yields just the entries since
    // the call before.
    Trace Take() { return std::exchange(owner.trace, {}); }
};

TEST(FSMStateMachineTest, Transitions) {
    struct Case {
        const char* what;
        std::function<void(Rig&)> arrange, act;
        Trace trace;
    };
    const Case cases[] = {
        {"the first state: no exit, both change hooks", [](Rig&) {}, [](Rig& r) { r.machine.SetCurrentState(r.a); },
         {"enter A", "current changed", "previous changed"}},
        {"a change exits the old state before entering the new one",
         [](Rig& r) { r.machine.SetCurrentState(r.a); }, [](Rig& r) { r.machine.SetCurrentState(r.b); },
         {"exit A", "enter B", "current changed", "previous changed"}},
        {"a change to the current state does nothing", [](Rig& r) { r.machine.SetCurrentState(r.a); },
         [](Rig& r) { r.machine.SetCurrentState(r.a); }, {}},
        {"to no state: exit only", [](Rig& r) { r.machine.SetCurrentState(r.a); },
         [](Rig& r) { r.machine.SetCurrentState(nullptr); }, {"exit A", "current changed", "previous changed"}},
        {"the global state has its own exit, enter and hook",
         [](Rig& r) { r.machine.SetGlobalState(r.a); }, [](Rig& r) { r.machine.SetGlobalState(r.g); },
         {"exit A", "enter G", "global changed"}},
        {"an update runs the global state first", [](Rig& r) { r.machine.SetCurrentState(r.a), r.machine.SetGlobalState(r.g); },
         [](Rig& r) { r.machine.UpdateState(2); }, {"execute G 2", "execute A 2"}},
        {"a stopped machine does not update", [](Rig& r) { r.machine.SetCurrentState(r.a), r.machine.isRunning(false); },
         [](Rig& r) { r.machine.UpdateState(2); }, {}},
        {"a reset forgets the states without exits",
         [](Rig& r) { r.machine.SetCurrentState(r.a), r.machine.SetGlobalState(r.g); },
         [](Rig& r) {
             // The running flag survives the reset, so the update below does pass its first check;
             // the trace stays empty because the global and the current state are both null.
             r.machine.ResetStateMachine(&r.owner, nullptr);
             r.machine.UpdateState(1);
         },
         {}},
    };
    for (const Case& c : cases) {
        Rig r;
        c.arrange(r);
        // Drops the entries made while arranging; the comparison below then sees the effect of act
        // alone.
        r.Take();
        c.act(r);
        EXPECT_EQ(r.Take(), c.trace) << c.what;
    }
}

TEST(FSMStateMachineTest, SameStateLogsOnce) {
    Rig r;
    r.machine.SetCurrentState(r.a);
    Testing::LogSink log;
    r.machine.SetCurrentState(r.a);
    EXPECT_EQ(log.texts(), Trace{"Change To SameState!"});
    EXPECT_EQ(log.Count(Hostrun::LogKind::Message), 1u);
    EXPECT_EQ(r.machine.currentState(), r.a);
    // The refused change returns before the states are exchanged. Otherwise A would have become
    // its own previous state, and a later revert would lead nowhere.
    EXPECT_EQ(r.machine.previousState(), nullptr);
}

TEST(FSMStateMachineTest, RevertTogglesBetweenTheLastTwoStates) {
    Rig r;
    r.machine.SetCurrentState(r.a);
    r.machine.SetCurrentState(r.b);
    r.Take();
    // A revert is an ordinary change to the previous state, so every hook runs. From current B and
    // previous A it gives current A and previous B, which is why the next revert leads back to B.
    r.machine.RevertToPreviousState();
    EXPECT_EQ(r.machine.currentState(), r.a);
    EXPECT_EQ(r.machine.previousState(), r.b);
    r.machine.RevertToPreviousState();
    EXPECT_EQ(r.machine.currentState(), r.b);
    EXPECT_EQ(r.machine.previousState(), r.a);
    EXPECT_EQ(r.Take(), (Trace{"exit B", "enter A", "current changed", "previous changed", "exit A", "enter B",
                               "current changed", "previous changed"}));
}

TEST(FSMStateMachineTest, StatesByIdFromTheFactory) {
    Rig r;
    Testing::LogSink log;
    r.machine.SetCurrentStateByID(Unit::Idle);  // no factory: nothing, with the warning
    EXPECT_EQ(r.machine.currentState(), nullptr);
    EXPECT_EQ(log.texts(), Trace{"Not Find State By ID:Idle"});

    auto factory = std::make_shared<FSMStateFactory<Owner>>(false);
    factory->RegisterCreator(Unit::Idle, [] { return std::make_shared<Noted>("idle"); });
    r.machine.stateFactory(factory);
    r.machine.SetCurrentStateByID(Unit::Idle);
    auto idle = r.machine.currentState();
    ASSERT_NE(idle, nullptr);
    // The name comes from the object's dynamic type, although the machine holds it as a pointer to
    // the base class.
    EXPECT_EQ(idle->stateName(), "Noted");

    log.Clear();
    r.machine.SetCurrentStateByID(Unit::Walk);  // the factory warns, then the machine
    EXPECT_EQ(log.texts(), (Trace{"Not Find State Creator For: Walk", "Not Find State By ID:Walk"}));
    EXPECT_EQ(r.machine.currentState(), idle);

    log.Clear();
    // One object now serves as current and global state at once; the same-state check compares
    // with the current state only when that one is being set.
    r.machine.SetGlobalStateByID(Unit::Idle);  // the cached state
    EXPECT_EQ(r.machine.globalState(), idle);
    r.machine.SetGlobalStateByID(Unit::Walk);
    EXPECT_EQ(log.texts(), Trace{"Not Find State Creator For: Walk"});  // the machine adds nothing
    EXPECT_EQ(r.machine.globalState(), idle);
    r.machine.SetCurrentStateByID(Unit::Idle, true);  // forced: a new state, so a real change
    // The local pointer keeps the old state alive, so the new one cannot have been given the same
    // address. Without forcing, the factory would have returned the cached state and the machine
    // would have refused the change.
    EXPECT_NE(r.machine.currentState(), idle);
}

TEST(FSMStateFactoryTest, CachingAndCreators) {
    int made = 0;
    auto creator = [&made] {
        ++made;
        return std::make_shared<Noted>("n");
    };
    FSMStateFactory<Owner> always(true);
    always.RegisterCreator(1, creator);
    // Both returned pointers live until the comparison is done, so different addresses really mean
    // two objects.
    EXPECT_NE(always.GetState(1), always.GetState(1));
    EXPECT_EQ(always.GetStateFromCache(1), nullptr);

    FSMStateFactory<Owner> cached(false);
    cached.RegisterCreator(1, creator);
    auto first = cached.GetState(1);
    EXPECT_EQ(cached.GetState(1), first);
    auto forced = cached.GetState(1, true);
    EXPECT_NE(forced, first);
    EXPECT_EQ(cached.GetStateFromCache(1), first);  // a forced state is not cached
    // Two calls came from the always-creating factory, one from the first cached request and one
    // from the forced request; the repeated cached request added none.
    EXPECT_EQ(made, 4);

    auto registered = std::make_shared<Noted>("r");
    // Key 2 never gets a creator. GetState looks in the cache first, so a registered state is
    // enough.
    cached.RegisterState(2, registered);
    cached.RegisterState(2, std::make_shared<Noted>("later"));  // the first stays
    // A null state is ignored and takes no cache entry.
    cached.RegisterState(3, nullptr);
    EXPECT_EQ(cached.GetState(2), registered);

    Testing::LogSink log;
    FSMStateFactory<Owner> none(false);
    EXPECT_EQ(none.GetState(5), nullptr);  // no creator ever: silent
    EXPECT_TRUE(log.texts().empty());
    // The empty creator is turned away before the creator map is made, so the request that follows
    // still returns null by the same early exit as the one above.
    none.RegisterCreator(5, nullptr);
    EXPECT_EQ(log.texts(), Trace{"Can not register null State Creator."});
    EXPECT_EQ(log.Count(Hostrun::LogKind::Error), 1u);
    EXPECT_EQ(none.GetState(5), nullptr);

    EXPECT_THROW(cached.RegisterCreator(1, creator), std::invalid_argument);
    // Removes the creator alone; the state cached for key 1 remains. The rejected registration
    // above had left the first creator in place.
    cached.UnRegisterCreator(1);
    cached.RegisterCreator(1, creator);  // free again
}

}  // namespace
}  // namespace Ostra
