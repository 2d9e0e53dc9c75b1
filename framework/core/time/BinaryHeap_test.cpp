/*
 * Checks the heap and its slot table against simple models and worked numbers. Score keeps its
 * slot in itself and ApartScore in a table cell, so the two types take the two ways the heap has
 * of reporting a slot. ExpectHeapInvariant compares slots and parent order, and Drain empties a
 * heap to show its pop order. The random tests use fixed seeds, so a failure comes back on the
 * next run. Elements are owned by the tests, since the heap holds bare pointers.
 */
#include "framework/core/time/BinaryHeap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Ostra;

namespace {

struct Score : IBinaryHeapElement {
    float score = 0;
    // No slot is -1, so an element that was never told its slot fails the invariant check.
    int32_t index = -1;
    explicit Score(float s = 0) : score(s) {}
    float sortScore() const override { return score; }
    void heapIndex(int32_t i) override { index = i; }
};

using Heap = BinaryHeap<Score>;

// The same element with its slot kept apart, in a table the heap writes.
struct ApartScore : IBinaryHeapElement {
    // One table serves all ApartScore objects. It is built on first use, which is the first
    // constructor's Acquire.
    static BinaryHeapSlotTable& HeapSlotTable() {
        static BinaryHeapSlotTable table;
        return table;
    }
    explicit ApartScore(float s = 0) : score(s), cell(HeapSlotTable().Acquire()) {}
    ~ApartScore() override { HeapSlotTable().Release(cell); }
    // A copy would share the cell, and both destructors would then release it.
    ApartScore(const ApartScore&) = delete;
    ApartScore& operator=(const ApartScore&) = delete;
    float sortScore() const override { return score; }
    // Writes the same cell the heap writes directly, as KeepsHeapSlotApart requires.
    void heapIndex(int32_t i) override { HeapSlotTable()[cell] = i; }
    int32_t index() const { return HeapSlotTable()[cell]; }
    int32_t heapSlotCell() const { return cell; }
    float score;
    int32_t cell;
};
// These two checks make sure that the tests below cover both branches of the heap's slot writing.
static_assert(KeepsHeapSlotApart<ApartScore>);
static_assert(!KeepsHeapSlotApart<Score>);

// Every element knows its slot and no parent is worse than its children.
void ExpectHeapInvariant(const Heap& heap) {
    for (int32_t i = 1; i <= heap.count(); ++i) {
        const Score* e = heap.GetElement(i);
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->index, i);
        // Slot 1 is the root and has no parent; slots 2 and 3 both divide down to it.
        if (i > 1) {
            const Score* parent = heap.GetElement(i / 2);
            if (heap.sortMode() == eBinaryHeapSortMode::kMin)
                EXPECT_LE(parent->score, e->score) << "slot " << i;
            else
                EXPECT_GE(parent->score, e->score) << "slot " << i;
        }
    }
}

// Returns the scores in pop order. The elements themselves live on with their owner.
std::vector<float> Drain(Heap& heap) {
    std::vector<float> out;
    while (Score* s = heap.Pop()) out.push_back(s->score);
    return out;
}

TEST(BinaryHeapTest, ArrayGrowsByTheLargerOfFourAndOnePointSix) {
    std::vector<std::unique_ptr<Score>> items;
    Heap heap(128, eBinaryHeapSortMode::kMin);
    // Clear sets the length to 10 whatever it was before, here 128.
    heap.Clear();
    EXPECT_EQ(heap.length(), 10);

    std::vector<int32_t> lengths{heap.length()};
    for (int i = 0; i < 60; ++i) {
        items.push_back(std::make_unique<Score>(static_cast<float>(i % 7)));
        heap.Insert(items.back().get());
        if (heap.length() != lengths.back()) {
            lengths.push_back(heap.length());
            // The array grows exactly when the new element's slot does not fit.
            EXPECT_EQ(heap.count(), lengths[lengths.size() - 2]);
        }
    }
    // With length 10 the slots 1 to 9 are usable, so the tenth insert grows the array to 16. Then
    // 25.6 rounds to 26, 41.6 to 42 and 67.2 to 67, which has room for the 60 elements.
    EXPECT_EQ(lengths, (std::vector<int32_t>{10, 16, 26, 42, 67}));

    // Small arrays grow by at least four.
    EXPECT_EQ(BinaryHeapDetail::GrownLength(0), 4);
    EXPECT_EQ(BinaryHeapDetail::GrownLength(1), 5);
    // Both rules agree here: 6 + 4 is 10, and 9.6 rounds to 10.
    EXPECT_EQ(BinaryHeapDetail::GrownLength(6), 10);
    EXPECT_EQ(BinaryHeapDetail::GrownLength(7), 11);  // 11.2
}

