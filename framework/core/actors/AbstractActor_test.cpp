/*
 * Tests how an actor wakes, starts, drives, removes and destroys its components, and how a module
 * manager registers modules by class name. Hooks of the helper actor and components push a line
 * into one shared trace, and a test compares that trace with the exact sequence it expects. Adding
 * the actor to a scenit already wakes it; the start pass and the frame calls come with each step
 * of the world. Tests empty the trace between phases, so that a comparison covers only the calls
 * made since then.
 */
#include "framework/core/actors/AbstractActor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/core/actors/AbstractModuleMgr.h"
#include "platform/scene/Scenit.h"
#include "framework/core/testing/TestSupport.h"
#include "platform/scene/TypeName.h"
#include "platform/scene/World.h"

using namespace Ostra;
using Hostrun::LogKind;
using Hostrun::Scenit;
using Hostrun::World;
using Trace = std::vector<std::string>;

namespace {

// Actor hooks and component hooks write to the same list, so their order relative to each other
// can be compared.
Trace g_Trace;

// A plain component that notes its hooks as "<name>.<hook>".
class Noted : public AbstractCom {
  public:
    explicit Noted(std::string name = "noted", int32_t order = ComOrderDefine::DEFAULT)
        : m_Name(std::move(name)), m_Order(order) {}
    int32_t comOrder() const override { return m_Order; }
    void OnComStart() override { Note("start"); }
    void OnComUpdate(float) override {
        Note("update");
        // The update is noted before the callback runs, so whatever the callback triggers, such as
        // a removal or the end of the actor, appears after it in the trace.
        if (onUpdate) onUpdate();
    }
    void OnComLateUpdate(float) override { Note("late"); }
    void DestroyCom() override {
        Note("destroy");
        AbstractCom::DestroyCom();
    }
    std::function<void()> onUpdate;

  protected:
    void OnActorBind(AbstractActor*) override { Note("bind"); }
    void OnComAwake() override { Note("awake"); }
    void Note(const char* hook) const { g_Trace.push_back(m_Name + "." + hook); }

  private:
    std::string m_Name;
    int32_t m_Order;
};

// Distinct classes, since an actor holds one component per class.
struct First : Noted {
    First() : Noted("first", ComOrderDefine::FIRST) {}
};
struct Default : Noted {
    Default() : Noted("default", ComOrderDefine::DEFAULT) {}
};
struct Last : Noted {
    Last() : Noted("last", ComOrderDefine::LAST) {}
};
struct LateComer : Noted {
    LateComer() : Noted("latecomer") {}
};
// Inherits the name "default", so its trace lines look the same as those of Default; the test
// tells the two apart by pointer.
struct DerivedDefault : Default {};

// A scene component that notes only its wake-up and its destruction. The frame hooks stay as the
// base defines them, and a test below expects those to throw.
class Scene : public AbstractMonoCom {
  protected:
    void OnComAwake() override { g_Trace.push_back("scene.awake"); }
    void OnComDestroy() override { g_Trace.push_back("scene.destroy"); }
};

class Actor : public AbstractActor {
  public:
    // Has to be set before the actor is handed to AddBehaviour, because that call already wakes
    // it. Components added here are still waiting for the wake pass, which binds and wakes them
    // afterwards.
    std::function<void(Actor&)> onAwake;

  protected:
    void OnActorAwake() override {
        g_Trace.push_back("actor.awake");
        if (onAwake) onAwake(*this);
    }
    void OnActorStart() override { g_Trace.push_back("actor.start"); }
    void OnActorDestroy() override { g_Trace.push_back("actor.destroy"); }
    void OnAddCom(ICom* com) override {
        // typeid on the dereferenced pointer gives the dynamic class, so the entry reads
        // "actor.add First" and does not name the interface.
        g_Trace.push_back("actor.add " + std::string(Hostrun::CachedTypeName(typeid(*com))));
    }
    void OnRemoveCom(ICom*) override { g_Trace.push_back("actor.remove"); }
};

class ActorTest : public ::testing::Test {
  protected:
    // The trace is a global that outlives the fixture, so entries left by an earlier test have to
    // be dropped here.
    void SetUp() override { g_Trace.clear(); }

    // An actor on a new scenit "GameMgr" whose wake-up adds First, Default
    // and Last, in that order.
    Actor* MakeActor() {
        Scenit* s = Scenit::Create("GameMgr");
        Actor* actor = new Actor;
        actor->onAwake = [](Actor& a) {
            a.AddCom<First>();
            a.AddCom<Default>();
            a.AddCom<Last>();
        };
        // Ownership moves to the scenit; the raw pointer that is returned is valid only until the
        // actor is destroyed.
        s->AddBehaviour(std::unique_ptr<Hostrun::Behaviour>(actor));
        return actor;
    }
    // Hands back the entries and leaves the trace empty in one go, so each call yields only what
    // was noted since the previous one.
    Trace Take() { return std::exchange(g_Trace, {}); }

