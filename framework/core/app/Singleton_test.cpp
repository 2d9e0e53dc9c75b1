/*
 * Exercises plain singletons, stored in statics of their type, and component singletons, which
 * live on scenits of a World. A plain instance outlasts its test, so each plain test has its own
 * type, whose counters start at zero. The component tests share a fixture that gives each test a
 * new World and lowers the static quit flag afterwards. Most types here count their hook runs,
 * which tells an instance that was merely found from one that was set up again.
 */
#include "framework/core/app/Singleton.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "framework/core/app/AppLoopMgr.h"
#include "framework/core/app/MonoSingleton.h"
#include "framework/core/testing/TestSupport.h"
#include "platform/scene/World.h"

using namespace Ostra;
using Hostrun::Scenit;
using Hostrun::World;

namespace {

// Plain singletons ------------------------------------------------------------

struct Counted : TSingleton<Counted> {
    // Static, so the count runs on over ResetInstance: 1 after the first use, 2 after the reset.
    static inline int inits = 0;
    Counted* seenInHook = nullptr;
    void OnSingletonInit() override {
        ++inits;
        // On first use m_Instance is still null here, so S() passes the re-entrant lock and
        // answers s_Making. During ResetInstance the new instance is already stored and comes back
        // without the lock.
        seenInHook = &S();
    }
};

TEST(SingletonTest, FirstUseRunsTheHookOnceAndTheHookSeesTheInstance) {
    Counted& a = Counted::S();
    Counted& b = Counted::S();
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(Counted::inits, 1);
    EXPECT_EQ(a.seenInHook, &a);

    // The reset deletes the old instance, so a and b dangle from here on and only fresh may be
    // used.
    Counted& fresh = Counted::ResetInstance();
    EXPECT_EQ(&Counted::S(), &fresh);
    EXPECT_EQ(Counted::inits, 2);
}

struct FailingHook : TSingleton<FailingHook> {
    static inline int inits = 0;
    void OnSingletonInit() override {
        // Counted before the throw, so the failed run is included and a second run would show as
        // 2.
        ++inits;
        throw std::runtime_error("set-up failed");
    }
};

// Unwinding destroys Publish before the catch block logs, so the instance is already stored when
// the exception reaches the caller. Later calls return it at once and never get back to the hook.
TEST(SingletonTest, HookThatThrowsIsLoggedReachesTheCallerAndLeavesTheInstanceStored) {
    Testing::LogSink sink;
    EXPECT_THROW(FailingHook::S(), std::runtime_error);
    ASSERT_EQ(sink.Count(Hostrun::LogKind::Exception), 1u);
    EXPECT_NE(sink.entries()[0].text.find("set-up failed"), std::string::npos);

    // Still one instance, and the hook is not run again.
    FailingHook* first = &FailingHook::S();
    EXPECT_EQ(&FailingHook::S(), first);
    EXPECT_EQ(FailingHook::inits, 1);
}

struct FailingConstructor : TSingleton<FailingConstructor> {
    static inline int attempts = 0;
    FailingConstructor() {
        // The throw leaves new T() before s_Making is assigned and before Publish exists, so both
        // pointers stay null. The next S() therefore constructs again: attempt 1 throws, attempt 2
        // succeeds.
        if (++attempts == 1) throw std::runtime_error("no memory today");
    }
};

TEST(SingletonTest, ConstructorThatThrowsStoresNothingSoTheNextUseTriesAgain) {
    Testing::LogSink sink;
    EXPECT_THROW(FailingConstructor::S(), std::runtime_error);
    EXPECT_EQ(sink.Count(Hostrun::LogKind::Exception), 1u);
    FailingConstructor::S();
    EXPECT_EQ(FailingConstructor::attempts, 2);
}

// Slow in both phases, about 20 ms in the constructor and 20 ms in the hook, so other threads can
// arrive during either. ready is set at the very end; a thread handed the instance too early would
// read 0.
struct SlowToMake : TSingleton<SlowToMake> {
    static inline std::atomic<int> constructions{0};
    int ready = 0;
    SlowToMake() {
        ++constructions;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    void OnSingletonInit() override {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ready = 42;
    }
};

// Thread i asks about 6 * i ms after the start, from 0 to 42 ms. With some 40 ms of set-up, the
// early threads meet the constructor, the middle ones the hook, and the last may find the instance
// published.
TEST(SingletonThreadedTest, ThreadsAskingAtOnceGetOneFullySetUpInstance) {
    constexpr int kThreads = 8;
    std::atomic<bool> go{false};
    std::vector<SlowToMake*> seen(kThreads);
    std::vector<int> ready(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            while (!go.load()) std::this_thread::yield();
            // Staggered, so that some threads arrive while the set-up runs.
            std::this_thread::sleep_for(std::chrono::milliseconds(6 * i));
            SlowToMake& s = SlowToMake::S();
            // Both vectors have their full size before the threads start and each thread writes
            // only its own element, so no lock is needed; the results are read after the joins.
            seen[i] = &s;
            ready[i] = s.ready;
        });
    // Raised only when all threads exist, so their delays count from about the same moment.
    go = true;
    for (auto& t : threads) t.join();
    EXPECT_EQ(SlowToMake::constructions.load(), 1);
    for (int i = 0; i < kThreads; ++i) {
        EXPECT_EQ(seen[i], seen[0]);
        EXPECT_EQ(ready[i], 42) << "thread " << i << " saw the instance before its set-up ended";
    }
}

// Component singletons ----------------------------------------------------------

template <class Self>
struct Recorded : TMonoSingleton<Self> {
    // Per instance, unlike the static counters above: a newly made component starts at 0, so a 1
    // proves that its own hook ran.
    int inits = 0;
    void OnSingletonInit() override { ++inits; }
};

struct TimerStandIn : Recorded<TimerStandIn> {
    static constexpr TMonoSingletonAttribute kSingletonAttribute{SingletonPath::Timer};
};
struct UIMgrStandIn : Recorded<UIMgrStandIn> {
    static constexpr TMonoSingletonAttribute kSingletonAttribute{SingletonPath::UIMgr};
};
// Shares its scenit with AppLoopMgr, as the main-thread handler does.
struct MainThreadStandIn : Recorded<MainThreadStandIn> {
    static constexpr TMonoSingletonAttribute kSingletonAttribute{SingletonPath::AppLoopMgr};
};
// Has no kSingletonAttribute, which sends it to a scenit named after the class.
struct Unannotated : Recorded<Unannotated> {};
// S() is asked for this type only after quit, where it must answer null; the last test does make
// one, through CreateComponentOnScenit.
struct NeverMade : Recorded<NeverMade> {};

// An annotation on a base class serves the classes below it.
template <class Self>
struct GameBase : Recorded<Self> {
    static constexpr TMonoSingletonAttribute kSingletonAttribute{SingletonPath::GameMgr};
};
struct GameStandIn : GameBase<GameStandIn> {};

struct SelfReader : TMonoSingleton<SelfReader> {
    int inits = 0;
    SelfReader* seenInHook = nullptr;
    void OnSingletonInit() override {
        ++inits;
        // Runs while the outer S() is still at work, so it must find the component being set up;
        // making another would run this hook again.
        seenInHook = S();
    }
};

class MonoSingletonTest : public ::testing::Test {
protected:
    // The flag outlives the fixture. Left raised, it would make S() answer null in later tests
    // that need a new instance.
    void TearDown() override { MonoSingleton::isApplicationQuit(false); }
    // Counts instead of just looking one up, because a duplicate root is what the tests want to
    // catch.
    size_t RootsNamed(std::string_view name) const {
        size_t n = 0;
        for (auto& r : world.roots()) n += r->name() == name ? 1 : 0;
        return n;
    }
    World world;
};

TEST_F(MonoSingletonTest, AnnotatedSingletonsShareOneKeptRootByRole) {
    TimerStandIn* timer = TimerStandIn::S();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->scenit()->Path(), "[Tools]/Timer");
    EXPECT_TRUE(timer->scenit()->keptAcrossLoads());
    EXPECT_EQ(timer->inits, 1);

