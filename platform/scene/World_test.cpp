/*
 * Drives a world frame by frame and checks what its scenits, behaviours and routines did. Tests
 * built on the fixture get a fresh world; they build a small tree, call Step and compare the
 * outcome. Hook order is read from a shared trace: Traced behaviours append "tag.hook" to the
 * vector behind g_trace, and Take empties it, so a comparison covers only what happened since the
 * previous Take. Routine tests pass counters and flags by reference into coroutines, so those
 * locals must outlive the last resume.
 */
#include "platform/scene/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/EngineLog.h"

using namespace Hostrun;

namespace {

// Set only while a fixture test runs; at other times it is null and Note records nothing.
std::vector<std::string>* g_trace = nullptr;

// Turns each overridden hook into one trace entry, for example "A.frame" for OnFrame on tag "A",
// so that order across behaviours can be compared as one list.
struct Traced : Behaviour {
    std::string tag;
    explicit Traced(std::string t) : tag(std::move(t)) {}
    // The null check matters at the end of a test: TearDown clears the pointer before the
    // fixture's members are destroyed, so hooks called while the world goes away add nothing.
    void Note(const char* what) {
        if (g_trace) g_trace->push_back(tag + "." + what);
    }
    void OnCreated() override { Note("created"); }
    void OnEnabled() override { Note("enabled"); }
    void OnFirstRun() override { Note("first"); }
    void OnFrame() override { Note("frame"); }
    void OnAfterFrame() override { Note("after"); }
    void OnDisabled() override { Note("disabled"); }
    void OnDestroyed() override { Note("destroyed"); }
};

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override { g_trace = &trace; }
    void TearDown() override { g_trace = nullptr; }
    // Moves the entries out and leaves the same vector empty, so g_trace stays valid.
    std::vector<std::string> Take() { return std::exchange(trace, {}); }

    std::vector<std::string> trace;
    // Declared after the trace, so it is destroyed first and the vector outlives every scenit in
    // the world.
    World world;
};

using Trace = std::vector<std::string>;

TEST_F(WorldTest, ThreeFramesRunHooksInDocumentedOrder) {
    Scenit* s = Scenit::Create("a");
    s->AddBehaviour<Traced>("A");
    s->AddBehaviour<Traced>("B");
    EXPECT_EQ(Take(), (Trace{"A.created", "A.enabled", "B.created", "B.enabled"}));

    world.Step(0.016);
    // The passes run one after another over all behaviours: B has its first run before A gets its
    // per-frame call.
    EXPECT_EQ(Take(), (Trace{"A.first", "B.first", "A.frame", "B.frame", "A.after", "B.after"}));

    // A behaviour added in the middle of frame 2 gets its first run before its
    // first per-frame call, on the following frame.
    struct Adder : Behaviour {
        // The flag limits this to one addition; without it a new "C" would appear on every frame.
        void OnFrame() override {
            if (!done) scenit()->AddBehaviour<Traced>("C");
            done = true;
        }
        bool done = false;
    };
    s->AddBehaviour<Adder>();
    Take();
    world.Step(0.016);
    // C is created and enabled inside the AddBehaviour call, hence between B.frame and A.after.
    // C.after is absent, since no after call precedes the first run.
    EXPECT_EQ(Take(), (Trace{"A.frame", "B.frame", "C.created", "C.enabled", "A.after", "B.after"}));
    world.Step(0.016);
    EXPECT_EQ(Take(), (Trace{"C.first", "A.frame", "B.frame", "C.frame", "A.after", "B.after", "C.after"}));
}

TEST_F(WorldTest, InactiveScenitWakesItsBehavioursWhenActivated) {
    Scenit* parent = Scenit::Create("p");
    parent->SetActive(false);
    Scenit* child = Scenit::Create("c", parent);
    EXPECT_FALSE(child->activeInHierarchy());
    // activeSelf is the scenit's own flag and ignores the parent; activeInHierarchy needs the
    // ancestors active too.
    EXPECT_TRUE(child->activeSelf());
    child->AddBehaviour<Traced>("C");
    world.Step(0.1);
    EXPECT_TRUE(Take().empty());

    parent->SetActive(true);
    // Creation was put off until now because C was added under an inactive parent. Both hooks run
    // inside SetActive, without a Step, while the first run would wait for the next frame.
    EXPECT_EQ(Take(), (Trace{"C.created", "C.enabled"}));
    parent->SetActive(false);
    EXPECT_EQ(Take(), (Trace{"C.disabled"}));
}

