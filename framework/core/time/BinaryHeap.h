#pragma once
// A 1-based binary heap of elements that know their own score and position.
// The heap holds pointers and owns nothing; each element is told its slot
// after every change. The heap reads an element's score when it enters and
// keeps it: an element whose score changes asks the heap to restore order
// around itself (RebuildAtIndex), which reads the score again.
//
// An element type may keep its slot apart, in a BinaryHeapSlotTable cell
// (see below): the heap then writes the cell instead of calling heapIndex,
// and moving an element never touches the element itself.
#include <concepts>
#include <cstdint>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

namespace Ostra {

class IBinaryHeapElement {
  public:
    virtual ~IBinaryHeapElement() = default;
    virtual float sortScore() const = 0;
    // The heap writes the element's current slot here.
    virtual void heapIndex(int32_t index) = 0;
};

// Slots of heap elements kept outside the elements, one int per element in
// one array. For elements scattered in memory, a heap of many of them spends
// most of its time writing each moved element's slot into a cold object;
// writing into this small array instead keeps those stores in cache.
// An element holds a cell while it may enter a heap and gives it back when
// it is done. The lowest free cell goes out first, so that the cells of the
// elements in use stay packed at the front however they came and went.
// Cell 0 is never handed out: an element without a cell points there, so a
// stray write through it lands harmlessly (it exists once any cell was
// taken). Main thread only.
class BinaryHeapSlotTable {
  public:
    static constexpr int32_t kNoCell = 0;

    // The lowest free cell, holding 0; a new one when none is free.
    int32_t Acquire();
    // Gives a cell back; kNoCell is not one.
    void Release(int32_t cell);

    int32_t& operator[](int32_t cell) { return m_Slots[static_cast<size_t>(cell)]; }
    int32_t operator[](int32_t cell) const { return m_Slots[static_cast<size_t>(cell)]; }
    int32_t* data() { return m_Slots.data(); }

  private:
    std::vector<int32_t> m_Slots;
    // A set bit is a free cell; a set bit of m_FreeWords a word of m_FreeBits
    // with a free cell in it, so the lowest is found in a few word reads.
    std::vector<uint64_t> m_FreeBits;
    std::vector<uint64_t> m_FreeWords;
    size_t m_FreeCount = 0;
    size_t m_FirstFreeWord = 0;  // no word of m_FreeWords before it is set
};

// An element type whose slots live in a table: `T::HeapSlotTable()` is the
// table of all its objects and `heapSlotCell()` the object's own cell. Its
// heapIndex() must read and write that same cell.
template <class T>
concept KeepsHeapSlotApart = requires(const T& t) {
    { T::HeapSlotTable() } -> std::same_as<BinaryHeapSlotTable&>;
    { t.heapSlotCell() } -> std::same_as<int32_t>;
};

enum class eBinaryHeapSortMode : int32_t { kMin = 0, kMax = 1 };
enum class eBinaryHeapBuildMode : int32_t { kNLog = 1, kN = 2 };

namespace BinaryHeapDetail {
inline constexpr float m_GrowthFactor = 1.6f;
// Throws std::invalid_argument with the heap's own text.
[[noreturn]] void ThrowNullElement();
// The array length after growing by one element: the larger of +4 and x1.6.
int32_t GrownLength(int32_t length);
// Throws std::length_error when `length` is beyond what the heap allows.
void CheckLength(int64_t length);
}  // namespace BinaryHeapDetail

template <class T>
class BinaryHeap {
    static_assert(std::is_base_of_v<IBinaryHeapElement, T>,
                  "heap elements implement IBinaryHeapElement");

  public:
    BinaryHeap(int32_t minSize, eBinaryHeapSortMode sortMode)
        : m_Array(static_cast<size_t>(minSize > 0 ? minSize : 0)), m_SortMode(sortMode) {}
    BinaryHeap(std::span<T* const> dataArray, eBinaryHeapSortMode sortMode)
        : m_Array(dataArray.size() + 1), m_SortMode(sortMode) {
        Insert(dataArray, eBinaryHeapBuildMode::kN);
    }

    void Insert(T* element) {
        if (!element) BinaryHeapDetail::ThrowNullElement();
        int32_t slot = m_LastChildIndex + 1;
        if (slot >= length()) Grow(BinaryHeapDetail::GrownLength(length()));
        m_LastChildIndex = slot;
        MoveUp(MakeNode(element), slot);
    }

    void Insert(std::span<T* const> dataArray, eBinaryHeapBuildMode buildMode) {
        for (T* e : dataArray)
            if (!e) BinaryHeapDetail::ThrowNullElement();
        int64_t needed = int64_t{m_LastChildIndex} + static_cast<int64_t>(dataArray.size()) + 1;
        if (needed >= length()) Grow(needed);
        if (buildMode == eBinaryHeapBuildMode::kNLog) {
            for (T* e : dataArray) Insert(e);
            return;
        }
        for (T* e : dataArray) m_Array[static_cast<size_t>(++m_LastChildIndex)] = Node{0, CellOf(e), e};
        Heapify();
    }

    // The best element, taken out; null when empty.
    T* Pop() {
        if (m_LastChildIndex == 0) return nullptr;
        T* top = m_Array[1].element;
        const Node last = std::exchange(m_Array[static_cast<size_t>(m_LastChildIndex)], Node{});
        --m_LastChildIndex;
        if (m_LastChildIndex > 0) MoveDown(last, 1);
        return top;
    }

    T* Top() const { return m_LastChildIndex > 0 ? m_Array[1].element : nullptr; }
    bool HasValue() const { return m_LastChildIndex > 0; }
    int32_t count() const { return m_LastChildIndex; }
    // Length of the backing array; slot 0 is never used.
    int32_t length() const { return static_cast<int32_t>(m_Array.size()); }
    eBinaryHeapSortMode sortMode() const { return m_SortMode; }

    T* GetElement(int32_t index) const {
        return index >= 1 && index <= m_LastChildIndex ? m_Array[static_cast<size_t>(index)].element
                                                       : nullptr;
    }

    void RemoveAt(int32_t index) {
        if (index < 1 || index > m_LastChildIndex) return;
        if (index == m_LastChildIndex) {
            m_Array[static_cast<size_t>(m_LastChildIndex--)] = Node{};
            return;
        }
        const Node last = std::exchange(m_Array[static_cast<size_t>(m_LastChildIndex--)], Node{});
        Place(m_Array.data(), last, index);
        RebuildAtIndex(index);
    }

    // Restores order around `index` after its element's score changed.
    void RebuildAtIndex(int32_t index) {
        if (index < 1 || index > m_LastChildIndex) return;
        Node& n = m_Array[static_cast<size_t>(index)];
        n.score = n.element->sortScore();
        if (index > 1 && Better(n, m_Array[static_cast<size_t>(index / 2)]))
            MoveUp(n, index);
        else
            MoveDown(n, index);
    }

    void Sort(eBinaryHeapSortMode sortMode) {
        if (sortMode == m_SortMode) return;
        m_SortMode = sortMode;
        Heapify();
    }

    // Back to an empty array of length 10; the elements are not touched.
    void Clear() {
        m_Array.assign(10, Node{});
        m_LastChildIndex = 0;
    }

  private:
    static constexpr bool kSlotApart = KeepsHeapSlotApart<T>;

    // Each slot keeps its element's score beside the pointer, read when the
    // element enters the heap or is rebuilt, so that comparisons stay inside
    // the array instead of visiting the elements. `cell` is the element's
    // slot cell when its type keeps the slot apart (it fills the padding).
    struct Node {
        float score = 0;
        int32_t cell = 0;
        T* element = nullptr;
    };

    static int32_t CellOf(const T* element) {
        if constexpr (kSlotApart)
            return element->heapSlotCell();
        else
            return 0;
    }
    static Node MakeNode(T* element) { return Node{element->sortScore(), CellOf(element), element}; }

