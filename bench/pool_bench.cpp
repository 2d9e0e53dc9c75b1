// Pool allocate plus recycle against new plus delete, for a small record and
// for a private event bus.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "framework/core/events/EventSystem.h"
#include "framework/core/pools/ObjectPool.h"

namespace {

// Times taking one object from a pool and giving it back against making and deleting it on the
// heap. Two templates hold the loops, and both are run for Record and for EventSystem. Each loop
// has one object in hand at a time, and DoNotOptimize on its pointer keeps the compiler from
// removing the work.
struct Record : Ostra::ICacheAble {
    std::string name;
    double due = 0;
    int repeat = 0;
    bool flag = false;
    // Leaves flag as it is; only the data fields go back to their starting values.
    void OnCacheReset() override {
        name.clear();
        due = 0;
        repeat = 0;
    }
    bool cacheFlag() const override { return flag; }
    void cacheFlag(bool v) override { flag = v; }
};

template <class T>
void PoolAllocateRecycle(benchmark::State& state) {
    auto& pool = Ostra::ObjectPool<T>::ResetInstance();
    pool.Init(0, 1);
    for (auto _ : state) {
        std::unique_ptr<T> t = pool.Allocate();
        benchmark::DoNotOptimize(t.get());
        pool.Recycle(std::move(t));
    }
}

template <class T>
void NewDelete(benchmark::State& state) {
    for (auto _ : state) {
        auto t = std::make_unique<T>();
        benchmark::DoNotOptimize(t.get());
    }
}

BENCHMARK(PoolAllocateRecycle<Record>)->Name("Record/pool_allocate_recycle");
BENCHMARK(NewDelete<Record>)->Name("Record/new_delete");
BENCHMARK(PoolAllocateRecycle<Ostra::EventSystem>)->Name("EventSystem/pool_allocate_recycle");
BENCHMARK(NewDelete<Ostra::EventSystem>)->Name("EventSystem/new_delete");

}  // namespace