TEST_F(WorldTest, DestroyedScenitAndEverythingUnderItReadAbsentAfterTheFrame) {
    Scenit* root = Scenit::Create("root");
    Scenit* child = Scenit::Create("child", root);
    Handle<Scenit> hRoot(root), hChild(child);
    Handle<Traced> hB(child->AddBehaviour<Traced>("B"));
    Take();

    Scenit::Destroy(root);
    EXPECT_TRUE(hRoot && hChild && hB);  // still there until the end of the frame
    world.Step(0.1);
    EXPECT_FALSE(hRoot);
    EXPECT_FALSE(hChild);
    EXPECT_FALSE(hB);
    EXPECT_EQ(hB.get(), nullptr);
    // B was marked before its first frame, so this Step gives it no first, frame or after call,
    // only the two closing hooks.
    EXPECT_EQ(Take(), (Trace{"B.disabled", "B.destroyed"}));
    EXPECT_EQ(world.Find("root"), nullptr);
}

TEST_F(WorldTest, DestroyingOneBehaviourKeepsItsScenit) {
    Scenit* s = Scenit::Create("s");
    Handle<Traced> a(s->AddBehaviour<Traced>("A"));
    s->AddBehaviour<Traced>("B");
    world.Step(0.1);
    Take();
    Scenit::Destroy(a.get());
    world.Step(0.1);
    EXPECT_FALSE(a);
    EXPECT_EQ(s->GetBehaviours<Traced>().size(), 1u);
    Trace t = Take();
    // Searches for the one entry instead of comparing the whole trace, because B's per-frame
    // entries are in it as well.
    EXPECT_NE(std::find(t.begin(), t.end(), "A.destroyed"), t.end());
}

TEST_F(WorldTest, SceneLoadKeepsOnlyScenitsKeptAcrossLoads) {
    // No builder is registered under this name, so this loads an empty scene and only sets the
    // stage for the second load.
    world.LoadScene("first");
    Handle<Scenit> kept(Scenit::Create("kept"));
    // Set on the root alone; the child created below survives because it hangs under this root.
    kept->KeepAcrossLoads();
    Handle<Scenit> keptChild(Scenit::Create("child", kept.get()));
    Handle<Scenit> dropped(Scenit::Create("dropped"));
    bool built = false;
    world.RegisterScene("second", [&] {
        built = true;
        Scenit::Create("fresh");
    });
    // Outside a frame the load happens within the call, so the results can be checked without a
    // Step.
    world.LoadScene("second");
    EXPECT_TRUE(built);
    EXPECT_TRUE(kept);
    EXPECT_TRUE(keptChild);
    EXPECT_FALSE(dropped);
    ASSERT_NE(world.Find("fresh"), nullptr);
    // Scenits made while the builder runs belong to the scene being loaded.
    EXPECT_EQ(world.Find("fresh")->sceneName(), "second");
    EXPECT_EQ(world.activeScene(), "second");
}

TEST_F(WorldTest, FindByNameAndPathSeesOnlyActiveScenits) {
    Scenit* tools = Scenit::Create("[Tools]");
    Scenit* timer = Scenit::Create("Timer", tools);
    // A path starts at a root, a bare name matches at any depth, and FindPath starts below the
    // scenit it is called on.
    EXPECT_EQ(world.Find("[Tools]/Timer"), timer);
    EXPECT_EQ(world.Find("Timer"), timer);
    EXPECT_EQ(tools->FindPath("Timer"), timer);
    EXPECT_EQ(timer->Path(), "[Tools]/Timer");
    timer->SetActive(false);
    EXPECT_EQ(world.Find("Timer"), nullptr);
    EXPECT_EQ(tools->FindPath("Timer"), timer);  // relative lookups see inactive children
}

struct Base : Behaviour {};
struct Derived : Base {
    int value = 0;
};

