// Event bus send cost per listener, and heap allocations per send: the global
// operator new is replaced to count them. The yardstick is a plain vector of
// std::function objects called in a loop, holding the same callables: the
// object and a member pointer kept at run time, the object with its member
// fixed at compile time, or a lambda calling the member.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <vector>

#include "framework/core/events/EventSystem.h"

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

// How the listeners are given: an object and a member pointer, the object
// with its member bound at compile time (as pages and managers register), or
// a lambda calling the member.
enum class Form { Member, Bound, Lambda };

template <Form F>
auto Callable(Listener& l) {
    if constexpr (F == Form::Member) {
        return [obj = &l, method = &Listener::OnEvent](int32_t key, std::span<const Hostrun::Boxed> args) {
            (obj->*method)(key, args);
        };
    } else if constexpr (F == Form::Bound) {
        return [obj = &l](int32_t key, std::span<const Hostrun::Boxed> args) {
            obj->OnEvent(key, args);
        };
    } else {
        return [&l](int32_t key, std::span<const Hostrun::Boxed> args) { l.OnEvent(key, args); };
    }
}

template <Form F>
Ostra::OnEvent Delegate(Listener& l) {
    if constexpr (F == Form::Member) {
        return Ostra::OnEvent(&l, &Listener::OnEvent);
    } else if constexpr (F == Form::Bound) {
        return Ostra::OnEvent::Bind<&Listener::OnEvent>(&l);
    } else {
        return Ostra::OnEvent(Callable<F>(l));
    }
}

void PerListener(benchmark::State& state, int count) {
    state.counters["ns_per_listener"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

template <Form F, bool WithArgument>
void Send(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Ostra::EventSystem bus;
    std::vector<Listener> listeners(static_cast<size_t>(count));
    for (auto& l : listeners) bus.Register(Ostra::EngineEventID::OnPanelUpdate, Delegate<F>(l));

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
    PerListener(state, count);
    state.counters["allocs_per_send"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

// Yardstick: the same callables as std::function objects in a vector.
template <Form F, bool WithArgument>
void FunctionVector(benchmark::State& state) {
    using Fn = std::function<void(int32_t, std::span<const Hostrun::Boxed>)>;
    const int count = static_cast<int>(state.range(0));
    std::vector<Listener> listeners(static_cast<size_t>(count));
    std::vector<Fn> functions;
    for (auto& l : listeners) functions.emplace_back(Callable<F>(l));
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
    PerListener(state, count);
}

#define EVENT_BENCH(fn, form, args, name) \
    BENCHMARK(fn<Form::form, args>)->Name(name)->Arg(1)->Arg(10)->Arg(100)->Arg(1000)
EVENT_BENCH(Send, Member, false, "Send/member/no_arguments");
EVENT_BENCH(Send, Member, true, "Send/member/one_bool_argument");
EVENT_BENCH(Send, Bound, false, "Send/bound/no_arguments");
EVENT_BENCH(Send, Bound, true, "Send/bound/one_bool_argument");
EVENT_BENCH(Send, Lambda, false, "Send/lambda/no_arguments");
EVENT_BENCH(Send, Lambda, true, "Send/lambda/one_bool_argument");
EVENT_BENCH(FunctionVector, Member, false, "FunctionVector/member/no_arguments");
EVENT_BENCH(FunctionVector, Member, true, "FunctionVector/member/one_bool_argument");
EVENT_BENCH(FunctionVector, Bound, false, "FunctionVector/bound/no_arguments");
EVENT_BENCH(FunctionVector, Bound, true, "FunctionVector/bound/one_bool_argument");
EVENT_BENCH(FunctionVector, Lambda, false, "FunctionVector/lambda/no_arguments");
EVENT_BENCH(FunctionVector, Lambda, true, "FunctionVector/lambda/one_bool_argument");

}  // namespace
