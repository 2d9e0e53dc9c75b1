/*
 * Runs chains of Step nodes that note their start in a shared trace and complete when the test
 * calls FinishCommand, so each test chooses the order of completions. Chain holds the trace and
 * counts how often the listened chain completed. The last test drives a PositionTrigger through a
 * table of positions and steps.
 */
#include "framework/guide/chains/CommandChain.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/guide/chains/PositionTrigger.h"

namespace Ostra {
namespace {

using Strings = std::vector<std::string>;

// Notes its start; completes when the test says so, or at once.
class Step : public CommandNode {
public:
    Step(std::string name, Strings& trace, bool instant = false)
        : m_Name(std::move(name)), m_Trace(trace), m_Instant(instant) {}
    void Start() override {
        m_Trace.push_back("start " + m_Name);
        // Completes before Start has returned, the case in which a chain is called back while it
        // is still starting its members.
        if (m_Instant) FinishCommand();
    }

private:
    std::string m_Name;
    // A reference into Chain, so the Chain must outlive its nodes; each test declares it first.
    Strings& m_Trace;
    bool m_Instant;
};

struct Chain {
    Strings trace;
    int completed = 0;
    std::shared_ptr<Step> Node(const std::string& name, bool instant = false) {
        return std::make_shared<Step>(name, trace, instant);
    }
    // Meant for the outermost group or sequence: on a member, the chain's own listener would take
    // this one's place. It captures this, so the Chain must stay where it is.
    void Listen(CommandNode& node) {
        node.SetCommandNodeEventListener([this](CommandNode*) { ++completed; });
    }
};

TEST(CommandChainTest, AppendJoinAppendRunsTheJoinedPairTogetherThenTheRest) {
    Chain c;
    auto a = c.Node("a"), b = c.Node("b"), last = c.Node("c");
    CommandSequence seq;
    // Join(b) wraps a in a group with b, and the last Append follows that group, not a.
    seq.Append(a).Join(b).Append(last);
    c.Listen(seq);
    seq.Start();
    EXPECT_EQ(c.trace, (Strings{"start a", "start b"}));
    // The group's count goes from 2 to 1; a's completion below takes it to 0 and starts c.
    b->FinishCommand();
    EXPECT_EQ(c.trace.size(), 2u) << "c waits for a too";
    a->FinishCommand();
    EXPECT_EQ(c.trace.back(), "start c");
    EXPECT_EQ(c.completed, 0);
    last->FinishCommand();
    EXPECT_EQ(c.completed, 1);
}

TEST(CommandChainTest, JoinOnAnEmptySequenceMakesTheGroupRunFirst) {
    Chain c;
    auto a = c.Node("a"), b = c.Node("b"), after = c.Node("after", true);
    CommandSequence seq;
    // The first Join creates the group and the second finds it as the current node, so both share
    // one group.
    seq.Join(a).Join(b).Append(after);
    c.Listen(seq);
    seq.Start();
    a->FinishCommand();
    // Ends the group, starts the instant node and completes the sequence, all inside this one
    // call.
    b->FinishCommand();
    EXPECT_EQ(c.trace, (Strings{"start a", "start b", "start after"}));
    EXPECT_EQ(c.completed, 1);
}

TEST(CommandChainTest, EmptyChainsAndInstantMembersCompleteInsideStart) {
    Chain c;
    CommandGroup empty;
    c.Listen(empty);
    empty.Start();
    EXPECT_EQ(c.completed, 1);

    CommandSequence none;
    c.Listen(none);
    none.Start();
    EXPECT_EQ(c.completed, 2);

    // Members that complete inside their own start count at once.
    CommandGroup group;
    group.Add(c.Node("x", true));
    group.Add(c.Node("y", true));
    c.Listen(group);
    group.Start();
    EXPECT_EQ(c.completed, 3);
}

TEST(CommandChainTest, AMemberThatCompletesAfterItsChainIsGoneTellsNobody) {
    Chain c;
    auto a = c.Node("a"), b = c.Node("b");
    {
        auto seq = std::make_shared<CommandSequence>();
        // The test keeps a and b, but only the sequence holds the group around them, so both
        // chains go at the end of the block.
        seq->Append(a).Join(b);
        c.Listen(*seq);
        seq->Start();
    }
    a->FinishCommand();  // would reach the freed group and sequence
    b->FinishCommand();
    EXPECT_EQ(c.completed, 0);
}

TEST(PositionTriggerTest, EachThresholdStepPassedRunsTheCallbackOnce) {
    struct Case {
        const char* what;
        PositionTrigger::DirMode mode;
        Hostrun::Vec3 watched;
        float step;
        int calls;
        float thresholdAfter;
    };
    // With x at 22 the threshold moves from 10 to 15, 20 and 25; the callback runs three times and
    // stops because 25 is above 22. The Z case puts 99 on the other two axes, so reading the wrong
    // axis would call back.
    const Case cases[] = {
        {"x 22 passes 10, 15 and 20", PositionTrigger::DirMode::X, {22, 0, 0}, 5, 3, 25},
        {"exactly at the threshold counts", PositionTrigger::DirMode::Y, {0, 10, 0}, 5, 1, 15},
        {"below: nothing", PositionTrigger::DirMode::Z, {99, 99, 9}, 5, 0, 10},
        {"a step of zero runs once and stops", PositionTrigger::DirMode::X, {50, 0, 0}, 0, 1, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int calls = 0;
        PositionTrigger trigger;
        trigger.Init({10, 10, 10}, [&] { return c.watched; },
                     [&] {
                         ++calls;
                         return c.step;
                     },
                     c.mode);
        trigger.Update();
        EXPECT_EQ(calls, c.calls);
        const Hostrun::Vec3 t = trigger.triggerPosition();
        EXPECT_FLOAT_EQ(c.mode == PositionTrigger::DirMode::X ? t.x : c.mode == PositionTrigger::DirMode::Y ? t.y : t.z,
                        c.thresholdAfter);
    }
}

}  // namespace
}  // namespace Ostra