TEST(BinaryHeapTest, PastTwoToTheThirtySlotsGrowingIsRefusedWithTheHeapsText) {
    // The limit itself, 2^30, is still allowed; one more throws.
    EXPECT_NO_THROW(BinaryHeapDetail::CheckLength(1073741824));
    try {
        BinaryHeapDetail::CheckLength(1073741825);
        FAIL() << "no error";
    } catch (const std::length_error& e) {
        std::string text = e.what();
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix.
        EXPECT_EQ(text.rfind("Binary Heap Size really large (2^18). A heap size", 0), 0u) << text;
        EXPECT_NE(text.find("infinite loop. \nRemove this check (in BinaryHeap) if you are sure"),
                  std::string::npos);
    }
    // 900,000,000 x 1.6 is past the limit.
    EXPECT_THROW(BinaryHeapDetail::GrownLength(900000000), std::length_error);
}

TEST(BinaryHeapTest, PoppingGivesScoresInOrderAndEveryOperationKeepsTheInvariant) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> score(0, 40);  // plenty of ties
    for (auto mode : {eBinaryHeapSortMode::kMin, eBinaryHeapSortMode::kMax}) {
        SCOPED_TRACE(mode == eBinaryHeapSortMode::kMin ? "kMin" : "kMax");
        std::vector<std::unique_ptr<Score>> items;
        Heap heap(4, mode);
        for (int i = 0; i < 300; ++i) {
            items.push_back(std::make_unique<Score>(static_cast<float>(score(rng))));
            heap.Insert(items.back().get());
            // The index is drawn from 1 to count, so each of these calls does remove an element.
            if (i % 5 == 4)
                heap.RemoveAt(1 +
                              static_cast<int32_t>(rng() % static_cast<unsigned>(heap.count())));
            if (i % 7 == 6) {
                // A score change, repaired from the element's own slot.
                Score* e = heap.GetElement(
                    1 + static_cast<int32_t>(rng() % static_cast<unsigned>(heap.count())));
                e->score = static_cast<float>(score(rng));
                // The heap compares its stored copy of the score, so the new one has no effect
                // until this call reads it. The element's index is current because the heap
                // reports each move.
                heap.RebuildAtIndex(e->index);
            }
            if (i % 11 == 10) heap.Pop();
        }
        // Checked before Drain empties the heap. Of 300 inserts, 60 were undone by RemoveAt and 27
        // by Pop, which leaves 213 elements.
        ExpectHeapInvariant(heap);
        std::vector<float> out = Drain(heap);
        ASSERT_FALSE(out.empty());
        // For kMax the scores must fall, so the same test is made on the reversed sequence. Ties
        // pass in both directions.
        if (mode == eBinaryHeapSortMode::kMin)
            EXPECT_TRUE(std::is_sorted(out.begin(), out.end()));
        else
            EXPECT_TRUE(std::is_sorted(out.rbegin(), out.rend()));
        EXPECT_FALSE(heap.HasValue());
        EXPECT_EQ(heap.Pop(), nullptr);
        EXPECT_EQ(heap.Top(), nullptr);
    }
}

TEST(BinaryHeapTest, BulkInsertGrowsToTheExactSizeAndBothBuildModesGiveAHeap) {
    std::vector<std::unique_ptr<Score>> owned;
    std::vector<Score*> batch;
    for (float s : {5.f, 3.f, 9.f, 1.f, 7.f, 1.f, 8.f, 2.f, 6.f, 4.f, 0.f, 3.f}) {
        owned.push_back(std::make_unique<Score>(s));
        batch.push_back(owned.back().get());
    }
    for (auto build : {eBinaryHeapBuildMode::kNLog, eBinaryHeapBuildMode::kN}) {
        Heap heap(10, eBinaryHeapSortMode::kMin);
        Score first(4);
        heap.Insert(&first);
        heap.Insert(batch, build);
        // One element, twelve more and the unused slot 0 need 14 places. The bulk insert grows to
        // that number at once, where the x1.6 rule would have given 16.
        EXPECT_EQ(heap.length(), 1 + 12 + 1);
        EXPECT_EQ(heap.count(), 13);
        ExpectHeapInvariant(heap);
        EXPECT_EQ(heap.Top()->score, 0.f);
    }

    // From an array: length + 1 slots, built as kN.
    Heap fromArray(std::span<Score* const>(batch), eBinaryHeapSortMode::kMax);
    // Twelve elements and the unused slot 0.
    EXPECT_EQ(fromArray.length(), 13);
    ExpectHeapInvariant(fromArray);
    EXPECT_EQ(fromArray.Top()->score, 9.f);

    // Switching the mode rebuilds; the same mode changes nothing.
    fromArray.Sort(eBinaryHeapSortMode::kMax);
    // Sort returns at once when the mode is already set.
    EXPECT_EQ(fromArray.Top()->score, 9.f);
    fromArray.Sort(eBinaryHeapSortMode::kMin);
    ExpectHeapInvariant(fromArray);
    EXPECT_EQ(fromArray.Top()->score, 0.f);
}

