// Event bus send cost per listener, and heap allocations per send: the global
// operator new is replaced to count them. The yardstick is a plain vector of
// function objects called in a loop, with the same listeners.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <vector>

#include "events/EventSystem.h"

namespace {
std::atomic<long> g_allocations{0};
}

// GCC takes the free below for a mismatch with operator new; it is the
// replacement's own pair.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

struct Listener {
    long hits = 0;
    void OnEvent(int32_t, std::span<const Hostrun::Boxed> args) { hits += 1 + static_cast<long>(args.size()); }
};

template <bool WithArgument>
void Send(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Ostra::EventSystem bus;
    std::vector<Listener> listeners(static_cast<size_t>(count));
    for (auto& l : listeners) bus.Register(Ostra::EngineEventID::OnPanelUpdate, Ostra::OnEvent(&l, &Listener::OnEvent));

    long before = g_allocations.load();
    long* probe = new long(0);
    benchmark::DoNotOptimize(probe);
    delete probe;
    if (g_allocations.load() == before) state.SkipWithError("operator new is not counted");
    before = g_allocations.load();
    for (auto _ : state) {
        if constexpr (WithArgument)
            bus.Send(Ostra::EngineEventID::OnPanelUpdate, {true});
        else
            bus.Send(Ostra::EngineEventID::OnPanelUpdate);
    }
    long allocations = g_allocations.load() - before;
    benchmark::DoNotOptimize(listeners.data());

    state.counters["ns_per_listener"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_send"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(Send<false>)->Name("Send/no_arguments")->Arg(1)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(Send<true>)->Name("Send/one_bool_argument")->Arg(1)->Arg(10)->Arg(100)->Arg(1000);

// Yardstick: the same listeners as std::function objects in a vector.
template <bool WithArgument>
void FunctionVector(benchmark::State& state) {
    using Fn = std::function<void(int32_t, std::span<const Hostrun::Boxed>)>;
    const int count = static_cast<int>(state.range(0));
    std::vector<Listener> listeners(static_cast<size_t>(count));
    std::vector<Fn> functions;
    for (auto& l : listeners)
        functions.emplace_back([&l](int32_t key, std::span<const Hostrun::Boxed> args) { l.OnEvent(key, args); });
    const auto call = [&](std::span<const Hostrun::Boxed> args) {
        for (const Fn& f : functions) f(1000001, args);
    };
    for (auto _ : state) {
        if constexpr (WithArgument) {
            const std::initializer_list<Hostrun::Boxed> args{true};
            call(std::span<const Hostrun::Boxed>(args.begin(), args.size()));
        } else {
            call({});
        }
    }
    benchmark::DoNotOptimize(listeners.data());
    state.counters["ns_per_listener"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(FunctionVector<false>)->Name("FunctionVector/no_arguments")->Arg(1)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(FunctionVector<true>)->Name("FunctionVector/one_bool_argument")->Arg(1)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace
