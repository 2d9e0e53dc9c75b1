/*
 * Drives loaders over scripted resources and checks what they start, hold and report. A test
 * writes dependencies, frame counts or failures into TestRes::s_Script before queuing the name,
 * then loads at once or advances frames with Step, and compares TestRes::s_Started, reference
 * counts and the callbacks it recorded. A resource with no scripted frame count finishes an
 * asynchronous load after one Step, and the step counts rely on that. The tests near the end build
 * their own Hostrun::World instead of using the fixture, so that a loader can outlive a registry,
 * and the last one checks disposal hooks without any loader.
 */
#include "framework/data/resources/ResLoader.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "framework/data/resources/DisposableObject.h"
#include "framework/data/resources/InternalRes.h"
#include "framework/data/resources/ResHolder.h"
#include "framework/data/testing/ResTestSupport.h"

using namespace Ostra;
using Hostrun::LogKind;
using Hostrun::Testing::LogCapture;
using Ostra::Testing::TestRes;
using Names = std::vector<std::string>;

namespace {

// Logs each notification with a prefix for the overload it came through, so a resource sent to the
// wrong overload shows up as a wrong string. The bundle and asset overloads keep their empty base
// versions and leave no trace.
struct RecordingStrategy final : AbstractResLoaderStrategy {
    Names seen;
    void OnAllTaskFinish(IResLoader*) override { seen.push_back("all"); }
    void OnSyncLoadFinish(IResLoader*, IRes* r) override { seen.push_back("sync:" + r->name()); }
    void OnSyncLoadFinish(IResLoader*, InternalRes* r) override {
        seen.push_back("sync-internal:" + r->name());
    }
    void OnAsyncLoadFinish(IResLoader*, IRes* r) override { seen.push_back("async:" + r->name()); }
};

class ResLoaderTest : public Ostra::Testing::ResFixture {
  protected:
    // Runs of the all-done callback so far. It is a count and not a flag, so that a second call
    // for the same load is caught too.
    int done = 0;
    ResLoader::AllDoneCallback CountDone() {
        return [this] { ++done; };
    }
};

// Queuing A queues its dependencies first, all the way down, so the queue is already C, B, A and
// one walk in queue order is enough.
TEST_F(ResLoaderTest, DependencyChainLoadsDeepestFirstInOneSyncPass) {
    TestRes::s_Script["Test:A"].depends = {"Test:B"};
    TestRes::s_Script["Test:B"].depends = {"Test:C"};
    ResLoader* loader = Take();
    loader->LoadSync("Test:A");
    EXPECT_EQ(TestRes::s_Started, (Names{"Test:C", "Test:B", "Test:A"}));
    EXPECT_TRUE(loader->IsAllResLoadSuccess());
}

// One link is completed per frame: C ends in the first step and lets B start, B ends in the second
// and lets A start, and A ends in the third. After two steps everything has been started, yet the
// callback must still wait for A.
TEST_F(ResLoaderTest, DependencyChainStartsEachOnlyAfterItsDependencyIsReady) {
    TestRes::s_Script["Test:A"].depends = {"Test:B"};
    TestRes::s_Script["Test:B"].depends = {"Test:C"};
    ResLoader* loader = Take();
    loader->Add2Load("Test:A");
    loader->LoadAsync(CountDone());
    EXPECT_EQ(TestRes::s_Started, (Names{"Test:C"}));
    Step();
    EXPECT_EQ(TestRes::s_Started, (Names{"Test:C", "Test:B"}));
    Step();
    EXPECT_EQ(TestRes::s_Started, (Names{"Test:C", "Test:B", "Test:A"}));
    EXPECT_EQ(done, 0);
    Step();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(loader->progress(), 1.f);
}

// Each loader adds one reference, giving 2. The first release leaves 1 and changes nothing; the
// second reaches 0, which resets the state immediately but leaves the entry registered until the
// next step.
TEST_F(ResLoaderTest, TwoLoadersSharingAResourceKeepItUntilBothRelease) {
    ResLoader* first = Take();
    ResLoader* second = Take();
    first->LoadSync("Test:shared");
    second->LoadSync("Test:shared");
    IRes* res = Res("Test:shared");
    EXPECT_EQ(res->refCount(), 2);

    Give(first);
    Step();
    EXPECT_EQ(Res("Test:shared"), res);
    EXPECT_EQ(res->resState(), eResState::kReady);

    Give(second);
    EXPECT_EQ(res->resState(), eResState::kWaiting);  // released at once
    EXPECT_EQ(Res("Test:shared"), res);               // freed only at the pass
    Step();
    EXPECT_EQ(Res("Test:shared"), nullptr);
}

// The loader leaves while the two-frame load is running. The load itself is not cancelled and
// still ends ready, but neither the listener nor the all-done callback may run, since their owner
// has let go.
TEST_F(ResLoaderTest, ReleasingALoaderMidLoadWithdrawsItsCallbacks) {
    TestRes::s_Script["Test:slow"].frames = 2;
    ResLoader* loader = Take();
    int fired = 0;
    loader->Add2Load("Test:slow", ResListener([&](bool, IRes*) { ++fired; }));
    loader->LoadAsync(CountDone());
    IRes* res = Res("Test:slow");
    Give(loader);
    Step(3);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(done, 0);
    // Its load ended; the first pass after that frees it.
    EXPECT_EQ(res->resState(), eResState::kReady);
    // A release by an unrelated loader is enough to bring about the pass that also frees the slow
    // resource, whose count is already 0.
    ResLoader* other = Take();
    other->LoadSync("Test:unrelated");
    other->ReleaseAllRes();  // sets the flag
    Step();
    EXPECT_EQ(Res("Test:slow"), nullptr);
}

// The second call finds the name held, so it adds only its listener: one reference, one start, two
// notifications in the order of registration.
TEST_F(ResLoaderTest, NameQueuedTwiceHoldsOneReferenceAndBothListenersFire) {
    ResLoader* loader = Take();
    Names seen;
    loader->Add2Load("Test:a",
                     ResListener([&](bool ok, IRes*) { seen.push_back(ok ? "one+" : "one-"); }));
    loader->Add2Load("Test:a",
                     ResListener([&](bool ok, IRes*) { seen.push_back(ok ? "two+" : "two-"); }));
    EXPECT_EQ(Res("Test:a")->refCount(), 1);
    loader->LoadAsync(CountDone());
    Step();
    EXPECT_EQ(seen, (Names{"one+", "two+"}));
    EXPECT_EQ(done, 1);
    EXPECT_EQ(TestRes::s_Started, (Names{"Test:a"}));
}

// With nothing to wait for, the callback runs inside LoadAsync, before any step. The strategy is
// not told of an end in this case, so code that relies on OnAllTaskFinish cannot expect it for
// every LoadAsync.
TEST_F(ResLoaderTest, AllReadyOrEmptyLoaderCallsTheListenerAtOnceWithoutTheStrategy) {
    RecordingStrategy strategy;
    ResLoader* empty = Take(&strategy);
    empty->LoadAsync(CountDone());
    EXPECT_EQ(done, 1);

    // Loaded straight through the registry, so the resource is ready before the loader under test
    // ever holds it.
    mgr().GetRes("Test:ready", true)->LoadSync();
    ResLoader* ready = Take(&strategy);
    ready->Add2Load("Test:ready");
    ready->LoadAsync(CountDone());
    EXPECT_EQ(done, 2);
    EXPECT_TRUE(strategy.seen.empty());
    ready->LoadAsync(nullptr);  // a null listener is fine
}

// Queuing alone starts nothing, even while a load is running; the late name has to wait for a
// pass. The slow resource needs four frames, so it must be the quick one, finishing in the first
// step, that sets off that pass. The late name then also belongs to the running load, which ends
// with a single callback.
TEST_F(ResLoaderTest, NameQueuedDuringALoadStartsWhenTheNextResourceFinishes) {
    TestRes::s_Script["Test:slow"].frames = 4;
    ResLoader* loader = Take();
    loader->Add2Load("Test:slow");
    loader->Add2Load("Test:quick");
    loader->LoadAsync(CountDone());
    loader->Add2Load("Test:late");
    EXPECT_EQ(TestRes::s_Started, (Names{"Test:slow", "Test:quick"}));
    Step();  // quick finishes; the pass after it takes the new name
    EXPECT_EQ(TestRes::s_Started, (Names{"Test:slow", "Test:quick", "Test:late"}));
    Step(4);
    EXPECT_EQ(done, 1);
}

// Test resources arrive through the general IRes overload and the built-in text through the
// InternalRes one. The second load reuses the loader, which still holds x and the text; both are
// ready, so only y is reported again.
TEST_F(ResLoaderTest, StrategyHearsEachFinishThroughItsKindsOverloadThenTheEnd) {
    builtIns.Write("Texts/a.txt", "a");
    RecordingStrategy strategy;
    ResLoader* loader = Take(&strategy);
    loader->Add2Load("Test:x");
    loader->Add2Load("Resources/Texts/a");
    loader->LoadSync();
    EXPECT_EQ(strategy.seen, (Names{"sync:Test:x", "sync-internal:Resources/Texts/a", "all"}));

    strategy.seen.clear();
    loader->Add2Load("Test:y");
    loader->LoadAsync(CountDone());
    Step();
    EXPECT_EQ(strategy.seen, (Names{"async:Test:y", "all"}));
    EXPECT_EQ(done, 1);
}

// The order flag applies to the named resource alone. Its dependency is queued first, at the back,
// giving a, dep; then the resource goes in front, giving front, a, dep. A synchronous load follows
// that order as it stands.
TEST_F(ResLoaderTest, FrontOrderPutsTheResourceFirstButItsDependenciesLast) {
    TestRes::s_Script["Test:front"].depends = {"Test:dep"};
    ResLoader* loader = Take();
    loader->Add2Load("Test:a");
    loader->Add2Load("Test:front", nullptr, false);
    loader->LoadSync();
    EXPECT_EQ(TestRes::s_Started, (Names{"Test:front", "Test:a", "Test:dep"}));
}

TEST_F(ResLoaderTest, ReleasingManyNamesInAnyOrderKeepsExactlyTheRest) {
    // Enough names for the loader's index to grow and close up many holes.
    Names names;
    for (int i = 0; i < 300; ++i) names.push_back("Test:" + std::to_string(i));
    ResLoader* loader = Take();
    loader->Add2Load(names);
    std::vector<size_t> order(names.size());
    // 97 and 300 share no factor, so every index appears exactly once: 0, 97, 194, 291, 88 and so
    // on.
    for (size_t i = 0; i < order.size(); ++i) order[i] = (i * 97) % order.size();  // a fixed shuffle
    // Even positions are let go, 150 of the 300 names, scattered over the whole array.
    for (size_t k = 0; k < order.size(); k += 2) loader->ReleaseRes(names[order[k]]);
    loader->Add2Load(names[order[0]]);  // one let go comes back, at the end of the queue
    loader->LoadSync();
    for (size_t k = 0; k < order.size(); ++k) {
        const bool held = k % 2 == 1 || k == 0;
        // No frame has passed since the releases, so the names let go are still registered and can
        // be looked up with a count of 0.
        EXPECT_EQ(Res(names[order[k]])->refCount(), held ? 1 : 0) << names[order[k]];
    }
    // The 150 names never released plus the one that came back make 151 starts.
    EXPECT_EQ(TestRes::s_Started.size(), order.size() / 2 + 1);
    EXPECT_EQ(TestRes::s_Started.back(), names[order[0]]);
    EXPECT_TRUE(loader->IsAllResLoadSuccess());
    loader->ReleaseAllRes();
    for (const std::string& name : names) EXPECT_EQ(Res(name)->refCount(), 0) << name;
}

// The list is walked from its end, so a caller who wants names loaded in a given order has to list
// them in reverse.
TEST_F(ResLoaderTest, ListOverloadsWalkFromTheLastName) {
    ResLoader* loader = Take();
    loader->Add2Load(Names{"Test:1", "Test:2", "Test:3"});
    loader->LoadSync();
    EXPECT_EQ(TestRes::s_Started, (Names{"Test:3", "Test:2", "Test:1"}));
    loader->ReleaseRes(Names{"Test:1", "Test:3"});
    EXPECT_EQ(Res("Test:1")->refCount(), 0);
    EXPECT_EQ(Res("Test:2")->refCount(), 1);
}

// A refused name logs one error from the queuing. LoadSync by name adds a second line of its own,
// because it also has no asset to return.
TEST_F(ResLoaderTest, BadNamesAreRefusedAndLogged) {
    LogCapture errors(LogKind::Error);
    ResLoader* loader = Take();
    EXPECT_FALSE(loader->Add2Load(""));
    EXPECT_FALSE(loader->Add2Load("nobody:x"));
    EXPECT_EQ(loader->LoadSync("nobody:y"), nullptr);
    EXPECT_EQ(errors.lines,
              (Names{"Res Name Is Null.", "Not Find ResCreate For Res:nobody:x",
                     "Not Find ResCreate For Res:nobody:y", "Failed to Load Res:nobody:y"}));
    // Releasing an empty or unknown name must be harmless, as owners may release names whose
    // queuing was refused.
    loader->ReleaseRes("");
    loader->ReleaseRes("never:registered");
}

// Loads that cannot complete complete with failure.

TEST_F(ResLoaderTest, FailedDependencyFailsItsDependentsAndTheLoadCompletes) {
    // Both assets wait for a bundle that fails, so they can never start. They must still be told
    // of a failure, or the all-done callback would wait for them for ever; the unrelated resource
    // succeeds as usual.
    TestRes::s_Script["Test:bundle"].fail = true;
    TestRes::s_Script["Test:asset1"].depends = {"Test:bundle"};
    TestRes::s_Script["Test:asset2"].depends = {"Test:bundle"};
    ResLoader* loader = Take();
    Names seen;
    auto record = [&](const char* tag) {
        // The tag is copied into the listener because it is a parameter of this lambda and is gone
        // when the listener runs.
        return ResListener(
            [&seen, tag](bool ok, IRes*) { seen.push_back(std::string(tag) + (ok ? "+" : "-")); });
    };
    loader->Add2Load("Test:asset1", record("asset1"));
    loader->Add2Load("Test:asset2", record("asset2"));
    loader->Add2Load("Test:other", record("other"));
    loader->LoadAsync(CountDone());
    Step(3);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(seen, (Names{"other+", "asset1-", "asset2-"}));
    EXPECT_FALSE(loader->IsAllResLoadSuccess());
    // Still waiting and not failed: the loader reported the failure without ever starting this
    // resource.
    EXPECT_EQ(Res("Test:asset1")->resState(), eResState::kWaiting);
}

// An inert resource does not begin to load, so no finish notice will come from it. The loader has
// to report the failure itself, inside LoadAsync and without a step.
TEST_F(ResLoaderTest, LoadThatDoesNotBeginFailsInsteadOfHanging) {
    TestRes::s_Script["Test:inert"].inert = true;
    ResLoader* loader = Take();
    bool failed = false;
    loader->Add2Load("Test:inert", ResListener([&](bool ok, IRes*) { failed = !ok; }));
    loader->LoadAsync(CountDone());
    EXPECT_TRUE(failed);
    EXPECT_EQ(done, 1);
}

// Queuing x queues y, which asks for x again; the name being added is recognised there and the
// recursion stops, with one reference on each. Neither can start before the other, so the load
// ends inside LoadAsync with nothing started.
TEST_F(ResLoaderTest, DependencyCycleNeitherRecursesNorHangs) {
    TestRes::s_Script["Test:x"].depends = {"Test:y"};
    TestRes::s_Script["Test:y"].depends = {"Test:x"};
    ResLoader* loader = Take();
    EXPECT_TRUE(loader->Add2Load("Test:x"));
    EXPECT_EQ(Res("Test:x")->refCount(), 1);
    EXPECT_EQ(Res("Test:y")->refCount(), 1);
    loader->LoadAsync(CountDone());
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(TestRes::s_Started.empty());
}

// Letting go of a resource must also stop the load from waiting for it, whether it was queued or
// in flight. In the first case the dependency takes three frames and the release comes after one,
// so the dependency is still awaited. In the second the dependency ends in the first step, the
// late resource starts, and its release in mid-load leaves nothing to wait for, so the callback
// runs within ReleaseRes.
TEST_F(ResLoaderTest, ReleasingTheLastAwaitedResourceCompletesTheLoad) {
    struct Case {
        const char* name;
        int dependencyFrames;
        int framesBeforeRelease;
    };
    // Still queued behind its dependency, or already loading.
    for (Case c : {Case{"queued", 3, 1}, Case{"loading", 1, 2}}) {
        SCOPED_TRACE(c.name);
        // Separate names keep the second case from meeting resources or scripts of the first.
        const std::string late = std::string("Test:late-") + c.name,
                          dep = std::string("Test:dep-") + c.name;
        TestRes::s_Script[late].depends = {dep};
        TestRes::s_Script[late].frames = 5;
        TestRes::s_Script[dep].frames = c.dependencyFrames;
        RecordingStrategy strategy;
        ResLoader* loader = Take(&strategy);
        loader->Add2Load(late);
        done = 0;
        loader->LoadAsync(CountDone());
        Step(c.framesBeforeRelease);
        EXPECT_EQ(done, 0);
        loader->ReleaseRes(late);
        if (c.dependencyFrames == 3) Step(3);  // the dependency is still awaited
        EXPECT_EQ(done, 1);
        EXPECT_EQ(strategy.seen.back(), "all");
        // Long enough for the released five-frame load to run out; its end must not complete the
        // load a second time.
        Step(6);
        EXPECT_EQ(done, 1);
        // The loader keeps a plain pointer to the strategy, which is destroyed at the end of this
        // round, so it has to be given back before then.
        Give(loader);
    }
}

// The waiting loader never started the top resource, so it has no finish handler there and no
// notice will reach it. The pass that finds the resource ready must count it as finished by
// itself, or the load would never end.
TEST_F(ResLoaderTest, AlreadyReadyLastResourceInAPassCompletesTheLoad) {
    TestRes::s_Script["Test:top"].depends = {"Test:dep"};
    TestRes::s_Script["Test:dep"].frames = 2;
    ResLoader* waiting = Take();
    waiting->Add2Load("Test:top");
    waiting->LoadAsync(CountDone());
    // Another owner loads the top resource at once while this one waits for
    // the dependency; the pass after the dependency then finds it ready.
    ResLoader* other = Take();
    other->Add2Load("Test:top");
    other->LoadSync();
    ASSERT_EQ(Res("Test:top")->resState(), eResState::kReady);
    Step(2);
    EXPECT_EQ(done, 1);
}

// Owners' callbacks that throw, retry or give the loader back, inside a
// notification.

TEST_F(ResLoaderTest, ThrowingCallbackIsLoggedAndTheRestOfTheLoadGoesOn) {
    LogCapture exceptions(LogKind::Exception);
    const ResListener throwing([](bool, IRes*) { throw std::runtime_error("owner fault"); });
    ResLoader* loader = Take();
    bool heard = false;
    loader->Add2Load("Test:a", throwing);
    loader->Add2Load("Test:a", ResListener([&](bool, IRes*) { heard = true; }));
    loader->LoadAsync(CountDone());
    Step();
    EXPECT_TRUE(heard);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(exceptions.Contains("owner fault"));

    // The load's slot came free: eight more loads all start at once.
    ResLoader* many = Take();
    for (int i = 0; i < 8; ++i) {
        TestRes::s_Script["Test:q" + std::to_string(i)].frames = 3;
        many->Add2Load("Test:q" + std::to_string(i));
    }
    // Drops the earlier starts, so that the count below covers only the eight new names. No step
    // follows, so each of them must have started within LoadAsync.
    TestRes::s_Started.clear();
    many->LoadAsync();
    EXPECT_EQ(TestRes::s_Started.size(), 8u);

    ResLoader* sync = Take();
    sync->Add2Load("Test:s", throwing);
    // The synchronous path has to contain the exception as well, and the resource still ends up
    // ready.
    EXPECT_NO_THROW(sync->LoadSync());
    EXPECT_EQ(Res("Test:s")->resState(), eResState::kReady);
}

// The callback starts a new load on the same loader while the old one is just ending, so the
// loader must not clear or lose the callback it is handed here. One first load and two retries
// give three starts and three ends; the third end stops the chain.
TEST_F(ResLoaderTest, RetryFromTheAllDoneCallbackIsHeardToo) {
    TestRes::s_Script["Test:flaky"].fail = true;
    ResLoader* loader = Take();
    int ends = 0;
    std::function<void()> retry = [&] {
        if (++ends > 2) return;
        loader->ReleaseAllRes();
        loader->Add2Load("Test:flaky");
        loader->LoadAsync(retry);
    };
    loader->Add2Load("Test:flaky");
    loader->LoadAsync(retry);
    Step(6);
    EXPECT_EQ(TestRes::s_Started.size(), 3u);
    EXPECT_EQ(ends, 3);
}

// Here the retry comes from the resource's own failure notice, before the old load has reported
// its end. The new LoadAsync replaces the old one, so the first failure must not count as its
// completion: the callback runs once, after the second failure two frames later.
TEST_F(ResLoaderTest, RetryFromAFailureCallbackWaitsForTheNewLoad) {
    TestRes::s_Script["Test:flaky"].fail = true;
    TestRes::s_Script["Test:flaky"].frames = 2;
    ResLoader* loader = Take();
    Names seen;
    // Declared before it is assigned, because the lambda captures it by reference to register
    // itself again.
    ResListener listener;
    listener = ResListener([&](bool ok, IRes*) {
        seen.push_back(ok ? "+" : "-");
        // The first failure makes the size 1 and goes on to retry; the second makes it 2 and
        // stops.
        if (seen.size() > 1) return;
        loader->ReleaseAllRes();
        loader->Add2Load("Test:flaky", listener);
        loader->LoadAsync(CountDone());
    });
    loader->Add2Load("Test:flaky", listener);
    loader->LoadAsync(CountDone());
    Step(2);
    EXPECT_EQ(seen, (Names{"-"}));
    EXPECT_EQ(Res("Test:flaky")->resState(), eResState::kLoading);
    EXPECT_EQ(done, 0);  // not told the old failure
    Step(2);
    EXPECT_EQ(seen, (Names{"-", "-"}));
    EXPECT_EQ(done, 1);
}

// The resource is already ready, so the listener runs inside Add2Load and gives the loader back
// while that call is still at work. The call must leave no reference or queue entry behind on an
// object that is already in the pool.
TEST_F(ResLoaderTest, LoaderGivenBackByAnImmediateCallbackHoldsNothing) {
    ResLoader* holder = Take();
    holder->LoadSync("Test:a");
    ResLoader* once = ResLoader::Allocate("once");
    once->Add2Load("Test:a", ResListener([once](bool, IRes*) { once->Recycle2Cache(); }));
    EXPECT_TRUE(once->cacheFlag());
    IRes* res = Res("Test:a");
    // Only the holder's reference is left.
    EXPECT_EQ(res->refCount(), 1);
    ResLoader* again = Take();  // the pool hands the same object out again
    EXPECT_EQ(again, once);
    again->LoadAsync(CountDone());
    // The reused loader completes at once, which shows that nothing of its former queue came
    // along.
    EXPECT_EQ(done, 1);
    Give(holder);
    Step();
    EXPECT_EQ(Res("Test:a"), nullptr);
}

// Progress reads 1 as soon as nothing is left to start, even with a resource still loading, so it
// must not be taken as proof that the load is done. Queuing another name makes it fall again.
TEST_F(ResLoaderTest, ProgressCountsFinishedAndWaitingResources) {
    TestRes::s_Script["Test:b"].depends = {"Test:a"};
    ResLoader* loader = Take();
    loader->Add2Load("Test:b");
    EXPECT_EQ(loader->progress(), 0.f);
    loader->LoadAsync();
    Step();
    // a ready, b loading (no longer queued): nothing waits in the queue
    EXPECT_EQ(loader->progress(), 1.f);
    loader->Add2Load("Test:c");
    // one of three finished; c, queued, has made no progress
    EXPECT_NEAR(loader->progress(), 1.f / 3.f, 1e-6);
}

TEST_F(ResLoaderTest, ReleaseAllAndRecycleLeaveAnEmptyReusableLoader) {
    ResLoader* loader = Take();
    loader->LoadSync("Test:a");
    EXPECT_EQ(ResLoader::activeResLoaderCount(), 1);
    Give(loader);
    EXPECT_EQ(ResLoader::activeResLoaderCount(), 0);
    // A second return must not put the same object into the pool twice, or two owners could be
    // handed one loader.
    loader->Recycle2Cache();  // already in the pool: nothing
    ResLoader* again = Take();
    // An empty loader counts as complete, so a progress display does not stay at 0 when there is
    // nothing to load.
    EXPECT_EQ(again->progress(), 1.f);
    EXPECT_TRUE(again->IsAllResLoadSuccess());
}

TEST_F(ResLoaderTest, NothingIsTouchedOnceTheApplicationQuits) {
    ResLoader* loader = Take();
    loader->LoadSync("Test:a");
    // During shutdown the resources may be gone already, so releasing leaves their counts alone.
    MonoSingleton::isApplicationQuit(true);
    loader->ReleaseAllRes();
    EXPECT_EQ(Res("Test:a")->refCount(), 1);
    // The flag is static and would otherwise stay set for the tests that follow.
    MonoSingleton::isApplicationQuit(false);
}

TEST_F(ResLoaderTest, DumpsNameLoadersAndResources) {
    ResLoader* shop = ResLoader::Allocate("Shop");
    ResLoader* bag = ResLoader::Allocate("Bag");
    // These two are allocated directly to get their labels, so the test enters them in the
    // fixture's list itself.
    loaders = {shop, bag};
    shop->LoadSync("Test:a");
    shop->LoadSync("Test:b");
    LogCapture messages(LogKind::Message);
    ResLoader::DumpAllResLoaderState();
    shop->Dump();
    // The overview of all loaders is a single message with line breaks in it, while Dump logs one
    // message per held resource.
    EXPECT_EQ(messages.lines,
              (Names{"## BEGIN DUMP ALL ResLoader State# ActiveCount:2\n    #LoaderName:Shop\n"
                     "    #LoaderName:Bag\n## END DUMP ALL ResLoader State",
                     "Test:a", "Test:b"}));
}

TEST_F(ResLoaderTest, ResHolderKeepsItsLoaderAndTheFirstShaderOfAName) {
    // The holder is a singleton; a fresh instance keeps shaders added elsewhere from affecting the
    // lookups.
    ResHolder& holder = ResHolder::ResetInstance();
    EXPECT_TRUE(holder.AddRes("Test:kept"));
    holder.loader()->LoadSync();
    EXPECT_EQ(Res("Test:kept")->resState(), eResState::kReady);

    Hostrun::Shader a{"Unlit"}, b{"Unlit"};
    LogCapture warnings(LogKind::Warning);
    holder.AddShader(nullptr);
    holder.AddShader(&a);
    holder.AddShader(&b);
    EXPECT_EQ(holder.FindShader("Unlit"), &a);
    EXPECT_EQ(holder.FindShader("Missing"), nullptr);
    // The engine's own shaders are found by name unless the holder has one.
    const Hostrun::Shader* additive = holder.FindShader("Hostrun/Additive");
    ASSERT_NE(additive, nullptr);
    EXPECT_EQ(additive->mode, Hostrun::DrawMode::Additive);
    Hostrun::Shader own{"Hostrun/Additive"};
    holder.AddShader(&own);
    EXPECT_EQ(holder.FindShader("Hostrun/Additive"), &own);
    // One warning in all: the null shader is ignored silently, and taking over an engine shader's
    // name is not a duplicate, since only the holder's own shaders count.
    EXPECT_EQ(warnings.lines, (Names{"Already all Shader:Unlit"}));
    // This loader belongs to the holder and was not obtained through Take, so the test drops its
    // reference itself.
    holder.loader()->ReleaseAllRes();
}

}  // namespace

