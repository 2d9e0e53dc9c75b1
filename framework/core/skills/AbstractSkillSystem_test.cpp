/*
 * Checks the skill system by the order of its callbacks. The skills, releasers and filters here
 * all append short texts to the one trace of a Rig, so a single comparison shows which hooks ran,
 * in what order, and that nothing else did. Take empties the trace between steps, which lets each
 * expectation list just the calls of the step before it.
 */
#include "framework/core/skills/AbstractSkillSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/testing/TestSupport.h"

namespace Ostra {
namespace {

using Trace = std::vector<std::string>;

// Notes its hooks in a shared trace; `onUpdate` runs inside its update.
struct NotedSkill : AbstractSkill {
    NotedSkill(std::string n, Trace& t) : name(std::move(n)), trace(t) {}
    void OnSkillRelease() override { trace.push_back("release " + name); }
    void OnSkillUpdate(float) override {
        // The run time is cut to a whole number. DoSkillUpdate adds the step before calling this
        // hook, so the first Update(1) gives "update s 1", not 0.
        trace.push_back("update " + name + " " + std::to_string(int(runTime())));
        if (!onUpdate) return;
        onUpdate();
        // Still alive after stopping itself: the system keeps it to the end
        // of the walk.
        trace.push_back("back in " + name);
    }
    void OnSkillRemove() override { trace.push_back("remove " + name); }
    std::string name;
    Trace& trace;
    std::function<void()> onUpdate;
};

struct Releaser : ISkillReleaser {
    explicit Releaser(Trace& t) : trace(t) {}
    // The cast holds because every skill released in these tests is a NotedSkill.
    void OnSkillRelease(ISkill* s) override { trace.push_back("releaser got " + static_cast<NotedSkill*>(s)->name); }
    void OnSkillRemove(ISkill* s) override { trace.push_back("releaser lost " + static_cast<NotedSkill*>(s)->name); }
    Trace& trace;
};

struct Filter : ISkillReleaseFilter {
    Filter(std::string n, bool a, Trace& t) : name(std::move(n)), allow(a), trace(t) {}
    bool CheckSkillReleaseAble(ISkill*, ISkillReleaser*) override {
        trace.push_back("ask " + name);
        return allow;
    }
    std::string name;
    bool allow;
    Trace& trace;
};

// Members are destroyed in reverse order, so the system goes first. Its destructor still runs
// removal hooks, and those write to the trace, which therefore has to be declared before it.
struct Rig {
    Trace trace;
    Releaser releaser{trace};  // outlives the system, which tells it at the end
    AbstractSkillSystem system;
    // The caller gets a second reference to the skill, so the skill outlives its removal for as
    // long as the test holds the result.
    std::shared_ptr<NotedSkill> Release(const std::string& name, ISkillReleaser* by = nullptr) {
        auto skill = std::make_shared<NotedSkill>(name, trace);
        EXPECT_TRUE(system.ReleaseSkill(skill, by)) << name;
        return skill;
    }
    Trace Take() { return std::exchange(trace, {}); }
};

TEST(AbstractSkillSystemTest, ReleaseAsksFiltersFromTheLastAndNumbersRecords) {
    Rig r;
    // The filters die before the rig's system does. That is fine because the system asks them only
    // in ReleaseSkill, not while it is being destroyed.
    Filter yes("yes", true, r.trace), no("no", false, r.trace), late("late", true, r.trace);
    r.system.RegisterSkillFilter(&no);
    r.system.RegisterSkillFilter(&yes);
    r.system.RegisterSkillFilter(&yes);  // once only
    r.system.RegisterSkillFilter(&late);
    auto refused = std::make_shared<NotedSkill>("refused", r.trace);
    // "no" was registered first and so is asked last; the two others agree before it refuses. A
    // single "ask yes" shows that the second registration was dropped.
    EXPECT_FALSE(r.system.ReleaseSkill(refused, &r.releaser));
    EXPECT_EQ(r.Take(), (Trace{"ask late", "ask yes", "ask no"}));
    EXPECT_EQ(refused->skillInfo(), nullptr);
    EXPECT_FALSE(r.system.ReleaseSkill(nullptr, nullptr));

    r.system.UnRegisterSkillFilter(&no);
    // The id counter is static and shared by all tests in the process. After the reset, the next
    // two allocations get 1 and 2 whatever ran before.
    SkillInfo::ResetSkillID();
    auto a = r.Release("a", &r.releaser);
    auto b = r.Release("b");
    EXPECT_EQ(r.Take(), (Trace{"ask late", "ask yes", "release a", "releaser got a", "ask late", "ask yes",
                               "release b"}));
    EXPECT_EQ(a->skillInfo()->skillID(), 1);
    EXPECT_EQ(b->skillInfo()->skillID(), 2);
    EXPECT_EQ(a->skillInfo()->skill(), a);
    EXPECT_EQ(a->skillSystem(), &r.system);

    Testing::LogSink log;
    // The skill still has its record, so the call fails before any filter is asked and no second
    // record is added.
    EXPECT_FALSE(r.system.ReleaseSkill(a, nullptr));
    EXPECT_EQ(log.texts(), Trace{"Skill Already Release."});
    EXPECT_EQ(log.Count(Hostrun::LogKind::Warning), 1u);
    EXPECT_EQ(r.system.skillInfoList().size(), 2u);
}

TEST(AbstractSkillSystemTest, ASkillThatStopsItselfIsGoneAtTheNextUpdate) {
    Rig r;
    std::weak_ptr<NotedSkill> watch;
    {
        auto skill = r.Release("s", &r.releaser);
        // Captures a plain pointer on purpose: a shared_ptr stored in the skill's own callback
        // would make the skill own itself, and `watch` would never expire.
        skill->onUpdate = [s = skill.get()] { s->StopSelf(); };
        watch = skill;
    }  // the system holds the only reference now
    r.Take();
    // The pool is shared too, so the test compares against the count at this point instead of a
    // fixed number.
    const int32_t pooled = ObjectPool<SkillInfo>::S().currentCount();

    r.system.Update(1);
    EXPECT_EQ(r.Take(), (Trace{"update s 1", "remove s", "releaser lost s", "back in s"}));
    // The first Update empties the record but leaves it listed, because the walk had already
    // chosen to update this entry when the skill stopped itself.
    ASSERT_EQ(r.system.skillInfoList().size(), 1u);
    SkillInfo* record = r.system.skillInfoList()[0];
    EXPECT_EQ(record->skillState(), SkillState::kRemove);
    EXPECT_EQ(record->skill(), nullptr);
    EXPECT_TRUE(watch.expired());  // let go once the update was over

    // The second Update finds the record marked kRemove, runs no hook for it, erases it and hands
    // it back, which raises the pool's count by one.
    r.system.Update(1);
    EXPECT_TRUE(r.Take().empty());
    EXPECT_TRUE(r.system.skillInfoList().empty());
    EXPECT_EQ(ObjectPool<SkillInfo>::S().currentCount(), pooled + 1);
}

// "first" has index 0 and "second" index 1, and the walk runs downwards, so "second" is updated
// first. If it removes "first", index 0 is still ahead and its record is erased in the same walk,
// leaving 1. If "first" removes "second", index 1 has been passed, so both records are left.
TEST(AbstractSkillSystemTest, RemovalsDuringTheWalk) {
    struct Case {
        const char* what;
        std::function<void(Rig&, NotedSkill& first, NotedSkill& second)> arrange;
        Trace trace;
        size_t recordsLeft;
    };
    const Case cases[] = {
        {"the later skill removes the earlier one: it goes in the same update, never updated",
         [](Rig& r, NotedSkill& first, NotedSkill& second) {
             second.onUpdate = [&r, &first] { r.system.RemoveSkill(&first); };
         },
         {"update second 1", "remove first", "back in second"}, 1},
        {"the earlier skill removes the later one: its record waits for the next update",
         [](Rig& r, NotedSkill& first, NotedSkill& second) {
             first.onUpdate = [&r, &second] { r.system.RemoveSkill(&second); };
         },
         {"update second 1", "update first 1", "remove second", "back in first"}, 2},
        {"a skill released during the walk is first updated by the next one",
         [](Rig& r, NotedSkill& first, NotedSkill&) {
             first.onUpdate = [&r, &first] {
                 first.onUpdate = nullptr;
                 r.Release("third");
             };
         },
         {"update second 1", "update first 1", "release third", "back in first"}, 3},
    };
    for (const Case& c : cases) {
        Rig r;
        auto first = r.Release("first");
        auto second = r.Release("second");
        c.arrange(r, *first, *second);
        // Drops the two release lines, so the trace compared below holds the walk alone.
        r.Take();
        r.system.Update(1);
        EXPECT_EQ(r.Take(), c.trace) << c.what;
        EXPECT_EQ(r.system.skillInfoList().size(), c.recordsLeft) << c.what;
    }
}

TEST(AbstractSkillSystemTest, APausedSystemDoesNothing) {
    Rig r;
    auto kept = r.Release("kept");
    auto removed = r.Release("removed");
    r.system.RemoveSkill(removed.get());
    r.Take();
    r.system.isPause(true);
    r.system.Update(5);
    EXPECT_TRUE(r.Take().empty());
    // The removed skill's record is still counted, since only an Update that is not paused takes
    // it out.
    EXPECT_EQ(r.system.skillInfoList().size(), 2u);
    EXPECT_EQ(kept->runTime(), 0);

    r.system.isPause(false);
    r.system.Update(5);
    // The run time is 5 and not 10: time passed to a paused Update is lost, not made up later.
    EXPECT_EQ(r.Take(), Trace{"update kept 5"});
    EXPECT_EQ(r.system.skillInfoList().size(), 1u);
    EXPECT_EQ(removed->skillInfo(), nullptr);
    // Removal set the skill's record pointer to null, and that pointer is what ReleaseSkill tests,
    // so the same object is accepted again.
    EXPECT_TRUE(r.system.ReleaseSkill(removed, nullptr));  // free to run again
}

TEST(AbstractSkillSystemTest, RemovingByReleaserAndAll) {
    Rig r;
    // Destroyed before the rig's system, so its skill "b" has to be removed before the test ends,
    // which RemoveAllSkill does below.
    Releaser other(r.trace);
    auto a = r.Release("a", &r.releaser);
    auto b = r.Release("b", &other);
    auto c = r.Release("c", &r.releaser);
    r.Take();
    r.system.RemoveSkillByReleaser(&r.releaser);
    r.system.RemoveSkillByReleaser(nullptr);
    // The records stand as a, b, c and are walked from the end, so c goes before a, and b, which
    // has another releaser, stays.
    EXPECT_EQ(r.Take(), (Trace{"remove c", "releaser lost c", "remove a", "releaser lost a"}));
    EXPECT_EQ(a->skillReleaser(), nullptr);
    EXPECT_NE(b->skillInfo(), nullptr);

    r.system.RemoveAllSkill();
    EXPECT_EQ(r.Take(), (Trace{"remove b", "releaser lost b"}));
    // b no longer has a record, so DoSkillRemove gets null and returns before any hook.
    r.system.RemoveSkill(b.get());  // removed already: nothing more
    EXPECT_TRUE(r.Take().empty());
}

}  // namespace
}  // namespace Ostra