    UIMgrStandIn* ui = UIMgrStandIn::S();
    EXPECT_EQ(ui->scenit()->Path(), "[Tools]/UIMgr");
    EXPECT_EQ(ui->scenit()->parent(), timer->scenit()->parent());
    EXPECT_EQ(RootsNamed("[Tools]"), 1u);

    // The kept root survives the load, so the same pointer comes back and its hook count stays at
    // 1.
    world.LoadScene("Next");
    EXPECT_EQ(TimerStandIn::S(), timer);
    EXPECT_EQ(timer->inits, 1);
}

TEST_F(MonoSingletonTest, AppLoopMgrAndMainThreadHandlerShareTheirScenit) {
    AppLoopMgr* loop = AppLoopMgr::S();
    MainThreadStandIn* handler = MainThreadStandIn::S();
    ASSERT_NE(loop, nullptr);
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(loop->scenit(), handler->scenit());
    EXPECT_EQ(loop->scenit()->Path(), "[App]/AppLoopMgr");
    EXPECT_EQ(RootsNamed("[App]"), 1u);
}

TEST_F(MonoSingletonTest, UnannotatedSingletonLivesOnItsOwnKeptScenit) {
    Unannotated* s = Unannotated::S();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->scenit()->name(), "Singleton of Unannotated");
    EXPECT_EQ(s->scenit()->parent(), nullptr);
    EXPECT_TRUE(s->scenit()->keptAcrossLoads());
}