TEST_F(WorldTest, BehaviourLookupsByExactAndBaseType) {
    Scenit* root = Scenit::Create("r");
    Scenit* child = Scenit::Create("c", root);
    child->SetActive(false);
    child->AddBehaviour<Derived>()->value = 7;
    // By default the search passes over inactive children; the true argument in the next check
    // includes them.
    EXPECT_EQ(root->GetBehaviourInChildren<Base>(), nullptr);
    ASSERT_NE(root->GetBehaviourInChildren<Base>(true), nullptr);
    // The exact lookup does not accept a derived type, unlike GetBehaviour and the world's
    // lookups, which go by dynamic_cast.
    EXPECT_EQ(child->GetBehaviourExact<Base>(), nullptr);
    EXPECT_NE(child->GetBehaviourExact<Derived>(), nullptr);
    EXPECT_EQ(root->GetBehavioursInChildren<Derived>(true).size(), 1u);
    EXPECT_EQ(world.FindBehaviour<Derived>(), nullptr);
    child->SetActive(true);
    EXPECT_EQ(world.FindBehaviour<Base>()->scenit(), child);
    // The name comes without its namespace, although Derived is declared in an unnamed one.
    EXPECT_EQ(child->GetBehaviour<Derived>()->TypeName(), "Derived");
}

// Holds a reference that cloning has to redirect. The map leads from an original object to its
// copy; a target outside the cloned tree is not in the map and stays as it is.
struct Pointer : Behaviour {
    Handle<Scenit> target;
    void RemapReferences(const CloneMap& map) override {
        if (auto it = map.find(target.get()); it != map.end()) target = static_cast<Scenit*>(it->second);
    }
};

TEST_F(WorldTest, InstantiateCopiesTheTreeAndRemapsInnerReferences) {
    Scenit* original = Scenit::Create("template");
    Scenit* inner = Scenit::Create("inner", original);
    inner->SetActive(false);
    inner->SetLocalPosition({1, 2, 3});
    original->AddBehaviour<Pointer>()->target = inner;
    Scenit* parent = Scenit::Create("parent");

    Scenit* copy = Scenit::Instantiate(*original, parent);
    ASSERT_EQ(copy->childCount(), 1u);
    Scenit* copiedInner = copy->child(0);
    EXPECT_EQ(copy->parent(), parent);
    EXPECT_EQ(copiedInner->name(), "inner");
    EXPECT_FALSE(copiedInner->activeSelf());
    EXPECT_EQ(copiedInner->localPosition(), (Vec3{1, 2, 3}));
    // Without the remapping the copy would still point at the template's own inner scenit.
    EXPECT_EQ(copy->GetBehaviour<Pointer>()->target.get(), copiedInner);
    EXPECT_NE(copy->instanceId(), original->instanceId());
}

TEST_F(WorldTest, ReparentKeepsWorldOrLocalPlacement) {
    Scenit* a = Scenit::Create("a");
    a->SetLocalPosition({10, 0, 0});
    a->SetLocalScale({2, 2, 2});
    a->SetLocalEulerAngles({0, 0, 90});
    Scenit* b = Scenit::Create("b");
    b->SetLocalPosition({10, 4, 0});

    b->SetParent(a, true);
    EXPECT_TRUE(ApproxEqual(b->position(), {10, 4, 0}));
    // The offset from a is (0, 4, 0). Undoing a's 90 degree turn about z gives (4, 0, 0), and
    // dividing by its scale of 2 gives (2, 0, 0).
    EXPECT_TRUE(ApproxEqual(b->localPosition(), {2, 0, 0}));
    // With false the local values are kept, so the old local (2, 0, 0) becomes the position in the
    // world.
    b->SetParent(nullptr, false);
    EXPECT_TRUE(ApproxEqual(b->position(), {2, 0, 0}));

    Scenit* facing = Scenit::Create("f", a);
    facing->SetLocalScale({-1, 1, 1});
    // Scales multiply along the chain and keep their sign: 2 times -1 is -2.
    EXPECT_TRUE(ApproxEqual(facing->lossyScale(), {-2, 2, 2}));
}

TEST(EulerTest, RoundTripsOutsideTheGimbalPole) {
    for (Vec3 e : {Vec3{10, 20, 30}, Vec3{0, 0, 90}, Vec3{45, 300, 0}, Vec3{350, 1, 200}}) {
        Vec3 back = Quat::Euler(e).ToEuler();
        // Compares what the two rotations do to a vector, not the angles, because different angle
        // triples can describe the same rotation.
        EXPECT_TRUE(ApproxEqual(Quat::Euler(back).Rotate({1, 2, 3}), Quat::Euler(e).Rotate({1, 2, 3}), 1e-3f))
            << e.x << "," << e.y << "," << e.z;
    }
}

