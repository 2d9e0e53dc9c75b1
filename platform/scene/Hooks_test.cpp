// Hooks that change the scene while the engine walks it: activation,
// destruction, re-parenting and creation from inside OnCreated, OnEnabled,
// OnDisabled, OnDestroyed and OnFrame.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/log/EngineLog.h"
#include "platform/scene/World.h"

using namespace Hostrun;

namespace {

using Trace = std::vector<std::string>;
// Where Note writes. It is null outside a running test, and then notes are dropped.
Trace* g_trace = nullptr;

// A behaviour whose hooks note themselves and then run what the test gave them.
struct Scripted : Behaviour {
    using Action = std::function<void(Scripted&)>;
    std::string tag;
    Action created, enabled, disabled, destroyed, frame;
    // On an active scenit AddBehaviour runs OnCreated before it returns, so this action has to
    // come in through the constructor. The others are set on the returned pointer, which is early
    // enough only if their hook has not run yet; a test that scripts `enabled` therefore starts
    // from a sleeping scenit.
    explicit Scripted(std::string t, Action onCreated = nullptr) : tag(std::move(t)), created(std::move(onCreated)) {}
    void Note(const char* what) {
        if (g_trace) g_trace->push_back(tag + "." + what);
    }
    static void Run(Scripted& self, Action& a) {
        if (!a) return;
        // The member is emptied before the call, so a nested call of the same hook finds nothing
        // to run. The local also keeps the callable alive until it returns, whatever happens to
        // the member meanwhile.
        Action once = std::exchange(a, nullptr);  // one shot, so that hooks that re-enter end
        once(self);
    }
    void OnCreated() override {
        Note("created");
        Run(*this, created);
    }
    void OnEnabled() override {
        Note("enabled");
        Run(*this, enabled);
    }
    void OnDisabled() override {
        Note("disabled");
        Run(*this, disabled);
    }
    void OnDestroyed() override {
        Note("destroyed");
        Run(*this, destroyed);
    }
    void OnFrame() override {
        Note("frame");
        Run(*this, frame);
    }
};

class HooksTest : public ::testing::Test {
protected:
    void SetUp() override { g_trace = &trace; }
    // Runs before the fixture's members are destroyed, so hooks called while `world` goes down are
    // not recorded.
    void TearDown() override { g_trace = nullptr; }
    // Hands over what was noted since the last Take and leaves the trace empty, so an expectation
    // covers only the steps after the previous one.
    Trace Take() { return std::exchange(trace, {}); }
    // A scenit made inactive, so that behaviours added to it wait.
    static Scenit* Asleep(const char* name, Scenit* parent = nullptr) {
        Scenit* s = Scenit::Create(name, parent);
        // Switched off while it has no behaviours yet, so this adds nothing to the trace.
        s->SetActive(false);
        return s;
    }