    // Declared before the world and therefore destroyed after it, so the sink still exists while
    // the world is torn down.
    Testing::LogSink log;
    World world;
};

TEST_F(ActorTest, PassesWakeAndStartLastAddedFirstAndFramesGoByDescendingOrder) {
    MakeActor();
    // No step has run yet: all of this happens inside AddBehaviour. The three adds are reported
    // first, and only then does the pass bind and wake the components, each one bound and woken
    // before the next is touched.
    EXPECT_EQ(Take(), (Trace{"actor.awake", "actor.add First", "actor.add Default",
                             "actor.add Last", "last.bind", "last.awake", "default.bind",
                             "default.awake", "first.bind", "first.awake"}));
    // The first step holds both the start pass and the first frame. Starts, updates and late
    // updates are separate passes: each one covers all three components before the next begins.
    world.Step(0.1);
    EXPECT_EQ(Take(),
              (Trace{"actor.start", "last.start", "default.start", "first.start", "last.update",
                     "default.update", "first.update", "last.late", "default.late", "first.late"}));
}

TEST_F(ActorTest, AComponentAddedLaterCatchesUpAtOnceInsideAddCom) {
    Actor* actor = MakeActor();
    world.Step(0.1);
    Take();
    // The actor has already started, so bind, awake and start all run before AddCom returns. No
    // update is noted, because no further step follows.
    auto* late = actor->AddCom<LateComer>();
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->actor(), actor);
    EXPECT_EQ(Take(), (Trace{"actor.add LateComer", "latecomer.bind", "latecomer.awake",
                             "latecomer.start"}));

    // Added by another component's wake-up during the wake pass: woken too.
    struct Spawner : Noted {
        Spawner() : Noted("spawner") {}
        void OnComAwake() override { actor()->AddCom<LateComer>(); }
    };
    Actor* second = new Actor;
    second->onAwake = [](Actor& a) { a.AddCom<Spawner>(); };
    Scenit::Create("Second")->AddBehaviour(std::unique_ptr<Hostrun::Behaviour>(second));
    // Checked without a step: the nested add must be complete, and the new component bound to its
    // actor, by the time AddBehaviour returns.
    ASSERT_NE(second->GetCom<LateComer>(), nullptr);
    EXPECT_EQ(second->GetCom<LateComer>()->actor(), second);
}

TEST_F(ActorTest, ASecondComponentOfAClassIsRefusedWithAWarningNamingTheActor) {
    Actor* actor = MakeActor();
    auto names = actor->comsNameList();
    Take();
    // The refusal shows as a null result and happens before any hook: not even OnAddCom runs, so
    // the trace stays empty.
    EXPECT_EQ(actor->AddCom<Default>(), nullptr);
    EXPECT_EQ(actor->comsNameList(), names);
    ASSERT_EQ(log.Count(LogKind::Warning), 1u);
    EXPECT_EQ(log.texts()[0], "Already Add Component:GameMgr");
    EXPECT_TRUE(Take().empty());

    // A subclass is another class: accepted; GetCom<T> finds the last added
    // T or subclass, GetCom(type) only the exact class.
    auto* derived = actor->AddCom<DerivedDefault>();
    ASSERT_NE(derived, nullptr);
    // Both Default and DerivedDefault match T here. The later one wins, while the lookup by exact
    // type in the next line passes over it.
    EXPECT_EQ(actor->GetCom<Default>(), derived);
    EXPECT_NE(actor->GetCom(typeid(Default)), derived);
    EXPECT_EQ(actor->GetCom(typeid(DerivedDefault)), derived);
    EXPECT_EQ(actor->GetCom(typeid(LateComer)), nullptr);
}

TEST_F(ActorTest, RemovingCallsOnRemoveComBeforeDestroyComAndStopsItsFrames) {
    Actor* actor = MakeActor();
    world.Step(0.1);
    Take();

    // Removal acts at once, without waiting for a step. The actor's hook comes first, so it is
    // called before the component's destruction has begun.
    actor->RemoveCom<Default>();
    EXPECT_EQ(Take(), (Trace{"actor.remove", "default.destroy"}));
    EXPECT_EQ(actor->GetCom<Default>(), nullptr);
    // Names are listed in the order of adding, the reverse of the order in which the passes walk.
    EXPECT_EQ(actor->comsNameList(), (std::vector<std::string>{"First", "Last"}));

    // Removed from inside the frame walk, before its turn: skipped this frame.
    actor->GetCom<Last>()->onUpdate = [actor] { actor->RemoveCom(actor->GetCom<First>()); };
    world.Step(0.1);
    // Last comes before First in the walk, so its update removes First while that one is still
    // waiting for its turn. No first.update follows, and the late pass of the same frame reaches
    // only Last.
    EXPECT_EQ(Take(), (Trace{"last.update", "actor.remove", "first.destroy", "last.late"}));

    // Both calls pass null, the second because First is already gone and the lookup finds nothing.
    // Neither may reach a hook.
    actor->RemoveCom(nullptr);
    actor->RemoveCom(actor->GetCom<First>());
    EXPECT_TRUE(Take().empty());
}