// Time and routines -------------------------------------------------------------

struct Host : Behaviour {};

// Takes the function that makes the wait, not a finished wait, so one routine body serves for
// different waits. The counter rises only after the wait has ended.
Routine Mark(int& counter, detail::WaitAwaiter (*wait)()) {
    co_await wait();
    ++counter;
}

Routine AfterGame(double s, bool& flag) {
    co_await WaitSeconds(s);
    flag = true;
}

Routine AfterReal(double s, bool& flag) {
    co_await WaitRealSeconds(s);
    flag = true;
}

TEST_F(WorldTest, TimeScaleZeroStopsGameTimeAndGameWaitsOnly) {
    Host* host = Scenit::Create("h")->AddBehaviour<Host>();
    bool game = false, real = false;
    host->StartRoutine(AfterGame(0.5, game));
    host->StartRoutine(AfterReal(0.5, real));
    world.SetTimeScale(0);
    // Six steps of 0.1 bring real time to 0.6, past the 0.5 wait, while game time gains 0.1 times
    // 0 each frame.
    for (int i = 0; i < 6; ++i) world.Step(0.1);
    EXPECT_EQ(world.time(), 0.0);
    EXPECT_EQ(world.deltaTime(), 0.f);
    EXPECT_NEAR(world.realTime(), 0.6, 1e-9);
    EXPECT_EQ(world.frameCount(), 6u);
    EXPECT_FALSE(game);
    EXPECT_TRUE(real);
    world.SetTimeScale(1);
    // Game time now reaches about 0.6 as well, so the game wait, held up but not lost, can end.
    for (int i = 0; i < 6; ++i) world.Step(0.1);
    EXPECT_TRUE(game);
}

TEST_F(WorldTest, RoutinesStopWithTheirOwnerWithoutResuming) {
    Scenit* s = Scenit::Create("h");
    Host* host = s->AddBehaviour<Host>();
    int frames = 0;
    // Runs at once up to NextFrame and suspends there, so one routine is live while the counter is
    // still 0.
    host->StartRoutine(Mark(frames, &NextFrame));
    EXPECT_EQ(world.routineCount(), 1u);
    Scenit::Destroy(s);
    world.Step(0.1);  // resumes once (the routine pass runs before destruction)
    int afterFirst = frames;
    world.Step(0.1);
    EXPECT_EQ(frames, afterFirst);
    EXPECT_EQ(world.routineCount(), 0u);

    Scenit* t = Scenit::Create("t");
    Host* other = t->AddBehaviour<Host>();
    bool woke = false;
    // The wait of 0.05 is shorter than the next step of 0.1, so the routine would wake in that
    // frame if deactivation had not ended it.
    other->StartRoutine(AfterGame(0.05, woke));
    t->SetActive(false);  // deactivation ends routines too
    world.Step(0.1);
    EXPECT_FALSE(woke);
    EXPECT_EQ(world.routineCount(), 0u);
}

Routine Inner(std::vector<int>& log) {
    log.push_back(1);
    co_await NextFrame();
    log.push_back(2);
}

// Awaiting Inner suspends this routine until Inner has finished. The condition reads cond through
// the caller's reference, so a change made between frames is seen at the next check.
Routine Outer(std::vector<int>& log, bool& cond) {
    co_await Inner(log);
    log.push_back(3);
    auto ready = WaitUntil([&] { return cond; });
    co_await ready;
    log.push_back(4);
    co_await EndOfFrame();
    log.push_back(5);
}

TEST_F(WorldTest, NestedRoutinesConditionsAndEndOfFrame) {
    Host* host = Scenit::Create("h")->AddBehaviour<Host>();
    std::vector<int> log;
    bool cond = false;
    RoutineId id = host->StartRoutine(Outer(log, cond));
    EXPECT_EQ(log, (std::vector<int>{1}));  // runs at once up to its first wait
    world.Step(0.1);
    // Inner's end resumes Outer in the same pass, so 2 and 3 arrive in one frame; Outer then stops
    // at the false condition.
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
    world.Step(0.1);
    EXPECT_EQ(log.size(), 3u);
    cond = true;
    world.Step(0.1);  // condition, then the end of the same frame
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(world.routineCount(), 0u);
    host->StopRoutine(id);  // harmless after the end
}

