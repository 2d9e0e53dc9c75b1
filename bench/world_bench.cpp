// Frame step cost per behaviour, and routine resumption cost.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/scene/World.h"

namespace {

// Overrides no hook, so its figure is the engine's bare cost for a behaviour, to set against
// Ticking.
struct Idle : Hostrun::Behaviour {};

struct Ticking : Hostrun::Behaviour {
    int frames = 0;
    void OnFrame() override { ++frames; }
};

template <class B>
void FrameStep(benchmark::State& state) {
    Hostrun::World world;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) Hostrun::Scenit::Create("b")->AddBehaviour<B>();
    world.Step(0.016);  // first runs
    for (auto _ : state) world.Step(0.016);
    // Rate and invert together give seconds per item: 100 steps of 10000 behaviours in 0.01 s are
    // 1e6 / 0.01 = 1e8 per second, inverted 1e-8 s, or 10 ns.
    state.counters["ns_per_behaviour"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * count,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(FrameStep<Idle>)->Arg(10000);
BENCHMARK(FrameStep<Ticking>)->Arg(10000);

// Never ends by itself: each resumption after the wait adds one and suspends again. It keeps a
// reference to n, so the counter has to outlive every resumption.
Hostrun::Routine EveryFrame(int& n) {
    for (;;) {
        co_await Hostrun::NextFrame();
        ++n;
    }
}

void RoutineResume(benchmark::State& state) {
    Hostrun::World world;
    auto* host = Hostrun::Scenit::Create("h")->AddBehaviour<Idle>();
    const int count = static_cast<int>(state.range(0));
    int n = 0;
    // All routines share one idle host, so behaviours add next to nothing to the figure.
    for (int i = 0; i < count; ++i) host->StartRoutine(EveryFrame(n));
    for (auto _ : state) world.Step(0.016);
    benchmark::DoNotOptimize(n);
    state.counters["ns_per_resume"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * count,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(RoutineResume)->Arg(10000);

}  // namespace

namespace {
// Scenits made and destroyed in the same frame, as pools and effects do.
void CreateDestroy(benchmark::State& state) {
    Hostrun::World world;
    const int count = static_cast<int>(state.range(0));
    std::vector<Hostrun::Scenit*> made(count);
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            made[i] = Hostrun::Scenit::Create("b");
            made[i]->AddBehaviour<Ticking>();
        }
        for (auto* s : made) Hostrun::Scenit::Destroy(s);
        // Inside the timed loop, so whatever Destroy leaves for the frame is counted too and does
        // not pile up between iterations.
        world.Step(0.016);
    }
    state.counters["ns_per_scenit"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * count,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(CreateDestroy)->Arg(100)->Arg(10000);
}  // namespace
