// The timer's frame step: idle with many pending entries (one look at each
// queue's top, whatever the count), and firing with re-posting. The yardstick
// is a plain std::priority_queue of pointers doing the same work.
#include <benchmark/benchmark.h>

#include <functional>
#include <queue>
#include <vector>

#include "framework/core/time/Timer.h"
#include "platform/scene/World.h"

namespace {

using Ostra::Timer;

// Pending entries that never come due; the step only looks at the tops.
void TimerIdleStep(benchmark::State& state) {
    Hostrun::World world;
    Timer* timer = Timer::S();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
        timer->Post2Really([](int) {}, 1e6f + static_cast<float>(i), -1);
    for (auto _ : state) timer->OnFrame();
    benchmark::DoNotOptimize(timer->pendingCount());
}
BENCHMARK(TimerIdleStep)->Arg(10)->Arg(1000)->Arg(10000)->Arg(100000);

// Every entry is due each frame (delay 0, for ever): pop, fire, re-post.
void TimerFireRepost(benchmark::State& state) {
    Hostrun::World world;
    Timer* timer = Timer::S();
    const int count = static_cast<int>(state.range(0));
    long fired = 0;
    for (int i = 0; i < count; ++i) timer->Post2Really([&fired](int) { ++fired; }, 0, -1);
    world.Step(0.016);
    for (auto _ : state) world.Step(0.016);
    benchmark::DoNotOptimize(fired);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(TimerFireRepost)->Arg(100)->Arg(10000)->Arg(100000);

// Post and fire once: allocation from the pool, registration, recycling.
void TimerPostFireOnce(benchmark::State& state) {
    Hostrun::World world;
    Timer* timer = Timer::S();
    const int count = static_cast<int>(state.range(0));
    long fired = 0;
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) timer->Post2Really([&fired](int) { ++fired; }, 0);
        world.Step(0.016);
    }
    benchmark::DoNotOptimize(fired);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(TimerPostFireOnce)->Arg(10000);

// Yardstick -------------------------------------------------------------------

struct Entry {
    float score;
    float delay;
    int tick = 0;
    std::function<void(int)> callback;
};
struct Later {
    bool operator()(const Entry* a, const Entry* b) const { return a->score > b->score; }
};
using Queue = std::priority_queue<Entry*, std::vector<Entry*>, Later>;

void Step(Queue& queue, float now) {
    while (!queue.empty() && queue.top()->score < now) {
        Entry* e = queue.top();
        queue.pop();
        e->callback(++e->tick);
        e->score = now + e->delay;
        queue.push(e);
    }
}

void PriorityQueueIdleStep(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<Entry> entries(static_cast<size_t>(count));
    Queue queue;
    for (int i = 0; i < count; ++i) {
        entries[static_cast<size_t>(i)] = {1e6f + static_cast<float>(i), 1, 0, [](int) {}};
        queue.push(&entries[static_cast<size_t>(i)]);
    }
    for (auto _ : state) Step(queue, 1);
}
BENCHMARK(PriorityQueueIdleStep)->Arg(10)->Arg(10000)->Arg(100000);

void PriorityQueueFireRepost(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    long fired = 0;
    std::vector<Entry> entries(static_cast<size_t>(count));
    Queue queue;
    for (int i = 0; i < count; ++i) {
        entries[static_cast<size_t>(i)] = {0, 0, 0, [&fired](int) { ++fired; }};
        queue.push(&entries[static_cast<size_t>(i)]);
    }
    float now = 0;
    for (auto _ : state) Step(queue, now += 0.016f);
    benchmark::DoNotOptimize(fired);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(PriorityQueueFireRepost)->Arg(100)->Arg(10000)->Arg(100000);

}  // namespace
