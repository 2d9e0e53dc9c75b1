/*
 * Steps a world frame by frame and checks which back-key presses reach the default action. Frame
 * advances the clock before the tracker looks, so the time between presses is the sum of the frame
 * lengths. A listener on the global bus records each event and, when consume is set, marks the
 * press as handled. The last test drives the keyboard monitor with the same world but its own step
 * function.
 */
#include "framework/core/input/KeyCodeTracker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/events/EventSystem.h"
#include "framework/core/input/KeyboardInputter.h"
#include "platform/scene/World.h"

using namespace Ostra;
using Hostrun::KeyCode;
using Hostrun::World;

namespace {

// The tracker as its owner drives it, with one bus listener that consumes the
// press when told to.
class BackKeyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        tracker.SetDefaultProcessListener([this] { ++defaults; });
        EventSystem::S().Register(EngineEventID::BackKeyDown, listener);
    }
    // The listener captures the fixture and the bus is global, so it has to be removed before the
    // fixture is destroyed.
    void TearDown() override { EventSystem::S().UnRegister(EngineEventID::BackKeyDown, listener); }

    // One frame of `dt` seconds, with the key pressed in it when asked.
    void Frame(bool press, double dt = 0.1) {
        if (press) world.input().Press(KeyCode::Escape);
        world.Step(dt);
        // The key is let go before the tracker looks, yet the tests expect the press to count for
        // the frame just stepped. Letting go also allows the next frame to press anew.
        if (press) world.input().Release(KeyCode::Escape);
        tracker.LateUpdate();
    }

    World world;
    KeyCodeTracker tracker;
    int defaults = 0;
    bool consume = false;
    // Addresses of the event arguments, kept to prove that the tracker reuses its own member; they
    // stay valid as long as the tracker does.
    std::vector<const KeyCodeEventInfo*> seen;
    OnEvent listener{[this](int32_t, std::span<const Hostrun::Boxed> args) {
        ASSERT_EQ(args.size(), 1u);
        auto* info = args[0].AsObject<KeyCodeEventInfo>();
        ASSERT_NE(info, nullptr);
        EXPECT_FALSE(info->IsProcess());  // cleared before every send
        seen.push_back(info);
        if (consume) info->Process();
    }};
};

TEST_F(BackKeyTest, AnUnconsumedPressSendsTheEventOnceAndRunsTheDefaultAction) {
    Frame(false);
    EXPECT_TRUE(seen.empty());
    Frame(true);
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], &tracker.backKeyDownInfo());
    EXPECT_EQ(defaults, 1);
    EXPECT_TRUE(tracker.hasPendingPress());
    Frame(false);  // the press shows in one frame only
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(BackKeyTest, AConsumedPressRunsNoDefaultActionAndLeavesThePendingPress) {
    consume = true;
    Frame(true);
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(defaults, 0);
    // A handled press returns before a record is made, so it cannot be the first of a pair.
    EXPECT_FALSE(tracker.hasPendingPress());

    consume = false;
    Frame(true);
    consume = true;
    Frame(true);
    EXPECT_EQ(defaults, 1);
    // The third press came within two seconds of the second but was handled, so it returned before
    // the pair check and left the record in place.
    EXPECT_TRUE(tracker.hasPendingPress());
    // The same record object every time, cleared before each send.
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], seen[2]);
}

TEST_F(BackKeyTest, AQuickSecondPressOnlyEndsThePairAndALateOneCountsOnItsOwn) {
    Frame(true);
    Frame(true);  // 0.1 s later
    EXPECT_EQ(defaults, 1);
    EXPECT_FALSE(tracker.hasPendingPress());
    // Just 0.2 s after the first press, but the second one cleared the record, so this counts as a
    // first press and runs the default action.
    Frame(true);
    EXPECT_EQ(defaults, 2);

    // 2.5 s after the last one: a first press again.
    for (int i = 0; i < 25; ++i) Frame(false);
    // The record is about 2.6 s old by now, 25 idle frames and this one at 0.1 s each. That is
    // over the limit of two seconds, so it is replaced and the action runs.
    Frame(true);
    EXPECT_EQ(defaults, 3);
    EXPECT_TRUE(tracker.hasPendingPress());
}

TEST_F(BackKeyTest, KeyboardMonitorGoesBeginProcessingEndAndADisabledWatcherCallsNothing) {
    KeyboardInputter inputter;
    std::vector<std::string> trace;
    auto note = [&](std::string what) {
        // The text is copied because the parameter is gone once note returns; the trace is held by
        // reference so that all callbacks fill one list.
        return Ostra::Run<>([&trace, what] { trace.push_back(what); });
    };
    inputter.RegisterKeyCodeMonitor(KeyCode::F1, note("F1 begin"), note("F1 end"),
                                    note("F1 processing"));
    // A second monitor on the same key joins the first and does not replace it. The expected trace
    // has its begin ahead of the first one's, and its null callbacks are skipped.
    inputter.RegisterKeyCodeMonitor(KeyCode::F1, note("second begin"), nullptr, nullptr);
    inputter.RegisterKeyCodeMonitor(KeyCode::F2, note("F2 begin"), note("F2 end"),
                                    note("F2 processing"));

    auto check = [&] {
        world.Step(0.1);
        inputter.LateUpdate();
    };
    // Held over three checks, the key gives one begin and then two processing calls. The first
    // check after its release gives the end, and the one after that adds nothing.
    world.input().Press(KeyCode::F1);
    check();
    check();
    check();
    world.input().Release(KeyCode::F1);
    check();
    check();
    EXPECT_EQ(trace, (std::vector<std::string>{"second begin", "F1 begin", "F1 processing",
                                               "F1 processing", "F1 end"}));

    trace.clear();
    inputter.isEnabled(false);
    world.input().Press(KeyCode::F2);
    check();
    EXPECT_TRUE(trace.empty());
    inputter.isEnabled(true);
    // F2 is still held and the inputter is enabled again, yet after this call the next check must
    // run no callback.
    inputter.Release();
    check();
    EXPECT_TRUE(trace.empty());
}

}  // namespace