// A loader that outlives its world forgets what that world's registry owned.
TEST(ResLoaderWorldTest, LoaderKeptAcrossWorldsForgetsTheOldRegistry) {
    Ostra::Testing::TestRes::Register();
    Hostrun::EngineLog::SetEcho(false);
    ResLoader* loader = nullptr;
    {
        Hostrun::World world;
        loader = ResLoader::Allocate("kept");
        loader->LoadSync("Test:a");
        EXPECT_EQ(loader->progress(), 1.f);
    }
    {
        Hostrun::World world;
        EXPECT_TRUE(loader->IsAllResLoadSuccess());  // holds nothing now
        loader->LoadSync("Test:a");
        // Exactly one reference, taken anew from the second registry.
        EXPECT_EQ(ResMgr::S()->GetRes("Test:a", false)->refCount(), 1);
        loader->Recycle2Cache();
    }
    Hostrun::EngineLog::SetEcho(true);
}

// Only one frame passes, so the ten-frame resource cannot have finished and the top one still
// waits for it when the world ends. The loader must drop its queue without running any callback.
TEST(ResLoaderWorldTest, WorldEndingMidLoadLeavesNothingBehind) {
    Ostra::Testing::TestRes::Register();
    Hostrun::EngineLog::SetEcho(false);
    Ostra::Testing::TestRes::s_Script["Test:slow"].frames = 10;
    Ostra::Testing::TestRes::s_Script["Test:top"].depends = {"Test:slow"};
    bool called = false;
    ResLoader* loader = nullptr;
    {
        Hostrun::World world;
        loader = ResLoader::Allocate("kept");
        for (int i = 0; i < 12; ++i) loader->Add2Load("Test:q" + std::to_string(i));
        loader->Add2Load("Test:top", ResListener([&](bool, IRes*) { called = true; }));
        loader->LoadAsync([&] { called = true; });
        world.Step(0.016);
    }
    EXPECT_FALSE(called);
    // Given back with no world alive, so this must not reach for any resource the loader once
    // held.
    loader->Recycle2Cache();
    Ostra::Testing::TestRes::Forget();
    Hostrun::EngineLog::SetEcho(true);
}

namespace {

// Records which disposal hooks run, and in which order. The log belongs to the test and has to
// outlive the object, because the destructor still writes to it.
struct Hooks : DisposableObject {
    std::string* log;
    explicit Hooks(std::string* l) : log(l) {}
    // Called here and not left to the base class: once this destructor has ended, virtual calls no
    // longer reach the overrides below.
    ~Hooks() override { Dispose(false); }
    void DisposeGC() override { *log += "gc "; }
    void DisposeNGC() override { *log += "ngc "; }
};

// An explicit Dispose runs both hooks, and neither a second call nor the destructor repeats them.
// An object that is merely destroyed runs only DisposeNGC.
TEST(DisposableObjectTest, HooksRunOnceEachWayOfDisposal) {
    std::string log;
    {
        Hooks h(&log);
        h.Dispose();
        h.Dispose();
    }
    EXPECT_EQ(log, "gc ngc ");
    log.clear();
    { Hooks h(&log); }
    EXPECT_EQ(log, "ngc ");
}

}  // namespace
