/*
 * Drives the timer through a simulated world and checks due times, order, cancelling, pooling and
 * the date check. Tests post callbacks that record into locals, step the world by hand and then
 * compare what was recorded; nothing fires between steps. Dates come from g_FakeNow, which stands
 * still until a test moves it, independently of the world's real and game time.
 */
#include "framework/core/time/Timer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/core/events/EventSystem.h"
#include "framework/core/testing/TestSupport.h"
#include "framework/core/time/TimeHelper.h"
#include "framework/core/time/TimerHelper.h"
#include "platform/scene/World.h"

using namespace Ostra;
using Hostrun::LogKind;
using Hostrun::World;

namespace {

// The local clock the timer reads for dates; each test starts it at
// 2024-03-10 12:00.
int64_t g_FakeNow = 0;
int64_t FakeNow() {
    return g_FakeNow;
}

class TimerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_FakeNow = Hostrun::TicksFromParts(2024, 3, 10, 12, 0, 0);
        // The fake clock goes in before the timer is fetched, because initializing the timer
        // records the current day, from which the day-change test counts.
        TimeHelper::SetNowSource(&FakeNow);
        timer = Timer::S();
        ASSERT_NE(timer, nullptr);
    }
    void TearDown() override { TimeHelper::SetNowSource(nullptr); }

    // Steps frames of `dt` real seconds until `seconds` have passed.
    void Run(double seconds, double dt = 0.1) {
        // The small allowance absorbs rounding in the summed steps: ten additions of 0.1 come out
        // just under 1, and without it Run(1) would take an eleventh step.
        for (double t = 0; t < seconds - 1e-9; t += dt) world.Step(dt);
    }

    // Declared before the world, so it is built first and destroyed last and covers the world's
    // whole life.
    Testing::LogSink log;
    World world;
    Timer* timer = nullptr;
};

struct Fire {
    int tick;
    double realTime;
    uint64_t frame;
};

TEST_F(TimerTest, RepeatingRealTimeItemFiresItsCountAtLeastItsDelayApartThenIsGone) {
    std::vector<Fire> fires;
    int id = timer->Post2Really(
        [&](int tick) {
            fires.push_back({tick, world.realTime(), world.frameCount()});
        },
        0.5f, 3);
    Run(5);
    ASSERT_EQ(fires.size(), 3u);
    for (size_t i = 0; i < fires.size(); ++i) {
        EXPECT_EQ(fires[i].tick, static_cast<int>(i) + 1);
        if (i > 0) {
            // A repeat is scheduled from the time of the fire, not from the previous due time, so
            // a gap can exceed the delay but not fall short of it.
            EXPECT_GE(fires[i].realTime - fires[i - 1].realTime, 0.5 - 1e-6);
        }
    }
    // Due strictly after 0.5 s: the frame that reaches 0.5 is not enough.
    EXPECT_GT(fires[0].realTime, 0.5);
    EXPECT_FALSE(timer->Cancel(id));
    EXPECT_EQ(Timer::TimeItem::GetTimeItemByID(id), nullptr);
}

TEST_F(TimerTest, RepeatCountsZeroAndOneFireOnceAndNegativeFiresUntilCancelled) {
    struct Case {
        int repeat;
        int fires;
    };
    // The count is lowered after a fire and then compared with 0: 1 becomes 0 and stops, and 0 is
    // not lowered and stops as well, hence one fire for both.
    for (Case c : {Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{5, 5}}) {
        int fired = 0;
        timer->Post2Really([&](int) { ++fired; }, 0.2f, c.repeat);
        Run(3);
        EXPECT_EQ(fired, c.fires) << "repeat " << c.repeat;
    }

    int forever = 0;
    int id = timer->Post2Really([&](int) { ++forever; }, 0.2f, -1);
    Run(3);
    // At 0.1 s frames a 0.2 s item fires every third frame at the latest, because its due time
    // must be strictly passed; 30 frames therefore give at least 10 fires.
    EXPECT_GE(forever, 10);
    EXPECT_TRUE(timer->Cancel(id));
    int atCancel = forever;
    // Cancel only disables the item. A later step removes it once it is at the top of its queue.
    Run(3);
    EXPECT_EQ(forever, atCancel);
    // The cancelled item left its queue and released its id.
    EXPECT_FALSE(timer->Cancel(id));
}

TEST_F(TimerTest, DelayZeroFiresInTheNextFrameAlsoWhenPostedFromACallback) {
    std::vector<uint64_t> frames;
    timer->Post2Really(
        [&](int) {
            frames.push_back(world.frameCount());
            timer->Post2Really([&](int) { frames.push_back(world.frameCount()); }, 0);
        },
        0);
    world.Step(0.1);
    world.Step(0.1);
    world.Step(0.1);
    // The inner item is due exactly at frame 1's time. The strict comparison leaves it for frame
    // 2, although it is inserted while frame 1's step is still running.
    EXPECT_EQ(frames, (std::vector<uint64_t>{1, 2}));
}