TEST_F(ActorTest, SceneComponentsAreWiredButNeverDrivenByTheActor) {
    Scenit* s = Scenit::Create("GameMgr");
    s->AddBehaviour<Scene>();  // on the scenit before the actor: found by the wake pass
    Actor* actor = s->AddBehaviour<Actor>();
    Scene* scene = actor->GetCom<Scene>();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->actor(), actor);
    // The waiting scene component is picked up before the actor's own wake hook runs, so
    // OnActorAwake could already look it up. Its own wake-up follows after that hook.
    EXPECT_EQ(Take(), (Trace{"actor.add Scene", "actor.awake", "scene.awake"}));

    // The frame hooks can be called on a scene component, but they raise std::logic_error instead
    // of running a frame.
    EXPECT_THROW(scene->OnComUpdate(0.1f), std::logic_error);
    EXPECT_THROW(scene->OnComLateUpdate(0.1f), std::logic_error);
    world.Step(0.1);  // no call reaches it

    // Removing destroys the scene component; the engine drops it at the
    // frame's end.
    Take();
    actor->RemoveCom(scene);
    EXPECT_EQ(Take(), (Trace{"actor.remove", "scene.destroy"}));
    // The component still exists until the frame ends, so it can be read here; its link to the
    // actor is already cut.
    EXPECT_EQ(scene->actor(), nullptr);
    world.Step(0.1);
    EXPECT_EQ(s->GetBehaviour<Scene>(), nullptr);

    // AddMonoCom puts a new one on the actor's own scenit.
    Scene* again = actor->AddMonoCom<Scene>();
    EXPECT_EQ(again->scenit(), s);
    // The removed component no longer blocks its class, so a second Scene is accepted and found.
    EXPECT_EQ(actor->GetCom<Scene>(), again);
}

TEST_F(ActorTest, ASceneComponentDestroyedByTheEngineIsNoLongerSeen) {
    Scenit* s = Scenit::Create("GameMgr");
    Actor* actor = s->AddBehaviour<Actor>();
    Scene* scene = actor->AddMonoCom<Scene>();
    // The engine ends the component without a RemoveCom call, so the actor has to recognise by
    // itself that its entry is dead. The destruction happens within the step that follows.
    Scenit::Destroy(scene);
    world.Step(0.1);
    EXPECT_EQ(actor->GetCom<Scene>(), nullptr);
    EXPECT_EQ(actor->GetCom(typeid(Scene)), nullptr);
    int seen = 0;
    // The walk has to pass over the dead entry just as both lookups do.
    actor->ProcessAllCom([&](ICom*) { ++seen; });
    EXPECT_EQ(seen, 0);
    // A stale pointer is only forgotten: no hook reaches the freed component.
    Take();
    // The pointer dangles here, so RemoveCom may match it against its entries but must not
    // dereference it. The entry disappears without "actor.remove" or "scene.destroy" being noted.
    actor->RemoveCom(scene);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(actor->comCount(), 0u);
}

TEST_F(ActorTest, DestroyingTheActorDestroysItsComponentsLastAddedFirst) {
    Actor* actor = MakeActor();
    world.Step(0.1);
    Trace processed;
    actor->ProcessAllCom(
        [&](ICom* c) { processed.push_back(std::string(Hostrun::CachedTypeName(typeid(*c)))); });
    // ProcessAllCom walks in the same direction as the wake and start passes.
    EXPECT_EQ(processed, (Trace{"Last", "Default", "First"}));

    Take();
    Scenit::Destroy(actor->scenit());
    world.Step(0.1);
    Trace trace = Take();
    // Destroy takes effect within the step, so ordinary frame calls may stand ahead of the
    // destruction in the trace. Only the last four entries are compared, which needs a trace of at
    // least four.
    Trace tail(trace.end() - 4, trace.end());
    EXPECT_EQ(tail, (Trace{"last.destroy", "default.destroy", "first.destroy", "actor.destroy"}));
}