// Elements whose slots live in a table go through the same moves as those
// told their slots: at every step both heaps hold twins at every slot, each
// element reports that slot, and ties come out in the same order.
TEST(BinaryHeapTest, SlotsKeptApartGiveTheSameHeapAsSlotsToldToTheElements) {
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> score(0, 12);  // many ties
    std::vector<std::unique_ptr<Score>> plain;
    std::vector<std::unique_ptr<ApartScore>> apart;
    std::map<const Score*, const ApartScore*> twins;
    // Makes two elements of equal score and records them as a pair, so that positions can be
    // compared by identity and not just by score.
    auto make = [&](float s) {
        plain.push_back(std::make_unique<Score>(s));
        apart.push_back(std::make_unique<ApartScore>(s));
        twins[plain.back().get()] = apart.back().get();
    };
    Heap a(4, eBinaryHeapSortMode::kMin);
    BinaryHeap<ApartScore> b(4, eBinaryHeapSortMode::kMin);
    // Needs the same count, and at each slot a pair that was made together. Comparing scores alone
    // would miss ties that come out in a different order.
    auto expectTwins = [&](int step) {
        ASSERT_EQ(a.count(), b.count()) << "step " << step;
        for (int32_t i = 1; i <= a.count(); ++i) {
            ASSERT_EQ(twins[a.GetElement(i)], b.GetElement(i)) << "step " << step << " slot " << i;
            ASSERT_EQ(b.GetElement(i)->index(), i) << "step " << step;
        }
        ExpectHeapInvariant(a);
    };
    // A random slot from 1 to n; n must not be 0.
    auto random = [&](int32_t n) { return 1 + static_cast<int32_t>(rng() % static_cast<unsigned>(n)); };

    for (int step = 0; step < 600; ++step) {
        const int op = static_cast<int>(rng() % 10);
        // Below two elements the step inserts, so the removals, score changes and pops further
        // down find something to work on.
        if (op < 4 || a.count() < 2) {
            make(static_cast<float>(score(rng)));
            a.Insert(plain.back().get());
            b.Insert(apart.back().get());
        } else if (op == 4) {
            const int32_t slot = random(a.count());
            a.RemoveAt(slot);
            b.RemoveAt(slot);
        } else if (op == 5) {
            const int32_t slot = random(a.count());
            const float s = static_cast<float>(score(rng));
            // The same slot holds twins in both heaps, as the last step's check made sure, so both
            // get the same change.
            a.GetElement(slot)->score = s;
            b.GetElement(slot)->score = s;
            a.RebuildAtIndex(slot);
            b.RebuildAtIndex(slot);
        } else if (op == 6) {
            EXPECT_EQ(twins[a.Pop()], b.Pop()) << "step " << step;
        } else if (op == 7) {
            std::vector<Score*> batchA;
            std::vector<ApartScore*> batchB;
            for (int k = 0; k < 5; ++k) {
                make(static_cast<float>(score(rng)));
                batchA.push_back(plain.back().get());
                batchB.push_back(apart.back().get());
            }
            // Both heaps must use the same build mode, since the two modes can order ties
            // differently.
            const auto build = step % 2 ? eBinaryHeapBuildMode::kN : eBinaryHeapBuildMode::kNLog;
            a.Insert(batchA, build);
            b.Insert(batchB, build);
        } else if (op == 8 && step % 3 == 0) {
            const auto mode = a.sortMode() == eBinaryHeapSortMode::kMin ? eBinaryHeapSortMode::kMax
                                                                        : eBinaryHeapSortMode::kMin;
            // The mode is read before either heap is sorted, so both turn the same way. Op 9, and
            // op 8 on other steps, change nothing and go straight to the check.
            a.Sort(mode);
            b.Sort(mode);
        }
        expectTwins(step);
        // An ASSERT inside the lambda returns from the lambda alone, so the test has to stop
        // itself.
        if (HasFatalFailure()) return;
    }
    while (Score* p = a.Pop()) ASSERT_EQ(twins[p], b.Pop());
    EXPECT_EQ(b.Pop(), nullptr);
}