TEST_F(TimerTest, GameTimeStandsStillAtTimeScaleZeroAndRealTimeDoesNot) {
    int real = 0, scaled = 0;
    timer->Post2Really([&](int) { ++real; }, 1);
    timer->Post2Scale([&](int) { ++scaled; }, 1);
    world.SetTimeScale(0);
    Run(3);
    EXPECT_EQ(real, 1);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(timer->currentScaleTime(), 0.f);

    world.SetTimeScale(1);
    Run(0.9);
    EXPECT_EQ(scaled, 0);
    // Game time stood at 0 during the pause, so 0.9 s was still short of the delay; 0.3 s more
    // carries it past 1 s.
    Run(0.3);
    EXPECT_EQ(scaled, 1);
}

TEST_F(TimerTest, DueRealTimeItemsFireBeforeGameTimeOnesWhateverTheirDueTimes) {
    std::vector<std::string> order;
    timer->Post2Scale([&](int) { order.push_back("game 0.1"); }, 0.1f);
    timer->Post2Really([&](int) { order.push_back("real 0.9"); }, 0.9f);
    timer->Post2Really([&](int) { order.push_back("real 0.5"); }, 0.5f);
    // One step makes all three due. The real-time queue is worked off first, in due order, so the
    // item with the earliest due time of the three fires last.
    world.Step(1);
    EXPECT_EQ(order, (std::vector<std::string>{"real 0.5", "real 0.9", "game 0.1"}));
}

TEST_F(TimerTest, ACallbackThatCancelsItsOwnItemFiresNoMore) {
    std::vector<std::string> fired;
    int id = 0;
    std::string label(64, 'x');  // on the heap: a freed capture would show
    id = timer->Post2Really(
        [&, label](int) {
            // The item stays registered until its callback has returned, so the id is still found
            // here. Being disabled, it is then recycled despite its repeat of -1.
            EXPECT_TRUE(timer->Cancel(id));
            fired.push_back(label);  // the callback is still intact after cancelling
        },
        0.1f, -1);
    // The timer's own date check is queued too, so the count is compared with this value and not
    // with 0.
    int before = timer->pendingCount();
    Run(2);
    EXPECT_EQ(fired, std::vector<std::string>{label});
    EXPECT_EQ(timer->pendingCount(), before - 1);
    EXPECT_FALSE(timer->Cancel(id));
}

TEST_F(TimerTest, IdsCountUpAndAreNotReusedAfterRecycling) {
    int a = timer->Post2Really([](int) {}, 0);
    world.Step(0.1);  // fires and recycles a
    int b = timer->Post2Really([](int) {}, 0);
    int c = timer->Post2Scale([](int) {}, 0);
    // Only a lower bound: the counter is static and the date check has already drawn an id from
    // it.
    EXPECT_GE(a, 1);
    EXPECT_EQ(b, a + 1);
    // Both queues draw ids from the same counter.
    EXPECT_EQ(c, b + 1);
}

TEST_F(TimerTest, RepeatingItemsReusePooledItemsAfterWarmUp) {
    auto& pool = ObjectPool<Timer::TimeItem>::S();
    // Warm-up: the pool may still create items here. Afterwards each round can use the item that
    // the round before gave back.
    for (int round = 0; round < 3; ++round) {
        timer->Post2Really([](int) {}, 0, 2);
        Run(0.5);
    }
    int32_t created = pool.createCount();
    for (int round = 0; round < 20; ++round) {
        timer->Post2Really([](int) {}, 0, 2);
        Run(0.5);
    }
    EXPECT_EQ(pool.createCount(), created);
}

TEST_F(TimerTest, AThrowingCallbackIsLoggedAndKeepsItsRepeatAndTheOthersStillFire) {
    int failing = 0, other = 0;
    int id = timer->Post2Really(
        [&](int) {
            ++failing;
            throw std::runtime_error("save failed");
        },
        0.5f, -1);
    timer->Post2Really([&](int) { ++other; }, 0.5f, -1);
    Run(2.05);
    // With 0.1 s frames and a strict due time the fires fall about 0.6 s apart, so the 21 frames
    // run here hold three; a fourth would come near 2.4 s.
    EXPECT_EQ(failing, 3);
    EXPECT_EQ(other, 3);
    EXPECT_EQ(log.Count(LogKind::Exception), 3u);
    EXPECT_NE(log.texts()[0].find("save failed"), std::string::npos);
    EXPECT_TRUE(timer->Cancel(id));

    // A counted item that throws still ends after its count.
    int counted = 0;
    timer->Post2Really(
        [&](int) {
            ++counted;
            throw std::runtime_error("again");
        },
        0.1f, 2);
    Run(1);
    // The count is lowered even while the exception leaves the callback, so two throws use it up.
    EXPECT_EQ(counted, 2);
}