// A component may end its actor in the middle of a pass: the components not
// yet reached are destroyed with it and get no further call of that pass.
TEST_F(ActorTest, AnActorDestroyedDuringAPassCallsNoDestroyedComponent) {
    Actor* actor = MakeActor();
    auto* last = actor->GetCom<Last>();
    // DestroyImmediate ends the actor while its own update pass is still on the call stack, so the
    // pass has to stop as soon as this callback returns.
    last->onUpdate = [actor] { Scenit::DestroyImmediate(actor->scenit()); };
    world.Step(0.1);
    Trace trace = Take();
    // The wake and start entries are skipped. The comparison runs from here to the end of the
    // trace, so a late call to a destroyed component would make it fail.
    auto at = std::find(trace.begin(), trace.end(), "last.update");
    ASSERT_NE(at, trace.end());
    EXPECT_EQ(Trace(at, trace.end()), (Trace{"last.update", "last.destroy", "default.destroy",
                                             "first.destroy", "actor.destroy"}));
}

// A component that removes another one while the actor is destroyed: each
// is destroyed once.
TEST_F(ActorTest, AComponentRemovedWhileTheActorIsDestroyedIsDestroyedOnce) {
    struct Remover : Noted {
        Remover() : Noted("remover") {}
        void DestroyCom() override {
            // Remover was added last and is therefore destroyed first, so this takes First away
            // while the actor is still working through its components. The link to the actor can
            // be null, hence the check.
            if (AbstractActor* a = actor()) a->RemoveCom<First>();
            Noted::DestroyCom();
        }
    };
    Actor* actor = MakeActor();
    actor->AddCom<Remover>();
    world.Step(0.1);
    Take();
    Scenit::Destroy(actor->scenit());
    world.Step(0.1);
    Trace trace = Take();
    // The walk must not destroy First a second time when it gets to the place that First held.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "first.destroy"), 1);
    EXPECT_EQ(trace.back(), "actor.destroy");
}

TEST_F(ActorTest, TheActorsPrivateBusIsNotTheGlobalOne) {
    Actor* actor = MakeActor();
    EventSystem& bus = actor->eventSystem();
    // Asking twice has to give the same object, not a new bus for each call.
    EXPECT_EQ(&bus, &actor->eventSystem());
    EXPECT_NE(&bus, &EventSystem::S());
}

// Modules -------------------------------------------------------------------------

namespace a {
// Shares its plain name with b::InputModule but is a different class, which is what the name clash
// below needs.
struct InputModule : AbstractModule {};
}  // namespace a
namespace b {
struct InputModule : AbstractModule {};
}  // namespace b
struct TableModule : AbstractModule {};
// Is no IModule, so the manager adds it like any component but does not register it.
struct Plain : AbstractCom {};
struct SceneModule : AbstractMonoModule {};

class ModuleMgr : public AbstractModuleMgr {
  public:
    // Filled by the hook in order of registration; the pointers own nothing.
    std::vector<IModule*> registered;

  protected:
    void OnModuleRegister(IModule* module) override { registered.push_back(module); }
};

TEST_F(ActorTest, ModulesRegisterByPlainClassNameAndAClashingNameIsRefused) {
    Scenit* s = Scenit::Create("GameMgr");
    auto* mgr = s->AddBehaviour<ModuleMgr>();
    auto* input = mgr->AddCom<a::InputModule>();
    auto* table = mgr->AddCom<TableModule>();
    mgr->AddCom<Plain>();
    auto* sceneModule = mgr->AddMonoCom<SceneModule>();
    EXPECT_EQ(mgr->registered, (std::vector<IModule*>{input, table, sceneModule}));
    EXPECT_EQ(mgr->GetModule("InputModule"), input);
    EXPECT_EQ(mgr->GetModule("SceneModule"), sceneModule);
    EXPECT_EQ(mgr->GetModule("Plain"), nullptr);

    // Another class with the same plain name: added to the actor, not registered.
    auto* other = mgr->AddCom<b::InputModule>();
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(mgr->GetCom<b::InputModule>(), other);
    // The first registration wins: the name still leads to a::InputModule, and the refusal is
    // logged once as an error.
    EXPECT_EQ(mgr->GetModule("InputModule"), input);
    ASSERT_EQ(log.Count(LogKind::Error), 1u);
    EXPECT_EQ(log.texts().back(), "ModuleMgr Already Add Module:InputModule");

    // Removal keeps the registration; a destroyed scene module reads as absent.
    mgr->RemoveCom(table);
    EXPECT_EQ(mgr->GetModule("TableModule"), table);
    mgr->RemoveCom(sceneModule);
    // The removed scene module is destroyed only at the end of a frame, so this step is needed
    // before the lookup can return null.
    world.Step(0.1);
    EXPECT_EQ(mgr->GetModule("SceneModule"), nullptr);
}

}  // namespace