    Trace trace;
    World world;
};

TEST_F(HooksTest, HooksThatSwitchTheirScenitKeepEnableAndDisableInPairs) {
    // OnCreated switches its own scenit off, on a scenit that is active or
    // waking: no OnEnabled until it is on again.
    auto off = [](Scripted& b) { b.scenit()->SetActive(false); };
    Scenit* waking = Asleep("waking");
    waking->AddBehaviour<Scripted>("W", off);
    waking->SetActive(true);
    // Waking runs OnCreated, which switches the scenit off again; the enabling that would follow
    // must look at the state anew and not at what it was when SetActive(true) began.
    EXPECT_EQ(Take(), (Trace{"W.created"}));
    Scenit* a = Scenit::Create("a");
    a->AddBehaviour<Scripted>("A", off);
    EXPECT_EQ(Take(), (Trace{"A.created"}));
    a->SetActive(true);
    // No second "A.created": creation happens once, and only the enabling that was held back is
    // made up for.
    EXPECT_EQ(Take(), (Trace{"A.enabled"}));
    a->SetActive(false);
    EXPECT_EQ(Take(), (Trace{"A.disabled"}));

    // OnEnabled switches it off while it wakes: the next behaviour is not created
    // on an inactive scenit.
    Scenit* b = Asleep("b");
    b->AddBehaviour<Scripted>("B1")->enabled = [](Scripted& s) { s.scenit()->SetActive(false); };
    b->AddBehaviour<Scripted>("B2");
    b->SetActive(true);
    // SetActive(false) runs nested inside SetActive(true). B1 gets its OnDisabled there, and the
    // outer walk must then stop before it reaches B2.
    EXPECT_EQ(Take(), (Trace{"B1.created", "B1.enabled", "B1.disabled"}));
    b->SetActive(true);
    // B1's action is spent, so this time the scenit stays on and the walk gets to B2, which is
    // created only now.
    EXPECT_EQ(Take(), (Trace{"B1.enabled", "B2.created", "B2.enabled"}));

    // OnDisabled switches it back on while it goes off: the next behaviour is
    // not disabled on an active scenit.
    Scenit* c = Scenit::Create("c");
    c->AddBehaviour<Scripted>("C1")->disabled = [](Scripted& s) { s.scenit()->SetActive(true); };
    Scripted* c2 = c->AddBehaviour<Scripted>("C2");
    Take();
    c->SetActive(false);
    // C2 was never told it was disabled, so the nested activation must not enable it a second
    // time. Only C1 notes a pair.
    EXPECT_EQ(Take(), (Trace{"C1.disabled", "C1.enabled"}));
    EXPECT_TRUE(c->activeInHierarchy());
    EXPECT_TRUE(c2->isActiveAndEnabled());
    c->SetActive(false);
    EXPECT_EQ(Take(), (Trace{"C1.disabled", "C2.disabled"}));
}

// These hooks write to their own members after DestroyImmediate. That is valid only if the engine
// takes the behaviour out at once but keeps its memory until the running hook has returned.
TEST_F(HooksTest, BehaviourMayDestroyItsScenitOrItselfFromItsOwnHooks) {
    // A second instance of a singleton removing itself as soon as it is made.
    struct Duplicate : Behaviour {
        std::string note = "a duplicate";
        void OnCreated() override {
            Scenit::DestroyImmediate(scenit());
            note += " went";
        }
    };
    Scenit* dup = Scenit::Create("dup");
    Handle<Scenit> hDup(dup);
    std::unique_ptr<Behaviour> made = std::make_unique<Duplicate>();
    // Taken before ownership passes on: the scenit is active, so OnCreated runs and destroys the
    // behaviour inside AddBehaviour, and afterwards only a handle can be asked about it.
    Handle<Behaviour> d(made.get());
    dup->AddBehaviour(std::move(made));
    EXPECT_FALSE(d);
    EXPECT_FALSE(hDup);

    struct SelfRemover : Behaviour {
        std::string note = "still here";
        void OnEnabled() override {
            Scenit::DestroyImmediate(this);
            note += "!";  // the hook goes on after destroying itself
        }
    };
    Scenit* host = Scenit::Create("host");
    std::unique_ptr<Behaviour> remover = std::make_unique<SelfRemover>();
    Handle<Behaviour> r(remover.get());
    host->AddBehaviour(std::move(remover));
    EXPECT_FALSE(r);
    // The behaviour must be gone from the scenit's list as well, not just read as dead through its
    // handle.
    EXPECT_TRUE(host->behaviours().empty());

    // The same from OnFrame, destroying the whole scenit and going on.
    Scenit* f = Scenit::Create("f");
    Handle<Scenit> hf(f);
    f->AddBehaviour<Scripted>("F")->frame = [](Scripted& s) {
        Scenit::DestroyImmediate(s.scenit());
        s.Note("after");
    };
    f->AddBehaviour<Scripted>("G");
    Take();
    world.Step(0.1);
    EXPECT_FALSE(hf);
    // DestroyImmediate does all its work before it returns: first every behaviour is disabled in
    // order, then every one destroyed, and only then does F's action note "after". G was next in
    // line for OnFrame but is dead by then, so there is no "G.frame".
    EXPECT_EQ(Take(), (Trace{"F.frame", "F.disabled", "G.disabled", "F.destroyed", "G.destroyed", "F.after"}));
    world.Step(0.1);
    EXPECT_TRUE(Take().empty());
}

// The children wake in order, and the hook of the second takes the first out of the list being
// walked. That shifts the third from index 2 to index 1, so a walk that simply counted on from 1
// to 2 would miss it.
TEST_F(HooksTest, SiblingsStillWakeWhenAHookRemovesOneOfThem) {
    struct Case {
        const char* name;
        std::function<void(Scenit* first)> act;
    };
    const Case cases[] = {
        {"destroyed now", [](Scenit* first) { Scenit::DestroyImmediate(first); }},
        {"moved to the root", [](Scenit* first) { first->SetParent(nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scenit* parent = Asleep("p");
        Scenit* first = Scenit::Create("1", parent);
        Scenit* second = Scenit::Create("2", parent);
        Scenit* third = Scenit::Create("3", parent);
        first->AddBehaviour<Scripted>("1");
        second->AddBehaviour<Scripted>("2")->enabled = [&](Scripted&) { c.act(first); };
        third->AddBehaviour<Scripted>("3");
        // The hook runs inside this call, while `c` and `first`, which it captured by reference,
        // are still in scope.
        parent->SetActive(true);
        EXPECT_TRUE(third->activeInHierarchy());
        Trace t = Take();
        // Only the third one's line is looked for, so that both cases can share the check whatever
        // the first one notes on its way out.
        EXPECT_NE(std::find(t.begin(), t.end(), "3.enabled"), t.end());
        Scenit::DestroyImmediate(parent);
        Take();
    }
}

// Additions are made at two moments: N1 while the tree is being disabled, N2 and N3 while it is
// being destroyed. Whichever pass they miss, they must still be freed with the tree, and without
// being woken.
TEST_F(HooksTest, WhatDyingHooksAddToTheirTreeGoesWithIt) {
    Scenit* root = Scenit::Create("root");
    Scenit* child = Scenit::Create("child", root);
    Handle<Scenit> hRoot(root), made;
    Handle<Behaviour> addedLate, addedEarly;
    root->AddBehaviour<Scripted>("R")->disabled = [&](Scripted& s) {
        addedEarly = s.scenit()->AddBehaviour<Scripted>("N1");  // before anything was told it dies
    };
    child->AddBehaviour<Scripted>("C")->destroyed = [&](Scripted&) {
        Scenit* spark = Scenit::Create("spark", root);  // under a dying parent
        spark->AddBehaviour<Scripted>("N2");
        made = spark;
        addedLate = root->AddBehaviour<Scripted>("N3");  // on a scenit already gone through
    };
    Take();
    Scenit::Destroy(root);
    // Destroy only marks the root; the tree goes down inside Step. The second Step would bring out
    // anything that had been left behind.
    world.Step(0.1);
    world.Step(0.1);
    EXPECT_FALSE(hRoot);
    EXPECT_FALSE(made);
    EXPECT_FALSE(addedEarly);
    EXPECT_FALSE(addedLate);
    // Counts across the whole world, so a late behaviour that had slipped out of the tree would
    // show here even though no handle watches N2.
    EXPECT_EQ(world.behaviourCount(), 0u);
    // Tags starting with N belong to the behaviours added by dying hooks. None of their hooks may
    // run, not even OnCreated.
    for (const std::string& line : Take()) EXPECT_NE(line[0], 'N') << line;
}

TEST_F(HooksTest, NothingMovesInOrOutOfATreeWhileItDies) {
    EngineLog::SetEcho(false);
    std::vector<LogEntry> seen;
    int listener = EngineLog::AddListener([&](const LogEntry& e) { seen.push_back(e); });

    Scenit* outside = Scenit::Create("outside");
    Scenit* refuge = Scenit::Create("refuge");
    Scenit* root = Scenit::Create("root");
    Scenit* child = Scenit::Create("child", root);
    Handle<Scenit> hChild(child), hOutside(outside);
    Handle<Scripted> outsider(outside->AddBehaviour<Scripted>("O"));
    // Both moves are tried from OnDestroyed, when the tree is already being taken apart. Letting
    // the child out would leave a half-destroyed scenit in `refuge`, and letting `outside` in
    // would add to a tree that is going away.
    child->AddBehaviour<Scripted>("C")->destroyed = [&](Scripted& s) {
        s.scenit()->SetParent(refuge);  // escape its own destruction
        outside->SetParent(root);       // join a dying tree
    };
    Scenit::Destroy(root);
    world.Step(0.1);
    world.Step(0.1);
    // The listener holds `seen` by reference, so it has to be removed before the test body ends.
    EngineLog::RemoveListener(listener);
    EngineLog::SetEcho(true);

    EXPECT_FALSE(hChild);
    EXPECT_EQ(refuge->childCount(), 0u);
    ASSERT_TRUE(hOutside);
    EXPECT_EQ(outside->parent(), nullptr);
    EXPECT_TRUE(outsider->isActiveAndEnabled());
    // Each refused SetParent logs one error and changes nothing: two attempts, two entries.
    EXPECT_EQ(seen.size(), 2u);
    for (auto& e : seen) EXPECT_EQ(e.kind, LogKind::Error);
}

TEST_F(HooksTest, DyingTreeTellsEachBehaviourOnceAndWakesNothing) {
    Scenit* root = Scenit::Create("root");
    Scenit* sleeper = Asleep("sleeper", root);
    sleeper->AddBehaviour<Scripted>("S");
    Scripted* a = root->AddBehaviour<Scripted>("A");
    Scripted* b = root->AddBehaviour<Scripted>("B");
    // S has never been created, as its scenit slept from the start. Waking it under a dying root
    // must not create it now, so no line of S is expected.
    a->disabled = [&](Scripted&) { sleeper->SetActive(true); };
    // B is reached twice, by this call and by the walk that is destroying the root, yet it may be
    // told only once.
    a->destroyed = [&](Scripted&) { Scenit::DestroyImmediate(b); };
    Take();
    Scenit::DestroyImmediate(root);
    EXPECT_EQ(Take(), (Trace{"A.disabled", "B.disabled", "A.destroyed", "B.destroyed"}));
}

TEST_F(HooksTest, ThrowingHookIsLoggedAndTheFrameGoesOn) {
    EngineLog::SetEcho(false);
    std::vector<LogEntry> seen;
    int listener = EngineLog::AddListener([&](const LogEntry& e) { seen.push_back(e); });

    Scenit* s = Scenit::Create("s");
    Handle<Scenit> hs(s);
    auto boom = [](Scripted&) { throw std::runtime_error("boom"); };
    s->AddBehaviour<Scripted>("A")->frame = boom;
    s->AddBehaviour<Scripted>("B")->destroyed = boom;
    s->AddBehaviour<Scripted>("C");
    Take();
    EXPECT_NO_THROW(world.Step(0.1));
    // Marked between the two steps. The expected trace has one round of frame lines, so a scenit
    // marked like this gets no further OnFrame before it is destroyed.
    Scenit::Destroy(s);
    EXPECT_NO_THROW(world.Step(0.1));
    EngineLog::RemoveListener(listener);
    EngineLog::SetEcho(true);

    // Note comes before the action, so a hook that throws still leaves its line. C follows B in
    // both rounds, which shows that an exception does not cut the walk short.
    EXPECT_EQ(Take(), (Trace{"A.frame", "B.frame", "C.frame", "A.disabled", "B.disabled", "C.disabled",
                             "A.destroyed", "B.destroyed", "C.destroyed"}));
    EXPECT_FALSE(hs);
    // One entry from A's OnFrame in the first step and one from B's OnDestroyed in the second.
    ASSERT_EQ(seen.size(), 2u);
    for (auto& e : seen) {
        EXPECT_EQ(e.kind, LogKind::Exception);
        EXPECT_NE(e.text.find("boom"), std::string::npos);
        // The entry has to name the behaviour's type too, or a reader of the log could not tell
        // whose hook failed.
        EXPECT_NE(e.text.find("Scripted"), std::string::npos);
    }
}

TEST_F(HooksTest, ScenitTakenOutOfATreeMarkedForDestructionStays) {
    // A panel goes; the items it held go back to a pool in the same frame.
    Scenit* pool = Scenit::Create("pool");
    Scenit* panel = Scenit::Create("panel");
    Scenit* item = Scenit::Create("item", panel);
    Scenit* doomedItem = Scenit::Create("doomed", panel);
    Handle<Scenit> hItem(item), hDoomed(doomedItem), hPanel(panel);
    item->AddBehaviour<Scripted>("I");
    Scenit::Destroy(doomedItem);
    Scenit::Destroy(panel);
    item->SetParent(pool);
    doomedItem->SetParent(pool);  // destroyed itself: goes wherever it is
    // The item was doomed only through its parent, so the mark must not stay with it once it has
    // moved out. The other item was marked by its own Destroy call and keeps its mark.
    EXPECT_FALSE(item->destroyPending());
    Take();
    world.Step(0.1);
    EXPECT_FALSE(hPanel);
    EXPECT_FALSE(hDoomed);
    ASSERT_TRUE(hItem);
    EXPECT_EQ(pool->FindChild("item"), item);
    // The move went from one active parent to another, so there is neither a disable nor an
    // enable, and the item still gets its frame in the very step that destroys the panel.
    EXPECT_EQ(Take(), (Trace{"I.frame"}));
}

TEST_F(HooksTest, ChildMovedOutOfAKeptTreeIsStillKept) {
    world.LoadScene("first");
    Scenit* kept = Scenit::Create("kept");
    kept->KeepAcrossLoads();
    Handle<Scenit> child(Scenit::Create("child", kept));
    // KeepAcrossLoads was called on the parent alone. The child has to take that state along to
    // the root, or the next load would remove it.
    child->SetParent(nullptr);
    world.LoadScene("second");
    EXPECT_TRUE(child);
}

TEST_F(HooksTest, AMoveUnderAnotherParentTellsTheMovedScenitsBehavioursAwakeOrAsleep) {
    struct Watcher : Behaviour {
        std::vector<std::string> seen;
        void OnParentChanged() override {
            // The hook records the parent it finds, so the new parent must be in place before the
            // behaviours are told.
            Scenit* p = scenit()->parent();
            seen.push_back(p ? p->name() : "none");
        }
    };
    Scenit* a = Scenit::Create("a");
    Scenit* sleeping = Asleep("sleeping");
    Scenit* moved = Scenit::Create("moved", sleeping);
    auto* watcher = moved->AddBehaviour<Watcher>();
    auto* below = Scenit::Create("below", moved)->AddBehaviour<Watcher>();

    // Until this move the scenit sleeps under an inactive parent, so its watcher has not been
    // woken yet and must be told all the same.
    moved->SetParent(a);
    moved->SetParent(a);  // no move
    moved->SetParent(sleeping, false);
    moved->SetParent(nullptr);
    // Four calls give three entries: the repeated move to "a" is not reported, while the one with
    // `false` is.
    EXPECT_EQ(watcher->seen, (std::vector<std::string>{"a", "sleeping", "none"}));
    EXPECT_TRUE(below->seen.empty()) << "only the moved scenit's own behaviours";
}

TEST_F(HooksTest, InstantiateFromAHookLeavesOutWhatThatHookDestroyed) {
    Scenit* original = Scenit::Create("o");
    Handle<Scripted> gone(original->AddBehaviour<Scripted>("gone"));
    Scenit* copy = nullptr;
    // Run has emptied `frame` before the action starts, so the copied maker has no action left
    // with which to copy itself again.
    original->AddBehaviour<Scripted>("maker")->frame = [&](Scripted&) {
        Scenit::DestroyImmediate(gone.get());
        copy = Scenit::Instantiate(*original);
    };
    world.Step(0.1);
    ASSERT_NE(copy, nullptr);
    // The destroyed behaviour may still be in memory while the frame is walked, but the copy must
    // count only living ones: one, not two.
    EXPECT_EQ(copy->behaviours().size(), 1u);
    EXPECT_EQ(copy->GetBehaviour<Scripted>()->tag, "maker");
}

TEST_F(HooksTest, InstantiateUnderTheOriginalOrItsChildCopiesTheOriginalOnly) {
    Scenit* original = Scenit::Create("o");
    Scenit* inner = Scenit::Create("inner", original);
    // The copy is attached to the very scenit being copied. Its children have to be settled before
    // the copy joins them, or the copy would contain itself. `original` ends with two children,
    // "inner" and the copy; the copy has just "inner".
    Scenit* intoSelf = Scenit::Instantiate(*original, original);
    EXPECT_EQ(original->childCount(), 2u);
    EXPECT_EQ(intoSelf->childCount(), 1u);
    EXPECT_EQ(intoSelf->child(0)->name(), "inner");
    Scenit* intoChild = Scenit::Instantiate(*inner, inner);
    // `inner` had no children when it was copied, so its copy has none; the one child `inner` has
    // now is that copy.
    EXPECT_EQ(intoChild->childCount(), 0u);
    EXPECT_EQ(inner->childCount(), 1u);
}

// Routines ----------------------------------------------------------------------

struct Host : Behaviour {};

TEST_F(HooksTest, RoutineThatDestroysItsOwnerNowEndsWithoutResuming) {
    Scenit* s = Scenit::Create("s");
    Host* host = s->AddBehaviour<Host>();
    int steps = 0;
    // The coroutine takes what it needs as parameters, which live in its own frame. Captures would
    // stay in the closure object, which would then have to outlive the routine.
    auto selfDestruct = [](Host* h, int& n) -> Routine {
        co_await NextFrame();
        ++n;
        // The owner dies while its routine is on the stack. The coroutine frame must not be freed
        // here but only once the routine has reached its next wait.
        Scenit::DestroyImmediate(h->scenit());
        ++n;  // goes on to its next wait, then ends
        co_await NextFrame();
        ++n;
    };
    host->StartRoutine(selfDestruct(host, steps));
    world.Step(0.1);
    world.Step(0.1);
    // Two increments around the destruction, and none after the second wait: the later Step finds
    // no routine to resume.
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(world.routineCount(), 0u);
}

TEST_F(HooksTest, ConditionThatStopsOrThrowsEndsItsRoutineAlone) {
    EngineLog::SetEcho(false);
    std::vector<LogEntry> seen;
    int listener = EngineLog::AddListener([&](const LogEntry& e) { seen.push_back(e); });

    Host* host = Scenit::Create("h")->AddBehaviour<Host>();
    bool ended = false;
    auto stopping = [](Host* h, bool& end) -> Routine {
        std::string text = "a condition long enough to live on the heap";
        // The condition ends the very routine that is waiting on it. The engine must keep the
        // callable alive until it has returned, and then drop its result instead of resuming.
        auto condition = [h, text] {
            h->StopAllRoutines();
            return text.size() > 1;  // reads its own capture after the stop
        };
        co_await WaitUntil(condition);
        end = true;
    };
    // Throws an int, so a handler that caught only std::exception would let it out of Step.
    auto throwing = []() -> Routine { co_await WaitUntil([]() -> bool { throw 42; }); };
    host->StartRoutine(stopping(host, ended));
    Host* other = Scenit::Create("o")->AddBehaviour<Host>();
    other->StartRoutine(throwing());
    EXPECT_NO_THROW(world.Step(0.1));
    EngineLog::RemoveListener(listener);
    EngineLog::SetEcho(true);

    EXPECT_FALSE(ended);
    EXPECT_EQ(world.routineCount(), 0u);
    // Only the throwing condition is logged; stopping a routine is no error.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].kind, LogKind::Exception);
}

TEST_F(HooksTest, NestedRoutineThatThrowsReachesTheRoutineAwaitingIt) {
    EngineLog::SetEcho(false);
    std::vector<LogEntry> seen;
    int listener = EngineLog::AddListener([&](const LogEntry& e) { seen.push_back(e); });

    // Waits a frame before it throws, so the exception comes up while the world is resuming the
    // routine and not inside the call that started it. It has to be carried over to the routine
    // awaiting this one.
    auto inner = []() -> Routine {
        co_await NextFrame();
        throw std::runtime_error("inner failed");
    };
    std::string caught;
    // Reads `inner` and `caught` through its closure, so those locals must last until the final
    // Step.
    auto catching = [&]() -> Routine {
        try {
            co_await inner();
        } catch (const std::exception& e) {
            caught = e.what();
        }
        // A routine that has caught a nested failure can wait again; the second Step brings it to
        // its end.
        co_await NextFrame();
        caught += " and went on";
    };
    auto passing = [&]() -> Routine { co_await inner(); };
    Host* host = Scenit::Create("h")->AddBehaviour<Host>();
    host->StartRoutine(catching());
    host->StartRoutine(passing());
    world.Step(0.1);
    world.Step(0.1);
    EngineLog::RemoveListener(listener);
    EngineLog::SetEcho(true);

    EXPECT_EQ(caught, "inner failed and went on");
    EXPECT_EQ(world.routineCount(), 0u);
    // Two routines meet the failure but only `passing` lets it out, so it is logged once.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].text.find("inner failed"), std::string::npos);
}

}  // namespace