TEST_F(TimerTest, PostAtADateWarnsForThePastAndCutsTheFutureToWholeSeconds) {
    auto at = [](int64_t ticks) { return Hostrun::PartsFromTicks(ticks); };
    std::vector<uint64_t> frames;

    // 2 s behind is -20,000,000 ticks, past the limit of -10,000,000, so this warns and posts with
    // delay 0.
    timer->Post2Really([&](int) { frames.push_back(world.frameCount()); },
                       at(g_FakeNow - 2 * Hostrun::kTicksPerSecond));
    auto texts = log.texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "Timer Set Pass Time...");
    world.Step(0.1);
    EXPECT_EQ(frames, (std::vector<uint64_t>{1}));

    // Less than a second behind: no warning, delay 0.
    log.Clear();
    timer->Post2Really([](int) {}, at(g_FakeNow - 5'000'000));
    EXPECT_TRUE(log.texts().empty());

    // 2.7 s ahead: fires once 2 s have passed.
    float posted = timer->currentUnScaleTime();
    double fireTime = -1;
    timer->Post2Really([&](int) { fireTime = world.realTime(); }, at(g_FakeNow + 27'000'000));
    Run(4);
    EXPECT_GT(fireTime, posted + 2.0);
    // The upper bound tells a delay cut to 2 s from an uncut one of 2.7 s.
    EXPECT_LT(fireTime, posted + 2.5);
}

TEST_F(TimerTest, DayChangeSendsTheDateEventOnceWithinAMinute) {
    int events = 0;
    OnEvent listener([&](int32_t, std::span<const Hostrun::Boxed> args) {
        ++events;
        EXPECT_TRUE(args.empty());
    });
    EventSystem::S().Register(EngineEventID::OnDateUpdate, listener);

    // A check is due strictly after its 60 s, so the 60th one-second frame only reaches that time
    // and the 61st runs it.
    Run(61, 1);
    EXPECT_EQ(events, 0);  // the check ran at 60 s, same day

    g_FakeNow = Hostrun::TicksFromParts(2024, 3, 11, 0, 0, 1);
    Run(61, 1);
    EXPECT_EQ(events, 1);
    // Three more minutes on the same date: the first check stored the new day, so the later ones
    // find no change.
    Run(180, 1);
    EXPECT_EQ(events, 1);

    // The turn of the year (day 366 to day 1) counts too.
    g_FakeNow = Hostrun::TicksFromParts(2024, 12, 31, 23, 59, 0);
    Run(61, 1);
    // The jump from March to December is a day change in itself.
    EXPECT_EQ(events, 2);
    g_FakeNow = Hostrun::TicksFromParts(2025, 1, 1, 0, 0, 30);
    Run(61, 1);
    // Days are compared for being unequal, not for growing, so falling from 366 to 1 sends the
    // event.
    EXPECT_EQ(events, 3);

    // The listener refers to a local of this test, so it has to leave the shared event system
    // before that local goes out of scope.
    EventSystem::S().UnRegister(EngineEventID::OnDateUpdate, listener);
}

TEST_F(TimerTest, ResetMgrDropsEverythingQueuedWithoutReleasingIds) {
    int fired = 0;
    int id = timer->Post2Really([&](int) { ++fired; }, 0.1f, -1);
    timer->ResetMgr();
    // The date check was queued as well and is dropped with the rest, hence exactly 0.
    EXPECT_EQ(timer->pendingCount(), 0);
    Run(1);
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(timer->Cancel(id));
}

// Items keep their heap slots outside themselves: each still reports the
// slot its heap gave it, through removals and rebuilds, and a recycled item
// starts again at 0.
TEST_F(TimerTest, ItemsReportTheSlotsTheirHeapGaveThemAndZeroAfterRecycling) {
    std::vector<Timer::TimeItem*> items;
    for (int i = 0; i < 40; ++i) {
        // The delays cover 0 to 12 and repeat over the 40 items, so the heap has to reorder and
        // also handle equal scores.
        Timer::TimeItem* item =
            Timer::TimeItem::Allocate([](int) {}, static_cast<float>((i * 7) % 13), 1);
        ASSERT_NE(item, nullptr);
        timer->Post2Really(item);  // gives the item its due time as its score
        items.push_back(item);
    }
    timer->ResetMgr();  // the items keep their scores and stay registered

    BinaryHeap<Timer::TimeItem> heap(10, eBinaryHeapSortMode::kMin);
    for (Timer::TimeItem* item : items) heap.Insert(item);
    // Each index is read just before its removal, since removing one item can move others. Items
    // 0, 3, ... 39 go, 14 in all, which leaves the 26 counted below.
    for (size_t i = 0; i < items.size(); i += 3) heap.RemoveAt(items[i]->heapIndex());
    for (size_t i = 0; i < items.size(); ++i) {
        if (i % 3 == 0) continue;
        EXPECT_EQ(heap.GetElement(items[i]->heapIndex()), items[i]) << "item " << i;
        // Scores are unchanged, so a rebuild must keep the order; later rounds then check slots
        // that have been through rebuilds.
        items[i]->RebuildHeap(heap);
    }
    EXPECT_EQ(heap.count(), 26);
    float last = heap.Top()->sortScore();
    while (const Timer::TimeItem* item = heap.Pop()) {
        EXPECT_GE(item->sortScore(), last);
        last = item->sortScore();
    }

    // By now the local heap holds none of them, so they can go back to the pool; the registry has
    // owned all 40 throughout.
    for (Timer::TimeItem* item : items) item->Recycle2Cache();
    Timer::TimeItem* again = Timer::TimeItem::Allocate([](int) {}, 1, 1);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->heapIndex(), 0);
    again->Recycle2Cache();
}