TEST_F(MonoSingletonTest, InheritedAnnotationIsUsed) {
    EXPECT_EQ(GameStandIn::S()->scenit()->Path(), "[Game]/GameMgr");
}

TEST_F(MonoSingletonTest, ComponentPlacedInTheSceneIsFoundNotDuplicatedAndSetUp) {
    // Placed by hand before the first S(), which must adopt this component and make no default
    // scenit beside it.
    Unannotated* placed = Scenit::Create("Placed")->AddBehaviour<Unannotated>();
    EXPECT_EQ(Unannotated::S(), placed);
    EXPECT_EQ(placed->inits, 1);
    EXPECT_EQ(RootsNamed("Singleton of Unannotated"), 0u);

    // It dies with its scene; the next use makes a new one and sets it up.
    world.LoadScene("Next");
    // placed died with the old scene and must not be touched any more; the checks use only the new
    // instance.
    Unannotated* next = Unannotated::S();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->scenit()->name(), "Singleton of Unannotated");
    EXPECT_EQ(next->inits, 1);
}

TEST_F(MonoSingletonTest, SetUpThatReadsItsOwnAccessorGetsTheSameInstance) {
    SelfReader* s = SelfReader::S();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->inits, 1);
    EXPECT_EQ(s->seenInHook, s);
    EXPECT_EQ(RootsNamed("Singleton of SelfReader"), 1u);
}

TEST_F(MonoSingletonTest, AfterQuitNothingIsMadeButExistingOnesAreStillServed) {
    TimerStandIn* timer = TimerStandIn::S();
    MonoSingleton::isApplicationQuit(true);
    // Taken after the timer exists, so an equal count later shows that the refused calls left no
    // empty scenit behind.
    size_t roots = world.roots().size();
    EXPECT_EQ(NeverMade::S(), nullptr);
    EXPECT_EQ(MonoSingleton::CreateMonoSingleton<NeverMade>(), nullptr);
    EXPECT_EQ(world.roots().size(), roots);
    EXPECT_EQ(TimerStandIn::S(), timer);
}

TEST_F(MonoSingletonTest, InstanceWhoseScenitWasDestroyedIsMadeAgain) {
    TimerStandIn* first = TimerStandIn::S();
    // Destroys the whole "[Tools]" root, not just the Timer child, so the next S() has to build
    // the path again. first dangles afterwards and is not compared with again.
    Scenit::DestroyImmediate(first->scenit()->root());
    EXPECT_EQ(world.Find("[Tools]/Timer"), nullptr);
    TimerStandIn* again = TimerStandIn::S();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->scenit()->Path(), "[Tools]/Timer");
    EXPECT_EQ(again->inits, 1);
}

TEST_F(MonoSingletonTest, ComponentOnAnEmptyPathFallsBackToItsOwnScenit) {
    // The false is the keep flag: the scenit gets the default name but is not kept across loads.
    auto* s = MonoSingleton::CreateComponentOnScenit<NeverMade>("", false);
    EXPECT_EQ(s->scenit()->name(), "Singleton of NeverMade");
    EXPECT_FALSE(s->scenit()->keptAcrossLoads());
}

}  // namespace