    bool Better(const Node& a, const Node& b) const {
        return m_SortMode == eBinaryHeapSortMode::kMin ? BetterIn<eBinaryHeapSortMode::kMin>(a, b)
                                                       : BetterIn<eBinaryHeapSortMode::kMax>(a, b);
    }

    void Grow(int64_t newLength) {
        BinaryHeapDetail::CheckLength(newLength);
        m_Array.resize(static_cast<size_t>(newLength));
    }

    static void Place(Node* array, const Node& n, int32_t slot) {
        array[slot] = n;
        Tell(n, slot);
    }

    static void PrefetchElement(const T* element) {
        const char* bytes = reinterpret_cast<const char*>(element);
        for (size_t line = 0; line < sizeof(T); line += 64) __builtin_prefetch(bytes + line);
    }

    static void Tell(const Node& n, int32_t slot) {
        if constexpr (kSlotApart)
            T::HeapSlotTable().data()[n.cell] = slot;
        else
            n.element->heapIndex(slot);
    }

    void MoveUp(Node e, int32_t slot) {
        if (m_SortMode == eBinaryHeapSortMode::kMin)
            MoveUpIn<eBinaryHeapSortMode::kMin>(e, slot);
        else
            MoveUpIn<eBinaryHeapSortMode::kMax>(e, slot);
    }

    void MoveDown(Node e, int32_t slot) {
        if (m_SortMode == eBinaryHeapSortMode::kMin)
            MoveDownIn<eBinaryHeapSortMode::kMin>(e, slot);
        else
            MoveDownIn<eBinaryHeapSortMode::kMax>(e, slot);
    }

    // The mode fixed and the members read once: a slot written through an
    // int could otherwise be the heap's own count or mode, reloaded per level.
    template <eBinaryHeapSortMode kMode>
    static bool BetterIn(const Node& a, const Node& b) {
        return kMode == eBinaryHeapSortMode::kMin ? a.score < b.score : a.score > b.score;
    }

    template <eBinaryHeapSortMode kMode>
    void MoveUpIn(Node e, int32_t slot) {
        Node* const array = m_Array.data();
        while (slot > 1) {
            const Node& parent = array[slot / 2];
            if (!BetterIn<kMode>(e, parent)) break;
            Place(array, parent, slot);
            slot /= 2;
        }
        Place(array, e, slot);
    }

    template <eBinaryHeapSortMode kMode>
    void MoveDownIn(Node e, int32_t slot) {
        Node* const array = m_Array.data();
        const int32_t last = m_LastChildIndex;
        for (;;) {
            int32_t child = slot * 2;
            if (child > last) break;
            if (child + 1 <= last && BetterIn<kMode>(array[child + 1], array[child])) ++child;
            const Node& c = array[child];
            if (!BetterIn<kMode>(c, e)) break;
            if constexpr (kSlotApart) {
                // The heap never reads these elements, but the caller soon
                // reads those that come out: fetching one as it rises into
                // the fourth level gives it three pops to arrive.
                if (slot >= 8 && slot < 16) PrefetchElement(c.element);
            } else {
                // One of the next level's elements is told its slot next:
                // fetching both now overlaps that random write with this level's.
                const int64_t next = int64_t{child} * 2;
                if (next + 1 <= last) {
                    __builtin_prefetch(array[next].element, 1);
                    __builtin_prefetch(array[next + 1].element, 1);
                }
            }
            Place(array, c, slot);
            slot = child;
        }
        Place(array, e, slot);
    }

    void Heapify() {
        for (int32_t i = 1; i <= m_LastChildIndex; ++i) {
            Node& n = m_Array[static_cast<size_t>(i)];
            n.score = n.element->sortScore();
        }
        for (int32_t i = m_LastChildIndex / 2; i >= 1; --i) MoveDown(m_Array[static_cast<size_t>(i)], i);
        for (int32_t i = 1; i <= m_LastChildIndex; ++i) Tell(m_Array[static_cast<size_t>(i)], i);
    }

    std::vector<Node> m_Array;
    int32_t m_LastChildIndex = 0;
    eBinaryHeapSortMode m_SortMode;
};

}  // namespace Ostra
