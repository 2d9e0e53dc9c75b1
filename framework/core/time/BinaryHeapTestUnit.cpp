/*
 * Runs a binary heap through three rounds on the same random integers and counts what comes out
 * wrong. The first round inserts one by one and pops ascending, the second builds in bulk and
 * turns the order round, the third removes half by slot and looks up the rest. Each round ends by
 * emptying the heap, so the next can insert the same elements again.
 */
#include "framework/core/time/BinaryHeapTestUnit.h"

#include <nlohmann/json.hpp>
#include <random>
#include <vector>

#include "framework/core/log/Log.h"
#include "framework/core/time/BinaryHeap.h"

namespace Ostra {

namespace {

// An integer that the heap orders by its value.
struct HeapInt final : IBinaryHeapElement {
    explicit HeapInt(int32_t v) : value(v) {}
    // The integers drawn in Run stay within 100,000 either way, which a float holds exactly.
    float sortScore() const override { return static_cast<float>(value); }
    void heapIndex(int32_t index) override { slot = index; }
    int32_t value;
    int32_t slot = 0;
};

// Pops everything, counting pops that break the mode's order.
int32_t PopAll(BinaryHeap<HeapInt>& heap, int32_t expected) {
    int32_t faults = 0, popped = 0;
    const bool ascending = heap.sortMode() == eBinaryHeapSortMode::kMin;
    const HeapInt* last = nullptr;
    while (const HeapInt* e = heap.Pop()) {
        // Equal neighbours are in order, as the draw may repeat a value.
        if (last && (ascending ? e->value < last->value : e->value > last->value)) ++faults;
        last = e;
        ++popped;
    }
    // A lost or surplus element counts as one fault, however many there are.
    if (popped != expected) ++faults;
    return faults;
}

}  // namespace

void BinaryHeapTestUnit::Read(const nlohmann::json& fields) { m_Count = fields.value("m_Count", m_Count); }

int32_t BinaryHeapTestUnit::Run(int32_t count) {
    const int32_t n = count > 0 ? count : 0;
    std::mt19937 random(20240501);  // the same integers every run
    std::uniform_int_distribution<int32_t> pick(-100000, 100000);
    std::vector<HeapInt> values;
    values.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) values.emplace_back(pick(random));
    std::vector<HeapInt*> all;
    for (HeapInt& v : values) all.push_back(&v);
    int32_t faults = 0;

    BinaryHeap<HeapInt> heap(10, eBinaryHeapSortMode::kMin);
    for (HeapInt* v : all) heap.Insert(v);
    Log::i("## Insert {0} one by one, top {1}", heap.count(), heap.Top() ? heap.Top()->value : 0);
    int32_t step = PopAll(heap, n);
    Log::i("## Pop {0} smallest first, {1} out of order", n, step);
    faults += step;

    // The heap is still in kMin here, so the Sort below has to reorder all of it.
    heap.Insert(all, eBinaryHeapBuildMode::kN);
    heap.Sort(eBinaryHeapSortMode::kMax);
    step = PopAll(heap, n);
    Log::i("## Sort to largest first and pop {0}, {1} out of order", n, step);
    faults += step;

    heap.Insert(all, eBinaryHeapBuildMode::kNLog);
    int32_t removed = 0;
    // Each removal can move other elements, so the slot is read from the element just before it is
    // used. With 5 elements, 0, 2 and 4 go and removed is 3.
    for (size_t i = 0; i < all.size(); i += 2, ++removed) heap.RemoveAt(all[i]->slot);
    step = heap.count() == n - removed ? 0 : 1;
    // The elements at odd positions were kept, and each must sit where its own slot says.
    for (size_t i = 1; i < all.size(); i += 2)
        if (heap.GetElement(all[i]->slot) != all[i]) ++step;
    Log::i("## Remove {0}, find {1} again at their slots, {2} not found", removed, heap.count(), step);
    faults += step;
    step = PopAll(heap, n - removed);
    faults += step;

    if (faults > 0) Log::e("## Heap test: {0} faults", faults);
    else Log::i("## Heap test done");
    return faults;
}

}  // namespace Ostra
