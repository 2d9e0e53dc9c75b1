/*
 * Exercises the application manager, the per-frame hub and the guarded callback invoker. The first
 * two are driven through a fake-time World: a test makes the singleton with S(), then steps frames
 * or sends pause, focus and quit by hand. Start steps report into a trace reached through a global
 * pointer, while event listeners append to the fixture's list. The quit flag, the language hook
 * and the event system are shared by the whole process, so each fixture run resets them; otherwise
 * one test's result would depend on the one before it.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/core/app/AbstractApplicationMgr.h"
#include "framework/core/app/AppLoopMgr.h"
#include "framework/core/app/ERunner.h"
#include "framework/core/events/EventSystem.h"
#include "framework/core/testing/TestSupport.h"
#include "platform/scene/World.h"

using namespace Ostra;
using Hostrun::Boxed;
using Hostrun::LogKind;
using Hostrun::World;

namespace {

// Points at the running fixture's trace and is null between tests, when notes are dropped. A
// global is used because the captureless hooks and GameApp cannot reach the fixture.
std::vector<std::string>* g_trace = nullptr;
void Note(std::string s) {
    if (g_trace) g_trace->push_back(std::move(s));
}

// Replaces the three start steps with notes of their names, so the trace shows which ran and in
// which order.
struct GameApp : AbstractApplicationMgr<GameApp> {
    static constexpr TMonoSingletonAttribute kSingletonAttribute{SingletonPath::ApplicationMgr};
    void InitThirdLibConfig() override { Note("InitThirdLibConfig"); }
    void InitAppEnvironment() override { Note("InitAppEnvironment"); }
    void StartGame() override { Note("StartGame"); }
};

// What one listener saw of one send.
struct Seen {
    int32_t key;
    const Boxed* array;
    // Argument values copied out during the call, so the assertions never read the span after the
    // send.
    std::vector<bool> args;
};

class ApplicationMgrTest : public ::testing::Test {
protected:
    // A fresh event system per test matters because recorders capture `this`: a registration that
    // outlived its test would write into a destroyed fixture.
    void SetUp() override {
        g_trace = &trace;
        EventSystem::ResetInstance();
    }
    // The quit flag must be cleared here. While it is set CreateMonoSingleton returns null, so
    // GameApp::S() would fail in every later test.
    void TearDown() override {
        g_trace = nullptr;
        ApplicationStart::initLanguage = nullptr;
        MonoSingleton::isApplicationQuit(false);
    }
    // Converts each argument with As<bool>, so it suits only events whose arguments are booleans.
    OnEvent Recorder() {
        return OnEvent([this](int32_t key, std::span<const Boxed> args) {
            Seen s{key, args.data(), {}};
            for (auto& a : args) s.args.push_back(a.As<bool>());
            seen.push_back(s);
        });
    }
    void Listen(EngineEventID id) { EventSystem::S().Register(id, Recorder()); }

    std::vector<std::string> trace;
    std::vector<Seen> seen;
    Testing::TempDataDir data;  // quit saves the stored settings
    // Declared last and so destroyed first, while the data directory and both lists still exist.
    World world;
};

TEST_F(ApplicationMgrTest, FirstFrameRunsTheLanguageManagerThenTheThreeStartSteps) {
    ApplicationStart::initLanguage = [] { Note("I18Mgr::Init"); };
    GameApp* app = GameApp::S();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->scenit()->Path(), "[App]/ApplicationMgr");
    // Making the manager runs none of the steps; they wait for the first frame.
    EXPECT_TRUE(trace.empty());
    world.Step(0.016);
    EXPECT_EQ(trace, (std::vector<std::string>{"I18Mgr::Init", "InitThirdLibConfig", "InitAppEnvironment",
                                               "StartGame"}));
    // A second frame adds nothing, so the trace stays at four entries.
    world.Step(0.016);
    EXPECT_EQ(trace.size(), 4u);
}

TEST_F(ApplicationMgrTest, WithoutTheLanguageHookTheStepsRunAfterAWarning) {
    // The sink exists before the manager, so a warning from either its creation or its first frame
    // would be counted.
    Testing::LogSink sink;
    GameApp::S();
    world.Step(0.016);
    EXPECT_EQ(trace, (std::vector<std::string>{"InitThirdLibConfig", "InitAppEnvironment", "StartGame"}));
    ASSERT_EQ(sink.Count(LogKind::Warning), 1u);
    EXPECT_NE(sink.texts()[0].find("DataLibrary::Start"), std::string::npos) << sink.texts()[0];
}

TEST_F(ApplicationMgrTest, UpdateCallbackRunsOncePerFrameWhenSet) {
    GameApp* app = GameApp::S();
    // This frame passes before the callback is set, which leaves exactly two counted frames.
    world.Step(0.016);
    int calls = 0;
    app->onApplicationUpdate = [&] { ++calls; };
    world.Step(0.016);
    world.Step(0.016);
    EXPECT_EQ(calls, 2);
}

// Listens to all four ids, so a count of two also proves that a pause sends no focus event and the
// reverse. The list order is not the send order; `seen` keeps the latter.
TEST_F(ApplicationMgrTest, PauseAndFocusBecomeTwoEventsEachWithTheirOwnArray) {
    GameApp::S();
    for (auto id : {EngineEventID::OnApplicationFocusChange, EngineEventID::OnApplicationPauseChange,
                    EngineEventID::OnAfterApplicationPauseChange, EngineEventID::OnAfterApplicationFocusChange})
        Listen(id);

    world.SendPause(true);
    ASSERT_EQ(seen.size(), 2u);
    // Literal keys pin the numbering itself: a renumbered enum would still match the registrations
    // by name but fail here.
    EXPECT_EQ(seen[0].key, 1000004);
    EXPECT_EQ(seen[1].key, 1000005);
    EXPECT_EQ(seen[0].args, std::vector<bool>{true});
    EXPECT_EQ(seen[1].args, std::vector<bool>{true});

    seen.clear();
    world.SendFocus(false);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].key, 1000003);
    EXPECT_EQ(seen[1].key, 1000006);
    EXPECT_EQ(seen[0].args, std::vector<bool>{false});
    EXPECT_EQ(seen[1].args, std::vector<bool>{false});
}

TEST_F(ApplicationMgrTest, QuitSetsTheFlagBeforeSendingAndThenNoSingletonIsMade) {
    GameApp::S();
    // Both start values are wrong on purpose, so a listener that never ran cannot pass the checks
    // below.
    bool flagDuringSend = false;
    size_t argCount = 99;
    EventSystem::S().Register(EngineEventID::OnApplicationQuit, [&](int32_t, std::span<const Boxed> args) {
        flagDuringSend = MonoSingleton::isApplicationQuit();
        argCount = args.size();
    });
    world.SendQuit();
    EXPECT_TRUE(flagDuringSend);
    EXPECT_EQ(argCount, 0u);
    // S() hands out an existing instance even while quitting, so null also shows that no hub had
    // been made earlier in this world.
    EXPECT_EQ(AppLoopMgr::S(), nullptr);
}

// The per-frame hub -------------------------------------------------------------

class AppLoopMgrTest : public ::testing::Test {
protected:
    // A new world per test leaves the old instance handle empty, so S() makes a hub with no
    // listeners from the previous test.
    World world;
    Testing::LogSink sink;
};

TEST_F(AppLoopMgrTest, ThrowingListenerEndsThatFramesCallsAndIsLoggedOncePerFrame) {
    AppLoopMgr* loop = AppLoopMgr::S();
    int first = 0, third = 0;
    loop->onUpdate.Add([&] { ++first; });
    loop->onUpdate.Add([] { throw std::runtime_error("listener broke"); });
    loop->onUpdate.Add([&] { ++third; });
    world.Step(0.016);  // first runs
    // Drops the exception logged by the warm-up frame. The three frames that follow then give
    // three entries, while `first` reaches 1 + 3 = 4.
    sink.Clear();
    for (int i = 0; i < 3; ++i) world.Step(0.016);
    EXPECT_EQ(first, 4);
    EXPECT_EQ(third, 0);
    EXPECT_EQ(sink.Count(LogKind::Exception), 3u);
    EXPECT_NE(sink.entries()[0].text.find("listener broke"), std::string::npos);
}

TEST_F(AppLoopMgrTest, ChangesMadeByAListenerCountFromTheNextFrame) {
    AppLoopMgr* loop = AppLoopMgr::S();
    std::vector<std::string> calls;
    Ostra::Run<> late = [&] { calls.push_back("late"); };
    // Declared before it is assigned because the lambda refers to the variable in order to remove
    // itself.
    Ostra::Run<> once;
    once = [&] {
        calls.push_back("once");
        loop->onUpdate.Remove(once);
        loop->onUpdate.Add(late);
    };
    Ostra::Run<> after = [&] { calls.push_back("after"); };
    loop->onUpdate.Add(once);
    loop->onUpdate.Add(after);

    // The running frame keeps its list {once, after}, although `once` has already replaced it with
    // {after, late}; the next frame uses the new one.
    world.Step(0.016);
    EXPECT_EQ(calls, (std::vector<std::string>{"once", "after"}));
    calls.clear();
    world.Step(0.016);
    EXPECT_EQ(calls, (std::vector<std::string>{"after", "late"}));

    // Removing what is not there changes nothing.
    loop->onUpdate.Remove(once);
    EXPECT_EQ(loop->onUpdate.snapshot()->size(), 2u);
}

// The guarded invoker -------------------------------------------------------------

TEST(ERunnerTest, EveryArityAnswersWhetherTheCallbackReturnedAndLogsOnlyInThePlainForm) {
    Testing::LogSink sink;
    auto boom = [] { throw std::runtime_error("boom"); };
    // Each arity adds its own decimal digit, 1 + 10 + 100 + 1000 = 1111, so a skipped or repeated
    // call shows in the sum.
    int sum = 0;

    EXPECT_TRUE(ERunner::Run(Ostra::Run<>([&] { sum += 1; })));
    EXPECT_TRUE(ERunner::Run(Ostra::Run<int>([&](int a) { sum += a; }), 10));
    EXPECT_TRUE(ERunner::Run(Ostra::Run<int, int>([&](int a, int b) { sum += a * b; }), 10, 10));
    EXPECT_TRUE(ERunner::Run(std::function<void(int, int, int)>([&](int a, int b, int c) { sum += a + b + c; }),
                             1000, 0, 0));
    EXPECT_EQ(sum, 1111);
    EXPECT_EQ(sink.entries().size(), 0u);

    EXPECT_FALSE(ERunner::Run(Ostra::Run<>(boom)));
    EXPECT_FALSE(ERunner::Run(Ostra::Run<int>([&](int) { boom(); }), 1));
    EXPECT_FALSE(ERunner::Run(Ostra::Run<int, int>([&](int, int) { boom(); }), 1, 2));
    EXPECT_FALSE(ERunner::Run(std::function<void(int, int, int)>([&](int, int, int) { boom(); }), 1, 2, 3));
    EXPECT_FALSE(ERunner::Run(Ostra::Run<>()));  // empty callback
    // Four throwing callbacks and the empty one.
    EXPECT_EQ(sink.Count(LogKind::Exception), 5u);

    sink.Clear();
    std::exception_ptr e;
    EXPECT_FALSE(ERunner::Run(e, Ostra::Run<>(boom)));
    ASSERT_TRUE(e);
    EXPECT_THROW(std::rethrow_exception(e), std::runtime_error);
    // `e` still holds the previous exception here, so the null check after this call proves that
    // success clears it.
    EXPECT_TRUE(ERunner::Run(e, Ostra::Run<int>([](int) {}), 1));
    EXPECT_FALSE(e);
    EXPECT_FALSE(ERunner::Run(e, Ostra::Run<int, int>([&](int, int) { boom(); }), 1, 2));
    EXPECT_TRUE(e);
    EXPECT_FALSE(ERunner::Run(e, std::function<void(int, int, int)>([&](int, int, int) { boom(); }), 1, 2, 3));
    EXPECT_TRUE(e);
    EXPECT_EQ(sink.entries().size(), 0u);
}

}  // namespace