TEST_F(WorldTest, StopByHandleAndThrowingRoutineIsLogged) {
    Host* host = Scenit::Create("h")->AddBehaviour<Host>();
    int frames = 0;
    RoutineId id = host->StartRoutine(Mark(frames, &NextFrame));
    // Stopped at its first wait, the routine is never resumed and the counter stays 0.
    host->StopRoutine(id);
    world.Step(0.1);
    EXPECT_EQ(frames, 0);

    std::vector<LogEntry> seen;
    EngineLog::SetEcho(false);
    // The listener writes to a local vector, so it has to be removed before that goes out of
    // scope.
    int listener = EngineLog::AddListener([&](const LogEntry& e) { seen.push_back(e); });
    auto thrower = []() -> Routine {
        co_await NextFrame();
        throw std::runtime_error("boom");
    };
    host->StartRoutine(thrower());
    // The throw comes after the first wait, so it happens inside Step. It must end up as a log
    // entry and not leave Step, which would fail the test here.
    world.Step(0.1);
    EngineLog::RemoveListener(listener);
    EngineLog::SetEcho(true);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].kind, LogKind::Exception);
    EXPECT_NE(seen[0].text.find("boom"), std::string::npos);
}

TEST_F(WorldTest, PauseFocusAndQuitReachEveryActiveBehaviour) {
    struct App : Behaviour {
        std::vector<std::string> got;
        void OnAppPause(bool p) override { got.push_back(p ? "pause" : "resume"); }
        void OnAppFocus(bool f) override { got.push_back(f ? "focus" : "blur"); }
        void OnAppQuit() override { got.push_back("quit"); }
    };
    App* a = Scenit::Create("a")->AddBehaviour<App>();
    App* hidden = Scenit::Create("b")->AddBehaviour<App>();
    hidden->scenit()->SetActive(false);
    world.SendPause(true);
    world.SendFocus(false);
    world.SendQuit();
    // The second call must add nothing: the expected list holds a single "quit".
    world.SendQuit();
    EXPECT_EQ(a->got, (std::vector<std::string>{"pause", "blur", "quit"}));
    EXPECT_TRUE(hidden->got.empty());
}

TEST_F(WorldTest, ScriptedKeyShowsDownForOneFrame) {
    world.input().Press(KeyCode::Escape);
    world.Step(0.1);
    EXPECT_TRUE(world.input().GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(world.input().GetKey(KeyCode::Escape));
    // The key is still held, but the press belongs to the previous frame, so GetKeyDown is false
    // again.
    world.Step(0.1);
    EXPECT_FALSE(world.input().GetKeyDown(KeyCode::Escape));
    world.input().Release(KeyCode::Escape);
    world.Step(0.1);
    EXPECT_TRUE(world.input().GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(world.input().GetKey(KeyCode::Escape));
}

}  // namespace

namespace {
// A dying behaviour that takes another tree with it, at once, from its hook.
struct TakesOther : Behaviour {
    Handle<Scenit> other;
    // Runs while the world is in the middle of destroying another tree, which makes the
    // destruction nested.
    void OnDestroyed() override { Scenit::DestroyImmediate(other.get()); }
};

TEST_F(WorldTest, HooksMayDestroyOtherTreesWhileOneDies) {
    Scenit* a = Scenit::Create("a");
    Scenit* b = Scenit::Create("b");
    Handle<Scenit> hb(b), hChild(Scenit::Create("child", b));
    b->AddBehaviour<Traced>("B");
    a->AddBehaviour<TakesOther>()->other = b;
    std::vector<Handle<Scenit>> siblings;
    for (int i = 0; i < 50; ++i) siblings.emplace_back(Scenit::Create("s", a));
    Take();

    Scenit::Destroy(a);
    // These children are already doomed through their parent, so each is asked for twice and must
    // still die only once.
    for (auto& s : siblings) Scenit::Destroy(s.get());  // already going with their parent
    world.Step(0.1);
    EXPECT_FALSE(hb);
    EXPECT_FALSE(hChild);
    for (auto& s : siblings) EXPECT_FALSE(s);
    EXPECT_TRUE(world.roots().empty());
    // B's own tree was never marked, so B lives through a full frame and dies only when a's
    // destruction reaches the TakesOther hook.
    EXPECT_EQ(Take(), (Trace{"B.first", "B.frame", "B.after", "B.disabled", "B.destroyed"}));
}
}  // namespace