// An item holds a slot cell only while out of the pool, and the lowest free
// one, whatever order the pool hands items out in: the cells of the items in
// use stay packed.
TEST_F(TimerTest, ItemsOutOfThePoolHoldTheLowestFreeCells) {
    std::vector<Timer::TimeItem*> items;
    std::vector<int32_t> cells;
    // No cell is released during this loop, so taking the lowest free one each time must give
    // strictly rising cells.
    for (int i = 0; i < 6; ++i) {
        items.push_back(Timer::TimeItem::Allocate([](int) {}, 1, 1));
        ASSERT_NE(items.back(), nullptr);
        cells.push_back(items.back()->heapSlotCell());
    }
    EXPECT_NE(cells[0], BinaryHeapSlotTable::kNoCell);
    EXPECT_TRUE(std::is_sorted(cells.begin(), cells.end(), std::less_equal<>{}) &&
                std::adjacent_find(cells.begin(), cells.end()) == cells.end());

    // A non-zero slot, so that the 0 read after recycling proves something.
    items[4]->heapIndex(9);
    items[1]->Recycle2Cache();
    items[4]->Recycle2Cache();
    EXPECT_EQ(items[4]->heapSlotCell(), BinaryHeapSlotTable::kNoCell);
    EXPECT_EQ(items[4]->heapIndex(), 0);
    items[4]->heapIndex(5);  // a stray write while pooled reaches no item
    EXPECT_EQ(items[4]->heapIndex(), 0);
    // Had the stray 5 landed in a cell in use, one of these would report it.
    for (size_t i : {0u, 2u, 3u, 5u}) EXPECT_EQ(items[i]->heapIndex(), 0) << "item " << i;

    // The pool hands back the last recycled item first; it takes the lowest
    // freed cell, not the one it had, and holds 0 there.
    Timer::TimeItem* again = Timer::TimeItem::Allocate([](int) {}, 1, 1);
    ASSERT_EQ(again, items[4]);
    EXPECT_EQ(again->heapSlotCell(), cells[1]);
    EXPECT_EQ(again->heapIndex(), 0);
    Timer::TimeItem* other = Timer::TimeItem::Allocate([](int) {}, 1, 1);
    ASSERT_EQ(other, items[1]);
    EXPECT_EQ(other->heapSlotCell(), cells[4]);
    // The two reused items are items[4] and items[1], so the list again names six registered items
    // and each is returned once.
    for (Timer::TimeItem* item : items) item->Recycle2Cache();
}

TEST_F(TimerTest, TimerHelperCancelsWhatItCollectedLastFirst) {
    std::vector<int> cancelledFires;
    TimerHelper helper;
    int a = timer->Post2Really([&](int) { cancelledFires.push_back(1); }, 0.5f);
    int b = timer->Post2Scale([&](int) { cancelledFires.push_back(2); }, 0.5f);
    // Not given to the helper, to show that Clear touches only the ids it collected.
    int kept = timer->Post2Really([&](int) { cancelledFires.push_back(3); }, 0.5f);
    helper.Add(a);
    helper.Add(b);
    helper.Clear();
    EXPECT_TRUE(helper.ids().empty());
    Run(1);
    EXPECT_EQ(cancelledFires, (std::vector<int>{3}));
    // It fired its single time and was recycled, so its id finds nothing.
    EXPECT_FALSE(timer->Cancel(kept));

    helper.isUseAble(false);
    // Refused before it is stored; the number need not belong to an item, as Add does not look it
    // up.
    helper.Add(42);
    EXPECT_TRUE(helper.ids().empty());
    ASSERT_EQ(log.Count(LogKind::Error), 1u);
    EXPECT_EQ(log.texts().back(), "TimeHelper Not Use Able...");
}

}  // namespace
