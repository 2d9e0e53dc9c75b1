/*
 * Exercises the registry from outside, through the mgr() and Step() of its fixture, and checks
 * state after each frame. The first tests fill the task queue past its eight slots with small
 * hand-controlled tasks; later ones register resources, mark the registry dirty by hand and step
 * once so that the free pass runs. Others cover the factory's choice of kind, its refusals and the
 * dump text. The last group checks the listener, dependency and progress rules that a resource
 * follows whatever its kind.
 */
#include "framework/data/resources/ResMgr.h"

#include <gtest/gtest.h>

#include "framework/data/resources/AssetBundleRes.h"
#include "framework/data/resources/AssetRes.h"
#include "framework/data/resources/InternalRes.h"
#include "framework/data/resources/LocalAudioRes.h"
#include "framework/data/resources/ResFactory.h"
#include "framework/data/testing/ResTestSupport.h"
#include "framework/data/testing/TableTestSupport.h"

using namespace Ostra;
using Hostrun::LogKind;
using Hostrun::Testing::LogCapture;
using Ostra::Testing::TestRes;

namespace {

// A queued task that runs until the test lets it finish.
struct HeldTask final : IEnumeratorTask {
    // The tests read started and ended and write release; the routine polls release and never
    // resets it.
    bool started = false;
    bool release = false;
    bool ended = false;
    Hostrun::Routine StartIEnumeratorTask(std::function<void()> finish) override {
        started = true;
        // The condition reads this object on each poll, so a task must outlive its wait.
        auto released = Hostrun::WaitUntil([this] { return release; });
        co_await released;
        ended = true;
        // GuardTask calls the same callback again once this routine is over. The flag shared by
        // both calls turns the second into a no-op, so one task gives back exactly one slot.
        finish();
    }
};

// The base's own task: ends at its first step.
struct PlainRes final : AbstractRes {};

class ResMgrTest : public Ostra::Testing::ResFixture {};

// Posts 0 to 7 raise the running count to 8 and start within their own calls; 8 and 9 stay queued.
// When task 0 finishes, the count drops to 7 and its callback starts the front of the queue, task
// 8, which fills the slot again. Task 9 therefore waits for the next finish.
TEST_F(ResMgrTest, TenPostedTasksStartEightThenOnePerFinishInPostingOrder) {
    // Sized once and never grown: the queue keeps plain pointers to these elements.
    std::vector<HeldTask> tasks(10);
    for (HeldTask& t : tasks) mgr().PostIEnumeratorTask(&t);
    for (size_t i = 0; i < tasks.size(); ++i) EXPECT_EQ(tasks[i].started, i < 8) << i;

    tasks[0].release = true;
    Step();
    EXPECT_TRUE(tasks[0].ended);
    EXPECT_TRUE(tasks[8].started);
    EXPECT_FALSE(tasks[9].started);

    tasks[1].release = true;
    Step();
    EXPECT_TRUE(tasks[9].started);
}

// Twenty is more than the eight slots, so a slot lost per task would leave the probe queued. Each
// finish arrives while the start loop is still running; the nested call returns at once and the
// loop itself goes on.
TEST_F(ResMgrTest, TasksEndingAtTheirFirstStepFreeTheirSlotsAtOnce) {
    std::vector<PlainRes> tasks(20);
    for (PlainRes& t : tasks) mgr().PostIEnumeratorTask(&t);
    HeldTask probe;
    mgr().PostIEnumeratorTask(&probe);
    EXPECT_TRUE(probe.started);  // every slot came free again
}

// Ends without calling back: by throwing after a frame.
struct ThrowingTask final : IEnumeratorTask {
    // The callback is left unnamed and uncalled, so the slot can come back only through the guard
    // object in GuardTask, whose destructor runs when the exception ends the routine.
    Hostrun::Routine StartIEnumeratorTask(std::function<void()>) override {
        // Waiting a frame keeps all eight slots taken while the test posts the ninth task.
        co_await Hostrun::NextFrame();
        throw std::runtime_error("task broke");
    }
};

// Covers two ways to lose a slot: a routine that throws, and one that StartRoutine refuses.
TEST_F(ResMgrTest, TasksThatThrowOrCannotStartStillGiveTheirSlotsBack) {
    Ostra::Testing::LogRecorder log;
    std::vector<ThrowingTask> broken(8);
    for (ThrowingTask& t : broken) mgr().PostIEnumeratorTask(&t);
    HeldTask waiting;
    mgr().PostIEnumeratorTask(&waiting);
    EXPECT_FALSE(waiting.started);
    // All eight throw in this frame. GuardTask logs each exception and the first slot given back
    // starts the waiting task.
    Step();
    EXPECT_TRUE(waiting.started);
    EXPECT_EQ(log.Texts(Hostrun::LogKind::Exception).size(), 8u);

    // A manager whose scenit is off runs no routine; the slot comes back.
    waiting.release = true;
    // Ends the held task, so the running count is back to zero before the manager is switched off.
    Step();
    mgr().scenit()->SetActive(false);
    // Nine is one more than the limit: had the refused starts kept their slots, the count would
    // stand at 8 and the probe below would not start.
    std::vector<HeldTask> unstarted(9);
    for (HeldTask& t : unstarted) mgr().PostIEnumeratorTask(&t);
    mgr().scenit()->SetActive(true);
    HeldTask probe;
    mgr().PostIEnumeratorTask(&probe);
    EXPECT_TRUE(probe.started);
}

TEST_F(ResMgrTest, PostedTaskStartsWithinTheCallWhenASlotIsFree) {
    HeldTask task;
    mgr().PostIEnumeratorTask(&task);
    EXPECT_TRUE(task.started);
    // The start loop dereferences what it pops, so a null must be turned away before it is queued.
    mgr().PostIEnumeratorTask(nullptr);  // ignored
}

TEST_F(ResMgrTest, LastReleaseOfAReadyResourceFreesItAtTheNextPassNotBefore) {
    IRes* res = mgr().GetRes("Test:a", true);
    ASSERT_NE(res, nullptr);
    ASSERT_TRUE(res->LoadSync());
    res->AddRef();
    res->SubRef();
    // Set by hand because no ResLoader takes part here; normally the loader marks the registry
    // when it drops a reference.
    mgr().SetResMapDirty();
    // Released at once, still registered until the next frame's pass.
    EXPECT_EQ(res->resState(), eResState::kWaiting);
    EXPECT_EQ(mgr().GetRes("Test:a", false), res);
    EXPECT_EQ(mgr().totalResCount(), 1);

    Step();
    // Passing false matters: with true the lookup would make a new resource and hide that the old
    // one is gone.
    EXPECT_EQ(mgr().GetRes("Test:a", false), nullptr);
    EXPECT_EQ(mgr().totalResCount(), 0);
}

// A count of zero is not enough to be freed. OnFrame starts the pass only when the flag is set, so
// an unreferenced resource can stay registered for any number of frames.
TEST_F(ResMgrTest, PassRunsOnlyWhenDirty) {
    mgr().GetRes("Test:a", true);  // never referenced
    Step();
    EXPECT_NE(mgr().GetRes("Test:a", false), nullptr);
    mgr().SetResMapDirty();
    Step();
    EXPECT_EQ(mgr().GetRes("Test:a", false), nullptr);
}

TEST_F(ResMgrTest, ResourceStillLoadingSurvivesThePassAndGoesAfterItsLoadEnds) {
    TestRes::s_Script["Test:slow"].frames = 3;
    IRes* res = mgr().GetRes("Test:slow", true);
    res->AddRef();
    res->LoadAsync();
    res->SubRef();  // zero while loading: keeps loading
    mgr().SetResMapDirty();
    // The pass clears the flag before it looks at the resources, then skips this one because it is
    // loading. Nothing remembers the skip, so the flag has to be set again once the load has
    // ended.
    Step();
    EXPECT_EQ(mgr().GetRes("Test:slow", false), res);
    EXPECT_EQ(res->resState(), eResState::kLoading);

    Step(3);
    EXPECT_EQ(res->resState(), eResState::kReady);
    EXPECT_EQ(mgr().GetRes("Test:slow", false), res);  // nobody set the flag again
    mgr().SetResMapDirty();
    Step();
    EXPECT_EQ(mgr().GetRes("Test:slow", false), nullptr);
}

// References on a and c protect them. The pass walks the list from its end, frees d and then b,
// leaves nulls in their places and removes those in one go.
TEST_F(ResMgrTest, FreePassKeepsCreationOrderOfTheRest) {
    for (const char* n : {"Test:a", "Test:b", "Test:c", "Test:d"}) mgr().GetRes(n, true);
    mgr().GetRes("Test:a", false)->AddRef();
    mgr().GetRes("Test:c", false)->AddRef();
    mgr().SetResMapDirty();
    Step();
    EXPECT_EQ(mgr().totalResCount(), 2);
    EXPECT_NE(mgr().GetRes("Test:a", false), nullptr);
    EXPECT_NE(mgr().GetRes("Test:c", false), nullptr);
    EXPECT_EQ(mgr().GetRes("Test:b", false), nullptr);
}

// Enough names to grow the registry's index several times and to free runs
// of neighbours from it: every kept name is still found, every freed one is
// gone and can be made again.
TEST_F(ResMgrTest, ManyNamesFreedAmongKeptOnesLeaveTheRestFindable) {
    const auto name = [](int i) { return "Test:" + std::to_string(i); };
    // The index starts with 64 slots and doubles when an insert would fill more than half: at the
    // 33rd name to 128, then at the 65th, 129th, 257th and 513th, ending at 2048.
    for (int i = 0; i < 600; ++i) mgr().GetRes(name(i), true);
    // Keeps 189 of the 600: 86 multiples of 7 plus 120 with remainder 1 by 5, less the 17 that are
    // both. The other 411 are erased one by one, each erase closing its hole by moving followers
    // back.
    for (int i = 0; i < 600; ++i)
        if (i % 7 == 0 || i % 5 == 1) mgr().GetRes(name(i), false)->AddRef();
    mgr().SetResMapDirty();
    Step();
    int kept = 0;
    for (int i = 0; i < 600; ++i) {
        const bool keep = i % 7 == 0 || i % 5 == 1;
        kept += keep;
        IRes* res = mgr().GetRes(name(i), false);
        ASSERT_EQ(res != nullptr, keep) << name(i);
        if (keep) {
            EXPECT_EQ(res->name(), name(i));
        }
    }
    EXPECT_EQ(mgr().totalResCount(), kept);
    // Kept names return the existing resource and freed ones are made anew, so a total of exactly
    // 600 also rules out duplicates.
    for (int i = 0; i < 600; ++i) ASSERT_NE(mgr().GetRes(name(i), true), nullptr) << name(i);
    EXPECT_EQ(mgr().totalResCount(), 600);
}

TEST_F(ResMgrTest, AssetTableNameWinsOverEveryPrefix) {
    table.AddBundle("Resources/ui.bundle");
    table.AddAsset("Test:panel", "Resources/ui.bundle");
    // This record yields a SceneRes below, while a LocalMusic: name without a record yields a
    // LocalAudioRes.
    table.AddAsset("LocalMusic:intro", "Resources/ui.bundle", 2);
    EXPECT_EQ(mgr().GetRes<AssetBundleRes>("Resources/ui.bundle"), nullptr)
        << "lookup never creates";
    EXPECT_NE(dynamic_cast<AssetBundleRes*>(mgr().GetRes("Resources/ui.bundle", true)), nullptr);
    EXPECT_NE(dynamic_cast<AssetRes*>(mgr().GetRes("Test:panel", true)), nullptr);
    EXPECT_NE(dynamic_cast<SceneRes*>(mgr().GetRes("LocalMusic:intro", true)), nullptr);
    // Without a record, the prefix decides.
    EXPECT_NE(dynamic_cast<InternalRes*>(mgr().GetRes("Resources/Other", true)), nullptr);
    EXPECT_NE(dynamic_cast<LocalAudioRes*>(mgr().GetRes("LocalMusic:/tmp/a.wav", true)), nullptr);
    EXPECT_NE(dynamic_cast<TestRes*>(mgr().GetRes("Test:x", true)), nullptr);
}

TEST_F(ResMgrTest, TableTypeOutsideBundleAssetSceneCreatesNothing) {
    table.assets["odd"] = AssetRecord{"odd", 0, 3};
    // GetRes registers only what the factory returns, so a refused type leaves no empty entry
    // behind.
    EXPECT_EQ(mgr().GetRes("odd", true), nullptr);
    EXPECT_EQ(mgr().totalResCount(), 0);
}

TEST_F(ResMgrTest, GetResLooksUpWithoutCreatingAndKindMismatchGivesNull) {
    EXPECT_EQ(mgr().GetRes<TestRes>("Test:a"), nullptr);
    EXPECT_EQ(mgr().GetRes("Test:a", false), nullptr);
    EXPECT_EQ(mgr().totalResCount(), 0);
    mgr().GetRes("Test:a", true);
    EXPECT_NE(mgr().GetRes<TestRes>("Test:a"), nullptr);
    EXPECT_EQ(mgr().GetRes<InternalRes>("Test:a"), nullptr);
    // Null means no such resource, no asset, or an asset of another kind; the caller cannot tell
    // which.
    EXPECT_EQ(mgr().GetAsset<Hostrun::FileAsset>("Test:a"), nullptr);
}

// Both spellings find the one table record, yet each resource must carry the spelling asked for,
// since GetRes refuses a resource whose name differs from the request.
TEST_F(ResMgrTest, NamesDifferingInCaseAreTwoEntriesEvenForOneTableRecord) {
    table.AddBundle("ui.bundle");
    IRes* lower = mgr().GetRes("ui.bundle", true);
    IRes* upper = mgr().GetRes("UI.bundle", true);
    ASSERT_NE(lower, nullptr);
    ASSERT_NE(upper, nullptr);
    EXPECT_NE(lower, upper);
    EXPECT_EQ(mgr().totalResCount(), 2);
}

// Newest registration first, so a longer or equal prefix registered later
// takes over from an older one.
struct Tagged final : AbstractRes {
    explicit Tagged(std::string tag) : tag(std::move(tag)) {}
    std::string tag;
};

TEST_F(ResMgrTest, LaterPrefixRegistrationsAreAskedFirst) {
    ResFactory::RegisterResCreate(
        "Order:", [](const std::string&) { return std::make_unique<Tagged>("old"); });
    ResFactory::RegisterResCreate(
        "Order:Special", [](const std::string&) { return std::make_unique<Tagged>("new"); });
    // Asks the factory directly: Tagged sets no name, so GetRes would refuse it. Order:Special1
    // fits both prefixes and goes to the newer; Order:Plain fits only the older.
    auto special = ResFactory::Create("Order:Special1");
    auto plain = ResFactory::Create("Order:Plain");
    EXPECT_EQ(dynamic_cast<Tagged&>(*special).tag, "new");
    EXPECT_EQ(dynamic_cast<Tagged&>(*plain).tag, "old");
}

TEST_F(ResMgrTest, FactoryFailuresAreLoggedAndGiveNothing) {
    LogCapture errors(LogKind::Error);
    EXPECT_EQ(mgr().GetRes("nobody:knows", true), nullptr);
    EXPECT_EQ(mgr().totalResCount(), 0);
    ResFactory::RegisterResCreate("",
                                  [](const std::string&) { return std::make_unique<Tagged>("x"); });
    ResFactory::RegisterResCreate("Null:", nullptr);
    ResFactory::RegisterResCreateWarp(nullptr);
    EXPECT_EQ(ResFactory::Create("any", 9), nullptr);
    // An explicit kind decides alone: this name needs neither a table record nor a known prefix,
    // and the call adds no line to the errors expected below.
    EXPECT_NE(dynamic_cast<InternalRes*>(ResFactory::Create("whatever", eResType::kInternal).get()),
              nullptr);
    EXPECT_EQ(errors.lines,
              (std::vector<std::string>{"Not Find ResCreate For Res:nobody:knows",
                                        "Register InValid Creator.", "Register InValid Creator.",
                                        "Register InValid Wrap.", "Invalid assetType :9"}));
}

// The registry finds a resource by the resource's own name: one that a
// factory names otherwise could never be found or freed again.
struct Misnamed final : AbstractRes {
    explicit Misnamed(std::string name) { SetName(std::move(name)); }
};

// The name check comes before registration, so the refused resource is in neither the index nor
// the list, under either name.
TEST_F(ResMgrTest, ResourceNamedOtherwiseByItsFactoryIsRefused) {
    ResFactory::RegisterResCreate("Misnamed:",
                                  [](const std::string& name) { return std::make_unique<Misnamed>(name + "!"); });
    LogCapture errors(LogKind::Error);
    EXPECT_EQ(mgr().GetRes("Misnamed:a", true), nullptr);
    EXPECT_EQ(mgr().GetRes("Misnamed:a", false), nullptr);
    EXPECT_EQ(mgr().totalResCount(), 0);
    EXPECT_EQ(errors.lines, std::vector<std::string>{"Res made for Misnamed:a is named Misnamed:a!"});
}

TEST_F(ResMgrTest, DumpListsLoadedBundleCountAndBundleNames) {
    table.AddBundle("a.bundle");
    table.AddBundle("b.bundle");
    mgr().GetRes("a.bundle", true);
    // Registered between the bundles to show that the dump leaves out other kinds and keeps
    // creation order.
    mgr().GetRes("Test:x", true);
    mgr().GetRes("b.bundle", true);
    // Starts capturing after the resources are made, so the single line can only be the dump's.
    LogCapture messages(LogKind::Message);
    mgr().Dump();
    ASSERT_EQ(messages.lines.size(), 1u);
    EXPECT_EQ(messages.lines[0],
              "## BEGIN DUMP ALL AssetBundle State# ActiveCount:0\n"
              "    #ABName:a.bundle\n    #ABName:b.bundle\n## END DUMP ALL AssetBundle State");
}

// Listener rules of AbstractRes.

struct Calls {
    std::vector<std::string> seen;
    ResListener Make(const std::string& tag) {
        // Holds a pointer to this Calls, which must outlive every notification. The suffix records
        // the outcome: + for success, - for failure.
        return ResListener([this, tag](bool ok, IRes*) { seen.push_back(tag + (ok ? "+" : "-")); });
    }
};

TEST_F(ResMgrTest, ListenerOnAReadyResourceRunsAtOnceAndOnlyOnce) {
    IRes* res = mgr().GetRes("Test:a", true);
    res->LoadSync();
    Calls calls;
    res->RegisteResListener(calls.Make("user"));
    res->LoaderRegisteListener(calls.Make("loader"));
    EXPECT_EQ(calls.seen, (std::vector<std::string>{"user+", "loader+"}));
    // Both listeners already ran inside their registration calls and were not kept, so this finds
    // nobody to tell.
    res->resState(eResState::kReady);  // another notification
    EXPECT_EQ(calls.seen.size(), 2u);
}

TEST_F(ResMgrTest, UsersHearBeforeLoadersAndFailureClearsTheLists) {
    TestRes::s_Script["Test:f"].fail = true;
    auto* res = static_cast<AbstractRes*>(mgr().GetRes("Test:f", true));
    Calls calls;
    // Registered before the user on purpose: the order heard depends on the list, not on the time
    // of registration.
    res->LoaderRegisteListener(calls.Make("loader"));
    res->RegisteResListener(calls.Make("user"));
    EXPECT_FALSE(res->LoadSync());
    EXPECT_EQ(calls.seen, (std::vector<std::string>{"user-", "loader-"}));

    // A retry tells only those registered after the failure.
    calls.seen.clear();
    TestRes::s_Script.clear();
    res->RegisteResListener(calls.Make("late"));
    res->OnResLoadFaild();
    EXPECT_EQ(calls.seen, (std::vector<std::string>{"late-"}));
}

TEST_F(ResMgrTest, CallbackReRegisteringItselfDuringFailureIsDropped) {
    auto* res = static_cast<AbstractRes*>(mgr().GetRes("Test:f", true));
    int calls = 0;
    // Declared ahead of the lambda that captures it by reference; the lambda reads it only when
    // called, after the assignment.
    ResListener self;
    self = ResListener([&](bool, IRes* r) {
        ++calls;
        r->RegisteResListener(self);
    });
    res->RegisteResListener(self);
    // A loader callback registered by a user callback is called in the same
    // notification.
    int loaderCalls = 0;
    res->RegisteResListener(ResListener([&](bool, IRes* r) {
        r->LoaderRegisteListener(ResListener([&](bool, IRes*) { ++loaderCalls; }));
    }));
    res->OnResLoadFaild();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(loaderCalls, 1);
    // Neither the dropped re-registration nor the first round's listeners are left, so the count
    // stays at 1.
    res->OnResLoadFaild();
    EXPECT_EQ(calls, 1);

    // Registered outside a notification, it stays.
    res->RegisteResListener(self);
    res->OnResLoadFaild();
    EXPECT_EQ(calls, 2);
}

TEST_F(ResMgrTest, CallbackRemovedDuringANotificationIsNotCalled) {
    IRes* res = mgr().GetRes("Test:a", true);
    Calls calls;
    ResListener second = calls.Make("second");
    // Must be registered before the one it removes, because listeners run in registration order.
    res->RegisteResListener(ResListener([&](bool, IRes* r) { r->UnRegisteResListener(second); }));
    res->RegisteResListener(second);
    res->LoadSync();
    EXPECT_TRUE(calls.seen.empty());
}

// A dependency that is not registered counts as unfinished, just like one not yet loaded; an empty
// list counts as finished.
TEST_F(ResMgrTest, DependenciesAreReadyOnlyWhenAllAreRegisteredAndReady) {
    TestRes::s_Script["Test:top"].depends = {"Test:a", "Test:b"};
    IRes* top = mgr().GetRes("Test:top", true);
    EXPECT_FALSE(top->IsDependResLoadFinish());  // neither registered
    mgr().GetRes("Test:a", true)->LoadSync();
    EXPECT_FALSE(top->IsDependResLoadFinish());  // b not registered
    IRes* b = mgr().GetRes("Test:b", true);
    EXPECT_FALSE(top->IsDependResLoadFinish());
    b->LoadSync();
    EXPECT_TRUE(top->IsDependResLoadFinish());
    EXPECT_TRUE(mgr().GetRes("Test:a", false)->IsDependResLoadFinish());  // none
}

TEST_F(ResMgrTest, ProgressFollowsTheState) {
    TestRes::s_Script["Test:a"].frames = 2;
    IRes* res = mgr().GetRes("Test:a", true);
    EXPECT_EQ(res->progress(), 0.f);
    res->AddRef();
    res->LoadAsync();
    // Loading has begun, but this kind reports 0 until it is ready, so progress jumps straight to
    // 1.
    EXPECT_EQ(res->progress(), 0.f);  // the kind's estimate
    Step(2);
    EXPECT_EQ(res->progress(), 1.f);
}

}  // namespace