TEST(BinaryHeapTest, ASlotCellIsHandedOutAgainAfterReleaseHoldingZero) {
    BinaryHeapSlotTable table;
    // A fresh table sets cell 0 aside and gives out 1, then 2.
    const int32_t first = table.Acquire(), second = table.Acquire();
    EXPECT_NE(first, second);
    table[first] = 7;
    table.Release(first);
    EXPECT_EQ(table.Acquire(), first);
    EXPECT_EQ(table[first], 0);
    // The one free cell is in use again, so the table has to grow by a new cell.
    EXPECT_EQ(table.Acquire(), second + 1);
}

// Against a plain set of free cells: the lowest free cell comes out first,
// else a new one, across the 64-cell words and the 4096-cell groups of the
// table's bit sets, and cell 0 is never handed out nor taken back.
TEST(BinaryHeapTest, TheLowestFreeCellIsHandedOutFirst) {
    BinaryHeapSlotTable table;
    std::set<int32_t> free, held;
    int32_t next = 1;
    std::mt19937 rng(23);
    auto acquire = [&] {
        // The model's answer is worked out before the table is asked: the smallest free cell, or
        // the next unused number when none is free.
        const int32_t want = free.empty() ? next++ : *free.begin();
        free.erase(want);
        const int32_t got = table.Acquire();
        ASSERT_EQ(got, want);
        EXPECT_EQ(table[got], 0);
        table[got] = got;  // a stale value the next owner must not see
        held.insert(got);
    };
    auto release = [&] {
        auto it = held.begin();
        // Picks a held cell at random, which scatters the free bits over many words.
        std::advance(it, static_cast<long>(rng() % held.size()));
        table.Release(*it);
        free.insert(*it);
        held.erase(it);
    };
    // If this counted as a free cell, the first Acquire would return 0 instead of 1.
    table.Release(BinaryHeapSlotTable::kNoCell);
    // Grow to about 9,000 cells, empty most of it, refill, in waves.
    for (const auto& [acquires, releases] :
         std::vector<std::pair<int, int>>{{9000, 8900}, {5000, 100}, {0, 5000}, {7000, 6990}}) {
        for (int i = 0; i < acquires; ++i) {
            acquire();
            if (HasFatalFailure()) return;
            // Releases in between leave holes that the next Acquire must fill before the table
            // grows.
            if (i % 7 == 3 && !held.empty()) release();
        }
        // Stops early when nothing is held. The first wave takes 9,000 cells and gives 1,286 back
        // on the way, so its releases end after 7,714.
        for (int i = 0; i < releases && !held.empty(); ++i) release();
    }
    // Takes the remaining free cells in rising order, so that the last Acquire has to make a new
    // one.
    while (!free.empty()) {
        acquire();
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(table.Acquire(), next);
}

TEST(BinaryHeapTest, NullElementsAreRefusedAndOutOfRangeSlotsAreIgnored) {
    Heap heap(10, eBinaryHeapSortMode::kMin);
    Score a(1), b(2);
    heap.Insert(&a);
    heap.Insert(&b);

    try {
        heap.Insert(static_cast<Score*>(nullptr));
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "BinaryHeap Not Support Insert Null Object");
    }
    // The null comes after a good element. The heap looks for nulls before it places anything, so
    // the count below is still 2.
    std::vector<Score*> withNull{&a, nullptr};
    EXPECT_THROW(heap.Insert(withNull, eBinaryHeapBuildMode::kN), std::invalid_argument);
    EXPECT_EQ(heap.count(), 2);

    // Slot 0 is never used, and 3 is one past the last element.
    for (int32_t bad : {0, -1, 3}) {
        heap.RemoveAt(bad);
        heap.RebuildAtIndex(bad);
        EXPECT_EQ(heap.GetElement(bad), nullptr);
    }
    EXPECT_EQ(heap.count(), 2);
    ExpectHeapInvariant(heap);

    // Removing the last slot only shortens the heap.
    heap.RemoveAt(2);
    // The heap tells a removed element nothing, so b's own index still reads 2.
    EXPECT_EQ(heap.count(), 1);
    EXPECT_EQ(heap.Top(), &a);
}

}  // namespace
